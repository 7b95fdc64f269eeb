// The list box.
//
//   items change  → TListBoxStrings (indexes of the focus and the anchor follow the item)
//                 → ItemsChanged → top index clamped, scroll bar, repaint
//   mouse         → WndProc (automatic drag: select first, then BeginDrag)
//                 → WMLButtonDown → ClickSelect → OnClick; dragging the mouse extends it
//   keyboard      → KeyDown (after OnKeyDown) → KeySelect; KeyPress finds items by letter
//   painting      → Paint → PaintItem per visible row → DrawItem (or OnDrawItem) → focus frame
#include "platform/stdctrls/ListBox.h"

#include <algorithm>

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/RowList.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TListBoxStrings);
VESK_IMPLEMENT_CLASS(TCustomListBox);
VESK_IMPLEMENT_CLASS(TListBox);

namespace {
// Where an index ends up when the item at From moves to To.
Integer MovedIndex(Integer Index, Integer From, Integer To) {
    // A negative index means no item and stays that way.
    if (Index < 0) return Index;
    if (Index == From) return To;
    // The rows between close the gap: moving 1 to 4 turns index 3 into 2. In the other direction,
    // moving 4 to 1 turns index 2 into 3.
    if (From < To && Index > From && Index <= To) return Index - 1;
    if (From > To && Index >= To && Index < From) return Index + 1;
    return Index;
}
}  // namespace

// --- TListBoxStrings -------------------------------------------------------------------------

TListBoxStrings::TItem& TListBoxStrings::At(int Index) {
    // The range is checked before the cast to size_t, which would turn a negative index into a
    // huge one. Other methods rely on this exception for their own checks.
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(SListIndexError, Index));
    return FItems[static_cast<size_t>(Index)];
}

const TListBoxStrings::TItem& TListBoxStrings::At(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(SListIndexError, Index));
    return FItems[static_cast<size_t>(Index)];
}

String TListBoxStrings::Get(int Index) const { return At(Index).Text; }

void TListBoxStrings::Put(int Index, const String& S) {
    At(Index).Text = S;
    FOwner->ItemsChanged();
}

TObject* TListBoxStrings::GetObject(int Index) const { return At(Index).Object; }

void TListBoxStrings::PutObject(int Index, TObject* AObject) { At(Index).Object = AObject; }

int TListBoxStrings::Add(const String& S) {
    int at = GetCount();
    if (FOwner->FSorted) {
        // upper_bound finds the place after equal texts, so duplicates keep the order they were
        // added in: adding "b" to a, b, b, c gives index 3. The search relies on the items being
        // in AnsiCompareText order already.
        const auto it = std::upper_bound(FItems.begin(), FItems.end(), S, [](const String& s, const TItem& i) {
            return AnsiCompareText(s, i.Text) < 0;
        });
        at = static_cast<int>(it - FItems.begin());
    }
    Insert(at, S);
    return at;
}

void TListBoxStrings::Insert(int Index, const String& S) {
    // Index may equal the count, which appends.
    if (Index < 0 || Index > GetCount()) throw EListError(Format(SListIndexError, Index));
    FItems.insert(FItems.begin() + Index, TItem{S});
    // The focus and the anchor stay with their item: a focus on row 2 becomes 3 when a row is
    // inserted at 2 or before it. An index of -1 never passes the test, since Index is not
    // negative here.
    if (FOwner->FItemIndex >= Index) ++FOwner->FItemIndex;
    if (FOwner->FAnchor >= Index) ++FOwner->FAnchor;
    FOwner->ItemsChanged();
}

void TListBoxStrings::Delete(int Index) {
    // Called for its range check alone, so a bad index throws before anything is erased.
    At(Index);
    FItems.erase(FItems.begin() + Index);
    // An index on the deleted row becomes -1 and later ones move up by one. The owner's fields are
    // written directly, so a deletion neither scrolls to the focus nor raises a click.
    auto follow = [Index](Integer& i) {
        if (i == Index) i = -1;
        else if (i > Index) --i;
    };
    follow(FOwner->FItemIndex);
    follow(FOwner->FAnchor);
    FOwner->ItemsChanged();
}

void TListBoxStrings::Clear() {
    FItems.clear();
    FOwner->FItemIndex = FOwner->FAnchor = -1;
    FOwner->FTopIndex = 0;
    FOwner->ItemsChanged();
}

