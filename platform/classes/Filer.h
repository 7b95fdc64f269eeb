// The binary component stream: TFiler, TWriter and TReader.
//
// A stream is the signature "TPF0" and one object. An object is an optional flags prefix
// (inherited, child position, inline), its class name and its name as short strings, its
// properties (name, then a tagged value) ended by a null tag, and its child objects ended by a
// null tag. Published properties come from the property registry (TypInfo.h) in published order;
// what they do not cover a class adds in DefineProperties.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace vesk {

class TCollection;
class TStream;
class TPropInfo;
struct TEnumInfo;

// Text form syntax errors carry their line number; a reader catches them with EReadError.
VESK_EXCEPTION(EParserError, EReadError);

// Value tags of the binary stream.
enum TValueType : uint8_t {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
    vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
    vaInt64, vaUTF8String, vaDouble
};
inline constexpr int vaLastValueType = vaDouble;

enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag, 3>;

class TReader;
class TWriter;
using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
    VESK_CLASS(TFiler, TObject)
public:
    explicit TFiler(TStream* Stream) : FStream(Stream) {}

    TStream* GetStream() const { return FStream; }
    TComponent* GetRoot() const { return FRoot; }
    virtual void SetRoot(TComponent* Value) { FRoot = Value; }
    TComponent* GetLookupRoot() const { return FLookupRoot; }
    // The object a writer compares with to decide what differs; nullptr for a plain stream.
    TPersistent* GetAncestor() const { return FAncestor; }
    void SetAncestor(TPersistent* Value) { FAncestor = Value; }
    bool GetIgnoreChildren() const { return FIgnoreChildren; }
    void SetIgnoreChildren(bool Value) { FIgnoreChildren = Value; }

    // A property of the object being filed that the registry does not hold. A writer calls
    // WriteData when HasData; a reader calls ReadData when the stored name is Name.
    virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    // The same for raw bytes: the procedures see a stream holding just the property's data.
    virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                      bool HasData) = 0;

protected:
    TStream* FStream;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
    TPersistent* FAncestor = nullptr;
    bool FIgnoreChildren = false;
};

class TWriter : public TFiler {
    VESK_CLASS(TWriter, TFiler)
public:
    explicit TWriter(TStream* Stream) : TFiler(Stream) {}

    void SetRoot(TComponent* Value) override;
    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // --- components ---
    void WriteRootComponent(TComponent* Root);  // signature and Root, no ancestor
    void WriteDescendent(TComponent* Root, TComponent* AAncestor);
    void WriteComponent(TComponent* Component);
    void WriteData(TComponent* Instance);        // TComponent::WriteState
    void WriteProperties(TPersistent* Instance);
    void WriteProperty(TPersistent* Instance, const TPropInfo* Prop);
    void WriteCollection(TCollection* Value);

