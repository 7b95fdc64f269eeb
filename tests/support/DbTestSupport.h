// Data-access fixtures: a data link that records its notifications, and small datasets.
#pragma once

#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/datasets/MemDataSet.h"

namespace vesk::test {

// Records each notification as a short text: "active", "inactive", "changed", "scrolled 3",
// "editing", "browsing", "layout", "record NAME" (or "record -"), "update", "check",
// "focus NAME".
class TRecordingDataLink : public TDataLink {
public:
    std::vector<std::string> Log;
    // Takes the log and clears it.
    std::vector<std::string> Take();
    // Field text of the record in row Row of this link's window (the active record is kept).
    String TextAt(int Row, const String& FieldName);

    // CheckBrowseMode comes before every move; tests about moving leave it out.
    bool RecordCheck = true;
    // Optional hook run by UpdateData (a control writing its text into a field).
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void EditingChanged() override;
    void FocusControl(TFieldRef Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;
};

// Puts Link behind DataSet through a new data source owned by Owner, keeping a window of Buffers
// records, as a grid does (moves are not reported as checks); answers DataSet.
template <typename T>
T* LinkWindow(T* DataSet, TRecordingDataLink& Link, int Buffers, TComponent* Owner) {
    auto* source = new TDataSource(Owner);
    source->SetDataSet(DataSet);
    Link.RecordCheck = false;
    Link.SetBufferCount(Buffers);
    Link.SetDataSource(source);
    return DataSet;
}

// A dataset with ID (1..Count) and NAME ("N1"…), open, on the first record.
TMemDataSet* MakeNumbers(TComponent* Owner, int Count);
// ID, ADDR (CITY, ZIP), PHONES (2 strings), ORDERS (ITEM, QTY): three people with object, array
// and nested-dataset fields, the first record current.
TMemDataSet* MakePeople(TComponent* owner, bool objectView);

}  // namespace vesk::test