void TListBoxStrings::Exchange(int Index1, int Index2) {
    // Both indexes are checked before the swap, so a bad one leaves the list unchanged. The whole
    // item is swapped, which takes its object and selection flag along.
    std::swap(At(Index1), At(Index2));
    auto follow = [=](Integer& i) {
        if (i == Index1) i = Index2;
        else if (i == Index2) i = Index1;
    };
    follow(FOwner->FItemIndex);
    follow(FOwner->FAnchor);
    FOwner->ItemsChanged();
}

void TListBoxStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TItem item = At(CurIndex);
    // Checks the target before the erase below; otherwise a bad index would lose the item.
    At(NewIndex);
    FItems.erase(FItems.begin() + CurIndex);
    // NewIndex is the final position in both directions, with no correction for the erased row.
    // Moving 1 to 3 in A B C D leaves A C D after the erase, and inserting at 3 gives A C D B.
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
    FOwner->FItemIndex = MovedIndex(FOwner->FItemIndex, CurIndex, NewIndex);
    FOwner->FAnchor = MovedIndex(FOwner->FAnchor, CurIndex, NewIndex);
    FOwner->ItemsChanged();
}

void TListBoxStrings::SetUpdateState(bool Updating) {
    // While this flag is set ItemsChanged returns at once, but the focus and the anchor are still
    // adjusted with each edit. The end of the update makes up for the skipped clamping, scroll bar
    // and repaint in one call.
    FOwner->FUpdating = Updating;
    if (!Updating) FOwner->ItemsChanged();
}

// --- TCustomListBox --------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FItems = std::make_unique<TListBoxStrings>(this);
    // csOpaque counts on Paint covering the whole client area, both the rows and the space below
    // them.
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FColor = clWindow;
    FTabStop = true;
    FWidth = 121;
    FHeight = 97;
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd() {
    TCustomControl::CreateWnd();
    // Sets the scroll bar on each newly created window, including one made by RecreateWnd after a
    // border change.
    UpdateScrollBar();
}

Integer TCustomListBox::GetItemHeight() const {
    if (FStyle != lbStandard) return FItemHeight;
    TCanvas* c = detail::MeasureCanvas();
    c->SetFont(FFont.get());
    // The lower limit of 1 matters because VisibleRows and ItemAtPos divide by this height.
    // SetItemHeight refuses values below 1 for the same reason.
    return std::max(1, c->TextHeight("Wg"));
}

void TCustomListBox::SetItemHeight(Integer v) {
    if (v < 1 || FItemHeight == v) return;
    FItemHeight = v;
    ItemsChanged();
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    ItemsChanged();
}

void TCustomListBox::SetSorted(bool v) {
    if (FSorted == v) return;
    FSorted = v;
    // Switching sorting off leaves the items in their present order.
    if (!v) return;
    auto& items = FItems->FItems;
    // Sorts positions instead of items, so the focus and the anchor can be mapped to their new
    // rows. For c, a, b the order becomes 1, 2, 0, and a focus on row 0 ends on row 2. The stable
    // sort keeps equal texts in their earlier order.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return AnsiCompareText(items[a].Text, items[b].Text) < 0; });
    std::vector<TListBoxStrings::TItem> sorted;
    sorted.reserve(items.size());
    Integer newIndex = -1, newAnchor = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<Integer>(order[i]) == FItemIndex) newIndex = static_cast<Integer>(i);
        if (static_cast<Integer>(order[i]) == FAnchor) newAnchor = static_cast<Integer>(i);
        sorted.push_back(std::move(items[order[i]]));
    }
    items = std::move(sorted);
    FItemIndex = newIndex;
    FAnchor = newAnchor;
    ItemsChanged();
}

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is a window style set in CreateParams, so it takes a new window to change it.
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool v) {
    if (FMultiSelect == v) return;
    FMultiSelect = v;
    // The flags count only in a multi-selection. They start out clear, and the current item is
    // then carried over as the one selected row.
    for (auto& item : FItems->FItems) item.Selected = false;
    if (v && FItemIndex >= 0) FItems->FItems[static_cast<size_t>(FItemIndex)].Selected = true;
    Invalidate();
}

// Moves the current item and scrolls it into view without raising a click. In a multi-selection
// the Selected flags and the anchor stay as they are; callers set those themselves. An index out
// of range means no current item.
void TCustomListBox::SetItemIndex(Integer v) {
    if (v < -1 || v >= GetCount()) v = -1;
    if (FItemIndex == v) return;
    // Invalidates the row that loses the focus frame; the second call, after the change, does the
    // same for the row that gains it.
    InvalidateFocus();
    FItemIndex = v;
    if (v >= 0) MakeVisible(v);
    InvalidateFocus();
}

