// Form classes built from their compiled-in resources: components created, fields and handlers
// bound by name, the platform's loading order, and each kind of damaged resource.
#include <gtest/gtest.h>

#include "platform/classes/FilerStrings.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/FormText.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"

namespace vesk::test {

namespace {

// Shared by the button and form classes below, which add their names as they load; SetUp empties
// it, or names from an earlier test would remain.
std::vector<String> GLoadedLog;

class TProbeButton : public TWinControl {
    VESK_CLASS(TProbeButton, TWinControl)
public:
    explicit TProbeButton(TComponent* AOwner) : TWinControl(AOwner) {}
    // Lets a test click the button directly, without mouse messages.
    void Press() { Click(); }

protected:
    void Loaded() override {
        TWinControl::Loaded();
        GLoadedLog.push_back(GetName());
    }
};
VESK_IMPLEMENT_CLASS(TProbeButton);

// These names are what form text and the property functions use to reach the members; the OnClick
// lines in the resource texts below rely on the event published here.
VESK_PUBLISH(TProbeButton) {
    Prop.Integer("Left", &TProbeButton::GetLeft, &TProbeButton::SetLeft);
    Prop.Integer("Top", &TProbeButton::GetTop, &TProbeButton::SetTop);
    Prop.Integer("Width", &TProbeButton::GetWidth, &TProbeButton::SetWidth);
    Prop.Integer("Height", &TProbeButton::GetHeight, &TProbeButton::SetHeight);
    Prop.Str("Caption", &TProbeButton::GetCaption, &TProbeButton::SetCaption);
    Prop.Event("OnClick", &TProbeButton::OnClick);
    Prop.Event("OnKeyDown", &TProbeButton::OnKeyDown);
}

class TPickForm : public TForm {
    VESK_CLASS(TPickForm, TForm)
public:
    // The default member values are set before this body runs, so what the resource binds stays in
    // place. Reading from the base constructor would be too early: OkButton and Created would be
    // reset afterwards.
    explicit TPickForm(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }
    TProbeButton* OkButton = nullptr;
    std::vector<String> Clicks;
    int Created = 0;
    // Sender is cast without a check, so the handler must be bound to components only.
    void OkButtonClick(TObject* Sender) { Clicks.push_back(static_cast<TComponent*>(Sender)->GetName()); }
    void FormCreate(TObject*) { ++Created; }
    void WrongShape(TObject*, int) {}

protected:
    void Loaded() override {
        TForm::Loaded();
        GLoadedLog.push_back(GetName());
    }
};
VESK_IMPLEMENT_CLASS(TPickForm);

// Field ties a component's name to a member pointer, Method ties a handler's name to a member
// function. A handler that is not listed here cannot be found from a resource.
VESK_PUBLISH(TPickForm) {
    Prop.Field("OkButton", &TPickForm::OkButton);
    Prop.Method("OkButtonClick", &TPickForm::OkButtonClick);
    Prop.Method("FormCreate", &TPickForm::FormCreate);
    Prop.Method("WrongShape", &TPickForm::WrongShape);
}

// A form class whose resource each case below replaces with a damaged one.
class TBrokenForm : public TForm {
    VESK_CLASS(TBrokenForm, TForm)
public:
    explicit TBrokenForm(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }
    TProbeButton* OkButton = nullptr;
    void OkButtonClick(TObject*) {}
    // Published although it takes an extra int, so that the lookup by name succeeds and the
    // failure comes from the signature.
    void WrongShape(TObject*, int) {}
};
VESK_IMPLEMENT_CLASS(TBrokenForm);

VESK_PUBLISH(TBrokenForm) {
    Prop.Field("OkButton", &TBrokenForm::OkButton);
    Prop.Method("OkButtonClick", &TBrokenForm::OkButtonClick);
    Prop.Method("WrongShape", &TBrokenForm::WrongShape);
}

// A form class with fields and no resource at all.
class TBareForm : public TForm {
    VESK_CLASS(TBareForm, TForm)
public:
    explicit TBareForm(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }
    TProbeButton* OkButton = nullptr;
};
VESK_IMPLEMENT_CLASS(TBareForm);

// The published field gives the form something to bind, so constructing it without a resource has
// to raise an error.
VESK_PUBLISH(TBareForm) { Prop.Field("OkButton", &TBareForm::OkButton); }

}  // namespace

// Forms in these tests are created under Owner, and deleting it in TearDown frees the ones still
// alive. Owner also lets a test count what a failed constructor left behind.
class FormResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        GLoadedLog.clear();
        Owner = new TComponent(nullptr);
    }
    void TearDown() override { delete Owner; }
    TComponent* Owner = nullptr;
};

TEST_F(FormResourceTest, TheResourceBuildsTheFormAndBindsFieldsAndHandlersByName) {
    auto* form = new TPickForm(Owner);
    EXPECT_EQ(form->GetName(), "PickForm");
    EXPECT_EQ(form->GetCaption(), "Pick one");
    EXPECT_EQ(form->GetBoundsRect(), Bounds(10, 20, 300, 200));
    ASSERT_NE(form->OkButton, nullptr);
    // The field must hold the very component that the lookup by name finds, not a copy.
    EXPECT_EQ(form->OkButton, form->FindComponent("OkButton"));
    EXPECT_EQ(form->OkButton->GetParent(), form);
    EXPECT_EQ(form->OkButton->GetCaption(), "OK");
    EXPECT_EQ(form->Created, 1);  // OnCreate, bound from the resource, ran as the form loaded

    // Two components share one handler; Sender tells them apart.
    form->OkButton->Press();
    // Note has no field in the class, so it is reached by name. The cast is unchecked and relies
    // on the resource making it a TProbeButton.
    static_cast<TProbeButton*>(form->FindComponent("Note"))->Press();
    EXPECT_EQ(form->Clicks, (std::vector<String>{"OkButton", "Note"}));

    // The root loads first, then its components in the order they were read.
    EXPECT_EQ(GLoadedLog, (std::vector<String>{"PickForm", "OkButton", "Note"}));
}

