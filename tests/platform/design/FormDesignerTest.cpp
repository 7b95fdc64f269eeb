// The form designer: new and saved forms, components, names, selection, clipboard, deletion,
// event names, the design windows' notifications and the hooks of designed components.
#include "tests/platform/design/DesignFixture.h"

#include "platform/classes/FormText.h"
#include "platform/comctrls/ComCtrls.h"
#include "platform/controls/Clipbrd.h"
#include "platform/grids/Grids.h"

namespace vesk::test {
namespace {

// Gives each test a new form, with a recording window already attached to its designer, so the log
// starts before the first component is made.
class FormDesigner : public ::testing::Test {
protected:
    void SetUp() override {
        // Form text names classes as strings, so pasting and reopening need TSample registered to
        // create it again.
        RegisterClassInfo(TSample::StaticClass());
        Designer = TFormDesigner::NewForm();
        Form = static_cast<TForm*>(Designer->GetRoot());
        Window = new TRecordingWindow(Designer.get());
    }
    void TearDown() override {
        // The window goes while its designer still exists. A test that has reset the designer
        // itself leaves the second line with nothing to do.
        if (Window) Window->Free();
        Designer.reset();
    }
    TSample* NewSample() {
        return static_cast<TSample*>(Designer->CreateComponent(TSample::StaticClass(), nullptr, TRect{}));
    }
    std::unique_ptr<TFormDesigner> Designer;
    TForm* Form = nullptr;
    TRecordingWindow* Window = nullptr;
};

TEST_F(FormDesigner, NewComponentsAreDesignedNamedUniquelyAndSelected) {
    EXPECT_EQ(Form->GetName(), "Form1");
    EXPECT_TRUE(Form->GetComponentState().Contains(csDesigning));
    EXPECT_EQ(Form->GetDesigner(), Designer.get());
    TSample* a = NewSample();
    TSample* b = NewSample();
    EXPECT_EQ(a->GetName(), "Sample1");
    EXPECT_EQ(b->GetName(), "Sample2");
    EXPECT_TRUE(b->GetComponentState().Contains(csDesigning));
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{b}));
    EXPECT_TRUE(Designer->GetModified());
    // Each creation gives three notices in a fixed order: inserted, modified, selected. The
    // component already has its name at the first of them.
    EXPECT_EQ(Window->Log, (std::vector<String>{"inserted Sample1", "modified", "selected Sample1", "inserted Sample2",
                                                "modified", "selected Sample2"}));

    struct TCase {
        const char* Base;
        const char* Unique;
    } cases[] = {{"TSample", "Sample3"}, {"Sample7", "Sample3"}, {"TVeskDBGrid", "VeskDBGrid1"},
                 {"Form", "Form2"}, {"", "Component1"}};
    // The leading T and any trailing digits come off the base, then a free number is added:
    // "Sample7" becomes "Sample", and with 1 and 2 taken the result is "Sample3". "Form" gives
    // "Form2" because the root is Form1, and an empty base falls back to "Component".
    for (const TCase& c : cases) EXPECT_EQ(Designer->UniqueName(c.Base), c.Unique) << c.Base;
    // Lookup by name ignores case and finds the root as well as the components on it.
    EXPECT_EQ(Designer->GetComponent("sample2"), b);
    EXPECT_EQ(Designer->GetComponent("FORM1"), Form);
}

TEST_F(FormDesigner, ControlsGoIntoTheirParentAtTheirBounds) {
    // With a null parent the control lands on the form itself.
    auto* grid = static_cast<TStringGrid*>(Designer->CreateComponent(TStringGrid::StaticClass(), nullptr, TRect{8, 16, 208, 116}));
    EXPECT_EQ(grid->GetParent(), Form);
    EXPECT_EQ(grid->GetBoundsRect(), (TRect{8, 16, 208, 116}));
    // A grid changed with the mouse at design time tells the designer.
    Designer->SetModified(false);
    // CreateComponent has to set this handler, as the test never does; ASSERT stops here rather
    // than calling an empty one.
    ASSERT_TRUE(grid->OnDesignerModified);
    grid->OnDesignerModified(grid);
    EXPECT_TRUE(Designer->GetModified());
}

