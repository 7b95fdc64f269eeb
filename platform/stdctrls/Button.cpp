// Buttons: the mouse or Space presses (FPressed shows it), the release over the control calls
// Pressed, which clicks a push button, toggles a check box or checks a radio button.
// Accelerators and the form's Enter and Esc arrive as CM_DIALOGCHAR and CM_DIALOGKEY.
#include "platform/stdctrls/Button.h"

#include "platform/controls/AccelChar.h"
#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TButtonControl);
VESK_IMPLEMENT_CLASS(TButton);
VESK_IMPLEMENT_CLASS(TCustomCheckBox);
VESK_IMPLEMENT_CLASS(TCheckBox);
VESK_IMPLEMENT_CLASS(TRadioButton);

namespace {
constexpr Integer kCheckSize = 13;
constexpr Integer kCheckGap = 4;

bool ModifiersHeld() {
    // Shift is not counted, so Shift with Enter still reaches the default button.
    const TShiftState s = GetShiftState();
    return s.Contains(ssCtrl) || s.Contains(ssAlt);
}

// A check box or radio button: the box beside the caption, the focus frame round the caption.
void PaintCheckControl(TButtonControl* c, Cardinal kind, Cardinal state, bool boxRight,
                       const std::function<void(TRect, Cardinal)>& caption) {
    TCanvas* cv = c->GetCanvas();
    const TRect client = c->GetClientRect();
    cv->GetBrush()->SetColor(c->GetColor());
    cv->GetBrush()->SetStyle(bsSolid);
    cv->FillRect(client);
    // Centres the box vertically: in a client area 17 high it starts at (17 - 13) / 2 = 2.
    const Integer top = client.Top + (client.Height() - kCheckSize) / 2;
    // In a client area 97 wide, a box on the right starts at 84 and leaves the caption room up to
    // 80; a box on the left leaves it room from 17 on.
    const Integer boxLeft = boxRight ? client.Right - kCheckSize : client.Left;
    TRect box = Bounds(boxLeft, top, kCheckSize, kCheckSize);
    // The callers pass the checked state; the disabled and pressed looks are added here for both
    // kinds of control.
    if (!c->GetEnabled()) state |= DFCS_INACTIVE;
    if (c->GetPressed()) state |= DFCS_PUSHED;
    DrawFrameControl(cv->GetHandle(), box, DFC_BUTTON, kind | state);
    TRect text = client;
    if (boxRight) text.Right = boxLeft - kCheckGap;
    else text.Left = boxLeft + kCheckSize + kCheckGap;
    // The caption is measured with the control's own font on a separate canvas. DT_CALCRECT draws
    // nothing and writes the needed size into calc.
    TCanvas* m = detail::MeasureCanvas();
    m->SetFont(c->GetFont());
    TRect calc(0, 0, text.Width(), 0);
    DrawText(m, c->GetCaption(), calc, DT_CALCRECT | DT_SINGLELINE);
    // The rectangle shrinks to the measured text so that the focus frame fits the words and not
    // the whole control. With the box on the right, the text ends next to the box.
    TRect r = Bounds(boxRight ? text.Right - calc.Width() : text.Left, client.Top + (client.Height() - calc.Height()) / 2,
                     std::min(calc.Width(), text.Width()), calc.Height());
    caption(r, DT_SINGLELINE | DT_LEFT);
    if (c->Focused() && !c->GetCaption().empty()) {
        TRect f = r;
        f.Inflate(1, 0);
        f.Bottom += 1;
        cv->DrawFocusRect(f);
    }
}
}  // namespace

// --- TButtonControl --------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // The fields are set directly, so no setter runs and nothing is repainted during construction.
    // Descendants adjust them afterwards in their own constructors.
    FColor = clBtnFace;
    FParentColor = true;
    FTabStop = true;
    FControlStyle.Exclude(csDoubleClicks);
}

void TButtonControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    // Zero tells the dialog handling that the control claims no keys for itself.
    case WM_GETDLGCODE: Message.Result = 0; break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TButtonControl::SetPressed(bool v) {
    // Mouse moves call this repeatedly; leaving early avoids a repaint when the look has not
    // changed.
    if (FPressed == v) return;
    FPressed = v;
    Invalidate();
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Space is ignored while the mouse holds the button, so one press cannot end twice. Key is set
    // to 0 to mark it as handled.
    if (Key == VK_SPACE && !FMousePressed) {
        FSpacePressed = true;
        SetPressed(true);
        Key = 0;
    }
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    // FSpacePressed shows that the key went down here. If Space was pressed elsewhere, or the
    // focus was lost in between, its release does nothing.
    if (Key == VK_SPACE && FSpacePressed) {
        // The flag and the look are reset before Pressed runs, so code reacting to the click finds
        // the button already released.
        FSpacePressed = false;
        SetPressed(false);
        Key = 0;
        Pressed();
    }
}

