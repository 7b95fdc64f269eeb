// TListBox: a scrolling list of texts with an object each; one item or several selected; the
// items drawn by the list or by the program (owner draw).
#pragma once

#include <memory>

#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

class TCustomListBox;

using TDrawItemEvent = std::function<void(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)>;

// The items of a list box. Besides text and object each item carries what the list keeps about
// it (selection, check state, enabling), and that travels with the item when it is moved.
class TListBoxStrings : public TStrings {
    VESK_CLASS(TListBoxStrings, TStrings)
public:
    explicit TListBoxStrings(TCustomListBox* Owner) : FOwner(Owner) {}
    int GetCount() const override { return static_cast<int>(FItems.size()); }
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    friend class TCustomListBox;
    friend class TCheckListBox;
    struct TItem {
        String Text;
        TObject* Object = nullptr;
        bool Selected = false;
        TCheckBoxState State = cbUnchecked;
        bool Enabled = true;
    };
    TItem& At(int Index);
    const TItem& At(int Index) const;
    TCustomListBox* FOwner;
    std::vector<TItem> FItems;
};

class TCustomListBox : public TCustomControl {
    VESK_CLASS(TCustomListBox, TCustomControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* v) { FItems->Assign(v); }
    Integer GetCount() const { return FItems->GetCount(); }
    // The selected item; with MultiSelect the item that has the focus frame. -1 for none.
    Integer GetItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(Integer v);
    bool GetSelected(Integer Index) const;
    void SetSelected(Integer Index, bool v);
    Integer GetSelCount() const;
    void ClearSelection();
    void SelectAll();
    void DeleteSelected();
    void Clear() { FItems->Clear(); }

    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool v);
    // With MultiSelect: Shift and Ctrl extend the selection (else each click toggles an item).
    bool GetExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool v) { FExtendedSelect = v; }
    // Standard lists take the height from the font; owner-drawn ones keep the value set.
    Integer GetItemHeight() const;
    void SetItemHeight(Integer v);
    TListBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TListBoxStyle v);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool v);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    Integer GetTopIndex() const { return FTopIndex; }
    void SetTopIndex(Integer v);

    // The item under a client point; outside the items -1 with Existing, else Count.
    Integer ItemAtPos(TPoint Pos, bool Existing) const;
    TRect ItemRect(Integer Index) const;
    // Items that fit the client height (at least one).
    Integer VisibleRows() const;
    // Scrolls so that the item shows.
    void MakeVisible(Integer Index);

    // Raised for each item of an owner-drawn list (lbOwnerDrawVariable draws rows of ItemHeight
    // too), with the canvas set to the item's colours.
    TDrawItemEvent OnDrawItem;

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMMouseMove(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    virtual void WMVScroll(TMessage& Message);

    // Paints one item: the owner's drawing or DrawItem; a check list adds its box first.
    virtual void PaintItem(Integer Index, TRect Rect, TOwnerDrawState State);
    // OnDrawItem when owner-drawn and assigned, else the text on the selection colours.
    virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
    // The items changed (added, deleted, moved, cleared).
    virtual void ItemsChanged();
    // The user changed the selection: OnClick.
    void SelectionChangedByUser();
    // Selects Index as a click with these keys would.
    void ClickSelect(Integer Index, TShiftState Shift);
    // Moves the focus to Index as a navigation key with these keys would.
    void KeySelect(Integer Index, TShiftState Shift);
    void SelectRange(Integer From, Integer To, bool Only);
    void InvalidateItem(Integer Index);
    void InvalidateFocus();
    void UpdateScrollBar();

    std::unique_ptr<TListBoxStrings> FItems;
    Integer FItemIndex = -1;
    Integer FAnchor = -1;
    Integer FTopIndex = 0;
    Integer FItemHeight = 16;
    TListBoxStyle FStyle = lbStandard;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    TBorderStyle FBorderStyle = bsSingle;
    bool FTracking = false;  // the left button went down over the list and is still down
    bool FChanging = false;  // the items are being changed by the list itself
    bool FUpdating = false;
};

class TListBox : public TCustomListBox {
    VESK_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
};

}  // namespace vesk
