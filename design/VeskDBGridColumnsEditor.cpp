// TVeskDBGridColumnsEditor.
//
// construction → the form resource → the tool images → SetGrid (FillList, caption) → 272 × 232
//                → ReadSettings (size; Labels / Toolbar executed once when saved so)
// FillList     → one item "%d - %s" per customised column (none for default columns)
// list events  → FormListViewSelectItem / FormListViewClick → PushSelection → SetSelection (the
//                selected columns, or the Columns collection) → UpdateActionStates
// actions      → AddNew / Delete / AddAll / Restore inside a TStretchOff (stretching would act
//                on every intermediate state) → FillList → Reselect → DesignerModified
//                Select, Synchro; Stretch / Labels / Toolbar → CheckedExecute (image 0 while
//                checked) → tool bar, splitter, grid
// dragging     → FormListViewDragOver (siblings only) → FormListViewDragDrop: groups of an
//                object field selected whole → items moved one by one → column indexes →
//                PushSelection
// designer     → Activated (push once), ItemDeleted (the grid: close), SelectionChanged
//                (no longer pushed), DesignerClosed (close), ItemsModified (captions, states)
// close        → FormClose: freed → destructor: WriteSettings, the grid selected again
#include "design/VeskDBGridColumnsEditor.h"

#include <set>

#include "platform/classes/TypInfo.h"
#include "platform/controls/Registry.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/VeskDBGrids.h"
#include "runtime/grid/GridGuards.h"
#include "runtime/resources/GridResources.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TVeskDBGridColumnsEditor);

VESK_PUBLISH(TVeskDBGridColumnsEditor) {
    using F = TVeskDBGridColumnsEditor;
    Prop.Field("FormToolBar", &F::FormToolBar);
    Prop.Field("AddNewToolButton", &F::AddNewToolButton);
    Prop.Field("DeleteToolButton", &F::DeleteToolButton);
    Prop.Field("Separator1", &F::Separator1);
    Prop.Field("AddAllToolButton", &F::AddAllToolButton);
    Prop.Field("RestoreToolButton", &F::RestoreToolButton);
    Prop.Field("SynchroToolButton", &F::SynchroToolButton);
    Prop.Field("Separator2", &F::Separator2);
    Prop.Field("StretchToolButton", &F::StretchToolButton);
    Prop.Field("FormSplitter", &F::FormSplitter);
    Prop.Field("FormListView", &F::FormListView);
    Prop.Field("ListPopupMenu", &F::ListPopupMenu);
    Prop.Field("AddNewMenuItem", &F::AddNewMenuItem);
    Prop.Field("DeleteMenuItem", &F::DeleteMenuItem);
    Prop.Field("SelectMenuItem", &F::SelectMenuItem);
    Prop.Field("AddAllMenuItem", &F::AddAllMenuItem);
    Prop.Field("RestoreMenuItem", &F::RestoreMenuItem);
    Prop.Field("SynchroMenuItem", &F::SynchroMenuItem);
    Prop.Field("StretchMenuItem", &F::StretchMenuItem);
    Prop.Field("ToolbarMenuItem", &F::ToolbarMenuItem);
    Prop.Field("ToolPopupMenu", &F::ToolPopupMenu);
    Prop.Field("LabelsMenuItem", &F::LabelsMenuItem);
    Prop.Field("FormActionList", &F::FormActionList);
    Prop.Field("AddNew", &F::AddNew);
    Prop.Field("Delete", &F::Delete);
    Prop.Field("Select", &F::Select);
    Prop.Field("AddAll", &F::AddAll);
    Prop.Field("Restore", &F::Restore);
    Prop.Field("Synchro", &F::Synchro);
    Prop.Field("Stretch", &F::Stretch);
    Prop.Field("Labels", &F::Labels);
    Prop.Field("Toolbar", &F::Toolbar);
    Prop.Field("FormImageList", &F::FormImageList);
    Prop.Method("FormClose", &F::FormClose);
    Prop.Method("FormResize", &F::FormResize);
    Prop.Method("FormKeyPress", &F::FormKeyPress);
    Prop.Method("FormListViewKeyPress", &F::FormListViewKeyPress);
    Prop.Method("FormListViewDragDrop", &F::FormListViewDragDrop);
    Prop.Method("FormListViewDragOver", &F::FormListViewDragOver);
    Prop.Method("FormListViewSelectItem", &F::FormListViewSelectItem);
    Prop.Method("FormListViewClick", &F::FormListViewClick);
    Prop.Method("FormSplitterCanResize", &F::FormSplitterCanResize);
    Prop.Method("CheckedExecute", &F::CheckedExecute);
    Prop.Method("LabelsExecute", &F::LabelsExecute);
    Prop.Method("AddNewExecute", &F::AddNewExecute);
    Prop.Method("DeleteExecute", &F::DeleteExecute);
    Prop.Method("SelectExecute", &F::SelectExecute);
    Prop.Method("AddAllExecute", &F::AddAllExecute);
    Prop.Method("RestoreExecute", &F::RestoreExecute);
    Prop.Method("SynchroExecute", &F::SynchroExecute);
    Prop.Method("StretchExecute", &F::StretchExecute);
    Prop.Method("ToolbarExecute", &F::ToolbarExecute);
}

