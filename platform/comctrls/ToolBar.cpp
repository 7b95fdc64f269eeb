// The tool bar.
//
//   buttons added, moved, resized, or a layout property changed → Realign → AlignControls
//   → ArrangeButtons (rows from the indent; AutoSize fits the height to the rows)
//   press on a button → MouseDown (pressed look) → release over it → Click: a check button
//   goes down (raising the others of its group) or up (when allowed) → OnClick
//   the arrow part of a drop-down button → its DropdownMenu under the button
#include "platform/comctrls/ToolBar.h"

#include <algorithm>

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TToolButton);
VESK_IMPLEMENT_CLASS(TToolBar);

const TEnumInfo kToolButtonStyleInfo("TToolButtonStyle",
                                     {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});
const TEnumInfo kEdgeBorderInfo("TEdgeBorder", {"ebLeft", "ebTop", "ebRight", "ebBottom"});
const TEnumInfo kEdgeStyleInfo("TEdgeStyle", {"esNone", "esRaised", "esLowered"});

namespace {
// Width of the arrow part at the right of a drop-down button. ButtonSize adds it, Paint splits the
// button by it and MouseDown tests against it, so the drawn arrow and the clickable one stay the
// same area.
constexpr Integer kDropArrowWidth = 14;

bool IsSeparator(TToolButtonStyle s) { return s == tbsSeparator || s == tbsDivider; }

// Combines one outer and one inner flag for DrawEdge; esNone adds nothing, so two esNone give 0
// and Paint then draws no edge. A lowered outer with a raised inner edge gives the same bits as
// EDGE_ETCHED.
Cardinal EdgeOf(TEdgeStyle inner, TEdgeStyle outer) {
    Cardinal e = 0;
    if (outer == esRaised) e |= BDR_RAISEDOUTER;
    else if (outer == esLowered) e |= BDR_SUNKENOUTER;
    if (inner == esRaised) e |= BDR_RAISEDINNER;
    else if (inner == esLowered) e |= BDR_SUNKENINNER;
    return e;
}
}  // namespace

// --- TToolButton -----------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // csCaptureMouse keeps moves and the release coming after the pointer has left the button,
    // which the press tracking in MouseMove and MouseUp relies on.
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption};
    FWidth = 23;
    FHeight = 22;
}

// Null while the button has no parent or sits on some other kind of control, so callers must check
// the result.
TToolBar* TToolButton::GetToolBar() const { return dynamic_cast<TToolBar*>(FParent); }

void TToolButton::SetStyle(TToolButtonStyle v) {
    if (FStyle == v) return;
    // Read before FStyle is overwritten: a change between separator and divider keeps the width,
    // and only a button turning into one of them gets the narrow one. During reading the width is
    // left alone.
    const bool wasSeparator = IsSeparator(FStyle);
    FStyle = v;
    // A separator keeps a width of its own; buttons take the tool bar's.
    if (IsSeparator(v) && !wasSeparator && !FComponentState.Contains(csReading)) FWidth = 8;
    RequestAlign();
    Invalidate();
}

void TToolButton::SetImageIndex(Integer v) {
    if (FImageIndex == v) return;
    FImageIndex = v;
    Invalidate();
}

// Walks the bar's buttons in order and gathers the current run of neighbouring grouped check
// buttons. Another kind of button, or an ungrouped one, ends the run: it is thrown away if this
// button is not in it and returned if it is. With grouped checks A and B, a separator, then C and
// D, asking C clears A and B at the separator and returns C and D.
std::vector<TToolButton*> TToolButton::Group() const {
    TToolBar* bar = GetToolBar();
    // Without a tool bar, or when not a grouped check button, the group is this button alone, so
    // SetDown raises nothing else.
    if (!bar || !FGrouped || FStyle != tbsCheck) return {const_cast<TToolButton*>(this)};
    std::vector<TToolButton*> run;
    bool mine = false;
    for (Integer i = 0; i < bar->GetButtonCount(); ++i) {
        TToolButton* b = bar->GetButton(i);
        if (b->FStyle == tbsCheck && b->FGrouped) {
            run.push_back(b);
            mine = mine || b == this;
        } else {
            if (mine) break;
            run.clear();
        }
    }
    return run;
}

