// Fields: default and persistent fields, object and nested fields, lookups, calculated
// fields and the texts of each field type.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/DbTestSupport.h"
#include "platform/rtl/ResStrings.h"

using namespace vesk;
using vesk::test::TRecordingDataLink;

namespace {

// Checks how fields bind to a dataset's definitions and how their values are read, written, looked
// up and calculated. The fixture holds just an owner; tests create datasets, sources and fields
// under it with plain new, and it frees whatever a test has not freed itself. Persistent fields
// are attached with SetDataSet before the dataset opens, because opening is when they are checked
// against the definitions. Without such fields the dataset makes its own at opening and drops them
// at closing.
struct Fields : ::testing::Test {
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
};

// Takes either list of a dataset: GetFields has the top level only, GetFieldList also has the
// children of object fields. Full names carry the parent's path, such as ADDR.CITY.
std::vector<String> FullNames(TFields* list) {
    std::vector<String> out;
    for (TField* f : *list) out.push_back(f->GetFullName());
    return out;
}

TEST_F(Fields, DefaultFieldsComeAndGoWithOpening) {
    TMemDataSet* ds = test::MakeNumbers(owner.get(), 3);
    EXPECT_TRUE(ds->GetDefaultFields());
    ASSERT_EQ(ds->GetFieldCount(), 2);
    EXPECT_EQ(ds->GetFields()->GetField(0)->ClassName(), "TIntegerField");
    EXPECT_EQ(ds->GetFields()->GetField(1)->ClassName(), "TStringField");
    // Asked for in lower case although the field is NAME: field names are found without regard to
    // case.
    EXPECT_EQ(ds->FieldByName("name")->GetSize(), 20);
    EXPECT_EQ(ds->FieldByName("ID")->GetAlignment(), taRightJustify);
    ds->Close();
    // The default fields are gone now, so a field pointer must not be kept across Close.
    EXPECT_EQ(ds->GetFieldCount(), 0);
    EXPECT_EQ(ds->FindField("ID"), nullptr);
    try {
        ds->Open();
        ds->FieldByName("NOPE");
        // Reached only if nothing was thrown. The try block is here because the message is checked
        // as well as the class.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find("Field 'NOPE' not found"), String::npos);
    }
}

TEST_F(Fields, PersistentFieldsStayAndChooseWhatIsShown) {
    auto* ds = new TMemDataSet(owner.get());
    ds->GetFieldDefs()->Add("ID", ftInteger);
    ds->GetFieldDefs()->Add("NAME", ftString, 10);
    ds->GetFieldDefs()->Add("HIDDEN", ftString, 10);
    auto* name = new TStringField(owner.get());  // owned by the form, as designed fields are
    name->SetFieldName("NAME");
    // NAME is attached before ID, which puts it first in the field order although ID is defined
    // first.
    name->SetDataSet(ds);
    auto* id = new TIntegerField(owner.get());
    id->SetFieldName("ID");
    id->SetDataSet(ds);
    ds->CreateDataSet();
    ds->AppendRecord({"Ann", 7});  // values go to the fields in their order
    EXPECT_FALSE(ds->GetDefaultFields());
    // HIDDEN is defined but has no field, so it is not shown.
    EXPECT_EQ(FullNames(ds->GetFieldList()), (std::vector<String>{"NAME", "ID"}));
    EXPECT_EQ(id->GetAsInteger(), 7);
    EXPECT_EQ(name->GetFieldNo(), 2);  // its slot in the record
    ds->Close();
    EXPECT_EQ(ds->GetFieldCount(), 2);
    // Only the field order changes. The stored record is not touched, and after reopening "Ann" is
    // still read through NAME.
    id->SetIndex(0);
    ds->Open();
    EXPECT_EQ(FullNames(ds->GetFields()), (std::vector<String>{"ID", "NAME"}));
    EXPECT_EQ(name->GetAsString(), "Ann");
    // Freeing a field takes it out of the dataset.
    ds->Close();
    name->Free();
    ds->Open();
    EXPECT_EQ(FullNames(ds->GetFieldList()), (std::vector<String>{"ID"}));
}

TEST_F(Fields, PersistentFieldsMustMatchTheDefinitions) {
    auto* ds = new TMemDataSet(owner.get());
    ds->GetFieldDefs()->Add("ID", ftInteger);
    auto* wrong = new TStringField(owner.get());
    wrong->SetFieldName("ID");
    wrong->SetDataSet(ds);
    // A string field cannot bind to an integer definition; the attempt fails and leaves the
    // dataset closed.
    EXPECT_THROW(ds->CreateDataSet(), EDatabaseError);
    EXPECT_FALSE(ds->GetActive());
    // Now the name is the problem: no definition is called MISSING.
    wrong->SetFieldName("MISSING");
    EXPECT_THROW(ds->Open(), EDatabaseError);
    wrong->Free();
    auto* small = new TSmallintField(owner.get());  // a narrower integer binds to an integer
    small->SetFieldName("ID");
    small->SetDataSet(ds);
    // The refused attempts do no lasting harm: the same dataset opens once its only field fits.
    EXPECT_NO_THROW(ds->Open());
}

TEST_F(Fields, ReorderingAndPropertiesTellTheLinks) {
    TMemDataSet* ds = test::MakeNumbers(owner.get(), 3);
    auto* source = new TDataSource(owner.get());
    source->SetDataSet(ds);
    TRecordingDataLink link;
    link.SetDataSource(source);
    link.Take();
    ds->FieldByName("NAME")->SetIndex(0);
    EXPECT_EQ(FullNames(ds->GetFieldList()), (std::vector<String>{"NAME", "ID"}));
    EXPECT_EQ(ds->FieldByName("NAME")->GetIndex(), 0);
    // Moving a field is announced once, however many fields change their index.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"layout"}));
    ds->FieldByName("ID")->SetVisible(false);
    ds->FieldByName("ID")->SetDisplayLabel("Number");
    ds->FieldByName("ID")->SetAlignment(taCenter);
    // One entry for each setter, in order: visibility and label alter the layout, alignment only
    // how the values are drawn.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"layout", "layout", "changed"}));
    EXPECT_EQ(ds->FieldByName("ID")->GetDisplayName(), "Number");
    // The link is a local and ends before the source, which the fixture owns, so it is detached
    // first.
    link.SetDataSource(nullptr);
}

TEST_F(Fields, ObjectFieldsAreFlattenedInFieldList) {
    TMemDataSet* ds = test::MakePeople(owner.get(), true);
    EXPECT_TRUE(ds->GetObjectView());
    EXPECT_EQ(FullNames(ds->GetFields()), (std::vector<String>{"ID", "ADDR", "PHONES", "ORDERS"}));
    // Each object field is followed directly by its children, which is why ADDR.CITY has index 2
    // below.
    EXPECT_EQ(FullNames(ds->GetFieldList()),
              (std::vector<String>{"ID", "ADDR", "ADDR.CITY", "ADDR.ZIP", "PHONES", "PHONES[0]", "PHONES[1]", "ORDERS"}));
    TField* city = ds->FieldByName("ADDR.CITY");
    // The field's own name is without the path; only the full name and the lookup by name use it.
    EXPECT_EQ(city->GetFieldName(), "CITY");
    EXPECT_EQ(city->GetParentField(), ds->FieldByName("ADDR"));
    EXPECT_EQ(city->GetDataSet(), ds);
    EXPECT_EQ(ds->GetFieldList()->IndexOf(city), 2);
    EXPECT_EQ(ds->FieldByName("ADDR")->GetDataType(), ftADT);
    EXPECT_EQ(ds->FieldByName("PHONES")->GetDataType(), ftArray);
    EXPECT_EQ(city->GetAsString(), "Oslo");
    // An object field has no text of its own: it shows its children's texts in parentheses.
    EXPECT_EQ(ds->FieldByName("ADDR")->GetDisplayText(), "(Oslo, 0150)");
    EXPECT_EQ(ds->FieldByName("PHONES[1]")->GetAsString(), "222");
    ds->Next();
    // The same field pointer now reads the second record, since a field follows the current
    // record.
    EXPECT_EQ(city->GetAsString(), "Rome");
    EXPECT_TRUE(ds->FieldByName("PHONES[0]")->IsNull());
    // Editing a child field edits the record.
    ds->Edit();
    city->SetAsString("Milan");
    ds->Post();
    ds->First();
    // Leaves record 2 and comes back, so the value is read from the stored record and not from the
    // edit.
    ds->Next();
    EXPECT_EQ(city->GetAsString(), "Milan");
}

TEST_F(Fields, NestedDataSetFollowsTheParentRecord) {
    TMemDataSet* ds = test::MakePeople(owner.get(), true);
    auto* orders = dynamic_cast<TDataSetField*>(ds->FieldByName("ORDERS"));
    // The cast gives null for a field of another class, and ASSERT stops the test before the
    // pointer is used.
    ASSERT_NE(orders, nullptr);
    TDataSet* nested = orders->GetNestedDataSet();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetDataSetField(), orders);
    EXPECT_TRUE(nested->GetActive());
    EXPECT_EQ(orders->GetDisplayText(), "(DATASET)");
    // The three parent records start with two orders, one order and none.
    EXPECT_EQ(nested->GetRecordCount(), 2);
    EXPECT_EQ(nested->FieldByName("ITEM")->GetAsString(), "pen");
    ds->Next();
    EXPECT_EQ(nested->GetRecordCount(), 1);
    EXPECT_EQ(nested->FieldByName("ITEM")->GetAsString(), "map");
    ds->Next();
    EXPECT_TRUE(nested->IsEmpty());
    nested->AppendRecord({"cup", 3});  // rows of a record without any yet
    ds->First();
    // The appended row went to the third parent only; the first still has its two.
    EXPECT_EQ(nested->GetRecordCount(), 2);
    ds->Last();
    EXPECT_EQ(nested->FieldByName("ITEM")->GetAsString(), "cup");
    // Moving the parent first stores what the nested dataset was editing.
    nested->Edit();
    nested->FieldByName("QTY")->SetAsInteger(30);
    ds->First();
    EXPECT_EQ(nested->GetState(), dsBrowse);
    ds->Last();
    EXPECT_EQ(nested->FieldByName("QTY")->GetAsInteger(), 30);
    // Default fields go with closing, and the nested dataset with its field.
    ds->Close();
    EXPECT_EQ(ds->FindField("ORDERS"), nullptr);
}

