/*
 * Checks how a Variant converts between kinds, which conversions raise EVariantError, and how
 * values of different kinds compare.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Variant.h"

using namespace vesk;

TEST(Variant, KindsAndConversions) {
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_TRUE(Null().IsNull());
    EXPECT_EQ(Variant(5).AsString(), "5");
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_DOUBLE_EQ(Variant("2.5").AsFloat(), 2.5);
    // Rounded to the nearest integer, not cut off to 2.
    EXPECT_EQ(Variant(2.6).AsInteger(), 3);
    // Null reads as empty text but has no integer value.
    EXPECT_EQ(Null().AsString(), "");
    EXPECT_THROW(Null().AsInteger(), EVariantError);
    EXPECT_THROW(Variant("abc").AsInteger(), EVariantError);
    // 2 to the power of 40 does not fit in 32 bits, and the conversion raises instead of cutting
    // it down.
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EVariantError);
}

TEST(Variant, EqualityAndArrays) {
    EXPECT_EQ(Variant(2), Variant(2.0));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_NE(Variant(), Null());
    Variant a = VarArrayOf({1, "x"});
    EXPECT_TRUE(a.IsArray());
    // The bound is the last index, so two elements give 1.
    EXPECT_EQ(a.ArrayHighBound(), 1);
    EXPECT_EQ(a[1].AsString(), "x");
    EXPECT_EQ(a, VarArrayOf({1, "x"}));
}
