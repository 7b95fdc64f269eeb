/*
 * Shows along the bottom of a form whether the open result can be edited. EditingStatus works out
 * the sentence from the query and the grid, and the control only stores and paints it.
 * AttachStatusLine links the two by hooking the data source's state change event, so the text
 * follows the dataset without polling.
 */
#include "apps/vesk-demo/StatusLine.h"

#include <unistd.h>

namespace vesk::demo {

TDemoStatusLine::TDemoStatusLine(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clBtnFace);
    SetHeight(22);
}

void TDemoStatusLine::SetText(const String& Value) {
    // State changes often lead to the same sentence; leaving early saves a repaint.
    if (Value == FText) return;
    FText = Value;
    Invalidate();
}

void TDemoStatusLine::Paint() {
    TCanvas* c = GetCanvas();
    const TRect client = GetClientRect();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(client);
    c->GetPen()->SetColor(clBtnShadow);
    c->MoveTo(client.Left, client.Top);
    c->LineTo(client.Right, client.Top);
    // The text is drawn over the filled background without a box of its own.
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(clBtnText);
    TRect text = client;
    text.Left += 6;
    text.Right -= 6;
    text.Top += 1;
    // An ampersand is shown as such instead of underlining the next letter, and text too wide for
    // the form ends in an ellipsis.
    DrawText(c->GetHandle(), FText, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The first obstacle found decides the answer, so the order of the checks matters: the dataset
// state is described only once nothing forbids editing.
String EditingStatus(TSQLiteQuery* Query, TVeskDBGrid* Grid) {
    if (!Query->GetActive()) return "No result is open.";
    const String readOnly = "Read only: ";
    if (Grid->GetReadOnly() || !Grid->GetOptions().Contains(dgEditing))
        return readOnly + "editing is switched off in the grid.";
    if (Query->GetReadOnly()) return readOnly + "the query was opened read-only.";
    if (!Query->IsKeySet())
        return readOnly + "the result is not one table's rows (a join, view, aggregate or computed column), "
                          "so a change could not be saved.";
    // An in-memory database has no file whose permissions could be asked.
    if (Query->GetDatabase() != ":memory:" && access(Query->GetDatabase().c_str(), W_OK) != 0)
        return readOnly + "the database file cannot be written.";
    switch (Query->GetState()) {
        case dsEdit: return "Editing this row: Enter or another row saves the change, Esc undoes it.";
        case dsInsert: return "New row: fill in its cells; Enter or another row saves it, Esc drops it.";
        default:
            return "Editable: type in a cell to change it, Insert adds a row, Ctrl+Delete deletes the selected rows.";
    }
}

TDemoStatusLine* AttachStatusLine(TForm* Form, TDataSource* Source, TSQLiteQuery* Query, TVeskDBGrid* Grid) {
    auto* line = new TDemoStatusLine(Form);
    line->SetParent(Form);
    line->SetAlign(alBottom);
    // Held by the event handler after this function returns, so line, Query and Grid must live as
    // long as Source can fire it.
    auto update = [line, Query, Grid] { line->SetText(EditingStatus(Query, Grid)); };
    TNotifyEvent before = Source->OnStateChange;
    Source->OnStateChange = [before, update](TObject* Sender) {
        if (before) before(Sender);
        update();
    };
    // Sets the first text, as the dataset may already be open and no event is due.
    update();
    return line;
}

}  // namespace vesk::demo
