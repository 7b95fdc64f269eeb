/*
 * Records data link notifications as short strings and builds small in-memory datasets to trigger
 * them. The link's overrides append to Log in the order they are called, and Take hands over the
 * entries and leaves the log empty, so each call returns only what came since the last one. The
 * two Make functions return a dataset that is positioned on its first record and belongs to the
 * given owner.
 */
#include "tests/support/DbTestSupport.h"

#include "platform/rtl/ScopeExit.h"

namespace vesk::test {

std::vector<std::string> TRecordingDataLink::Take() {
    std::vector<std::string> out;
    out.swap(Log);
    return out;
}

String TRecordingDataLink::TextAt(int Row, const String& FieldName) {
    const int saved = GetActiveRecord();
    SetActiveRecord(Row);
    // Puts the active record back after the text has been fetched, and also when FieldByName
    // throws for an unknown name.
    ScopeExit restore([&] { SetActiveRecord(saved); });
    return GetDataSet()->FieldByName(FieldName)->GetText();
}

void TRecordingDataLink::ActiveChanged() { Log.push_back(GetActive() ? "active" : "inactive"); }
void TRecordingDataLink::CheckBrowseMode() {
    if (RecordCheck) Log.push_back("check");
}
void TRecordingDataLink::DataSetChanged() { Log.push_back("changed"); }
void TRecordingDataLink::DataSetScrolled(int Distance) { Log.push_back("scrolled " + std::to_string(Distance)); }
void TRecordingDataLink::EditingChanged() { Log.push_back(GetEditing() ? "editing" : "browsing"); }
void TRecordingDataLink::FocusControl(TFieldRef Field) { Log.push_back("focus " + (*Field)->GetFieldName()); }
void TRecordingDataLink::LayoutChanged() { Log.push_back("layout"); }
void TRecordingDataLink::RecordChanged(TField* Field) { Log.push_back("record " + (Field ? Field->GetFieldName() : String("-"))); }
void TRecordingDataLink::UpdateData() {
    // Logged before the hook runs, so anything the hook triggers is listed after "update".
    Log.push_back("update");
    if (OnUpdateData) OnUpdateData();
}

TMemDataSet* MakeNumbers(TComponent* Owner, int Count) {
    auto* ds = new TMemDataSet(Owner);
    ds->GetFieldDefs()->Add("ID", ftInteger);
    ds->GetFieldDefs()->Add("NAME", ftString, 20);
    ds->CreateDataSet();
    // Keeps linked controls from being notified for each appended record; the matching
    // EnableControls below must stay, as the calls are counted.
    ds->DisableControls();
    for (int i = 1; i <= Count; ++i) ds->AppendRecord({i, "N" + std::to_string(i)});
    ds->First();
    ds->EnableControls();
    return ds;
}

TMemDataSet* MakePeople(TComponent* owner, bool objectView) {
    auto* ds = new TMemDataSet(owner);
    TFieldDefs* defs = ds->GetFieldDefs();
    defs->Add("ID", ftInteger);
    TFieldDef* addr = defs->Add("ADDR", ftADT);
    addr->GetChildDefs()->Add("CITY", ftString, 20);
    addr->GetChildDefs()->Add("ZIP", ftString, 5);
    TFieldDef* phones = defs->Add("PHONES", ftArray, 2);
    phones->GetChildDefs()->Add("PHONE", ftString, 12);
    TFieldDef* orders = defs->Add("ORDERS", ftDataSet);
    orders->GetChildDefs()->Add("ITEM", ftString, 10);
    orders->GetChildDefs()->Add("QTY", ftInteger);
    ds->SetObjectView(objectView);
    ds->CreateDataSet();
    // ORDERS takes an array of rows, each an array in the order ITEM, QTY, so this record has two
    // orders: 2 of pen and 5 of ink.
    ds->AppendRecord({1, VarArrayOf({"Oslo", "0150"}), VarArrayOf({"111", "222"}),
                      VarArrayOf({VarArrayOf({"pen", 2}), VarArrayOf({"ink", 5})})});
    ds->AppendRecord({2, VarArrayOf({"Rome", "00100"}), Variant(), VarArrayOf({VarArrayOf({"map", 1})})});
    // Only ID is given, which leaves a record without address, phones or orders for tests of
    // missing values.
    ds->AppendRecord({3});
    ds->First();
    return ds;
}

}  // namespace vesk::test
