// TComboBox: an edit (csDropDown) or a fixed text (csDropDownList) with a list that drops down.
#pragma once

#include "platform/stdctrls/Edit.h"
#include "platform/stdctrls/ListBox.h"

namespace vesk {

class TCustomComboBox;

// The list that drops down: a list box in a pop-up window of its own.
class TComboListBox : public TCustomListBox {
    VESK_CLASS(TComboListBox, TCustomListBox)
public:
    explicit TComboListBox(TCustomComboBox* Combo);
    // The focus stays in the combo box while its list is open.
    bool CanFocus() override { return false; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WMMouseMove(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;

private:
    TCustomComboBox* FCombo;
};

class TCustomComboBox : public TCustomEdit {
    VESK_CLASS(TCustomComboBox, TCustomEdit)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* v) { FItems->Assign(v); }
    Integer GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer v);
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle v);
    Integer GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer v) { FDropDownCount = v < 1 ? 1 : v; }
    bool GetSorted() const { return FItems->GetSorted(); }
    void SetSorted(bool v) { FItems->SetSorted(v); }
    bool GetDroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool v);
    // The list as it drops down (created on first use).
    TComboListBox* GetDropList();
    // Closes the list; Accept takes its current item.
    void CloseUp(bool Accept);

    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    friend class TComboListBox;
    void CreateWnd() override;
    void Paint() override;
    TRect TextRect() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool AcceptChar(TKeyChar& Key) override;
    void Change() override;
    void WMLButtonDown(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    virtual void DropDown();
    virtual void Select();
    TRect ButtonRect();
    // The user picked an item (keys or the list): text, OnChange, OnSelect.
    void ChooseItem(Integer Index);

private:
    void ItemsChanged(TObject*);
    std::unique_ptr<TStringList> FItems;
    TComboListBox* FList = nullptr;  // owned by the combo box as a component
    Integer FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    bool FDroppedDown = false;
    bool FSettingItem = false;
};

class TComboBox : public TCustomComboBox {
    VESK_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

}  // namespace vesk
