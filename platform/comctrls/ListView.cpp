// The list view.
//
//   items   → TListItems (Add/Insert/Delete/Clear; BeginUpdate holds the repaint)
//           → ItemsChanged → top index clamped, scroll bar, repaint
//   select  → TListItem::SetSelected / SetFocused → ItemSelecting / ItemFocusing (single
//             selection drops the old one first) → OnSelectItem per item that changed
//   mouse   → WndProc (automatic drag: select first, then BeginDrag) → WMLButtonDown
//             → header: OnColumnClick; rows: GetItemAt → ClickSelect; moves: hot item
//   keys    → KeyDown (after OnKeyDown) → KeySelect; KeyPress (after OnKeyPress) finds by caption
//   paint   → Paint: header, then each visible row (columns, selection, focus frame)
#include "platform/comctrls/ListView.h"

#include <utility>

#include <algorithm>

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/RowList.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TListColumn);
VESK_IMPLEMENT_CLASS(TListColumns);
VESK_IMPLEMENT_CLASS(TListItem);
VESK_IMPLEMENT_CLASS(TListItems);
VESK_IMPLEMENT_CLASS(TCustomListView);
VESK_IMPLEMENT_CLASS(TListView);

const TEnumInfo kViewStyleInfo("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
const TEnumInfo kHotTrackStyleInfo("THotTrackStyle", {"htHandPoint", "htUnderlineCold", "htUnderlineHot"});

namespace {
// Header captions are inset by the whole margin on each side, cell texts by half of it, so 2
// pixels a side.
constexpr Integer kTextMargin = 4;
}

// --- columns ---------------------------------------------------------------------------------

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the fields directly instead of going through the setters, so the source's limits and
// width arrive unclamped and the collection hears of one change, not six. A source of another type
// goes to the base class.
void TListColumn::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TListColumn*>(Source)) {
        FCaption = c->FCaption;
        FAutoSize = c->FAutoSize;
        FAlignment = c->FAlignment;
        FWidth = c->FWidth;
        FMinWidth = c->FMinWidth;
        FMaxWidth = c->FMaxWidth;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

String TListColumn::GetDisplayName() const { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }

// Returns null when the column sits in no TListColumns, so callers have to test the result.
TCustomListView* TListColumn::ListView() const {
    auto* c = dynamic_cast<TListColumns*>(GetCollection());
    return c ? c->GetOwnerView() : nullptr;
}

void TListColumn::SetCaption(const String& v) {
    if (FCaption == v) return;
    FCaption = v;
    Changed(false);
}

void TListColumn::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    Changed(true);
}

void TListColumn::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(false);
}

// An auto-sized column has no fixed width of its own: the view works it out from the current
// client width on each call. Without a view the stored width is returned.
Integer TListColumn::GetWidth() const {
    if (TCustomListView* lv = ListView(); lv && FAutoSize) return lv->ColumnWidth(GetIndex());
    return FWidth;
}

// The minimum is applied before the maximum, so the maximum wins when the two conflict: with
// limits 80 and 60, a request for 50 becomes 80 and then 60. A limit of 0 means no limit.
void TListColumn::SetWidth(Integer v) {
    if (FMinWidth > 0) v = std::max(v, FMinWidth);
    if (FMaxWidth > 0) v = std::min(v, FMaxWidth);
    v = std::max(v, 0);
    // An equal width still has to pass when auto-size is on, because setting a width explicitly
    // also turns auto-size off.
    if (FWidth == v && !FAutoSize) return;
    FWidth = v;
    FAutoSize = false;
    Changed(true);
}

// Negative limits are stored as 0, which switches the limit off. A stored width below the new
// limit is pulled up through SetWidth, which applies the maximum as well.
void TListColumn::SetMinWidth(Integer v) {
    FMinWidth = std::max(v, 0);
    if (FMinWidth > 0 && FWidth < FMinWidth) SetWidth(FMinWidth);
}

void TListColumn::SetMaxWidth(Integer v) {
    FMaxWidth = std::max(v, 0);
    if (FMaxWidth > 0 && FWidth > FMaxWidth) SetWidth(FMaxWidth);
}

TListColumns::TListColumns(TCustomListView* AOwner)
    : TOwnedCollection(AOwner, TListColumn::StaticClass()), FView(AOwner) {}

// The whole view is repainted whichever column changed, because a new width moves the columns to
// its right and can change the share of the auto-sized ones. The row count doesn't depend on
// columns, so the scroll bar is left alone.
void TListColumns::Update(TCollectionItem* Item) {
    (void)Item;
    if (FView) FView->Invalidate();
}

// --- items -----------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
    // Edits to the sub item strings bypass the item's own setters, so this hook is what gets the
    // row repainted. It captures the item's address, which stays valid because the item owns the
    // list.
    FSubItems->OnChange = [this](TObject*) { GetListView()->ItemChanged(this); };
}

TListItem::~TListItem() = default;

// Selection and focus are not copied: they belong to the item's place in its own view, and
// changing them has to go through ItemSelecting and ItemFocusing.
void TListItem::Assign(TPersistent* Source) {
    if (auto* i = dynamic_cast<TListItem*>(Source)) {
        FCaption = i->FCaption;
        FSubItems->Assign(i->FSubItems.get());
        FData = i->FData;
        FImageIndex = i->FImageIndex;
        GetListView()->ItemChanged(this);
        return;
    }
    TPersistent::Assign(Source);
}

