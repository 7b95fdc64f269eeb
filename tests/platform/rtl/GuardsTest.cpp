// Named brackets close on every way out of a scope; an error in closing reaches the caller
// unless another error is already on its way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Set.h"

namespace vesk {
namespace {

struct TBracketed {
    int Depth = 0;
    int Closed = 0;
    bool FailClosing = false;
    void Open() { ++Depth; }
    void Close() {
        --Depth;
        ++Closed;
        if (FailClosing) throw std::runtime_error("closing failed");
    }
    void BeginUpdate() { Open(); }
    void EndUpdate() { Close(); }
    void DisableControls() { Open(); }
    void EnableControls() { Close(); }
};

template <typename Guard>
void ChecksBracket() {
    TBracketed obj;
    {
        Guard g(obj);
        EXPECT_EQ(obj.Depth, 1);
    }
    EXPECT_EQ(obj.Depth, 0);
    // Left by an error: closed, and the error is the one that arrives.
    EXPECT_THROW(
        {
            Guard g(obj);
            throw std::logic_error("body failed");
        },
        std::logic_error);
    EXPECT_EQ(obj.Depth, 0);
    // A closing error reaches the caller when the body went well...
    obj.FailClosing = true;
    EXPECT_THROW({ Guard g(obj); }, std::runtime_error);
    // ...and is dropped while the body's error is leaving.
    EXPECT_THROW(
        {
            Guard g(obj);
            throw std::logic_error("body failed");
        },
        std::logic_error);
    EXPECT_EQ(obj.Depth, 0);
    EXPECT_EQ(obj.Closed, 4);
}

TEST(Guards, UpdateAndDisableControlsGuardsCloseOnEveryWayOut) {
    ChecksBracket<TUpdateGuard<TBracketed>>();
    ChecksBracket<TDisableControlsGuard<TBracketed>>();
}

TEST(Guards, PointerGuardsSkipNullAndAdoptAnOpenBracket) {
    { TUpdateGuard<TBracketed> nothing(static_cast<TBracketed*>(nullptr)); }
    TBracketed obj;
    {
        TUpdateGuard<TBracketed> g(&obj);
        EXPECT_EQ(obj.Depth, 1);
    }
    obj.Open();  // opened by a call that answered whether it could
    { TUpdateGuard<TBracketed> adopted(&obj, AdoptBracket); }
    EXPECT_EQ(obj.Depth, 0);
    EXPECT_EQ(obj.Closed, 2);
}

TEST(Guards, FlagAndLevelGuardsUndoWhatTheyDid) {
    enum TState { stBusy, stOther };
    TSet<TState, 2> state;
    int level = 2;
    EXPECT_THROW(
        {
            TFlagGuard busy(state, stBusy);
            TLevelGuard nested(level);
            EXPECT_TRUE(state.Contains(stBusy));
            EXPECT_EQ(level, 3);
            throw std::logic_error("body failed");
        },
        std::logic_error);
    EXPECT_FALSE(state.Contains(stBusy));
    EXPECT_EQ(level, 2);
}

}  // namespace
}  // namespace vesk