TEST_F(Fields, LookupAndCalculatedFields) {
    auto* countries = new TMemDataSet(owner.get());
    countries->GetFieldDefs()->Add("CODE", ftString, 2);
    countries->GetFieldDefs()->Add("NAME", ftString, 20);
    countries->CreateDataSet();
    countries->AppendRecord({"NO", "Norway"});
    countries->AppendRecord({"IT", "Italy"});
    // Parks the lookup dataset on Italy. Finding Norway, its record 1, would show in GetRecNo if
    // lookups moved it.
    countries->SetRecNo(2);

    auto* ds = new TMemDataSet(owner.get());
    ds->GetFieldDefs()->Add("ID", ftInteger);
    ds->GetFieldDefs()->Add("COUNTRY", ftString, 2);
    // Once a dataset has persistent fields it makes no default ones, so the two stored columns
    // need fields of their own beside the lookup and calculated ones.
    for (const char* n : {"ID", "COUNTRY"}) {
        TField* f = ds->GetFieldDefs()->Find(n)->CreateField(owner.get());
        f->SetDataSet(ds);
    }
    auto* lookup = new TStringField(owner.get());
    lookup->SetFieldName("COUNTRY_NAME");
    lookup->SetFieldKind(fkLookup);
    // The four settings work together: the value of COUNTRY is searched for in CODE of the
    // countries dataset, and NAME of the row found becomes this field's value.
    lookup->SetKeyFields("COUNTRY");
    lookup->SetLookupDataSet(countries);
    lookup->SetLookupKeyFields("CODE");
    lookup->SetLookupResultField("NAME");
    lookup->SetDataSet(ds);
    auto* twice = new TIntegerField(owner.get());
    twice->SetFieldName("TWICE");
    // A calculated field has no definition and no place in the stored record; OnCalcFields
    // supplies its value.
    twice->SetFieldKind(fkCalculated);
    twice->SetDataSet(ds);
    int calcs = 0;
    ds->OnCalcFields = [&](TDataSet* d) {
        ++calcs;
        // Assigning TWICE is allowed while the dataset is calculating; the same assignment outside
        // this handler throws, as tested below.
        d->FieldByName("TWICE")->SetAsInteger(d->FieldByName("ID")->GetAsInteger() * 2);
    };
    ds->CreateDataSet();
    // Two values for four fields: they fill ID and COUNTRY, which were attached first.
    ds->AppendRecord({1, "IT"});
    ds->AppendRecord({2, "NO"});
    ds->AppendRecord({3, "XX"});
    ds->First();
    EXPECT_EQ(lookup->GetDisplayText(), "Italy");
    EXPECT_EQ(twice->GetAsInteger(), 2);
    ds->Next();
    EXPECT_EQ(lookup->GetAsString(), "Norway");
    EXPECT_EQ(countries->GetRecNo(), 2);  // looking up does not move the lookup dataset
    ds->Next();
    // No country has the code XX, so the lookup gives null and not an error.
    EXPECT_TRUE(lookup->IsNull());
    EXPECT_FALSE(twice->CanModify());
    EXPECT_THROW(twice->SetAsInteger(1), EDatabaseError);
    // Changing the key recalculates at once.
    ds->Edit();
    ds->FieldByName("COUNTRY")->SetAsString("NO");
    EXPECT_EQ(lookup->GetAsString(), "Norway");
    ds->FieldByName("ID")->SetAsInteger(10);
    // ID 10 has not been posted yet, but the calculated field already shows 10 * 2 = 20.
    EXPECT_EQ(twice->GetAsInteger(), 20);
    // Writing the lookup field picks the key.
    lookup->SetAsString("Italy");
    EXPECT_EQ(ds->FieldByName("COUNTRY")->GetAsString(), "IT");
    ds->Post();
    // Only that the handler ran is checked; how often is left open.
    EXPECT_GT(calcs, 0);
    // With the cache on, the pairs of key and value are held in a list, here one for each of the
    // two countries. Filling it does not move the countries dataset either.
    lookup->SetLookupCache(true);
    TLookupList* list = lookup->GetLookupList();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->ValueOfKey("NO").AsString(), "Norway");
    EXPECT_EQ(countries->GetRecNo(), 2);
    EXPECT_EQ(lookup->GetLookupDataSet(), countries);
    countries->Free();  // free notification clears the reference
    EXPECT_EQ(lookup->GetLookupDataSet(), nullptr);
}

