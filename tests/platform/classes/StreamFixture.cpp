/*
 * Implements the sample components used for streaming: copying, references that clear themselves,
 * extra data beyond the published properties, and a log of load notices. The publish blocks at the
 * end tie property names to getters and setters and state which values count as defaults. Those
 * defaults have to agree with the initial values in the header, because streaming leaves a default
 * value out and relies on the constructor to supply it.
 */
#include "StreamFixture.h"

namespace vesk::test {

// The names stand in the order of the enum's declaration, which is how a value finds its name; a
// new enum value needs its name at the same position.
const TEnumInfo kSampleAlignInfo("TSampleAlign", {"saNone", "saTop", "saBottom", "saClient"});
const TEnumInfo kSampleOptionInfo("TSampleOption", {"soA", "soB", "soC", "soD"});
const TEnumInfo kSampleStyleInfo("TSampleStyle", {"ssBold", "ssItalic"});

VESK_IMPLEMENT_CLASS(TSampleFont);
VESK_IMPLEMENT_CLASS(TSampleItem);
VESK_IMPLEMENT_CLASS(TSample);
VESK_IMPLEMENT_CLASS(TPlain);

void TSampleFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TSampleFont*>(Source)) {
        FName = f->FName;
        FSize = f->FSize;
        FStyle = f->FStyle;
        return;
    }
    // A source of another class, or null, is left to the inherited Assign.
    TPersistent::Assign(Source);
}

void TSampleItem::Assign(TPersistent* Source) {
    if (auto* i = dynamic_cast<TSampleItem*>(Source)) {
        FCaption = i->FCaption;
        FValue = i->FValue;
        FLink = i->FLink;
        return;
    }
    TCollectionItem::Assign(Source);
}

TSample::TSample(TComponent* AOwner) : TComponent(AOwner) {
    // The collection gets this component as its owner and makes TSampleItem objects.
    FItems = std::make_unique<TOwnedCollection>(this, TSampleItem::StaticClass());
}

TSample::~TSample() = default;

void TSample::SetCaption(const String& v) {
    FCaption = v;
    // Both states must be set at once, so a caption assigned in ordinary code does not count.
    // Nothing here resets the flag.
    if (GetComponentState().Contains(csLoading) && GetComponentState().Contains(csReading))
        FCaptionSetWhileLoading = true;
}

void TSample::SetBuddy(TSample* v) {
    // Setting the same buddy again would otherwise release and renew the notification for nothing.
    if (FBuddy == v) return;
    if (FBuddy) FBuddy->RemoveFreeNotification(this);
    FBuddy = v;
    if (v) v->FreeNotification(this);
}

void TSample::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The buddy may belong to another owner and die first; clearing the pointer here keeps it from
    // dangling.
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

void TSample::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // With an ancestor, only what differs from it has data.
    auto* ancestor = dynamic_cast<TSample*>(Filer->GetAncestor());
    Filer->DefineProperty(
        "Secret", [this](TReader* r) { FSecret = r->ReadString(); },
        [this](TWriter* w) { w->WriteString(FSecret); }, ancestor ? FSecret != ancestor->FSecret : !FSecret.empty());
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* s) {
            // The vector takes the size of the stream first, as ReadBuffer fills exactly that many
            // bytes. An empty blob skips the read.
            FBlob.resize(static_cast<size_t>(s->GetSize()));
            if (!FBlob.empty()) s->ReadBuffer(FBlob.data(), static_cast<int64_t>(FBlob.size()));
        },
        [this](TStream* s) {
            if (!FBlob.empty()) s->WriteBuffer(FBlob.data(), static_cast<int64_t>(FBlob.size()));
        },
        ancestor ? FBlob != ancestor->FBlob : !FBlob.empty());
}

std::vector<String>& TSample::LoadLog() {
    // A function-local static, so one log is shared by all instances and keeps its entries until a
    // caller clears it.
    static std::vector<String> log;
    return log;
}

void TSample::Loaded() {
    // Taken before the inherited call, so the log shows the state in which Loaded was entered.
    const bool reading = GetComponentState().Contains(csReading);
    TComponent::Loaded();
    LoadLog().push_back(GetName() + (reading ? "(reading)" : ""));
}

// Like a data module: a root lists the components it owns.
void TSample::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Asked on behalf of any other root, it lists nothing.
    if (Root != this) return;
    for (int i = 0; i < GetComponentCount(); ++i) Proc(GetComponent(i));
}

VESK_PUBLISH(TSampleFont) {
    Prop.Str("Name", &TSampleFont::GetName, &TSampleFont::SetName);
    // The 8 matches the initial FSize.
    Prop.Integer("Size", &TSampleFont::GetSize, &TSampleFont::SetSize).Default(8);
    Prop.Set("Style", kSampleStyleInfo, &TSampleFont::GetStyle, &TSampleFont::SetStyle).Default(TSampleStyles{});
}

VESK_PUBLISH(TSampleItem) {
    Prop.Str("Caption", &TSampleItem::GetCaption, &TSampleItem::SetCaption);
    Prop.Integer("Value", &TSampleItem::GetValue, &TSampleItem::SetValue).Default(0);
    Prop.Component("Link", &TSampleItem::GetLink, &TSampleItem::SetLink);
}

VESK_PUBLISH(TSample) {
    Prop.Integer("Width", &TSample::GetWidth, &TSample::SetWidth).Default(64);
    // Height states no default; IsHeightStored decides instead, and holds back only -1.
    Prop.Integer("Height", &TSample::GetHeight, &TSample::SetHeight).Stored(&TSample::IsHeightStored);
    Prop.Integer("Big", &TSample::GetBig, &TSample::SetBig).Default(0);
    Prop.Enum("Align", kSampleAlignInfo, &TSample::GetAlign, &TSample::SetAlign).Default(saNone);
    // The same set as the initial FOptions, so untouched options are not written.
    Prop.Set("Options", kSampleOptionInfo, &TSample::GetOptions, &TSample::SetOptions).Default(TSampleOptions{soA, soC});
    Prop.Boolean("Visible", &TSample::GetVisible, &TSample::SetVisible).Default(true);
    Prop.Str("Caption", &TSample::GetCaption, &TSample::SetCaption);
    Prop.Float("Ratio", &TSample::GetRatio, &TSample::SetRatio);
    Prop.Float("Scale", &TSample::GetScale, &TSample::SetScale);
    Prop.Float("When", &TSample::GetWhen, &TSample::SetWhen);
    Prop.Object("Font", &TSample::GetFont, &TSample::SetFont);
    // No setter: the collection itself is never replaced, only its items change.
    Prop.Object("Items", &TSample::GetItems, nullptr);
    Prop.Object("Lines", &TSample::GetLines, &TSample::SetLines);
    Prop.Component("Buddy", &TSample::GetBuddy, &TSample::SetBuddy);
    Prop.Event("OnChange");
}

}  // namespace vesk::test