    // --- values ---
    void WriteSignature();
    void WritePrefix(TFilerFlags Flags, int AChildPos);
    // Prefix, class name and object name. A class name's length byte must not look like a
    // prefix, so class names are shorter than 240 bytes.
    void WriteObjectHeader(TFilerFlags Flags, int AChildPos, const String& ClassName, const String& Name);
    void WriteValue(TValueType Value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WriteInteger(int64_t Value);  // in its smallest encoding
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    void WriteString(const String& Value);
    void WriteIdent(const String& Ident);
    void WriteFloat(double Value);  // as the 10-byte extended type
    void WriteDouble(double Value);
    void WriteSingle(float Value);
    void WriteCurrency(double Value);  // four decimals, stored scaled by 10000
    void WriteCurrencyRaw(int64_t Scaled);
    void WriteDate(TDateTime Value);
    void WriteSet(uint64_t Mask, const TEnumInfo& ElementInfo);
    void WriteSetNames(const std::vector<String>& Names);
    void WriteBinary(const void* Data, int64_t Count);
    void WriteStr(const String& Value);  // a short string: at most 255 bytes
    void WritePropName(const String& Name);
    void Write(const void* Buffer, int64_t Count);
    int64_t GetPosition() const;

private:
    bool PropHasValue(TPersistent* Instance, const TPropInfo* Prop, TPersistent* AncestorObj);
    String ComponentReference(TComponent* Component) const;
    void WriteChild(TComponent* Child, int Index, const std::vector<TComponent*>& AncestorChildren);

    TComponent* FRootAncestor = nullptr;
    String FPropPath;
    int FChildPos = -1;  // of the next object written, when an inherited child has moved
};

class TReader : public TFiler {
    VESK_CLASS(TReader, TFiler)
public:
    explicit TReader(TStream* Stream);
    ~TReader() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // --- components ---
    // Reads a whole stream: signature and root. With Root nullptr the reader creates the root
    // from its class name (the caller owns it). References are resolved and Loaded runs on every
    // component read, root first, when everything has been read.
    TComponent* ReadRootComponent(TComponent* Root);
    // Reads one object into Component, or creates it (owned by Owner) when Component is nullptr.
    TComponent* ReadComponent(TComponent* Component);
    void ReadData(TComponent* Instance);  // TComponent::ReadState
    // A property name and its value: the published property of that name first, the object's
    // DefineProperties second; EReadError when neither knows it.
    void ReadProperty(TPersistent* Instance);
    void ReadCollection(TCollection* Collection);
    // Resolves the component references read so far; EReadError for a name that names nothing.
    void FixupReferences();

    TComponent* GetOwner() const { return FOwner; }
    void SetOwner(TComponent* Value) { FOwner = Value; }
    TComponent* GetParent() const { return FParent; }
    void SetParent(TComponent* Value) { FParent = Value; }

    // --- values ---
    TValueType NextValue();  // peeks
    TValueType ReadValue();
    void CheckValue(TValueType Value);
    bool EndOfList();
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }
    void ReadSignature();
    void ReadPrefix(TFilerFlags& Flags, int& AChildPos);
    Integer ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    String ReadString();
    String ReadIdent();
    double ReadFloat();  // any float or integer value
    float ReadSingle();
    double ReadCurrency();
    int64_t ReadCurrencyRaw();
    TDateTime ReadDate();
    uint64_t ReadSet(const TEnumInfo& ElementInfo);
    std::vector<String> ReadSetNames();
    std::vector<uint8_t> ReadBinary();
    String ReadStr();  // a short string
    void SkipValue();
    void SkipProperty();
    void SkipComponent(bool SkipHeader);
    void Read(void* Buffer, int64_t Count);
    int64_t GetPosition() const;
    int64_t Remaining() const;

    // Asked when a property is not known: set Handled to skip its value and go on.
    std::function<void(TReader* Reader, const String& Message, bool& Handled)> OnError;

private:
    struct TFixup {
        TPersistent* Instance;
        const TPropInfo* Prop;
        String Name;
    };
    class TDepthGuard;
    void ReadPropValue(TPersistent* Instance, const TPropInfo* Prop);
    void ReadMethod(TPersistent* Instance, TPersistent* Owner, const TPropInfo* Prop, const String& Path);
    // Sets the root's published field of the component's name to the component.
    void BindField(TComponent* Component);
    void CheckLength(int64_t Length);
    uint8_t ReadByte();
    uint32_t ReadUInt32();
    void Skip(int64_t Count);
    [[noreturn]] void ValueError(const char* Expected, TValueType Found);
    void DropFixupsInto(TCollection* Collection);
    TComponent* FindReference(const String& Name) const;
    void AddLoaded(TComponent* Component);
    void EndLoading(bool Success);

    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    String FPropName;       // the defined property being looked for; cleared once read
    bool FPropFound = false;
    int FDepth = 0;
    int64_t FSize = 0;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FLoaded;
};

// Compares the streamed images of two collections (owners give the roots of their references).
bool CollectionsEqual(TCollection* C1, TCollection* C2, TComponent* Owner1, TComponent* Owner2);

}  // namespace vesk