TEST_F(Fields, IncompleteLookupIsRefusedAtOpening) {
    auto* ds = new TMemDataSet(owner.get());
    ds->GetFieldDefs()->Add("ID", ftInteger);
    // The stored column is given a proper field, so only the lookup field can be at fault.
    ds->GetFieldDefs()->Find("ID")->CreateField(owner.get())->SetDataSet(ds);
    auto* lookup = new TStringField(owner.get());
    lookup->SetFieldName("L");
    lookup->SetFieldKind(fkLookup);
    lookup->SetDataSet(ds);
    // The lookup field has a kind but neither keys nor a dataset to look in.
    EXPECT_THROW(ds->CreateDataSet(), EDatabaseError);
}

TEST_F(Fields, TextsOfEachType) {
    auto* ds = new TMemDataSet(owner.get());
    TFieldDefs* d = ds->GetFieldDefs();
    d->Add("S", ftString, 3);
    d->Add("I", ftInteger);
    d->Add("SI", ftSmallint);
    d->Add("L", ftLargeint);
    d->Add("F", ftFloat);
    d->Add("C", ftCurrency);
    d->Add("B", ftBoolean);
    d->Add("D", ftDate);
    d->Add("T", ftTime);
    d->Add("DT", ftDateTime);
    d->Add("M", ftMemo);
    d->Add("BL", ftBlob);
    d->Add("G", ftGraphic);
    ds->CreateDataSet();
    // All the cases write into this one new record, which is never posted.
    ds->Append();
    // One input with the two texts a field gives back: text is what an editor would start from,
    // display is what is shown. They differ for currency, memo, blob and graphic.
    struct Case {
        const char* field;
        const char* input;
        const char* text;
        const char* display;
    } cases[] = {
        {"S", "abcdef", "abc", "abc"},  // cut to Size
        {"I", " 42 ", "42", "42"},
        {"SI", "-7", "-7", "-7"},
        {"L", "9000000000", "9000000000", "9000000000"},
        {"F", "2.5", "2.5", "2.5"},
        {"C", "12.5", "12.5", "12.50"},
        {"B", "true", STextTrue, STextTrue},
        {"B", "F", STextFalse, STextFalse},
        {"D", "2024-02-29", "2024-02-29", "2024-02-29"},
        {"T", "13:45:10", "13:45:10", "13:45:10"},
        {"DT", "2024-02-29 13:45:10", "2024-02-29 13:45:10", "2024-02-29 13:45:10"},
        {"M", "long text", "long text", "(MEMO)"},
        {"BL", "", "", "(blob)"},
        {"G", "xx", "xx", "(GRAPHIC)"},
        {"I", "", "", ""},  // empty text clears
    };
    // The order counts: the last case clears I, which the second had set to 42, and the null check
    // after the loop relies on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.field) + " " + c.input);
        TField* f = ds->FieldByName(c.field);
        f->SetText(c.input);
        EXPECT_EQ(f->GetText(), c.text);
        EXPECT_EQ(f->GetDisplayText(), c.display);
    }
    EXPECT_TRUE(ds->FieldByName("I")->IsNull());
    // Besides texts that do not parse, these include values out of range: 3000000000 exceeds the
    // 32-bit maximum of 2147483647, 40000 exceeds the 16-bit 32767, and 2023 had no 29 February.
    const char* bad[][2] = {{"I", "x1"}, {"I", "3000000000"}, {"SI", "40000"}, {"F", "1,2,3"}, {"B", "maybe"}, {"D", "2023-02-29"}};
    for (auto& b : bad) {
        SCOPED_TRACE(String(b[0]) + " " + b[1]);
        EXPECT_THROW(ds->FieldByName(b[0])->SetText(b[1]), Exception);
    }
    EXPECT_EQ(ds->FieldByName("SI")->GetAsString(), "-7");  // a refused value changes nothing
    auto* flag = static_cast<TBooleanField*>(ds->FieldByName("B"));
    // The text for true comes first, then the one for false. Input is matched without regard to
    // case, and display uses the spelling given here.
    flag->SetDisplayValues("Yes;No");
    flag->SetText("yes");
    EXPECT_EQ(flag->GetDisplayText(), "Yes");
    EXPECT_TRUE(flag->GetAsBoolean());
    // The flag tells the handler which of the two texts is wanted, so one handler can serve both.
    ds->FieldByName("M")->OnGetText = [](TField*, String& text, bool display) { text = display ? "shown" : "edited"; };
    EXPECT_EQ(ds->FieldByName("M")->GetDisplayText(), "shown");
    EXPECT_EQ(ds->FieldByName("M")->GetText(), "edited");
    String set;
    ds->FieldByName("S")->OnSetText = [&](TField*, const String& text) { set = text; };
    // The handler replaces the assignment: it only notes the text, so the field keeps "abc".
    ds->FieldByName("S")->SetText("zz");
    EXPECT_EQ(set, "zz");
    EXPECT_EQ(ds->FieldByName("S")->GetAsString(), "abc");
}