TCustomListView* TListItem::GetListView() const { return FOwner->FOwner; }
// This is a linear search through the owner's list, so calling it for each item in a loop costs
// quadratic time. Items store no index, which spares renumbering on insert and delete.
Integer TListItem::GetIndex() const { return FOwner->IndexOf(this); }

void TListItem::SetCaption(const String& v) {
    if (FCaption == v) return;
    FCaption = v;
    GetListView()->ItemChanged(this);
}

void TListItem::SetImageIndex(Integer v) {
    if (FImageIndex == v) return;
    FImageIndex = v;
    GetListView()->ItemChanged(this);
}

// The flag is not set here: the view sets it, since selecting this item may first have to deselect
// another. The early return means OnSelectItem fires only for a real change.
void TListItem::SetSelected(bool v) {
    if (FSelected == v) return;
    GetListView()->ItemSelecting(this, v);
}

// Gaining the focus goes through the view, which takes it from the previous holder. Losing it
// concerns this item alone.
void TListItem::SetFocused(bool v) {
    if (FFocused == v) return;
    if (v) GetListView()->ItemFocusing(this);
    else {
        FFocused = false;
        GetListView()->InvalidateItem(this);
    }
}

// The owner's list holds the item by unique_ptr, so the item is destroyed inside this call and
// must not be used afterwards.
void TListItem::Delete() { FOwner->Delete(GetIndex()); }

// Scrolls by the smallest distance that shows the item in full. With top index 0 and 6 visible
// rows, item 9 gives 9 - 6 + 1 = 4, which puts it on the last whole row. An item already among the
// whole rows causes no scrolling.
void TListItem::MakeVisible(bool PartialOK) {
    (void)PartialOK;
    TCustomListView* lv = GetListView();
    const Integer i = GetIndex();
    if (i < lv->GetTopIndex()) lv->SetTopIndex(i);
    else if (i >= lv->GetTopIndex() + lv->VisibleRowCount()) lv->SetTopIndex(i - lv->VisibleRowCount() + 1);
}

TRect TListItem::DisplayRect() const { return GetListView()->ItemRowRect(GetIndex()); }

TListItems::~TListItems() = default;

// The update lock turns the clear and all the additions into one ItemsChanged at the end, and the
// scope guard releases it even if a copy throws. Clear takes the lock a second time, which only
// nests.
void TListItems::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TListItems*>(Source)) {
        BeginUpdate();
        ScopeExit done([this] { EndUpdate(); });
        Clear();
        for (const auto& item : s->FItems) Add()->Assign(item.get());
        return;
    }
    TPersistent::Assign(Source);
}

TListItem* TListItems::Add() { return Insert(GetCount()); }

TListItem* TListItems::Insert(Integer Index) { return AddItem(nullptr, Index); }

// An index outside 0 to the count appends. A given Item is copied into a new one and not adopted,
// so the caller keeps its own. The returned pointer survives later insertions, because the vector
// moves only the unique_ptrs.
TListItem* TListItems::AddItem(TListItem* Item, Integer Index) {
    if (Index < 0 || Index > GetCount()) Index = GetCount();
    auto item = std::make_unique<TListItem>(this);
    TListItem* raw = item.get();
    FItems.insert(FItems.begin() + Index, std::move(item));
    if (Item) raw->Assign(Item);
    // OnInsert runs here, before the caller of Add or Insert gets the item back, so its caption is
    // still empty then unless AddItem copied one.
    FOwner->InsertItem(raw);
    // The anchor follows its item: with the anchor at 5, an insertion at 3 or at 5 pushes that
    // item to 6.
    if (FOwner->FAnchor >= Index) ++FOwner->FAnchor;
    FOwner->ItemsChanged();
    return raw;
}

// An index out of range throws EListError from GetItem before anything changes.
void TListItems::Delete(Integer Index) {
    TListItem* item = GetItem(Index);
    // The view is told while the item is still in the list, so an OnDeletion handler can read its
    // index and contents. The raw pointers the view keeps must be dropped before the erase frees
    // the item.
    FOwner->Delete(item);
    if (FOwner->FHotItem == item) FOwner->FHotItem = nullptr;
    // Removing an item is no selection change: OnDeletion tells of it.
    FItems.erase(FItems.begin() + Index);
    // Losing the anchor's own item leaves no anchor (-1). Deleting an earlier item shifts it:
    // anchor 5 becomes 4 when item 3 goes.
    if (FOwner->FAnchor == Index) FOwner->FAnchor = -1;
    else if (FOwner->FAnchor > Index) --FOwner->FAnchor;
    FOwner->ItemsChanged();
}

// Items go one at a time so that OnDeletion fires for each, and from the end so that no erase has
// to shift the others.
void TListItems::Clear() {
    BeginUpdate();
    ScopeExit done([this] { EndUpdate(); });
    while (GetCount() > 0) Delete(GetCount() - 1);
    // Runs before the guard calls EndUpdate, so the final ItemsChanged already sees the list
    // scrolled to the top.
    FOwner->FTopIndex = 0;
}

TListItem* TListItems::GetItem(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(SListIndexError, Index));
    return FItems[static_cast<size_t>(Index)].get();
}

Integer TListItems::IndexOf(const TListItem* Item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item) return static_cast<Integer>(i);
    return -1;
}

// Calls nest by counting. Repaints and scroll bar updates wait meanwhile, but OnInsert, OnDeletion
// and OnSelectItem still fire at once.
void TListItems::BeginUpdate() { ++FUpdateCount; }

