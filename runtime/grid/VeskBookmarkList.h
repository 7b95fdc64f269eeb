// TVeskBookmarkList: the bookmarks of the selected rows, kept in the dataset's bookmark order so
// that membership is a binary search, with a one-entry cache for repeated questions.
//
// Selecting every record keeps no string per record: the list then stands for all records of
// the dataset as they were counted, and its strings are the records left out since (in the same
// order). Count, membership, selecting and unselecting single records work on that directly;
// Items, IndexOf, Delete and InvertAll first write the selection out as bookmarks.
#pragma once

#include "platform/classes/Strings.h"

namespace vesk {

class TVeskCustomDBGrid;
class TDataSet;

class TVeskBookmarkList : public TObject {
public:
    explicit TVeskBookmarkList(TVeskCustomDBGrid* AGrid);
    ~TVeskBookmarkList() override;

    void Clear();
    int Compare(const String& Item1, const String& Item2) const;
    String CurrentRow() const;
    bool GetCurrentRowSelected();
    void SetCurrentRowSelected(bool Value);
    // Whether Item is selected; Index is where it stands in the list (or belongs). While every
    // record is selected, Index is its place among the records left out.
    bool Find(const String& Item, int& Index);
    int IndexOf(const String& Item);
    int GetCount() const { return FAll ? FAllCount - FList.GetCount() : FList.GetCount(); }
    String GetItem(int Index);
    void LinkActive(bool Value);
    void Delete();
    bool Refresh();

    // Used by the grid's own selection operations. Select and Unselect answer whether the
    // selection changed.
    bool Select(const String& Item);
    bool Unselect(const String& Item);
    // Every one of Count records of the dataset selected, silently (the grid raises the events).
    void SelectEverything(int Count);
    void ClearSilently();
    void Append(const String& Item) { FList.Add(Item); }
    // True while the list stands for every record rather than holding their bookmarks.
    bool GetSelectsEverything() const { return FAll; }
    // Writes a selection of every record out as bookmarks (walks the dataset); nothing otherwise.
    // False, and nothing selected, when the walk meets more records than were selected.
    bool WriteOut();
    // Told of the dataset's state and data changes: a record inserted while every record is
    // selected stays out of the selection. Resynced: the dataset shows its records afresh.
    void DataSetChanged(TDataSet* DataSet, bool Resynced);
    // Bookmark comparisons made so far (for measuring the cache and the search).
    int64_t GetCompareCount() const { return FCompareCount; }

private:
    void StringsChanged(TObject* Sender);
    // Ends a selection of every record, telling the grid.
    void DropEverything();
    // Drops the bookmarks of records no longer there; answers how many.
    int DropInvalid(TDataSet* DataSet);
    // While every record is selected: the count follows records that went, and records that
    // came without the grid seeing which end the selection (false then).
    bool Reconcile(TDataSet* DataSet);
    bool FindInList(const String& Item, int& Index);

    TStringList FList;
    TVeskCustomDBGrid* FGrid;
    String FCacheItem;
    int FCacheIndex = -1;
    bool FCacheFound = false;
    bool FLinkIsActive = false;
    bool FAll = false;
    int FAllCount = 0;
    int FCountBeforeInsert = -1;  // while an insert runs into a selection of everything
    String FEditedLeftOut;        // the bookmark of a record left out while it is edited
    bool FShrunk = false;         // records went from a selection of everything since Refresh
    mutable int64_t FCompareCount = 0;
};

}  // namespace vesk