void TCustomListBox::InvalidateFocus() {
    // Without a current item the focus frame sits on the top row.
    InvalidateItem(FItemIndex >= 0 ? FItemIndex : FTopIndex);
}

bool TCustomListBox::GetSelected(Integer Index) const {
    const auto& item = FItems->At(Index);
    return FMultiSelect ? item.Selected : Index == FItemIndex;
}

void TCustomListBox::SetSelected(Integer Index, bool v) {
    auto& item = FItems->At(Index);
    if (!FMultiSelect) {
        if (v) SetItemIndex(Index);
        else if (Index == FItemIndex) SetItemIndex(-1);
        return;
    }
    if (item.Selected == v) return;
    item.Selected = v;
    InvalidateItem(Index);
}

Integer TCustomListBox::GetSelCount() const {
    if (!FMultiSelect) return FItemIndex >= 0 ? 1 : 0;
    return static_cast<Integer>(
        std::count_if(FItems->FItems.begin(), FItems->FItems.end(), [](const auto& i) { return i.Selected; }));
}

void TCustomListBox::ClearSelection() {
    if (!FMultiSelect) {
        SetItemIndex(-1);
        return;
    }
    for (Integer i = 0; i < GetCount(); ++i) SetSelected(i, false);
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    for (Integer i = 0; i < GetCount(); ++i) SetSelected(i, true);
}

void TCustomListBox::DeleteSelected() {
    FItems->BeginUpdate();
    // Ends the update even when a deletion throws, so the list does not stay frozen.
    ScopeExit done([this] { FItems->EndUpdate(); });
    // Runs backwards so that a deletion does not shift the rows still to be visited. In a single
    // selection the first deletion sets the current index to -1, so no second row matches.
    for (Integer i = GetCount() - 1; i >= 0; --i)
        if (GetSelected(i)) FItems->Delete(i);
}

void TCustomListBox::SelectRange(Integer From, Integer To, bool Only) {
    // Without an anchor the range shrinks to the target row. With Only false, rows outside the
    // range keep their state.
    if (From < 0) From = To;
    const Integer lo = std::min(From, To), hi = std::max(From, To);
    for (Integer i = 0; i < GetCount(); ++i) {
        if (i >= lo && i <= hi) SetSelected(i, true);
        else if (Only) SetSelected(i, false);
    }
}

Integer TCustomListBox::VisibleRows() const {
    const Integer h = const_cast<TCustomListBox*>(this)->GetClientHeight();
    // A partly visible last row is not counted: a height of 97 with rows of 16 gives 6. The
    // minimum of 1 keeps scrolling and paging working in a very low window.
    return std::max(1, h / GetItemHeight());
}

void TCustomListBox::SetTopIndex(Integer v) {
    // The last page stays full: 20 items with 6 visible rows allow a top index of at most 14. A
    // list that fits entirely stays at 0.
    v = std::clamp(v, 0, std::max(0, GetCount() - VisibleRows()));
    if (FTopIndex == v) return;
    FTopIndex = v;
    UpdateScrollBar();
    Invalidate();
}

// Scrolls by the least amount needed. With top 0 and 6 visible rows, index 8 gives a top of 3,
// which shows rows 3 to 8.
void TCustomListBox::MakeVisible(Integer Index) {
    if (Index < 0) return;
    if (Index < FTopIndex) SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleRows()) SetTopIndex(Index - VisibleRows() + 1);
}

Integer TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    const TRect client = const_cast<TCustomListBox*>(this)->GetClientRect();
    if (client.Contains(Pos)) {
        // Rows count from the top of the client area: with top 3 and rows of 16, a Y of 40 gives 3
        // + 2 = 5.
        const Integer i = FTopIndex + Pos.Y / GetItemHeight();
        if (i < GetCount()) return i;
    }
    // With Existing false, a position outside the rows gives the count, the index at which a new
    // item would be appended.
    return Existing ? -1 : GetCount();
}

TRect TCustomListBox::ItemRect(Integer Index) const {
    const Integer h = GetItemHeight();
    const Integer w = const_cast<TCustomListBox*>(this)->GetClientWidth();
    return TRect(0, (Index - FTopIndex) * h, w, (Index - FTopIndex + 1) * h);
}