// Only going down touches the rest of the group. The calls with false never reach Group() again,
// so the recursion is one level deep. AllowAllUp is not looked at here but in Click, so code can
// raise the last down button of a group.
void TToolButton::SetDown(bool v) {
    if (FDown == v) return;
    FDown = v;
    Invalidate();
    if (v)
        for (TToolButton* b : Group())
            if (b != this) b->SetDown(false);
}

void TToolButton::SetIndeterminate(bool v) {
    if (FIndeterminate == v) return;
    FIndeterminate = v;
    Invalidate();
}

void TToolButton::SetWrap(bool v) {
    if (FWrap == v) return;
    FWrap = v;
    RequestAlign();
}

// The menu is not owned. FreeNotification has it report its destruction to Notification, which
// clears the pointer; the old menu is released from this before the new one is stored.
void TToolButton::SetDropdownMenu(TPopupMenu* v) {
    if (FDropdownMenu == v) return;
    if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = v;
    if (v) v->FreeNotification(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropdownMenu) FDropdownMenu = nullptr;
}

// The down state changes before the inherited Click, so an OnClick handler already sees the new
// value. An ungrouped check button toggles; a grouped one that is down stays down unless
// AllowAllUp is set, but the inherited Click still runs.
void TToolButton::Click() {
    if (IsSeparator(FStyle)) return;
    if (FStyle == tbsCheck) {
        if (!FDown) SetDown(true);
        else if (!FGrouped || FAllowAllUp) SetDown(false);
    }
    TGraphicControl::Click();
}

void TToolButton::DropDownMenu() {
    if (!FDropdownMenu) return;
    // The lower left corner of the button, in screen coordinates, becomes the upper left starting
    // point of the menu.
    const TPoint p = ClientToScreen(TPoint(0, FHeight));
    // Set before Popup so that code run while the menu is open can tell which button opened it.
    FDropdownMenu->SetPopupComponent(this);
    FDropdownMenu->Popup(p.X, p.Y);
}