// Only the outermost call refreshes the view. A call without a matching BeginUpdate is ignored, so
// the count can't go below zero.
void TListItems::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) FOwner->ItemsChanged();
}

// --- the list view ---------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* AOwner) : TCustomControl(AOwner) {
    FColumns = std::make_unique<TListColumns>(this);
    FColumns->SetPropName("Columns");
    FItems = std::make_unique<TListItems>(this);
    // csOpaque fits Paint, which fills the client area itself, so the parent need not draw behind
    // it.
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FColor = clWindow;
    FTabStop = true;
    FWidth = 250;
    FHeight = 150;
}

TCustomListView::~TCustomListView() {
    // The items are freed in the body, while the view's other members still exist, because items
    // reach back into the view through their owner.
    FHotItem = nullptr;
    // No notifications while the parts go.
    OnSelectItem = nullptr;
    OnDeletion = nullptr;
    FItems.reset();
}

void TCustomListView::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd() {
    TCustomControl::CreateWnd();
    // The scroll bar state belongs to the window handle, so it has to be set again whenever a
    // handle is created, also after RecreateWnd.
    UpdateScrollBar();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // The view doesn't own the image list. When that is destroyed first, the pointer has to go
    // before the next paint or measurement uses it, and the rows may become lower without images.
    if (Operation == opRemove && AComponent == FSmallImages) {
        FSmallImages = nullptr;
        ItemsChanged();
    }
}

void TCustomListView::SetViewStyle(TViewStyle v) {
    if (FViewStyle == v) return;
    FViewStyle = v;
    // Changing to or from vsReport adds or removes the header and so changes how many rows fit.
    // The other styles share one layout here: a single column as wide as the client area.
    ItemsChanged();
}

void TCustomListView::SetMultiSelect(bool v) {
    if (FMultiSelect == v) return;
    FMultiSelect = v;
    if (!v) {
        // One selected item stays: the focused one if it is selected, else the first.
        TListItem* keep = GetItemFocused();
        // Keep may end up null when nothing is selected; the loop then finds nothing to deselect
        // either. Each item dropped reports through OnSelectItem.
        if (!keep || !keep->FSelected) keep = GetSelected();
        for (const auto& i : FItems->FItems)
            if (i.get() != keep) i->SetSelected(false);
    }
}

void TCustomListView::SetRowSelect(bool v) {
    if (FRowSelect == v) return;
    FRowSelect = v;
    Invalidate();
}

void TCustomListView::SetHideSelection(bool v) {
    if (FHideSelection == v) return;
    FHideSelection = v;
    Invalidate();
}

void TCustomListView::SetHotTrack(bool v) {
    if (FHotTrack == v) return;
    FHotTrack = v;
    // WMMouseMove stops updating the hot item once tracking is off, so a remaining one would go on
    // driving the hand cursor in WMSetCursor.
    if (!v) FHotItem = nullptr;
    Invalidate();
}

void TCustomListView::SetHotTrackStyles(THotTrackStyles v) {
    if (FHotTrackStyles == v) return;
    FHotTrackStyles = v;
    Invalidate();
}

void TCustomListView::SetShowColumnHeaders(bool v) {
    if (FShowColumnHeaders == v) return;
    FShowColumnHeaders = v;
    ItemsChanged();
}

void TCustomListView::SetGridLines(bool v) {
    if (FGridLines == v) return;
    FGridLines = v;
    Invalidate();
}

void TCustomListView::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is an extended window style chosen in CreateParams, so it takes effect by
    // creating the window anew.
    RecreateWnd();
}

void TCustomListView::SetSmallImages(TCustomImageList* v) {
    if (FSmallImages == v) return;
    // The old list must stop notifying this view before the pointer changes, and the new one must
    // start, so that Notification can clear the pointer when the list is freed.
    if (FSmallImages) FSmallImages->RemoveFreeNotification(this);
    FSmallImages = v;
    if (v) v->FreeNotification(this);
    ItemsChanged();
}

// Text height plus 3, or image height plus 1 if that is more: 13-pixel text gives 16, and 16-pixel
// images raise it to 17. It is measured anew on each call, so there is no cached value to refresh
// when the font or images change.
Integer TCustomListView::RowHeight() const {
    TCanvas* c = detail::MeasureCanvas();
    c->SetFont(FFont.get());
    Integer h = c->TextHeight("Wg") + 3;
    if (FSmallImages) h = std::max(h, FSmallImages->GetHeight() + 1);
    return h;
}

// Zero means no header, and both ListRect and the mouse code rely on that: the rows then start at
// the top and no press counts as a header click.
Integer TCustomListView::HeaderHeight() const {
    if (FViewStyle != vsReport || !FShowColumnHeaders) return 0;
    TCanvas* c = detail::MeasureCanvas();
    c->SetFont(FFont.get());
    return c->TextHeight("Wg") + 6;
}

TRect TCustomListView::ListRect() const {
    TRect r = const_cast<TCustomListView*>(this)->GetClientRect();
    r.Top += HeaderHeight();
    return r;
}

// Counts whole rows only: 100 pixels at 16 a row give 6, though Paint also draws the partial
// seventh. At least 1 is returned, even when the list area is empty or negative, so paging and
// clamping keep working.
Integer TCustomListView::VisibleRowCount() const { return std::max(1, ListRect().Height() / RowHeight()); }

