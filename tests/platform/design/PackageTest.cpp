// Design packages: a package is loaded, its component used through its editors and its
// registrations, and unloaded without a trace; packages that fail leave the environment working.
#include "tests/platform/design/DesignFixture.h"

#include <fstream>

#include "platform/design/DesignPackages.h"

namespace vesk::test {
namespace {

class DesignPackages : public ::testing::Test {
protected:
    void TearDown() override { UnloadAllDesignPackages(); }
    static bool OnPalette(const String& Page) {
        for (const TPalettePage& p : GetPalettePages())
            if (p.Name == Page) return true;
        return false;
    }
};

TEST_F(DesignPackages, LoadedPackageServesTheDesignerAndUnloadsCleanly) {
    const TDesignPackage& package = LoadDesignPackage(VESK_GAUGE_PACKAGE);
    EXPECT_EQ(&LoadDesignPackage(VESK_GAUGE_PACKAGE), &package);  // once
    ASSERT_TRUE(OnPalette("Samples"));
    const TClassInfo* gauge = GetClass("TSampleGauge");
    ASSERT_NE(gauge, nullptr);
    {
        auto designer = TFormDesigner::NewForm();
        TComponent* g = designer->CreateComponent(gauge, nullptr, TRect{});
        EXPECT_EQ(g->GetName(), "SampleGauge1");

        // Its component editor: verbs, and Edit on a double-click.
        auto editor = GetComponentEditor(g, designer.get());
        ASSERT_EQ(editor->GetVerbCount(), 2);
        EXPECT_EQ(editor->GetVerb(1), "Empty");
        editor->Edit();
        EXPECT_EQ(GetPropValue(g, "Progress"), "100");
        editor->ExecuteVerb(1);
        EXPECT_EQ(GetPropValue(g, "Progress"), "0");

        // Its property editor and category.
        auto props = PropertiesOf({g}, designer.get());
        std::vector<String> steps;
        props.at("Progress")->GetValues([&](const String& s) { steps.push_back(s); });
        EXPECT_EQ(steps.size(), 5u);
        EXPECT_TRUE(props.at("Progress")->GetAttributes().Contains(paValueList));
        EXPECT_EQ(GetPropertyCategories(gauge, "Progress"), std::vector<String>{"Gauge"});

        // It is saved and read back like any component.
        const String text = designer->SaveText();
        EXPECT_NE(TFormDesigner::Open(text)->GetComponent("SampleGauge1"), nullptr);
    }
    UnloadDesignPackage(package.Id);
    EXPECT_FALSE(OnPalette("Samples"));
    EXPECT_EQ(GetClass("TSampleGauge"), nullptr);
    EXPECT_TRUE(LoadedDesignPackages().empty());
    // And loads again.
    LoadDesignPackage(VESK_GAUGE_PACKAGE);
    EXPECT_NE(GetClass("TSampleGauge"), nullptr);
}

// The package's code must outlive its components: unloading waits until they are gone.
TEST_F(DesignPackages, APackageWhoseComponentsLiveIsNotUnloaded) {
    const TDesignPackage& package = LoadDesignPackage(VESK_GAUGE_PACKAGE);
    const int id = package.Id;
    auto* form = new TForm(Application);
    TComponent* gauge = GetClass("TSampleGauge")->NewComponent(form);
    gauge->SetName("Gauge1");
    try {
        UnloadDesignPackage(id);
        ADD_FAILURE() << "unloaded under a live component";
    } catch (const EPackageError& e) {
        EXPECT_NE(String(e.what()).find("Gauge1 (TSampleGauge)"), String::npos) << e.what();
    }
    EXPECT_EQ(LoadedDesignPackages().size(), 1u);
    EXPECT_NE(GetClass("TSampleGauge"), nullptr);
    form->Free();
    UnloadDesignPackage(id);
    EXPECT_TRUE(LoadedDesignPackages().empty());
}

TEST_F(DesignPackages, FailuresAreReportedAndLeaveNothingBehind) {
    TTempDir dir;
    const String notALibrary = dir.Path() + "/notes.so";
    std::ofstream(notALibrary) << "not a library";
    struct TCase {
        String File;
        const char* Reason;
    } cases[] = {
        {VESK_FAILING_PACKAGE, "registration failed: the gauge library is missing"},
        {VESK_NO_ENTRY_LIBRARY, "not a design package"},
        {notALibrary, "notes.so"},
        {dir.Path() + "/missing.so", "no such file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        try {
            LoadDesignPackage(c.File);
            ADD_FAILURE() << "loaded";
        } catch (const EPackageError& e) {
            EXPECT_NE(String(e.what()).find(c.Reason), String::npos) << e.what();
        }
    }
    EXPECT_FALSE(OnPalette("Broken"));  // registered before it failed, and gone
    EXPECT_TRUE(LoadedDesignPackages().empty());

    // A list goes on after a failure.
    const auto errors = LoadDesignPackages({VESK_FAILING_PACKAGE, VESK_GAUGE_PACKAGE});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(OnPalette("Samples"));
}

}  // namespace
}  // namespace vesk::test
