// The combo box.
//   press on the button (anywhere with csDropDownList), F4 or Alt+Down → DropDown: the list
//   under the box, its current item the box's → hover follows the mouse, a release over an item
//   or Enter → CloseUp(true) → ChooseItem → text, OnChange, OnSelect; Esc or leaving the box →
//   CloseUp(false). Up and Down with the list closed choose the neighbouring item.
#include "platform/stdctrls/ComboBox.h"

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TComboListBox);
VESK_IMPLEMENT_CLASS(TCustomComboBox);
VESK_IMPLEMENT_CLASS(TComboBox);

// --- TComboListBox ---------------------------------------------------------------------------

TComboListBox::TComboListBox(TCustomComboBox* Combo) : TCustomListBox(Combo), FCombo(Combo) {
    // Stays hidden until SetDroppedDown has placed it and made its handle.
    FVisible = false;
    FTabStop = false;
    // The frame comes from WS_BORDER in CreateParams, and SetDroppedDown adds that border to the
    // height.
    SetBorderStyle(bsNone);
}

void TComboListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    // A pop-up of its own on top of everything, placed in screen coordinates.
    Params.Style = (Params.Style & ~(WS_CHILD | WS_TABSTOP)) | WS_POPUP | WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // Without a parent the bounds are screen coordinates, which is what SetDroppedDown computes
    // with ClientToScreen.
    Params.WndParent = nullptr;
}

void TComboListBox::WMMouseMove(TMessage& Message) {
    const Integer i = ItemAtPos(PointFromLParam(Message.LParam), true);
    // Off the items the last one hovered stays current, so Enter can still take it.
    if (i >= 0) SetItemIndex(i);
    TCustomListBox::WMMouseMove(Message);
}

void TComboListBox::WMLButtonUp(TMessage& Message) {
    TCustomListBox::WMLButtonUp(Message);
    const bool over = ItemAtPos(PointFromLParam(Message.LParam), true) >= 0;
    // A release outside the items closes the list and leaves the choice as it was.
    FCombo->CloseUp(over);
}

// --- TCustomComboBox -------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomEdit(AOwner), FItems(std::make_unique<TStringList>()) {
    // Changes to the items, from whatever caller, go through ItemsChanged, which keeps the index
    // and the drop-down copy in step.
    FItems->OnChange = [this](TObject* s) { ItemsChanged(s); };
    FWidth = 145;
    TCanvas* m = detail::MeasureCanvas();
    m->SetFont(FFont.get());
    FHeight = m->TextHeight("Wg") + 8;
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::CreateWnd() {
    // Skips TCustomEdit::CreateWnd on purpose: that one makes a native editor for every style, and
    // Paint would then leave the text of a csDropDownList box to it.
    TCustomControl::CreateWnd();  // the edit part only where text is typed
    if (FStyle == csDropDown || FStyle == csSimple) NativeNeeded();
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    if (v == csDropDownList) SetItemIndex(FItems->IndexOf(FText));
    // CreateWnd decides by style whether there is a native editor, so a new style needs a new
    // window.
    RecreateWnd();
}

void TCustomComboBox::ItemsChanged(TObject*) {
    // Only the index is dropped when it points past the end; the text stays.
    if (FItemIndex >= FItems->GetCount()) FItemIndex = -1;
    if (FList) FList->GetItems()->Assign(FItems.get());
    Invalidate();
}

// An index out of range counts as -1, which means no item and an empty text.
void TCustomComboBox::SetItemIndex(Integer v) {
    if (v < -1 || v >= FItems->GetCount()) v = -1;
    // The text is compared too, because it can differ from the item while the index is the same.
    // Setting -1 again returns here and leaves typed text alone.
    if (FItemIndex == v && (v < 0 || FText == FItems->Get(v))) return;
    FItemIndex = v;
    // SetText leads to Change, which would look the index up by text. With the items a, b, a,
    // choosing index 2 would then end up as index 0, the first match.
    TRestoreGuard<bool> g(FSettingItem, true);
    SetText(v >= 0 ? FItems->Get(v) : String());
    if (FDroppedDown && FList) FList->SetItemIndex(v);
    Invalidate();
}

void TCustomComboBox::Change() {
    // Typed text picks the item it names.
    if (!FSettingItem) FItemIndex = FItems->IndexOf(FText);
    TCustomEdit::Change();
}