void TCustomListBox::InvalidateItem(Integer Index) {
    // Before the window exists there is nothing to repaint.
    if (Index < 0 || !HandleAllocated()) return;
    const TRect r = ItemRect(Index);
    InvalidateRect(GetHandle(), &r, false);
}

void TCustomListBox::UpdateScrollBar() {
    // Showing or hiding the bar can resize the client area, which comes back here through WMSize
    // and ItemsChanged. The flag ends that recursion.
    if (FChanging) return;
    TRestoreGuard<bool> g(FChanging, true);
    detail::SetRowScrollBar(this, FTopIndex, VisibleRows(), GetCount());
}

void TCustomListBox::ItemsChanged() {
    if (FUpdating) return;
    if (FItemIndex >= GetCount()) FItemIndex = -1;
    if (FAnchor >= GetCount()) FAnchor = -1;
    // Clamped before the scroll bar is set, so the bar gets a valid position. When 20 items shrink
    // to 8 with 6 visible rows, a top of 14 becomes 2.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, GetCount() - VisibleRows()));
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SelectionChangedByUser() { Click(); }

// Applies a click by selection mode. Plain and Ctrl clicks in extended mode move the anchor; a
// Shift click leaves it, so further Shift clicks span from the same row. The click event comes
// last, when selection and focus are final, and is raised even if nothing changed.
void TCustomListBox::ClickSelect(Integer Index, TShiftState Shift) {
    if (Index < 0) return;
    if (!FMultiSelect) {
        SetItemIndex(Index);
    } else if (!FExtendedSelect) {
        SetSelected(Index, !GetSelected(Index));
        SetItemIndex(Index);
    } else if (Shift.Contains(ssShift)) {
        // With the anchor on 2, a Shift click on 5 selects 2 to 5 and clears the rest; holding
        // Ctrl as well keeps the other rows.
        SelectRange(FAnchor, Index, !Shift.Contains(ssCtrl));
        SetItemIndex(Index);
    } else if (Shift.Contains(ssCtrl)) {
        SetSelected(Index, !GetSelected(Index));
        FAnchor = Index;
        SetItemIndex(Index);
    } else {
        SelectRange(Index, Index, true);
        FAnchor = Index;
        SetItemIndex(Index);
    }
    SelectionChangedByUser();
}

void TCustomListBox::KeySelect(Integer Index, TShiftState Shift) {
    // Needs at least one item, or the upper limit would fall below the lower one. KeyDown checks
    // the count and KeyPress comes here only with a row it found. Callers may pass targets beyond
    // either end.
    Index = std::clamp(Index, 0, GetCount() - 1);
    if (!FMultiSelect) {
        if (Index == FItemIndex) return;
        SetItemIndex(Index);
        SelectionChangedByUser();
        return;
    }
    if (FExtendedSelect && Shift.Contains(ssShift)) {
        // The first Shift move anchors on the current row, so this has to run before SetItemIndex
        // below.
        if (FAnchor < 0) FAnchor = FItemIndex < 0 ? Index : FItemIndex;
        SelectRange(FAnchor, Index, !Shift.Contains(ssCtrl));
    } else if (FExtendedSelect && !Shift.Contains(ssCtrl)) {
        SelectRange(Index, Index, true);
        FAnchor = Index;
    }
    // Ctrl (or a list without extended selection) moves the focus only.
    SetItemIndex(Index);
    // SetItemIndex returns early when the index is unchanged, so the row is invalidated here as
    // well.
    InvalidateItem(Index);
    SelectionChangedByUser();
}

void TCustomListBox::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // A key of 0 was already consumed by the inherited handling.
    if (Key == 0 || GetCount() == 0) return;
    const Integer cur = FItemIndex;
    // A page is one row less than is visible, so one row of the old page stays in view: 6 visible
    // rows move by 5.
    const Integer page = std::max(1, VisibleRows() - 1);
    Integer target = -2;
    switch (Key) {
    case VK_UP: target = cur < 0 ? 0 : cur - 1; break;
    // Needs no special case for an empty focus: -1 + 1 is the first row.
    case VK_DOWN: target = cur + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = GetCount() - 1; break;
    case VK_PRIOR: target = cur < 0 ? 0 : cur - page; break;
    case VK_NEXT: target = cur < 0 ? 0 : cur + page; break;
    case VK_SPACE:
        if (FMultiSelect && cur >= 0) {
            // Ctrl, or a list without extended selection, toggles the current row. Otherwise Space
            // selects it, and Shift keeps the other rows selected.
            if (!FExtendedSelect || Shift.Contains(ssCtrl)) SetSelected(cur, !GetSelected(cur));
            else SelectRange(cur, cur, !Shift.Contains(ssShift));
            FAnchor = cur;
            SelectionChangedByUser();
            Key = 0;
        }
        return;
    default: return;
    }
    KeySelect(target, Shift);
    // Marks the key as used.
    Key = 0;
}

