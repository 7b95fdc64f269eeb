// Property editors of every kind: values shown and set, value lists, errors, several objects
// at once, sub-properties and the owner-drawn looks.
#include "tests/platform/design/DesignFixture.h"

#include "platform/extctrls/Panel.h"
#include "platform/graphics/RasterImage.h"

namespace vesk::test {
namespace {

// Puts two samples and an unrelated component on one form. The form owns them through the
// constructor argument, so no test has to free them.
class PropertyEditors : public ::testing::Test {
protected:
    void SetUp() override {
        Designer = TFormDesigner::NewForm();
        A = new TSample(Designer->GetRoot());
        // Made with new and not by the designer, the components get no name of their own. They
        // need one because the Buddy editor shows and finds components by name.
        A->SetName("A");
        B = new TSample(Designer->GetRoot());
        B->SetName("B");
        Other = new TOther(Designer->GetRoot());
        Other->SetName("Other");
    }
    // Collects the entries of an editor's value list in the order in which it offers them.
    std::vector<String> Values(const IProperty& p) {
        std::vector<String> v;
        p->GetValues([&](const String& s) { v.push_back(s); });
        return v;
    }
    std::unique_ptr<TFormDesigner> Designer;
    TSample* A = nullptr;
    TSample* B = nullptr;
    TOther* Other = nullptr;
};

TEST_F(PropertyEditors, EachKindShowsAndSetsItsValue) {
    auto props = PropertiesOf({A}, Designer.get());
    // Input is looser than output: " 42 " loses its blanks, "shdark" matches whatever its case,
    // and "[shNone, shLight]" comes back in the order of the enumeration and without the blank.
    struct TCase {
        const char* Prop;
        const char* Before;
        const char* Input;
        const char* After;
    } cases[] = {
        {"Count", "0", " 42 ", "42"},
        {"Shade", "shLight", "shdark", "shDark"},
        {"Shades", "[]", "[shNone, shLight]", "[shLight,shNone]"},
        {"Flag", "False", "true", "True"},
        {"Caption", "", "Total", "Total"},
        {"Ratio", "0", "2.5", "2.5"},
        {"Color", "clWindow", "clRed", "clRed"},
        {"Buddy", "", "B", "B"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Prop);
        const IProperty& p = props.at(c.Prop);
        EXPECT_EQ(p->GetValue(), c.Before);
        // Cleared for every case, so that each SetValue has to mark the designer as modified
        // itself.
        Designer->SetModified(false);
        p->SetValue(c.Input);
        EXPECT_EQ(p->GetValue(), c.After);
        EXPECT_TRUE(Designer->GetModified());
    }
    // The text "B" was resolved to the component of that name, not merely stored.
    EXPECT_EQ(A->GetBuddy(), B);
    // An object has no text value, so its type name in parentheses stands in.
    EXPECT_EQ(props.at("Font")->GetValue(), "(TFont)");
    EXPECT_EQ(props.count("OnChange"), 0u);  // events are on their own page
}

TEST_F(PropertyEditors, NamedIntegersShowAndTakeTheirNames) {
    auto* panel = new TPanel(Designer->GetRoot());
    panel->SetName("Panel1");
    auto props = PropertiesOf({panel}, Designer.get());
    EXPECT_EQ(props.at("DragCursor")->GetValue(), "crDrag");
    props.at("Cursor")->SetValue("crHandPoint");
    EXPECT_EQ(panel->GetCursor(), crHandPoint);
    EXPECT_EQ(props.at("Cursor")->GetValue(), "crHandPoint");
    props.at("Cursor")->SetValue("-4");  // a number still does
    // The number -4 is that of crIBeam, so a cursor entered as a number is still shown by name.
    EXPECT_EQ(props.at("Cursor")->GetValue(), "crIBeam");
    // Neither a known name nor a number, so the conversion fails.
    EXPECT_THROW(props.at("Cursor")->SetValue("crNoSuchCursor"), EConvertError);
}

TEST_F(PropertyEditors, BadInputIsRefusedAndChangesNothing) {
    auto props = PropertiesOf({A}, Designer.get());
    struct TCase {
        const char* Prop;
        const char* Input;
    } cases[] = {
        {"Count", "forty"}, {"Count", "40000"},  // outside the 16-bit type
        {"Shade", "shPurple"}, {"Shades", "[shLight,shBogus]"}, {"Flag", "maybe"}, {"Ratio", "1,5,"},
        {"Color", "clNoSuchColour"}, {"Buddy", "Other"},  // not a TSample
        {"Buddy", "Nobody"},
    };
    // The range has to be checked before the setter runs: SetCount takes an int16_t, whose highest
    // value is 32767, and 40000 would arrive there as -25536. Likewise "[shLight,shBogus]" must
    // fail as a whole and not leave shLight behind.
    for (const TCase& c : cases) {
        SCOPED_TRACE(String(c.Prop) + " = " + c.Input);
        const IProperty& p = props.at(c.Prop);
        const String before = p->GetValue();
        // The kinds of editor throw different types, so only the common base is asked for.
        EXPECT_THROW(p->SetValue(c.Input), Exception);
        EXPECT_EQ(p->GetValue(), before);
    }
}

TEST_F(PropertyEditors, ValueListsAndAttributes) {
    new TSampleChild(Designer->GetRoot());  // unnamed: not offered
    auto* named = new TSampleChild(Designer->GetRoot());
    named->SetName("Child");
    auto props = PropertiesOf({A}, Designer.get());
    using V = std::vector<String>;
    EXPECT_EQ(Values(props.at("Shade")), (V{"shLight", "shDark", "shNone"}));
    EXPECT_EQ(Values(props.at("Flag")), (V{"False", "True"}));
    // A is offered as its own buddy, while Other is left out because it is no TSample.
    EXPECT_EQ(Values(props.at("Buddy")), (V{"A", "B", "Child"}));  // samples only, derived too
    EXPECT_TRUE(props.at("Shade")->GetAttributes().Contains(paValueList));
    EXPECT_TRUE(props.at("Buddy")->GetAttributes().Contains(paSortList));
    EXPECT_TRUE(props.at("Font")->GetAttributes().Contains(paSubProperties));
    EXPECT_TRUE(props.at("Shades")->GetAttributes().Contains(paSubProperties));
    EXPECT_FALSE(props.at("Count")->GetAttributes().Contains(paValueList));
    EXPECT_EQ(props.at("Buddy")->GetPropType().Name(), "TSample");
    EXPECT_EQ(props.at("Shade")->GetPropType().Name(), "TShade");
}

TEST_F(PropertyEditors, SeveralObjectsShareTheirCommonProperties) {
    A->SetCount(3);
    B->SetCount(5);
    A->SetCaption("same");
    B->SetCaption("same");
    // One editor now stands for the property in both objects, and the selection's order gives the
    // index: 0 is A, 1 is B.
    auto both = PropertiesOf({A, B}, Designer.get());
    EXPECT_EQ(both.count("Name"), 0u);  // a name belongs to one component
    ASSERT_EQ(both.count("Count"), 1u);
    // With 3 in one and 5 in the other there is no single value to show, so the text is empty.
    EXPECT_EQ(both.at("Count")->GetVisualValue(), "");  // they differ
    EXPECT_EQ(both.at("Caption")->GetVisualValue(), "same");
    EXPECT_EQ(both.at("Count")->GetComponent(1), B);
    // A single SetValue writes to both objects, after which they agree and the value shows again.
    both.at("Count")->SetValue("7");
    EXPECT_EQ(A->GetCount(), 7);
    EXPECT_EQ(B->GetCount(), 7);
    EXPECT_EQ(both.at("Count")->GetVisualValue(), "7");

    // Count of TOther is an integer of another range but the same editor: still common; the
    // sample-only properties are not.
    auto mixed = PropertiesOf({A, Other}, Designer.get());
    EXPECT_EQ(mixed.count("Count"), 1u);
    EXPECT_EQ(mixed.count("Caption"), 0u);
    // Neither class publishes Tag itself; it is common through their base, TComponent.
    EXPECT_EQ(mixed.count("Tag"), 1u);
}

TEST_F(PropertyEditors, SetElementsAndSubObjectsEditEachObjectInPlace) {
    A->SetShades({shLight});
    B->SetShades({shDark});
    auto both = PropertiesOf({A, B}, Designer.get());
    std::map<String, IProperty> elements;
    // A set opens into one Boolean editor for each element of its enumeration, named after the
    // element.
    both.at("Shades")->GetProperties([&](const IProperty& p) { elements[p->GetName()] = p; });
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements.at("shLight")->GetVisualValue(), "");  // A has it, B not
    EXPECT_EQ(elements.at("shNone")->GetVisualValue(), "False");
    // Only the one element may change in each object. A goes from {shLight} to {shLight, shNone}
    // and B from {shDark} to {shDark, shNone}; writing A's whole set to both would lose B's
    // shDark.
    elements.at("shNone")->SetValue("True");
    EXPECT_EQ(A->GetShades(), (TShades{shLight, shNone}));  // each keeps its own others
    EXPECT_EQ(B->GetShades(), (TShades{shDark, shNone}));

