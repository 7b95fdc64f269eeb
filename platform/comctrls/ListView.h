// TListView in report style: columns with a header, items with a caption, sub-item texts and a
// data pointer; single or multiple selection, a focused item, hot tracking.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/ImgList.h"

namespace vesk {

// The classes below point at each other in a ring (view to columns and items, item to its list,
// list to its view), so these names must be declared before the first class body uses them.
class TCustomListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// The set type declared next is sized for exactly these three values; an added style needs that
// size raised along with it.
enum THotTrackStyle { htHandPoint, htUnderlineCold, htUnderlineHot };
using THotTrackStyles = TSet<THotTrackStyle, 3>;
extern const TEnumInfo kViewStyleInfo;
extern const TEnumInfo kHotTrackStyleInfo;

// One column of the report. It keeps the width that was set apart from the width in effect: FWidth
// is the stored number, while GetWidth is the one to ask for layout, since an auto-sized column's
// width follows from the other columns.
class TListColumn : public TCollectionItem {
    VESK_CLASS(TListColumn, TCollectionItem)
public:
    explicit TListColumn(TCollection* Collection);
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;

    String GetCaption() const { return FCaption; }
    void SetCaption(const String& v);
    // With AutoSize the column takes what the other columns leave of the client width.
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    // The width set, or for an auto-sized column the width it has now.
    Integer GetWidth() const;
    void SetWidth(Integer v);
    Integer GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(Integer v);
    Integer GetMaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(Integer v);
    // An auto-sized column's width is a result of the current layout, not a setting, so it is
    // reported as not worth storing. With AutoSize off, the width counts as a setting again.
    bool IsWidthStored() const { return !FAutoSize; }

private:
    // Lets the view read the raw width, limits and auto-size flag directly when it lays out
    // columns, without going through GetWidth.
    friend class TCustomListView;
    TCustomListView* ListView() const;
    String FCaption;
    bool FAutoSize = false;
    TAlignment FAlignment = taLeftJustify;
    // The width as set. Code that needs the width on screen should use GetWidth, because for an
    // auto-sized column the two can differ.
    Integer FWidth = 50;
    Integer FMinWidth = 0;
    Integer FMaxWidth = 0;  // 0: no limit
};

// The typed column collection of one view. It adds a direct pointer to that view, so code holding
// the collection needs no cast from the generic owner.
class TListColumns : public TOwnedCollection {
    VESK_CLASS(TListColumns, TOwnedCollection)
public:
    explicit TListColumns(TCustomListView* AOwner);
    // The cast is not checked at run time. It holds only as long as the collection creates nothing
    // but TListColumn objects, and the same goes for GetItem.
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* GetItem(int Index) const { return static_cast<TListColumn*>(TCollection::GetItem(Index)); }
    TCustomListView* GetOwnerView() const { return FView; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    // Not owned. The view holds this collection in a unique_ptr, so the back pointer stays valid
    // for as long as the collection is that member.
    TCustomListView* FView;
};

// One row. Its selected and focused states live in the item itself; the view declares no list of
// selected items and no focused-item pointer, so these flags are the record that questions about
// the selection depend on.
class TListItem : public TPersistent {
    VESK_CLASS(TListItem, TPersistent)
public:
    explicit TListItem(TListItems* AOwner);
    ~TListItem() override;
    void Assign(TPersistent* Source) override;

    TListItems* GetOwnerItems() const { return FOwner; }
    TCustomListView* GetListView() const;
    Integer GetIndex() const;
    String GetCaption() const { return FCaption; }
    void SetCaption(const String& v);
    TStrings* GetSubItems() const { return FSubItems.get(); }
    // Hands the strings to the list the item already has, so a pointer obtained earlier from
    // GetSubItems stays valid. The parameter remains the caller's, and FSubItems must not be null
    // here.
    void SetSubItems(TStrings* v) { FSubItems->Assign(v); }
    void* GetData() const { return FData; }
    // Just stores the untyped pointer: the previous one is not freed and the view is not told.
    // Whoever sets it must know the real type to cast back and must look after the lifetime of
    // what it points to.
    void SetData(void* v) { FData = v; }
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer v);
    bool GetSelected() const { return FSelected; }
    void SetSelected(bool v);
    bool GetFocused() const { return FFocused; }
    void SetFocused(bool v);
    void Delete();
    void MakeVisible(bool PartialOK = false);
    // The row (the whole row, or the caption column only) in client coordinates.
    TRect DisplayRect() const;

private:
    // The view and the list need direct access to the flags and the owner pointer, so that they
    // can change state without passing through the public setters.
    friend class TCustomListView;
    friend class TListItems;
    TListItems* FOwner;
    String FCaption;
    std::unique_ptr<TStringList> FSubItems;
    void* FData = nullptr;
    // Starts at -1, which is outside the range of image indexes, so a new item does not pick image
    // 0 by accident.
    Integer FImageIndex = -1;
    bool FSelected = false;
    bool FFocused = false;
};

// Owns the rows in display order. Callers get plain pointers to items, which are borrowed: they
// stay good while other rows are inserted or the vector grows, because the vector moves the
// unique_ptrs and not the items, but they end with the item itself.
class TListItems : public TPersistent {
    VESK_CLASS(TListItems, TPersistent)
public:
    explicit TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}
    ~TListItems() override;
    void Assign(TPersistent* Source) override;

