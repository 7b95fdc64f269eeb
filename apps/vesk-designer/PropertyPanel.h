// The property inspector: the properties and events of the designer's selection, by name or by
// category, edited in place (value lists drop down, "…" opens an editor's dialog, sub-properties
// unfold), drawn by their property editors. It takes the keyboard when the designer hands it
// over and gives it back to the window that asked.
#pragma once

#include <set>

#include "platform/controls/Forms.h"
#include "platform/design/DesignEditors.h"
#include "platform/design/FormDesigner.h"
#include "platform/grids/Grids.h"

namespace vesk {

class TButton;
class TLabel;
class TPropertyGrid;

class TPropertyPanel : public TForm {
public:
    explicit TPropertyPanel(TComponent* AOwner);
    void SetDesigner(TFormDesigner* Value);
    // The selection changed: new rows.
    void SelectionChanged();
    // Something changed: the values are drawn again.
    void ValuesChanged();
    // The designer hands over the keyboard, with a first key (0: none).
    void TakeKeyboard(TKeyChar Key, TWinControl* ReturnTo);
    TPropertyGrid* Grid() const { return FGrid; }
    bool GetEventsPage() const { return FEvents; }
    void SetEventsPage(bool Value);
    bool GetByCategory() const { return FByCategory; }
    void SetByCategory(bool Value);

private:
    void UpdateTabs();
    TFormDesigner* FDesigner = nullptr;
    TLabel* FTitle = nullptr;
    TButton* FPropertiesTab = nullptr;
    TButton* FEventsTab = nullptr;
    TButton* FArrangeButton = nullptr;
    TPropertyGrid* FGrid = nullptr;
    bool FEvents = false;
    bool FByCategory = false;
};

// The inspector's two columns: names (with the tree) and values.
class TPropertyGrid : public TCustomGrid {
public:
    explicit TPropertyGrid(TComponent* AOwner);
    void Rebuild(TFormDesigner* Designer, TPropKinds Filter, bool ByCategory);
    // Applies the text being edited; false when the editor refused it (the message was shown).
    bool ApplyEdit();
    // The row of a property by its name path ("Font.Name"); -1 when not shown.
    int FindRow(const String& Path) const;
    String RowName(int Row) const;
    IProperty RowProperty(int Row) const;
    void ToggleRow(int Row);
    // A value for a row, as if typed in its editor and confirmed with Enter.
    bool SetRowValue(int Row, const String& Text);
    // Enter: applies the value and gives the keyboard back to the window that handed it over.
    void Confirm();
    TWinControl* FReturnTo = nullptr;

protected:
    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(Integer ACol, Integer ARow) override;
    bool CanEditShow() override;
    String GetEditText(Integer ACol, Integer ARow) override;
    void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
    Integer GetEditLimit() override;
    TEditStyle GetEditStyle(Integer ACol, Integer ARow) override;
    TInplaceEdit* CreateEditor() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void DblClick() override;
    void Resize() override;
    void DoExit() override;

private:
    friend class TInspectorEdit;
    struct TRow {
        IProperty Prop;  // nullptr for a category heading
        String Path;     // "Font.Name", or the category's name
        int Depth = 0;
        bool Expandable = false;
    };
    void AddProperty(const IProperty& Prop, const String& Parent, int Depth);
    void Layout();
    void EditButtonClick();
    void GiveBack();
    TFormDesigner* FDesigner = nullptr;
    std::vector<TRow> FRows;
    std::set<String> FExpanded;
    std::set<String> FCollapsedCategories;
    String FPending;
    int FPendingRow = -1;
    TPropKinds FFilter = tkProperties;
    bool FByCategory = false;
};

}  // namespace vesk
