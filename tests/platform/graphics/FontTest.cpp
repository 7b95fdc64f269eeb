#include <gtest/gtest.h>

#include "platform/graphics/GdiUtils.h"

using namespace vesk;

TEST(Font, DefaultSansAtMinusElevenMeasuresThirteenPixels) {
    TBitmap bmp(10, 10);
    TCanvas* c = bmp.GetCanvas();
    c->GetFont()->SetName("MS Sans Serif");
    c->GetFont()->SetHeight(-11);
    EXPECT_EQ(c->TextHeight("Wg"), 13);
    EXPECT_EQ(c->GetFont()->GetSize(), 8);
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetrics(c->GetHandle(), tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmOverhang, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    printf("asc %d desc %d ave %d W %d\n", tm.tmAscent, tm.tmDescent, tm.tmAveCharWidth, c->TextWidth("W"));
}
