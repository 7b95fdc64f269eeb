// The columns editor window: the list and its actions, the designer's selection, dragging among
// siblings, the tool bar and its splitter, the window's life with its grid and designer, and the
// settings kept between sessions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "design/GridPropertyEditors.h"
#include "design/VeskDBGridColumnsEditor.h"
#include "platform/controls/Registry.h"
#include "tests/design/DesignKit.h"
#include "tests/support/TempDir.h"

namespace vesk::test {

namespace {

class ColumnsEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings store writes below the test's own folder.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        FSavedConfig = old ? old : "";
        FHadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", Temp.Path().c_str(), 1);
        Application->SetScriptedDialog([this](const String& Msg, TMsgDlgType, TMsgDlgButtons) {
            Questions.push_back(Msg);
            return Answer;
        });
        F.Designer->OnModalEdit = [this](TKeyChar Key, TDesignWindow* Window) {
            ModalEdits.push_back(Key);
            EXPECT_EQ(Window, E);
        };
    }
    void TearDown() override {
        CloseEditor();
        Application->ClearScriptedDialog();
        if (FHadConfig) setenv("XDG_CONFIG_HOME", FSavedConfig.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }

    TVeskDBGridColumnsEditor* Open() {
        ShowColumnsEditor(F.Designer.get(), F.Grid);
        E = TVeskDBGridColumnsEditor::Find(F.Grid);
        return E;
    }
    // Closes the window and lets the release message free it.
    void CloseEditor() {
        if (TVeskDBGridColumnsEditor::Find(F.Grid)) TVeskDBGridColumnsEditor::Find(F.Grid)->Close();
        Application->ProcessMessages();
        E = nullptr;
    }
    TVeskDBGridColumns* Columns() { return F.Grid->GetColumns(); }
    // The columns with FieldName, in collection order, separated by spaces.
    String ColumnNames() {
        String s;
        for (int i = 0; i < Columns()->GetCount(); ++i)
            s += (i ? " " : "") + Columns()->GetColumn(i)->GetFieldName();
        return s;
    }
    String Captions() {
        String s;
        TListItems* items = E->FormListView->GetItems();
        for (int i = 0; i < items->GetCount(); ++i) s += (i ? "|" : "") + items->GetItem(i)->GetCaption();
        return s;
    }
    TListItem* Item(int Index) { return E->FormListView->GetItems()->GetItem(Index); }
    void SelectItems(std::initializer_list<int> Indexes) {
        E->FormListView->ClearSelection();
        for (int i : Indexes) Item(i)->SetSelected(true);
    }
    // The centre of an item's row, in the list's client coordinates.
    TPoint Centre(int Index) {
        const TRect r = Item(Index)->DisplayRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    bool DragOver(int Target) {
        bool accept = true;
        const TPoint p = Centre(Target);
        E->FormListViewDragOver(E->FormListView, E->FormListView, p.X, p.Y, dsDragMove, accept);
        return accept;
    }
    void Drop(int Target) {
        const TPoint p = Centre(Target);
        E->FormListViewDragDrop(E->FormListView, E->FormListView, p.X, p.Y);
    }
    void Customise(std::initializer_list<const char*> Fields) {
        for (const char* name : Fields) Columns()->Add()->SetFieldName(name);
    }

    TTempDir Temp{"vesk-coleditor"};
    TDesignedForm F;
    TVeskDBGridColumnsEditor* E = nullptr;
    std::vector<String> Questions;
    TModalResult Answer = mrYes;
    std::vector<TKeyChar> ModalEdits;

private:
    String FSavedConfig;
    bool FHadConfig = false;
};

}  // namespace

TEST_F(ColumnsEditor, OpensOncePerGridWithItsCaptionAndTheActionTable) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(E->GetCaption(), "Editing Grid.Columns");
    EXPECT_TRUE(E->GetVisible());
    // A second request re-shows the same window.
    ShowColumnsEditor(F.Designer.get(), F.Grid);
    int windows = 0;
    for (TDesignWindow* w : TDesignWindow::Windows()) windows += dynamic_cast<TVeskDBGridColumnsEditor*>(w) != nullptr;
    EXPECT_EQ(windows, 1);