    std::map<String, IProperty> font;
    both.at("Font")->GetProperties([&](const IProperty& p) { font[p->GetName()] = p; });
    ASSERT_EQ(font.count("Name"), 1u);
    // The sub-editors work on the font that each sample owns, so one entry changes two separate
    // TFont objects.
    font.at("Name")->SetValue("Courier New");
    EXPECT_EQ(A->GetFont()->GetName(), "Courier New");
    EXPECT_EQ(B->GetFont()->GetName(), "Courier New");
    font.at("Style")->SetValue("[fsBold]");
    EXPECT_TRUE(B->GetFont()->GetStyle().Contains(fsBold));
}

TEST_F(PropertyEditors, ReferenceClearsWhenTheComponentGoes) {
    auto props = PropertiesOf({A}, Designer.get());
    props.at("Buddy")->SetValue("B");
    // The end of B reaches A through FreeNotification, and Notification clears the reference;
    // otherwise the editor would next read the name of a freed object.
    B->Free();
    // The fixture's pointer would dangle from here on.
    B = nullptr;
    EXPECT_EQ(props.at("Buddy")->GetValue(), "");
    // Empty text means no component and is accepted even when the reference is already null.
    props.at("Buddy")->SetValue("");
    EXPECT_EQ(A->GetBuddy(), nullptr);
}

TEST_F(PropertyEditors, EventsNameTheirHandlers) {
    auto events = PropertiesOf({A, B}, Designer.get(), tkMethods);
    // The tkMethods filter leaves just the events, OnChange and OnClick.
    ASSERT_EQ(events.size(), 2u);
    const IProperty& click = events.at("OnClick");
    click->SetValue("SharedClick");
    EXPECT_EQ(click->GetVisualValue(), "SharedClick");
    // A handler's name has to be an identifier, which blanks rule out.
    EXPECT_THROW(click->SetValue("not a name"), EPropertyError);
    std::vector<String> methods;
    click->GetValues([&](const String& s) { methods.push_back(s); });
    // Lists the form's handlers once each, though two objects share this one, and shows that the
    // refused name was not added.
    EXPECT_EQ(methods, std::vector<String>{"SharedClick"});
    // Edit makes a handler only where there is none.
    auto change = PropertiesOf({A}, Designer.get(), tkMethods).at("OnChange");
    change->Edit();
    // The new name joins the component's name and the event's name without "On": "A" and "Change".
    EXPECT_EQ(change->GetValue(), "AChange");
    click->Edit();
    EXPECT_EQ(click->GetValue(), "SharedClick");
}

TEST_F(PropertyEditors, CharAndRevert) {
    // Drops the registration below at the end of the test, so that elsewhere Letter keeps its
    // plain integer editor.
    TRegistrationScope scope;
    RegisterPropertyEditor(IntegerType(), TSample::StaticClass(), "Letter", PropertyEditorClass<TCharProperty>());
    auto props = PropertiesOf({A}, Designer.get());
    const IProperty& letter = props.at("Letter");
    EXPECT_EQ(letter->GetValue(), "A");
    // A number sign gives a character by its code. Code 9, the tab, cannot be printed, so it is
    // shown in the same form.
    letter->SetValue("#9");
    EXPECT_EQ(A->GetLetter(), 9);
    EXPECT_EQ(letter->GetValue(), "#9");
    // One character, though UTF-8 needs two bytes for it; the property takes the code point 0xE9.
    // "ab" is two characters and is refused.
    letter->SetValue("é");
    EXPECT_EQ(A->GetLetter(), 0xE9);
    EXPECT_THROW(letter->SetValue("ab"), EPropertyError);

    A->SetShade(shNone);
    // Goes back to the default given where Shade is published, which is shLight.
    props.at("Shade")->Revert();
    EXPECT_EQ(A->GetShade(), shLight);
}

// The colour editor draws a swatch left of the name; the default drawing only text.
TEST_F(PropertyEditors, OwnerDrawnColourListShowsASwatch) {
    auto props = PropertiesOf({A}, Designer.get());
    const IProperty& color = props.at("Color");
    TRasterImage image(120, 20);
    TCanvas canvas(&image);
    // White serves twice: as a background on which red stands out, and as the brush colour that
    // the editor has to restore after drawing.
    canvas.GetBrush()->SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, 120, 20});
    int width = 50;
    // Width is passed in and out: it comes in as 50 and must grow to make room for the swatch
    // beside the text.
    color->ListMeasureWidth("clRed", &canvas, width);
    EXPECT_GT(width, 50);
    color->ListDrawValue("clRed", &canvas, TRect{0, 0, 120, 20}, false);
    // Near the left edge and half-way down the row of 20, a point that lies inside the swatch.
    EXPECT_EQ(canvas.GetPixel(8, 10), clRed);
    EXPECT_EQ(canvas.GetBrush()->GetColor(), clWhite);  // put back

    // Too low a row for a swatch: text only.
    canvas.FillRect(TRect{0, 0, 120, 20});
    color->ListDrawValue("clRed", &canvas, TRect{0, 0, 120, 6}, false);
    // Half-way down the row of 6, where a swatch squeezed into it would show red.
    EXPECT_NE(canvas.GetPixel(4, 3), clRed);
}

}  // namespace
}  // namespace vesk::test