namespace {
constexpr const char* kSection = "TDBGridColumns";
constexpr Integer kSmallToolBar = 30;
constexpr Integer kLabelsToolBar = 44;

// Stretch mode off while the columns change, back on afterwards (also when the change throws).
struct TStretchOffBracket {
    static void Open(TVeskCustomDBGrid& Grid) { Grid.SetStretchMode(false); }
    static void Close(TVeskCustomDBGrid& Grid) { Grid.SetStretchMode(true); }
};
using TStretchOff = TBracketGuard<TVeskCustomDBGrid, TStretchOffBracket>;

String ItemCaption(int Index, TVeskColumn* Column) { return Format("%d - %s", Index, Column->GetDisplayName()); }
}  // namespace

// --- construction and settings ---------------------------------------------------------------

TVeskDBGridColumnsEditor::TVeskDBGridColumnsEditor(IDesigner* ADesigner, TVeskCustomDBGrid* AGrid)
    : TDesignWindow(Application) {
    ReadFormResource();
    SetDesigner(ADesigner);
    // Kept now: the designer may be gone when the settings are written.
    FRegKey = (ADesigner ? ADesigner->GetBaseRegKey() : String()) + "\\Property Editors\\Collection Editor";
    const TResourceData images = FindGridResource("VESKDBCOLUMNSEDITOR");
    LoadImageStrip(FormImageList, images.Data, images.Size, clOlive);
    // The action link gave the button the action's (empty) image.
    StretchToolButton->SetImageIndex(6);
    SetGrid(AGrid);
    SetHeight(232);
    SetWidth(272);
    FormListView->GetColumns()->GetItem(0)->SetAutoSize(true);
    ReadSettings();
    UpdateActionStates();
}

TVeskDBGridColumnsEditor::~TVeskDBGridColumnsEditor() {
    WriteSettings();
    TVeskCustomDBGrid* grid = FGrid;
    SetGrid(nullptr);
    // The inspector should not go on pointing at columns of a window that is gone.
    if (FSelectionPushed && grid && GetDesigner()) GetDesigner()->SelectComponent(grid);
}

TVeskDBGridColumnsEditor* TVeskDBGridColumnsEditor::Find(TVeskCustomDBGrid* Grid) {
    for (TDesignWindow* w : TDesignWindow::Windows())
        if (auto* e = dynamic_cast<TVeskDBGridColumnsEditor*>(w);
            e && e->FGrid == Grid && !e->GetComponentState().Contains(csDestroying))
            return e;
    return nullptr;
}

void TVeskDBGridColumnsEditor::ReadSettings() {
    TRegIniFile reg(FRegKey);
    SetHeight(reg.ReadInteger(kSection, "Height", GetHeight()));
    SetWidth(reg.ReadInteger(kSection, "Width", GetWidth()));
    if (reg.ReadBool(kSection, "LargeButtons", false)) LabelsExecute(Labels);
    if (!reg.ReadBool(kSection, "Toolbar", true)) ToolbarExecute(Toolbar);
}

void TVeskDBGridColumnsEditor::WriteSettings() {
    TRegIniFile reg(FRegKey);
    reg.WriteInteger(kSection, "Height", GetHeight());
    reg.WriteInteger(kSection, "Width", GetWidth());
    reg.WriteBool(kSection, "LargeButtons", Labels->GetChecked());
    reg.WriteBool(kSection, "Toolbar", Toolbar->GetChecked());
    reg.WriteInteger(kSection, "Column0", FormListView->GetColumns()->GetItem(0)->GetWidth());
}