    struct Row {
        TAction* Action;
        const char* Caption;
        const char* Hint;
        Integer Image;
        const char* ShortCut;
    };
    for (const Row& r : {Row{E->AddNew, "&Add", "Add New", 1, "Ins"}, Row{E->Delete, "&Delete", "Delete Selected", 2, "Del"},
                         Row{E->Select, "&Select All", "", -1, ""}, Row{E->AddAll, "Add All &Fields", "Add All Fields", 3, ""},
                         Row{E->Restore, "Restore &Defaults", "Restore Defaults", 4, ""},
                         Row{E->Synchro, "Synchronize &Grids", "Synchronize Grids", 5, ""},
                         Row{E->Stretch, "Stretch &Mode", "Stretch Mode", -1, ""}, Row{E->Labels, "Text &Labels", "", -1, ""},
                         Row{E->Toolbar, "&Toolbar", "", 0, ""}}) {
        SCOPED_TRACE(r.Caption);
        EXPECT_EQ(r.Action->GetCaption(), r.Caption);
        EXPECT_EQ(r.Action->GetHint(), r.Hint);
        EXPECT_EQ(r.Action->GetImageIndex(), r.Image);
        EXPECT_EQ(ShortCutToText(r.Action->GetShortCut()), r.ShortCut);
    }
    // The tool bar, the menus and the images of the form resource.
    EXPECT_EQ(E->FormToolBar->GetHeight(), 30);
    EXPECT_EQ(E->FormToolBar->GetButtonCount(), 8);
    EXPECT_EQ(E->FormImageList->GetCount(), 8);
    EXPECT_EQ(E->FormImageList->GetWidth(), 16);
    EXPECT_EQ(E->StretchToolButton->GetImageIndex(), 6);
    EXPECT_EQ(E->ListPopupMenu->GetItems()->GetCount(), 10);
    EXPECT_EQ(E->AddAllMenuItem->GetCaption(), "Add All &Fields");
    EXPECT_EQ(E->LabelsMenuItem->GetAction(), E->Labels);
    EXPECT_TRUE(E->Toolbar->GetChecked());
    EXPECT_TRUE(E->FormListView->GetMultiSelect());
    EXPECT_EQ(E->FormListView->GetDragMode(), dmAutomatic);
}

TEST_F(ColumnsEditor, EnablingFollowsTheSelectionTheDataSetAndTheGridsChain) {
    Customise({"ID", "NAME"});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(E->AddNew->GetEnabled());
    EXPECT_FALSE(E->Delete->GetEnabled());
    EXPECT_FALSE(E->Restore->GetEnabled());
    EXPECT_TRUE(E->Select->GetEnabled());
    EXPECT_TRUE(E->AddAll->GetEnabled());
    EXPECT_FALSE(E->Synchro->GetEnabled());
    EXPECT_TRUE(E->Stretch->GetEnabled());
    SelectItems({1});
    E->PushSelection();
    EXPECT_TRUE(E->Delete->GetEnabled());
    EXPECT_TRUE(E->Restore->GetEnabled());

    F.DataSet->Close();
    TVeskDBGrid* follower = F.AddGrid("Follower");
    follower->SetMasterGrid(F.Grid);
    E->UpdateActionStates();
    EXPECT_FALSE(E->AddAll->GetEnabled());
    EXPECT_TRUE(E->Synchro->GetEnabled());
    F.Grid->SetMasterGrid(F.AddGrid("Master"));
    E->UpdateActionStates();
    EXPECT_FALSE(E->Stretch->GetEnabled());
}

TEST_F(ColumnsEditor, DefaultColumnsShowAnEmptyListAndAddAllKeepsThemWithoutAsking) {
    ASSERT_EQ(Columns()->GetState(), csDefault);
    ASSERT_TRUE(Open());
    EXPECT_EQ(E->FormListView->GetItems()->GetCount(), 0);
    EXPECT_FALSE(E->Select->GetEnabled());
    const int defaults = Columns()->GetCount();
    F.Designer->SetModified(false);
    E->AddAllExecute(E->AddAll);
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(Columns()->GetState(), csCustomized);
    EXPECT_EQ(Columns()->GetCount(), defaults);
    ASSERT_EQ(E->FormListView->GetItems()->GetCount(), defaults);
    EXPECT_EQ(Item(0)->GetCaption(), "0 - ID");
    EXPECT_EQ(Item(0)->GetData(), Columns()->GetColumn(0));
    EXPECT_TRUE(F.Designer->GetModified());
}