// Outside report view, or with no columns, Column is ignored and the full client width is
// returned, so ColumnWidth(0) can be asked even of an empty collection.
Integer TCustomListView::ColumnWidth(Integer Column) const {
    const Integer count = FColumns->GetCount();
    if (FViewStyle != vsReport || count == 0) return const_cast<TCustomListView*>(this)->GetClientWidth();
    TListColumn* col = FColumns->GetItem(Column);
    if (!col->FAutoSize) return col->FWidth;
    // Auto-sized columns share equally what the fixed ones leave: 250 pixels with one fixed column
    // of 100 and two automatic ones gives 75 each. The limits are applied after the split, so
    // pixels one column gains or gives up are not passed on to the others.
    Integer rest = const_cast<TCustomListView*>(this)->GetClientWidth();
    Integer autos = 0;
    for (int i = 0; i < count; ++i) {
        TListColumn* c = FColumns->GetItem(i);
        if (c->FAutoSize) ++autos;
        else rest -= c->FWidth;
    }
    Integer w = std::max(0, rest / std::max(1, autos));
    if (col->FMinWidth > 0) w = std::max(w, col->FMinWidth);
    if (col->FMaxWidth > 0) w = std::min(w, col->FMaxWidth);
    return w;
}

// Passing the column count gives the total width: widths 100, 50 and 75 put column 2 at 150 and
// the right end at 225.
Integer TCustomListView::ColumnLeft(Integer Column) const {
    Integer x = 0;
    for (Integer i = 0; i < Column; ++i) x += ColumnWidth(i);
    return x;
}

// Index need not be visible: with top index 10 and 16-pixel rows, item 8 starts 32 pixels above
// the list area. Without row select the rectangle ends with the first column, and that governs hit
// testing and the focus frame too.
TRect TCustomListView::ItemRowRect(Integer Index) const {
    const TRect list = ListRect();
    const Integer h = RowHeight();
    const Integer top = list.Top + (Index - FTopIndex) * h;
    Integer right = list.Right;
    if (FViewStyle == vsReport && FColumns->GetCount() > 0)
        right = std::min(list.Right, ColumnLeft(FColumns->GetCount()));
    if (!FRowSelect) right = std::min(right, ColumnWidth(0));
    return TRect(list.Left, top, right, top + h);
}

TListItem* TCustomListView::GetItemAt(Integer X, Integer Y) const {
    const TRect list = ListRect();
    // Ruling out points above the list area first keeps the division below from rounding a small
    // negative offset to row 0, which would make the header hit an item.
    if (!list.Contains(TPoint(X, Y))) return nullptr;
    const Integer index = FTopIndex + (Y - list.Top) / RowHeight();
    if (index < 0 || index >= FItems->GetCount()) return nullptr;
    // The row is right by now; this tests the horizontal extent. Without row select, a point over
    // a sub item is therefore no hit.
    return ItemRowRect(index).Contains(TPoint(X, Y)) ? FItems->GetItem(index) : nullptr;
}

TListItem* TCustomListView::GetTopItem() const {
    return FTopIndex < FItems->GetCount() ? FItems->GetItem(FTopIndex) : nullptr;
}

void TCustomListView::SetTopIndex(Integer v) {
    // The last allowed top index leaves the final page full: 20 items with 6 visible rows stop at
    // 14. Callers may pass any value, also a negative one, and lists shorter than a page stay at
    // 0.
    v = std::clamp(v, 0, std::max(0, FItems->GetCount() - VisibleRowCount()));
    if (FTopIndex == v) return;
    FTopIndex = v;
    UpdateScrollBar();
    Invalidate();
}

TListItem* TCustomListView::GetSelected() const {
    for (const auto& i : FItems->FItems)
        if (i->FSelected) return i.get();
    return nullptr;
}

// The others are deselected before Item is selected, so handlers see the drops first. Null clears
// the selection and leaves the focus where it is. Neither the anchor nor the scroll position
// changes here; ClickSelect and KeySelect add those.
void TCustomListView::SetSelected(TListItem* Item) {
    for (const auto& i : FItems->FItems)
        if (i.get() != Item) i->SetSelected(false);
    if (Item) {
        Item->SetSelected(true);
        Item->SetFocused(true);
    }
}

TListItem* TCustomListView::GetItemFocused() const {
    for (const auto& i : FItems->FItems)
        if (i->FFocused) return i.get();
    return nullptr;
}

void TCustomListView::SetItemFocused(TListItem* Item) {
    if (Item) Item->SetFocused(true);
    else if (TListItem* f = GetItemFocused()) f->SetFocused(false);
}

Integer TCustomListView::GetItemIndex() const {
    TListItem* s = GetSelected();
    return s ? s->GetIndex() : -1;
}

// An index out of range, such as -1, clears the selection.
void TCustomListView::SetItemIndex(Integer v) {
    SetSelected(v >= 0 && v < FItems->GetCount() ? FItems->GetItem(v) : nullptr);
}

Integer TCustomListView::GetSelCount() const {
    return static_cast<Integer>(
        std::count_if(FItems->FItems.begin(), FItems->FItems.end(), [](const auto& i) { return i->FSelected; }));
}

void TCustomListView::ClearSelection() {
    for (const auto& i : FItems->FItems) i->SetSelected(false);
}

void TCustomListView::SelectAll() {
    if (!FMultiSelect) return;
    for (const auto& i : FItems->FItems) i->SetSelected(true);
}

