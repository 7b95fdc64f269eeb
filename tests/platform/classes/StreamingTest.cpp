/*
 * Builds a small tree of components, writes it to bytes or text, reads it back and compares the
 * two trees value by value. Image and ReadImage carry a tree through the binary form;
 * ObjectBinaryToText and ObjectTextToBinary convert between that form and text. SampleTree
 * supplies values chosen to exercise different encodings, and ExpectSameTree checks both the
 * values and where references point. Other tests edit the bytes by hand or cut them short and
 * expect EReadError, or drive TReader and TWriter directly. A tree must be named before it is
 * written, because references travel as names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StreamFixture.h"
#include "platform/rtl/SysUtils.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// With no ancestor the image is complete; with one it holds the differences from it. The bytes go
// into a String by iterator range, so embedded zeros survive and tests can search and patch the
// image.
String Image(TComponent* root, TComponent* ancestor = nullptr) {
    TMemoryStream ms;
    ms.WriteDescendent(root, ancestor);
    const auto b = ms.Bytes();
    return String(b.begin(), b.end());
}

// Reads into root and returns what the stream hands back. After an exception root still exists, so
// callers can inspect the state it was left in.
TComponent* ReadImage(const String& bytes, TComponent* root) {
    TStringStream s(bytes);
    return s.ReadComponent(root);
}

// A root with two children; A has a value in every property, B keeps its defaults.
struct SampleTree {
    TSample root{nullptr};
    TSample* a;
    TSample* b;
    SampleTree() {
        root.SetName("Root");
        // The root is passed as owner and nothing here deletes the children. Creation order is
        // also streaming order: A is component 0 and B is component 1.
        a = new TSample(&root);
        a->SetName("A");
        b = new TSample(&root);
        b->SetName("B");
        a->FWidth = 3;
        // Zero is not treated as "nothing to write" here: A's image contains Height = 0, while B,
        // whose height is untouched, has no Height line.
        a->FHeight = 0;
        // 2^40 = 1099511627776 does not fit in 32 bits, so this value needs the eight-byte integer
        // encoding.
        a->FBig = int64_t(1) << 40;
        a->FAlign = saClient;
        a->FOptions = {soB, soD};
        a->FVisible = false;
        // The caption mixes both kinds of quote, a line break, a two-byte UTF-8 character and a
        // four-byte one, so quoting, control characters and characters outside the 16-bit range
        // are covered together.
        a->FCaption = "It's \"quoted\"\r\nsecond line, caf\xC3\xA9 \xF0\x9F\x98\x80";
        a->FRatio = 0.1;
        a->FScale = 1.25f;
        a->FWhen = TDateTime(45000.5);
        a->FFont->FName = "Mono";
        a->FFont->FSize = 12;
        a->FFont->FStyle = {ssBold, ssItalic};
        auto* i1 = static_cast<TSampleItem*>(a->FItems->Add());
        i1->FCaption = "one";
        // -70000 is below the 16-bit minimum of -32768, so it takes the four-byte form.
        i1->FValue = -70000;
        // A forward reference: A is read before B exists, so the reader has to keep the name and
        // resolve it later.
        i1->FLink = b;
        auto* i2 = static_cast<TSampleItem*>(a->FItems->Add());
        // A link to the root is written as Owner, not as the root's name.
        i2->FLink = &root;
        a->FLines->SetStrings({"alpha", "", "gamma"});
        a->SetBuddy(b);
        a->FSecret = "hidden";
        a->FBlob = {0, 1, 2, 254, 255};
        b->SetBuddy(a);  // a reference to a component read earlier
    }
};

// References are compared by name because x and y belong to different trees and their pointers
// must differ; "-" stands for null. Unequal item counts end this helper before the loop could
// index past the shorter collection, but the calling test carries on.
void ExpectSameValues(TSample* x, TSample* y) {
    EXPECT_EQ(x->GetName(), y->GetName());
    EXPECT_EQ(x->FWidth, y->FWidth);
    EXPECT_EQ(x->FHeight, y->FHeight);
    EXPECT_EQ(x->FBig, y->FBig);
    EXPECT_EQ(x->FAlign, y->FAlign);
    EXPECT_EQ(x->FOptions, y->FOptions);
    EXPECT_EQ(x->FVisible, y->FVisible);
    EXPECT_EQ(x->FCaption, y->FCaption);
    EXPECT_EQ(x->FRatio, y->FRatio);
    EXPECT_EQ(x->FScale, y->FScale);
    EXPECT_EQ(x->FWhen, y->FWhen);
    EXPECT_EQ(x->FFont->FName, y->FFont->FName);
    EXPECT_EQ(x->FFont->FSize, y->FFont->FSize);
    EXPECT_EQ(x->FFont->FStyle, y->FFont->FStyle);
    ASSERT_EQ(x->FItems->GetCount(), y->FItems->GetCount());
    for (int i = 0; i < x->FItems->GetCount(); ++i) {
        auto* p = static_cast<TSampleItem*>(x->FItems->GetItem(i));
        auto* q = static_cast<TSampleItem*>(y->FItems->GetItem(i));
        EXPECT_EQ(p->FCaption, q->FCaption);
        EXPECT_EQ(p->FValue, q->FValue);
        EXPECT_EQ(p->FLink ? p->FLink->GetName() : "-", q->FLink ? q->FLink->GetName() : "-");
    }
    EXPECT_EQ(x->FLines->ToVector(), y->FLines->ToVector());
    EXPECT_EQ(x->FBuddy ? x->FBuddy->GetName() : "-", y->FBuddy ? y->FBuddy->GetName() : "-");
    EXPECT_EQ(x->FSecret, y->FSecret);
    EXPECT_EQ(x->FBlob, y->FBlob);
}

// The count and both casts are asserted before the children are used. Names alone can't show which
// tree a reference points into, so the pointers are compared here as well.
void ExpectSameTree(SampleTree& t, TSample& copy) {
    ASSERT_EQ(copy.GetComponentCount(), 2);
    auto* a = dynamic_cast<TSample*>(copy.GetComponent(0));
    auto* b = dynamic_cast<TSample*>(copy.GetComponent(1));
    ASSERT_TRUE(a && b);
    ExpectSameValues(t.a, a);
    ExpectSameValues(t.b, b);
    // References point into the copy, not the original.
    EXPECT_EQ(a->FBuddy, b);
    EXPECT_EQ(b->FBuddy, a);
    EXPECT_EQ(static_cast<TSampleItem*>(a->FItems->GetItem(0))->FLink, b);
    // The second item's link was written as Owner, which has to resolve to the root being read
    // into.
    EXPECT_EQ(static_cast<TSampleItem*>(a->FItems->GetItem(1))->FLink, &copy);
}

}  // namespace

TEST(Streaming, BinaryRoundTripKeepsEveryValueAndReference) {
    SampleTree t;
    const String bytes = Image(&t.root);
    ASSERT_EQ(bytes.substr(0, 4), "TPF0");
    TSample copy(nullptr);
    ReadImage(bytes, &copy);
    EXPECT_EQ(copy.GetName(), "Root");
    ExpectSameTree(t, copy);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Image(&copy), bytes);
}

// The rebuilt binary is judged by what it loads and by the text it gives, not byte for byte
// against the first image.
TEST(Streaming, TextRoundTripsKeepEveryValue) {
    SampleTree t;
    const String bytes = Image(&t.root);
    const String text = ObjectBinaryToText(bytes);
    const String again = ObjectTextToBinary(text);
    TSample copy(nullptr);
    ReadImage(again, &copy);
    ExpectSameTree(t, copy);
    // text → binary → text gives the same text.
    EXPECT_EQ(ObjectBinaryToText(again), text);
}

TEST(Streaming, WritesTheTextFormAsFormFilesDo) {
    SampleTree t;
    // A tab can't stand inside the quotes, so the text closes them, writes the character code and
    // opens them again: 'Tab'#9'here'.
    t.a->FCaption = "Tab\there";
    const String text = ObjectBinaryToText(Image(&t.root));
    // Values at their defaults are left out, which is why B has just Items and Buddy and the
    // second item just Link. Items is written even when empty. The suffix s marks the
    // single-precision Scale and d the date, so the number types can be told apart when the text
    // is read.
    const String expected =
        "object Root: TSample\n"
        "  Items = <>\n"
        "  object A: TSample\n"
        "    Width = 3\n"
        "    Height = 0\n"
        "    Big = 1099511627776\n"
        "    Align = saClient\n"
        "    Options = [soB, soD]\n"
        "    Visible = False\n"
        "    Caption = 'Tab'#9'here'\n"
        "    Ratio = 0.100000000000000000\n"
        "    Scale = 1.25s\n"
        "    When = 45000.5d\n"
        "    Font.Name = 'Mono'\n"
        "    Font.Size = 12\n"
        "    Font.Style = [ssBold, ssItalic]\n"
        "    Items = <\n"
        "      item\n"
        "        Caption = 'one'\n"
        "        Value = -70000\n"
        "        Link = B\n"
        "      end\n"
        "      item\n"
        "        Link = Owner\n"
        "      end>\n"
        "    Lines.Strings = (\n"
        "      'alpha'\n"
        "      ''\n"
        "      'gamma')\n"
        "    Buddy = B\n"
        "    Secret = 'hidden'\n"
        "    Blob = {000102FEFF}\n"
        "  end\n"
        "  object B: TSample\n"
        "    Items = <>\n"
        "    Buddy = A\n"
        "  end\n"
        "end\n";
    EXPECT_EQ(text, expected);
}

// Assigning a default explicitly must look the same as never touching it, so after the second
// group of assignments Height is the one line added.
TEST(Streaming, DefaultsAndStoredRules) {
    TSample s(nullptr);
    s.SetName("S");
    EXPECT_EQ(ObjectBinaryToText(Image(&s)), "object S: TSample\n  Items = <>\nend\n");
    s.FHeight = 5;           // stored once its rule says so
    s.FWidth = 64;           // the default
    s.FOptions = {soA, soC};  // the default set
    s.FFont->FSize = 8;
    EXPECT_EQ(ObjectBinaryToText(Image(&s)), "object S: TSample\n  Height = 5\n  Items = <>\nend\n");
    // An empty set differs from the default {soA, soC}, so it has to be written as []; leaving it
    // out would bring the default back on reading.
    s.FOptions = {};
    EXPECT_EQ(ObjectBinaryToText(Image(&s)), "object S: TSample\n  Height = 5\n  Options = []\n  Items = <>\nend\n");
}

TEST(Streaming, IntegersUseTheirSmallestEncoding) {
    struct Case {
        int64_t value;
        uint8_t tag;
        // Payload size without the tag byte. The ranges are signed: 127 fits one byte but 128
        // needs two, and 40000 exceeds 32767 and so needs four.
        size_t bytes;
    } cases[] = {{0, vaInt8, 1},           {-128, vaInt8, 1},        {127, vaInt8, 1},
                 {128, vaInt16, 2},        {-32768, vaInt16, 2},     {40000, vaInt32, 4},
                 {INT32_MIN, vaInt32, 4},  {int64_t(1) << 33, vaInt64, 8}};
    for (const auto& c : cases) {
        TMemoryStream ms;
        TWriter w(&ms);
        w.WriteInteger(c.value);
        const auto b = ms.Bytes();
        ASSERT_EQ(b.size(), 1 + c.bytes) << c.value;
        EXPECT_EQ(b[0], c.tag) << c.value;
        // Writing leaves the position at the end, so it must go back to the start before a reader
        // can find the value.
        ms.SetPosition(0);
        TReader r(&ms);
        EXPECT_EQ(r.ReadInt64(), c.value);
    }
}

TEST(Streaming, ExtendedFloatsConvertBothWays) {
    const double values[] = {0.0, -0.0, 1.0, -2.5, 0.1, 1e300, -1e-300, 4.9e-324, 123456789.123, 1.0 / 3.0};
    for (double v : values) {
        TMemoryStream ms;
        TWriter w(&ms);
        w.WriteFloat(v);
        // One tag byte plus the ten bytes of an 80-bit extended number, whatever the value.
        EXPECT_EQ(ms.GetSize(), 11);
        ms.SetPosition(0);
        TReader r(&ms);
        const double back = r.ReadFloat();
        EXPECT_EQ(back, v);
        // 0.0 and -0.0 compare equal, so the check above would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
        // And through the text form.
        const String t = FormFloatText(v);
        EXPECT_EQ(std::strtod(t.c_str(), nullptr), v) << t;
    }
    // 1.0 as the x87 type: mantissa 0x8000000000000000, exponent 0x3FFF.
    TMemoryStream ms;
    TWriter(&ms).WriteFloat(1.0);
    const auto b = ms.Bytes();
    // Byte 0 is the tag. The mantissa fills bytes 1 to 8 with the low byte first, so its top byte
    // is b[8]; the exponent 0x3FFF follows as FF, 3F.
    EXPECT_EQ(b[8], 0x80);
    EXPECT_EQ(b[9], 0xFF);
    EXPECT_EQ(b[10], 0x3F);
    EXPECT_EQ(FormFloatText(1.5), "1.500000000000000000");
    // With the 18 decimals used for 1.5 this would print as zero, so very small values switch to
    // exponent form.
    EXPECT_EQ(FormFloatText(1e-30), "1E-30");
}

TEST(Streaming, LoadingStateAndLoadedOrder) {
    SampleTree t;
    t.a->FCaption = "x";
    t.b->FCaption = "y";
    const String bytes = Image(&t.root);
    // The log is shared by all TSample objects and earlier loads add to it, so it is cleared just
    // before the read being checked.
    TSample::LoadLog().clear();
    TSample copy(nullptr);
    ReadImage(bytes, &copy);
    EXPECT_EQ(TSample::LoadLog(), (std::vector<String>{"Root", "A", "B"}));
    auto* a = static_cast<TSample*>(copy.GetComponent(0));
    // The caption was given a value above so that the stream carries it and it gets assigned
    // during the read.
    EXPECT_TRUE(a->FCaptionSetWhileLoading);
    for (TComponent* c : {static_cast<TComponent*>(&copy), copy.GetComponent(0), copy.GetComponent(1)}) {
        EXPECT_FALSE(c->GetComponentState().Contains(csLoading));
        EXPECT_FALSE(c->GetComponentState().Contains(csReading));
    }
}

TEST(Streaming, ReaderCreatesTheRootWhenGivenNone) {
    SampleTree t;
    TStringStream s(Image(&t.root));
    // With no root given, the class named in the stream is created and the caller owns the result.
    std::unique_ptr<TComponent> made(s.ReadComponent(nullptr));
    auto* root = dynamic_cast<TSample*>(made.get());
    ASSERT_NE(root, nullptr);
    ExpectSameTree(t, *root);
}

// The two trees match by component name. Buddy and Link hold different pointers in each tree yet
// are not written, since they name the same components. Lines is written whole, not just the added
// entry, and the unchanged B still gets an empty inherited block.
TEST(Streaming, DescendentWritesOnlyWhatDiffersFromTheAncestor) {
    SampleTree base;
    SampleTree derived;
    derived.a->FWidth = 99;
    derived.a->FLines->Add("delta");
    const String text = ObjectBinaryToText(Image(&derived.root, &base.root));
    EXPECT_EQ(text,
              "inherited Root: TSample\n"
              "  inherited A: TSample\n"
              "    Width = 99\n"
              "    Lines.Strings = (\n"
              "      'alpha'\n"
              "      ''\n"
              "      'gamma'\n"
              "      'delta')\n"
              "  end\n"
              "  inherited B: TSample\n"
              "  end\n"
              "end\n");
    // Reading it over a copy of the ancestor gives the descendant.
    TSample copy(nullptr);
    // The ancestor has to be loaded first: the second image refers to children that must already
    // exist, and it updates them without adding new ones.
    ReadImage(Image(&base.root), &copy);
    ReadImage(Image(&derived.root, &base.root), &copy);
    ExpectSameTree(derived, copy);
}

TEST(Streaming, CollectionsEqualComparesStreamedImages) {
    SampleTree x, y;
    // Each collection comes with its own root, so links to the like-named B in the two trees count
    // as equal although the pointers differ.
    EXPECT_TRUE(CollectionsEqual(x.a->FItems.get(), y.a->FItems.get(), &x.root, &y.root));
    static_cast<TSampleItem*>(y.a->FItems->GetItem(1))->FValue = 1;
    EXPECT_FALSE(CollectionsEqual(x.a->FItems.get(), y.a->FItems.get(), &x.root, &y.root));
    EXPECT_FALSE(CollectionsEqual(x.a->FItems.get(), x.b->FItems.get(), &x.root, &x.root));
    EXPECT_TRUE(CollectionsEqual(x.b->FItems.get(), y.b->FItems.get(), &x.root, &y.root));
}

TEST(Streaming, UnknownPropertyIsAReadErrorUnlessHandled) {
    SampleTree t;
    const String bytes = Image(&t.root);
    // Read the same stream into a root whose children lack most of these properties.
    String plain = bytes;
    // The length byte has to change with the name: 7 and TSample become 6 and TPlain, eight bytes
    // replaced by seven. The root's own header is changed too, which does not matter to a read
    // into a given TSample.
    for (size_t p = plain.find("\x07TSample"); p != String::npos; p = plain.find("\x07TSample", p + 1))
        plain.replace(p, 8, "\x06TPlain");
    TSample root(nullptr);
    try {
        ReadImage(plain, &root);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(String(e.what()).find("A.Width"), String::npos) << e.what();
        EXPECT_NE(String(e.what()).find("does not exist"), String::npos) << e.what();
    }
    EXPECT_EQ(root.GetComponentCount(), 0);  // the half-read component is gone
    EXPECT_FALSE(root.GetComponentState().Contains(csLoading));

    TSample root2(nullptr);
    TStringStream s(plain);
    TReader r(&s);
    std::vector<String> skipped;
    // Setting handled makes the reader skip the offending property and go on, so both children are
    // created this time.
    r.OnError = [&](TReader*, const String& msg, bool& handled) {
        skipped.push_back(msg);
        handled = true;
    };
    r.ReadRootComponent(&root2);
    EXPECT_EQ(root2.GetComponentCount(), 2);
    EXPECT_FALSE(skipped.empty());
}

TEST(Streaming, DamagedStreamsAreReadErrors) {
    SampleTree t;
    const String good = Image(&t.root);
    // Replaces the first match, which for properties both children have means A's. A pattern that
    // isn't found is reported and the image stays unchanged, because replacing at npos would
    // throw.
    auto patched = [&](const String& from, const String& to) {
        String s = good;
        const size_t p = s.find(from);
        EXPECT_NE(p, String::npos) << from;
        if (p != String::npos) s.replace(p, from.size(), to);
        return s;
    };
    // An unclosed value of 5000 nested lists, which the reader must refuse by depth before
    // recursion uses up the stack. The length 10 counts 1 + 7 for the class and 1 + 1 for the
    // name.
    const String deep = "TPF0" + String("\x07TSample\x01X", 10) + "\x05Lines" + String(5000, '\x01');
    // Broken: the stream itself is damaged, so the text converter fails too. Otherwise the stream
    // is well formed but does not fit the classes.
    struct Case {
        // Some literals below are split, as in "\x01" "A", because a hex escape would swallow a
        // following letter from A to F. Those with zero bytes pass an explicit length, since a
        // plain literal would end at the first zero. The oversized Width is 2^32, one byte of 1
        // after four zeros, low byte first.
        const char* what;
        String bytes;
        bool broken = true;
    } cases[] = {
        {"empty", ""},
        {"bad signature", "TPF1" + good.substr(4)},
        {"text instead of binary", "object A: TSample\nend\n"},
        {"unknown class", patched("\x07TSample\x01" "A", "\x07TSimple\x01" "A"), false},
        {"class that is no component", patched("\x07TSample\x01" "A", "\x07TReader\x01" "A"), false},
        {"unknown value tag", patched("\x05Width\x02\x03", "\x05Width\x63\x03")},
        {"string for an integer", patched("\x05Width\x02\x03", "\x05Width\x06\x01x"), false},
        {"unknown enumeration value", patched("\x08saClient", "\x08saMiddle"), false},
        {"unknown set element", patched("\x03soD", "\x03soE"), false},
        {"long string longer than the stream", patched("\x06\x06hidden", String("\x0C\xFF\xFF\xFF\x7F", 5))},
        {"binary longer than the stream", patched(String("\x0A\x05\x00\x00\x00", 5), String("\x0A\xF0\xFF\xFF\xFF", 5))},
        {"unresolved reference", patched("\x05" "Buddy\x07\x01" "B", "\x05" "Buddy\x07\x01Q"), false},
        {"integer too large for the property", patched("\x05Width\x02\x03", String("\x05Width\x13\0\0\0\0\1\0\0\0", 15)), false},
        {"duplicate component name", patched("\x07TSample\x01" "B", "\x07TSample\x01" "A"), false},
        {"invalid component name", patched("\x07TSample\x01" "B", "\x07TSample\x01-")},
        {"bad flags", patched("\x07TSample\x01" "A", "\xF8\x07TSample\x01" "A")},
        {"nesting too deep", deep},
        {"trailing property list never closed", good.substr(0, good.size() - 2) + "\x03" "Big"},
    };
    for (const auto& c : cases) {
        TSample root(nullptr);
        EXPECT_THROW(ReadImage(c.bytes, &root), EReadError) << c.what;
        EXPECT_FALSE(root.GetComponentState().Contains(csLoading)) << c.what;
        // The converter knows nothing of classes, so an image that merely doesn't fit them still
        // converts to text.
        if (c.broken) EXPECT_THROW(ObjectBinaryToText(c.bytes), EReadError) << c.what;
        else EXPECT_NO_THROW(ObjectBinaryToText(c.bytes)) << c.what;
    }
}

TEST(Streaming, EveryTruncationIsAReadError) {
    SampleTree t;
    const String good = Image(&t.root);
    // Stops one short of the full size, which would be valid. Even an image missing just its last
    // terminator byte must be refused.
    for (size_t n = 0; n < good.size(); ++n) {
        TSample root(nullptr);
        const String cut = good.substr(0, n);
        EXPECT_THROW(ReadImage(cut, &root), EReadError) << n;
        EXPECT_THROW(ObjectBinaryToText(cut), EReadError) << n;
    }
}

TEST(Streaming, ReadsFromTheStreamPositionAndStopsAfterTheRoot) {
    SampleTree t;
    const String image = Image(&t.root);
    TStringStream s("junk" + image + "tail");
    s.SetPosition(4);
    TSample copy(nullptr);
    s.ReadComponent(&copy);
    // The four bytes of junk come before the image, and the position must end exactly behind it,
    // so that a caller can go on reading what follows the component.
    EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(4 + image.size()));
    ExpectSameTree(t, copy);
}

TEST(Streaming, ReadsOldSingleByteAndWideStrings) {
    // A short string in code page 1252 ("café") and a wide string.
    TSample s(nullptr);
    // The byte E9 followed by the end of the string is not valid UTF-8, so it is taken as the
    // single-byte character and becomes C3 A9.
    String bytes = "TPF0\x07TSample\x01S\x07" "Caption\x06\x04" "caf\xE9";
    // Two zero bytes end the property list and the child list.
    bytes += String("\x00\x00", 2);
    ReadImage(bytes, &s);
    EXPECT_EQ(s.FCaption, "caf\xC3\xA9");
    // The length 2 counts 16-bit units, not bytes: 3A 04 and 4B 04 are U+043A and U+044B, each two
    // bytes in UTF-8.
    String wide = "TPF0\x07TSample\x01S\x07" "Caption\x12" + String("\x02\x00\x00\x00\x3A\x04\x4B\x04", 8);
    wide += String("\x00\x00", 2);
    ReadImage(wide, &s);
    EXPECT_EQ(s.FCaption, "\xD0\xBA\xD1\x8B");
}

TEST(Streaming, IgnoreChildrenSkipsChildObjectsBothWays) {
    SampleTree t;
    TMemoryStream ms;
    TWriter w(&ms);
    w.SetIgnoreChildren(true);
    w.WriteRootComponent(&t.root);
    const auto bytes = ms.Bytes();
    EXPECT_EQ(ObjectBinaryToText(String(bytes.begin(), bytes.end())), "object Root: TSample\n  Items = <>\nend\n");

    TStringStream s(Image(&t.root));
    TReader r(&s);
    r.SetIgnoreChildren(true);
    TSample copy(nullptr);
    r.ReadRootComponent(&copy);
    EXPECT_EQ(copy.GetComponentCount(), 0);
    // Skipped children are still consumed, so the reader ends at the end of the stream.
    EXPECT_EQ(r.Remaining(), 0);
}

TEST(Streaming, PropertyPathsByName) {
    SampleTree t;
    SetPropValue(t.a, "Font.Size", "14");
    SetPropValue(t.a, "Font.Style", "[ssItalic]");
    EXPECT_EQ(t.a->FFont->FSize, 14);
    // Property paths ignore case.
    EXPECT_EQ(GetPropValue(t.a, "font.style"), "[ssItalic]");
    EXPECT_EQ(GetPropValue(t.a, "When"), "45000.5");
    // An empty string clears a component reference instead of being looked up as a name.
    SetPropValue(t.a, "Buddy", "");
    EXPECT_EQ(t.a->FBuddy, nullptr);
    EXPECT_THROW(SetPropValue(t.a, "Font.Missing", "1"), EPropertyError);
    EXPECT_THROW(SetPropValue(t.a, "Items", "x"), EPropertyError);
}
