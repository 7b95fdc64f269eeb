// TSet<E, N>: a set of up to 64 members of an unscoped enumeration, bit n for ordinal n.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vesk {

// Keeps membership as bits of one 64-bit word, so union, difference and intersection are single
// bitwise operations and a set is cheap to pass by value. Members enter through Bit or through
// FromMask, and both drop whatever lies outside 0..N-1. Combining two sets therefore brings in no
// stray bits, and that is what lets equality and the subset test compare the words directly.
template <typename E, int N>
class TSet {
    static_assert(N > 0 && N <= 64, "TSet holds at most 64 members");

public:
    using Element = E;
    static constexpr int Size = N;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) FBits |= Bit(e);
    }
    static constexpr TSet FromMask(uint64_t mask) {
        TSet s;
        s.FBits = mask & AllBits();
        return s;
    }
    static constexpr TSet All() { return FromMask(AllBits()); }

    constexpr uint64_t Mask() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E e) { FBits |= Bit(e); return *this; }
    constexpr TSet& Exclude(E e) { FBits &= ~Bit(e); return *this; }

    constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
    constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
    constexpr TSet& operator*=(TSet o) { FBits &= o.FBits; return *this; }
    constexpr TSet& operator+=(E e) { return Include(e); }
    constexpr TSet& operator-=(E e) { return Exclude(e); }

    // The operands are copies, so the compound operator changes a and leaves the caller's set as
    // it was.
    friend constexpr TSet operator+(TSet a, TSet b) { return a += b; }
    friend constexpr TSet operator-(TSet a, TSet b) { return a -= b; }
    friend constexpr TSet operator*(TSet a, TSet b) { return a *= b; }
    friend constexpr TSet operator+(TSet a, E e) { return a.Include(e); }
    friend constexpr TSet operator-(TSet a, E e) { return a.Exclude(e); }
    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }
    // a <= b: every member of a is in b.
    friend constexpr bool operator<=(TSet a, TSet b) { return (a.FBits & ~b.FBits) == 0; }

    template <typename F>
    constexpr void ForEach(F&& f) const {
        for (int i = 0; i < N; ++i)
            if (FBits & (uint64_t(1) << i)) f(static_cast<E>(i));
    }

private:
    // An ordinal outside 0..N-1 yields 0, which makes Include and Exclude do nothing and Contains
    // answer false. The range test also keeps the shift count valid.
    static constexpr uint64_t Bit(E e) {
        const int i = static_cast<int>(e);
        return (i >= 0 && i < N) ? (uint64_t(1) << i) : 0;
    }
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. N = 2 gives binary 11.
    static constexpr uint64_t AllBits() { return N == 64 ? ~uint64_t(0) : ((uint64_t(1) << N) - 1); }

    uint64_t FBits = 0;
};

}  // namespace vesk
