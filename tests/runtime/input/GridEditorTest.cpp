// The data-aware in-place editor: when it shows, its button, pick and lookup lists, stepping and
// clearing values, what may be modified, and leaving the grid.
#include <functional>

#include "tests/runtime/input/InputKit.h"

namespace vesk::test {
namespace {

class GridEditor : public GridInput {
protected:
    // Shows the editor on a data column of the current record.
    TDBGridInplaceEdit* Edit(int DataCol) {
        // Selecting comes before showing, because the editor opens on the selected cell. A failed
        // cast is reported by EXPECT_NE, as ASSERT_NE cannot be used in a function that returns a
        // value. Tests hold on to the returned pointer while the grid moves to other cells, so
        // they rely on the grid reusing one editor.
        G->SetSelectedIndex(DataCol);
        G->ShowEditor();
        auto* editor = dynamic_cast<TDBGridInplaceEdit*>(G->GetInplaceEditor());
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // The editor may not have been created yet, hence the null check first.
    bool EditorShown() { return G->GetInplaceEditor() && G->GetInplaceEditor()->GetVisible(); }
    TField* Name() { return F.DataSet->FieldByName("NAME"); }
};

// One row of the style table: Setup changes the column before the editor is opened, and Expected
// is the style the editor must then report.
struct TStyleCase {
    const char* Name;
    std::function<void(TVeskColumn*)> Setup;
    TEditStyle Expected;
};

class GridEditStyle : public GridEditor, public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(GridEditStyle, FollowsTheColumn) {
    GetParam().Setup(Col(1));
    EXPECT_EQ(Edit(1)->GetEditStyle(), GetParam().Expected) << GetParam().Name;
}

// Tests are named by index because the case names hold blanks and commas, which GoogleTest does
// not accept in a test name; the readable name appears in the failure message instead.
INSTANTIATE_TEST_SUITE_P(
    Table, GridEditStyle,
    ::testing::Values(
        TStyleCase{"plain", [](TVeskColumn*) {}, esSimple},
        TStyleCase{"pick list", [](TVeskColumn* c) { c->GetPickList()->SetText("Ann\nBob"); }, esPickList},
        TStyleCase{"pick list, read-only column",
                   [](TVeskColumn* c) {
                       c->GetPickList()->SetText("Ann\nBob");
                       c->SetReadOnly(true);
                   },
                   esSimple},
        TStyleCase{"pick texts on a read-only column",
                   [](TVeskColumn* c) {
                       c->GetPickText()->SetText("One\nTwo");
                       // Pick texts outweigh the read-only setting: the style stays a pick list,
                       // unlike the case above.
                       c->SetReadOnly(true);
                   },
                   esPickList},
        TStyleCase{"pick list without a button",
                   [](TVeskColumn* c) {
                       c->GetPickList()->SetText("Ann\nBob");
                       c->SetButtonStyle(cbsNone);
                   },
                   esSimple},
        TStyleCase{"ellipsis", [](TVeskColumn* c) { c->SetButtonStyle(cbsEllipsis); }, esEllipsis}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GridEditor, ColumnsWithoutAnEditorNeverShowOne) {
    Col(0)->SetAutoNumber(true);
    G->SetOptions(G->GetOptions() + dgAlwaysShowEditor);
    // Confirms that the option was really taken; otherwise the checks below would pass without
    // testing it.
    ASSERT_TRUE(G->GetOptions().Contains(dgAlwaysShowEditor));
    G->SetSelectedIndex(0);
    Key(G, VK_F2);
    EXPECT_FALSE(EditorShown());
    Click(G, Cell(0, 0));
    EXPECT_FALSE(EditorShown());
    Click(G, Cell(1, 0));
    EXPECT_TRUE(EditorShown());
    Col(1)->SetShowEdit(false);
    Click(G, Cell(1, 0));
    EXPECT_FALSE(EditorShown());
}

// Binary contents are no text: the cell shows what kind of value it holds, and no editor opens
// on it however it is asked for.
TEST_F(GridEditor, BlobCellsShowAPlaceholderAndOpenNoEditor) {
    auto* ds = new TMemDataSet(F.Form);
    ds->GetFieldDefs()->Add("ID", ftInteger);
    ds->GetFieldDefs()->Add("DATA", ftBlob);
    ds->CreateDataSet();
    // The literal is split because a hexadecimal escape takes as many hex digits as follow, and A
    // and B are hex digits. The length of 5 counts the three escaped bytes and the two letters.
    ds->AppendRecord({1, String("\x01\x02\xff" "AB", 5)});
    ds->First();
    F.Source->SetDataSet(ds);
    F.Pump();
    EXPECT_EQ(G->GetFieldValue(G->DataToRawColumn(1)), "(BLOB)");
    G->SetOptions(G->GetOptions() + dgAlwaysShowEditor);
    Click(G, Cell(1, 0));
    EXPECT_FALSE(EditorShown());
    Key(G, VK_F2);
    EXPECT_FALSE(EditorShown());
    Char(G, 'x');
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(ds->FieldByName("DATA")->GetAsString(), String("\x01\x02\xff" "AB", 5));
    Click(G, Cell(0, 0));
    EXPECT_TRUE(EditorShown());  // the other columns keep theirs
}

// The text in the editor stands where the cell showed it.
TEST_F(GridEditor, EditorFollowsTheColumnsAlignment) {
    Col(1)->SetAlignment(taRightJustify);
    EXPECT_EQ(Edit(1)->GetAlignment(), taRightJustify);
    EXPECT_EQ(Edit(2)->GetAlignment(), taLeftJustify);
    Col(2)->SetAlignment(taCenter);
    EXPECT_EQ(Edit(2)->GetAlignment(), taCenter);
    EXPECT_EQ(Edit(3)->GetAlignment(), taRightJustify);  // a number field's own alignment
}

TEST_F(GridEditor, EditorTakesTheFieldsLimitAndValidCharacters) {
    TDBGridInplaceEdit* editor = Edit(1);
    EXPECT_EQ(editor->GetMaxLength(), 20);
    EXPECT_EQ(editor->GetText(), "Ann");
    Col(1)->GetPickText()->SetText("One\nTwo");
    // Makes the open editor read its column again. With pick texts it holds a text that is
    // translated before storing, so the field's size no longer limits it and the limit becomes 0.
    G->InvalidateEditor();
    EXPECT_EQ(editor->GetMaxLength(), 0);

    editor = Edit(0);
    // The typed character replaces the selection: a refused x leaves "1" in place, an accepted 7
    // takes over the whole text.
    editor->SelectAll();
    Char(editor, U'x');  // no letter in an integer field
    EXPECT_EQ(editor->GetText(), "1");
    EXPECT_EQ(F.DataSet->GetState(), dsBrowse);
    Char(editor, U'7');
    EXPECT_EQ(editor->GetText(), "7");
    EXPECT_EQ(F.DataSet->GetState(), dsEdit);  // typing puts the record into editing
}

TEST_F(GridEditor, PickListOpensWithF2AndWritesTheChosenItem) {
    Col(1)->GetPickList()->SetText("Ann\nBob\nCid");
    TDBGridInplaceEdit* editor = Edit(1);
    // F2 works as a switch: the first press opens the list on the item matching the field, the
    // second closes it and writes the highlighted item.
    Key(editor, VK_F2);
    ASSERT_TRUE(editor->GetListVisible());
    EXPECT_EQ(editor->GetPickList()->GetItems()->GetText(), "Ann\nBob\nCid\n");
    EXPECT_EQ(editor->GetPickList()->GetItemIndex(), 0);
    editor->GetPickList()->SetItemIndex(2);
    Key(editor, VK_F2);
    EXPECT_FALSE(editor->GetListVisible());
    EXPECT_EQ(Name()->GetAsString(), "Cid");
    EXPECT_EQ(editor->GetText(), "Cid");

    // Enter with nothing highlighted closes the list and changes nothing.
    Key(editor, VK_F2);
    editor->GetPickList()->SetItemIndex(-1);
    Key(editor, VK_RETURN);
    EXPECT_FALSE(editor->GetListVisible());
    EXPECT_EQ(Name()->GetAsString(), "Cid");
}

TEST_F(GridEditor, NumericPlusAndMinusStepThroughTheListAndTypeNothing) {
    Col(1)->GetPickList()->SetText("Ann\nBob\nCid");
    // Record 3 holds "Cid", the last item, so one step forward must wrap to "Ann".
    F.DataSet->SetRecNo(3);
    TDBGridInplaceEdit* editor = Edit(1);
    ASSERT_EQ(editor->GetText(), "Cid");
    auto press = [&](Word vk, TKeyChar ch) {
        // Posted first, so the character is already waiting when the key is handled. Perform runs
        // the handler at once and Pump then delivers what is still queued; had the character
        // survived, "+" would show up in the editor's text.
        PostMessage(editor->GetHandle(), WM_CHAR, ch, 0);  // what the keyboard sends after the key
        editor->Perform(WM_KEYDOWN, vk, 0);
        TGridFixture::Pump();
    };
    press(VK_ADD, U'+');
    EXPECT_EQ(Name()->GetAsString(), "Ann");  // wrapped round
    EXPECT_EQ(editor->GetText(), "Ann");
    press(VK_SUBTRACT, U'-');
    EXPECT_EQ(Name()->GetAsString(), "Cid");
    EXPECT_EQ(editor->GetText(), "Cid");

    // Without the option the key is ordinary typing again, and + replaces the selected text.
    Col(1)->SetListOptions(Col(1)->GetListOptions() - loSelectNextValue);
    editor->SelectAll();
    press(VK_ADD, U'+');
    EXPECT_EQ(editor->GetText(), "+");
}

TEST_F(GridEditor, DoubleClickStepsToTheNextValue) {
    Col(1)->GetPickList()->SetText("Ann\nBob");
    TDBGridInplaceEdit* editor = Edit(1);
    editor->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(TPoint(3, 3)));
    EXPECT_EQ(Name()->GetAsString(), "Bob");
    // Not on the button, which has its own double-click.
    editor->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(TPoint(editor->GetWidth() - 2, 3)));
    EXPECT_EQ(Name()->GetAsString(), "Bob");
}

TEST_F(GridEditor, EllipsisButtonRaisesOnEditButtonClick) {
    Col(1)->SetButtonStyle(cbsEllipsis);
    int clicks = 0;
    G->OnEditButtonClick = [&](TObject* sender) {
        // The event names the grid as its sender, not the editor that was clicked.
        EXPECT_EQ(sender, G);
        ++clicks;
    };
    TDBGridInplaceEdit* editor = Edit(1);
    ASSERT_EQ(editor->GetEditStyle(), esEllipsis);
    // Ctrl+Enter counts as the first press of the button and the mouse click as the second.
    Key(editor, VK_RETURN, {ssCtrl});
    const TPoint button(editor->GetWidth() - 3, editor->GetHeight() / 2);
    Click(editor, button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GridEditor, DeleteClearsAWholeDropDownValueOnly) {
    TVeskColumn* name = Col(1);
    name->GetPickList()->SetText("Ann\nBob");
    TDBGridInplaceEdit* editor = Edit(1);
    // Only the "A" is selected, so the editor keeps "nn" while the field still holds "Ann",
    // because nothing has been written yet.
    editor->SetSelStart(0);
    editor->SetSelLength(1);
    Key(editor, VK_DELETE);  // part of the text: an ordinary delete
    EXPECT_EQ(editor->GetText(), "nn");
    EXPECT_EQ(Name()->GetAsString(), "Ann");

    // With poDropDownList the text cannot be typed over, yet Delete on the whole selected text
    // empties the field itself.
    name->SetPickOptions(name->GetPickOptions() + poDropDownList);
    G->InvalidateEditor();
    EXPECT_TRUE(editor->GetReadOnly());
    editor->SelectAll();
    Key(editor, VK_DELETE);
    EXPECT_EQ(Name()->GetAsString(), "");
}

TEST_F(GridEditor, AutoDropDownOpensOnEveryNewCellAndAfterAClick) {
    Col(1)->GetPickList()->SetText("Ann\nBob\nCid");
    Col(1)->SetListOptions(Col(1)->GetListOptions() + loAutoDropDown);
    G->SetOptions(G->GetOptions() + dgAlwaysShowEditor);
    TDBGridInplaceEdit* editor = Edit(1);
    TGridFixture::Pump();
    EXPECT_TRUE(editor->GetListVisible());
    Key(editor, VK_F2);  // closed by hand: stays closed in this cell
    TGridFixture::Pump();
    EXPECT_FALSE(editor->GetListVisible());

    // The next record makes a new cell, so closing the list by hand in the previous one no longer
    // counts.
    Key(G, VK_DOWN);
    TGridFixture::Pump();
    EXPECT_TRUE(editor->GetListVisible());
    Key(editor, VK_F2);
    // Record 2 is current after the step down, so row 1 is the cell the editor is already on.
    Click(G, Cell(1, 1));  // the same cell again
    TGridFixture::Pump();
    EXPECT_TRUE(editor->GetListVisible());
}

class GridLookup : public GridEditor {
protected:
    // Builds orders that store a country code and show the country's name through a lookup field.
    // The tests expect the columns ID, COUNTRY and COUNTRY_NAME, in the order the fields are
    // attached.
    void SetUp() override {
        GridEditor::SetUp();
        auto* countries = new TMemDataSet(F.Form);
        countries->GetFieldDefs()->Add("CODE", ftString, 2);
        countries->GetFieldDefs()->Add("NAME", ftString, 20);
        countries->CreateDataSet();
        countries->AppendRecord({"NO", "Norway"});
        countries->AppendRecord({"IT", "Italy"});
        countries->AppendRecord({"PE", "Peru"});
        Orders = new TMemDataSet(F.Form);
        for (auto [name, type, size] : {std::tuple{"ID", ftInteger, 0}, std::tuple{"COUNTRY", ftString, 2}})
            Orders->GetFieldDefs()->Add(name, type, size);
        for (const char* n : {"ID", "COUNTRY"}) Orders->GetFieldDefs()->Find(n)->CreateField(F.Form)->SetDataSet(Orders);
        auto* lookup = new TStringField(F.Form);
        lookup->SetFieldName("COUNTRY_NAME");
        lookup->SetFieldKind(fkLookup);
        // COUNTRY is looked up in CODE and the matching NAME is the result, so "IT" reads "Italy".
        lookup->SetKeyFields("COUNTRY");
        lookup->SetLookupDataSet(countries);
        lookup->SetLookupKeyFields("CODE");
        lookup->SetLookupResultField("NAME");
        lookup->SetDataSet(Orders);
        Orders->CreateDataSet();
        // Two values for three fields: the lookup field is computed and takes none.
        Orders->AppendRecord({1, "IT"});
        Orders->First();
        auto* source = new TDataSource(F.Form);
        source->SetDataSet(Orders);
        G->SetDataSource(source);
        TGridFixture::Pump();
    }
    String Country() { return Orders->FieldByName("COUNTRY")->GetAsString(); }
    TMemDataSet* Orders = nullptr;
};

TEST_F(GridLookup, LookupFieldsChooseAndStepTheirKey) {
    ASSERT_EQ(Col(2)->GetFieldName(), "COUNTRY_NAME");
    TDBGridInplaceEdit* editor = Edit(2);
    EXPECT_EQ(editor->GetEditStyle(), esPickList);
    EXPECT_TRUE(editor->GetUseDataList());
    Key(editor, VK_F2);
    ASSERT_TRUE(editor->GetListVisible());
    ASSERT_NE(editor->GetDataList(), nullptr);
    EXPECT_EQ(editor->GetActiveList(), editor->GetDataList());
    EXPECT_EQ(editor->GetDataList()->GetItems()->GetText(), "Norway\nItaly\nPeru\n");
    EXPECT_EQ(editor->GetDataList()->GetItemIndex(), 1);
    // The lookup source is attached to the countries while the list is open; after closing it
    // points to no dataset.
    EXPECT_EQ(editor->GetLookupSource()->GetDataSet(), Orders->FieldByName("COUNTRY_NAME")->GetLookupDataSet());
    editor->GetDataList()->SetItemIndex(2);
    Key(editor, VK_F2);
    EXPECT_EQ(Country(), "PE");
    EXPECT_EQ(editor->GetLookupSource()->GetDataSet(), nullptr);
    EXPECT_EQ(editor->GetText(), "Peru");

    editor->Perform(WM_KEYDOWN, VK_ADD, 0);
    EXPECT_EQ(Country(), "NO");  // past the last: the first
    // Stepping back from "NO", the first, wraps to the last. Deleting then empties the key rather
    // than the name shown.
    editor->Perform(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_EQ(Country(), "PE");
    editor->SelectAll();
    Key(editor, VK_DELETE);
    EXPECT_EQ(Country(), "");

    Col(2)->SetReadOnly(true);  // set on the column: no list
    G->InvalidateEditor();
    EXPECT_EQ(editor->GetEditStyle(), esSimple);
}

TEST_F(GridEditor, OnlyModifiableFieldsAndColumnsMayChange) {
    auto* notes = new TMemDataSet(F.Form);
    notes->GetFieldDefs()->Add("NOTE", ftMemo);
    notes->GetFieldDefs()->Add("TITLE", ftString, 10);
    notes->CreateDataSet();
    notes->AppendRecord({"long text", "short"});
    auto* source = new TDataSource(F.Form);
    source->SetDataSet(notes);
    G->SetDataSource(source);
    TGridFixture::Pump();
    TVeskColumn* memo = G->ColumnByName("NOTE");
    TVeskColumn* title = G->ColumnByName("TITLE");
    // A memo field refuses changes until it has an OnSetText handler to turn text into its value.
    EXPECT_FALSE(G->CanColumnModify(memo));
    notes->FieldByName("NOTE")->OnSetText = [](TField* f, const String& text) { f->SetAsString(text); };
    EXPECT_TRUE(G->CanColumnModify(memo));
    EXPECT_EQ(notes->GetState(), dsEdit);  // asking for it starts the editing
    // Back to browsing, so the next question starts from an unedited record.
    notes->Cancel();
    EXPECT_TRUE(G->CanColumnModify(title));
    notes->Cancel();
    title->SetReadOnly(true);
    EXPECT_FALSE(G->CanColumnModify(title));
    // Each obstacle is removed before the next is set, so a refusal has a single cause: the
    // column, then the grid, then the dataset.
    title->SetReadOnly(false);
    G->SetReadOnly(true);
    EXPECT_FALSE(G->CanColumnModify(title));
    G->SetReadOnly(false);
    notes->SetReadOnly(true);
    EXPECT_FALSE(G->CanColumnModify(title));
    EXPECT_FALSE(G->CanColumnModify(nullptr));
}

TEST_F(GridEditor, LeavingTheGridDropsAnUntouchedInsertOrWritesTypedText) {
    const int records = F.DataSet->GetRecordCount();
    // Nothing is typed into this record, so leaving the grid cancels it and the count stays the
    // same.
    Key(G, VK_INSERT);
    ASSERT_EQ(F.DataSet->GetState(), dsInsert);
    G->Perform(CM_EXIT, 0, 0);
    EXPECT_EQ(F.DataSet->GetState(), dsBrowse);
    EXPECT_EQ(F.DataSet->GetRecordCount(), records);

    Key(G, VK_INSERT);
    TDBGridInplaceEdit* editor = Edit(1);
    Char(editor, U'Q');
    G->Perform(CM_EXIT, 0, 0);
    // Typed text makes the difference: it is written to the field, but the record is neither
    // posted nor dropped.
    EXPECT_EQ(F.DataSet->GetState(), dsInsert);
    EXPECT_EQ(Name()->GetAsString(), "Q");
    F.DataSet->Cancel();

    // A write that fails keeps the focus in the grid and reaches the caller.
    Name()->OnSetText = [](TField*, const String&) { throw EDatabaseError("bad name"); };
    editor = Edit(1);
    Char(editor, U'Z');
    // The exception must pass through Perform, and either the grid or its editor still has the
    // focus afterwards, so the user can correct the text.
    EXPECT_THROW(G->Perform(CM_EXIT, 0, 0), EDatabaseError);
    EXPECT_TRUE(G->Focused() || editor->Focused());
}

TEST_F(GridEditor, EditorHintComesFromTheColumn) {
    Col(1)->SetEditorHint("a person's name");
    TDBGridInplaceEdit* editor = Edit(1);
    THintInfo info;
    // A result of 1 holds the hint back and 0 lets it appear, though the editor has the column's
    // text already.
    EXPECT_EQ(editor->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 1);  // not shown by default
    EXPECT_EQ(editor->GetHint(), "a person's name");
    G->SetHintOptions(G->GetHintOptions() + hoShowEditorHints);
    EXPECT_EQ(editor->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HintStr, "a person's name");
    EXPECT_EQ(G->GetHintPauseKind(), 2);
}

}  // namespace
}  // namespace vesk::test