// The range covers moves and releases as well as presses, so a press on a separator never starts
// tracking. Click has a check of its own because it can also be called from code.
void TToolButton::Dispatch(TMessage& Message) {
    // Separators take no clicks.
    if (IsSeparator(FStyle) && Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) return;
    TGraphicControl::Dispatch(Message);
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft && FEnabled) {
        // X counts from the button's left edge. With a width of 37 the arrow part takes X from 23
        // up, and a press there opens the menu without the pressed look, since FTracking is not
        // set.
        if (FStyle == tbsDropDown && X >= FWidth - kDropArrowWidth) {
            // Cleared before the menu opens so that the release that follows does not count as a
            // click on the button.
            FControlState.Exclude(csClicked);
            TGraphicControl::MouseDown(Button, Shift, X, Y);
            DropDownMenu();
            return;
        }
        // FTracking lasts from the press to the release, while FPressed follows whether the
        // pointer is still over the button.
        FTracking = true;
        FPressed = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

// While tracking, the pressed look goes when the pointer leaves the button and returns when it
// comes back. It repaints only when that changes, not on each move.
void TToolButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (FTracking) {
        const bool inside = GetClientRect().Contains(TPoint(X, Y));
        if (inside != FPressed) {
            FPressed = inside;
            Invalidate();
        }
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

// Tracking ends before the inherited call, so a handler run from there already finds the button no
// longer pressed.
void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (FTracking) {
        FTracking = false;
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TToolButton::CMMouseEnter(TMessage& Message) {
    TGraphicControl::CMMouseEnter(Message);
    // Paint uses the hot state for the raised edge of a flat button and for choosing HotImages, so
    // entering and leaving both need a repaint.
    if (!FHot) {
        FHot = true;
        Invalidate();
    }
}

void TToolButton::CMMouseLeave(TMessage& Message) {
    TGraphicControl::CMMouseLeave(Message);
    if (FHot) {
        FHot = false;
        Invalidate();
    }
}

// A new caption only repaints. The button size is fitted to captions in SetShowCaptions, so a
// caption that has become too long is drawn with an ellipsis.
void TToolButton::CMTextChanged(TMessage& Message) {
    TGraphicControl::CMTextChanged(Message);
    Invalidate();
}

// Separators and dividers are finished first; other buttons are drawn from back to front: light
// face, frame, arrow part, image, caption. A button outside a tool bar is drawn as not flat,
// without image or caption.
void TToolButton::Paint() {
    TCanvas* c = GetCanvas();
    HDC dc = c->GetHandle();
    TToolBar* bar = GetToolBar();
    const TRect client = GetClientRect();
    if (FStyle == tbsDivider) {
        // A two-pixel strip in the middle, X 3 to 5 at a width of 8. With BF_LEFT only its left
        // side is drawn, which leaves one etched vertical line.
        TRect line(client.Width() / 2 - 1, client.Top, client.Width() / 2 + 1, client.Bottom);
        DrawEdge(dc, line, EDGE_ETCHED, BF_LEFT);
        return;
    }
    if (FStyle == tbsSeparator) return;
    const bool flat = bar && bar->GetFlat();
    const bool sunken = FDown || (FPressed && FTracking);
    TRect face = client;
    // The image and caption are placed within face, so on a drop-down button they centre on the
    // main part and stay clear of the arrow.
    if (FStyle == tbsDropDown) face.Right -= kDropArrowWidth;
    // Called for the face and again for the arrow part, so both sink and rise together. A flat
    // button gets no edge at all unless it is sunken, or hot and enabled.
    auto frame = [&](TRect r) {
        if (flat) {
            if (sunken) DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT);
            else if (FHot && FEnabled) DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT);
        } else {
            DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH | (sunken ? DFCS_PUSHED : 0));
        }
    };
    if (FDown && !FPressed) {
        // A button that stays down shows a lighter face.
        TRect inner = face;
        inner.Inflate(-1, -1);
        FillRect(dc, inner, clBtnHighlight);
    }
    frame(face);
    // DrawFrameControl has just painted over the light face of a non-flat button, so it is laid on
    // again, two pixels in to spare the frame.
    if (FDown && !FPressed && !flat) {
        TRect inner = face;
        inner.Inflate(-2, -2);
        FillRect(dc, inner, clBtnHighlight);
    }
    if (FStyle == tbsDropDown) {
        const TRect arrow(face.Right, client.Top, client.Right, client.Bottom);
        frame(arrow);
        const Integer cx = arrow.Left + arrow.Width() / 2, cy = arrow.Top + arrow.Height() / 2;
        c->GetPen()->SetColor(FEnabled ? clBtnText : clGrayText);
        // LineTo leaves out its end point, so the three lines are 5, 3 and 1 pixels long and form
        // a triangle pointing down.
        for (Integer i = 0; i < 3; ++i) {
            c->MoveTo(cx - 2 + i, cy - 1 + i);
            c->LineTo(cx + 3 - i, cy - 1 + i);
        }
    }
    const Integer shift = sunken ? 1 : 0;
    TCustomImageList* images = bar ? bar->GetImages() : nullptr;
    // The order sets the priority: hot images replace the normal ones, and disabled images replace
    // both. A list that is not set leaves the earlier choice in place.
    if (bar && FHot && bar->GetHotImages()) images = bar->GetHotImages();
    if (bar && !FEnabled && bar->GetDisabledImages()) images = bar->GetDisabledImages();
    const bool captions = bar && bar->GetShowCaptions() && !FText.empty();
    Integer textTop = face.Top + 3;
    // The index is checked against the list just chosen, as the hot or disabled list may hold
    // fewer images than the normal one. When it is out of range, as with the default -1, no image
    // is drawn and the caption starts at the top.
    if (images && FImageIndex >= 0 && FImageIndex < images->GetCount()) {
        const Integer x = face.Left + (face.Width() - images->GetWidth()) / 2 + shift;
        // With captions the image sits at the top to leave room below; otherwise it is centred, so
        // a 16-pixel image on a 22-pixel face starts 3 pixels down.
        const Integer y = captions ? face.Top + 3 + shift : face.Top + (face.Height() - images->GetHeight()) / 2 + shift;
        // An indeterminate button shows its image in the disabled look although it can still be
        // clicked.
        images->Draw(c, x, y, FImageIndex, FEnabled && !FIndeterminate);
        textTop = y + images->GetHeight() + 1;
    }
    if (captions) {
        c->SetFont(FFont.get());
        TRect t(face.Left + 2 + shift, textTop, face.Right - 2 + shift, face.Bottom - 2);
        c->GetFont()->SetColor(clBtnText);
        detail::DrawCaptionText(c, FText, t, DrawTextBiDiModeFlags(DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS),
                                FEnabled);
    }
}

