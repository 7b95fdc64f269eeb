// TVeskBookmarkList: the bookmarks of the selected rows, kept in the dataset's bookmark order so
// that membership is a binary search, with a one-entry cache for repeated questions.
#pragma once

#include "platform/classes/Strings.h"

namespace vesk {

class TVeskCustomDBGrid;

class TVeskBookmarkList : public TObject {
public:
    explicit TVeskBookmarkList(TVeskCustomDBGrid* AGrid);
    ~TVeskBookmarkList() override;

    void Clear();
    int Compare(const String& Item1, const String& Item2) const;
    String CurrentRow() const;
    bool GetCurrentRowSelected();
    void SetCurrentRowSelected(bool Value);
    bool Find(const String& Item, int& Index);
    int IndexOf(const String& Item);
    int GetCount() const { return FList.GetCount(); }
    String GetItem(int Index) const { return FList.Get(Index); }
    void LinkActive(bool Value);
    void Delete();
    bool Refresh();

    // Used by the grid's own selection operations.
    void InsertAt(int Index, const String& Item) { FList.Insert(Index, Item); }
    void DeleteAt(int Index) { FList.Delete(Index); }
    void Append(const String& Item) { FList.Add(Item); }
    void ClearSilently() { FList.Clear(); }
    // Bookmark comparisons made so far (for measuring the cache and the search).
    int64_t GetCompareCount() const { return FCompareCount; }

private:
    void StringsChanged(TObject* Sender);

    TStringList FList;
    TVeskCustomDBGrid* FGrid;
    String FCacheItem;
    int FCacheIndex = -1;
    bool FCacheFound = false;
    bool FLinkIsActive = false;
    mutable int64_t FCompareCount = 0;
};

}  // namespace vesk
