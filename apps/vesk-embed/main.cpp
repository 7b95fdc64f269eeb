// The smallest program that shows a grid: the README's embedding example, built with the tree
// so that it keeps compiling.  vesk-embed orders.db
#include "platform/Platform.h"
#include "runtime/VeskDBGrids.h"
using namespace vesk;

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);        // makes the QApplication when there is none
    auto* form = new TForm(Application);         // owned, and freed, by the application
    form->SetBounds(100, 100, 800, 500);
    form->SetCaption("Orders");

    auto* query = new TSQLiteQuery(form);
    query->SetDatabase(argc > 1 ? argv[1] : "orders.db");
    query->GetSQL()->SetText("SELECT * FROM orders");

    auto* source = new TDataSource(form);
    source->SetDataSet(query);

    auto* grid = new TVeskDBGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    grid->SetOptions(grid->GetOptions() + dgMultiSelect);
    grid->OnOrderChanged = [=](TObject*) {      // sort on the server when titles are clicked
        // On the same record; a failed sort shows why and leaves the query as it was.
        ReorderDataSet(query, query->GetSQL(), grid->GetOrderFields());
    };

    try {
        query->Open();
    } catch (const Exception& e) {               // a missing file or bad SQL: say so, and go on
        ShowMessage(e.Message());
    }
    form->Show();
    return Application->Run();
}
