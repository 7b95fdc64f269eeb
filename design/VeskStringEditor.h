// TVeskStringEditor: the modal dialog for multi-line strings (hints, captions) and for header
// strings, whose rows are separated by "|" and are edited one at a time. Line breaks are kept
// as a single carriage return.
#pragma once

#include <memory>

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/extctrls/Panel.h"
#include "platform/stdctrls/Button.h"
#include "platform/stdctrls/Edit.h"
#include "platform/stdctrls/Label.h"

namespace vesk {

class TVeskStringEditor : public TForm {
    VESK_CLASS(TVeskStringEditor, TForm)
public:
    // Owned by the application; HeaderMode edits a header string row by row.
    TVeskStringEditor(bool HeaderMode, const String& Value);
    ~TVeskStringEditor() override;

    // The edited value: line breaks as "\r"; in header mode the whole header.
    String GetValue();
    void SetValue(const String& Value);
    bool GetHeaderMode() const { return FHeaderMode; }
    int GetShownRow() const { return FShownRow; }
    // Shows header row Index (0 … the row count, which is the place of a new row), keeping
    // what the memo held in the row shown before.
    void GoToRow(int Index);

    // The memo's lines from a file, and to one (in header mode: the row shown).
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    // Components of the form resource, bound by name.
    TPanel* Panel = nullptr;
    TLabel* LinesLabel = nullptr;
    TLabel* RowNoLabel = nullptr;
    TMemo* Memo = nullptr;
    TButton* PriorButton = nullptr;
    TButton* NextButton = nullptr;
    TButton* DeleteButton = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    // Made here: the platform does not stream menus and dialogs.
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* LoadMenuItem = nullptr;
    TMenuItem* SaveMenuItem = nullptr;

    // Handlers bound by the form resource and the menu.
    void MemoChange(TObject* Sender);
    void MemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void MemoKeyPress(TObject* Sender, TKeyChar& Key);
    void PriorClick(TObject* Sender);
    void NextClick(TObject* Sender);
    void DeleteClick(TObject* Sender);
    void LoadClick(TObject* Sender);
    void SaveClick(TObject* Sender);

private:
    int RowCount() const;
    String ReadRow(int Index) const;
    void WriteRow(int Index, const String& Text);
    String MemoText() const;

    bool FHeaderMode = false;
    int FShownRow = 0;
    String FHeaderText;
};

}  // namespace vesk
