// TKeyPositions: where a key stands in a result's key list (row identities in result order).
// A sorted list is searched by halves. Otherwise a key is looked for near a given position
// first (a record on screen or near it), then by a pass over the list; an index of every key
// (a sort of the whole list) is built only when lookups keep passing over it, or when a check
// over every key needs it, and is kept until the list changes.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk {

class TKeyPositions {
public:
    // The list changed: whether it is sorted is looked at again, the index is dropped.
    void Reset(const std::vector<int64_t>& Keys);
    bool GetSorted() const { return FSorted; }
    bool GetIndexed() const { return FIndexed; }
    // The position of Key in Keys, or -1; Near: where to look first (-1: nowhere in particular).
    int64_t Find(const std::vector<int64_t>& Keys, int64_t Key, int64_t Near);
    // True when no key comes twice (builds the index for an unsorted list).
    bool Unique(const std::vector<int64_t>& Keys);
    // Indexes of every key built so far (for measuring).
    int64_t GetIndexBuilds() const { return FIndexBuilds; }

private:
    void BuildIndex(const std::vector<int64_t>& Keys);

    static constexpr int64_t kNear = 4096;
    static constexpr int kPassesBeforeIndex = 16;
    std::vector<uint32_t> FByKey;  // positions sorted by key
    bool FSorted = true;
    bool FIndexed = false;
    int FPasses = 0;
    int64_t FIndexBuilds = 0;
};

}  // namespace vesk
