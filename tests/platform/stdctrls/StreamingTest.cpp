// The controls in form files: created by class name, published properties read and written
// with their defaults, events reachable by name.
#include <gtest/gtest.h>

#include <any>

#include "platform/classes/FormText.h"
#include "platform/extctrls/ExtCtrls.h"
#include "tests/platform/stdctrls/StdCtrlsKit.h"

namespace vesk::test {
namespace {

// Checks that standard controls can be built from form text, written back, and given event
// handlers through property information. The first test reads this text into an empty form, finds
// the nested controls by name and compares their properties, then writes the form out and searches
// the result for what must and must not be stored. The second test works on a lone check list box
// and sets, reads and clears its events by name.
const char* const kDialog = R"(object Dialog: TForm
  object ButtonsPanel: TPanel
    Left = 8
    Top = 8
    Width = 315
    Height = 180
    BevelOuter = bvNone
    ParentColor = True
    object ColumnsGroupBox: TGroupBox
      Left = 0
      Top = 0
      Width = 315
      Height = 140
      Caption = ' &Visible Columns '
      object ColumnsList: TCheckListBox
        Left = 8
        Top = 16
        Width = 299
        Height = 116
        Anchors = [akLeft, akTop, akRight, akBottom]
        ItemHeight = 13
        Items.Strings = (
          'Name'
          'City')
        ParentColor = True
        TabOrder = 0
      end
    end
    object NameLabel: TLabel
      Left = 8
      Top = 150
      Caption = '&Name'
      FocusControl = ColumnsList
    end
    object OKButton: TButton
      Left = 0
      Top = 150
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 1
    end
    object ShowBox: TCheckBox
      Left = 100
      Top = 150
      Caption = '&Show'
      State = cbChecked
    end
  end
end
)";

TEST(StdCtrlsStreaming, AFormFileBuildsTheControlsAndWritesBackOnlyWhatDiffersFromTheDefaults) {
    Application->Initialize();
    auto* form = new TForm(Application);
    // A failed ASSERT returns from the test early, and this still frees the form then.
    ScopeExit done([form] { form->Free(); });
    ReadComponentText(kDialog, form);
    auto* list = dynamic_cast<TCheckListBox*>(form->FindComponent("ColumnsList"));
    auto* ok = dynamic_cast<TButton*>(form->FindComponent("OKButton"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("NameLabel"));
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("ButtonsPanel"));
    auto* show = dynamic_cast<TCheckBox*>(form->FindComponent("ShowBox"));
    ASSERT_TRUE(list && ok && label && panel && show);
    EXPECT_EQ(list->GetParent(), form->FindComponent("ColumnsGroupBox"));
    EXPECT_EQ(list->GetItems()->ToVector(), (std::vector<String>{"Name", "City"}));
    EXPECT_EQ(list->GetAnchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
    EXPECT_TRUE(ok->GetDefault());
    EXPECT_EQ(ok->GetModalResult(), mrOk);
    // The text names the control, and reading turns that name into a pointer to the object itself.
    EXPECT_EQ(label->GetFocusControl(), list);
    EXPECT_EQ(panel->GetBevelOuter(), bvNone);
    // The text sets only State; Checked is another view of the same value.
    EXPECT_TRUE(show->GetChecked());
    EXPECT_EQ(DialogChar(label, U'n'), 0);  // nothing shows yet, so nothing can take the focus

    const String text = WriteComponentText(form);
    for (const char* stored : {"Default = True", "ModalResult = 1", "BevelOuter = bvNone", "FocusControl = ColumnsList",
                               "State = cbChecked", "'City'"})
        EXPECT_NE(text.find(stored), String::npos) << stored;
    // "Checked =" is searched with its equals sign, because the bare word would also match "State
    // = cbChecked". ItemHeight stands in the text above with 13 and is still not written back.
    for (const char* notStored : {"BevelInner", "AllowGrayed", "Cancel =", "Checked =", "MultiSelect", "ItemHeight"})
        EXPECT_EQ(text.find(notStored), String::npos) << notStored;
}

TEST(StdCtrlsStreaming, EventsAreSetAndReadByNameWithTheirOwnHandlerType) {
    TCheckListBox list(nullptr);
    const TPropInfo* clickCheck = GetPropInfo(&list, "OnClickCheck");
    ASSERT_TRUE(clickCheck && clickCheck->SetEvent);
    EXPECT_EQ(*clickCheck->EventType, typeid(TNotifyEvent));
    int calls = 0;
    // The handler has to be wrapped as exactly TNotifyEvent, since std::any does not convert
    // between types; a bare lambda would be stored under its own type.
    clickCheck->SetEvent(&list, std::any(TNotifyEvent([&](TObject*) { ++calls; })));
    list.OnClickCheck(&list);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::any_cast<TNotifyEvent>(clickCheck->GetEvent(&list)));
    // The type alone decides: even an empty TKeyEvent is refused for a notify event.
    EXPECT_THROW(clickCheck->SetEvent(&list, std::any(TKeyEvent())), EPropertyError);
    // An any without a value clears the handler, so no typed empty handler is needed.
    clickCheck->SetEvent(&list, std::any());
    EXPECT_FALSE(list.OnClickCheck);

    const TPropInfo* keyDown = GetPropInfo(&list, "OnKeyDown");
    ASSERT_TRUE(keyDown && keyDown->SetEvent);
    EXPECT_EQ(*keyDown->EventType, typeid(TKeyEvent));
    for (const char* name : {"OnClick", "OnDragDrop", "OnDragOver", "OnDrawItem", "OnEnter", "OnMouseDown"})
        EXPECT_TRUE(GetPropInfo(&list, name) && GetPropInfo(&list, name)->SetEvent) << name;
}

}  // namespace
}  // namespace vesk::test
