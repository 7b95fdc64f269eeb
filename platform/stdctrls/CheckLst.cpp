/*
 * Extends the base list box with a check state and an enabled flag, both read and written in the
 * item records of FItems. A press on a box, a double click on one, or Space ends in
 * ToggleClickCheck, which advances the state and then raises OnClickCheck. SetState and CheckAll
 * change marks without that event. Painting cuts a strip of GetCheckWidth off the row and leaves
 * the rest to the base class, and CheckBoxAt tests clicks against the same width, so the two have
 * to change together.
 */
#include "platform/stdctrls/CheckLst.h"

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCheckListBox);

namespace {
constexpr Integer kCheckBoxSize = 13;
}

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckBoxState TCheckListBox::GetState(Integer Index) const { return FItems->At(Index).State; }

void TCheckListBox::SetState(Integer Index, TCheckBoxState v) {
    // Has to be a reference: a copy would take the new state and leave the list as it was.
    auto& item = FItems->At(Index);
    if (item.State == v) return;
    item.State = v;
    InvalidateItem(Index);
}

bool TCheckListBox::GetItemEnabled(Integer Index) const { return FItems->At(Index).Enabled; }

void TCheckListBox::SetItemEnabled(Integer Index, bool v) {
    auto& item = FItems->At(Index);
    if (item.Enabled == v) return;
    item.Enabled = v;
    InvalidateItem(Index);
}

void TCheckListBox::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    Invalidate();
}

// The two flags filter on what an item is now, not on the new state: with AllowGrayed false,
// grayed items keep their mark.
void TCheckListBox::CheckAll(TCheckBoxState State, bool AllowGrayed, bool AllowDisabled) {
    for (Integer i = 0; i < GetCount(); ++i) {
        if (!AllowGrayed && GetState(i) == cbGrayed) continue;
        if (!AllowDisabled && !GetItemEnabled(i)) continue;
        SetState(i, State);
    }
}

Integer TCheckListBox::GetCheckWidth() const { return kCheckBoxSize + 2; }

void TCheckListBox::ClickCheck() {
    if (OnClickCheck) OnClickCheck(this);
}

// With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it only unchecked
// and checked alternate, and a grayed item still moves on to checked. An Index of -1 does nothing,
// so callers pass on a missed hit as it is.
void TCheckListBox::ToggleClickCheck(Integer Index) {
    if (Index < 0 || Index >= GetCount() || !FEnabled || !GetItemEnabled(Index)) return;
    switch (GetState(Index)) {
    case cbUnchecked: SetState(Index, FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(Index, cbUnchecked); break;
    case cbGrayed: SetState(Index, cbChecked); break;
    }
    // Comes after the change, so a handler reads the new state.
    ClickCheck();
}

Integer TCheckListBox::CheckBoxAt(TPoint Pos) const {
    const Integer index = ItemAtPos(Pos, true);
    if (index < 0) return -1;
    const TRect r = ItemRect(index);
    // Measures from the edge where the box is drawn. With a width of 15 and r.Right at 100, X = 86
    // gives 14 and hits, X = 85 gives 15 and misses.
    const Integer x = UseRightToLeftAlignment() ? r.Right - Pos.X : Pos.X - r.Left;
    return x < GetCheckWidth() ? index : -1;
}

void TCheckListBox::WMLButtonDown(TMessage& Message) {
    // Found before the base class acts, so nothing it does to the list can change which box was
    // pressed.
    const Integer box = CheckBoxAt(PointFromLParam(Message.LParam));
    TCustomListBox::WMLButtonDown(Message);
    ToggleClickCheck(box);
}

void TCheckListBox::WMLButtonDblClk(TMessage& Message) {
    // A quick second click on a box is a click too.
    TCustomListBox::WMLButtonDblClk(Message);
    ToggleClickCheck(CheckBoxAt(PointFromLParam(Message.LParam)));
}

void TCheckListBox::KeyPress(TKeyChar& Key) {
    if (Key == U' ') {
        ToggleClickCheck(FItemIndex);
        // Clears the key so that the base class does not handle the space as well.
        Key = 0;
    }
    TCustomListBox::KeyPress(Key);
}

void TCheckListBox::PaintItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = GetCanvas();
    const bool rtl = UseRightToLeftAlignment();
    TRect boxArea = Rect;
    if (rtl) {
        boxArea.Left = Rect.Right - GetCheckWidth();
        Rect.Right = boxArea.Left;
    } else {
        boxArea.Right = Rect.Left + GetCheckWidth();
        Rect.Left = boxArea.Right;
    }
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(boxArea);
    // A low row shrinks the box: height 10 gives a square of 10, height 16 keeps 13.
    const Integer size = std::min(kCheckBoxSize, boxArea.Height());
    const TRect box = Bounds(boxArea.Left + (boxArea.Width() - size) / 2,
                             boxArea.Top + (boxArea.Height() - size) / 2, size, size);
    Cardinal state = DFCS_BUTTONCHECK;
    if (FFlat) state |= DFCS_FLAT;
    const TCheckBoxState check = GetState(Index);
    if (check != cbUnchecked) state |= DFCS_CHECKED;
    // Grayed is drawn as checked and inactive, so a disabled checked item gets the same box.
    if (check == cbGrayed || State.Contains(odDisabled)) state |= DFCS_INACTIVE;
    DrawFrameControl(c->GetHandle(), box, DFC_BUTTON, state);
    TCustomListBox::PaintItem(Index, Rect, State);
}

VESK_PUBLISH(TCheckListBox) {
    using L = TCheckListBox;
    publish::Control(Prop);
    publish::ColorAndFont(Prop, clWindow);
    publish::WinControl(Prop, true);
    Prop.Boolean("AllowGrayed", &L::GetAllowGrayed, &L::SetAllowGrayed).Default(false);
    Prop.Enum("BorderStyle", kBorderStyleInfo, &L::GetBorderStyle, &L::SetBorderStyle).Default(bsSingle);
    Prop.Boolean("ExtendedSelect", &L::GetExtendedSelect, &L::SetExtendedSelect).Default(true);
    Prop.Boolean("Flat", &L::GetFlat, &L::SetFlat).Default(true);
    Prop.Integer("ItemHeight", &L::GetItemHeight, &L::SetItemHeight).Default(16).Stored(
        [](const L* l) { return l->GetStyle() != lbStandard; });
    Prop.Object("Items", &L::GetItems, &L::SetItems);
    Prop.Boolean("MultiSelect", &L::GetMultiSelect, &L::SetMultiSelect).Default(false);
    Prop.Boolean("Sorted", &L::GetSorted, &L::SetSorted).Default(false);
    Prop.Enum("Style", kListBoxStyleInfo, &L::GetStyle, &L::SetStyle).Default(lbStandard);
    Prop.Event("OnClickCheck", &L::OnClickCheck);
    Prop.Event("OnDrawItem", &L::OnDrawItem);
}

}  // namespace vesk
