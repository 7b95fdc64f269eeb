// TVeskDBColumnsForm: the chooser's form.
//
// construction → the form resource (components and handlers by name) → FormCreate
// Execute → hide Help / Apply / Cancel, shuffling the buttons left and shrinking the width one
//           button step for each of the first two → drag mode → DefaultWidth → LoadSettings
//           → ShowModal → ApplySettings after OK (unless every change went at once)
// LoadSettings → ListGridColumns → list items → SelectItem(0) → height for DefaultCount items
//                → empty CustomPanel hidden
// ApplySettings → SaveSettings (SaveGridColumns) → OnApplySettings (the dialog's DoApply)
// check mark clicked, item dragged or moved with Shift+Up/Down → UpdateSettings (automatic update)
// FormConstrainedResize → the width the buttons need, room for MinimumCount items, no room below
//                         the last item

#include "runtime/lists/VeskDBColumnsForm.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TVeskDBColumnsForm);

VESK_PUBLISH(TVeskDBColumnsForm) {
    using F = TVeskDBColumnsForm;
    Prop.Field("FormPanel", &F::FormPanel);
    Prop.Field("ControlsPanel", &F::ControlsPanel);
    Prop.Field("ColumnsGroupBox", &F::ColumnsGroupBox);
    Prop.Field("ColumnsList", &F::ColumnsList);
    Prop.Field("CustomPanel", &F::CustomPanel);
    Prop.Field("ButtonsPanel", &F::ButtonsPanel);
    Prop.Field("OKButton", &F::OKButton);
    Prop.Field("CancelButton", &F::CancelButton);
    Prop.Field("ApplyButton", &F::ApplyButton);
    Prop.Field("HelpButton", &F::HelpButton);
    Prop.Method("FormCreate", &F::FormCreate);
    Prop.Method("FormClose", &F::FormClose);
    Prop.Method("FormConstrainedResize", &F::FormConstrainedResize);
    Prop.Method("ColumnsListDragDrop", &F::ColumnsListDragDrop);
    Prop.Method("ColumnsListDragOver", &F::ColumnsListDragOver);
    Prop.Method("ColumnsListKeyDown", &F::ColumnsListKeyDown);
    Prop.Method("SettingsChanged", &F::SettingsChanged);
    Prop.Method("ApplyButtonClick", &F::ApplyButtonClick);
    Prop.Method("HelpButtonClick", &F::HelpButtonClick);
}

TVeskDBColumnsForm::TVeskDBColumnsForm(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }

TVeskDBColumnsForm::~TVeskDBColumnsForm() = default;

void TVeskDBColumnsForm::SetDBGrid(TVeskDBGrid* Value) {
    if (Value == FDBGrid) return;
    if (FDBGrid) FDBGrid->RemoveFreeNotification(this);
    FDBGrid = Value;
    if (FDBGrid) FDBGrid->FreeNotification(this);
}

void TVeskDBColumnsForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent == nullptr || AComponent != FDBGrid) return;
    // The items point at the grid's columns: they go with it.
    FDBGrid = nullptr;
    if (ColumnsList) ColumnsList->Clear();
}

// --- showing ------------------------------------------------------------------------------------

bool TVeskDBColumnsForm::Execute() {
    // A hidden button gives its place to the one on its left; the right-anchored buttons follow
    // the right edge back when the form narrows by one button step.
    auto shrinkByOneStep = [this] { SetWidth(GetWidth() - (CancelButton->GetLeft() - OKButton->GetLeft())); };
    if (!FOptions.Contains(coHelpButton)) {
        HelpButton->Hide();
        OKButton->SetLeft(CancelButton->GetLeft());
        CancelButton->SetLeft(ApplyButton->GetLeft());
        ApplyButton->SetLeft(HelpButton->GetLeft());
        shrinkByOneStep();
    }
    if (!FOptions.Contains(coApplyButton)) {
        ApplyButton->Hide();
        OKButton->SetLeft(CancelButton->GetLeft());
        CancelButton->SetLeft(ApplyButton->GetLeft());
        shrinkByOneStep();
    }
    if (!FOptions.Contains(coCancelButton)) {
        CancelButton->Hide();
        OKButton->SetLeft(CancelButton->GetLeft());
        OKButton->SetCancel(true);  // Esc closes with OK
    }
    ColumnsList->SetDragMode(FOptions.Contains(coAllowMoving) ? dmAutomatic : dmManual);
    if (FDefaultWidth > 0) SetWidth(FDefaultWidth);
    LoadSettings();
    const bool ok = ShowModal() == mrOk;
    if (ok && !FOptions.Contains(coAutoUpdate)) ApplySettings();
    return ok;
}

void TVeskDBColumnsForm::FormCreate(TObject* Sender) {
    (void)Sender;
    SetBorderStyle(bsSizeable);
    FDefaultCount = 20;
    FMinimumCount = 4;
}

void TVeskDBColumnsForm::FormClose(TObject* Sender, TCloseAction& Action) {
    (void)Sender;
    (void)Action;
    // Every change is already in the grid: however the form closes, the user has confirmed it.
    if (FOptions.Contains(coAutoUpdate)) SetModalResult(mrOk);
}