TEST_F(FormDesigner, CopyPasteRenamesAndKeepsReferencesAmongThePasted) {
    TSample* a = NewSample();
    TSample* b = NewSample();
    TSample* outside = NewSample();
    a->SetBuddy(b);
    // One reference stays inside the copied pair and one leads out of it, so the paste has to
    // treat the two differently.
    b->SetBuddy(outside);
    a->SetCount(12);
    // TSample has no setter for its events; the handler's name is given through the event's editor
    // and kept by the designer.
    PropertiesOf({a}, Designer.get(), tkMethods).at("OnClick")->SetValue("SampleClick");
    Designer->SetSelection({a, b});
    Designer->CopySelection();
    EXPECT_TRUE(Designer->ClipboardComponents());
    EXPECT_NE(Clipboard()->GetAsText().find("object Sample1: TSample"), String::npos);

    Window->Log.clear();
    Designer->PasteSelection();
    // Sample1 to Sample3 are taken, so the copies become Sample4 and Sample5, in the order of the
    // selection.
    auto* a2 = dynamic_cast<TSample*>(Designer->GetComponent("Sample4"));
    auto* b2 = dynamic_cast<TSample*>(Designer->GetComponent("Sample5"));
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->GetCount(), 12);
    EXPECT_EQ(a2->GetBuddy(), b2);         // the copy follows the copy
    EXPECT_EQ(b2->GetBuddy(), outside);    // and keeps what was outside the copy
    EXPECT_TRUE(a2->GetComponentState().Contains(csDesigning));
    EXPECT_EQ(Designer->GetMethodName(a2, GetPropInfo(a2, "OnClick")), "SampleClick");  // handlers come along
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{a2, b2}));
    EXPECT_EQ(Window->Log.front(), "inserted Sample4");

    Clipboard()->SetAsText("just some text");
    EXPECT_FALSE(Designer->ClipboardComponents());
    Designer->PasteSelection();  // nothing happens
    // Three originals and two copies; the plain text on the clipboard added nothing.
    EXPECT_EQ(Form->GetComponentCount(), 5);
}

TEST_F(FormDesigner, CutAndDeleteFreeTheSelectionAndFallBackToTheForm) {
    TSample* a = NewSample();
    TSample* b = NewSample();
    b->SetBuddy(a);
    Designer->SetSelection({a});
    Window->Log.clear();
    Designer->CutSelection();
    EXPECT_EQ(Designer->GetComponent("Sample1"), nullptr);
    EXPECT_EQ(b->GetBuddy(), nullptr);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{Form}));
    EXPECT_EQ(Window->Log.front(), "deleted Sample1");
    Designer->PasteSelection();
    EXPECT_NE(Designer->GetComponent("Sample1"), nullptr);  // the name was free again

    // Freed by someone else: off the selection all the same.
    Designer->SetSelection({b});
    b->Free();
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{Form}));
    // The form is never deleted.
    Designer->DeleteSelection();
    EXPECT_EQ(Designer->GetRoot(), Form);

    // Selected collection items (a list's columns) go, and their collection is selected.
    auto* list = static_cast<TListView*>(Designer->CreateComponent(TListView::StaticClass(), nullptr, TRect{0, 0, 100, 80}));
    TListColumns* columns = list->GetColumns();
    TListColumn* kept = nullptr;
    for (int i = 0; i < 3; ++i) {
        TListColumn* c = columns->Add();
        c->SetCaption(IntToStr(i));
        if (i == 1) kept = c;
    }
    Designer->SetSelection({columns->GetItem(0), columns->GetItem(2)});
    Designer->DeleteSelection();
    ASSERT_EQ(columns->GetCount(), 1);
    EXPECT_EQ(columns->GetItem(0), kept);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{columns}));
}

