// vesk-sampler --controls: every standard control once, with a status line that tells what the
// last event was, so that keyboard and mouse use can be watched in a real window.
#include "apps/vesk-sampler/ControlsPage.h"

#include <cstdio>

#include "platform/Platform.h"

using namespace vesk;

namespace sampler {
namespace {

// Builds the form of standard controls and connects their events to Say, which shows the latest
// one in the status bar. The constructor makes everything in order: status bar, images, toolbar,
// then the body panel and its controls. Form is passed as the owner of the components, so the
// pointers here are only for later use by handlers and RunControlsPage. Handlers capture this, so
// the page must stay in place as long as events can arrive.
struct TControlsPage {
    TForm* Form = nullptr;
    TStatusBar* Status = nullptr;
    TCheckListBox* Columns = nullptr;
    TListBox* Fruits = nullptr;
    TListView* View = nullptr;
    TImageList* Images = nullptr;
    // Fills the space beside the toolbar, splitter and status bar; the controls made after it sit
    // on it directly or inside a group box.
    TPanel* Body = nullptr;

    // The owner is always Form, while parent decides where the control appears and what l and t
    // are measured from. The caption test happens at run time, so T needs a SetCaption even when
    // no caption is passed.
    template <typename T>
    T* Make(TWinControl* parent, Integer l, Integer t, Integer w, Integer h, const char* caption = nullptr) {
        auto* c = new T(Form);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        if (caption) c->SetCaption(caption);
        return c;
    }
    // Needs both status panels to exist: index 1 is the second one, while the first keeps its
    // fixed text.
    void Say(const String& s) { Status->GetPanels()->GetItem(1)->SetText(s); }

    // Small coloured squares for the tool buttons.
    void MakeImages() {
        Images = new TImageList(Form);
        // The order matters: a button's image number is an index into this list, so 0 is the green
        // square for Add and 1 the red one for Delete.
        const TColor colors[] = {clGreen, clRed, clBlue, clTeal, clPurple};
        for (TColor c : colors) {
            TBitmap b;
            b.SetSize(16, 16);
            b.GetCanvas()->GetBrush()->SetColor(clFuchsia);
            b.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
            b.GetCanvas()->GetBrush()->SetColor(c);
            b.GetCanvas()->FillRect(TRect(3, 3, 13, 13));
            // The fuchsia left around the square, 3 pixels on each side of the 10 by 10 centre,
            // becomes the transparent part. A square in that same colour would vanish too.
            Images->AddMasked(&b, clFuchsia);
        }
    }

    // Must run after MakeImages, because the bar takes the Images pointer as it is at this moment.
    void MakeToolBar() {
        auto* bar = new TToolBar(Form);
        bar->SetParent(Form);
        bar->SetFlat(true);
        bar->SetIndent(4);
        bar->SetImages(Images);
        bar->SetShowHint(true);
        bar->SetEdgeBorders({ebTop, ebBottom});
        // One row per button, left to right. Separators have no caption and the image -1; only
        // Left and Right are marked as grouped, so Stretch is a check button on its own.
        struct B {
            const char* caption;
            TToolButtonStyle style;
            Integer image;
            bool grouped;
        } buttons[] = {{"Add", tbsButton, 0, false},   {"Delete", tbsButton, 1, false}, {"", tbsSeparator, -1, false},
                       {"Left", tbsCheck, 2, true},     {"Right", tbsCheck, 3, true},    {"", tbsSeparator, -1, false},
                       {"Stretch", tbsCheck, 4, false}};
        for (const B& b : buttons) {
            auto* t = new TToolButton(Form);
            t->SetParent(bar);
            t->SetStyle(b.style);
            t->SetCaption(b.caption);
            t->SetHint(b.caption);
            t->SetImageIndex(b.image);
            t->SetGrouped(b.grouped);
            // Check buttons tell their new position, as in "Left down"; the others give "Add
            // clicked".
            t->OnClick = [this, t](TObject*) {
                Say(t->GetCaption() + (t->GetStyle() == tbsCheck ? (t->GetDown() ? " down" : " up") : " clicked"));
            };
        }
        auto* split = new TSplitter(Form);
        split->SetParent(Form);
        // Put just past the bar's lower edge before alTop is set, so that the alignment finds it
        // below the bar.
        split->SetTop(bar->GetHeight() + 1);
        split->SetAlign(alTop);
        split->SetHeight(3);
        split->SetResizeStyle(rsLine);
        split->SetMinSize(20);
        split->OnCanResize = [bar](TObject*, Integer& size, bool& accept) {
            // The bar has two useful heights, without and with captions. A size of 30 hides the
            // captions and 44 shows them; 31 to 43 is refused, which leaves the captions as they
            // were.
            accept = size <= 30 || size >= 44;
            if (accept) bar->SetShowCaptions(size >= 44);
        };
    }

