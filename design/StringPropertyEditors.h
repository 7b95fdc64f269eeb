// Property editors that open the string editor: multi-line hints and captions, and header
// strings edited row by row.
#pragma once

#include "platform/design/DesignEditors.h"

namespace vesk {

class TVeskStringProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;
};

class TVeskHeaderProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;
};

// The string editor shows Value and answers true, with the edited text in Value, when it was
// closed with OK. Replaceable so that editors can be driven without a modal loop.
using TRunStringEditor = std::function<bool(bool HeaderMode, String& Value)>;
TRunStringEditor SetStringEditorRunner(TRunStringEditor Runner);
bool RunStringEditor(bool HeaderMode, String& Value);

}  // namespace vesk