// In single selection the old item is dropped and reported before the new flag is set. Moving from
// item 2 to item 5 gives OnSelectItem for 2 with false, then for 5 with true, each followed by
// OnChange.
void TCustomListView::ItemSelecting(TListItem* Item, bool Selected) {
    if (Selected && !FMultiSelect)
        for (const auto& i : FItems->FItems)
            if (i.get() != Item && i->FSelected) {
                i->FSelected = false;
                InvalidateItem(i.get());
                DoSelectItem(i.get(), false);
            }
    Item->FSelected = Selected;
    InvalidateItem(Item);
    DoSelectItem(Item, Selected);
}

// Keeps at most one item focused, in multi-selection as well. The focus has no event of its own.
void TCustomListView::ItemFocusing(TListItem* Item) {
    for (const auto& i : FItems->FItems)
        if (i->FFocused && i.get() != Item) {
            i->FFocused = false;
            InvalidateItem(i.get());
        }
    Item->FFocused = true;
    InvalidateItem(Item);
}

void TCustomListView::DoSelectItem(TListItem* Item, bool Selected) {
    if (OnSelectItem) OnSelectItem(this, Item, Selected);
    if (OnChange) OnChange(this);
}

void TCustomListView::Delete(TListItem* Item) {
    // WMLButtonUp would otherwise act on a pointer to an item that has been freed since the press.
    if (Item == FPressedSelected) FPressedSelected = nullptr;
    if (OnDeletion) OnDeletion(this, Item);
}

void TCustomListView::InsertItem(TListItem* Item) {
    if (OnInsert) OnInsert(this, Item);
}

void TCustomListView::ItemsChanged() {
    // The items don't exist yet early in the constructor, and are gone again after the destructor
    // has reset them, yet a size or font message may call this. Under an update lock, EndUpdate
    // makes the call later.
    if (!FItems || FItems->FUpdateCount > 0) return;
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->GetCount() - VisibleRowCount()));
    UpdateScrollBar();
    Invalidate();
}

void TCustomListView::ItemChanged(TListItem* Item) {
    if (FItems->FUpdateCount == 0) InvalidateItem(Item);
}

void TCustomListView::InvalidateItem(const TListItem* Item) {
    if (!Item || !HandleAllocated() || !FItems || FItems->FUpdateCount > 0) return;
    const Integer i = Item->GetIndex();
    if (i < 0) return;
    TRect r = ItemRowRect(i);
    // Widened to the client edge because ItemRowRect may cover the first column only, while sub
    // items and underlines to its right need repainting as well.
    r.Right = GetClientWidth();
    InvalidateRect(GetHandle(), &r, false);
}

// Showing or hiding a scroll bar changes the client size, and the resulting WM_SIZE leads back
// here through ItemsChanged. The flag stops that recursion.
void TCustomListView::UpdateScrollBar() {
    if (FScrolling) return;
    TRestoreGuard<bool> g(FScrolling, true);
    detail::SetRowScrollBar(this, FTopIndex, VisibleRowCount(), FItems->GetCount());
}

// Either end may be the larger: from 5 to 2 covers 2 to 5. A negative From, meaning no anchor,
// selects To alone. With Only set, items outside the range are deselected; otherwise they keep
// their state.
void TCustomListView::SelectRange(Integer From, Integer To, bool Only) {
    if (From < 0) From = To;
    const Integer lo = std::min(From, To), hi = std::max(From, To);
    for (Integer i = 0; i < FItems->GetCount(); ++i) {
        TListItem* item = FItems->GetItem(i);
        if (i >= lo && i <= hi) item->SetSelected(true);
        else if (Only) item->SetSelected(false);
    }
}

void TCustomListView::ClickSelect(TListItem* Item, TShiftState Shift) {
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    if (!Item) {
        // A click beside the items drops the selection (Ctrl keeps it).
        if (!ctrl) ClearSelection();
        return;
    }
    const Integer index = Item->GetIndex();
    // In single selection Ctrl and Shift have no effect on items: any click selects just the one.
    if (!FMultiSelect || (!ctrl && !shift)) {
        SetSelected(Item);
        FAnchor = index;
    } else if (shift) {
        // The anchor stays put, so further Shift clicks grow or shrink the range from the same
        // end. Anchor 5 and a click on 2, then on 8, select 2 to 5 and then 5 to 8. Ctrl with
        // Shift adds the range to the selection.
        SelectRange(FAnchor, index, !ctrl);
        Item->SetFocused(true);
    } else {
        Item->SetSelected(!Item->FSelected);
        Item->SetFocused(true);
        FAnchor = index;
    }
    Item->MakeVisible();
}

void TCustomListView::KeySelect(Integer Index, TShiftState Shift) {
    if (FItems->GetCount() == 0) return;
    // Clamping lets KeyDown pass plain sums: Up on the first item asks for -1 and stays at 0, and
    // Down on the last stays there.
    Index = std::clamp(Index, 0, FItems->GetCount() - 1);
    TListItem* item = FItems->GetItem(Index);
    if (FMultiSelect && Shift.Contains(ssShift)) {
        // With no anchor yet, the target becomes one, and later Shift moves extend from it.
        if (FAnchor < 0) FAnchor = Index;
        SelectRange(FAnchor, Index, !Shift.Contains(ssCtrl));
        item->SetFocused(true);
    } else if (FMultiSelect && Shift.Contains(ssCtrl)) {
        item->SetFocused(true);  // the focus moves alone
    } else {
        SetSelected(item);
        FAnchor = Index;
    }
    item->MakeVisible();
}

