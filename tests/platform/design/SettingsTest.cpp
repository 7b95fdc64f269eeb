// The settings store and the clipboard.
#include "tests/platform/design/DesignFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/controls/Clipbrd.h"
#include "platform/controls/Registry.h"

namespace vesk::test {
namespace {

// The backslashes separate levels of the key. Each level becomes a folder and the last part
// becomes the file name with ".ini" added.
const char* const kKey = "Software\\Vesk\\Designer\\Property Editors\\Collection Editor";

TEST(Settings, ValuesSurviveUnderTheUsersConfigFolder) {
    // The expected path starts in this folder, so it has to be created before the store is opened.
    TTempDir dir;
    {
        // This object is destroyed at the end of the block, so the second one has to find what the
        // first left behind.
        TRegIniFile reg(kKey);
        EXPECT_EQ(reg.GetFileName(),
                  dir.Path() + "/config/vesk-grid/Software/Vesk/Designer/Property Editors/Collection Editor.ini");
        // Nothing is stored yet, so the default comes back.
        EXPECT_EQ(reg.ReadInteger("TDBGridColumns", "Height", 232), 232);
        reg.WriteInteger("TDBGridColumns", "Height", 300);
        reg.WriteBool("TDBGridColumns", "LargeButtons", true);
        // The line break comes back as a space below, which keeps the value on one line.
        reg.WriteString("Other", "Note", "two\nlines");
    }
    TRegIniFile reg(kKey);
    // Section and value names are matched without regard to case. The default of 0 differs from
    // the stored 300, so it cannot hide a failed lookup.
    EXPECT_EQ(reg.ReadInteger("tdbgridcolumns", "height", 0), 300);
    EXPECT_TRUE(reg.ReadBool("TDBGridColumns", "LargeButtons", false));
    EXPECT_FALSE(reg.ReadBool("TDBGridColumns", "Toolbar", false));
    EXPECT_EQ(reg.ReadString("Other", "Note", ""), "two lines");
    EXPECT_EQ(reg.ReadSection("TDBGridColumns"), (std::vector<String>{"Height", "LargeButtons"}));
    reg.EraseSection("Other");
    EXPECT_FALSE(reg.SectionExists("Other"));
}

TEST(Settings, DamagedFilesReadAsDefaults) {
    TTempDir dir;
    const String file = TRegIniFile("Damaged").GetFileName();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // The damage includes an unclosed section header, a value that is no number, control
    // characters and a line without a name. The valid "Top=7" comes last, to show that reading
    // goes on past it.
    std::ofstream(file, std::ios::binary) << "[TDBGridColumns\nHeight=abc\n\x01\x02garbage\n=5\n[Good]\nWidth=12x\nTop=7\n";
    TRegIniFile reg("Damaged");
    EXPECT_EQ(reg.ReadInteger("TDBGridColumns", "Height", 232), 232);
    // "12x" is rejected as a whole and not read as 12.
    EXPECT_EQ(reg.ReadInteger("Good", "Width", 272), 272);
    EXPECT_EQ(reg.ReadInteger("Good", "Top", 0), 7);
    EXPECT_TRUE(reg.ReadBool("Good", "Top", true));  // 7 is no Boolean
}

TEST(Settings, KeysStayInsideTheSettingsFolder) {
    TTempDir dir;
    TRegIniFile reg("..\\..\\etc/passwd\\..");
    const String root = TRegIniFile::SettingsRoot();
    // Comparing the first root.size() characters with 0 as the result is a prefix test: the file
    // must lie under the settings root.
    EXPECT_EQ(reg.GetFileName().compare(0, root.size(), root), 0) << reg.GetFileName();
    EXPECT_EQ(reg.GetFileName().find("/../"), String::npos);
}

TEST(Clipboard, TextGoesThereAndBack) {
    Clipboard()->SetAsText("object A: TSample\nend\n");
    EXPECT_EQ(Clipboard()->GetAsText(), "object A: TSample\nend\n");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasText());
}

}  // namespace
}  // namespace vesk::test
