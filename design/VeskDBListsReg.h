// Design-time registration of the column chooser component.
#pragma once

#include "design/VeskDBGridsReg.h"

namespace vesk {

class TVeskDBColumnsDialog;

// A double-click and the one verb show the chooser over its grid, as the user would see it.
class TVeskDBColumnsDialogEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    void Edit() override;
    int GetVerbCount() override;
    String GetVerb(int Index) override;
    void ExecuteVerb(int Index) override;
    // Shows the dialog with help switched off (there is no help file at design time).
    void TestDialog();
};

namespace VeskDBListsReg {
std::vector<TCategoryRegistration> Categories();
void Register();
}  // namespace VeskDBListsReg

}  // namespace vesk
