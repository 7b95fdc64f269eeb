// The designed form's surface: dropping, selecting, moving, sizing and deleting with the mouse
// and the keys, and what stays with the designed controls.
#include "tests/apps/vesk-designer/DesignerFixture.h"

#include "platform/extctrls/ExtCtrls.h"

namespace vesk::test {
namespace {

using DesignSurface = DesignerFixture;

// The grab handles on the form, as rectangles in form coordinates.
std::vector<TRect> Handles(TForm* Form) {
    std::vector<TRect> r;
    for (int i = 0; i < Form->GetControlCount(); ++i)
        if (Form->GetControl(i)->GetOwner() == nullptr) r.push_back(Form->GetControl(i)->GetBoundsRect());
    return r;
}

TEST_F(DesignSurface, ArmedClassIsDroppedWhereTheFormIsClicked) {
    auto* panel = Add<TPanel>(100, 100, 200, 150);
    Surface->Arm(TButton::StaticClass());
    Send(panel, WM_LBUTTONDOWN, {21, 30}, MK_LBUTTON);
    Send(panel, WM_LBUTTONUP, {21, 30});
    auto* button = dynamic_cast<TButton*>(Designer->GetComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), panel);               // into the container under the mouse
    EXPECT_EQ(button->GetLeft(), 20);                    // on the 4-pixel grid
    EXPECT_EQ(button->GetTop(), 28);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{button}));
    EXPECT_EQ(Surface->GetArmed(), nullptr);
    EXPECT_EQ(Handles(Form).size(), 8u);
}

TEST_F(DesignSurface, ClickShiftClickAndRubberBandSelect) {
    auto* a = Add<TButton>(10, 10, 60, 20);
    auto* b = Add<TButton>(10, 50, 60, 20);
    auto* c = Add<TButton>(200, 200, 60, 20);
    Send(a, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON);
    Send(a, WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{a}));
    Send(b, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{a, b}));
    EXPECT_EQ(Handles(Form).size(), 8u);  // four corner marks each
    Send(a, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON | MK_SHIFT);  // Shift again takes it away
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{b}));

    // A band from an empty spot selects what it touches.
    Drag(Form, {190, 190}, {300, 300});
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{c}));
    Drag(Form, {0, 0}, {100, 60});
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{a, b}));
    Drag(Form, {300, 10}, {390, 100});  // nothing there: the form
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{Form}));
}

TEST_F(DesignSurface, DraggingMovesTheSelectionAndHandlesSizeIt) {
    auto* a = Add<TButton>(20, 20, 60, 20);
    auto* b = Add<TButton>(20, 60, 60, 20);
    Designer->SetSelection({a, b});
    Designer->SetModified(false);
    Drag(a, {5, 5}, {45, 25});
    EXPECT_EQ(a->GetBoundsRect(), (TRect{60, 40, 120, 60}));
    EXPECT_EQ(b->GetBoundsRect(), (TRect{60, 80, 120, 100}));
    EXPECT_TRUE(Designer->GetModified());

    // A click without moving is only a click.
    Designer->SelectComponent(a);
    Designer->SetModified(false);
    Drag(a, {5, 5}, {6, 6});
    EXPECT_EQ(a->GetLeft(), 60);
    EXPECT_FALSE(Designer->GetModified());

    // The bottom-right handle sizes, keeping the top-left corner.
    TWinControl* corner = nullptr;
    for (int i = 0; i < Form->GetControlCount(); ++i)
        if (Form->GetControl(i)->GetOwner() == nullptr && Form->GetControl(i)->GetBoundsRect().Left > 110 &&
            Form->GetControl(i)->GetBoundsRect().Top > 50)
            corner = static_cast<TWinControl*>(Form->GetControl(i));
    ASSERT_NE(corner, nullptr);
    Drag(corner, {3, 3}, {43, 23});
    EXPECT_EQ(a->GetBoundsRect(), (TRect{60, 40, 160, 80}));
    EXPECT_EQ(Handles(Form).size(), 8u);
}

TEST_F(DesignSurface, KeysMoveSizeAndDelete) {
    auto* a = Add<TButton>(20, 20, 60, 20);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(a->GetBoundsRect(), (TRect{21, 21, 81, 41}));
    Key(VK_RIGHT, true);
    EXPECT_EQ(a->GetWidth(), 61);
    Key(VK_DELETE);
    EXPECT_EQ(Designer->GetComponent("Button1"), nullptr);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{Form}));
    EXPECT_TRUE(Handles(Form).empty());
}

TEST_F(DesignSurface, ControlsGetNoInputWhileDesignedButStillPaint) {
    auto* button = Add<TButton>(20, 20, 60, 20);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Send(button, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON);
    Send(button, WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Send(button, WM_PAINT, {0, 0}), 0);  // painting is the control's own
    // What the form file holds: the designed controls, never the handles.
    EXPECT_EQ(Designer->SaveText().find("TGrabHandle"), String::npos);
    EXPECT_NE(Designer->SaveText().find("object Button1: TButton"), String::npos);
}

// Wants the designer's mouse over its left edge, as a grid does over its column lines.
class TEdgeControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<UINT> Mouse;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CM_DESIGNHITTEST) {
            Message.Result = PointFromLParam(Message.LParam).X < 10 ? 1 : 0;
            return;
        }
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) Mouse.push_back(Message.Msg);
        TCustomControl::WndProc(Message);
    }
};

TEST_F(DesignSurface, AControlThatAsksForTheMouseKeepsItUntilTheRelease) {
    auto* edge = new TEdgeControl(Form);  // owned by the form like a designed component
    edge->SetName("Edge1");
    edge->SetBounds(100, 100, 100, 50);
    edge->SetParent(Form);
    Designer->SelectComponent(Form);
    Drag(edge, {5, 10}, {60, 10});  // the press on the edge: every message goes to the control
    EXPECT_EQ(edge->Mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(edge->GetLeft(), 100);
    EXPECT_EQ(Designer->Selection(), (TDesignerSelections{Form}));
    edge->Mouse.clear();
    Drag(edge, {50, 10}, {90, 10});  // elsewhere the designer moves it
    EXPECT_TRUE(edge->Mouse.empty());
    EXPECT_EQ(edge->GetLeft(), 140);
}

}  // namespace
}  // namespace vesk::test