void TCustomListBox::KeyPress(TKeyChar& Key) {
    TCustomControl::KeyPress(Key);
    const Integer i = detail::FindRowByPrefix(Key, FItemIndex, GetCount(), [this](Integer n) { return FItems->Get(n); });
    // The empty shift state makes this act like a plain arrow key: in extended mode the found row
    // becomes the whole selection.
    if (i >= 0) KeySelect(i, {});
}

void TCustomListBox::WndProc(TMessage& Message) {
    if (!detail::DispatchBeforeAutoDrag(this, Message)) TCustomControl::WndProc(Message);
}

void TCustomListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_VSCROLL: WMVScroll(Message); break;
    // Asks for the arrow keys, which a form would otherwise use to move between controls, and for
    // the characters KeyPress searches by.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TCustomListBox::WMLButtonDown(TMessage& Message) {
    if (!FComponentState.Contains(csDesigning) && CanFocus()) SetFocus();
    const TPoint p = PointFromLParam(Message.LParam);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    const Integer index = ItemAtPos(p, true);
    const bool autoDrag = FDragMode == dmAutomatic && !FComponentState.Contains(csDesigning);
    // A click on a selected item of a multi-selection drags the whole selection.
    if (autoDrag && FMultiSelect && index >= 0 && GetSelected(index) && !shift.Contains(ssShift) &&
        !shift.Contains(ssCtrl)) {
        // Moves the focus alone, since ClickSelect would clear the other selected rows. Returning
        // here also leaves FTracking unset, so moving the mouse does not extend the selection.
        SetItemIndex(index);
        BeginDrag(false);
        return;
    }
    ClickSelect(index, shift);
    FTracking = true;
    TCustomControl::WMLButtonDown(Message);
    // Shift and Ctrl clicks in a multi-selection edit the selection and so start no drag.
    if (autoDrag && !(FMultiSelect && (shift.Contains(ssShift) || shift.Contains(ssCtrl)))) BeginDrag(false);
}

void TCustomListBox::WMMouseMove(TMessage& Message) {
    if (FTracking && !Dragging() && GetCount() > 0) {
        const TPoint p = PointFromLParam(Message.LParam);
        const TRect client = GetClientRect();
        // Above the list the target is the row before the top one, and SetItemIndex then scrolls
        // to it. Below, it is the first row past the page: with top 3 and 6 visible rows that is
        // 9, which moves the top to 4.
        Integer index = p.Y < client.Top ? FTopIndex - 1 : ItemAtPos(p, true);
        if (p.Y >= client.Bottom) index = std::min(GetCount() - 1, FTopIndex + VisibleRows());
        // Empty space under the last item counts as the last row. The test on Y leaves out a
        // pointer above the list, where -1 has to clamp to 0 instead.
        if (index < 0 && p.Y >= 0) index = GetCount() - 1;
        index = std::clamp(index, 0, GetCount() - 1);
        // Acts on a change of row, so moving within one row raises no further clicks.
        if (index != FItemIndex) {
            if (!FMultiSelect) {
                SetItemIndex(index);
                SelectionChangedByUser();
            } else if (FExtendedSelect) {
                SelectRange(FAnchor, index, true);
                SetItemIndex(index);
                SelectionChangedByUser();
            }
        }
    }
    TCustomControl::WMMouseMove(Message);
}

void TCustomListBox::WMLButtonUp(TMessage& Message) {
    FTracking = false;
    // OnClick reports selection changes, not releases.
    FControlState.Exclude(csClicked);
    TCustomControl::WMLButtonUp(Message);
}

void TCustomListBox::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    // A new height changes the number of visible rows, and with it the largest top index and the
    // scroll bar.
    ItemsChanged();
}

void TCustomListBox::WMVScroll(TMessage& Message) {
    SetTopIndex(detail::ScrolledTopRow(Message, FTopIndex, VisibleRows(), GetCount()));
}

bool TCustomListBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    // SetTopIndex clamps the three-row step at the ends. The wheel counts as handled even when the
    // list cannot scroll further.
    SetTopIndex(FTopIndex + 3);
    return true;
}