void TVeskDBGridColumnsEditor::SetGrid(TVeskCustomDBGrid* Value) {
    if (FGrid != Value) {
        if (FGrid) FGrid->RemoveFreeNotification(this);
        FGrid = Value;
        if (FGrid) FGrid->FreeNotification(this);
    }
    if (!FGrid) return;
    FillList();
    SetCaption(Format("Editing %s.Columns", FGrid->GetName()));
}

void TVeskDBGridColumnsEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TDesignWindow::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != FGrid) return;
    // Freed without the designer saying so first: the window has nothing left to edit.
    FGrid = nullptr;
    FormListView->GetItems()->Clear();
    if (!GetComponentState().Contains(csDestroying)) Close();
}

// --- the list --------------------------------------------------------------------------------

TVeskColumn* TVeskDBGridColumnsEditor::ColumnOf(const TListItem* Item) const {
    return Item ? static_cast<TVeskColumn*>(Item->GetData()) : nullptr;
}

int TVeskDBGridColumnsEditor::FirstSelectedIndex() const {
    TListItem* item = FormListView->GetSelected();
    return item ? item->GetIndex() : -1;
}

void TVeskDBGridColumnsEditor::FillList() {
    TListItems* items = FormListView->GetItems();
    TUpdateGuard<TListItems> update(*items);
    items->Clear();
    if (!FGrid) return;
    TVeskDBGridColumns* columns = FGrid->GetColumns();
    if (columns->GetState() != csCustomized) return;
    for (int i = 0; i < columns->GetCount(); ++i) {
        TListItem* item = items->Add();
        item->SetCaption(ItemCaption(i, columns->GetColumn(i)));
        item->SetData(columns->GetColumn(i));
    }
}

void TVeskDBGridColumnsEditor::RefreshCaptions() {
    if (!FGrid) return;
    TVeskDBGridColumns* columns = FGrid->GetColumns();
    TListItems* items = FormListView->GetItems();
    // Columns added, freed or turned default elsewhere (the inspector, the clipboard) leave the
    // items behind: then the list is rebuilt instead of reading columns that are gone.
    std::set<const TVeskColumn*> live;
    if (columns->GetState() == csCustomized)
        for (int i = 0; i < columns->GetCount(); ++i) live.insert(columns->GetColumn(i));
    bool stale = static_cast<int>(live.size()) != items->GetCount();
    for (int i = 0; !stale && i < items->GetCount(); ++i) stale = !live.count(ColumnOf(items->GetItem(i)));
    if (stale) {
        FillList();
        return;
    }
    for (int i = 0; i < items->GetCount(); ++i) {
        TListItem* item = items->GetItem(i);
        item->SetCaption(ItemCaption(i, ColumnOf(item)));
    }
}

void TVeskDBGridColumnsEditor::PushSelection() {
    if (FUpdatingList || !FGrid || !GetDesigner()) return;
    std::unique_ptr<TDesignerSelections> list = GetDesigner()->CreateSelectionList();
    TListItems* items = FormListView->GetItems();
    for (int i = 0; i < items->GetCount(); ++i)
        if (items->GetItem(i)->GetSelected()) list->Add(ColumnOf(items->GetItem(i)));
    if (list->Count() > 0) GetDesigner()->SetSelection(*list);
    else GetDesigner()->SelectComponent(FGrid->GetColumns());
    FSelectionPushed = true;
    UpdateActionStates();
}

void TVeskDBGridColumnsEditor::UpdateActionStates() {
    if (!FGrid) return;
    const bool selected = FormListView->GetSelCount() > 0;
    TDataSource* source = FGrid->GetDataSource();
    TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
    AddNew->SetEnabled(true);
    Delete->SetEnabled(selected);
    Select->SetEnabled(FormListView->GetItems()->GetCount() > 0);
    AddAll->SetEnabled(dataSet && dataSet->GetActive());
    Restore->SetEnabled(selected);
    Synchro->SetEnabled(FGrid->GetManageGrid() != nullptr);
    Stretch->SetEnabled(FGrid->GetMasterGrid() == nullptr);
    Labels->SetEnabled(true);
    Toolbar->SetEnabled(true);
    if (Stretch->GetChecked() != FGrid->GetStretchMode()) StretchExecute(Stretch);
}

void TVeskDBGridColumnsEditor::Reselect(int Index) {
    TListItems* items = FormListView->GetItems();
    if (items->GetCount() > 0 && Index >= 0) {
        TListItem* item = items->GetItem(std::min(Index, items->GetCount() - 1));
        FormListView->SetSelected(item);
        item->SetFocused(true);
        item->MakeVisible();
    }
    PushSelection();
}

