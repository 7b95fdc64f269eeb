// Layouts from form files as other tools write them: identifiers for colours, charsets and
// cursors, and the platform's standard data grid read into ours.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/classes/FormText.h"
#include "runtime/VeskDBGrids.h"

namespace vesk {
namespace {

// Reads one grid from form text, checks the values, then writes it back and checks the text. Both
// directions are needed: a name that reads but is written as a number would still pass the first
// half.
TEST(FormIdentifiers, ColoursCharsetsAndCursorsReadFromAndWriteAsTheirNames) {
    const String form =
        "object Grid1: TVeskDBGrid\n"
        "  Color = clWindowText\n"
        "  Cursor = crHandPoint\n"
        "  FixedColor = 12632256\n"
        "  TitleFont.Charset = RUSSIAN_CHARSET\n"
        "  TitleFont.Color = clHighlight\n"
        "end\n";
    TVeskDBGrid grid(nullptr);
    ReadComponentText(form, &grid);
    EXPECT_EQ(grid.GetColor(), clWindowText);
    EXPECT_EQ(grid.GetCursor(), crHandPoint);
    // The form gives 12632256, which is 0xC0C0C0 and so the value of clSilver. The number and the
    // name are therefore the same colour, and the write further down is expected to give the name.
    EXPECT_EQ(grid.GetFixedColor(), clSilver);
    // RUSSIAN_CHARSET is character set 204 on the platform, so the identifier must have been
    // turned into its number.
    EXPECT_EQ(grid.GetTitleFont()->GetCharset(), 204);
    EXPECT_EQ(grid.GetTitleFont()->GetColor(), clHighlight);

    // 0x123456 is 1193046 in decimal, the form in which the text below must hold it.
    grid.SetHeaderColor(0x123456);  // no name: a number
    const String text = WriteComponentText(&grid);
    // Each line is searched for on its own, so neither the order of the properties nor extra ones
    // in the text matter. A failure prints the whole text.
    for (const char* line : {"Color = clWindowText", "Cursor = crHandPoint", "FixedColor = clSilver",
                             "TitleFont.Charset = RUSSIAN_CHARSET", "TitleFont.Color = clHighlight", "HeaderColor = 1193046"})
        EXPECT_NE(text.find(line), String::npos) << line << " in\n" << text;
    // Access by property name goes through the same identifiers as the form text: reading gives
    // the name and setting accepts one.
    EXPECT_EQ(GetPropValue(&grid, "Color"), "clWindowText");
    SetPropValue(&grid, "Color", "clInfoBk");
    EXPECT_EQ(grid.GetColor(), clInfoBk);
}

TEST(FormIdentifiers, AValueThatDoesNotFitNamesThePropertyAndTheComponent) {
    struct {
        const char* line;
        // Text the error message must contain, as component and property joined by a dot.
        const char* names;
    } cases[] = {
        {"Color = clNoSuchColour", "Grid1.Color"},
        {"Cursor = 'hand'", "Grid1.Cursor"},
        {"DefaultRowHeight = clRed", "Grid1.DefaultRowHeight"},
    };
    for (const auto& c : cases) {
        // The grid is created without a name, so the Grid1 in the message has to come from the
        // object line of the text.
        TVeskDBGrid grid(nullptr);
        try {
            ReadComponentText(String("object Grid1: TVeskDBGrid\n  ") + c.line + "\nend\n", &grid);
            // Reached only if the bad value was accepted. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << c.line << " was read";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(c.names), String::npos) << e.Message();
        }
    }
}

// A form as the platform's own designer writes it: a data module reference, unknown
// components around the grid, a standard grid with its columns and options.
const char* const kStandardForm =
    "object CustomersForm: TCustomersForm\n"
    "  Left = 192\n"
    "  Caption = 'Customers'\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  object Toolbar1: TFancyToolbar\n"
    "    Flat = True\n"
    "    object Button1: TFancyButton\n"
    "      Glyph.Data = {0A0B}\n"
    "    end\n"
    "  end\n"
    "  object Panel1: TPanel\n"
    "    object DBGrid1: TDBGrid\n"
    "      Left = 8\n"
    "      Width = 400\n"
    "      Cursor = crHandPoint\n"
    "      DataSource = DM.dsCustomers\n"
    "      FixedColor = clInfoBk\n"
    "      Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit, dgTitleClick]\n"
    "      DrawingStyle = gdsGradient\n"
    "      TitleFont.Charset = DEFAULT_CHARSET\n"
    "      TitleFont.Color = clWindowText\n"
    "      TitleFont.Height = -11\n"
    "      TitleFont.Name = 'Tahoma'\n"
    "      TitleFont.Style = [fsBold]\n"
    "      DefaultDrawing = False\n"
    "      OnDblClick = DBGrid1DblClick\n"
    "      Columns = <\n"
    "        item\n"
    "          Expanded = False\n"
    "          FieldName = 'NAME'\n"
    "          Title.Alignment = taCenter\n"
    "          Title.Caption = 'Customer'\n"
    "          Title.Color = clCream\n"
    "          Width = 120\n"
    "          Visible = True\n"
    "        end\n"
    "        item\n"
    "          Alignment = taRightJustify\n"
    "          Color = clMoneyGreen\n"
    "          FieldName = 'CITY'\n"
    "          PickList.Strings = (\n"
    "            'Oslo'\n"
    "            'Rome')\n"
    "          ButtonStyle = cbsEllipsis\n"
    "          DropDownRows = 5\n"
    "          StyleElements = [seFont]\n"
    "          ReadOnly = True\n"
    "          Font.Color = clRed\n"
    "        end>\n"
    "    end\n"
    "  end\n"
    "end\n";

// The wanted grid sits inside Panel1, after a toolbar of unknown classes with a nested button and
// binary data, so the import has to read past these before it finds DBGrid1.
TEST(GridImport, AStandardGridsColumnsAndSettingsLoadIntoOurs) {
    TStringStream form(kStandardForm);
    TVeskDBGrid grid(nullptr);
    grid.SetName("Orders");
    // Taken before the import, since the checks on the grid's own options compare against what it
    // had then.
    const TVeskDBGridOptions ours = grid.GetOptions();
    const TGridImportReport report = LoadGridFromForm(&form, "DBGrid1", &grid);

    EXPECT_EQ(report.SourceClass, "TDBGrid");
    EXPECT_EQ(grid.GetName(), "Orders") << "the grid keeps its own name";
    EXPECT_EQ(grid.GetLeft(), 8);
    EXPECT_EQ(grid.GetCursor(), crHandPoint);
    EXPECT_EQ(grid.GetFixedColor(), clInfoBk);
    EXPECT_FALSE(grid.GetDefaultDrawing());
    EXPECT_TRUE(grid.GetTitleFont()->GetStyle().Contains(fsBold));
    // The standard options with our meaning are the form's, our own ones stay.
    const TVeskDBGridOptions options = grid.GetOptions();
    EXPECT_TRUE(options.Contains(dgRowSelect));
    EXPECT_TRUE(options.Contains(dgTitleButtons)) << "dgTitleClick";
    // The form's list does not name dgEditing, so it must be off afterwards whatever the grid
    // started with; adding the listed options to the old set would not be enough.
    EXPECT_FALSE(options.Contains(dgEditing));
    EXPECT_EQ(options.Contains(dgMarkerAutoToggle), ours.Contains(dgMarkerAutoToggle));
    EXPECT_EQ(options.Contains(dgTitleHeaders), ours.Contains(dgTitleHeaders));

    // An assertion, because the lines below use columns 0 and 1 and would work on missing ones if
    // the count were wrong.
    ASSERT_EQ(grid.GetColumns()->GetCount(), 2);
    TVeskColumn* name = grid.GetColumns()->GetColumn(0);
    EXPECT_EQ(name->GetFieldName(), "NAME");
    EXPECT_EQ(name->GetTitle()->GetCaption(), "Customer");
    EXPECT_EQ(name->GetTitle()->GetAlignment(), taCenter);
    EXPECT_EQ(name->GetTitle()->GetColor(), clCream);
    EXPECT_EQ(name->GetWidth(), 120);
    TVeskColumn* city = grid.GetColumns()->GetColumn(1);
    EXPECT_EQ(city->GetAlignment(), taRightJustify);
    EXPECT_EQ(city->GetColor(), clMoneyGreen);
    // The text of a string list ends every line with a line break, the last one included.
    EXPECT_EQ(city->GetPickList()->GetText(), "Oslo\nRome\n");
    EXPECT_EQ(city->GetButtonStyle(), cbsEllipsis);
    EXPECT_EQ(city->GetDropDownRows(), 5u);
    EXPECT_TRUE(city->GetReadOnly());
    EXPECT_EQ(city->GetFont()->GetColor(), clRed);

    // Matches part of an entry, so the report may put a path or a value around the property name.
    auto listed = [](const std::vector<String>& lines, const String& what) {
        return std::any_of(lines.begin(), lines.end(), [&](const String& l) { return l.find(what) != String::npos; });
    };
    EXPECT_TRUE(listed(report.Skipped, "DrawingStyle"));
    // Column indexes in the report count from 0, so the second item, CITY, is Columns[1].
    EXPECT_TRUE(listed(report.Skipped, "Columns[1].StyleElements")) << "a column property without a counterpart";
    EXPECT_TRUE(listed(report.Skipped, "OnDblClick")) << "handlers belong to the form's code";
    ASSERT_EQ(report.OutsideReferences.size(), 1u);
    EXPECT_EQ(report.OutsideReferences[0], "DataSource = DM.dsCustomers");
    // DM is not part of this form, so its data source cannot be resolved here. The reference goes
    // into the report and the grid stays unconnected until the caller sets a source.
    EXPECT_EQ(grid.GetDataSource(), nullptr);
}

TEST(GridImport, MissingComponentsAndDamagedFormsAreClearErrors) {
    TVeskDBGrid grid(nullptr);
    TStringStream form(kStandardForm);
    EXPECT_THROW(LoadGridFromForm(&form, "NoSuchGrid", &grid), EReadError);
    // The first 400 characters end inside DBGrid1's DataSource line. The wanted grid is thus found
    // but never finished, which must be an error and not a half-read success.
    TStringStream damaged(String(kStandardForm).substr(0, 400));
    EXPECT_THROW(LoadGridFromForm(&damaged, "DBGrid1", &grid), EReadError);
}

}  // namespace
}  // namespace vesk