bool TCustomListBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    SetTopIndex(FTopIndex - 3);
    return true;
}

void TCustomListBox::DoEnter() {
    TCustomControl::DoEnter();
    InvalidateFocus();
}

void TCustomListBox::DoExit() {
    TCustomControl::DoExit();
    InvalidateFocus();
}

void TCustomListBox::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    // In the standard style the row height comes from the font.
    ItemsChanged();
}

void TCustomListBox::CMEnabledChanged(TMessage& Message) {
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

void TCustomListBox::Paint() {
    TCanvas* c = GetCanvas();
    const TRect client = GetClientRect();
    const Integer h = GetItemHeight();
    const bool focused = Focused();
    Integer bottom = client.Top;
    for (Integer i = FTopIndex; i < GetCount() && bottom < client.Bottom; ++i) {
        const TRect r = ItemRect(i);
        // Updated before the clipping test, so skipped rows still count towards where the empty
        // area begins.
        bottom = r.Bottom;
        if (!RectVisible(c->GetHandle(), r)) continue;
        TOwnerDrawState state;
        if (GetSelected(i)) state.Include(odSelected);
        if (focused && i == FItemIndex) state.Include(odFocused);
        if (!FEnabled || !FItems->At(i).Enabled) state.Include(odDisabled);
        PaintItem(i, r, state);
    }
    // A list with the focus and no current item frames the first row.
    if (focused && FItemIndex < 0) c->DrawFocusRect(TRect(0, 0, client.Width(), h));
    if (bottom < client.Bottom) {
        c->GetBrush()->SetColor(FColor);
        c->GetBrush()->SetStyle(bsSolid);
        c->FillRect(TRect(client.Left, bottom, client.Right, client.Bottom));
    }
}

void TCustomListBox::PaintItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = GetCanvas();
    c->SetFont(FFont.get());
    c->GetBrush()->SetStyle(bsSolid);
    // Selection colours win over the grey of a disabled item. They are set before DrawItem, so an
    // OnDrawItem handler starts with them in place.
    if (State.Contains(odSelected)) {
        c->GetBrush()->SetColor(clHighlight);
        c->GetFont()->SetColor(clHighlightText);
    } else {
        c->GetBrush()->SetColor(FColor);
        if (State.Contains(odDisabled)) c->GetFont()->SetColor(clGrayText);
    }
    DrawItem(Index, Rect, State);
    if (State.Contains(odFocused)) {
        // The frame is drawn in the item's own colours, so it shows on either background.
        c->GetBrush()->SetColor(State.Contains(odSelected) ? clHighlight : FColor);
        // Set again because an OnDrawItem handler may have changed the canvas colours.
        c->GetFont()->SetColor(State.Contains(odSelected) ? clHighlightText : FFont->GetColor());
        c->DrawFocusRect(Rect);
    }
}

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    // The standard style ignores the handler, and the other styles fall back to plain text without
    // one.
    if (FStyle != lbStandard && OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* c = GetCanvas();
    c->FillRect(Rect);
    TRect text = Rect;
    text.Left += 2;
    // DT_NOPREFIX shows an ampersand as it is, since items have no accelerators.
    DrawText(c, FItems->Get(Index), text,
             DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS));
}

VESK_PUBLISH(TListBox) {
    publish::Control(Prop);
    publish::ColorAndFont(Prop, clWindow);
    publish::WinControl(Prop, true);
    Prop.Enum("BorderStyle", kBorderStyleInfo, &TListBox::GetBorderStyle, &TListBox::SetBorderStyle).Default(bsSingle);
    Prop.Boolean("ExtendedSelect", &TListBox::GetExtendedSelect, &TListBox::SetExtendedSelect).Default(true);
    // The standard style derives the height from the font, so the value is stored for the other
    // styles only.
    Prop.Integer("ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight).Default(16).Stored(
        [](const TListBox* l) { return l->GetStyle() != lbStandard; });
    Prop.Object("Items", &TListBox::GetItems, &TListBox::SetItems);
    Prop.Boolean("MultiSelect", &TListBox::GetMultiSelect, &TListBox::SetMultiSelect).Default(false);
    Prop.Boolean("Sorted", &TListBox::GetSorted, &TListBox::SetSorted).Default(false);
    Prop.Enum("Style", kListBoxStyleInfo, &TListBox::GetStyle, &TListBox::SetStyle).Default(lbStandard);
    Prop.Event("OnDrawItem", &TListBox::OnDrawItem);
}

}  // namespace vesk