void TVeskDBGridColumnsEditor::DesignerModified() {
    if (GetDesigner()) GetDesigner()->Modified();
}

// --- form events -----------------------------------------------------------------------------

void TVeskDBGridColumnsEditor::FormClose(TObject* Sender, TCloseAction& Action) {
    (void)Sender;
    if (Action != caNone) Action = caFree;
}

void TVeskDBGridColumnsEditor::FormResize(TObject* Sender) { (void)Sender; }

void TVeskDBGridColumnsEditor::FormKeyPress(TObject* Sender, TKeyChar& Key) {
    (void)Sender;
    if (Key == U'\r' && GetDesigner()) GetDesigner()->ModalEdit(0, this);
}

void TVeskDBGridColumnsEditor::FormListViewKeyPress(TObject* Sender, TKeyChar& Key) {
    (void)Sender;
    // A printable character starts editing in the inspector; the list does not search for it.
    if (Key >= U'!' && Key <= U'~' && GetDesigner()) {
        GetDesigner()->ModalEdit(Key, this);
        Key = 0;
    }
}

void TVeskDBGridColumnsEditor::FormListViewSelectItem(TObject* Sender, TListItem* Item, bool Selected) {
    (void)Sender;
    (void)Item;
    (void)Selected;
    // Unselecting counts too: a click that narrows a selection to an item already selected
    // reports only the items it leaves.
    if (GetActive()) PushSelection();
}

void TVeskDBGridColumnsEditor::FormListViewClick(TObject* Sender) {
    (void)Sender;
    if (FormListView->GetSelCount() == 0) PushSelection();
}

void TVeskDBGridColumnsEditor::FormSplitterCanResize(TObject* Sender, Integer& NewSize, bool& Accept) {
    (void)Sender;
    if ((NewSize <= kSmallToolBar && Labels->GetChecked()) || (NewSize >= kLabelsToolBar && !Labels->GetChecked()))
        LabelsExecute(Labels);
    Accept = NewSize <= kSmallToolBar || NewSize >= kLabelsToolBar;
}

// --- drag and drop ---------------------------------------------------------------------------

void TVeskDBGridColumnsEditor::FormListViewDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y,
                                                    TDragState State, bool& Accept) {
    (void)Sender;
    (void)State;
    Accept = false;
    if (Source != FormListView) return;
    TListItem* target = FormListView->GetItemAt(X, Y);
    TListItem* first = FormListView->GetSelected();
    if (!target || target->GetSelected() || !first || !ColumnOf(target) || !ColumnOf(first)) return;
    // Columns move only among the siblings of one object field, or among top-level columns.
    TVeskColumn* parent = ColumnOf(first)->GetParentColumn();
    if (ColumnOf(target)->GetParentColumn() != parent) return;
    TListItems* items = FormListView->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        TListItem* item = items->GetItem(i);
        if (item->GetSelected() && (!ColumnOf(item) || ColumnOf(item)->GetParentColumn() != parent)) return;
    }
    Accept = true;
}

