/*
 * Declares two small component classes, publishes their properties, and checks what can then be
 * done with them by name. VESK_PUBLISH fills each class's property table; GetPropList and
 * GetPropInfo look things up in it, SetPropValue and GetPropValue convert to and from text, and
 * IsStoredProp decides whether a value needs writing. TBigPet derives from TPet to show how
 * inherited entries and overrides combine.
 */
#include <gtest/gtest.h>

#include "platform/classes/Component.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"

using namespace vesk;

namespace {

enum TPetKind { pkCat, pkDog, pkFish };
enum TPetTrait { ptFluffy, ptLoud, ptSmall };
using TPetTraits = TSet<TPetTrait, 3>;
// The names are matched to enumerators by position, so this list and the one below must follow the
// order of their enums.
const TEnumInfo kPetKindInfo("TPetKind", {"pkCat", "pkDog", "pkFish"});
const TEnumInfo kPetTraitInfo("TPetTrait", {"ptFluffy", "ptLoud", "ptSmall"});

class TPet : public TComponent {
    VESK_CLASS(TPet, TComponent)
public:
    using TComponent::TComponent;
    int GetLegs() const { return FLegs; }
    void SetLegs(int v) { FLegs = v; }
    TPetKind GetKind() const { return FKind; }
    void SetKind(TPetKind v) { FKind = v; }
    TPetTraits GetTraits() const { return FTraits; }
    void SetTraits(const TPetTraits& v) { FTraits = v; }
    bool GetHappy() const { return FHappy; }
    void SetHappy(bool v) { FHappy = v; }
    double GetWeight() const { return FWeight; }
    void SetWeight(double v) { FWeight = v; }
    // A deliberately odd rule: 3 is not the default, yet it is never stored.
    bool IsLegsStored() const { return FLegs != 3; }
    TPet* GetFriend() const { return FFriend; }
    void SetFriend(TPet* v) { FFriend = v; }
    String FNick;

private:
    int FLegs = 4;
    TPetKind FKind = pkCat;
    TPetTraits FTraits{ptFluffy};
    bool FHappy = true;
    double FWeight = 0;
    TPet* FFriend = nullptr;
};
VESK_IMPLEMENT_CLASS(TPet);

VESK_PUBLISH(TPet) {
    // Both conditions must hold for Legs to be stored: 4 is dropped as the default, 3 by the rule,
    // and 5 passes both.
    Prop.Integer("Legs", &TPet::GetLegs, &TPet::SetLegs).Default(4).Stored(&TPet::IsLegsStored);
    Prop.Enum("Kind", kPetKindInfo, &TPet::GetKind, &TPet::SetKind).Default(pkCat);
    Prop.Set("Traits", kPetTraitInfo, &TPet::GetTraits, &TPet::SetTraits).Default(TPetTraits{ptFluffy});
    Prop.Boolean("Happy", &TPet::GetHappy, &TPet::SetHappy).Default(true);
    Prop.Float("Weight", &TPet::GetWeight, &TPet::SetWeight);
    Prop.Str("Nick", &TPet::FNick, &TPet::FNick);
    Prop.Component("Friend", &TPet::GetFriend, &TPet::SetFriend);
    // Published by name alone, with no accessors; it still takes a place in the property list.
    Prop.Event("OnBark");
}

// Republishing an inherited property keeps its place and changes its default.
class TBigPet : public TPet {
    VESK_CLASS(TBigPet, TPet)
public:
    using TPet::TPet;
    int GetSize() const { return 7; }
};
VESK_IMPLEMENT_CLASS(TBigPet);
VESK_PUBLISH(TBigPet) {
    Prop.Integer("Legs", &TPet::GetLegs, &TPet::SetLegs).Default(2);
    // A null setter makes the property read-only.
    Prop.Integer("Size", &TBigPet::GetSize, nullptr);
}

std::vector<String> Names(const TPropList& l) {
    std::vector<String> v;
    for (auto* p : l) v.push_back(p->Name);
    return v;
}

}  // namespace

