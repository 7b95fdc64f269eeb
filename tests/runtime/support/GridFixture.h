// A form with a data-aware grid over an in-memory dataset, for the grid's suites.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "runtime/VeskDBGrids.h"

namespace vesk::test {

// Records of the people dataset: ID, NAME, CITY, AMOUNT.
struct TPersonRow {
    int Id;
    const char* Name;
    const char* City;
    double Amount;
};
const std::vector<TPersonRow>& PeopleRows();

// An object-view dataset of one record: ID, ADDR (CITY, ZIP) = 1, (Oslo, 0150).
TMemDataSet* AddressDataSet(TComponent* Owner);

class TGridFixture {
public:
    // Rows: how many people records (cycling through PeopleRows); the form is 400×300 and shown
    // offscreen, so the grid has a window.
    explicit TGridFixture(int Rows = 5, bool Open = true);
    ~TGridFixture();
    TGridFixture(const TGridFixture&) = delete;
    TGridFixture& operator=(const TGridFixture&) = delete;

    TForm* Form;
    TMemDataSet* DataSet;
    TDataSource* Source;
    TVeskDBGrid* Grid;

    // Runs posted messages and pending paints.
    static void Pump();
};

}  // namespace vesk::test