TEST_F(Fields, LocateAndFind) {
    TMemDataSet* ds = test::MakeNumbers(owner.get(), 20);
    EXPECT_TRUE(ds->Locate("NAME", "n15", TLocateOptions{loCaseInsensitive}));
    EXPECT_EQ(ds->GetRecNo(), 15);
    // Without the option the lower-case n does not match N15.
    EXPECT_FALSE(ds->Locate("NAME", "n15", TLocateOptions()));
    EXPECT_EQ(ds->GetRecNo(), 15);  // not found: stays
    // Field names are separated by semicolons, and the array gives their values in the same order.
    EXPECT_TRUE(ds->Locate("ID;NAME", VarArrayOf({7, "N7"}), TLocateOptions()));
    // As a partial key N2 fits both N2 and N20; the earlier record is taken.
    EXPECT_TRUE(ds->Locate("NAME", "N2", TLocateOptions{loPartialKey}));
    EXPECT_EQ(ds->GetRecNo(), 2);
    EXPECT_TRUE(ds->FindNext());
    EXPECT_EQ(ds->GetRecNo(), 3);
    // Now on the last record, so FindNext has nowhere to go and returns false.
    EXPECT_TRUE(ds->FindLast());
    EXPECT_FALSE(ds->FindNext());
    // Lookup only returns a value: the field named last, from the row whose key matches.
    EXPECT_EQ(ds->Lookup("ID", 4, "NAME").AsString(), "N4");
    EXPECT_TRUE(ds->Lookup("ID", 99, "NAME").IsNull());
}

}  // namespace
