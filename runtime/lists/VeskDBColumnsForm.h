// TVeskDBColumnsForm: the column chooser's form, built from its form resource. The dialog sets
// its grid, options and size limits before it is shown.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/extctrls/Panel.h"
#include "platform/stdctrls/Button.h"
#include "platform/stdctrls/CheckLst.h"
#include "platform/stdctrls/GroupBox.h"
#include "runtime/lists/VeskDBColumnsDialog.h"

namespace vesk {

class TVeskDBColumnsForm : public TForm {
    VESK_CLASS(TVeskDBColumnsForm, TForm)
public:
    explicit TVeskDBColumnsForm(TComponent* AOwner);
    ~TVeskDBColumnsForm() override;

    // Components of the form resource, bound by name.
    TPanel* FormPanel = nullptr;
    TPanel* ControlsPanel = nullptr;
    TGroupBox* ColumnsGroupBox = nullptr;
    TCheckListBox* ColumnsList = nullptr;
    // Empty: room for the application's own controls (hidden when it stays empty).
    TPanel* CustomPanel = nullptr;
    TPanel* ButtonsPanel = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* ApplyButton = nullptr;
    TButton* HelpButton = nullptr;

    // Settings the dialog hands over.
    TVeskDBGrid* GetDBGrid() const { return FDBGrid; }
    void SetDBGrid(TVeskDBGrid* Value);
    int GetDefaultCount() const { return FDefaultCount; }
    void SetDefaultCount(int Value) { FDefaultCount = Value; }
    int GetDefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value) { FDefaultWidth = Value; }
    int GetMinimumCount() const { return FMinimumCount; }
    void SetMinimumCount(int Value) { FMinimumCount = Value; }
    int GetMinimumWidth() const { return FMinimumWidth; }
    void SetMinimumWidth(int Value) { FMinimumWidth = Value; }
    TVeskDBColumnsOptions GetOptions() const { return FOptions; }
    void SetOptions(TVeskDBColumnsOptions Value) { FOptions = Value; }
    // Raised by ApplySettings after the settings reached the grid.
    TNotifyEvent OnApplySettings;

    // Virtual operations, in slot order.
    virtual void LoadSettings();
    virtual void SaveSettings();
    // Shows the form modally; True when it closed with OK.
    virtual bool Execute();

    void ApplySettings();
    void UpdateSettings();
    void SelectItem(int Index, bool Selected);
    // The list as plain items, top first.
    std::vector<TColumnsListItem> ListItems() const;

    // Handlers bound by the form resource.
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormConstrainedResize(TObject* Sender, Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth,
                               Integer& MaxHeight);
    void ColumnsListDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y);
    void ColumnsListDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    void ColumnsListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SettingsChanged(TObject* Sender);
    void ApplyButtonClick(TObject* Sender);
    void HelpButtonClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Moves the selected item (text, column, check mark) to Index and selects it there.
    void MoveSelectedItem(int Index);
    TVeskColumn* ItemColumn(int Index) const;

    TVeskDBGrid* FDBGrid = nullptr;
    int FDefaultCount = 20;
    int FDefaultWidth = 0;
    int FMinimumCount = 4;
    int FMinimumWidth = 0;
    TVeskDBColumnsOptions FOptions = DefaultVeskDBColumnsOptions;
};

}  // namespace vesk