// --- TToolBar --------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FColor = clBtnFace;
    FAlign = alTop;
    FWidth = 150;
    FHeight = 29;
}

TToolBar::~TToolBar() = default;

// Counts only the tool buttons; other controls placed on the bar are neither counted here nor
// arranged.
Integer TToolBar::GetButtonCount() const {
    Integer n = 0;
    for (TControl* c : FControls) n += dynamic_cast<TToolButton*>(c) != nullptr;
    return n;
}

// Index counts tool buttons only. The decrement sits behind the test for a button, so other
// controls do not use up an index: for 1 the first button compares 1 and the second compares 0 and
// is returned. An index past the end gives null.
TToolButton* TToolBar::GetButton(Integer Index) const {
    for (TControl* c : FControls)
        if (auto* b = dynamic_cast<TToolButton*>(c); b && Index-- == 0) return b;
    return nullptr;
}

// The smallest button size that holds the widest caption and the image above one line of text.
// With 16 by 16 images, a widest caption of 40 and a text height of 13 it gives 48 by 38. Only
// FImages is measured, not the hot or disabled list.
TSize TToolBar::CaptionFit() const {
    TCanvas* m = detail::MeasureCanvas();
    m->SetFont(FFont.get());
    Integer w = 0;
    for (Integer i = 0; i < GetButtonCount(); ++i) w = std::max(w, m->TextWidth(GetButton(i)->GetCaption()));
    const Integer imageW = FImages ? FImages->GetWidth() : 0, imageH = FImages ? FImages->GetHeight() : 0;
    return TSize(std::max(w, imageW) + 8, imageH + m->TextHeight("Wg") + 9);
}

void TToolBar::SetButtonWidth(Integer v) {
    // Values below 1 are ignored without an error, and the old width stays.
    if (v < 1 || FButtonWidth == v) return;
    FButtonWidth = v;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(Integer v) {
    if (v < 1 || FButtonHeight == v) return;
    FButtonHeight = v;
    ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool v) {
    if (FShowCaptions == v) return;
    FShowCaptions = v;
    // Sizes only grow: a width already larger than the fit is kept, and switching captions off
    // does not shrink the buttons again. The fields are set directly so that the buttons are
    // arranged once, not once for each dimension.
    if (v) {
        const TSize fit = CaptionFit();
        FButtonWidth = std::max(FButtonWidth, fit.cx);
        FButtonHeight = std::max(FButtonHeight, fit.cy);
    }
    ArrangeButtons();
    Invalidate();
}

void TToolBar::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    Invalidate();
}

void TToolBar::SetIndent(Integer v) {
    if (v < 0 || FIndent == v) return;
    FIndent = v;
    ArrangeButtons();
}

void TToolBar::SetWrapable(bool v) {
    if (FWrapable == v) return;
    FWrapable = v;
    ArrangeButtons();
}

void TToolBar::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    ArrangeButtons();
}

void TToolBar::SetEdgeBorders(TEdgeBorders v) {
    if (FEdgeBorders == v) return;
    FEdgeBorders = v;
    // The edges change the room left for every aligned child, not just the tool buttons, so the
    // whole alignment runs; it reaches ArrangeButtons through AlignControls.
    Realign();
    Invalidate();
}

void TToolBar::SetEdgeInner(TEdgeStyle v) {
    if (FEdgeInner == v) return;
    FEdgeInner = v;
    Realign();
    Invalidate();
}

void TToolBar::SetEdgeOuter(TEdgeStyle v) {
    if (FEdgeOuter == v) return;
    FEdgeOuter = v;
    Realign();
    Invalidate();
}