void TCustomListView::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // An OnKeyDown handler run by the base class can set Key to 0 to keep the list from acting on
    // it.
    if (Key == 0 || FItems->GetCount() == 0) return;
    TListItem* focused = GetItemFocused();
    const Integer cur = focused ? focused->GetIndex() : -1;
    // One row less than a page, so a row stays in sight for orientation: 6 visible rows move by 5.
    const Integer page = std::max(1, VisibleRowCount() - 1);
    switch (Key) {
    case VK_UP: KeySelect(cur < 0 ? 0 : cur - 1, Shift); break;
    // With nothing focused cur is -1, so this goes to item 0.
    case VK_DOWN: KeySelect(cur + 1, Shift); break;
    case VK_HOME: KeySelect(0, Shift); break;
    case VK_END: KeySelect(FItems->GetCount() - 1, Shift); break;
    case VK_PRIOR: KeySelect(cur - page, Shift); break;
    case VK_NEXT: KeySelect(cur < 0 ? page : cur + page, Shift); break;
    case VK_SPACE:
        // Ctrl+Space toggles the focused item, which together with Ctrl and the arrow keys lets
        // the keyboard pick scattered items. Space without Ctrl only ever selects.
        if (focused && Shift.Contains(ssCtrl) && FMultiSelect) focused->SetSelected(!focused->FSelected);
        else if (focused) focused->SetSelected(true);
        break;
    default: return;
    }
    // Zero marks the key as used. Keys the list doesn't know return above with Key unchanged.
    Key = 0;
}

void TCustomListView::KeyPress(TKeyChar& Key) {
    TCustomControl::KeyPress(Key);
    TListItem* focused = GetItemFocused();
    // The search is given the focused row as its start, or -1 when there is none. A negative
    // result means no caption matched, and the selection then stays as it is.
    const Integer i = detail::FindRowByPrefix(Key, focused ? focused->GetIndex() : -1, FItems->GetCount(),
                                              [this](Integer n) { return FItems->GetItem(n)->FCaption; });
    if (i >= 0) KeySelect(i, {});
}

void TCustomListView::WndProc(TMessage& Message) {
    // A message the helper has taken must not reach the base class as well, or the press would be
    // handled twice.
    if (!detail::DispatchBeforeAutoDrag(this, Message)) TCustomControl::WndProc(Message);
}

void TCustomListView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_VSCROLL: WMVScroll(Message); break;
    // Without these flags a dialog's keyboard handling would use the arrow keys to move between
    // controls, and KeyDown would not see them.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TCustomListView::ColClick(TListColumn* Column) {
    if (OnColumnClick) OnColumnClick(this, Column);
}

void TCustomListView::WMLButtonDown(TMessage& Message) {
    if (!FComponentState.Contains(csDesigning) && CanFocus()) SetFocus();
    const TPoint p = PointFromLParam(Message.LParam);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    // A press on the header never reaches the selection code below. Its empty part right of the
    // last column belongs to no column, so OnColumnClick stays silent there.
    if (p.Y < HeaderHeight()) {
        for (Integer i = 0; i < FColumns->GetCount(); ++i)
            if (FColumnClick && p.X >= ColumnLeft(i) && p.X < ColumnLeft(i) + ColumnWidth(i))
                ColClick(FColumns->GetItem(i));
        TCustomControl::WMLButtonDown(Message);
        return;
    }
    TListItem* item = GetItemAt(p.X, p.Y);
    const bool autoDrag = FDragMode == dmAutomatic && !FComponentState.Contains(csDesigning);
    // A leftover from an earlier press must not trigger a selection on the next release.
    FPressedSelected = nullptr;
    // A press on a selected item keeps a multi-selection together for dragging; released
    // without a drag, it selects that item alone, as any click does.
    if (autoDrag && item && item->FSelected && FMultiSelect && !shift.Contains(ssShift) && !shift.Contains(ssCtrl)) {
        // The focus moves at once but the selection is left whole, so the drag carries all
        // selected items. WMLButtonUp finishes the click if FPressedSelected is still set by then.
        item->SetFocused(true);
        FPressedSelected = item;
        BeginDrag(false);
        return;
    }
    ClickSelect(item, shift);
    TCustomControl::WMLButtonDown(Message);
    // The drag starts after ClickSelect, so that it already finds the pressed item selected.
    if (autoDrag && item) BeginDrag(false);
}

void TCustomListView::WMLButtonUp(TMessage& Message) {
    // The pointer is cleared as it is read, so one press leads to one selection at most. IndexOf
    // compares addresses without touching the item, which makes it a valid test for an item that
    // may have gone.
    if (TListItem* item = std::exchange(FPressedSelected, nullptr); item && FItems->IndexOf(item) >= 0)
        ClickSelect(item, {});
    TCustomControl::WMLButtonUp(Message);
}

void TCustomListView::WMMouseMove(TMessage& Message) {
    if (FHotTrack) {
        const TPoint p = PointFromLParam(Message.LParam);
        TListItem* hot = GetItemAt(p.X, p.Y);
        if (hot != FHotItem) {
            // Both the row losing the highlight and the one gaining it need a repaint.
            // InvalidateItem accepts null, which stands for no hot item on either side.
            InvalidateItem(FHotItem);
            FHotItem = hot;
            InvalidateItem(FHotItem);
        }
    }
    TCustomControl::WMMouseMove(Message);
}

