// Hint, caption and header properties: Edit → RunStringEditor (the modal string editor, in
// string or header mode) → SetValue when it closed with OK.
#include "design/StringPropertyEditors.h"

#include <memory>

#include "design/VeskStringEditor.h"

namespace vesk {

namespace {
TRunStringEditor& Runner() {
    static TRunStringEditor runner;
    return runner;
}

void EditWithStringEditor(TPropertyEditor* Prop, bool HeaderMode) {
    String value = Prop->GetValue();
    if (RunStringEditor(HeaderMode, value)) Prop->SetValue(value);
}
}  // namespace

TRunStringEditor SetStringEditorRunner(TRunStringEditor Runner_) {
    TRunStringEditor old = std::move(Runner());
    Runner() = std::move(Runner_);
    return old;
}

bool RunStringEditor(bool HeaderMode, String& Value) {
    if (Runner()) return Runner()(HeaderMode, Value);
    // Freed in every case, also when showing raises.
    std::unique_ptr<TVeskStringEditor, void (*)(TVeskStringEditor*)> editor(
        new TVeskStringEditor(HeaderMode, Value), [](TVeskStringEditor* e) { e->Free(); });
    if (editor->ShowModal() != mrOk) return false;
    Value = editor->GetValue();
    return true;
}

TPropertyAttributes TVeskStringProperty::GetAttributes() { return TStringProperty::GetAttributes() + paDialog; }
void TVeskStringProperty::Edit() { EditWithStringEditor(this, false); }

TPropertyAttributes TVeskHeaderProperty::GetAttributes() { return TStringProperty::GetAttributes() + paDialog; }
void TVeskHeaderProperty::Edit() { EditWithStringEditor(this, true); }

}  // namespace vesk
