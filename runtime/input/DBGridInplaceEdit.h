// TDBGridInplaceEdit: the grid's in-place editor, with the pick list of a column or the lookup
// list of a lookup field, and the keys that step through or clear list values.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DataSource.h"
#include "platform/grids/Grids.h"
#include "platform/rtl/Variant.h"

namespace vesk {

class TVeskColumn;
class TVeskCustomDBGrid;

class TDBGridInplaceEdit : public TInplaceEditList {
    VESK_CLASS(TDBGridInplaceEdit, TInplaceEditList)
public:
    explicit TDBGridInplaceEdit(TComponent* AOwner);
    ~TDBGridInplaceEdit() override;

    void UpdateContents() override;
    void DropDown() override;
    void CloseUp(bool Accept) override;

    // Set by the grid's GetEditStyle when the current field is an editable lookup field.
    bool GetUseDataList() const { return FUseDataList; }
    void SetUseDataList(bool Value) { FUseDataList = Value; }
    // The lookup list: created by the first UpdateContents that needs it, owned by the editor.
    TPopupListbox* GetDataList() const { return FDataList; }
    // The lookup key of each line of the lookup list.
    const std::vector<Variant>& GetDataListKeys() const { return FDataListKeys; }
    // Bound to the lookup dataset while the lookup list is open.
    TDataSource* GetLookupSource() const { return FLookupSource; }
    // The cell the editor was last filled for; -1 makes the next fill count as a new cell.
    int GetLastCol() const { return FLastCol; }
    int GetLastRow() const { return FLastRow; }
    void SetLastCol(int Value) { FLastCol = Value; }

protected:
    void DoDropDownKeys(Word& Key, TShiftState Shift) override;
    void DoEditButtonClick() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(TKeyChar& Key) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void CMHintShow(TMessage& Message) override;

private:
    TVeskCustomDBGrid* DBGrid() const;
    TVeskColumn* Column() const;
    bool LookupListActive() const { return FDataList && GetActiveList() == FDataList; }
    TField* LookupKeyField() const;
    void RefreshLookupText();
    bool SelectNextValue(bool Next);
    bool ClearValue();

    TPopupListbox* FDataList = nullptr;  // owned through the component tree
    std::vector<Variant> FDataListKeys;
    TDataSource* FLookupSource;  // owned through the component tree
    bool FUseDataList = false;
    int FLastCol = -1;
    int FLastRow = -1;
    TKeyChar FSwallowChar = 0;
};

}  // namespace vesk
