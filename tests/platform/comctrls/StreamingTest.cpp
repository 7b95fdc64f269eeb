// The common controls and the text editors in form files, laid out as after loading.
#include <gtest/gtest.h>

#include "platform/classes/FormText.h"
#include "platform/comctrls/ComCtrls.h"
#include "platform/extctrls/ExtCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdCtrls.h"
#include "tests/support/ControlsFixture.h"

namespace vesk::test {
namespace {

// The Left values of the tool buttons disagree with where the bar puts them: 99 and 0 here, 4 and
// 27 after loading. The tool bar has no Align line, so its default has to hold, and the buttons
// without a Width take the bar's own button width.
const char* const kEditor = R"(object Editor: TForm
  object FormToolBar: TToolBar
    Height = 30
    EdgeBorders = [ebTop, ebBottom]
    Flat = True
    Indent = 4
    Wrapable = False
    object AddNewToolButton: TToolButton
      Left = 99
      ImageIndex = 1
    end
    object Separator1: TToolButton
      Left = 0
      Width = 8
      Style = tbsSeparator
    end
    object StretchToolButton: TToolButton
      AllowAllUp = True
      Grouped = True
      ImageIndex = 6
      Style = tbsCheck
    end
  end
  object FormSplitter: TSplitter
    Top = 30
    Height = 3
    Align = alTop
    ResizeStyle = rsLine
  end
  object FormListView: TListView
    Align = alClient
    Columns = <
      item
        AutoSize = True
      end>
    DragMode = dmAutomatic
    HideSelection = False
    HotTrack = True
    HotTrackStyles = [htHandPoint]
    MultiSelect = True
    ReadOnly = True
    RowSelect = True
    ShowColumnHeaders = False
    ViewStyle = vsReport
  end
  object Memo: TMemo
    Lines.Strings = (
      'Group'
      'Sub')
    ScrollBars = ssBoth
  end
  object Sort: TComboBox
    Items.Strings = (
      'Up'
      'Down')
    ItemIndex = 1
    Style = csDropDownList
  end
  object StatusBar: TStatusBar
    Panels = <
      item
        Text = 'Ready'
        Width = 120
      end>
  end
end
)";

TEST_F(ControlsFixture, AFormFileLaysOutTheToolBarAndKeepsWhatItSaysOfEachControl) {
    auto* form = new TForm(Application);
    // Frees the form on each way out of the test, the early return of the ASSERT below included.
    ScopeExit done([form] { form->Free(); });
    ReadComponentText(kEditor, form);
    auto* bar = dynamic_cast<TToolBar*>(form->FindComponent("FormToolBar"));
    auto* view = dynamic_cast<TListView*>(form->FindComponent("FormListView"));
    auto* memo = dynamic_cast<TMemo*>(form->FindComponent("Memo"));
    auto* sort = dynamic_cast<TComboBox*>(form->FindComponent("Sort"));
    auto* status = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar"));
    auto* split = dynamic_cast<TSplitter*>(form->FindComponent("FormSplitter"));
    // A component that is missing or of another class leaves a null pointer here, and the lines
    // below dereference all six, so the test has to stop.
    ASSERT_TRUE(bar && view && memo && sort && status && split);
    EXPECT_EQ(bar->GetAlign(), alTop);
    // The bar places its buttons from Indent, whatever Left the text gave: 4, then 4 + 23 = 27 for
    // the separator, then 27 + 8 = 35 for the check button.
    EXPECT_EQ(bar->GetButton(0)->GetLeft(), 4);
    EXPECT_EQ(bar->GetButton(1)->GetLeft(), 27);
    EXPECT_EQ(bar->GetButton(1)->GetWidth(), 8);
    EXPECT_EQ(bar->GetButton(2)->GetLeft(), 35);
    EXPECT_TRUE(bar->GetButton(2)->GetGrouped() && bar->GetButton(2)->GetAllowAllUp());
    EXPECT_EQ(split->GetAlign(), alTop);
    EXPECT_TRUE(view->GetColumns()->GetItem(0)->GetAutoSize());
    EXPECT_EQ(view->GetDragMode(), dmAutomatic);
    EXPECT_FALSE(view->GetShowColumnHeaders());
    // The lines are joined with CR LF, and no break follows the last one.
    EXPECT_EQ(memo->GetText(), "Group\r\nSub");
    // ItemIndex counts from 0, so 1 picks the second string and the box shows it as its text.
    EXPECT_EQ(sort->GetText(), "Down");
    EXPECT_EQ(status->GetPanels()->GetItem(0)->GetText(), "Ready");

    // What was written reads back to the same text.
    const String written = WriteComponentText(form);
    auto* again = new TForm(Application);
    ScopeExit done2([again] { again->Free(); });
    // Both forms have Application as their owner, so the second is read under another name. The
    // comparison below turns the name back before it looks for differences.
    ReadComponentText(StringReplace(written, "object Editor:", "object Editor2:", {}), again);
    EXPECT_EQ(StringReplace(WriteComponentText(again), "Editor2", "Editor", {}), written);
    EXPECT_NE(written.find("HotTrackStyles = [htHandPoint]"), String::npos);
    // alTop is the tool bar's default, not the splitter's: only the splitter writes it.
    const size_t first = written.find("Align = alTop");
    // The tool bar stands before the splitter in the text, so an Align written for it would be
    // found ahead of the splitter's header.
    EXPECT_GT(first, written.find("object FormSplitter"));
    EXPECT_EQ(written.find("Align = alTop", first + 1), String::npos);
}

}  // namespace
}  // namespace vesk::test