TEST_F(ColumnsEditor, AddAllOnCustomisedColumnsAppendsReplacesOrKeepsAsAnswered) {
    struct Case {
        TModalResult Answer;
        const char* Names;
    };
    for (const Case& c : {Case{mrNo, "NAME ID NAME ADDRESS"}, Case{mrYes, "ID NAME ADDRESS"}, Case{mrCancel, "NAME"}}) {
        SCOPED_TRACE(c.Names);
        Columns()->Clear();
        Customise({"NAME"});
        ASSERT_TRUE(Open());
        Questions.clear();
        Answer = c.Answer;
        E->AddAllExecute(E->AddAll);
        EXPECT_EQ(Questions, std::vector<String>{"Delete existing columns?"});
        EXPECT_EQ(ColumnNames(), c.Names);
        EXPECT_EQ(E->FormListView->GetItems()->GetCount(), Columns()->GetCount());
        CloseEditor();
    }
}

TEST_F(ColumnsEditor, DeletingTheLastItemSelectsTheNewLastAndDeletingAllSelectsTheCollection) {
    Customise({"ID", "NAME", "ADDRESS"});
    ASSERT_TRUE(Open());
    SelectItems({2});
    E->DeleteExecute(E->Delete);
    EXPECT_EQ(ColumnNames(), "ID NAME");
    EXPECT_EQ(Captions(), "0 - ID|1 - NAME");
    EXPECT_TRUE(Item(1)->GetSelected());
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()->GetColumn(1)}));

    SelectItems({0, 1});
    E->DeleteExecute(E->Delete);
    // With no persistent column left the grid is back to its default columns.
    EXPECT_EQ(Columns()->GetState(), csDefault);
    EXPECT_EQ(E->FormListView->GetItems()->GetCount(), 0);
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()}));
    EXPECT_TRUE(E->GetSelectionPushed());
}

TEST_F(ColumnsEditor, DeletingAnObjectFieldWithItsChildrenSelectedDeletesEachOnce) {
    ASSERT_TRUE(Open());
    E->AddAllExecute(E->AddAll);
    ASSERT_EQ(ColumnNames(), "ID NAME ADDRESS ADDRESS.STREET ADDRESS.CITY");
    SelectItems({2, 3, 4});
    E->DeleteExecute(E->Delete);
    EXPECT_EQ(ColumnNames(), "ID NAME");
    EXPECT_EQ(Captions(), "0 - ID|1 - NAME");
    EXPECT_TRUE(Item(1)->GetSelected());
}

TEST_F(ColumnsEditor, AddNewAndRestoreWorkOnTheListAndLeaveStretchModeAsItWas) {
    Customise({"ID"});
    ASSERT_TRUE(Open());
    E->StretchExecute(E->Stretch);
    EXPECT_TRUE(F.Grid->GetStretchMode());
    EXPECT_EQ(E->StretchToolButton->GetImageIndex(), 7);
    EXPECT_EQ(E->Stretch->GetImageIndex(), 0);
    E->AddNewExecute(E->AddNew);
    EXPECT_EQ(Columns()->GetCount(), 2);
    EXPECT_TRUE(Item(1)->GetSelected());
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()->GetColumn(1)}));
    EXPECT_TRUE(F.Grid->GetStretchMode());

    Columns()->GetColumn(0)->SetWidth(99);
    Columns()->GetColumn(0)->GetTitle()->SetCaption("Number");
    SelectItems({0});
    E->RestoreExecute(E->Restore);
    EXPECT_EQ(Columns()->GetColumn(0)->GetTitle()->GetCaption(), "ID");
    EXPECT_TRUE(F.Grid->GetStretchMode());
    // The grid switched off elsewhere: the check mark follows it.
    F.Grid->SetStretchMode(false);
    E->UpdateActionStates();
    EXPECT_FALSE(E->Stretch->GetChecked());
    EXPECT_EQ(E->StretchToolButton->GetImageIndex(), 6);
    EXPECT_EQ(E->Stretch->GetImageIndex(), -1);
}

TEST_F(ColumnsEditor, SelectedColumnsGoToTheDesignerInListOrder) {
    Customise({"ID", "NAME", "ADDRESS"});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(E->GetActive());
    // Activation pushed the (empty) selection: the collection.
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()}));
    Item(2)->SetSelected(true);
    Item(0)->SetSelected(true);
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()->GetColumn(0), Columns()->GetColumn(2)}));
    EXPECT_TRUE(E->GetSelectionPushed());
    // Narrowed to an item that was selected already: the designer follows too.
    Item(0)->SetSelected(false);
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()->GetColumn(2)}));
    Item(0)->SetSelected(true);
    // Somebody else selects: no longer pushed, and the next activation pushes again.
    F.Designer->SelectComponent(F.Source);
    EXPECT_FALSE(E->GetSelectionPushed());
    E->Hide();
    E->Show();
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()->GetColumn(0), Columns()->GetColumn(2)}));

    E->SelectExecute(E->Select);
    EXPECT_EQ(F.Designer->Selection().Count(), 3);
    // The inspector gives a column another field: the captions follow.
    Columns()->GetColumn(1)->SetFieldName("ID");
    F.Designer->Modified();
    EXPECT_EQ(Captions(), "0 - ID|1 - ID|2 - ADDRESS");
    // Going away hands the designer the grid again.
    CloseEditor();
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{F.Grid}));
}