namespace {
// field refers to the bar's own pointer, so the one helper serves all three image lists. The lists
// are not owned by the bar.
void ChangeImageList(TComponent* owner, TCustomImageList*& field, TCustomImageList* v) {
    if (field) field->RemoveFreeNotification(owner);
    field = v;
    if (v) v->FreeNotification(owner);
}
}  // namespace

void TToolBar::SetImages(TCustomImageList* v) {
    if (FImages == v) return;
    ChangeImageList(this, FImages, v);
    Invalidate();
}

void TToolBar::SetDisabledImages(TCustomImageList* v) {
    if (FDisabledImages == v) return;
    ChangeImageList(this, FDisabledImages, v);
    Invalidate();
}

void TToolBar::SetHotImages(TCustomImageList* v) {
    if (FHotImages == v) return;
    ChangeImageList(this, FHotImages, v);
    Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The same list may be set in more than one property, so each pointer is tested on its own
    // instead of with else.
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
    if (AComponent == FHotImages) FHotImages = nullptr;
}

void TToolBar::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    // Each edge style other than esNone takes one pixel on each side listed in EdgeBorders. With
    // the defaults, raised inside lowered at the top only, the area starts 2 pixels down.
    const Integer edge = (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
    if (FEdgeBorders.Contains(ebLeft)) Rect.Left += edge;
    if (FEdgeBorders.Contains(ebTop)) Rect.Top += edge;
    if (FEdgeBorders.Contains(ebRight)) Rect.Right -= edge;
    if (FEdgeBorders.Contains(ebBottom)) Rect.Bottom -= edge;
}

// Separators keep their own width, while other buttons take the bar's, whatever width they were
// given themselves. At a ButtonWidth of 23 a drop-down button is 37 wide.
TSize TToolBar::ButtonSize(const TToolButton* Button) const {
    if (IsSeparator(Button->GetStyle())) return TSize(Button->GetWidth(), FButtonHeight);
    return TSize(FButtonWidth + (Button->GetStyle() == tbsDropDown ? kDropArrowWidth : 0), FButtonHeight);
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    // The inherited alignment runs first, so the positions set by ArrangeButtons are the ones that
    // last.
    TCustomControl::AlignControls(AControl, Rect);
    ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
    // SetBounds and SetHeight below can ask for a new alignment, which would come back here
    // through AlignControls; FArranging stops that. While loading or being destroyed the bar
    // leaves its buttons where they are.
    if (FArranging || FComponentState.Contains(csLoading) || FComponentState.Contains(csDestroying)) return;
    TRestoreGuard<bool> g(FArranging, true);
    TRect area = GetClientRect();
    AdjustClientRect(area);
    Integer x = area.Left + FIndent, y = area.Top;
    Integer rows = 1;
    bool rowEmpty = true;
    for (Integer i = 0; i < GetButtonCount(); ++i) {
        TToolButton* b = GetButton(i);
        // A hidden button takes no room, except in the designer, where it must stay reachable.
        if (!b->GetVisible() && !FComponentState.Contains(csDesigning)) continue;
        const TSize size = ButtonSize(b);
        // rowEmpty lets a button wider than the bar stay on its row instead of leaving an empty
        // one behind, and a separator never wraps by itself. In an area 100 wide with 23-wide
        // buttons and no indent, four end at 92; the fifth would reach 115 and starts a new row.
        if (FWrapable && !rowEmpty && x + size.cx > area.Right && !IsSeparator(b->GetStyle())) {
            x = area.Left + FIndent;
            y += FButtonHeight;
            ++rows;
        }
        b->SetBounds(x, y, size.cx, size.cy);
        x += size.cx;
        rowEmpty = false;
        // This break applies even when Wrapable is off. On the last button it is ignored, so that
        // no empty row is counted.
        if (b->GetWrap() && i + 1 < GetButtonCount()) {
            x = area.Left + FIndent;
            y += FButtonHeight;
            ++rows;
            rowEmpty = true;
        }
    }
    FRowCount = rows;
    // With alClient the height belongs to the parent's alignment, so AutoSize leaves it alone.
    if (FAutoSize && FAlign != alClient) {
        // What the edges take from the height, which does not depend on the number of rows. At a
        // height of 29 with a 2-pixel top edge the area is 27 and frame 2, so two rows of 22 give
        // 46.
        const Integer frame = FHeight - area.Height();
        const Integer h = rows * FButtonHeight + frame;
        if (h != FHeight) SetHeight(h);
    }
}