void TButtonControl::WMLButtonDown(TMessage& Message) {
    if (!FComponentState.Contains(csDesigning) && CanFocus()) SetFocus();
    // FMousePressed lasts until the mouse button comes up, while FPressed follows whether the
    // pointer is over the control.
    FMousePressed = true;
    SetPressed(true);
    TCustomControl::WMLButtonDown(Message);
}

void TButtonControl::WMMouseMove(TMessage& Message) {
    // Dragging off the control raises the button and dragging back lowers it again, without ending
    // the press.
    if (FMousePressed) SetPressed(GetClientRect().Contains(PointFromLParam(Message.LParam)));
    TCustomControl::WMMouseMove(Message);
}

void TButtonControl::WMLButtonUp(TMessage& Message) {
    // This must be worked out before FMousePressed is cleared. A release outside the control, or
    // one that ends a drag, does not count as a press.
    const bool press = FMousePressed && !Dragging() && GetClientRect().Contains(PointFromLParam(Message.LParam));
    FMousePressed = false;
    SetPressed(false);
    // The base class raises OnMouseUp; the press itself is ours (push buttons click in it).
    FControlState.Exclude(csClicked);
    TCustomControl::WMLButtonUp(Message);
    // Pressed comes last, after the base class has finished with the release and its own mouse
    // event.
    if (press) Pressed();
}

void TButtonControl::WMKillFocus(TMessage& Message) {
    FSpacePressed = false;
    // Losing the focus cancels a Space press without clicking. A mouse press keeps its look, since
    // WMLButtonUp will still end it.
    if (!FMousePressed) SetPressed(false);
    TCustomControl::WMKillFocus(Message);
}

void TButtonControl::DoEnter() {
    TCustomControl::DoEnter();
    // The focus frame is painted only while the control is focused, so entering and leaving both
    // need a repaint.
    Invalidate();
}

void TButtonControl::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

void TButtonControl::CMEnabledChanged(TMessage& Message) {
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

void TButtonControl::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TButtonControl::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    Invalidate();
}

// Leaves Result untouched, which means the character was not taken. Overrides set it to 1 when
// their accelerator matches.
void TButtonControl::CMDialogChar(TMessage& Message) { (void)Message; }

void TButtonControl::DrawCaption(TCanvas* C, TRect R, Cardinal Flags) {
    // The canvas is shared by all the painting of the control, so the font is chosen again before
    // the text is drawn.
    C->SetFont(FFont.get());
    detail::DrawCaptionText(C, FText, R, DrawTextBiDiModeFlags(Flags), FEnabled);
}

// --- TButton ---------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 75;
    FHeight = 25;
}

void TButton::SetDefault(bool v) {
    if (FDefault == v) return;
    FDefault = v;
    Invalidate();
}