void TVeskDBGridColumnsEditor::FormListViewDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y) {
    (void)Sender;
    if (!FGrid || Source != FormListView) return;
    TListItems* items = FormListView->GetItems();
    TListItem* moving = FormListView->GetSelected();
    TListItem* target = FormListView->GetItemAt(X, Y);
    if (!moving || !target || target->GetSelected()) return;
    const bool down = target->GetIndex() > moving->GetIndex();
    // Moving down onto an object field lands after its last child column.
    if (TVeskColumn* column = ColumnOf(target); down && column && column->GetExpandable()) {
        const int last = target->GetIndex() + column->GetExpandIndex() - column->GetIndex();
        target = items->GetItem(std::clamp(last, target->GetIndex(), items->GetCount() - 1));
    }
    TListItem* const firstTarget = target;

    FUpdatingList = true;
    items->BeginUpdate();
    std::vector<TVeskColumn*> children;  // selected here so that groups move whole
    {
        ScopeExit done([this, items] {
            FUpdatingList = false;
            items->EndUpdate();
        });
        for (int i = 0; i < items->GetCount(); ++i) {
            TListItem* item = items->GetItem(i);
            TVeskColumn* column = ColumnOf(item);
            if (!item->GetSelected() || !column || !column->GetExpandable()) continue;
            const int last = std::min(i + column->GetExpandIndex() - column->GetIndex(), items->GetCount() - 1);
            for (int j = i + 1; j <= last; ++j)
                if (!items->GetItem(j)->GetSelected()) {
                    items->GetItem(j)->SetSelected(true);
                    children.push_back(ColumnOf(items->GetItem(j)));
                }
        }
        auto nextSelected = [items](TListItem* After) -> TListItem* {
            for (int i = After->GetIndex() + 1; i < items->GetCount(); ++i)
                if (items->GetItem(i)->GetSelected()) return items->GetItem(i);
            return nullptr;
        };
        for (TListItem* item = moving; item;) {
            TListItem* added = items->Insert(target->GetIndex() + (down ? 1 : 0));
            added->SetCaption(item->GetCaption());
            added->SetData(item->GetData());
            added->SetSelected(true);
            added->SetFocused(true);
            TListItem* next = nextSelected(item);
            // Items already moved below the target are not moved again.
            if (down && next && next->GetIndex() > firstTarget->GetIndex() && next->GetIndex() <= added->GetIndex())
                next = nextSelected(added);
            if (down) target = added;
            item->Delete();
            item = next;
        }
        {
            TCollectionUpdateGuard update(FGrid->GetColumns());
            for (int i = 0; i < items->GetCount(); ++i)
                if (TVeskColumn* column = ColumnOf(items->GetItem(i))) column->SetIndex(i);
        }
        RefreshCaptions();
        for (int i = 0; i < items->GetCount(); ++i)
            if (std::find(children.begin(), children.end(), ColumnOf(items->GetItem(i))) != children.end())
                items->GetItem(i)->SetSelected(false);
    }
    PushSelection();
    DesignerModified();
}

// --- actions ---------------------------------------------------------------------------------

void TVeskDBGridColumnsEditor::CheckedExecute(TObject* Sender) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    action->SetChecked(!action->GetChecked());
    action->SetImageIndex(action->GetChecked() ? 0 : -1);
}

void TVeskDBGridColumnsEditor::LabelsExecute(TObject* Sender) {
    (void)Sender;
    CheckedExecute(Labels);
    if (Labels->GetChecked()) {
        FormToolBar->SetShowCaptions(true);
        FormToolBar->SetHeight(kLabelsToolBar);
    } else {
        FormToolBar->SetShowCaptions(false);
        FormToolBar->SetButtonWidth(23);
        FormToolBar->SetButtonHeight(22);
        FormToolBar->SetHeight(kSmallToolBar);
    }
}

void TVeskDBGridColumnsEditor::AddNewExecute(TObject* Sender) {
    (void)Sender;
    if (!FGrid) return;
    {
        TStretchOff stretch(Stretch->GetChecked() ? FGrid : nullptr);
        FGrid->GetColumns()->Add();
    }
    FillList();
    Reselect(FormListView->GetItems()->GetCount() - 1);
    DesignerModified();
}

void TVeskDBGridColumnsEditor::DeleteExecute(TObject* Sender) {
    (void)Sender;
    if (!FGrid) return;
    const int first = FirstSelectedIndex();
    TVeskDBGridColumns* columns = FGrid->GetColumns();
    // The inspector lets go of the columns before they are freed.
    if (GetDesigner()) GetDesigner()->SelectComponent(columns);
    {
        TStretchOff stretch(Stretch->GetChecked() ? FGrid : nullptr);
        TCollectionUpdateGuard update(columns);
        TListItems* items = FormListView->GetItems();
        for (int i = 0; i < items->GetCount(); ++i) {
            TListItem* item = items->GetItem(i);
            if (!item->GetSelected()) continue;
            TVeskColumn* column = ColumnOf(item);
            item->SetData(nullptr);
            if (column) columns->Delete(column->GetIndex());
        }
        columns->UpdateMarkers();
    }
    FillList();
    Reselect(first);
    DesignerModified();
}

void TVeskDBGridColumnsEditor::SelectExecute(TObject* Sender) {
    (void)Sender;
    {
        FUpdatingList = true;
        ScopeExit done([this] { FUpdatingList = false; });
        FormListView->SelectAll();
    }
    PushSelection();
}