    TControlsPage() {
        Form = new TForm(Application);
        Form->SetCaption("Standard controls");
        Form->SetBounds(100, 60, 820, 500);
        Form->SetColor(clBtnFace);

        Status = new TStatusBar(Form);
        Status->SetParent(Form);
        Status->GetPanels()->Add()->SetText("Standard controls");
        Status->GetPanels()->GetItem(0)->SetWidth(140);
        Status->GetPanels()->Add()->SetText("Ready");
        MakeImages();
        MakeToolBar();
        // The 100 by 100 size is a placeholder that alClient replaces.
        auto* body = Make<TPanel>(Form, 0, 0, 100, 100);
        body->SetAlign(alClient);
        body->SetBevelOuter(bvNone);
        body->SetParentColor(true);
        Body = body;

        auto* group = Make<TGroupBox>(Body, 8, 8, 260, 200, " &Visible Columns ");
        Columns = Make<TCheckListBox>(group, 8, 16, 244, 176);
        // Anchored to all four sides, the list keeps its 8 pixel margin at the right (260 - 8 -
        // 244) and bottom (200 - 16 - 176) when the group changes size.
        Columns->SetAnchors({akLeft, akTop, akRight, akBottom});
        for (const char* s : {"Order number", "Customer", "City", "Date ordered", "Date shipped", "Amount", "Tax",
                              "Payment", "Notes", "Salesperson", "Region", "Priority", "Carrier", "Weight"})
            Columns->GetItems()->Add(s);
        for (Integer i : {0, 1, 3, 5}) Columns->SetChecked(i, true);
        Columns->SetAllowGrayed(true);
        Columns->SetItemEnabled(2, false);
        // The item index serves as the item whose box was clicked. Its state is printed by name
        // because grayed is allowed here, so checked or not would not cover it.
        Columns->OnClickCheck = [this](TObject*) {
            const Integer i = Columns->GetItemIndex();
            Say(Format("%s is now %s", Columns->GetItems()->Get(i).c_str(),
                       GetEnumName(kCheckBoxStateInfo, Columns->GetState(i)).c_str()));
        };
        Columns->OnClick = [this](TObject*) { Say("Column " + IntToStr(Columns->GetItemIndex())); };

        auto* fruitLabel = Make<TLabel>(Body, 280, 8, 0, 0, "&Fruit (Ctrl and Shift select more):");
        Fruits = Make<TListBox>(Body, 280, 26, 260, 110);
        Fruits->SetMultiSelect(true);
        // Links the label's F hot key to the list, as the other labels with an ampersand do for
        // their controls.
        fruitLabel->SetFocusControl(Fruits);
        for (const char* s : {"apple", "banana", "cherry", "date", "elderberry", "fig", "grape", "kiwi", "lemon",
                              "mango", "nectarine", "orange"})
            Fruits->GetItems()->Add(s);
        Fruits->OnClick = [this](TObject*) { Say(IntToStr(Fruits->GetSelCount()) + " fruit selected"); };

        auto* headers = Make<TCheckBox>(Body, 280, 146, 200, 17, "Show &headers");
        headers->OnClick = [this, headers](TObject*) { Say(headers->GetChecked() ? "Headers on" : "Headers off"); };
        auto* gray = Make<TCheckBox>(Body, 280, 166, 200, 17, "&Three states");
        gray->SetAllowGrayed(true);
        gray->SetState(cbGrayed);

        auto* align = Make<TGroupBox>(Body, 280, 188, 260, 68, " Alignment ");
        const char* names[] = {"&Left", "&Centre", "&Right"};
        for (int i = 0; i < 3; ++i) {
            // The buttons start at 8, 90 and 172, 4 pixels apart, and the last ends at 250 inside
            // the 260 wide group.
            auto* r = Make<TRadioButton>(align, 8 + 82 * i, 24, 78, 17, names[i]);
            r->OnClick = [this, r](TObject*) {
                // A button that is being cleared says nothing, so only the new choice is reported.
                // StripHotKey turns "&Left" into "Left".
                if (r->GetChecked()) Say(StripHotKey(r->GetCaption()) + " chosen");
            };
            if (i == 0) r->SetChecked(true);
        }

        auto* bevels = Make<TPanel>(Body, 8, 218, 260, 60, "Raised outer, lowered inner");
        bevels->SetBevelInner(bvLowered);
        bevels->SetBevelWidth(2);
        bevels->SetBorderWidth(2);

        auto* disabled = Make<TButton>(Body, 8, 290, 120, 25, "Disabled");
        disabled->SetEnabled(false);
        Make<TLabel>(Body, 140, 296, 0, 0, "A disabled label")->SetEnabled(false);

        auto* ok = Make<TButton>(Body, 300, 352, 75, 25, "OK");
        // Enter presses the default button and Esc the cancel button, so both keys can be followed
        // in the status line.
        ok->SetDefault(true);
        ok->SetAnchors({akRight, akBottom});
        ok->OnClick = [this](TObject*) { Say("OK clicked"); };
        auto* cancel = Make<TButton>(Body, 380, 352, 75, 25, "Cancel");
        cancel->SetCancel(true);
        cancel->SetAnchors({akRight, akBottom});
        cancel->OnClick = [this](TObject*) { Say("Cancel clicked"); };
        auto* apply = Make<TButton>(Body, 460, 352, 75, 25, "&Apply");
        apply->SetAnchors({akRight, akBottom});
        apply->OnClick = [this](TObject*) { Say("Apply clicked"); };

        auto* nameLabel = Make<TLabel>(Body, 552, 8, 0, 0, "&Title:");
        auto* name = Make<TEdit>(Body, 552, 24, 250, 21);
        name->SetText("Orders by customer");
        nameLabel->SetFocusControl(name);
        // Assigned after SetText, so the starting text is not reported as a change; the memo below
        // follows the same order.
        name->OnChange = [this, name](TObject*) { Say("Title: " + name->GetText()); };
        auto* sortLabel = Make<TLabel>(Body, 552, 52, 0, 0, "&Sort:");
        auto* sort = Make<TComboBox>(Body, 552, 68, 250, 21);
        sortLabel->SetFocusControl(sort);
        sort->SetStyle(csDropDownList);
        sort->GetItems()->SetStrings({"Ascending", "Descending", "None"});
        sort->SetItemIndex(0);
        sort->OnSelect = [this, sort](TObject*) { Say("Sort " + sort->GetText()); };
        auto* memoLabel = Make<TLabel>(Body, 552, 96, 0, 0, "&Header lines:");
        auto* memo = Make<TMemo>(Body, 552, 112, 250, 80);
        memoLabel->SetFocusControl(memo);
        memo->SetScrollBars(ssVertical);
        memo->GetLines()->SetText("Order|Payment\nCustomer|City");
        memo->OnChange = [this, memo](TObject*) { Say(IntToStr(memo->GetLines()->GetCount()) + " header lines"); };

        View = Make<TListView>(Body, 552, 200, 250, 150);
        View->SetViewStyle(vsReport);
        View->SetMultiSelect(true);
        View->SetRowSelect(true);
        View->SetHideSelection(false);
        View->SetHotTrack(true);
        View->SetHotTrackStyles({htHandPoint});
        View->GetColumns()->Add()->SetCaption("Column");
        View->GetColumns()->GetItem(0)->SetWidth(130);
        View->GetColumns()->Add()->SetCaption("Field");
        View->GetColumns()->GetItem(1)->SetAutoSize(true);
        const char* fields[] = {"ORDERNO", "CUSTNO", "CITY", "SALEDATE", "SHIPDATE", "AMOUNT", "TAX", "PAYMENT", "NOTES"};
        // Takes its captions from the Columns list, which must be filled first. The limit of 9 is
        // the length of fields and stays below the 14 column names; row 0 reads "0 - Order number"
        // with ORDERNO beside it.
        for (int i = 0; i < 9; ++i) {
            TListItem* item = View->GetItems()->Add();
            item->SetCaption(Format("%d - %s", i, Columns->GetItems()->Get(i).c_str()));
            item->GetSubItems()->Add(fields[i]);
        }
        View->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
            // The event also comes for items that lose their selection; those are passed over.
            if (selected) Say(item->GetCaption() + " selected, " + IntToStr(View->GetSelCount()) + " in all");
        };

