/*
 * Exercises TCollection through a minimal item class and a collection that records its Update
 * calls. The tests check item order and lookup, when change notices are sent, and copying with
 * Assign. A notice names the changed item, or is null when a batch of changes ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/classes/Collection.h"

using namespace vesk;

namespace {
class TThing : public TCollectionItem {
    VESK_CLASS(TThing, TCollectionItem)
public:
    explicit TThing(TCollection* c) : TCollectionItem(c) {}
    int Value = 0;
    void Assign(TPersistent* Source) override {
        if (auto* t = dynamic_cast<TThing*>(Source)) {
            Value = t->Value;
            return;
        }
        TCollectionItem::Assign(Source);
    }
    // Changed is called from inside the class so that a test can report a change to this one item.
    void Touch() { Changed(false); }
};
VESK_IMPLEMENT_CLASS(TThing);

class TThings : public TCollection {
public:
    TThings() : TCollection(TThing::StaticClass()) {}
    std::vector<TCollectionItem*> Updates;
    TThing* At(int i) const { return static_cast<TThing*>(GetItem(i)); }

protected:
    void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
};
}  // namespace

TEST(Collection, AddInsertDeleteAndMove) {
    TThings c;
    auto* a = static_cast<TThing*>(c.Add());
    auto* b = static_cast<TThing*>(c.Add());
    auto* x = static_cast<TThing*>(c.Insert(0));
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.At(0), x);
    EXPECT_EQ(a->GetIndex(), 1);
    // The order goes from x, a, b to b, x, a, so Delete(1) below removes x.
    b->SetIndex(0);
    EXPECT_EQ(c.At(0), b);
    EXPECT_EQ(c.At(2), a);
    EXPECT_EQ(c.FindItemID(a->GetID()), a);
    c.Delete(1);
    EXPECT_EQ(c.GetCount(), 2);
    EXPECT_THROW(c.GetItem(5), EListError);
}

TEST(Collection, UpdateBracketsBatchChanges) {
    TThings c;
    c.Add();
    c.Updates.clear();
    c.At(0)->Touch();
    ASSERT_EQ(c.Updates.size(), 1u);
    EXPECT_EQ(c.Updates[0], c.At(0));
    c.Updates.clear();
    c.BeginUpdate();
    c.Add();
    c.At(0)->Touch();
    // The inner pair only raises and lowers the nesting; the notice waits for the outer EndUpdate.
    c.BeginUpdate();
    c.EndUpdate();
    EXPECT_TRUE(c.Updates.empty());
    c.EndUpdate();
    ASSERT_EQ(c.Updates.size(), 1u);
    // Two changes were made in the batch, yet a single notice arrives, and it names no item.
    EXPECT_EQ(c.Updates[0], nullptr);
}

TEST(Collection, AssignCopiesItems) {
    TThings a, b;
    static_cast<TThing*>(a.Add())->Value = 4;
    static_cast<TThing*>(a.Add())->Value = 9;
    b.Add();
    // The item b already had is replaced, not kept: the count is 2, not 3.
    b.Assign(&a);
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_EQ(b.At(1)->Value, 9);
    EXPECT_THROW(b.Assign(nullptr), EConvertError);
}