TEST(TypInfo, ListsPublishedPropertiesInOrderWithInheritedFirst) {
    EXPECT_EQ(Names(GetPropList(TComponent::StaticClass())), (std::vector<String>{"Name", "Tag"}));
    EXPECT_EQ(Names(GetPropList(TPet::StaticClass())),
              (std::vector<String>{"Name", "Tag", "Legs", "Kind", "Traits", "Happy", "Weight", "Nick", "Friend", "OnBark"}));
    const auto big = Names(GetPropList(TBigPet::StaticClass()));
    // Ten properties come from TPet and Size makes eleven. The republished Legs replaces the
    // inherited entry at index 2 instead of adding another.
    EXPECT_EQ(big.size(), 11u);
    EXPECT_EQ(big[2], "Legs");
    EXPECT_EQ(big.back(), "Size");
    EXPECT_EQ(GetPropInfo(TBigPet::StaticClass(), "legs")->Default, 2);
    // The override belongs to TBigPet, so TPet's own default must stay 4.
    EXPECT_EQ(GetPropInfo(TPet::StaticClass(), "Legs")->Default, 4);
    EXPECT_TRUE(GetPropInfo(TBigPet::StaticClass(), "Size")->IsReadOnly());
    EXPECT_EQ(GetPropInfo(TPet::StaticClass(), "Missing"), nullptr);
}

TEST(TypInfo, GetsAndSetsByNameWithConversions) {
    TComponent root(nullptr);
    auto* a = new TPet(&root);
    auto* b = new TPet(&root);
    // Friend is set by name below, so b needs a name and shares its owner with a.
    b->SetName("Rex");
    SetPropValue(a, "Legs", "3");
    SetPropValue(a, "Kind", "pkdog");
    SetPropValue(a, "Traits", "[ptLoud, ptSmall]");
    SetPropValue(a, "Happy", "false");
    SetPropValue(a, "Weight", "2.5");
    SetPropValue(a, "Nick", "Tom");
    SetPropValue(a, "Friend", "Rex");
    EXPECT_EQ(a->GetLegs(), 3);
    EXPECT_EQ(a->GetKind(), pkDog);
    EXPECT_EQ(a->GetTraits(), (TPetTraits{ptLoud, ptSmall}));
    EXPECT_FALSE(a->GetHappy());
    EXPECT_EQ(a->GetWeight(), 2.5);
    EXPECT_EQ(a->FNick, "Tom");
    EXPECT_EQ(a->GetFriend(), b);
    // Spaces are accepted when a set is parsed but not produced when it is printed.
    EXPECT_EQ(GetPropValue(a, "Traits"), "[ptLoud,ptSmall]");
    EXPECT_EQ(GetPropValue(a, "Kind"), "pkDog");
    EXPECT_EQ(GetPropValue(a, "Happy"), "False");
    EXPECT_EQ(GetPropValue(a, "Friend"), "Rex");
    EXPECT_EQ(GetPropValue(a, "Weight"), "2.5");

    // Text that isn't a number fails in conversion; unknown names of properties, set elements,
    // enumerators or components raise EPropertyError.
    EXPECT_THROW(SetPropValue(a, "Legs", "x"), EConvertError);
    EXPECT_THROW(SetPropValue(a, "Kind", "pkBird"), EPropertyError);
    EXPECT_THROW(SetPropValue(a, "Traits", "[ptLoud, ptBig]"), EPropertyError);
    EXPECT_THROW(SetPropValue(a, "Friend", "Nobody"), EPropertyError);
    EXPECT_THROW(SetPropValue(a, "Nope", "1"), EPropertyError);
    // Legs is an integer, so a path can't continue through it.
    EXPECT_THROW(SetPropValue(a, "Legs.Deep", "1"), EPropertyError);
}

TEST(TypInfo, StoredRulesAndDefaults) {
    TPet pet(nullptr);
    // Reads pet at the time of the call, so the same helper serves before and after the changes
    // below.
    auto stored = [&](const char* n) { return IsStoredProp(&pet, GetPropInfo(&pet, n)); };
    EXPECT_FALSE(stored("Name"));  // written in the object header instead
    EXPECT_FALSE(stored("Legs"));
    EXPECT_FALSE(stored("Kind"));
    EXPECT_FALSE(stored("Traits"));
    EXPECT_FALSE(stored("Happy"));
    // Weight, Nick and Friend declare no default, yet zero, empty and null still count as not
    // worth storing.
    EXPECT_FALSE(stored("Weight"));
    EXPECT_FALSE(stored("Nick"));
    EXPECT_FALSE(stored("Friend"));
    EXPECT_FALSE(stored("OnBark"));
    pet.SetLegs(5);
    // The default is {ptFluffy}, so an empty set is a real change.
    pet.SetTraits({});
    pet.FNick = "x";
    EXPECT_TRUE(stored("Legs"));
    EXPECT_TRUE(stored("Traits"));
    EXPECT_TRUE(stored("Nick"));
    pet.SetLegs(3);  // the rule says no
    EXPECT_FALSE(stored("Legs"));
}