TEST_F(ColumnsEditor, EnterAndPrintableKeysHandTheKeyboardToTheInspector) {
    Customise({"ID", "NAME"});
    ASSERT_TRUE(Open());
    SelectItems({0});
    E->FormListView->Perform(WM_CHAR, 'w', 0);
    E->FormListView->Perform(WM_CHAR, '\r', 0);
    E->FormListView->Perform(WM_CHAR, ' ', 0);
    EXPECT_EQ(ModalEdits, (std::vector<TKeyChar>{U'w', 0}));
    // The list did not take the letter as a search.
    EXPECT_TRUE(Item(0)->GetSelected());
    EXPECT_FALSE(Item(1)->GetSelected());
}

TEST_F(ColumnsEditor, ColumnsMoveOnlyAmongSiblingsAndObjectFieldsMoveWithTheirChildren) {
    ASSERT_TRUE(Open());
    E->AddAllExecute(E->AddAll);
    ASSERT_EQ(ColumnNames(), "ID NAME ADDRESS ADDRESS.STREET ADDRESS.CITY");
    ASSERT_TRUE(Columns()->GetColumn(2)->GetExpandable());
    E->FormListView->SetBounds(0, 40, 260, 200);

    // A top-level column onto a child of ADDRESS: refused; onto a top-level one: taken.
    SelectItems({0});
    EXPECT_FALSE(DragOver(3));
    EXPECT_TRUE(DragOver(1));
    // A child among its siblings only.
    SelectItems({4});
    EXPECT_TRUE(DragOver(3));
    EXPECT_FALSE(DragOver(1));

    // ADDRESS dragged up onto ID takes its children along.
    SelectItems({2});
    ASSERT_TRUE(DragOver(0));
    Drop(0);
    EXPECT_EQ(ColumnNames(), "ADDRESS ADDRESS.STREET ADDRESS.CITY ID NAME");
    EXPECT_EQ(Captions(), "0 - ADDRESS|1 - ADDRESS.STREET|2 - ADDRESS.CITY|3 - ID|4 - NAME");
    EXPECT_TRUE(Item(0)->GetSelected());
    EXPECT_FALSE(Item(1)->GetSelected());
    EXPECT_EQ(F.Designer->Selection(), (TDesignerSelections{Columns()->GetColumn(0)}));
    // Two columns dragged up onto the object field go before it, in their order.
    SelectItems({3, 4});
    EXPECT_FALSE(DragOver(4));
    ASSERT_TRUE(DragOver(0));
    Drop(0);
    EXPECT_EQ(ColumnNames(), "ID NAME ADDRESS ADDRESS.STREET ADDRESS.CITY");
    // Dragged down onto the object field, a column lands after its last child.
    SelectItems({0});
    ASSERT_TRUE(DragOver(2));
    Drop(2);
    EXPECT_EQ(ColumnNames(), "NAME ADDRESS ADDRESS.STREET ADDRESS.CITY ID");
    EXPECT_EQ(F.Grid->GetColumns()->GetColumn(4), Item(4)->GetData());
}

TEST_F(ColumnsEditor, TheSplitterRefusesInBetweenHeightsAndSwitchesTextLabels) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(E->FormSplitter->OnCanResize);
    struct Case {
        Integer Size;
        bool Accepted;
        bool Labels;
    };
    for (const Case& c : {Case{35, false, false}, Case{50, true, true}, Case{40, false, true}, Case{28, true, false}}) {
        SCOPED_TRACE(c.Size);
        Integer size = c.Size;
        bool accept = true;
        E->FormSplitter->OnCanResize(E->FormSplitter, size, accept);
        EXPECT_EQ(accept, c.Accepted);
        EXPECT_EQ(E->Labels->GetChecked(), c.Labels);
        EXPECT_EQ(E->FormToolBar->GetShowCaptions(), c.Labels);
        EXPECT_EQ(E->FormToolBar->GetHeight(), c.Labels ? 44 : 30);
        EXPECT_EQ(E->Labels->GetImageIndex(), c.Labels ? 0 : -1);
    }
    EXPECT_EQ(E->FormToolBar->GetButtonWidth(), 23);
    EXPECT_EQ(E->FormToolBar->GetButtonHeight(), 22);

    // The same by the mouse on the splitter itself.
    auto drag = [this](Integer Dy) {
        TSplitter* s = E->FormSplitter;
        s->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({10, 1}));
        s->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam({10, 1 + Dy}));
        s->Perform(WM_LBUTTONUP, 0, PointToLParam({10, 1 + Dy}));
    };
    drag(5);
    EXPECT_FALSE(E->Labels->GetChecked());
    EXPECT_EQ(E->FormToolBar->GetHeight(), 30);
    drag(20);
    EXPECT_TRUE(E->Labels->GetChecked());
    EXPECT_EQ(E->FormToolBar->GetHeight(), 44);
    EXPECT_EQ(E->FormSplitter->GetTop(), 44);
}

