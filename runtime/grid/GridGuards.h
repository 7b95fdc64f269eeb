// The grid's names for its begin/end brackets, over the platform's bracket guards (ScopeExit.h):
// each opens its bracket when it is made and closes it when the scope is left, also on
// exceptions. As in a finally block, an error raised by the closing call (EndLayout lays out,
// EndOrderUpdate raises OnOrderChanged, EnableControls sends data events) reaches the caller
// unless another error is already leaving the scope. A guard made for nullptr does nothing.
#pragma once

#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace detail {
struct TLayoutBracket {
    static void Open(TVeskCustomDBGrid& Grid) { Grid.BeginLayout(); }
    static void Close(TVeskCustomDBGrid& Grid) { Grid.EndLayout(); }
};
struct TOrderBracket {
    static void Open(TVeskCustomDBGrid& Grid) { Grid.BeginOrderUpdate(); }
    static void Close(TVeskCustomDBGrid& Grid) { Grid.EndOrderUpdate(); }
};
template <void (TVeskCustomDBGrid::*Set)(bool)>
struct TGridFlagBracket {
    static void Open(TVeskCustomDBGrid& Grid) { (Grid.*Set)(true); }
    static void Close(TVeskCustomDBGrid& Grid) { (Grid.*Set)(false); }
};
}  // namespace detail

// BeginUpdate … EndUpdate.
using TGridUpdateGuard = TUpdateGuard<TVeskCustomDBGrid>;
// BeginLayout … EndLayout (the outermost one lays the grid out).
using TLayoutGuard = TBracketGuard<TVeskCustomDBGrid, detail::TLayoutBracket>;
// BeginOrderUpdate … EndOrderUpdate (the outermost one reports a changed order text).
using TOrderGuard = TBracketGuard<TVeskCustomDBGrid, detail::TOrderBracket>;
// DisableControls … EnableControls of a dataset.
using TControlsGuard = TDisableControlsGuard<TDataSet>;
// BeginUpdate … EndUpdate of a collection (the columns).
using TCollectionUpdateGuard = TUpdateGuard<TCollection>;
// BeginUpdate … EndUpdate of a string list (a query's SQL).
using TStringsUpdateGuard = TUpdateGuard<TStrings>;

// DisablePosition … EnablePosition(KeepCurrent): the saved record comes back afterwards, or,
// with KeepCurrent, the record current at the end stays.
class TPositionGuard {
public:
    explicit TPositionGuard(TVeskCustomDBGrid* Grid, bool KeepCurrent = false) : FRestore(Open(Grid, KeepCurrent)) {}

private:
    struct TRestore {
        TVeskCustomDBGrid* Grid;
        bool KeepCurrent;
        void operator()() const { Grid->EnablePosition(KeepCurrent); }
    };
    static TRestore Open(TVeskCustomDBGrid* Grid, bool KeepCurrent) {
        Grid->DisablePosition();
        return {Grid, KeepCurrent};
    }
    ScopeExit<TRestore> FRestore;
};

// The grid's Stretching and Synchronizing flags, set for the scope.
using TStretchingGuard = TBracketGuard<TVeskCustomDBGrid, detail::TGridFlagBracket<&TVeskCustomDBGrid::SetStretching>>;
using TSynchronizingGuard =
    TBracketGuard<TVeskCustomDBGrid, detail::TGridFlagBracket<&TVeskCustomDBGrid::SetSynchronizing>>;

// A nesting count (RowCountLock, the order count) raised for the scope.
using TCountGuard = TLevelGuard<int>;

}  // namespace vesk
