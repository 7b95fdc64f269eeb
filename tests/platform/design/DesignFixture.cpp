/*
 * Publishes the properties of the sample components that the design tests edit, and implements the
 * helpers around them. The current registration package and XDG_CONFIG_HOME belong to the whole
 * process, so two scope classes change them on construction and put them back on destruction.
 * PropertiesOf gathers the editors that GetComponentProperties hands out one by one into a map,
 * and the recording window turns the notices of its own designer into lines that a test can
 * compare.
 */
#include "tests/platform/design/DesignFixture.h"

#include <cstdlib>
#include <filesystem>

namespace vesk::test {

const TEnumInfo kShadeInfo("TShade", {"shLight", "shDark", "shNone"});

VESK_IMPLEMENT_CLASS(TSample);
VESK_IMPLEMENT_CLASS(TSampleChild);
VESK_IMPLEMENT_CLASS(TOther);

VESK_PUBLISH(TSample) {
    Prop.Integer("Count", &TSample::GetCount, &TSample::SetCount).Default(0);
    Prop.Enum("Shade", kShadeInfo, &TSample::GetShade, &TSample::SetShade).Default(shLight);
    Prop.Set("Shades", kShadeInfo, &TSample::GetShades, &TSample::SetShades).Default(0);
    Prop.Boolean("Flag", &TSample::GetFlag, &TSample::SetFlag).Default(false);
    Prop.Str("Caption", &TSample::GetCaption, &TSample::SetCaption);
    Prop.Float("Ratio", &TSample::GetRatio, &TSample::SetRatio);
    // Published as a plain integer; a test that wants it edited as a character registers
    // TCharProperty for it.
    Prop.Integer("Letter", &TSample::GetLetter, &TSample::SetLetter);
    Prop.Integer("Color", &TSample::GetColor, &TSample::SetColor);
    Prop.Object("Font", &TSample::GetFont, &TSample::SetFont);
    Prop.Component("Buddy", &TSample::GetBuddy, &TSample::SetBuddy);
    Prop.Event("OnChange");
    Prop.Event("OnClick");
}

VESK_PUBLISH(TOther) { Prop.Integer("Count", &TOther::GetCount, &TOther::SetCount).Default(0); }

TSample::TSample(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}
TSample::~TSample() = default;

void TSample::SetBuddy(TSample* v) {
    if (FBuddy == v) return;
    FBuddy = v;
    // The reference does not own v, so v has to report its own end for Notification to clear
    // FBuddy in time.
    if (v) v->FreeNotification(this);
}

void TSample::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Notices about other components arrive here too, among them a former buddy, whose request
    // SetBuddy never withdraws; the comparison keeps the current reference.
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

namespace {
// Counts up and never goes back, so ending one scope cannot drop the registrations of another.
int gNextScopePackage = 1000;
}

TRegistrationScope::TRegistrationScope() : FSaved(CurrentRegistrationPackage()), FPackage(gNextScopePackage++) {
    SetCurrentRegistrationPackage(FPackage);
}
TRegistrationScope::~TRegistrationScope() {
    // Puts back what was current at construction, so nested scopes must end in reverse order.
    SetCurrentRegistrationPackage(FSaved);
    UnregisterPackageItems(FPackage);
}

TTempDir::TTempDir() {
    String pattern = (std::filesystem::temp_directory_path() / "vesk-design-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, which is why FPath is taken from pattern
    // only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    FPath = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        // Tells a variable that was unset from one that was set but empty, so the destructor knows
        // whether to restore or unset it.
        FHadConfig = true;
        FOldConfig = old;
    }
    setenv("XDG_CONFIG_HOME", (FPath + "/config").c_str(), 1);
}
TTempDir::~TTempDir() {
    if (FHadConfig) setenv("XDG_CONFIG_HOME", FOldConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::filesystem::remove_all(FPath, ec);
}

std::map<String, IProperty> PropertiesOf(const TDesignerSelections& Selection, IDesigner* Designer, TPropKinds Filter) {
    std::map<String, IProperty> props;
    GetComponentProperties(Selection, Filter, Designer, [&](const IProperty& p) { props[p->GetName()] = p; });
    return props;
}

TRecordingWindow::TRecordingWindow(IDesigner* ADesigner) : TDesignWindow(nullptr) { SetDesigner(ADesigner); }

namespace {
String NameOf(TPersistent* p) {
    auto* c = dynamic_cast<TComponent*>(p);
    return c ? c->GetName() : String("?");
}
}  // namespace

void TRecordingWindow::ItemDeleted(IDesigner* ADesigner, TPersistent* Item) {
    if (ADesigner == GetDesigner()) Log.push_back("deleted " + NameOf(Item));
}
void TRecordingWindow::ItemInserted(IDesigner* ADesigner, TPersistent* Item) {
    if (ADesigner == GetDesigner()) Log.push_back("inserted " + NameOf(Item));
}
void TRecordingWindow::ItemsModified(IDesigner* ADesigner) {
    if (ADesigner == GetDesigner()) Log.push_back("modified");
}
void TRecordingWindow::SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) {
    if (ADesigner != GetDesigner()) return;
    String s = "selected";
    for (TPersistent* p : ASelection.Items()) s += " " + NameOf(p);
    Log.push_back(s);
}
void TRecordingWindow::DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
    // Logged before the base class handles the closing: by the end of it the window has let go of
    // its designer, and the comparison would fail.
    if (ADesigner == GetDesigner()) Log.push_back("closed");
    TDesignWindow::DesignerClosed(ADesigner, AGoingDormant);
}

}  // namespace vesk::test
