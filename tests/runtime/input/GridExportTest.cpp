// Data out of the grid: Ctrl+C and Ctrl+Insert put the selection (or the current cell) on the
// clipboard as tab-separated text and as HTML; CSV export of all records or the selection.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/controls/Clipbrd.h"
#include "runtime/grid/GridExport.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "tests/runtime/input/InputKit.h"
#include "tests/support/TempDir.h"

namespace vesk::test {
namespace {

// Each test starts on record 1 with an empty clipboard and with one awkward name in record 2,
// which the text, HTML and CSV checks all look for.
class GridExport : public GridInput {
protected:
    void SetUp() override {
        GridInput::SetUp();
        // A value with everything a format must quote or escape.
        F.DataSet->SetRecNo(2);
        // The quote and comma force CSV quoting, the quote and angle brackets need HTML escapes,
        // and the tab would split a column in tab-separated text.
        F.DataSet->Edit();
        F.DataSet->FieldByName("NAME")->SetAsString("O\"Brien, <Jr>\tII");
        F.DataSet->Post();
        F.DataSet->First();
        Clipboard()->Clear();
    }
    // Makes RecNo the current record as a side effect, so a test that checks the position has to
    // set it after its last Select.
    void Select(int RecNo) {
        F.DataSet->SetRecNo(RecNo);
        G->GetBookmarks()->SetCurrentRowSelected(true);
    }
    // Binary mode keeps the CRLF line ends as written, so the comparisons can check them. A file
    // that cannot be opened reads as an empty string.
    static std::string Read(const std::string& File) {
        std::ifstream in(File, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(GridExport, CtrlCCopiesTheCurrentCellWhenNothingIsSelected) {
    F.DataSet->SetRecNo(3);
    G->SetSelectedIndex(2);
    for (Word key : {Word('C'), VK_INSERT}) {
        // Emptied for each key, or Ctrl+Insert could pass on the text that Ctrl+C left behind.
        Clipboard()->Clear();
        Key(G, key, {ssCtrl});
        EXPECT_EQ(Clipboard()->GetAsText(), "CITY\nLima\n") << key;
    }
    EXPECT_EQ(F.DataSet->GetRecNo(), 3);
    EXPECT_EQ(F.DataSet->GetState(), dsBrowse) << "Ctrl+Insert copies, it inserts nothing";
}

TEST_F(GridExport, SelectedRowsGoOutInDatasetAndColumnOrderAsTheGridShowsThem) {
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    // Selected as 4, then 2, but expected as 2, then 4: the dataset's order decides, not the order
    // of selecting.
    Select(4);
    Select(2);
    F.DataSet->SetRecNo(5);  // the current record stays where it is
    G->GetColumns()->GetColumn(0)->SetVisible(false);  // ID not shown
    G->GetColumns()->GetColumn(2)->SetIndex(1);        // CITY before NAME
    // The brackets show that the copy takes the text this event supplies rather than the raw field
    // value, and they give the HTML something more to escape.
    G->OnColGetText = [](TVeskColumn* Column, String& Text, TTextKind) {
        if (Column->GetFieldName() == "CITY") Text = "<" + Text + ">";
    };
    Key(G, 'C', {ssCtrl});
    // The tab inside the name becomes a space here, because a tab separates columns. The HTML
    // below keeps it.
    EXPECT_EQ(Clipboard()->GetAsText(),
              "CITY\tNAME\tAMOUNT\n"
              "<Rome>\tO\"Brien, <Jr> II\t20\n"
              "<Kyiv>\tDee\t40\n");
    const String html = Clipboard()->GetAsHtml();
    EXPECT_NE(html.find("<tr><th>CITY</th><th>NAME</th><th>AMOUNT</th></tr>"), String::npos) << html;
    EXPECT_NE(html.find("<td>&lt;Rome&gt;</td><td>O&quot;Brien, &lt;Jr&gt;\tII</td><td>20</td>"), String::npos) << html;
    EXPECT_EQ(F.DataSet->GetRecNo(), 5);
}

TEST_F(GridExport, SelectAllCopiesEveryRecordButTheOnesLeftOut) {
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    G->SelectAll();
    F.DataSet->SetRecNo(2);
    G->UnselectRow();
    F.DataSet->SetRecNo(4);
    String text, html;
    GridSelectionText(G, text, html);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    // The title line plus five records less the one left out: 1 + 5 - 1 = 5 line ends.
    EXPECT_EQ(lines, 1 + F.DataSet->GetRecordCount() - 1) << text;
    EXPECT_EQ(text.find("O\"Brien"), String::npos) << "record 2 was left out";
    EXPECT_TRUE(G->GetBookmarks()->GetSelectsEverything()) << "copying needs no bookmark a record";
    EXPECT_EQ(F.DataSet->GetRecNo(), 4);
}

TEST_F(GridExport, CsvQuotesWhatItMustAndAppearsOnlyWhenComplete) {
    TTempDir dir("vesk-export");
    const std::string file = dir.File("people.csv");
    ASSERT_TRUE(ExportGridToCSV(G, file));
    // Only the name with a comma and quotes is quoted, and its inner quote is doubled. The tab and
    // angle brackets pass unchanged.
    EXPECT_EQ(Read(file),
              "ID,NAME,CITY,AMOUNT\r\n"
              "1,Ann,Oslo,10.5\r\n"
              "2,\"O\"\"Brien, <Jr>\tII\",Rome,20\r\n"
              "3,Cid,Lima,30.25\r\n"
              "4,Dee,Kyiv,40\r\n"
              "5,Eve,Doha,50.75\r\n");
    G->SetOptions(G->GetOptions() + dgMultiSelect);
    Select(3);
    // The last argument limits the export to the selection, so only record 3 follows the titles.
    ASSERT_TRUE(ExportGridToCSV(G, dir.File("one.csv"), true));
    EXPECT_EQ(Read(dir.File("one.csv")), "ID,NAME,CITY,AMOUNT\r\n3,Cid,Lima,30.25\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2)
        << "no temporary file is left beside them";
}

TEST_F(GridExport, ACancelledExportLeavesNoFileAndTheOldOneAsItWas) {
    TGridFixture big(2500);
    TTempDir dir("vesk-export");
    const std::string file = dir.File("big.csv");
    { std::ofstream(file) << "old"; }
    std::vector<int64_t> seen;
    const bool done = ExportGridToCSV(big.Grid, file, false, [&](int64_t Done, int64_t Total) {
        // Reports come every 1000 records. The first returns true as 1000 < 2000, the second
        // returns false and stops the export, so 2500 is never reported.
        seen.push_back(Done);
        EXPECT_EQ(Total, 2500);
        return Done < 2000;  // cancel at the second report
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(seen, (std::vector<int64_t>{1000, 2000}));
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
    // A folder that does not exist raises an error; the false result above stands for cancelling.
    EXPECT_THROW(ExportGridToCSV(big.Grid, dir.File("no/such/dir/x.csv")), EFCreateError);
}

}  // namespace
}  // namespace vesk::test