void TCustomListView::WMSetCursor(TMessage& Message) {
    // The low word of LParam is the hit-test code. Testing for HTCLIENT leaves the scroll bar and
    // border with their own cursors.
    if (FHotItem && FHotTrackStyles.Contains(htHandPoint) && LoWord(static_cast<uintptr_t>(Message.LParam)) == HTCLIENT) {
        ::vesk::SetCursor(crHandPoint);
        // A nonzero result ends the processing of WM_SETCURSOR, so the cursor just set isn't
        // replaced.
        Message.Result = 1;
        return;
    }
    TCustomControl::WMSetCursor(Message);
}

// No mouse moves arrive once the pointer has left, so without this the last hot row would stay
// lit.
void TCustomListView::CMMouseLeave(TMessage& Message) {
    if (FHotItem) {
        InvalidateItem(FHotItem);
        FHotItem = nullptr;
    }
    TCustomControl::CMMouseLeave(Message);
}

void TCustomListView::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    // A taller window can need a smaller top index: 20 items scrolled to 14 with 6 rows visible go
    // back to 10 once 10 rows fit.
    ItemsChanged();
}

void TCustomListView::WMVScroll(TMessage& Message) {
    SetTopIndex(detail::ScrolledTopRow(Message, FTopIndex, VisibleRowCount(), FItems->GetCount()));
}

bool TCustomListView::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The base class goes first, so a wheel handler can take the movement. Otherwise the list
    // moves 3 rows and reports the wheel as used, even when it already stands at the end.
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    SetTopIndex(FTopIndex + 3);
    return true;
}

bool TCustomListView::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    SetTopIndex(FTopIndex - 3);
    return true;
}

void TCustomListView::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    // Row and header heights come from the font, so the number of visible rows may have changed.
    ItemsChanged();
}

void TCustomListView::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();  // the selection colours change with the focus
}

void TCustomListView::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

void TCustomListView::Paint() {
    TCanvas* c = GetCanvas();
    HDC dc = c->GetHandle();
    const TRect client = GetClientRect();
    const bool report = FViewStyle == vsReport && FColumns->GetCount() > 0;
    const Integer columns = report ? FColumns->GetCount() : 1;
    c->SetFont(FFont.get());
    // Header: one button face per column, and the rest of the width as an empty one.
    const Integer hh = HeaderHeight();
    if (hh > 0) {
        Integer x = 0;
        // One pass more than there are columns: the last draws an empty face over what is left of
        // the client width, or nothing if the columns already fill it.
        for (Integer i = 0; i <= columns; ++i) {
            const Integer w = i < columns ? ColumnWidth(i) : std::max(0, client.Right - x);
            if (w <= 0) continue;
            TRect r(x, 0, x + w, hh);
            DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH);
            if (i < columns) {
                TRect t = r;
                t.Inflate(-kTextMargin, 0);
                c->GetBrush()->SetStyle(bsClear);
                c->GetFont()->SetColor(clBtnText);
                Cardinal align = DT_LEFT;
                if (FColumns->GetItem(i)->GetAlignment() == taRightJustify) align = DT_RIGHT;
                else if (FColumns->GetItem(i)->GetAlignment() == taCenter) align = DT_CENTER;
                DrawText(c, FColumns->GetItem(i)->GetCaption(), t,
                         DrawTextBiDiModeFlags(align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX));
            }
            x += w;
        }
    }
    const TRect list = ListRect();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FColor);
    // Clears the area below the last row and right of the columns, which the cells don't cover.
    c->FillRect(list);
    const bool focused = Focused();
    const Integer imageWidth = FSmallImages ? FSmallImages->GetWidth() + 2 : 0;
    for (Integer i = FTopIndex; i < FItems->GetCount(); ++i) {
        const TRect row = ItemRowRect(i);
        // The test is on the row's top edge, so a row cut off at the bottom is still drawn.
        if (row.Top >= list.Bottom) break;
        // Skips rows outside the clip region, which makes the repaint of a single item cheap. The
        // test uses the full list width, because row itself may span the first column only.
        if (!RectVisible(dc, TRect(list.Left, row.Top, list.Right, row.Bottom))) continue;
        TListItem* item = FItems->GetItem(i);
        // HideSelection hides the selection only while the list lacks the focus. If it is off, an
        // unfocused list shows the selection in button colours instead of the highlight.
        const bool showSel = item->FSelected && (focused || !FHideSelection);
        const TColor back = !showSel ? FColor : focused ? clHighlight : clBtnFace;
        const TColor text = !showSel ? FFont->GetColor() : focused ? clHighlightText : clBtnText;
        Integer x = 0;
        for (Integer col = 0; col < columns; ++col) {
            const Integer w = ColumnWidth(col);
            TRect cell(x, row.Top, x + w, row.Bottom);
            x += w;
            // Without row select only the caption cell carries the selection colours.
            const bool selectedCell = showSel && (FRowSelect || col == 0);
            c->GetBrush()->SetStyle(bsSolid);
            c->GetBrush()->SetColor(selectedCell ? back : FColor);
            c->FillRect(cell);
            TRect t = cell;
            t.Left += kTextMargin / 2;
            if (col == 0 && FSmallImages) {
                if (item->FImageIndex >= 0)
                    FSmallImages->Draw(c, t.Left, t.Top + (t.Height() - FSmallImages->GetHeight()) / 2, item->FImageIndex,
                                       FEnabled);
                // The space is taken even when the item has no image, so that the captions line
                // up.
                t.Left += imageWidth;
            }
            t.Right -= kTextMargin / 2;
            // Sub items start at the second column: column 1 shows sub item 0. An item with too
            // few sub items leaves the remaining cells empty.
            const String s = col == 0 ? item->FCaption
                                      : (col - 1 < item->FSubItems->GetCount() ? item->FSubItems->Get(col - 1) : String());
            // Each cell starts from the control's font, because the colour and underline set for
            // one cell would otherwise carry over to the next.
            c->GetFont()->Assign(FFont.get());
            c->GetFont()->SetColor(selectedCell ? text : FEnabled ? FFont->GetColor() : clGrayText);
            const bool hot = FHotTrack && item == FHotItem;
            if ((hot && FHotTrackStyles.Contains(htUnderlineHot)) || (!hot && FHotTrack && FHotTrackStyles.Contains(htUnderlineCold)))
                c->GetFont()->SetStyle(c->GetFont()->GetStyle() + fsUnderline);
            // Runs after the normal colour has been set and overrides it, but a selected cell
            // keeps its text colour so that it stays readable on the highlight.
            if (hot && !selectedCell) c->GetFont()->SetColor(clHotLight);
            Cardinal align = DT_LEFT;
            if (report && FColumns->GetItem(col)->GetAlignment() == taRightJustify) align = DT_RIGHT;
            else if (report && FColumns->GetItem(col)->GetAlignment() == taCenter) align = DT_CENTER;
            c->GetBrush()->SetStyle(bsClear);
            DrawText(c, s, t, DrawTextBiDiModeFlags(align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX));
            c->GetFont()->Assign(FFont.get());
        }
        // Drawn after the cells, whose fills would cover it, on the row's last pixel line. By now
        // x is the total width of the columns, so the line ends with them.
        if (FGridLines && report) {
            c->GetPen()->SetColor(clBtnFace);
            c->MoveTo(0, row.Bottom - 1);
            c->LineTo(x, row.Bottom - 1);
        }
        // The frame is drawn last so that no cell fill covers it. It follows ItemRowRect, and so
        // surrounds only the first column unless row select is on.
        if (item->FFocused && focused) {
            c->GetBrush()->SetColor(back);
            c->GetFont()->SetColor(text);
            c->DrawFocusRect(row);
        }
    }
}

