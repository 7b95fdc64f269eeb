// Registration: which editor a property or component gets, categories, the palette, and the
// default component editor's walk over the properties.
#include "tests/platform/design/DesignFixture.h"

namespace vesk::test {
namespace {

// Distinct editor classes, to tell which registration won.
template <int N>
class TMarkedProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
};
// Each value of N makes a separate class, so the value returned here differs for each number and
// can be compared directly with what a lookup returns.
template <int N>
TPropertyEditorClass Marked() {
    return PropertyEditorClass<TMarkedProperty<N>>();
}

TEST(Registration, MostSpecificPropertyEditorWins) {
    // Declared before the first registration, so it is alive for every registration and lookup in
    // the test.
    TRegistrationScope scope;
    // Registered in this order; every one fits TSampleChild.Count.
    RegisterPropertyEditor(IntegerType(), nullptr, "", Marked<1>());                              // any integer
    RegisterPropertyEditor(IntegerType(), TSample::StaticClass(), "", Marked<2>());               // class
    RegisterPropertyEditor(IntegerType(), TSampleChild::StaticClass(), "", Marked<3>());          // derived class
    // Registered for the base class, yet expected to win for TSampleChild.Count: a matching
    // property name outweighs a nearer class.
    RegisterPropertyEditor(IntegerType(), TSample::StaticClass(), "Count", Marked<4>());          // class and name
    RegisterPropertyEditor(IntegerType(), TSample::StaticClass(), "Color", Marked<5>());
    RegisterPropertyEditor(IntegerType(), TSample::StaticClass(), "Color", Marked<6>());          // later
    // A StringType registration must not match an integer property, although its class and name
    // fit TSampleChild.Count exactly. If the type were ignored, this entry would win the first
    // case below.
    RegisterPropertyEditor(StringType(), TSampleChild::StaticClass(), "Count", Marked<7>());      // wrong type

    struct TCase {
        const TClassInfo* Class;
        const char* Prop;
        TPropertyEditorClass Expected;
    } cases[] = {
        {TSampleChild::StaticClass(), "Count", Marked<4>()},  // the name beats the derived class
        {TSampleChild::StaticClass(), "Letter", Marked<3>()},  // derived class beats base
        {TSample::StaticClass(), "Letter", Marked<2>()},
        {TSample::StaticClass(), "Color", Marked<6>()},        // later beats earlier (and the colour editor)
        {TOther::StaticClass(), "Count", Marked<1>()},        // only the class-less one fits
    };
    for (const TCase& c : cases) {
        // The cases share one EXPECT line, so the trace adds text such as "TSampleChild.Count" to
        // tell which one failed.
        SCOPED_TRACE(String(c.Class->Name) + "." + c.Prop);
        EXPECT_EQ(FindPropertyEditor(c.Class, GetPropInfo(c.Class, c.Prop)), c.Expected);
    }
    // The editor found is the one the inspector gets.
    TSampleChild child(nullptr);
    auto props = PropertiesOf({&child}, nullptr);
    // The TMarkedProperty instantiations are siblings, so this cast gives null for an editor made
    // from another number. It checks the object that was created, where the loop checked only the
    // class that was looked up.
    EXPECT_NE(dynamic_cast<TMarkedProperty<4>*>(props.at("Count").get()), nullptr);
}

TEST(Registration, ClassPropertyTypesFitDerivedClasses) {
    TRegistrationScope scope;
    // This wide registration fits Font and Buddy as well, so the two expectations below show that
    // it gives way to a nearer class type.
    RegisterPropertyEditor(ClassPropType(TPersistent::StaticClass()), nullptr, "", Marked<1>());
    RegisterPropertyEditor(ClassPropTypeOf<TFont>(), nullptr, "", Marked<2>());
    RegisterPropertyEditor(ClassPropType(TComponent::StaticClass()), nullptr, "", Marked<3>());
    const TClassInfo* s = TSample::StaticClass();
    EXPECT_EQ(FindPropertyEditor(s, GetPropInfo(s, "Font")), Marked<2>());  // the nearer type
    EXPECT_EQ(FindPropertyEditor(s, GetPropInfo(s, "Buddy")), Marked<3>());
    // None of the three registrations fits Caption, and the lookup says so with a null result.
    EXPECT_EQ(FindPropertyEditor(s, GetPropInfo(s, "Caption")), nullptr);
}

// Each of these editors answers with its own letter, which identifies the registration that was
// used. The one verb announced here is inherited by the two classes below, which override only the
// text.
class TEditorA : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    int GetVerbCount() override { return 1; }
    String GetVerb(int) override { return "A"; }
};
class TEditorB : public TEditorA {
public:
    using TEditorA::TEditorA;
    String GetVerb(int) override { return "B"; }
};
class TEditorC : public TEditorA {
public:
    using TEditorA::TEditorA;
    String GetVerb(int) override { return "C"; }
};

