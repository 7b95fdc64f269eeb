// Design-time registration of the grid: palette page, component editor, property editors and
// property categories.
#pragma once

#include <vector>

#include "platform/design/DesignIntf.h"

namespace vesk {

// A double-click opens the columns editor; the one verb does the same.
class TVeskDBGridEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    int GetVerbCount() override;
    String GetVerb(int Index) override;
    void ExecuteVerb(int Index) override;

protected:
    void EditProperty(const IProperty& Prop, bool& Continue) override;
};

// One RegisterPropertiesInCategory call.
struct TCategoryRegistration {
    const char* Category;
    const TClassInfo* Class;
    std::vector<String> Names;
};

namespace VeskDBGridsReg {
// The category registrations Register makes, in its order.
std::vector<TCategoryRegistration> Categories();
void Register();
}  // namespace VeskDBGridsReg

}  // namespace vesk