TEST_F(ColumnsEditor, DeletingTheGridOrClosingTheDesignerClosesTheWindow) {
    ASSERT_TRUE(Open());
    F.Designer->SelectComponent(F.Grid);
    F.Designer->DeleteSelection();
    Application->ProcessMessages();
    EXPECT_EQ(TDesignWindow::Windows().size(), 0u);

    TDesignedForm other;
    ShowColumnsEditor(other.Designer.get(), other.Grid);
    ASSERT_TRUE(TVeskDBGridColumnsEditor::Find(other.Grid));
    other.Designer.reset();
    Application->ProcessMessages();
    EXPECT_EQ(TDesignWindow::Windows().size(), 0u);
}

TEST_F(ColumnsEditor, ReopeningRestoresTheSizeAndTheToolBarSettings) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(E->GetWidth(), 272);
    EXPECT_EQ(E->GetHeight(), 232);
    E->SetBounds(E->GetLeft(), E->GetTop(), 400, 333);
    E->LabelsExecute(E->Labels);
    E->ToolbarExecute(E->Toolbar);
    EXPECT_FALSE(E->FormToolBar->GetVisible());
    EXPECT_FALSE(E->FormSplitter->GetVisible());
    const String key = E->GetRegKey();
    EXPECT_EQ(key, F.Designer->GetBaseRegKey() + "\\Property Editors\\Collection Editor");
    CloseEditor();
    {
        TRegIniFile reg(key);
        EXPECT_EQ(reg.ReadInteger("TDBGridColumns", "Width", 0), 400);
        EXPECT_EQ(reg.ReadInteger("TDBGridColumns", "Height", 0), 333);
        EXPECT_TRUE(reg.ReadBool("TDBGridColumns", "LargeButtons", false));
        EXPECT_FALSE(reg.ReadBool("TDBGridColumns", "Toolbar", true));
        EXPECT_TRUE(reg.ValueExists("TDBGridColumns", "Column0"));
        EXPECT_EQ(reg.GetFileName().rfind(Temp.Path().string(), 0), 0u);
    }
    ASSERT_TRUE(Open());
    EXPECT_EQ(E->GetWidth(), 400);
    EXPECT_EQ(E->GetHeight(), 333);
    EXPECT_TRUE(E->Labels->GetChecked());
    EXPECT_EQ(E->FormToolBar->GetHeight(), 44);
    EXPECT_FALSE(E->Toolbar->GetChecked());
    EXPECT_EQ(E->Toolbar->GetImageIndex(), -1);
    EXPECT_FALSE(E->FormToolBar->GetVisible());
    E->ToolbarExecute(E->Toolbar);
    EXPECT_TRUE(E->FormToolBar->GetVisible());
    EXPECT_GT(E->FormSplitter->GetTop(), E->FormToolBar->GetTop());
}

TEST_F(ColumnsEditor, TheEditMenuActsOnTheDesignersSelection) {
    ASSERT_TRUE(Open());
    F.Designer->SelectComponent(F.Source);
    const TEditState always{esCanCut, esCanCopy, esCanDelete};
    EXPECT_TRUE(E->EditAction(eaCopy));
    EXPECT_TRUE(F.Designer->ClipboardComponents());
    EXPECT_EQ(E->GetEditState(), always + TEditState{esCanPaste});
    EXPECT_FALSE(E->EditAction(eaUndo));
    EXPECT_FALSE(E->EditAction(eaSelectAll));
    // Delete goes through the designer: the data source leaves the form.
    EXPECT_TRUE(E->EditAction(eaDelete));
    EXPECT_FALSE(F.Designer->GetComponent("Source"));
    EXPECT_EQ(E->UniqueName(F.Grid), "Grid1");
}

}  // namespace vesk::test