TEST_F(FormDesigner, SavedFormsReopenWithComponentsAndEventNames) {
    TSample* a = NewSample();
    TSample* b = NewSample();
    a->SetBuddy(b);
    // The apostrophe is there to show that the text format quotes and reads back a character that
    // delimits its strings.
    a->SetCaption("It's");
    auto events = PropertiesOf({a}, Designer.get(), tkMethods);
    events.at("OnClick")->SetValue("SampleClick");
    PropertiesOf({Form}, Designer.get(), tkMethods);  // the form's own events, if any
    const String text = Designer->SaveText();
    EXPECT_NE(text.find("OnClick = SampleClick"), String::npos) << text;

    // Text and binary must both open to the same form. Saving each again as text and comparing it
    // with the first text catches anything lost on the way, even in properties not checked one by
    // one.
    for (const String& data : {text, Designer->SaveBinary()}) {
        auto again = TFormDesigner::Open(data);
        // Filling the form while reading must not count as a change by the user.
        EXPECT_FALSE(again->GetModified());
        EXPECT_EQ(again->GetRoot()->GetName(), "Form1");
        auto* a2 = dynamic_cast<TSample*>(again->GetComponent("Sample1"));
        ASSERT_NE(a2, nullptr);
        EXPECT_TRUE(a2->GetComponentState().Contains(csDesigning));
        EXPECT_EQ(a2->GetCaption(), "It's");
        EXPECT_EQ(a2->GetBuddy(), again->GetComponent("Sample2"));
        EXPECT_EQ(again->GetMethodName(a2, GetPropInfo(a2, "OnClick")), "SampleClick");
        EXPECT_EQ(again->SaveText(), text);
    }
    // A property that does not exist is not dropped without a word.
    EXPECT_THROW(TFormDesigner::Open("object F: TForm\n  Colour = 5\nend\n"), EReadError);
    // Neither text without an object header nor an unknown class may yield a half-built form; both
    // end in EReadError.
    EXPECT_THROW(TFormDesigner::Open("hello"), EReadError);
    EXPECT_THROW(TFormDesigner::Open("object X: TNoSuchClass\nend\n"), EReadError);
}

TEST_F(FormDesigner, SelectionAndHandOffReachTheirListeners) {
    TSample* a = NewSample();
    int heard = 0;
    // Set after NewSample, so the selection made by that creation is not counted.
    Designer->OnSelectionChanged = [&](const TDesignerSelections&) { ++heard; };
    // Null stands for the form. As a was selected, this is the first change; selecting the form
    // again is none, and going back to a is the second, hence 2.
    Designer->SelectComponent(nullptr);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{Form}));
    Designer->SelectComponent(Form);  // no change, no notice
    Designer->SelectComponent(a);
    EXPECT_EQ(heard, 2);

    TKeyChar key = 1;
    TDesignWindow* back = nullptr;
    Designer->OnModalEdit = [&](TKeyChar k, TDesignWindow* w) {
        key = k;
        back = w;
    };
    Designer->ModalEdit('x', Window);
    EXPECT_EQ(key, U'x');
    EXPECT_EQ(back, Window);
    // A zero key and no window are handed on like any others: key goes from 'x' to 0, which shows
    // that the listener was called again.
    Designer->ModalEdit(0, nullptr);
    EXPECT_EQ(key, 0u);
}

TEST_F(FormDesigner, ClosingTheDesignerClosesItsWindows) {
    // Has no designer, so the comparison in its DesignerClosed fails and nothing is logged.
    TRecordingWindow other(nullptr);
    // Window must outlive the designer here, since its log is read afterwards; TearDown frees it
    // later.
    Designer.reset();
    EXPECT_EQ(Window->Log.back(), "closed");
    EXPECT_EQ(Window->GetDesigner(), nullptr);
    EXPECT_TRUE(other.Log.empty());  // not its designer
}

}  // namespace
}  // namespace vesk::test
