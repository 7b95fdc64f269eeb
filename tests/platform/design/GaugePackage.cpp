// A small design package for the tests: a gauge component with a component editor, a property
// editor for its progress and its own property category.
#include "platform/controls/Controls.h"
#include "platform/design/DesignEditors.h"
#include "platform/design/DesignPackages.h"

namespace vesk {

class TSampleGauge : public TCustomControl {
    VESK_CLASS(TSampleGauge, TCustomControl)
public:
    explicit TSampleGauge(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 120, 20); }
    Integer GetProgress() const { return FProgress; }
    void SetProgress(Integer v) { FProgress = v < 0 ? 0 : (v > 100 ? 100 : v); }

private:
    Integer FProgress = 0;
};

VESK_IMPLEMENT_CLASS(TSampleGauge);
VESK_PUBLISH(TSampleGauge) {
    Prop.Integer("Progress", &TSampleGauge::GetProgress, &TSampleGauge::SetProgress).Default(0);
    Prop.Integer("Width", &TSampleGauge::GetWidth, &TSampleGauge::SetWidth);
}

// "Fill" sets the progress to 100, "Empty" to 0; a double-click fills.
class TSampleGaugeEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    int GetVerbCount() override { return 2; }
    String GetVerb(int Index) override { return Index == 0 ? "Fill" : Index == 1 ? "Empty" : ""; }
    void ExecuteVerb(int Index) override {
        static_cast<TSampleGauge*>(Component())->SetProgress(Index == 0 ? 100 : 0);
        Designer()->Modified();
    }
    void Edit() override { ExecuteVerb(0); }
};

// Progress in steps of a quarter.
class TSampleProgressProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override { return TIntegerProperty::GetAttributes() + paValueList; }
    void GetValues(const TGetStrProc& Proc) override {
        for (const char* v : {"0", "25", "50", "75", "100"}) Proc(v);
    }
};

}  // namespace vesk

using namespace vesk;

VESK_DESIGN_PACKAGE {
    RegisterComponents("Samples", {TSampleGauge::StaticClass()});
    RegisterComponentEditor(TSampleGauge::StaticClass(), ComponentEditorClass<TSampleGaugeEditor>());
    RegisterPropertyEditor(IntegerType(), TSampleGauge::StaticClass(), "Progress",
                           PropertyEditorClass<TSampleProgressProperty>());
    RegisterPropertiesInCategory("Gauge", TSampleGauge::StaticClass(), {"Progress"});
}
