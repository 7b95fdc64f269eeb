// The property inspector: its rows for one and several objects, by name and by category, events,
// sub-properties, editing with its errors, and the keyboard hand-off.
#include "tests/apps/vesk-designer/DesignerFixture.h"

namespace vesk::test {
namespace {

class PropertyPanel : public DesignerFixture {
protected:
    void SetUp() override {
        DesignerFixture::SetUp();
        View = new TPropertyPanel(nullptr);
        View->SetDesigner(Designer.get());
        Designer->OnSelectionChanged = [this](const TDesignerSelections&) { View->SelectionChanged(); };
    }
    void TearDown() override {
        View->SetDesigner(nullptr);
        View->Free();
        Application->ClearScriptedDialog();
        DesignerFixture::TearDown();
    }
    TPropertyGrid* Grid() { return View->Grid(); }
    TPropertyPanel* View = nullptr;
};

TEST_F(PropertyPanel, RowsFollowTheSelectionAndEditIt) {
    auto* a = Add<TButton>(10, 10, 60, 20);
    const int caption = Grid()->FindRow("Caption");
    ASSERT_GE(caption, 0);
    EXPECT_TRUE(Grid()->SetRowValue(caption, "OK"));
    EXPECT_EQ(a->GetCaption(), "OK");
    EXPECT_LT(Grid()->FindRow("OnClick"), 0);  // events are on their own page

    // A refused value: the message is shown and the value stays.
    int shown = 0;
    Application->SetScriptedDialog([&](const String&, TMsgDlgType, TMsgDlgButtons) {
        ++shown;
        return mrOk;
    });
    EXPECT_FALSE(Grid()->SetRowValue(Grid()->FindRow("Width"), "wide"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(a->GetWidth(), 60);

    auto* b = Add<TButton>(10, 50, 60, 20);
    Designer->SetSelection({a, b});
    EXPECT_LT(Grid()->FindRow("Name"), 0);
    Grid()->SetRowValue(Grid()->FindRow("Width"), "90");
    EXPECT_EQ(a->GetWidth(), 90);
    EXPECT_EQ(b->GetWidth(), 90);
}

TEST_F(PropertyPanel, SubPropertiesCategoriesAndEvents) {
    Add<TButton>(10, 10, 60, 20);
    EXPECT_LT(Grid()->FindRow("Font.Name"), 0);
    Grid()->ToggleRow(Grid()->FindRow("Font"));
    const int fontName = Grid()->FindRow("Font.Name");
    ASSERT_GE(fontName, 0);
    Grid()->SetRowValue(fontName, "Courier New");
    EXPECT_EQ(static_cast<TButton*>(Designer->GetComponent("Button1"))->GetFont()->GetName(), "Courier New");

    View->SetByCategory(true);
    const int layout = Grid()->FindRow("Layout");
    ASSERT_GE(layout, 0);
    EXPECT_EQ(Grid()->RowProperty(layout), nullptr);  // a heading
    EXPECT_EQ(Grid()->RowName(layout + 1).rfind("Layout.", 0), 0u);
    Grid()->ToggleRow(layout);
    EXPECT_NE(Grid()->RowName(layout + 1).rfind("Layout.", 0), 0u);  // folded

    View->SetByCategory(false);
    View->SetEventsPage(true);
    const int click = Grid()->FindRow("OnClick");
    ASSERT_GE(click, 0);
    Grid()->SetRowValue(click, "Button1Click");
    EXPECT_NE(Designer->SaveText().find("OnClick = Button1Click"), String::npos);
}

// The value editor is always there: a single click on a value edits it, also right after the
// rows were rebuilt for another selection.
TEST_F(PropertyPanel, OneClickOnAValueShowsItsEditorAfterTheSelectionChanged) {
    auto* a = Add<TButton>(10, 10, 60, 20);
    View->Show();
    Designer->SelectComponent(Form);
    Designer->SelectComponent(a);
    const int caption = Grid()->FindRow("Caption");
    ASSERT_GE(caption, 0);
    const TRect cell = Grid()->CellRect(1, caption);
    const TPoint at{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    Send(Grid(), WM_LBUTTONDOWN, at, MK_LBUTTON);
    Send(Grid(), WM_LBUTTONUP, at);
    ASSERT_NE(Grid()->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(Grid()->GetInplaceEditor()->GetVisible());
    EXPECT_EQ(Grid()->GetInplaceEditor()->GetText(), a->GetCaption());
}

TEST_F(PropertyPanel, TakesTheKeyboardWithAFirstKey) {
    Add<TButton>(10, 10, 60, 20);
    View->Show();
    Designer->OnModalEdit = [this](TKeyChar Key, TDesignWindow*) { View->TakeKeyboard(Key, Form); };
    Grid()->SetRow(Grid()->FindRow("Caption"));
    Designer->ModalEdit(U'Z', nullptr);
    Application->ProcessMessages();  // the key arrives as a posted character
    ASSERT_NE(Grid()->GetInplaceEditor(), nullptr);
    EXPECT_EQ(Grid()->GetInplaceEditor()->GetText(), "Z");
    EXPECT_EQ(Grid()->FReturnTo, Form);
    // Enter in the editor applies the value and gives the keyboard back.
    SendMessage(Grid()->GetInplaceEditor()->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(static_cast<TButton*>(Designer->GetComponent("Button1"))->GetCaption(), "Z");
    EXPECT_EQ(Grid()->FReturnTo, nullptr);

    // Typed and not confirmed, then another selection: the value is not lost.
    Grid()->SetRow(Grid()->FindRow("Caption"));
    Designer->ModalEdit(U'Q', nullptr);
    Application->ProcessMessages();
    Designer->SelectComponent(Form);
    EXPECT_EQ(static_cast<TButton*>(Designer->GetComponent("Button1"))->GetCaption(), "Q");
}

}  // namespace
}  // namespace vesk::test