TEST(Registration, ComponentEditorOfTheNearestClassLatestFirst) {
    TRegistrationScope scope;
    RegisterComponentEditor(TSample::StaticClass(), ComponentEditorClass<TEditorA>());
    // Two editors for the same class: TEditorC is registered last and so is the one TSampleChild
    // gets. TEditorA also fits through the base class but is further away.
    RegisterComponentEditor(TSampleChild::StaticClass(), ComponentEditorClass<TEditorB>());
    RegisterComponentEditor(TSampleChild::StaticClass(), ComponentEditorClass<TEditorC>());
    TSample base(nullptr);
    TSampleChild child(nullptr);
    TOther other(nullptr);
    // The derived class's registrations do not reach up to TSample, so the base still gets
    // TEditorA.
    EXPECT_EQ(GetComponentEditor(&base, nullptr)->GetVerb(0), "A");
    EXPECT_EQ(GetComponentEditor(&child, nullptr)->GetVerb(0), "C");
    auto plain = GetComponentEditor(&other, nullptr);
    EXPECT_NE(dynamic_cast<TDefaultEditor*>(plain.get()), nullptr);
    // TEditorA derives from TDefaultEditor too and would pass the cast above. The verb count of 0
    // is what rules it out, since TEditorA reports 1.
    EXPECT_EQ(plain->GetVerbCount(), 0);
}

TEST(Registration, CategoriesFollowTheClassAndKeepTheirOrder) {
    TRegistrationScope scope;
    RegisterPropertiesInCategory("Visual", TSample::StaticClass(), {"Color", "Font"});
    // The lower-case "count" must be found by the query for "Count" below, so property names are
    // matched without regard to case.
    RegisterPropertiesInCategory("Layout", TSampleChild::StaticClass(), {"count"});
    RegisterPropertiesInCategory("Samples", TSample::StaticClass(), {"Count", "Color"});
    using V = std::vector<String>;
    // Categories come in the order they were registered, and those of TSample apply to the derived
    // class as well.
    EXPECT_EQ(GetPropertyCategories(TSampleChild::StaticClass(), "Color"), (V{"Visual", "Samples"}));
    EXPECT_EQ(GetPropertyCategories(TSampleChild::StaticClass(), "Count"), (V{"Layout", "Samples"}));
    // Layout was registered for TSampleChild, so the base class sees just its own category.
    EXPECT_EQ(GetPropertyCategories(TSample::StaticClass(), "Count"), (V{"Samples"}));
    EXPECT_EQ(GetPropertyCategories(TOther::StaticClass(), "Count"), V{});
}

TEST(Registration, PalettePagesInFirstNamedOrder) {
    TRegistrationScope scope;
    RegisterComponents("Zeta", {TSample::StaticClass()});
    RegisterComponents("Alpha", {TOther::StaticClass()});
    // Naming Zeta again extends the existing page instead of opening a second one. TSample is
    // repeated here but must stay listed once, in its first place, with TSampleChild after it.
    RegisterComponents("Zeta", {TSampleChild::StaticClass(), TSample::StaticClass()});
    std::vector<TPalettePage> mine;
    // Other pages are filtered out, so whatever else is on the palette cannot shift the indexes
    // checked below.
    for (const TPalettePage& p : GetPalettePages())
        if (p.Name == "Zeta" || p.Name == "Alpha") mine.push_back(p);
    // A fatal check, because the lines below index both elements.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].Name, "Zeta");
    EXPECT_EQ(mine[0].Classes, (std::vector<const TClassInfo*>{TSample::StaticClass(), TSampleChild::StaticClass()}));
    EXPECT_EQ(mine[1].Name, "Alpha");
}

// Stops at Shade, as a grid's editor stops at Columns.
class TStoppingEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    // Names are recorded before the decision to stop, so the property that ends the walk is the
    // last entry.
    std::vector<String> Seen;

protected:
    // Continue is passed by reference, and setting it to false ends the walk. For the other
    // properties the inherited method still runs, so the default handling is cut short and not
    // replaced.
    void EditProperty(const IProperty& Prop, bool& Continue) override {
        Seen.push_back(Prop->GetName());
        if (SameText(Prop->GetName(), "shade")) Continue = false;
        else TDefaultEditor::EditProperty(Prop, Continue);
    }
};

TEST(Registration, DefaultEditWalksPropertiesUntilStoppedElseMakesTheBestHandler) {
    auto designer = TFormDesigner::NewForm();
    auto* sample = new TSample(designer->GetRoot());
    // The handler name expected below is built from this: "Sample1" plus "OnChange" without its
    // "On" gives "Sample1Change".
    sample->SetName("Sample1");

    TStoppingEditor stopping(sample, designer.get());
    stopping.Edit();
    EXPECT_EQ(stopping.Seen, (std::vector<String>{"Name", "Tag", "Count", "Shade"}));
    const TPropInfo* onChange = GetPropInfo(sample, "OnChange");
    // An empty name means no handler is assigned: a walk that was stopped must not create one.
    EXPECT_EQ(designer->GetMethodName(sample, onChange), "");

    // Nobody stops: OnChange ranks above OnClick and gets a handler.
    TDefaultEditor plain(sample, designer.get());
    plain.Edit();
    EXPECT_EQ(designer->GetMethodName(sample, onChange), "Sample1Change");
    // One Edit makes one handler, so OnClick stays empty although it was a candidate.
    EXPECT_EQ(designer->GetMethodName(sample, GetPropInfo(sample, "OnClick")), "");
}

}  // namespace
}  // namespace vesk::test
