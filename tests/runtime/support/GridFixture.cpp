/*
 * Builds a shown form whose grid reads an in-memory dataset through a data source. The constructor
 * fills the dataset before linking it and pumps messages last, so a test starts with a settled
 * grid. The form owns the dataset, source and grid, which is why the destructor deletes only the
 * form. AddressDataSet makes a separate object-view dataset that a test can link to the source
 * instead.
 */
#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {

const std::vector<TPersonRow>& PeopleRows() {
    static const std::vector<TPersonRow> rows{
        {1, "Ann", "Oslo", 10.5}, {2, "Bob", "Rome", 20.0}, {3, "Cid", "Lima", 30.25},
        {4, "Dee", "Kyiv", 40.0}, {5, "Eve", "Doha", 50.75},
    };
    return rows;
}

TMemDataSet* AddressDataSet(TComponent* Owner) {
    auto* ds = new TMemDataSet(Owner);
    TFieldDefs* defs = ds->GetFieldDefs();
    defs->Add("ID", ftInteger);
    TFieldDef* addr = defs->Add("ADDR", ftADT);
    addr->GetChildDefs()->Add("CITY", ftString, 20);
    addr->GetChildDefs()->Add("ZIP", ftString, 6);
    ds->SetObjectView(true);
    ds->CreateDataSet();
    // The nested array fills ADDR's children in the order they were defined, CITY and then ZIP.
    ds->AppendRecord({1, VarArrayOf({"Oslo", "0150"})});
    ds->First();
    return ds;
}

TGridFixture::TGridFixture(int Rows, bool Open) {
    Application->Initialize(0, nullptr);
    Form = new TForm(Application);
    Form->SetBounds(0, 0, 400, 300);
    DataSet = new TMemDataSet(Form);
    DataSet->GetFieldDefs()->Add("ID", ftInteger);
    DataSet->GetFieldDefs()->Add("NAME", ftString, 20);
    DataSet->GetFieldDefs()->Add("CITY", ftString, 20);
    DataSet->GetFieldDefs()->Add("AMOUNT", ftFloat);
    DataSet->CreateDataSet();
    const auto& people = PeopleRows();
    for (int i = 0; i < Rows; ++i) {
        // People repeat after five rows but IDs do not: i = 5 gives Ann again with ID 6.
        const TPersonRow& p = people[static_cast<size_t>(i) % people.size()];
        DataSet->AppendRecord({i + 1, p.Name, p.City, p.Amount});
    }
    DataSet->First();
    if (!Open) DataSet->Close();
    Source = new TDataSource(Form);
    Source->SetDataSet(DataSet);
    Grid = new TVeskDBGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 380, 280);
    Grid->SetDataSource(Source);
    Form->Show();
    Pump();
}

TGridFixture::~TGridFixture() { delete Form; }

void TGridFixture::Pump() { Application->ProcessMessages(); }

}  // namespace vesk::test
