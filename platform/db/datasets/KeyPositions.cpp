// Key lookups of the key-set datasets: Find → sorted: lower_bound | near the position given
// → a pass over the list → (after repeated passes) BuildIndex → lower_bound over the index.
#include "platform/db/datasets/KeyPositions.h"

#include <algorithm>
#include <numeric>

namespace vesk {

// Must run after every change to the list, because Find and Unique trust FSorted and FIndexed
// without checking them against the keys. An empty or one-key list counts as sorted.
void TKeyPositions::Reset(const std::vector<int64_t>& Keys) {
    FSorted = std::is_sorted(Keys.begin(), Keys.end());
    FIndexed = false;
    FPasses = 0;
    FByKey.clear();
    FByKey.shrink_to_fit();
}

// Sorts positions, not keys, so the list itself stays as it is: keys 30, 10, 20 give FByKey 1, 2,
// 0. Equal keys land in no fixed order.
void TKeyPositions::BuildIndex(const std::vector<int64_t>& Keys) {
    if (FIndexed) return;
    ++FIndexBuilds;
    FByKey.resize(Keys.size());
    std::iota(FByKey.begin(), FByKey.end(), 0u);
    std::sort(FByKey.begin(), FByKey.end(), [&Keys](uint32_t a, uint32_t b) { return Keys[a] < Keys[b]; });
    FIndexed = true;
}

int64_t TKeyPositions::Find(const std::vector<int64_t>& Keys, int64_t Key, int64_t Near) {
    if (FSorted) {
        auto it = std::lower_bound(Keys.begin(), Keys.end(), Key);
        return it != Keys.end() && *it == Key ? it - Keys.begin() : -1;
    }
    if (!FIndexed) {
        const int64_t n = static_cast<int64_t>(Keys.size());
        const int64_t at = std::clamp<int64_t>(Near, 0, std::max<int64_t>(n - 1, 0));
        // In a long list, Near 10000 covers positions 5904 to 14095; Near -1 is clamped to 0 and
        // covers the first 4096.
        const auto lo = Keys.begin() + std::max<int64_t>(0, at - kNear);
        const auto hi = Keys.begin() + std::min(n, at + kNear);
        if (auto it = std::find(lo, hi, Key); it != hi) return it - Keys.begin();
        if (++FPasses <= kPassesBeforeIndex) {
            // Searches only what lies outside the window. The first 16 misses of the window come
            // here; the next one builds the index, after which Near is no longer used.
            auto it = std::find(Keys.begin(), lo, Key);
            if (it == lo) it = std::find(hi, Keys.end(), Key);
            return it != Keys.end() ? it - Keys.begin() : -1;
        }
        BuildIndex(Keys);
    }
    auto it = std::lower_bound(FByKey.begin(), FByKey.end(), Key, [&Keys](uint32_t p, int64_t k) { return Keys[p] < k; });
    return it != FByKey.end() && Keys[*it] == Key ? static_cast<int64_t>(*it) : -1;
}

bool TKeyPositions::Unique(const std::vector<int64_t>& Keys) {
    if (FSorted) return std::adjacent_find(Keys.begin(), Keys.end()) == Keys.end();
    BuildIndex(Keys);
    return std::adjacent_find(FByKey.begin(), FByKey.end(), [&Keys](uint32_t a, uint32_t b) { return Keys[a] == Keys[b]; }) ==
           FByKey.end();
}

}  // namespace vesk