void TVeskDBColumnsForm::FormConstrainedResize(TObject* Sender, Integer& MinWidth, Integer& MinHeight,
                                               Integer& MaxWidth, Integer& MaxHeight) {
    (void)Sender;
    (void)MaxWidth;
    if (!ColumnsList || !ButtonsPanel) return;  // still being read from the resource
    const int buttonsWidth = GetWidth() - ButtonsPanel->GetClientWidth() + (HelpButton->GetLeft() - OKButton->GetLeft()) +
                             HelpButton->GetWidth();
    MinWidth = std::max(FMinimumWidth, buttonsWidth);
    const int frame = GetHeight() - ColumnsList->GetClientHeight();
    const int itemHeight = ColumnsList->GetItemHeight();
    MinHeight = frame + FMinimumCount * itemHeight;
    MaxHeight = frame + std::max(FMinimumCount, ColumnsList->GetCount()) * itemHeight;
}

// --- the list -----------------------------------------------------------------------------------

void TVeskDBColumnsForm::LoadSettings() {
    TStrings* items = ColumnsList->GetItems();
    {
        TUpdateGuard<TStrings> update(*items);
        items->Clear();
        for (const TColumnsListItem& item : ListGridColumns(FDBGrid, FOptions)) {
            const int i = items->AddObject(item.Text, item.Column);
            ColumnsList->SetChecked(i, item.Checked);
        }
    }
    SelectItem(0, true);
    const int shown = std::min(FDefaultCount, ColumnsList->GetCount());
    SetHeight(GetHeight() - ColumnsList->GetClientHeight() + shown * ColumnsList->GetItemHeight());
    if (CustomPanel->GetControlCount() == 0) {
        CustomPanel->Hide();
        SetHeight(GetHeight() - CustomPanel->GetHeight());
    }
}

std::vector<TColumnsListItem> TVeskDBColumnsForm::ListItems() const {
    std::vector<TColumnsListItem> items;
    TStrings* strings = ColumnsList->GetItems();
    for (int i = 0; i < strings->GetCount(); ++i)
        items.push_back({strings->Get(i), ItemColumn(i), ColumnsList->GetChecked(i)});
    return items;
}

TVeskColumn* TVeskDBColumnsForm::ItemColumn(int Index) const {
    return static_cast<TVeskColumn*>(ColumnsList->GetItems()->GetObject(Index));
}

void TVeskDBColumnsForm::SaveSettings() {
    if (!FDBGrid) return;
    SaveGridColumns(FDBGrid, FOptions, ListItems());
}

void TVeskDBColumnsForm::ApplySettings() {
    SaveSettings();
    if (OnApplySettings) OnApplySettings(this);
}

void TVeskDBColumnsForm::UpdateSettings() {
    if (FOptions.Contains(coAutoUpdate)) ApplySettings();
}

void TVeskDBColumnsForm::SelectItem(int Index, bool Selected) {
    if (Index >= 0 && Index < ColumnsList->GetCount()) ColumnsList->SetSelected(Index, Selected);
}

void TVeskDBColumnsForm::MoveSelectedItem(int Index) {
    // The list's items carry their check marks when they move.
    ColumnsList->GetItems()->Move(ColumnsList->GetItemIndex(), Index);
    ColumnsList->SetItemIndex(Index);
    SelectItem(Index, true);
}

void TVeskDBColumnsForm::ColumnsListDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y,
                                             TDragState State, bool& Accept) {
    (void)Sender;
    (void)State;
    Accept = false;
    if (!FOptions.Contains(coAllowMoving) || Source != ColumnsList) return;
    const int target = ColumnsList->ItemAtPos({X, Y}, true);
    const int selected = ColumnsList->GetItemIndex();
    if (target < 0 || selected < 0 || target == selected) return;
    Accept = CanMoveColumnItem(FDBGrid, ItemColumn(selected), ItemColumn(target));
}

void TVeskDBColumnsForm::ColumnsListDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y) {
    (void)Sender;
    if (Source != ColumnsList) return;
    const int target = ColumnsList->ItemAtPos({X, Y}, true);
    if (target < 0 || ColumnsList->GetItemIndex() < 0) return;
    MoveSelectedItem(target);
    UpdateSettings();
}

void TVeskDBColumnsForm::ColumnsListKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    (void)Sender;
    if (!FOptions.Contains(coAllowMoving) || !Shift.Contains(ssShift)) return;
    const int selected = ColumnsList->GetItemIndex();
    int target;
    if (Key == VK_UP) target = selected - 1;
    else if (Key == VK_DOWN) target = selected + 1;
    else return;
    Key = 0;
    if (selected < 0 || target < 0 || target >= ColumnsList->GetCount()) return;
    MoveSelectedItem(target);
    UpdateSettings();
}

// --- buttons ------------------------------------------------------------------------------------

void TVeskDBColumnsForm::SettingsChanged(TObject* Sender) {
    (void)Sender;
    UpdateSettings();
}

void TVeskDBColumnsForm::ApplyButtonClick(TObject* Sender) {
    (void)Sender;
    ApplySettings();
}

void TVeskDBColumnsForm::HelpButtonClick(TObject* Sender) {
    (void)Sender;
    if (GetHelpContext() != 0) Application->HelpContext(GetHelpContext());
}

}  // namespace vesk
