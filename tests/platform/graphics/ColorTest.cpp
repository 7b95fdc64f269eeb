/*
 * Checks that named colours resolve to RGB values through a system colour table that can be
 * changed at run time, and that colours convert to text and back. The table is shared state, so a
 * test that changes an entry has to reset it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Graphics.h"

using namespace vesk;

TEST(Color, SystemColoursGoThroughThePalette) {
    // A system colour is a negative number, which keeps it apart from plain RGB values.
    EXPECT_LT(clBtnFace, 0);
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(0x80, 0x80, 0x80));
    // Red is the low byte, so olive, with red and green at 0x80, is 0x008080.
    EXPECT_EQ(ColorToRGB(clOlive), 0x008080u);
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));

    SetSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xD4, 0xD0, 0xC8));
}

TEST(Color, NamesAndHexRoundTrip) {
    const struct {
        TColor Value;
        const char* Text;
    } cases[] = {
        {clOlive, "clOlive"}, {clBtnFace, "clBtnFace"}, {cl3DDkShadow, "cl3DDkShadow"}, {clNone, "clNone"},
        {clDefault, "clDefault"}, {clMoneyGreen, "clMoneyGreen"}, {0x123456, "$00123456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.Value), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Value) << c.Text;
    }
    EXPECT_EQ(StringToColor("clolive"), clOlive);
    // Plain decimal text is accepted too: 255 is 0x0000FF, full red.
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}
