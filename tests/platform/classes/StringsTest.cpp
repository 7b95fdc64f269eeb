/*
 * Exercises TStringList as plain text, as a sorted set and as comma text, along with its change
 * events and its saving and loading.
 */
#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "platform/classes/Strings.h"

using namespace vesk;

TEST(StringList, TextLinesAndIndexOf) {
    TStringList l;
    l.SetText("one\r\ntwo\nthree");
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l[2], "three");
    // Mixed line breaks come back as plain newlines, with one added after the last line.
    EXPECT_EQ(l.GetText(), "one\ntwo\nthree\n");
    EXPECT_EQ(l.IndexOf("TWO"), 1);
    EXPECT_EQ(l.IndexOf("four"), -1);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("TWO"), -1);
    EXPECT_THROW(l.Get(3), EStringListError);
}

TEST(StringList, ChangeEventsRespectUpdates) {
    TStringList l;
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    l.Add("a");
    EXPECT_EQ(changes, 1);
    l.BeginUpdate();
    l.Add("b");
    l.Add("c");
    l.EndUpdate();
    // The two adds inside the update count as one change.
    EXPECT_EQ(changes, 2);
}

TEST(StringList, SortedFindAndDuplicates) {
    TStringList l;
    l.SetSorted(true);
    l.Add("pear");
    l.Add("Apple");
    l.Add("fig");
    EXPECT_EQ(l.ToVector(), (std::vector<String>{"Apple", "fig", "pear"}));
    // Returns the index of the entry already there.
    EXPECT_EQ(l.Add("FIG"), 1);  // ignored duplicate
    EXPECT_EQ(l.GetCount(), 3);
    l.SetDuplicates(dupError);
    EXPECT_THROW(l.Add("pear"), EStringListError);
    // A sorted list picks positions itself, so inserting at a given index is refused.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
}

TEST(StringList, CommaTextAndValues) {
    TStringList l;
    // A doubled quote stands for one quote, the space after a comma is dropped, and the trailing
    // comma yields an empty last entry.
    l.SetCommaText("a, \"b c\",\"d\"\"e\",");
    EXPECT_EQ(l.ToVector(), (std::vector<String>{"a", "b c", "d\"e", ""}));
    l.Clear();
    l.Add("x y");
    l.Add("z");
    EXPECT_EQ(l.GetCommaText(), "\"x y\",z");
    l.SetValue("Key", "1");
    EXPECT_EQ(l.GetValue("key"), "1");
}

TEST(StringList, StreamAndFileRoundTrip) {
    TStringList l;
    l.SetText("alpha\nbeta");
    TMemoryStream m;
    l.SaveToStream(&m);
    m.SetPosition(0);
    TStringList r;
    r.LoadFromStream(&m);
    EXPECT_TRUE(r.Equals(&l));
    EXPECT_THROW(r.LoadFromFile("/nonexistent/dir/file.txt"), EFOpenError);
}