void TButton::Click() {
    // The form gets its result before the base class handles the click, so a click handler can
    // still change it. With mrNone the form is left alone.
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::KeyDown(Word& Key, TShiftState Shift) {
    TButtonControl::KeyDown(Key, Shift);
    // Enter clicks as the key goes down, whereas Space waits for the release. The inherited call
    // comes first and may already have set Key to 0.
    if (Key == VK_RETURN) {
        Key = 0;
        Click();
    }
}

namespace {
// Which button wears the default frame depends on where the focus is.
void InvalidateDefaultButtons(TWinControl* Parent) {
    // Goes down through nested containers, because a default button may sit on a panel at any
    // depth.
    for (int i = 0; i < Parent->GetControlCount(); ++i) {
        TControl* c = Parent->GetControl(i);
        if (auto* b = dynamic_cast<TButton*>(c); b && b->GetDefault()) b->Invalidate();
        if (auto* w = dynamic_cast<TWinControl*>(c)) InvalidateDefaultButtons(w);
    }
}
}  // namespace

void TButton::DoEnter() {
    TButtonControl::DoEnter();
    // Paint drops the dark frame of the default button while another push button has the focus, so
    // a focus change here also alters buttons elsewhere on the form.
    if (TCustomForm* form = GetParentForm(this)) InvalidateDefaultButtons(form);
}

void TButton::DoExit() {
    TButtonControl::DoExit();
    if (TCustomForm* form = GetParentForm(this)) InvalidateDefaultButtons(form);
}

void TButton::CMDialogChar(TMessage& Message) {
    // A push button clicks on its accelerator without taking the focus, unlike check boxes and
    // radio buttons.
    if (!IsAccel(static_cast<TKeyChar>(Message.WParam), FText) || !CanFocus()) return;
    Click();
    Message.Result = 1;
}

void TButton::CMDialogKey(TMessage& Message) {
    // A hidden or disabled button must not react to Enter or Esc, even when it is marked Default
    // or Cancel.
    if (ModifiersHeld() || !Showing() || !FEnabled) return;
    const Word key = static_cast<Word>(Message.WParam);
    if (key == VK_ESCAPE && FCancel) {
        Click();
        Message.Result = 1;
    } else if (key == VK_RETURN && FDefault) {
        // A focused button takes Enter itself.
        if (dynamic_cast<TButton*>(FindControl(GetFocus()))) return;
        Click();
        Message.Result = 1;
    }
}

void TButton::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    HDC dc = c->GetHandle();
    // The button Enter would press wears a dark frame.
    const TWinControl* focused = FindControl(GetFocus());
    const bool focusedButton = dynamic_cast<const TButton*>(focused) != nullptr;
    // The focused button wears the frame itself. The default button wears it while the focus is on
    // something other than a push button, such as an edit field.
    if (Focused() || (FDefault && !focusedButton)) {
        FrameRect(dc, r, clWindowFrame);
        // What follows is drawn inside the frame: a client area of (0, 0, 75, 25) becomes (1, 1,
        // 74, 24).
        r.Inflate(-1, -1);
    }
    if (FPressed) {
        FrameRect(dc, r, clBtnShadow);
        TRect face = r;
        face.Inflate(-1, -1);
        FillRect(dc, face, clBtnFace);
    } else {
        DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    TRect text = r;
    text.Inflate(-2, -2);
    // Shifting the caption by one pixel makes the button look pushed in: with the frame, (3, 3,
    // 72, 22) moves to (4, 4, 73, 23).
    if (FPressed) text.Offset(1, 1);
    DrawCaption(c, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (Focused()) {
        TRect f = r;
        f.Inflate(-3, -3);
        c->DrawFocusRect(f);
    }
}

// --- TCustomCheckBox -------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 97;
    FHeight = 17;
}

void TCustomCheckBox::SetState(TCheckBoxState v) {
    // Setting the same state again raises no click, so a handler may assign the current value
    // without starting a loop.
    if (FState == v) return;
    FState = v;
    Invalidate();
    // Changes made in code click just as the user's do. While the form is being loaded the state
    // is only restored, so no click is raised.
    if (!FComponentState.Contains(csLoading) && !FComponentState.Contains(csReading)) Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Invalidate();
}

void TCustomCheckBox::Toggle() {
    switch (FState) {
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it a grayed
    // box, which code can still set, moves on to checked.
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::CMDialogChar(TMessage& Message) {
    if (!IsAccel(static_cast<TKeyChar>(Message.WParam), FText) || !CanFocus()) return;
    SetFocus();
    // The toggle depends on the focus having arrived, as the move can fail. The accelerator counts
    // as handled either way.
    if (Focused()) Toggle();
    Message.Result = 1;
}

void TCustomCheckBox::Paint() {
    Cardinal state = 0;
    if (FState == cbChecked) state = DFCS_CHECKED;
    else if (FState == cbGrayed) state = DFCS_CHECKED | DFCS_INACTIVE;
    // Right-to-left layout swaps the sides: lrLeftJustify puts the box on the right normally, and
    // on the left when the alignment is mirrored.
    const bool boxRight = (FAlignment == lrLeftJustify) != UseRightToLeftAlignment();
    PaintCheckControl(this, DFCS_BUTTONCHECK, state, boxRight,
                      [this](TRect r, Cardinal f) { DrawCaption(GetCanvas(), r, f); });
}

// --- TRadioButton ----------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 113;
    FHeight = 17;
    // An unchecked radio button is no tab stop; SetChecked turns this on for the checked one, so
    // Tab stops once per group.
    FTabStop = false;
}

void TRadioButton::SetChecked(bool v) {
    if (FChecked == v) return;
    // The field changes before the siblings are told and before Click, so handlers see the new
    // state.
    FChecked = v;
    SetTabStop(v);
    Invalidate();
    // Unchecking ends here, without a click and without touching the siblings. This also keeps the
    // loop below from recursing further.
    if (!v) return;
    if (FParent)
        for (int i = 0; i < FParent->GetControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(FParent->GetControl(i)); other && other != this)
                other->SetChecked(false);
    if (!FComponentState.Contains(csLoading) && !FComponentState.Contains(csReading)) Click();
}

void TRadioButton::SetAlignment(TLeftRight v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Invalidate();
}

void TRadioButton::KeyDown(Word& Key, TShiftState Shift) {
    TButtonControl::KeyDown(Key, Shift);
    // The inherited call may already have handled the key and set it to 0, in which case this
    // returns as well.
    if (!FParent || (Key != VK_UP && Key != VK_DOWN && Key != VK_LEFT && Key != VK_RIGHT)) return;
    // Arrows move the check through the group, in tab order.
    std::vector<TRadioButton*> group;
    for (int i = 0; i < FParent->GetControlCount(); ++i)
        if (auto* r = dynamic_cast<TRadioButton*>(FParent->GetControl(i)); r && r->CanFocus()) group.push_back(r);
    // Buttons with the same tab order keep their order within the parent, because the sort is
    // stable.
    std::stable_sort(group.begin(), group.end(),
                     [](TRadioButton* a, TRadioButton* b) { return a->GetTabOrder() < b->GetTabOrder(); });
    const auto it = std::find(group.begin(), group.end(), this);
    // This button is missing from the group when it cannot take the focus, and a group of one has
    // nowhere to move.
    if (it == group.end() || group.size() < 2) return;
    const bool forward = Key == VK_DOWN || Key == VK_RIGHT;
    const size_t at = static_cast<size_t>(it - group.begin());
    // Wraps at both ends without a negative index. In a group of three, going back from 0 gives (0
    // + 2) % 3 = 2, and going on from 2 gives 3 % 3 = 0.
    TRadioButton* next = group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
    Key = 0;
    next->SetFocus();
    // If DoEnter has already checked the button as the focus arrived, this call changes nothing,
    // so there is one click and not two.
    next->SetChecked(true);
}

void TRadioButton::DoEnter() {
    TButtonControl::DoEnter();
    // Tabbing into a group lands on its checked button; entering by mouse is handled by the press.
    if (!FMousePressed && !FChecked && !GetMouseCapture()) {
        bool anyChecked = false;
        if (FParent)
            for (int i = 0; i < FParent->GetControlCount(); ++i)
                if (auto* r = dynamic_cast<TRadioButton*>(FParent->GetControl(i)); r && r->GetChecked()) anyChecked = true;
        // With nothing checked among the siblings, the button that receives the focus checks
        // itself, which also raises its click.
        if (!anyChecked) SetChecked(true);
    }
}

void TRadioButton::CMDialogChar(TMessage& Message) {
    if (!IsAccel(static_cast<TKeyChar>(Message.WParam), FText) || !CanFocus()) return;
    SetFocus();
    // SetChecked leaves at once for a button that is already checked, so repeating the accelerator
    // raises no further click.
    SetChecked(true);
    Message.Result = 1;
}

void TRadioButton::Paint() {
    const bool boxRight = (FAlignment == lrLeftJustify) != UseRightToLeftAlignment();
    PaintCheckControl(this, DFCS_BUTTONRADIO, FChecked ? DFCS_CHECKED : 0, boxRight,
                      [this](TRect r, Cardinal f) { DrawCaption(GetCanvas(), r, f); });
}

// --- published properties --------------------------------------------------------------------

VESK_PUBLISH(TButton) {
    publish::Control(Prop);
    publish::Caption(Prop);
    publish::ColorAndFont(Prop, clBtnFace, true);
    publish::WinControl(Prop, true);
    // The defaults given here agree with the initial field values in the class; if one changes,
    // the other must follow.
    Prop.Boolean("Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
    Prop.Boolean("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
    Prop.Integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Default(mrNone);
}

VESK_PUBLISH(TCheckBox) {
    publish::Control(Prop);
    publish::Caption(Prop);
    publish::ColorAndFont(Prop, clBtnFace, true);
    publish::WinControl(Prop, true);
    Prop.Enum("Alignment", kLeftRightInfo, &TCheckBox::GetAlignment, &TCheckBox::SetAlignment).Default(lrRightJustify);
    Prop.Boolean("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
    // Checked is not stored because State already carries it, and Checked alone could not tell
    // grayed from unchecked.
    Prop.Boolean("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked).Stored(false);
    Prop.Enum("State", kCheckBoxStateInfo, &TCheckBox::GetState, &TCheckBox::SetState).Default(cbUnchecked);
}

VESK_PUBLISH(TRadioButton) {
    publish::Control(Prop);
    publish::Caption(Prop);
    publish::ColorAndFont(Prop, clBtnFace, true);
    // The flag is false where the other two pass true, in line with the constructor, which turns
    // FTabStop off.
    publish::WinControl(Prop, false);
    Prop.Enum("Alignment", kLeftRightInfo, &TRadioButton::GetAlignment, &TRadioButton::SetAlignment)
        .Default(lrRightJustify);
    // A radio button has no separate State, so here Checked itself is stored, unlike in the check
    // box.
    Prop.Boolean("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked).Default(false);
}

}  // namespace vesk
