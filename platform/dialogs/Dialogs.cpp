// File dialogs.
//
// Execute → request (title, filters, folder, name) → the scripted runner, or the display's →
// for each chosen path: DefaultExt added to a name without one → Acceptable (ofPathMustExist,
// ofFileMustExist, ofCreatePrompt, ofOverwritePrompt in a save dialog, asking with MessageDlg)
// → OnCanClose → FileName and Files; a refused choice shows the dialog again.
#include "platform/dialogs/Dialogs.h"

#include <filesystem>
#include <system_error>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCommonDialog);
VESK_IMPLEMENT_CLASS(TOpenDialog);
VESK_IMPLEMENT_CLASS(TSaveDialog);

inline constexpr const char* SOpenTitle = "Open";
inline constexpr const char* SSaveTitle = "Save As";
inline constexpr const char* SFileNotFound = "%s\nFile not found.\nCheck the file name and try again.";
inline constexpr const char* SPathNotFound = "%s\nPath does not exist.\nCheck the path and try again.";
inline constexpr const char* SConfirmCreate = "%s\nThis file does not exist.\nDo you want to create it?";
inline constexpr const char* SConfirmReplace = "%s already exists.\nDo you want to replace it?";

namespace {

// Function statics: the display registers its runner while the libraries load.
TFileDialogRunner& Runner() {
    // The display's runner, held empty until SetFileDialogRunner is called; Execute falls back to
    // it when no scripted runner is set.
    static TFileDialogRunner r;
    return r;
}
// The scripted runner, kept apart from the display's so that clearing it with nullptr brings the
// display's dialog back without registering it again.
TFileDialogRunner& Scripted() {
    static TFileDialogRunner r;
    return r;
}

bool DirectoryExists(const String& Path) {
    std::error_code ec;
    // The overload with an error code reports failure as false instead of throwing, so a path that
    // cannot be examined counts as not being a directory.
    return std::filesystem::is_directory(std::filesystem::path(Path), ec);
}

}  // namespace

// The parameter hides the function of the same name, hence the vesk:: qualifier.
void SetFileDialogRunner(TFileDialogRunner Runner) { vesk::Runner() = std::move(Runner); }
void SetScriptedFileDialog(TFileDialogRunner Runner) { Scripted() = std::move(Runner); }

// Splits at every bar first and pairs the parts afterwards: "A|*.a|B|*.b" gives four parts and the
// pairs at 0 and 2. An empty filter gives one empty part and so no pairs. Only the patterns are
// trimmed; descriptions keep their spaces.
std::vector<std::pair<String, String>> ParseFilter(const String& Filter) {
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == String::npos ? String::npos : bar - start));
        if (bar == String::npos) break;
        start = bar + 1;
    }
    std::vector<std::pair<String, String>> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], Trim(parts[i + 1]));
    return pairs;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

// Path is changed in place, so the added extension reaches the checks below, Files and FileName,
// and also the name shown again after a refusal.
bool TOpenDialog::Acceptable(String& Path) {
    // Only the file name is searched for an extension, so a dot in a folder name does not count.
    // DefaultExt works with or without its dot: "txt" and ".txt" both turn "report" into
    // "report.txt".
    if (!FDefaultExt.empty() && ExtractFileExt(ExtractFileName(Path)).empty()) {
        const String ext = FDefaultExt.front() == '.' ? FDefaultExt : "." + FDefaultExt;
        Path += ext;
    }
    const String dir = ExtractFilePath(Path);
    // A bare name has no folder part and skips this check.
    if (FOptions.Contains(ofPathMustExist) && !dir.empty() && !DirectoryExists(dir)) {
        MessageDlg(Format(SPathNotFound, dir), mtWarning, {mbOK});
        return false;
    }
    const bool exists = FileExists(Path);
    // Tested before the create prompt: with both options set, a missing file is refused without
    // offering to create it.
    if (!exists && FOptions.Contains(ofFileMustExist)) {
        MessageDlg(Format(SFileNotFound, Path), mtWarning, {mbOK});
        return false;
    }
    if (!exists && FOptions.Contains(ofCreatePrompt) &&
        MessageDlg(Format(SConfirmCreate, Path), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return false;
    if (exists && IsSave() && FOptions.Contains(ofOverwritePrompt) &&
        MessageDlg(Format(SConfirmReplace, Path), mtWarning, {mbYes, mbNo}) != mrYes)
        return false;
    return true;
}

bool TOpenDialog::Execute() {
    TFileDialogRequest request;
    request.Save = IsSave();
    request.Title = !FTitle.empty() ? FTitle : String(IsSave() ? SSaveTitle : SOpenTitle);
    request.FileName = FFileName;
    request.InitialDir = !FInitialDir.empty() ? FInitialDir : ExtractFilePath(FFileName);
    request.DefaultExt = FDefaultExt;
    request.Filters = ParseFilter(FFilter);
    request.FilterIndex = FFilterIndex;
    request.MultiSelect = FOptions.Contains(ofAllowMultiSelect) && !IsSave();
    // A scripted runner wins over the display's. With neither set the dialog counts as cancelled,
    // and OnShow and OnClose are not called.
    const TFileDialogRunner& run = Scripted() ? Scripted() : vesk::Runner();
    if (!run) return false;
    if (OnShow) OnShow(this);
    bool chosen = false;
    for (;;) {
        std::vector<String> files;
        // A local copy, so a filter picked in a refused or cancelled round does not reach
        // FilterIndex.
        int filter = request.FilterIndex;
        if (!run(request, files, filter) || files.empty()) break;
        bool ok = true;
        // Once one path is refused the rest are not checked, so the user gets one message per
        // round rather than one per file.
        for (String& f : files) ok = ok && Acceptable(f);
        if (ok && OnCanClose) OnCanClose(this, ok);
        if (!ok) {
            // The next round opens with the refused name, including an extension Acceptable added
            // to it.
            request.FileName = files.front();
            continue;
        }
        // The dialog's own state changes only from here on; cancelling leaves FileName, Files and
        // FilterIndex as they were.
        FFiles->Clear();
        for (const String& f : files) FFiles->Add(f);
        FFileName = files.front();
        FFilterIndex = filter;
        chosen = true;
        break;
    }
    // Reached after a choice and after a cancel alike, pairing each OnShow with an OnClose.
    if (OnClose) OnClose(this);
    return chosen;
}

VESK_PUBLISH(TOpenDialog) {
    using D = TOpenDialog;
    Prop.Str("DefaultExt", &D::GetDefaultExt, &D::SetDefaultExt);
    Prop.Str("FileName", &D::GetFileName, &D::SetFileName);
    Prop.Str("Filter", &D::GetFilter, &D::SetFilter);
    // The default has to agree with the initial value of FFilterIndex.
    Prop.Integer("FilterIndex", &D::GetFilterIndex, &D::SetFilterIndex).Default(1);
    Prop.Str("InitialDir", &D::GetInitialDir, &D::SetInitialDir);
    Prop.Str("Title", &D::GetTitle, &D::SetTitle);
    Prop.Event("OnShow", &D::OnShow);
    Prop.Event("OnClose", &D::OnClose);
}

}  // namespace vesk