bool TCustomComboBox::AcceptChar(TKeyChar& Key) {
    if (FStyle == csDropDownList) return false;
    return TCustomEdit::AcceptChar(Key);
}

void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
}

// For choices made by the user. Picking the current item again still raises OnSelect, but
// FModified is set only when the index or the text really differs.
void TCustomComboBox::ChooseItem(Integer Index) {
    if (Index < 0 || Index >= FItems->GetCount()) return;
    // Has to be worked out before SetItemIndex overwrites both values.
    const bool changed = Index != FItemIndex || FText != FItems->Get(Index);
    SetItemIndex(Index);
    if (changed) FModified = true;
    Select();
    SelectAll();
}

TComboListBox* TCustomComboBox::GetDropList() {
    if (!FList) {
        FList = new TComboListBox(this);
        // Fills the new list once; later changes reach it through ItemsChanged.
        FList->GetItems()->Assign(FItems.get());
    }
    return FList;
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::SetDroppedDown(bool v) {
    if (v == FDroppedDown) return;
    if (!v) {
        CloseUp(false);
        return;
    }
    // Raised before the rows are counted, so a handler can still fill the items.
    DropDown();
    TComboListBox* list = GetDropList();
    list->SetFont(FFont.get());
    list->SetColor(FColor);
    // An empty list shows one blank row, and 20 items with a count of 8 show 8 rows.
    // SetDropDownCount keeps the upper bound at 1 or more, which clamp needs.
    const Integer rows = std::clamp<Integer>(FItems->GetCount(), 1, FDropDownCount);
    const TPoint p = ClientToScreen(TPoint(0, 0));
    const Integer border = 2 * GetSystemMetrics(SM_CXBORDER);
    const Integer h = rows * list->GetItemHeight() + border;
    Integer y = p.Y + GetClientHeight() + 2;
    const Integer screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Goes above the box when there is no room below. With a screen of 1080, p.Y 1000, client
    // height 21 and h 130, y is 1023 and would end at 1153, so it becomes 868.
    if (screenHeight > 0 && y + h > screenHeight) y = p.Y - h - 2;
    list->SetBounds(p.X - 2, y, FWidth, h);
    list->SetItemIndex(FItemIndex);
    list->HandleNeeded();
    BringWindowToTop(list->GetHandle());
    list->SetVisible(true);
    FDroppedDown = true;
    Invalidate();
}

void TCustomComboBox::CloseUp(bool Accept) {
    if (!FDroppedDown) return;
    // Cleared first, so that a call made again from the steps below, for instance by an event
    // handler, returns at once.
    FDroppedDown = false;
    const Integer chosen = FList ? FList->GetItemIndex() : -1;
    if (FList) FList->SetVisible(false);
    Invalidate();
    if (Accept && chosen >= 0) ChooseItem(chosen);
    // Raised after the choice is made, and also when the list closes without one.
    if (OnCloseUp) OnCloseUp(this);
}

TRect TCustomComboBox::ButtonRect() {
    const TRect c = GetClientRect();
    const Integer w = GetSystemMetrics(SM_CXVSCROLL) > 0 ? GetSystemMetrics(SM_CXVSCROLL) : 16;
    return TRect(c.Right - w, c.Top, c.Right, c.Bottom);
}

TRect TCustomComboBox::TextRect() {
    TRect r = TCustomEdit::TextRect();
    // Stops short of the button, so neither the drawn text nor the native editor covers it.
    r.Right = ButtonRect().Left - 1;
    return r;
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    const bool alt = Shift.Contains(ssAlt);
    if (Key == VK_F4 || (alt && (Key == VK_DOWN || Key == VK_UP))) {
        SetDroppedDown(!FDroppedDown);
        Key = 0;
        return;
    }
    if (FDroppedDown) {
        switch (Key) {
        case VK_RETURN: CloseUp(true); break;
        case VK_ESCAPE: CloseUp(false); break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        // The list never has the focus, so the keys that move in it are sent on; the 1 is a repeat
        // count of one.
        case VK_END: SendMessage(GetDropList()->GetHandle(), WM_KEYDOWN, Key, 1); break;
        // Other keys keep their value and go on as normal typing while the list is open.
        default: return;
        }
        Key = 0;
        return;
    }
    // -2 means that the key is not for the list. -1 would not do, as End in an empty list gives 0
    // - 1 = -1.
    Integer target = -2;
    switch (Key) {
    // With no item chosen (-1) both Up and Down lead to item 0.
    case VK_UP: target = std::max<Integer>(FItemIndex - 1, 0); break;
    case VK_DOWN: target = FItemIndex + 1; break;
    case VK_HOME:
        // Where text is typed, Home and End belong to the caret.
        if (FStyle == csDropDownList) target = 0;
        break;
    case VK_END:
        if (FStyle == csDropDownList) target = FItems->GetCount() - 1;
        break;
    default: break;
    }
    if (target == -2) return;
    // The key is used up even at the end of the list, where the choice does not move.
    Key = 0;
    if (target >= 0 && target < FItems->GetCount() && target != FItemIndex) ChooseItem(target);
}

void TCustomComboBox::WMLButtonDown(TMessage& Message) {
    const TPoint p = PointFromLParam(Message.LParam);
    TCustomEdit::WMLButtonDown(Message);
    if (FStyle == csDropDownList || ButtonRect().Contains(p)) SetDroppedDown(!FDroppedDown);
}

void TCustomComboBox::WMKillFocus(TMessage& Message) {
    // Leaving the box drops the hovered item instead of taking it.
    CloseUp(false);
    TCustomEdit::WMKillFocus(Message);
}

void TCustomComboBox::DoEnter() {
    TCustomEdit::DoEnter();
    // The highlight of a csDropDownList box depends on the focus, so gaining it needs a repaint,
    // as does losing it in DoExit.
    Invalidate();
}

void TCustomComboBox::DoExit() {
    TCustomEdit::DoExit();
    Invalidate();
}

void TCustomComboBox::Paint() {
    TCanvas* c = GetCanvas();
    HDC dc = c->GetHandle();
    const TRect client = GetClientRect();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(client);
    Cardinal state = DFCS_SCROLLCOMBOBOX;
    if (FDroppedDown) state |= DFCS_PUSHED;
    if (!FEnabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, ButtonRect(), DFC_SCROLL, state);
    // A native editor draws the text itself; only the background and the button are painted here.
    if (FNative) return;
    // The chosen text, on the selection colours while the box has the focus.
    TRect t = TextRect();
    // Has to precede the colour changes below, which apply to the canvas font and not to FFont.
    c->SetFont(FFont.get());
    if (Focused() && FStyle == csDropDownList && !FDroppedDown) {
        c->GetBrush()->SetColor(clHighlight);
        c->FillRect(t);
        c->GetFont()->SetColor(clHighlightText);
    } else if (!FEnabled) {
        c->GetFont()->SetColor(clGrayText);
    }
    c->GetBrush()->SetStyle(bsClear);
    TRect text = t;
    text.Left += 2;
    DrawText(c, FText, text, DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
    if (Focused() && FStyle == csDropDownList && !FDroppedDown) c->DrawFocusRect(t);
}

VESK_PUBLISH(TComboBox) {
    using C = TComboBox;
    publish::Control(Prop);
    publish::ColorAndFont(Prop, clWindow);
    publish::WinControl(Prop, true);
    Prop.Integer("DropDownCount", &C::GetDropDownCount, &C::SetDropDownCount).Default(8);
    Prop.Object("Items", &C::GetItems, &C::SetItems);
    // Comes after Items, since an index set while the list is empty turns into -1.
    Prop.Integer("ItemIndex", &C::GetItemIndex, &C::SetItemIndex).Default(-1);
    Prop.Integer("MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
    Prop.Boolean("Sorted", &C::GetSorted, &C::SetSorted).Default(false);
    Prop.Enum("Style", kComboBoxStyleInfo, &C::GetStyle, &C::SetStyle).Default(csDropDown);
    // A csDropDownList box gets its text back from ItemIndex.
    Prop.Str("Text", &C::GetText, &C::SetText).Stored([](const C* c) { return c->GetStyle() != csDropDownList; });
    Prop.Event("OnChange", &C::OnChange);
    Prop.Event("OnCloseUp", &C::OnCloseUp);
    Prop.Event("OnDropDown", &C::OnDropDown);
    Prop.Event("OnSelect", &C::OnSelect);
}

}  // namespace vesk