        // Left until the form is shown, as a window that is not visible yet cannot take the focus.
        Form->OnShow = [this](TObject*) { Form->SetActiveControl(Columns); };
    }
};

}  // namespace

// With a null screenshot, runs the message loop and returns its result; otherwise saves a picture
// to that path and returns 0. The page is a local variable that outlasts the loop, which its
// handlers depend on.
int RunControlsPage(const char* screenshot) {
    TControlsPage page;
    Application->SetMainForm(page.Form);
    page.Form->Show();
    if (!screenshot) return Application->Run();
    // Lets the form finish showing before the selections are made.
    Application->ProcessMessages();
    page.Columns->SetItemIndex(1);
    // Cherry and elderberry, two items that are not neighbours, make the multiple selection
    // visible in the picture.
    page.Fruits->SetSelected(2, true);
    page.Fruits->SetSelected(4, true);
    page.View->GetItems()->GetItem(1)->SetSelected(true);
    page.View->GetItems()->GetItem(2)->SetSelected(true);
    // The new selections must be painted before the window is captured, or the picture would show
    // the earlier state.
    Application->ProcessMessages();
    TBitmap bitmap;
    bitmap.SetImage(CaptureWindowImage(page.Form->GetHandle()));
    bitmap.SaveToFile(screenshot);
    std::printf("%s: %dx%d\n", screenshot, bitmap.GetWidth(), bitmap.GetHeight());
    return 0;
}

}  // namespace sampler
