// A small registered component family with published properties of every kind, used by the
// streaming and text form tests.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"

namespace vesk::test {

// The order has to match the names given to kSampleAlignInfo.
enum TSampleAlign { saNone, saTop, saBottom, saClient };
// The set type below is declared for 4 values, so a fifth option needs that number raised too.
enum TSampleOption { soA, soB, soC, soD };
using TSampleOptions = TSet<TSampleOption, 4>;
enum TSampleStyle { ssBold, ssItalic };
using TSampleStyles = TSet<TSampleStyle, 2>;

extern const TEnumInfo kSampleAlignInfo;
extern const TEnumInfo kSampleOptionInfo;
extern const TEnumInfo kSampleStyleInfo;

class TSampleFont : public TPersistent {
    VESK_CLASS(TSampleFont, TPersistent)
public:
    String FName;
    // Equal to the published default of Size, so a new font writes no size.
    int FSize = 8;
    TSampleStyles FStyle;
    const String& GetName() const { return FName; }
    void SetName(const String& v) { FName = v; }
    int GetSize() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TSampleStyles GetStyle() const { return FStyle; }
    void SetStyle(TSampleStyles v) { FStyle = v; }
    // Copies name, size and style when the source is another TSampleFont.
    void Assign(TPersistent* Source) override;
};

// Declared ahead because items hold a pointer to TSample, while TSample comes later.
class TSample;

class TSampleItem : public TCollectionItem {
    VESK_CLASS(TSampleItem, TCollectionItem)
public:
    explicit TSampleItem(TCollection* c) : TCollectionItem(c) {}
    String FCaption;
    int FValue = 0;
    // A plain pointer: SetLink asks for no free notification, unlike TSample::SetBuddy, so the
    // target must outlive its use through the item.
    TSample* FLink = nullptr;
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    int GetValue() const { return FValue; }
    void SetValue(int v) { FValue = v; }
    TSample* GetLink() const { return FLink; }
    void SetLink(TSample* v) { FLink = v; }
    // Copies the link as a pointer, so both items then refer to the same TSample.
    void Assign(TPersistent* Source) override;
};

class TSample : public TComponent {
    VESK_CLASS(TSample, TComponent)
public:
    explicit TSample(TComponent* AOwner);
    ~TSample() override;

    // These initial values repeat the defaults in the publish block. If Width began at 60 with a
    // default of 64, an untouched 64 would be left out of the stream and read back as 60.
    int FWidth = 64;
    // -1 stands for "not set" and keeps Height out of the stream.
    int FHeight = -1;
    int64_t FBig = 0;
    TSampleAlign FAlign = saNone;
    TSampleOptions FOptions{soA, soC};
    bool FVisible = true;
    String FCaption;
    double FRatio = 0;
    float FScale = 0;
    TDateTime FWhen;
    // Created with the component and kept for its whole life, so GetFont does not return null.
    std::unique_ptr<TSampleFont> FFont = std::make_unique<TSampleFont>();
    // Made in the constructor, where the component can be passed as the owner.
    std::unique_ptr<TOwnedCollection> FItems;
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    // Not owned. SetBuddy registers for the buddy's removal and Notification resets the pointer.
    TSample* FBuddy = nullptr;
    String FSecret;                 // a defined property
    std::vector<uint8_t> FBlob;     // a defined binary property
    // Set when a caption arrives during streaming, which lets a test tell that the setter ran
    // while csLoading and csReading were both on.
    bool FCaptionSetWhileLoading = false;

    int GetWidth() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    int GetHeight() const { return FHeight; }
    void SetHeight(int v) { FHeight = v; }
    // Any height other than -1 is written, 0 included.
    bool IsHeightStored() const { return FHeight != -1; }
    int64_t GetBig() const { return FBig; }
    void SetBig(int64_t v) { FBig = v; }
    TSampleAlign GetAlign() const { return FAlign; }
    void SetAlign(TSampleAlign v) { FAlign = v; }
    TSampleOptions GetOptions() const { return FOptions; }
    void SetOptions(const TSampleOptions& v) { FOptions = v; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& v);
    double GetRatio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    float GetScale() const { return FScale; }
    void SetScale(float v) { FScale = v; }
    TDateTime GetWhen() const { return FWhen; }
    void SetWhen(TDateTime v) { FWhen = v; }
    TSampleFont* GetFont() const { return FFont.get(); }
    // Copies the contents into the component's own font, so the caller keeps ownership of v.
    void SetFont(TSampleFont* v) { FFont->Assign(v); }
    TOwnedCollection* GetItems() const { return FItems.get(); }
    TStringList* GetLines() const { return FLines.get(); }
    // Copied like the font; the list object stays the same one.
    void SetLines(TStringList* v) { FLines->Assign(v); }
    TSample* GetBuddy() const { return FBuddy; }
    void SetBuddy(TSample* v);

    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    // Passes on the owned components only when this component is itself the root.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    // Returned by reference so that tests can read and clear the shared log. Loaded adds the
    // component's name, followed by "(reading)" if csReading was set.
    static std::vector<String>& LoadLog();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

// A component without the properties of TSample, for "property does not exist" cases.
class TPlain : public TComponent {
    // Registered like the others but with no publish block of its own, so TSample's property names
    // are unknown to it.
    VESK_CLASS(TPlain, TComponent)
public:
    using TComponent::TComponent;
};

}  // namespace vesk::test