void TVeskDBGridColumnsEditor::AddAllExecute(TObject* Sender) {
    (void)Sender;
    if (!FGrid) return;
    const int first = FirstSelectedIndex();
    TVeskDBGridColumns* columns = FGrid->GetColumns();
    {
        FUpdatingList = true;
        ScopeExit done([this] { FUpdatingList = false; });
        const bool customized = columns->GetState() == csCustomized;
        TModalResult answer = mrYes;
        if (customized) answer = MessageDlg("Delete existing columns?", mtConfirmation, mbYesNoCancel, 0);
        if (answer != mrYes && answer != mrNo) return;
        if (GetDesigner()) GetDesigner()->SelectComponent(columns);
        TStretchOff stretch(Stretch->GetChecked() ? FGrid : nullptr);
        {
            TCollectionUpdateGuard update(columns);
            if (!customized) {
                columns->SetState(csCustomized);
            } else {
                if (answer == mrYes) columns->Clear();
                TDataSource* source = FGrid->GetDataSource();
                TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
                if (dataSet && dataSet->GetActive())
                    for (TField* field : *dataSet->GetFields()) columns->Add()->SetFieldName(field->GetFieldName());
            }
        }
        FillList();
    }
    Reselect(first);
    DesignerModified();
}

void TVeskDBGridColumnsEditor::RestoreExecute(TObject* Sender) {
    (void)Sender;
    if (!FGrid) return;
    {
        TStretchOff stretch(Stretch->GetChecked() ? FGrid : nullptr);
        TCollectionUpdateGuard update(FGrid->GetColumns());
        TListItems* items = FormListView->GetItems();
        for (int i = 0; i < items->GetCount(); ++i)
            if (items->GetItem(i)->GetSelected())
                if (TVeskColumn* column = ColumnOf(items->GetItem(i))) column->RestoreDefaults();
    }
    UpdateActionStates();
    DesignerModified();
}

void TVeskDBGridColumnsEditor::SynchroExecute(TObject* Sender) {
    (void)Sender;
    if (!FGrid) return;
    FGrid->Synchronize();
    DesignerModified();
}

void TVeskDBGridColumnsEditor::StretchExecute(TObject* Sender) {
    (void)Sender;
    CheckedExecute(Stretch);
    StretchToolButton->SetImageIndex(Stretch->GetChecked() ? 7 : 6);
    if (FGrid) FGrid->SetStretchMode(Stretch->GetChecked());
    DesignerModified();
}

void TVeskDBGridColumnsEditor::ToolbarExecute(TObject* Sender) {
    (void)Sender;
    CheckedExecute(Toolbar);
    const bool shown = Toolbar->GetChecked();
    FormToolBar->SetVisible(shown);
    FormSplitter->SetVisible(shown);
    // Back in its place below the tool bar, not above it.
    if (shown) FormSplitter->SetTop(FormToolBar->GetTop() + FormToolBar->GetHeight());
}

// --- the design window -----------------------------------------------------------------------

String TVeskDBGridColumnsEditor::UniqueName(TComponent* Component) {
    if (!GetDesigner() || !Component) return String();
    return GetDesigner()->UniqueName(Component->GetName());
}

TEditState TVeskDBGridColumnsEditor::GetEditState() {
    TEditState state{esCanCut, esCanCopy, esCanDelete};
    if (GetDesigner() && GetDesigner()->ClipboardComponents()) state += esCanPaste;
    return state;
}

bool TVeskDBGridColumnsEditor::EditAction(TEditAction Action) {
    IDesigner* designer = GetDesigner();
    if (!designer) return false;
    switch (Action) {
    case eaCut: designer->CutSelection(); return true;
    case eaCopy: designer->CopySelection(); return true;
    case eaPaste: designer->PasteSelection(); return true;
    case eaDelete: designer->DeleteSelection(); return true;
    default: return false;
    }
}

void TVeskDBGridColumnsEditor::ItemDeleted(IDesigner* ADesigner, TPersistent* Item) {
    (void)ADesigner;
    if (!FGrid || Item != FGrid) return;
    FGrid->RemoveFreeNotification(this);
    FGrid = nullptr;
    FormListView->GetItems()->Clear();
    Close();
}

void TVeskDBGridColumnsEditor::SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) {
    (void)ADesigner;
    (void)ASelection;
    FSelectionPushed = false;
}

void TVeskDBGridColumnsEditor::DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
    if (ADesigner != GetDesigner()) return;
    TDesignWindow::DesignerClosed(ADesigner, AGoingDormant);
}

void TVeskDBGridColumnsEditor::ItemsModified(IDesigner* ADesigner) {
    (void)ADesigner;
    RefreshCaptions();
    UpdateActionStates();
}

void TVeskDBGridColumnsEditor::Activated() {
    if (!FSelectionPushed) PushSelection();
}

}  // namespace vesk
