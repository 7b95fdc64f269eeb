// The column chooser component and its form: property rules, the form as the dialog sets it
// up, the buttons, the list, moving items, automatic update and the size limits.
#include <gtest/gtest.h>

#include <functional>

#include "platform/classes/FormText.h"
#include "platform/classes/TypInfo.h"
#include "platform/extctrls/Panel.h"
#include "platform/stdctrls/Button.h"
#include "platform/stdctrls/CheckLst.h"
#include "platform/stdctrls/GroupBox.h"
#include "runtime/VeskDBLists.h"
#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {
namespace {

// --- the component ------------------------------------------------------------------------------

TEST(ColumnsDialog, SettersKeepTheCountsAndWidthsInOrder) {
    TVeskDBColumnsDialog d(nullptr);
    // Four is the floor for both counts: a minimum of 2 becomes 4, and a default of 3 is then
    // raised to that minimum.
    d.SetMinimumCount(2);
    EXPECT_EQ(d.GetMinimumCount(), 4);
    d.SetDefaultCount(3);
    EXPECT_EQ(d.GetDefaultCount(), 4);
    d.SetDefaultCount(10);
    d.SetMinimumCount(30);
    EXPECT_EQ(d.GetMinimumCount(), 10);  // never above DefaultCount

    // Negative widths become 0.
    d.SetMinimumWidth(-5);
    EXPECT_EQ(d.GetMinimumWidth(), 0);
    d.SetMinimumWidth(150);
    EXPECT_EQ(d.GetMinimumWidth(), 150);  // no DefaultWidth yet: no upper limit
    // A default below the minimum is raised to it, so 100 becomes 150.
    d.SetDefaultWidth(100);
    EXPECT_EQ(d.GetDefaultWidth(), 150);
    // Zero means no default width and is kept even though the minimum is 150; any other value
    // would be raised.
    d.SetDefaultWidth(0);
    EXPECT_EQ(d.GetDefaultWidth(), 0);
    d.SetDefaultWidth(200);
    // With a default of 200 in place the minimum has an upper limit again, and 300 is cut to 200.
    d.SetMinimumWidth(300);
    EXPECT_EQ(d.GetMinimumWidth(), 200);
}

TEST(ColumnsDialog, AutomaticUpdateDropsCancelAndApply) {
    TVeskDBColumnsDialog d(nullptr);
    // Each row gives the options set and the options expected back. Automatic update removes
    // Cancel and Apply but leaves Help, and without it the two buttons stay.
    const struct {
        TVeskDBColumnsOptions Set, Stored;
    } cases[] = {
        {{coAutoUpdate}, {coAutoUpdate}},
        {{coAutoUpdate, coCancelButton, coApplyButton, coHelpButton}, {coAutoUpdate, coHelpButton}},
        {{coCancelButton, coApplyButton}, {coCancelButton, coApplyButton}},
        {{coMarkPrintedCols}, {coMarkPrintedCols}},
    };
    for (const auto& c : cases) {
        d.SetOptions(c.Set);
        EXPECT_EQ(d.GetOptions(), c.Stored) << SetToString(kVeskDBColumnsOptionInfo, c.Set.Mask());
    }
}

// A descendant with texts of its own: they are its defaults from the start.
class TOwnTextsDialog : public TVeskDBColumnsDialog {
public:
    using TVeskDBColumnsDialog::TVeskDBColumnsDialog;
    // A virtual call made in the base constructor would not reach this override, so the default
    // title cannot be fixed there.
    String DefaultTitle() const override { return "Spalten"; }
};

TEST(ColumnsDialog, EmptyTextsFallBackToTheDefaults) {
    TVeskDBColumnsDialog d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Show Columns");
    EXPECT_EQ(d.GetColumnsTitle(), " &Visible Columns ");
    EXPECT_EQ(d.GetButtonsTitles(), "OK;Cancel;&Apply;&Help");
    // More parts than there are buttons are kept as given; only an empty text brings the defaults
    // back.
    d.SetButtonsTitles("P;Q;R;S;T");
    EXPECT_EQ(d.GetButtonsTitles(), "P;Q;R;S;T");
    d.SetButtonsTitles("");
    EXPECT_EQ(d.GetButtonsTitles(), "OK;Cancel;&Apply;&Help");
    d.SetTitle("");
    EXPECT_EQ(d.GetTitle(), "Show Columns");

    TOwnTextsDialog own(nullptr);
    EXPECT_EQ(own.GetTitle(), "Spalten");
    // The title equals the descendant's own default, so it is not written to the form text.
    EXPECT_FALSE(IsStoredProp(&own, GetPropInfo(&own, "Title")));
}

TEST(ColumnsDialog, OnlyChangedPropertiesAreStoredAndReadBackInOrder) {
    TGridFixture f;
    auto* d = new TVeskDBColumnsDialog(f.Form);
    d->SetName("Chooser");
    // Lists the stored properties in published order, each followed by a space. Events are left
    // out, as their kind is pkMethod.
    auto storedNames = [&] {
        String stored;
        for (const TPropInfo* p : GetPropList(d))
            if (p->Kind != pkMethod && IsStoredProp(d, p)) stored += p->Name + " ";
        return stored;
    };
    EXPECT_EQ(storedNames(), "");
    d->SetBorderStyle(bsNone);
    d->SetButtonsTitles("Yes;No;Try;Why");
    d->SetColumnsTitle("Columns");
    d->SetDBGrid(f.Grid);
    d->SetDefaultCount(12);
    d->SetDefaultWidth(400);
    d->SetHelpContext(7);
    d->SetMinimumCount(5);
    d->SetMinimumWidth(300);
    d->SetOptions({coAutoUpdate, coShowHeaders});
    d->SetTitle("Pick");
    EXPECT_EQ(storedNames(),
              "BorderStyle ButtonsTitles ColumnsTitle DBGrid DefaultCount DefaultWidth HelpContext MinimumCount "
              "MinimumWidth Options Title ");

    // Read back in published order, the counts and widths come out as they went in.
    d->SetDBGrid(nullptr);
    const String text = WriteComponentText(d);
    EXPECT_NE(text.find("Options = [coAutoUpdate, coShowHeaders]"), String::npos) << text;
    TVeskDBColumnsDialog back(nullptr);
    ReadComponentText(text, &back);
    EXPECT_EQ(back.GetDefaultCount(), 12);
    EXPECT_EQ(back.GetMinimumCount(), 5);
    EXPECT_EQ(back.GetDefaultWidth(), 400);
    EXPECT_EQ(back.GetMinimumWidth(), 300);
    EXPECT_EQ(back.GetButtonsTitles(), "Yes;No;Try;Why");
    EXPECT_EQ(back.GetBorderStyle(), bsNone);
    EXPECT_EQ(back.GetOptions(), (TVeskDBColumnsOptions{coAutoUpdate, coShowHeaders}));

    // On a form, the grid is written by name and found again when the form is read.
    d->SetDBGrid(f.Grid);
    f.Grid->SetName("Grid");
    // With no root given, reading creates a new form, which the pointer owns together with the
    // components on it.
    std::unique_ptr<TComponent> form(ReadComponentText(WriteComponentText(f.Form), nullptr));
    auto* chooser = dynamic_cast<TVeskDBColumnsDialog*>(form->FindComponent("Chooser"));
    ASSERT_NE(chooser, nullptr);
    // The link must lead to the grid of the new form, not to f.Grid, which is still alive.
    EXPECT_EQ(chooser->GetDBGrid(), form->FindComponent("Grid"));
    EXPECT_EQ(chooser->GetTitle(), "Pick");
}

TEST(ColumnsDialog, ForgetsADestroyedGrid) {
    TGridFixture f;
    TVeskDBColumnsDialog d(nullptr);
    d.SetDBGrid(f.Grid);
    // The chooser outlives the grid here, so it has to clear its pointer when the grid is
    // destroyed.
    delete f.Grid;
    EXPECT_EQ(d.GetDBGrid(), nullptr);
}

// --- the form -----------------------------------------------------------------------------------

// The people grid; Run executes the chooser, calls While with the shown form and then closes it
// with Result unless While closed it.
class ColumnsChooser : public ::testing::Test {
protected:
    ColumnsChooser() { D = new TVeskDBColumnsDialog(F.Form); D->SetDBGrid(F.Grid); }
    // Execute blocks until the form closes, so While works on the form from inside OnShow. The
    // handler refers to the arguments of this call and stays set on D afterwards, so a later
    // Execute needs a new OnShow, which Run sets each time.
    bool Run(const std::function<void(TVeskDBColumnsForm*)>& While, TModalResult Result = mrOk) {
        D->OnShow = [&](TObject* Sender) {
            auto* form = dynamic_cast<TVeskDBColumnsForm*>(Sender);
            ASSERT_NE(form, nullptr);
            While(form);
            // A result already set by While is kept. With mrNone the form stays open until
            // something else closes it, such as a key posted by the test.
            if (Result != mrNone && form->GetModalResult() == mrNone) form->SetModalResult(Result);
        };
        return D->Execute();
    }
    // Field names of the grid's columns in order, hidden ones in brackets.
    String GridColumns() {
        // A column without a field shows as "-", so hiding the second of ID and NAME gives "ID
        // (NAME)".
        String out;
        TVeskDBGridColumns* cols = F.Grid->GetColumns();
        for (int i = 0; i < cols->GetCount(); ++i) {
            TVeskColumn* c = cols->GetColumn(i);
            const String name = c->GetFieldName().empty() ? String("-") : c->GetFieldName();
            out += (i ? " " : "") + (c->GetVisible() ? name : "(" + name + ")");
        }
        return out;
    }
    // Gives the items from top to bottom, with + for a checked one and - for an unchecked one, as
    // in "ID+ | CITY-".
    static String Listed(TVeskDBColumnsForm* Form) {
        String out;
        TCheckListBox* list = Form->ColumnsList;
        for (int i = 0; i < list->GetCount(); ++i)
            out += (i ? " | " : "") + list->GetItems()->Get(i) + (list->GetChecked(i) ? "+" : "-");
        return out;
    }
    static void Key(TWinControl* Control, Word Key, bool Shift) {
        // Shift is read from the key state and not from the message, so it is set before the key
        // and cleared after it.
        SetKeyDown(VK_SHIFT, Shift);
        Control->Perform(WM_KEYDOWN, Key, 0);
        Control->Perform(WM_KEYUP, Key, 0);
        ResetKeyState();
    }
    static TPoint ItemCentre(TVeskDBColumnsForm* Form, int Index) {
        const TRect r = Form->ColumnsList->ItemRect(Index);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // Adds columns of the grid's own in place of those taken from the dataset. Only the first four
    // have a field: a Count of 30 gives 26 columns with an empty name.
    void CustomiseColumns(int Count, int Fixed) {
        static const char* names[] = {"ID", "NAME", "CITY", "AMOUNT"};
        for (int i = 0; i < Count; ++i) F.Grid->GetColumns()->Add()->SetFieldName(i < 4 ? names[i] : "");
        F.Grid->SetFixedCols(Fixed);
    }
    TGridFixture F;
    TVeskDBColumnsDialog* D;
};

TEST_F(ColumnsChooser, HiddenButtonsGiveTheirPlaceAndTheWidthShrinks) {
    const TVeskDBColumnsOptions base{coAllowMoving, coMarkVisibleCols, coShowEmptyCols};
    // Visible buttons stand 80 apart, and the client width is the left edge of the last one plus
    // 91: 160 + 91 = 251 with Help last, 240 + 91 = 331 with Apply as well. Without Cancel, OK
    // moves from 0 to 80 and answers Esc.
    const struct {
        TVeskDBColumnsOptions Buttons;
        const char* Expected;
    } cases[] = {
        {{coCancelButton, coHelpButton}, "OK@0 Cancel@80 &Help@160 client 251"},  // the default
        {{coCancelButton, coApplyButton, coHelpButton}, "OK@0 Cancel@80 &Apply@160 &Help@240 client 331"},
        {{coCancelButton}, "OK@0 Cancel@80 client 171"},
        {{coApplyButton, coHelpButton}, "OK(esc)@80 &Apply@160 &Help@240 client 331"},
        {{}, "OK(esc)@80 client 171"},
    };
    for (const auto& c : cases) {
        D->SetOptions(base + c.Buttons);
        String got;
        Run([&](TVeskDBColumnsForm* form) {
            for (TButton* b : {form->OKButton, form->CancelButton, form->ApplyButton, form->HelpButton}) {
                // Hidden buttons are left out of the text, so a button that should not show makes
                // the comparison fail too.
                if (!b->GetVisible()) continue;
                got += b->GetCaption() + (b == form->OKButton && b->GetCancel() ? "(esc)" : "") + "@" +
                       IntToStr(b->GetLeft()) + " ";
            }
            got += "client " + IntToStr(form->GetClientWidth());
        });
        EXPECT_EQ(got, c.Expected) << SetToString(kVeskDBColumnsOptionInfo, c.Buttons.Mask());
    }
}

TEST_F(ColumnsChooser, TheDialogsTextsReachTheForm) {
    D->SetOptions(D->GetOptions() + coApplyButton);
    // Five texts for four buttons: the last button takes all that remains, so Help reads "S;T".
    D->SetButtonsTitles("P;Q;R;S;T");
    D->SetTitle("Pick columns");
    D->SetColumnsTitle(" Shown ");
    D->SetBorderStyle(bsNone);
    Run([&](TVeskDBColumnsForm* form) {
        EXPECT_EQ(form->GetCaption(), "Pick columns");
        EXPECT_EQ(form->ColumnsGroupBox->GetCaption(), " Shown ");
        EXPECT_EQ(form->ColumnsList->GetBorderStyle(), bsNone);
        EXPECT_EQ(form->OKButton->GetCaption(), "P");
        EXPECT_EQ(form->CancelButton->GetCaption(), "Q");
        EXPECT_EQ(form->ApplyButton->GetCaption(), "R");
        EXPECT_EQ(form->HelpButton->GetCaption(), "S;T");
        // The dialog's border style goes to the list alone; the form stays sizeable.
        EXPECT_EQ(form->GetBorderStyle(), bsSizeable);
        EXPECT_EQ(form->ColumnsList->GetDragMode(), dmAutomatic);
    });
}

TEST_F(ColumnsChooser, TheListFitsItsItemsAndAnEmptyCustomPanelGoes) {
    // Hidden columns are listed as well, without a check mark, so the user can bring them back.
    F.Grid->GetColumns()->GetColumn(2)->SetVisible(false);
    int added = 0;
    Run([&](TVeskDBColumnsForm* form) {
        EXPECT_EQ(Listed(form), "ID+ | NAME+ | CITY- | AMOUNT+");
        EXPECT_EQ(form->ColumnsList->GetItemIndex(), 0);
        EXPECT_EQ(form->ColumnsList->GetItemHeight(), 13);
        EXPECT_EQ(form->ColumnsList->GetClientHeight(), 4 * 13);
        EXPECT_FALSE(form->CustomPanel->GetVisible());
    });

    // Controls the application puts on the custom panel keep it.
    D->OnCreate = [&](TObject* Sender) {
        auto* form = static_cast<TVeskDBColumnsForm*>(Sender);
        auto* box = new TCheckBox(form);
        box->SetParent(form->CustomPanel);
        box->SetCaption("Remember");
        ++added;
    };
    Run([&](TVeskDBColumnsForm* form) {
        EXPECT_TRUE(form->CustomPanel->GetVisible());
        EXPECT_EQ(form->CustomPanel->GetHeight(), 40);
        EXPECT_EQ(form->ColumnsList->GetClientHeight(), 4 * 13);
    });
    EXPECT_EQ(added, 1);
}

TEST_F(ColumnsChooser, ThirtyColumnsResizeBetweenTheMinimumAndTheLastItem) {
    CustomiseColumns(30, 0);
    // With no minimum width set, the row of buttons alone limits how narrow the form can get.
    D->SetMinimumWidth(0);
    Run([&](TVeskDBColumnsForm* form) {
        TCheckListBox* list = form->ColumnsList;
        EXPECT_EQ(list->GetCount(), 30);
        EXPECT_EQ(list->GetClientHeight(), 20 * 13);  // DefaultCount items
        // The form is cut back to its thirty items, 390 pixels of list, however much height is
        // asked for.
        form->SetHeight(5000);
        EXPECT_EQ(list->GetClientHeight(), 30 * 13);  // no room below the last item
        form->SetHeight(10);
        EXPECT_EQ(list->GetClientHeight(), 4 * 13);   // MinimumCount items
        // Three buttons need two steps of 80 and one button width of 75, so 235 pixels.
        form->SetWidth(10);
        // OK, Cancel and Help side by side, and not a pixel more
        EXPECT_EQ(form->ButtonsPanel->GetClientWidth(), 160 + 75);
        form->SetWidth(3000);
        // Unlike the height, the width has no upper limit.
        EXPECT_EQ(form->GetWidth(), 3000);
    });
    D->SetDefaultWidth(500);
    D->SetMinimumWidth(420);
    // Six items replace the four of the default minimum, so the smallest list is 78 pixels high.
    D->SetMinimumCount(6);
    Run([&](TVeskDBColumnsForm* form) {
        EXPECT_EQ(form->GetWidth(), 500);
        form->SetWidth(10);
        EXPECT_EQ(form->GetWidth(), 420);
        form->SetHeight(10);
        EXPECT_EQ(form->ColumnsList->GetClientHeight(), 6 * 13);
    });
}

TEST_F(ColumnsChooser, OkWritesTheGridCancelDoesNot) {
    int applied = 0;
    D->OnApply = [&](TObject* Sender) {
        EXPECT_NE(dynamic_cast<TVeskDBColumnsForm*>(Sender), nullptr);
        ++applied;
    };
    // The check mark changes in the list only, so closing with Cancel leaves the grid as it was
    // and OnApply silent.
    EXPECT_FALSE(Run([&](TVeskDBColumnsForm* form) { form->ColumnsList->SetChecked(0, false); }, mrCancel));
    EXPECT_EQ(GridColumns(), "ID NAME CITY AMOUNT");
    EXPECT_EQ(applied, 0);

    EXPECT_TRUE(Run([&](TVeskDBColumnsForm* form) {
        form->ColumnsList->SetChecked(0, false);
        // The first item is selected when the form opens, so Shift+Down moves ID one place down,
        // along with its cleared check mark.
        Key(form->ColumnsList, VK_DOWN, true);  // ID below NAME
        EXPECT_EQ(GridColumns(), "ID NAME CITY AMOUNT");  // nothing before OK
    }));
    EXPECT_EQ(GridColumns(), "NAME (ID) CITY AMOUNT");
    EXPECT_EQ(applied, 1);
}

TEST_F(ColumnsChooser, EnterConfirmsAndEscCancelsOrConfirmsWithoutACancelButton) {
    const struct {
        Word Key;
        TVeskDBColumnsOptions Options;
        bool Confirmed;
    } cases[] = {
        {VK_RETURN, DefaultVeskDBColumnsOptions, true},
        {VK_ESCAPE, DefaultVeskDBColumnsOptions, false},
        {VK_ESCAPE, DefaultVeskDBColumnsOptions - coCancelButton, true},  // OK answers Esc
    };
    for (const auto& c : cases) {
        D->SetOptions(c.Options);
        // A confirmed case leaves ID hidden in the grid, so it is shown again before each run.
        F.Grid->GetColumns()->GetColumn(0)->SetVisible(true);
        const bool confirmed = Run(
            [&](TVeskDBColumnsForm* form) {
                form->ColumnsList->SetChecked(0, false);
                // Posted and not sent, because OnShow runs before the modal loop: the key waits in
                // the queue and then passes through the form's handling of Enter and Esc.
                PostMessage(form->ColumnsList->GetHandle(), WM_KEYDOWN, c.Key, 1);
            },
            mrNone);
        // The last case has no Cancel button, so Esc counts as OK and ID ends up hidden.
        EXPECT_EQ(confirmed, c.Confirmed) << c.Key;
        EXPECT_EQ(GridColumns(), c.Confirmed ? "(ID) NAME CITY AMOUNT" : "ID NAME CITY AMOUNT") << c.Key;
    }
}

TEST_F(ColumnsChooser, CancelAfterApplyKeepsWhatApplyWrote) {
    D->SetOptions(D->GetOptions() + coApplyButton);
    int applied = 0;
    D->OnApply = [&](TObject*) { ++applied; };
    EXPECT_FALSE(Run(
        [&](TVeskDBColumnsForm* form) {
            form->ColumnsList->SetChecked(3, false);
            // Apply writes the list as it is now, with AMOUNT hidden, and leaves the form open.
            // The change to ID that follows is only in the list, so Cancel drops it.
            form->ApplyButton->Click();
            EXPECT_EQ(GridColumns(), "ID NAME CITY (AMOUNT)");
            form->ColumnsList->SetChecked(0, false);
        },
        mrCancel));
    EXPECT_EQ(GridColumns(), "ID NAME CITY (AMOUNT)");
    EXPECT_EQ(applied, 1);
}

TEST_F(ColumnsChooser, AutomaticUpdateWritesEveryChangeAndAnyCloseIsOk) {
    D->SetOptions({coAutoUpdate, coAllowMoving, coMarkVisibleCols, coShowEmptyCols});
    int applied = 0, closed = 0;
    D->OnApply = [&](TObject*) { ++applied; };
    D->OnClose = [&](TObject* Sender) {
        EXPECT_NE(dynamic_cast<TVeskDBColumnsForm*>(Sender), nullptr);
        ++closed;
    };
    EXPECT_TRUE(Run([&](TVeskDBColumnsForm* form) {
        form->ColumnsList->SetItemIndex(1);
        form->ColumnsList->Perform(WM_CHAR, ' ', 0);  // Space: the check mark of NAME
        EXPECT_EQ(GridColumns(), "ID (NAME) CITY AMOUNT");
        EXPECT_EQ(applied, 1);
        // Shift+Up moves NAME above ID and writes at once, which makes the second OnApply.
        Key(form->ColumnsList, VK_UP, true);
        EXPECT_EQ(GridColumns(), "(NAME) ID CITY AMOUNT");
        EXPECT_EQ(applied, 2);
        // No button was pressed, yet Execute returns true: with automatic update there is nothing
        // left to cancel.
        form->Close();  // the close box
    }));
    EXPECT_EQ(applied, 2);  // nothing more after closing
    EXPECT_EQ(closed, 1);
}

TEST_F(ColumnsChooser, FixedColumnsCannotBeDraggedButShiftUpPassesThem) {
    CustomiseColumns(4, 2);
    // Without this option the fixed columns ID and NAME would not be in the list, and the indexes
    // below would name other items.
    D->SetOptions(D->GetOptions() + coShowFixedCols);
    Run([&](TVeskDBColumnsForm* form) {
        TCheckListBox* list = form->ColumnsList;
        auto accepts = [&](int From, int To) {
            list->SetItemIndex(From);
            // Starts as true, so a refusal shows only if the handler itself writes false.
            bool accept = true;
            const TPoint p = ItemCentre(form, To);
            form->ColumnsListDragOver(list, list, p.X, p.Y, dsDragMove, accept);
            return accept;
        };
        EXPECT_TRUE(accepts(2, 3));
        EXPECT_FALSE(accepts(2, 1));  // onto a fixed column
        EXPECT_FALSE(accepts(0, 3));  // a fixed column itself
        EXPECT_FALSE(accepts(3, 3));  // onto itself
        bool other = true;
        // Anything dragged from another control is refused, even over an item that takes drops.
        form->ColumnsListDragOver(list, form->OKButton, ItemCentre(form, 3).X, ItemCentre(form, 3).Y, dsDragMove, other);
        EXPECT_FALSE(other);

        // A drop moves the item with its check mark and selects it there.
        list->SetChecked(3, false);
        list->SetItemIndex(3);
        // AMOUNT goes from place 3 to place 2, and CITY moves down to make room.
        form->ColumnsListDragDrop(list, list, ItemCentre(form, 2).X, ItemCentre(form, 2).Y);
        EXPECT_EQ(Listed(form), "ID+ | NAME+ | AMOUNT- | CITY+");
        EXPECT_EQ(list->GetItemIndex(), 2);

        list->SetItemIndex(2);
        // The keyboard is not held to the rule for dragging: AMOUNT passes NAME and lands among
        // the fixed places.
        Key(list, VK_UP, true);
        EXPECT_EQ(Listed(form), "ID+ | AMOUNT- | NAME+ | CITY+");
        Key(list, VK_UP, false);  // without Shift only the selection moves
        EXPECT_EQ(list->GetItemIndex(), 0);
    });
    EXPECT_EQ(GridColumns(), "ID (AMOUNT) NAME CITY");
    // The number of fixed columns stays 2 while their content changes: ID and AMOUNT are now the
    // fixed ones.
    EXPECT_EQ(F.Grid->GetFixedCols(), 2);
}

TEST_F(ColumnsChooser, DraggingWithTheMouseReordersAndAutomaticUpdateWritesAtOnce) {
    D->SetOptions({coAutoUpdate, coAllowMoving, coMarkVisibleCols, coShowEmptyCols});
    int applied = 0;
    D->OnApply = [&](TObject*) { ++applied; };
    EXPECT_TRUE(Run([&](TVeskDBColumnsForm* form) {
        TCheckListBox* list = form->ColumnsList;
        auto mouse = [&](UINT Msg, int Item) {
            // The press goes to the list; the drag's own window holds the capture after it.
            const TPoint screen = list->ClientToScreen(ItemCentre(form, Item));
            SetCursorPos(screen);
            // Once the drag has begun, the messages must go to the window that holds the capture,
            // or the drag would see neither the moves nor the release.
            HWND to = GetCapture() ? GetCapture() : list->GetHandle();
            // The point is turned into the client coordinates of whichever window gets the
            // message. On the release the button is already up, so no button flag is passed.
            SendMessage(to, Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, PointToLParam(ScreenToClient(to, screen)));
        };
        mouse(WM_LBUTTONDOWN, 3);  // AMOUNT, past the threshold onto ID
        mouse(WM_MOUSEMOVE, 2);
        mouse(WM_MOUSEMOVE, 0);
        mouse(WM_LBUTTONUP, 0);
        EXPECT_EQ(Listed(form), "AMOUNT+ | ID+ | NAME+ | CITY+");
        EXPECT_EQ(list->GetItemIndex(), 0);
        EXPECT_EQ(GridColumns(), "AMOUNT ID NAME CITY");
        // Passing over CITY on the way to ID writes nothing; only the drop does.
        EXPECT_EQ(applied, 1);
    }));
}

TEST_F(ColumnsChooser, WithoutAGridTheListIsEmptyAndOkChangesNothing) {
    // The link set in the constructor is removed, while F.Grid itself stays, so its columns can
    // still be compared at the end.
    D->SetDBGrid(nullptr);
    D->SetOptions(D->GetOptions() + coApplyButton);
    int applied = 0;
    D->OnApply = [&](TObject*) { ++applied; };
    EXPECT_TRUE(Run([&](TVeskDBColumnsForm* form) {
        EXPECT_EQ(form->ColumnsList->GetCount(), 0);
        EXPECT_EQ(form->ColumnsList->GetClientHeight(), 4 * 13);  // room for MinimumCount items
        form->ApplyButton->Click();
    }));
    EXPECT_EQ(applied, 2);  // Apply and OK still report, with nothing written
    EXPECT_EQ(GridColumns(), "ID NAME CITY AMOUNT");
}

TEST_F(ColumnsChooser, HelpAsksTheApplicationForTheDialogsContext) {
    std::vector<intptr_t> asked;
    // The handler records each request and answers that it was dealt with.
    Application->OnHelp = [&](Word Command, intptr_t Data, bool&) {
        EXPECT_EQ(Command, HELP_CONTEXT);
        asked.push_back(Data);
        return true;
    };
    // A context of 0 sends no request, so of the two runs only the one with 42 is recorded.
    for (THelpContext context : {0, 42}) {
        D->SetHelpContext(context);
        Run([&](TVeskDBColumnsForm* form) { form->HelpButton->Click(); });
    }
    // Application outlives this test and the handler refers to the local list, so it has to be
    // removed before the test returns.
    Application->OnHelp = nullptr;
    EXPECT_EQ(asked, (std::vector<intptr_t>{42}));  // no context, no help
}

TEST_F(ColumnsChooser, TheFormGoesAfterEveryRunEvenWhenAHandlerFails) {
    // The form belongs to Application while it runs, so an unchanged count of components
    // afterwards shows that it was freed.
    const int before = Application->GetComponentCount();
    Run([&](TVeskDBColumnsForm* form) { EXPECT_EQ(form->GetOwner(), Application); });
    EXPECT_EQ(Application->GetComponentCount(), before);
    // Replaces the handler set by Run and throws while the form is being shown. The exception must
    // leave Execute, and the form must still be gone afterwards.
    D->OnShow = [](TObject*) { throw Exception("no"); };
    EXPECT_THROW(D->Execute(), Exception);
    EXPECT_EQ(Application->GetComponentCount(), before);
}

}  // namespace
}  // namespace vesk::test
