// What a grid writes to a component stream and reads back.
#include <gtest/gtest.h>

#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "platform/grids/Grids.h"

namespace vesk {
namespace {

String TextOf(TComponent* c) {
    TMemoryStream stream;
    stream.WriteComponent(c);
    // Writing leaves the position at the end of the stream, so without the rewind the conversion
    // would find nothing to read.
    stream.SetPosition(0);
    TStringStream text("");
    ObjectBinaryToText(&stream, &text);
    return text.GetDataString();
}

TEST(GridStreaming, SizedExtentsAndOptionsRoundTrip) {
    TStringGrid source(nullptr);
    source.SetName("Grid1");
    source.SetColCount(3);
    source.SetColWidths(1, 90);
    source.SetOptions(source.GetOptions() + goEditing);
    const String text = TextOf(&source);
    EXPECT_NE(text.find("ColCount = 3"), String::npos) << text;
    // One width that differs is enough to write the widths of all three columns, the two default
    // ones included.
    EXPECT_NE(text.find("ColWidths = (\n    64\n    90\n    64)"), String::npos) << text;
    EXPECT_EQ(text.find("RowHeights"), String::npos) << text;  // all rows have the default height
    EXPECT_EQ(text.find("RowCount"), String::npos) << text;    // defaults are not written

    TMemoryStream stream;
    stream.WriteComponent(&source);
    stream.SetPosition(0);
    // The copy starts with default settings, so the values checked below must have come from the
    // stream.
    TStringGrid copy(nullptr);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.GetColCount(), 3);
    EXPECT_EQ(copy.GetColWidths(1), 90);
    EXPECT_EQ(copy.GetColWidths(2), 64);
    EXPECT_EQ(copy.GetOptions(), source.GetOptions());
}

TEST(GridStreaming, TheExtentsSwitchLeavesThemOut) {
    TStringGrid source(nullptr);
    source.SetName("Grid1");
    // A height of 40 differs from the default and would bring RowHeights into the stream, so its
    // absence is due to the switch set next.
    source.SetRowHeights(2, 40);
    source.SetSaveCellExtents(false);
    EXPECT_EQ(TextOf(&source).find("RowHeights"), String::npos);
}

}  // namespace
}  // namespace vesk
