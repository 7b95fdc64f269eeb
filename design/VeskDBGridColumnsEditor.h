// TVeskDBGridColumnsEditor: the designer's window for a grid's persistent columns. It lists them,
// adds, deletes, reorders (by dragging), restores and selects them, adds a column for every
// field, synchronises managed grids and switches stretch mode, and keeps the designer's
// selection (so the inspector) on the columns selected in the list. One window per grid; its
// size and tool-bar settings are kept in the environment's settings store.
#pragma once

#include "platform/actnlist/ActnList.h"
#include "platform/comctrls/ListView.h"
#include "platform/comctrls/ToolBar.h"
#include "platform/controls/Menus.h"
#include "platform/design/DesignWindows.h"
#include "platform/extctrls/Splitter.h"
#include "platform/graphics/ImgList.h"

namespace vesk {

class TVeskCustomDBGrid;
class TVeskColumn;

class TVeskDBGridColumnsEditor : public TDesignWindow {
    VESK_CLASS(TVeskDBGridColumnsEditor, TDesignWindow)
public:
    // Owned by the application; shown by the caller (modeless).
    TVeskDBGridColumnsEditor(IDesigner* ADesigner, TVeskCustomDBGrid* AGrid);
    ~TVeskDBGridColumnsEditor() override;

    // The open window of Grid, or nullptr.
    static TVeskDBGridColumnsEditor* Find(TVeskCustomDBGrid* Grid);

    TVeskCustomDBGrid* GetGrid() const { return FGrid; }
    void SetGrid(TVeskCustomDBGrid* Value);
    bool GetUpdatingList() const { return FUpdatingList; }
    bool GetSelectionPushed() const { return FSelectionPushed; }
    // Where the settings live: the designer's key and "\Property Editors\Collection Editor".
    const String& GetRegKey() const { return FRegKey; }

    // The list, rebuilt from the columns (empty for default columns); the captions alone.
    void FillList();
    void RefreshCaptions();
    // The selected items' columns (or the Columns collection) become the designer's selection.
    void PushSelection();
    void UpdateActionStates();

    // Components of the form resource, bound by name.
    TToolBar* FormToolBar = nullptr;
    TToolButton* AddNewToolButton = nullptr;
    TToolButton* DeleteToolButton = nullptr;
    TToolButton* Separator1 = nullptr;
    TToolButton* AddAllToolButton = nullptr;
    TToolButton* RestoreToolButton = nullptr;
    TToolButton* SynchroToolButton = nullptr;
    TToolButton* Separator2 = nullptr;
    TToolButton* StretchToolButton = nullptr;
    TSplitter* FormSplitter = nullptr;
    TListView* FormListView = nullptr;
    TPopupMenu* ListPopupMenu = nullptr;
    TMenuItem* AddNewMenuItem = nullptr;
    TMenuItem* DeleteMenuItem = nullptr;
    TMenuItem* SelectMenuItem = nullptr;
    TMenuItem* AddAllMenuItem = nullptr;
    TMenuItem* RestoreMenuItem = nullptr;
    TMenuItem* SynchroMenuItem = nullptr;
    TMenuItem* StretchMenuItem = nullptr;
    TMenuItem* ToolbarMenuItem = nullptr;
    TPopupMenu* ToolPopupMenu = nullptr;
    TMenuItem* LabelsMenuItem = nullptr;
    TActionList* FormActionList = nullptr;
    TAction* AddNew = nullptr;
    TAction* Delete = nullptr;
    TAction* Select = nullptr;
    TAction* AddAll = nullptr;
    TAction* Restore = nullptr;
    TAction* Synchro = nullptr;
    TAction* Stretch = nullptr;
    TAction* Labels = nullptr;
    TAction* Toolbar = nullptr;
    TImageList* FormImageList = nullptr;

    // Handlers bound by the form resource.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void FormKeyPress(TObject* Sender, TKeyChar& Key);
    void FormListViewKeyPress(TObject* Sender, TKeyChar& Key);
    void FormListViewDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y);
    void FormListViewDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State,
                              bool& Accept);
    void FormListViewSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void FormListViewClick(TObject* Sender);
    void FormSplitterCanResize(TObject* Sender, Integer& NewSize, bool& Accept);
    void CheckedExecute(TObject* Sender);
    void LabelsExecute(TObject* Sender);
    void AddNewExecute(TObject* Sender);
    void DeleteExecute(TObject* Sender);
    void SelectExecute(TObject* Sender);
    void AddAllExecute(TObject* Sender);
    void RestoreExecute(TObject* Sender);
    void SynchroExecute(TObject* Sender);
    void StretchExecute(TObject* Sender);
    void ToolbarExecute(TObject* Sender);

    // TDesignWindow
    String UniqueName(TComponent* Component) override;
    TEditState GetEditState() override;
    bool EditAction(TEditAction Action) override;
    void ItemDeleted(IDesigner* ADesigner, TPersistent* Item) override;
    void SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) override;
    void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) override;
    void ItemsModified(IDesigner* ADesigner) override;

protected:
    void Activated() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TVeskColumn* ColumnOf(const TListItem* Item) const;
    // The index of the first selected item, or -1.
    int FirstSelectedIndex() const;
    // After a change of the list: the item at Index, or the last one when the list got shorter;
    // the Columns collection when the list is empty.
    void Reselect(int Index);
    void DesignerModified();
    void ReadSettings();
    void WriteSettings();

    TVeskCustomDBGrid* FGrid = nullptr;
    bool FUpdatingList = false;
    bool FSelectionPushed = false;
    String FRegKey;
};

}  // namespace vesk
