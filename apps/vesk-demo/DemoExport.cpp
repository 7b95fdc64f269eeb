// AttachCsvExport → "Export to CSV..." in the filler menu → TSaveDialog → the main form disabled,
// a progress window with Cancel → ExportGridToCSV, whose progress callback updates the window
// and lets the display run (so Cancel can be pressed) → a message saying what was written.
#include "apps/vesk-demo/DemoExport.h"

#include "apps/vesk-demo/FillerMenu.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/extctrls/Panel.h"
#include "platform/stdctrls/Button.h"
#include "platform/stdctrls/Label.h"

namespace vesk::demo {

namespace {

void ExportWithProgress(TVeskDBGrid* Grid) {
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("CSV files|*.csv|All files|*");
    dialog.SetDefaultExt("csv");
    dialog.SetFileName("export.csv");
    dialog.SetOptions(dialog.GetOptions() + ofOverwritePrompt);
    if (!dialog.Execute()) return;
    const bool selection = Grid->GetBookmarks()->GetCount() > 0;

    TCustomForm* owner = GetParentForm(Grid);
    auto* progress = new TForm(Application);
    progress->SetCaption("Exporting");
    progress->SetBorderStyle(bsDialog);
    progress->SetPosition(poScreenCenter);
    progress->SetClientSize({320, 84});
    auto* label = new TLabel(progress);
    label->SetParent(progress);
    label->SetBounds(12, 14, 296, 18);
    label->SetCaption(selection ? "Writing the selected rows..." : "Writing every row...");
    bool cancelled = false;
    auto* cancel = new TButton(progress);
    cancel->SetParent(progress);
    cancel->SetBounds(232, 48, 76, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->OnClick = [&cancelled](TObject*) { cancelled = true; };
    // Nothing may move the dataset under the export: the main window waits.
    if (owner) owner->SetEnabled(false);
    progress->Show();
    bool done = false;
    String failure;
    try {
        done = ExportGridToCSV(Grid, dialog.GetFileName(), selection, [&](int64_t Done, int64_t Total) {
            label->SetCaption(Total > 0 ? Format("%d of %d rows written", static_cast<int>(Done), static_cast<int>(Total))
                                        : Format("%d rows written", static_cast<int>(Done)));
            Application->ProcessMessages();
            return !cancelled;
        });
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (owner) owner->SetEnabled(true);
    progress->Free();
    if (!failure.empty()) ShowMessage("The export failed: " + failure);
    else if (!done) ShowMessage("The export was cancelled; no file was written.");
}

}  // namespace

void AttachCsvExport(TVeskDBGrid* Grid) {
    TPopupMenu* menu = Grid->GetFillerPopupMenu();
    if (!menu) return;
    AddMenuItem(menu, "Export to CSV...", [Grid](TObject*) { ExportWithProgress(Grid); });
}

}  // namespace vesk::demo
