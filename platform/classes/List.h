// TList<T>: an ordered list of pointers with the platform's operations and index checks.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// Keeps the pointers in a vector and does not own what they point to: Delete, Remove and Clear
// drop entries without freeing the objects.
template <typename T = void*>
class TList {
public:
    int GetCount() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    T Get(int i) const { return FItems[Check(i)]; }
    T operator[](int i) const { return Get(i); }
    void Put(int i, T v) { FItems[Check(i)] = v; }
    int Add(T v) {
        FItems.push_back(v);
        return GetCount() - 1;
    }
    void Insert(int i, T v) {
        // An index equal to the count is allowed here and appends, which Check would refuse.
        if (i < 0 || i > GetCount()) throw EListError(Format(SListIndexError, i));
        FItems.insert(FItems.begin() + i, v);
    }
    void Delete(int i) { FItems.erase(FItems.begin() + Check(i)); }
    // Drops just the first match and returns the index it had, or -1 if there was none.
    int Remove(T v) {
        const int i = IndexOf(v);
        if (i >= 0) Delete(i);
        return i;
    }
    int IndexOf(T v) const {
        auto it = std::find(FItems.begin(), FItems.end(), v);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    void Move(int cur, int to) {
        if (cur == to) return;
        T v = Get(cur);
        FItems.erase(FItems.begin() + cur);
        // The target counts after the removal: with A B C D, Move(0, 2) leaves B C D and then
        // gives B C A D. A target beyond either end is clamped to it.
        Insert(std::clamp(to, 0, GetCount()), v);
    }
    void Exchange(int a, int b) { std::swap(FItems[Check(a)], FItems[Check(b)]); }
    void Clear() { FItems.clear(); }
    T First() const { return Get(0); }
    // On an empty list this asks for index -1 and so raises EListError.
    T Last() const { return Get(GetCount() - 1); }
    // Entries that compare equal keep their order.
    template <typename Less>
    void Sort(Less less) { std::stable_sort(FItems.begin(), FItems.end(), less); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    const std::vector<T>& Items() const { return FItems; }

private:
    size_t Check(int i) const {
        if (i < 0 || i >= GetCount()) throw EListError(Format(SListIndexError, i));
        return static_cast<size_t>(i);
    }
    std::vector<T> FItems;
};

}  // namespace vesk
