// The grid's side of the sort order: the order bracket and the OrderFields text.
//
// BeginOrderUpdate → (marker changes) → EndOrderUpdate → OrderFields differs from the snapshot →
// OrderChanged → OnOrderChanged (a handler that raises puts the previous order back).
// SetOrderFields parses "NAME, CITY DESC" into markers.

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

namespace {
constexpr size_t kMaxOrderColumns = 9;

// A missing link or dataset counts as closed too, so callers may go on to use the dataset only
// when this is false.
bool DatasetClosed(const TVeskGridDataLink* Link) {
    return !Link || !Link->GetActive() || !Link->GetDataSet() || !Link->GetDataSet()->GetActive();
}
}  // namespace

void TVeskCustomDBGrid::BeginOrderUpdate() {
    // Only the outermost call takes the snapshot; nested ones merely count.
    if (++FState->Order.FOrderUpdateCount == 1) {
        BeginUpdate();
        FState->Order.FOrderSnapshot = GetOrderFields();
    }
}

void TVeskCustomDBGrid::EndOrderUpdate() {
    if (FState->Order.FOrderUpdateCount == 0) return;
    if (--FState->Order.FOrderUpdateCount > 0) return;
    EndUpdate();
    const String now = GetOrderFields();
    if (now != FState->Order.FOrderSnapshot) {
        FState->Order.FOrderFieldsText = now;
        if (GetComponentState().Contains(csLoading)) return;
        try {
            OrderChanged();
        } catch (...) {
            // The handler could not apply the new order (a failed requery): the markers go back
            // to the order the data still has, and the error goes on to the caller.
            const String previous = FState->Order.FOrderSnapshot;
            SetupOrderFields(previous);
            FState->Order.FOrderFieldsText = previous;
            throw;
        }
    }
}

void TVeskCustomDBGrid::SetupOrderFields(const String& Value) {
    // With the count already raised, the bracket inside SetOrderFields is a nested one: it takes
    // no snapshot and raises no event.
    TCountGuard orderCount(FState->Order.FOrderUpdateCount);
    SetOrderFields(Value);
}

void TVeskCustomDBGrid::OrderChanged() {
    if (OnOrderChanged) OnOrderChanged(this);
}

String TVeskCustomDBGrid::GetOrderFields() const {
    // No markers exist to read in this state, so the remembered text is the answer.
    if (GetColumns()->GetState() == csDefault && DatasetClosed(GetDataLink())) return FState->Order.FOrderFieldsText;
    String text;
    for (TVeskColumn* c : GetColumns()->OrderList()) {
        if (!text.empty()) text += ",";
        text += c->GetFieldName();
        if (c->GetTitle()->GetMarker() == tmDescend) text += " DESC";
    }
    return text;
}

void TVeskCustomDBGrid::SetOrderFields(const String& Value) {
    TOrderGuard orderUpdate(this);
    if (GetColumns()->GetState() == csDefault && DatasetClosed(GetDataLink())) {
        // Kept unparsed until LinkActive hands it to SetupOrderFields.
        FState->Order.FOrderFieldsText = Value;
        return;
    }
    // While a form loads without the automatic marker options, the columns' own markers stand and
    // the text only sorts them.
    const bool keep = GetComponentState().Contains(csLoading) && !FState->Frame.FOptions.Contains(dgMarkerAutoSwitch) &&
                      !FState->Frame.FOptions.Contains(dgMarkerAutoToggle);
    if (!keep) GetColumns()->RemoveMarkers();
    String rest = Trim(Value);
    size_t i = 0;
    auto& order = GetColumns()->OrderList();
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        String item = Trim(rest.substr(0, comma));
        // With dgMarkerAutoSwitch just the first item counts.
        if (FState->Frame.FOptions.Contains(dgMarkerAutoSwitch) || comma == String::npos)
            rest.clear();
        else rest = Trim(rest.substr(comma + 1));
        // positions found in the upper-case text must hold in the item itself
        String upper = AnsiUpperCase(item);
        if (upper.size() != item.size()) upper = UpperCase(item);
        bool descending = false;
        String name = item;
        // Pos counts from 1: in "CITY DESC" it gives 5, and Copy takes the 4 characters before it.
        if (const int p = Pos(" DESC", upper); p > 0) {
            descending = true;
            name = Copy(item, 1, p - 1);
        } else if (const int q = Pos(" ASC", upper); q > 0) {
            name = Copy(item, 1, q - 1);
        }
        name = Trim(name);
        TVeskColumn* column = FindColumn(name);
        if (column) {
            const int j = GetColumns()->OrderPosition(column);
            if (keep) {
                // Puts the named column at place i by a swap; places before i are settled.
                if (j >= 0 && static_cast<int>(i) <= j && i < order.size()) std::swap(order[i], order[static_cast<size_t>(j)]);
            } else if (j < 0 && order.size() < kMaxOrderColumns) {
                // Two indexes for each place: the first column gets 2 or, descending, 3, the
                // second 4 or 5, the ninth 18 or 19. A name given twice keeps its first place.
                column->GetTitle()->SetMarkerIndex(2 * static_cast<int>(order.size()) + 2 + (descending ? 1 : 0));
            }
        }
        ++i;
    }
    // Read back from the markers, so names without a column vanish from the text.
    FState->Order.FOrderFieldsText = GetOrderFields();
}

}  // namespace vesk