    TListItem* Add();
    TListItem* Insert(Integer Index);
    TListItem* AddItem(TListItem* Item, Integer Index = -1);
    void Delete(Integer Index);
    void Clear();
    // Returned as a signed number, so that an expression such as count minus one gives -1 for an
    // empty list instead of wrapping round to a huge unsigned value.
    Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
    TListItem* GetItem(Integer Index) const;
    TListItem* operator[](Integer Index) const { return GetItem(Index); }
    Integer IndexOf(const TListItem* Item) const;
    // Changes between the two repaint once at the end.
    void BeginUpdate();
    void EndUpdate();
    TCustomListView* GetOwnerView() const { return FOwner; }

private:
    friend class TListItem;
    friend class TCustomListView;
    TCustomListView* FOwner;
    // Sole owner of the items: erasing an element destroys its item, and any pointer to it kept
    // elsewhere, such as the view's FHotItem, must be dropped by then.
    std::vector<std::unique_ptr<TListItem>> FItems;
    // A count and not a flag, so that nested BeginUpdate and EndUpdate pairs can be told from the
    // outermost one. An unmatched call would leave it off balance.
    int FUpdateCount = 0;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;

class TCustomListView : public TCustomControl {
    VESK_CLASS(TCustomListView, TCustomControl)
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListColumns* GetColumns() const { return FColumns.get(); }
    void SetColumns(TListColumns* v) { FColumns->Assign(v); }
    TListItems* GetItems() const { return FItems.get(); }
    // Assigns into the existing collection instead of replacing it, so pointers to the collection
    // from GetItems remain valid. SetColumns works the same way.
    void SetItems(TListItems* v) { FItems->Assign(v); }
    TViewStyle GetViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle v);
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool v);
    // The whole row shows selected and takes clicks, not the caption column alone.
    bool GetRowSelect() const { return FRowSelect; }
    void SetRowSelect(bool v);
    // Captions cannot be edited in place (the list offers no in-place editing).
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    // The selection shows only while the list has the focus.
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v);
    bool GetHotTrack() const { return FHotTrack; }
    void SetHotTrack(bool v);
    THotTrackStyles GetHotTrackStyles() const { return FHotTrackStyles; }
    void SetHotTrackStyles(THotTrackStyles v);
    bool GetShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool v);
    bool GetColumnClick() const { return FColumnClick; }
    // Stores the flag and nothing more, without asking for a repaint. The setters for grid lines,
    // headers and the like are defined out of line instead.
    void SetColumnClick(bool v) { FColumnClick = v; }
    bool GetGridLines() const { return FGridLines; }
    void SetGridLines(bool v);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    TCustomImageList* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* v);

    // The first selected item, or nullptr; setting it selects that item alone.
    TListItem* GetSelected() const;
    void SetSelected(TListItem* Item);
    TListItem* GetItemFocused() const;
    void SetItemFocused(TListItem* Item);
    Integer GetItemIndex() const;
    void SetItemIndex(Integer v);
    Integer GetSelCount() const;
    void ClearSelection();
    void SelectAll();
    // The item at a client point (anywhere in its row with RowSelect, else in the caption
    // column), or nullptr.
    TListItem* GetItemAt(Integer X, Integer Y) const;
    TListItem* GetTopItem() const;
    Integer GetTopIndex() const { return FTopIndex; }
    void SetTopIndex(Integer v);
    Integer VisibleRowCount() const;
    Integer RowHeight() const;
    Integer HeaderHeight() const;
    // The item under the mouse while hot tracking, or nullptr.
    TListItem* GetHotItem() const { return FHotItem; }
    // Empties the items only; the columns and their settings are left as they are.
    void Clear() { FItems->Clear(); }

    // An event nobody has assigned is an empty std::function, and calling one throws
    // std::bad_function_call, so test it before the call.
    TLVSelectItemEvent OnSelectItem;
    TLVDeletedEvent OnDeletion;
    TLVDeletedEvent OnInsert;
    TLVColumnClickEvent OnColumnClick;
    TNotifyEvent OnChange;

protected:
    // Items, columns and their collections report changes through the protected methods below,
    // which would otherwise be out of their reach.
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMMouseMove(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    virtual void WMVScroll(TMessage& Message);
    virtual void ColClick(TListColumn* Column);
    // An item's selection changed (by the user or by code): OnSelectItem.
    virtual void DoSelectItem(TListItem* Item, bool Selected);
    virtual void Delete(TListItem* Item);
    virtual void InsertItem(TListItem* Item);

    void ItemsChanged();
    void ItemChanged(TListItem* Item);
    void ItemSelecting(TListItem* Item, bool Selected);
    void ItemFocusing(TListItem* Item);
    void ClickSelect(TListItem* Item, TShiftState Shift);
    void KeySelect(Integer Index, TShiftState Shift);
    void SelectRange(Integer From, Integer To, bool Only);
    TRect ItemRowRect(Integer Index) const;
    TRect ListRect() const;  // the client area below the header
    Integer ColumnLeft(Integer Column) const;
    Integer ColumnWidth(Integer Column) const;
    void UpdateScrollBar();
    void InvalidateItem(const TListItem* Item);

private:
    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    TViewStyle FViewStyle = vsIcon;
    bool FMultiSelect = false;
    bool FRowSelect = false;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FHotTrack = false;
    THotTrackStyles FHotTrackStyles;
    bool FShowColumnHeaders = true;
    bool FColumnClick = true;
    bool FGridLines = false;
    TBorderStyle FBorderStyle = bsSingle;
    TCustomImageList* FSmallImages = nullptr;
    Integer FTopIndex = 0;
    Integer FAnchor = -1;
    TListItem* FHotItem = nullptr;
    TListItem* FPressedSelected = nullptr;  // pressed while selected, until the release
    bool FScrolling = false;
};

// Adds no behaviour: it inherits the constructors and everything else, and gives the control a
// concrete class with its own class record.
class TListView : public TCustomListView {
    VESK_CLASS(TListView, TCustomListView)
public:
    using TCustomListView::TCustomListView;
};

}  // namespace vesk