void TToolBar::Dispatch(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // A child was added or removed. The inherited handling comes first, so the arrangement works
    // on the updated list of controls.
    if (Message.Msg == CM_CONTROLCHANGE) ArrangeButtons();
}

void TToolBar::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    Invalidate();
}

void TToolBar::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    Cardinal sides = 0;
    if (FEdgeBorders.Contains(ebLeft)) sides |= BF_LEFT;
    if (FEdgeBorders.Contains(ebTop)) sides |= BF_TOP;
    if (FEdgeBorders.Contains(ebRight)) sides |= BF_RIGHT;
    if (FEdgeBorders.Contains(ebBottom)) sides |= BF_BOTTOM;
    // Drawn after the fill, which would cover it, and only when there is both an edge style and a
    // side to draw it on.
    if (const Cardinal edge = EdgeOf(FEdgeInner, FEdgeOuter); edge && sides) DrawEdge(c->GetHandle(), r, edge, sides);
}

// --- published properties --------------------------------------------------------------------

VESK_PUBLISH(TToolButton) {
    using B = TToolButton;
    publish::Control(Prop);
    publish::Caption(Prop);
    // The defaults here repeat the field initialisers in the class, such as -1 for ImageIndex;
    // change the two together.
    Prop.Boolean("AllowAllUp", &B::GetAllowAllUp, &B::SetAllowAllUp).Default(false);
    Prop.Boolean("Down", &B::GetDown, &B::SetDown).Default(false);
    Prop.Component("DropdownMenu", &B::GetDropdownMenu, &B::SetDropdownMenu);
    Prop.Boolean("Grouped", &B::GetGrouped, &B::SetGrouped).Default(false);
    Prop.Integer("ImageIndex", &B::GetImageIndex, &B::SetImageIndex).Default(-1);
    Prop.Boolean("Indeterminate", &B::GetIndeterminate, &B::SetIndeterminate).Default(false);
    Prop.Enum("Style", kToolButtonStyleInfo, &B::GetStyle, &B::SetStyle).Default(tbsButton);
    Prop.Boolean("Wrap", &B::GetWrap, &B::SetWrap).Default(false);
}

VESK_PUBLISH(TToolBar) {
    using T = TToolBar;
    // alTop and clBtnFace match what the constructor sets, and the defaults below match the field
    // initialisers.
    publish::Control(Prop, alTop);
    publish::ColorAndFont(Prop, clBtnFace);
    publish::WinControl(Prop, false);
    Prop.Boolean("AutoSize", &T::GetAutoSize, &T::SetAutoSize).Default(false);
    Prop.Integer("ButtonHeight", &T::GetButtonHeight, &T::SetButtonHeight).Default(22);
    Prop.Integer("ButtonWidth", &T::GetButtonWidth, &T::SetButtonWidth).Default(23);
    Prop.Component("DisabledImages", &T::GetDisabledImages, &T::SetDisabledImages);
    Prop.Set("EdgeBorders", kEdgeBorderInfo, &T::GetEdgeBorders, &T::SetEdgeBorders).Default(TEdgeBorders{ebTop});
    Prop.Enum("EdgeInner", kEdgeStyleInfo, &T::GetEdgeInner, &T::SetEdgeInner).Default(esRaised);
    Prop.Enum("EdgeOuter", kEdgeStyleInfo, &T::GetEdgeOuter, &T::SetEdgeOuter).Default(esLowered);
    Prop.Boolean("Flat", &T::GetFlat, &T::SetFlat).Default(false);
    Prop.Component("HotImages", &T::GetHotImages, &T::SetHotImages);
    Prop.Component("Images", &T::GetImages, &T::SetImages);
    Prop.Integer("Indent", &T::GetIndent, &T::SetIndent).Default(0);
    Prop.Boolean("ShowCaptions", &T::GetShowCaptions, &T::SetShowCaptions).Default(false);
    Prop.Boolean("Wrapable", &T::GetWrapable, &T::SetWrapable).Default(true);
}

}  // namespace vesk