// --- published properties --------------------------------------------------------------------

VESK_PUBLISH(TListColumn) {
    Prop.Enum("Alignment", kAlignmentInfo, &TListColumn::GetAlignment, &TListColumn::SetAlignment).Default(taLeftJustify);
    Prop.Boolean("AutoSize", &TListColumn::GetAutoSize, &TListColumn::SetAutoSize).Default(false);
    Prop.Str("Caption", &TListColumn::GetCaption, &TListColumn::SetCaption);
    Prop.Integer("MaxWidth", &TListColumn::GetMaxWidth, &TListColumn::SetMaxWidth).Default(0);
    Prop.Integer("MinWidth", &TListColumn::GetMinWidth, &TListColumn::SetMinWidth).Default(0);
    Prop.Integer("Width", &TListColumn::GetWidth, &TListColumn::SetWidth).Default(50).Stored(&TListColumn::IsWidthStored);
}

VESK_PUBLISH(TListView) {
    using L = TListView;
    publish::Control(Prop);
    // The default colour repeats the clWindow set in the constructor, and the two have to stay
    // equal.
    publish::ColorAndFont(Prop, clWindow);
    publish::WinControl(Prop, true);
    Prop.Enum("BorderStyle", kBorderStyleInfo, &L::GetBorderStyle, &L::SetBorderStyle).Default(bsSingle);
    Prop.Boolean("ColumnClick", &L::GetColumnClick, &L::SetColumnClick).Default(true);
    Prop.Object("Columns", &L::GetColumns, &L::SetColumns);
    Prop.Boolean("GridLines", &L::GetGridLines, &L::SetGridLines).Default(false);
    Prop.Boolean("HideSelection", &L::GetHideSelection, &L::SetHideSelection).Default(true);
    Prop.Boolean("HotTrack", &L::GetHotTrack, &L::SetHotTrack).Default(false);
    Prop.Set("HotTrackStyles", kHotTrackStyleInfo, &L::GetHotTrackStyles, &L::SetHotTrackStyles)
        .Default(THotTrackStyles{});
    Prop.Boolean("MultiSelect", &L::GetMultiSelect, &L::SetMultiSelect).Default(false);
    Prop.Boolean("ReadOnly", &L::GetReadOnly, &L::SetReadOnly).Default(false);
    Prop.Boolean("RowSelect", &L::GetRowSelect, &L::SetRowSelect).Default(false);
    Prop.Boolean("ShowColumnHeaders", &L::GetShowColumnHeaders, &L::SetShowColumnHeaders).Default(true);
    Prop.Component("SmallImages", &L::GetSmallImages, &L::SetSmallImages);
    Prop.Enum("ViewStyle", kViewStyleInfo, &L::GetViewStyle, &L::SetViewStyle).Default(vsIcon);
    Prop.Event("OnChange", &L::OnChange);
    Prop.Event("OnColumnClick", &L::OnColumnClick);
    Prop.Event("OnDeletion", &L::OnDeletion);
    Prop.Event("OnInsert", &L::OnInsert);
    Prop.Event("OnSelectItem", &L::OnSelectItem);
}

}  // namespace vesk
