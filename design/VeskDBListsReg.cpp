// The column chooser's registrations.
//
// Register → RegisterComponents ("Data Controls") → RegisterComponentEditor → Categories()
// TVeskDBColumnsDialogEditor: Edit and the verb → TestDialog → Execute with HelpContext 0
#include "design/VeskDBListsReg.h"

#include "platform/rtl/ScopeExit.h"
#include "runtime/VeskDBLists.h"

namespace vesk {

// Registers the column chooser and lets it be tried out from the designer. Edit and the verb both
// lead to TestDialog, which runs the very component on the form and changes its HelpContext only
// while the dialog is up.
void TVeskDBColumnsDialogEditor::Edit() { TestDialog(); }

int TVeskDBColumnsDialogEditor::GetVerbCount() { return 1; }

String TVeskDBColumnsDialogEditor::GetVerb(int Index) { return Index == 0 ? "Test Dialog" : String(); }

// Must accept the same index that GetVerb names; others do nothing.
void TVeskDBColumnsDialogEditor::ExecuteVerb(int Index) {
    if (Index == 0) TestDialog();
}

void TVeskDBColumnsDialogEditor::TestDialog() {
    // The unchecked cast relies on Register binding this editor to TVeskDBColumnsDialog.
    auto* dialog = static_cast<TVeskDBColumnsDialog*>(Component());
    const THelpContext saved = dialog->GetHelpContext();
    dialog->SetHelpContext(0);
    // Runs on leaving the scope, also when Execute raises, so the form keeps its own HelpContext
    // and not the temporary 0.
    ScopeExit restore([&] { dialog->SetHelpContext(saved); });
    dialog->Execute();
}

namespace VeskDBListsReg {

// Names repeat across categories on purpose of lookup: "Title" is found under "Localizable",
// "Visual" and "VeskDBColumnsDialog".
std::vector<TCategoryRegistration> Categories() {
    const TClassInfo* dialog = TVeskDBColumnsDialog::StaticClass();
    return {
        {"Linkage", dialog, {"DBGrid"}},
        {"Localizable", dialog, {"ButtonsTitles", "ColumnsTitle", "Title"}},
        {"Visual", dialog, {"ButtonsTitles", "ColumnsTitle", "DefaultCount", "DefaultWidth", "MinimumCount",
                            "MinimumWidth", "Title"}},
        {"VeskDBColumnsDialog", dialog, {"BorderStyle", "ButtonsTitles", "ColumnsTitle", "DBGrid", "DefaultCount",
                                         "DefaultWidth", "HelpContext", "MinimumCount", "MinimumWidth", "Options",
                                         "Title"}},
        {"VeskDBColumnsDialog", dialog, {"OnApply", "OnClose", "OnCreate", "OnShow"}},
    };
}

void Register() {
    const TClassInfo* dialog = TVeskDBColumnsDialog::StaticClass();
    RegisterComponents("Data Controls", {dialog});
    RegisterComponentEditor(dialog, ComponentEditorClass<TVeskDBColumnsDialogEditor>());
    for (const TCategoryRegistration& c : Categories()) RegisterPropertiesInCategory(c.Category, c.Class, c.Names);
}

}  // namespace VeskDBListsReg
}  // namespace vesk
