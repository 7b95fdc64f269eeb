// File dialogs: TOpenDialog and TSaveDialog show the display's file dialog and check what the
// user chose (the file must exist, replacing an existing file is confirmed, the default
// extension is added). Tests answer them without a dialog (SetScriptedFileDialog), the way
// message dialogs take a scripted answer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Strings.h"
#include "platform/controls/Forms.h"

namespace vesk {

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption, 22>;

// What a file dialog shows: filters as (description, patterns) pairs, patterns split by ';'.
struct TFileDialogRequest {
    bool Save = false;
    String Title;
    String InitialDir;
    String FileName;
    String DefaultExt;
    std::vector<std::pair<String, String>> Filters;
    int FilterIndex = 1;  // 1-based, as the Filter property counts
    bool MultiSelect = false;
};
// Shows the dialog: true with the chosen paths (and filter) when the user chose, false when
// they cancelled.
using TFileDialogRunner = std::function<bool(const TFileDialogRequest& Request, std::vector<String>& Files, int& FilterIndex)>;
// The display's file dialog (platform/qt registers it).
void SetFileDialogRunner(TFileDialogRunner Runner);
// Answers file dialogs in place of the user (nullptr: the display's dialog again).
void SetScriptedFileDialog(TFileDialogRunner Runner);

// "Text files (*.txt)|*.txt|All files|*.*" as pairs; an odd last part is a description
// without patterns and is dropped.
std::vector<std::pair<String, String>> ParseFilter(const String& Filter);

class TCommonDialog : public TComponent {
    VESK_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    virtual bool Execute() = 0;
    THelpContext GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(THelpContext v) { FHelpContext = v; }
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    THelpContext FHelpContext = 0;
};

class TOpenDialog : public TCommonDialog {
    VESK_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;
    // Shows the dialog until the user chooses a name that passes the checks of Options, or
    // cancels; true when FileName (and Files) hold the choice.
    bool Execute() override;

    const String& GetFilter() const { return FFilter; }
    void SetFilter(const String& v) { FFilter = v; }
    Integer GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(Integer v) { FFilterIndex = v; }
    const String& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& v) { FDefaultExt = v; }
    const String& GetFileName() const { return FFileName; }
    void SetFileName(const String& v) { FFileName = v; }
    TStrings* GetFiles() const { return FFiles.get(); }
    const String& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& v) { FInitialDir = v; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& v) { FTitle = v; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions v) { FOptions = v; }

    // Asked before the dialog closes with a choice; CanClose false keeps it open.
    std::function<void(TObject* Sender, bool& CanClose)> OnCanClose;

protected:
    virtual bool IsSave() const { return false; }
    // The checks of Options on one chosen path; false (after telling the user) asks again.
    virtual bool Acceptable(String& Path);
    String FFilter;
    Integer FFilterIndex = 1;
    String FDefaultExt;
    String FFileName;
    std::unique_ptr<TStringList> FFiles;
    String FInitialDir;
    String FTitle;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
    VESK_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
    bool IsSave() const override { return true; }
};

}  // namespace vesk