TEST_F(FormResourceTest, WritingTheFormWritesTheHandlersNamesBack) {
    auto* form = new TPickForm(Owner);
    const String text = WriteComponentText(form);
    EXPECT_NE(text.find("OnClick = OkButtonClick"), String::npos) << text;
    EXPECT_NE(text.find("OnCreate = FormCreate"), String::npos) << text;

    // A lambda is not a method: it is not written, and what was bound by name is gone.
    form->OkButton->OnClick = [](TObject*) {};
    const String after = WriteComponentText(form);
    // Searching from the front and from the back meets at the same place only if the text occurs
    // at most once. Before the lambda, both OkButton and Note used this handler.
    EXPECT_EQ(after.find("OnClick = OkButtonClick"), after.rfind("OnClick = OkButtonClick")) << after;  // Note's only
    EXPECT_EQ(GetPropValue(form->OkButton, "OnClick"), "");
    // Assigning a name binds the event again, and reading it gives the name back.
    SetPropValue(form->OkButton, "OnClick", "OkButtonClick");
    EXPECT_EQ(GetPropValue(form->OkButton, "OnClick"), "OkButtonClick");
    EXPECT_THROW(SetPropValue(form->OkButton, "OnClick", "NoSuchMethod"), EPropertyError);
    // This method exists, unlike the one above, but its parameters do not fit the event; both
    // mistakes raise the same kind of error.
    EXPECT_THROW(SetPropValue(form->OkButton, "OnClick", "WrongShape"), EPropertyError);
}

TEST_F(FormResourceTest, ASecondInstanceGetsItsOwnNameAndAFreedComponentLeavesItsField) {
    auto* first = new TPickForm(Owner);
    auto* second = new TPickForm(Owner);
    EXPECT_EQ(first->GetName(), "PickForm");
    // Both forms have the same owner, so the second one's name from the resource is already taken
    // and gets a suffix.
    EXPECT_EQ(second->GetName(), "PickForm_1");
    ASSERT_NE(second->OkButton, first->OkButton);

    delete second->OkButton;
    EXPECT_EQ(second->OkButton, nullptr);
    // Deleting the second form's button clears that form's field only; the first form keeps its
    // own button.
    EXPECT_NE(first->OkButton, nullptr);
}

TEST_F(FormResourceTest, DamagedOrMismatchedResourcesRaiseReadErrorsThatNameTheProblem) {
    struct Case {
        const char* What;
        const char* Text;
        const char* Message;  // a part of the error's text
    };
    // Each text has one thing wrong and the message must say which. In the third row the component
    // is called Other, so the published OkButton field stays unfilled. In the unknown method row
    // OkClick is asked for where the class has OkButtonClick. The last row lacks both closing
    // words, and only a fragment of the parser's message is compared.
    const Case cases[] = {
        {"unknown class", "object BrokenForm: TBrokenForm\n object OkButton: TNoSuchButton\n end\nend\n",
         "Class TNoSuchButton not found"},
        {"field of another class", "object BrokenForm: TBrokenForm\n object OkButton: TForm\n end\nend\n",
         "Field TBrokenForm.OkButton is a TProbeButton, but the component OkButton is a TForm"},
        {"field without a component", "object BrokenForm: TBrokenForm\n object Other: TProbeButton\n end\nend\n",
         "Field TBrokenForm.OkButton has no component in the form resource"},
        {"unknown method",
         "object BrokenForm: TBrokenForm\n object OkButton: TProbeButton\n  OnClick = OkClick\n end\nend\n",
         "Error reading OkButton.OnClick: Method TBrokenForm.OkClick not found"},
        {"method of another shape",
         "object BrokenForm: TBrokenForm\n object OkButton: TProbeButton\n  OnClick = WrongShape\n end\nend\n",
         "Method WrongShape does not fit event OnClick"},
        {"resource of another class", "object PickForm: TPickForm\nend\n",
         "The form resource of TBrokenForm holds a TPickForm"},
        {"unknown property", "object BrokenForm: TBrokenForm\n Colour = 5\nend\n", "Property Colour does not exist"},
        {"damaged text", "object BrokenForm: TBrokenForm\n object OkButton: TProbeButton\n", "expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Registering under the same class name puts this case's text in place of the previous
        // one. The length leaves out the terminating zero.
        RegisterFormResource("TBrokenForm", reinterpret_cast<const unsigned char*>(c.Text), strlen(c.Text));
        try {
            // The constructor is expected to throw, so there is no pointer to keep; arriving at
            // the next line is itself the failure.
            new TBrokenForm(Owner);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(c.Message), String::npos) << e.Message();
        }
        // Nothing of the failed form is left behind.
        EXPECT_EQ(Owner->GetComponentCount(), 0);
    }
    EXPECT_THROW(new TBareForm(Owner), EReadError);
}

}  // namespace vesk::test
