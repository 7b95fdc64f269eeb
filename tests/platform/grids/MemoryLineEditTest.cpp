// The in-memory line edit the in-place editor types into without a display: its edits, limits
// and the alignment of what it draws.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/PixelProbe.h"
#include "platform/grids/NativeLineEdit.h"

namespace vesk {
namespace {

// One row of the table below: a text and selection, the edit made on them, and the text and
// selection it must leave. Positions count characters, so "Ö" typed over the middle of "alpha"
// from 1 puts the caret at 2.
struct EditCase {
    const char* Name;
    const char* Text;
    Integer SelStart, SelLength;  // before the edit
    std::function<void(TMemoryLineEdit&)> Edit;
    const char* Expected;
    Integer ExpectedStart, ExpectedLength;
};

TEST(MemoryLineEdit, EditsLikeASingleLineEdit) {
    const EditCase cases[] = {
        {"typing replaces the selection", "alpha", 1, 3, [](auto& e) { e.Insert("Ö"); }, "aÖa", 2, 0},
        {"Backspace at the start does nothing", "alpha", 0, 0, [](auto& e) { e.Backspace(); }, "alpha", 0, 0},
        {"Backspace takes a whole character", "aÖb", 2, 0, [](auto& e) { e.Backspace(); }, "ab", 1, 0},
        {"Delete at the end does nothing", "ab", 2, 0, [](auto& e) { e.ApplyKey(VK_DELETE, {}); }, "ab", 2, 0},
        {"Delete removes the selection", "abcd", 1, 2, [](auto& e) { e.ApplyKey(VK_DELETE, {}); }, "ad", 1, 0},
        {"Left collapses a selection to its start", "abcd", 1, 2, [](auto& e) { e.ApplyKey(VK_LEFT, {}); }, "abcd", 1, 0},
        {"Right collapses a selection to its end", "abcd", 1, 2, [](auto& e) { e.ApplyKey(VK_RIGHT, {}); }, "abcd", 3, 0},
        {"Shift+Home selects back to the start", "abcd", 3, 0,
         [](auto& e) { e.ApplyKey(VK_HOME, TShiftState{ssShift}); }, "abcd", 0, 3},
        {"Shift+Left then Shift+Right shrinks back", "abcd", 2, 0,
         [](auto& e) {
             // Shift moves one end and leaves the other at 2. Two steps left select 0 to 2, one
             // step right brings the moving end to 1, which leaves start 1 and length 1.
             e.ApplyKey(VK_LEFT, TShiftState{ssShift});
             e.ApplyKey(VK_LEFT, TShiftState{ssShift});
             e.ApplyKey(VK_RIGHT, TShiftState{ssShift});
         },
         "abcd", 1, 1},
        {"typing stops at the limit", "ab", 2, 0,
         [](auto& e) {
             e.SetMaxLength(4);
             // Two places are left under the limit of 4, so x and y go in and z is dropped.
             e.Insert("xyz");
         },
         "abxy", 4, 0},
        {"a full editor still replaces a selection", "abcd", 0, 1,
         [](auto& e) {
             e.SetMaxLength(4);
             // The selected a goes first and frees one place, so only x fits.
             e.Insert("xyz");
         },
         "xbcd", 1, 0},
        {"a lower limit cuts the text", "abcdef", 0, 0, [](auto& e) { e.SetMaxLength(3); }, "abc", 3, 0},
        {"read-only takes no edits", "abc", 1, 1,
         [](auto& e) {
             e.SetReadOnly(true);
             e.Insert("x");
             e.Backspace();
             e.ApplyKey(VK_DELETE, {});
             e.Cut();
         },
         "abc", 1, 1},
        {"cut and paste move text", "abcd", 0, 2,
         [](auto& e) {
             // The clipboard gets "ab" and "cd" stays; pasting at the end, position 2, gives
             // "cdab" with the caret at 4.
             e.Cut();
             e.ApplyKey(VK_END, {});
             e.Paste();
         },
         "cdab", 4, 0},
        {"a selection past the end is clamped", "ab", 1, 10, [](auto&) {}, "ab", 1, 1},
    };
    for (const EditCase& c : cases) {
        TMemoryLineEdit e;
        e.SetText(c.Text);
        // Set after the text because it is clamped to it: start 1 and length 10 on "ab" become 1
        // and 1.
        e.SetSelection(c.SelStart, c.SelLength);
        c.Edit(e);
        EXPECT_EQ(e.GetText(), c.Expected) << c.Name;
        EXPECT_EQ(e.GetSelStart(), c.ExpectedStart) << c.Name;
        EXPECT_EQ(e.GetSelLength(), c.ExpectedLength) << c.Name;
    }
}

// Drawing and pressing agree on where the text starts, whatever its alignment.
TEST(MemoryLineEdit, AlignmentPlacesTheTextAndThePressesOnIt) {
    const TRect tr(2, 2, 198, 20);
    for (TAlignment a : {taLeftJustify, taCenter, taRightJustify}) {
        TBitmap bmp;
        test::Paint(bmp, 200, 22, clWhite);
        TCanvas* canvas = bmp.GetCanvas();
        canvas->GetFont()->SetColor(clBlack);
        TMemoryLineEdit e;
        e.SetAlignment(a);
        e.SetText("WWW");
        // An empty selection, so that no highlight adds to the ink measured below.
        e.SetSelection(3, 0);
        e.Paint(canvas, tr, false);
        const TRect ink = test::InkBounds(bmp, clWhite);
        ASSERT_FALSE(ink.IsEmpty()) << a;
        const Integer w = canvas->TextWidth("WWW");
        switch (a) {
        case taLeftJustify: EXPECT_LT(ink.Left, tr.Left + 4); break;
        case taRightJustify: EXPECT_GT(ink.Right, tr.Right - 4); break;
        // The middle of the rectangle is (2 + 198) / 2 = 100, so the ink's middle may lie from 97
        // to 103.
        default: EXPECT_NEAR((ink.Left + ink.Right) / 2, (tr.Left + tr.Right) / 2, 3); break;
        }
        EXPECT_LE(ink.Width(), w + 2) << a;
        // A press just inside the drawn text's left edge puts the caret before its first letter.
        e.PressAt(canvas, tr, TPoint(ink.Left + 1, 10));
        EXPECT_EQ(e.GetSelStart(), 0) << a;
        // The caret sits at 0 from the press before, so 3 shows that this press moved it behind
        // the last letter.
        e.PressAt(canvas, tr, TPoint(ink.Right - 1, 10));
        EXPECT_EQ(e.GetSelStart(), 3) << a;
    }
}

}  // namespace
}  // namespace vesk
