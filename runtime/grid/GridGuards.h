// Named guards for the grid's begin/end brackets. Each opens its bracket when it is made and
// closes it when the scope is left, also on exceptions. As in a finally block, an error raised
// by the closing call (EndLayout lays out, EndOrderUpdate raises OnOrderChanged, EnableControls
// sends data events) reaches the caller unless another error is already leaving the scope.
// A guard made for nullptr does nothing.
#pragma once

#include <cassert>

#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

// Tells a guard that its bracket is already open (AcquireLayoutLock, DisablePosition): it only
// closes it.
struct TAdoptBracket {
    explicit TAdoptBracket() = default;
};
inline constexpr TAdoptBracket AdoptBracket{};

namespace detail {
template <typename T, void (T::*Close)()>
struct TCloseCall {
    T* Target;
    void operator()() const {
        if (Target) (Target->*Close)();
    }
};

template <typename T, void (T::*Open)(), void (T::*Close)()>
class TBracketGuard {
public:
    explicit TBracketGuard(T* Target) : FClose(OpenOn(Target)) {}
    TBracketGuard(T* Target, TAdoptBracket) : FClose(TCloseCall<T, Close>{Target}) {}

private:
    static TCloseCall<T, Close> OpenOn(T* Target) {
        if (Target) (Target->*Open)();
        return {Target};
    }
    ScopeExit<TCloseCall<T, Close>> FClose;
};

template <void (TVeskCustomDBGrid::*Set)(bool)>
class TGridFlagGuard {
public:
    explicit TGridFlagGuard(TVeskCustomDBGrid* Grid) : FGrid(Grid) { (FGrid->*Set)(true); }
    TGridFlagGuard(const TGridFlagGuard&) = delete;
    TGridFlagGuard& operator=(const TGridFlagGuard&) = delete;
    ~TGridFlagGuard() { (FGrid->*Set)(false); }

private:
    TVeskCustomDBGrid* FGrid;
};
}  // namespace detail

// BeginUpdate … EndUpdate.
using TGridUpdateGuard =
    detail::TBracketGuard<TVeskCustomDBGrid, &TVeskCustomDBGrid::BeginUpdate, &TVeskCustomDBGrid::EndUpdate>;
// BeginLayout … EndLayout (the outermost one lays the grid out).
using TLayoutGuard =
    detail::TBracketGuard<TVeskCustomDBGrid, &TVeskCustomDBGrid::BeginLayout, &TVeskCustomDBGrid::EndLayout>;
// BeginOrderUpdate … EndOrderUpdate (the outermost one reports a changed order text).
using TOrderGuard = detail::TBracketGuard<TVeskCustomDBGrid, &TVeskCustomDBGrid::BeginOrderUpdate,
                                          &TVeskCustomDBGrid::EndOrderUpdate>;
// DisableControls … EnableControls of a dataset.
using TControlsGuard = detail::TBracketGuard<TDataSet, &TDataSet::DisableControls, &TDataSet::EnableControls>;
// BeginUpdate … EndUpdate of a collection (the columns).
using TCollectionUpdateGuard =
    detail::TBracketGuard<TCollection, &TCollection::BeginUpdate, &TCollection::EndUpdate>;
// BeginUpdate … EndUpdate of a string list (a query's SQL).
using TStringsUpdateGuard = detail::TBracketGuard<TStrings, &TStrings::BeginUpdate, &TStrings::EndUpdate>;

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
using TStretchingGuard = detail::TGridFlagGuard<&TVeskCustomDBGrid::SetStretching>;
using TSynchronizingGuard = detail::TGridFlagGuard<&TVeskCustomDBGrid::SetSynchronizing>;

// A nesting count (RowCountLock, the order count) raised for the scope.
class TCountGuard {
public:
    explicit TCountGuard(int& Count) : FCount(Count) { ++FCount; }
    TCountGuard(const TCountGuard&) = delete;
    TCountGuard& operator=(const TCountGuard&) = delete;
    ~TCountGuard() {
        assert(FCount > 0);
        --FCount;
    }

private:
    int& FCount;
};

}  // namespace vesk
