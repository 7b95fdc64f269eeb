// Streams: TStream with the platform's read/write contract, memory, file and string streams.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classes/Persistent.h"

namespace vesk {

class TComponent;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// File modes: fmCreate, or one of the open modes combined with a share mode.
inline constexpr Word fmCreate = 0xFF00;
inline constexpr Word fmOpenRead = 0x0000;
inline constexpr Word fmOpenWrite = 0x0001;
inline constexpr Word fmOpenReadWrite = 0x0002;
inline constexpr Word fmShareCompat = 0x0000;
inline constexpr Word fmShareExclusive = 0x0010;
inline constexpr Word fmShareDenyWrite = 0x0020;
inline constexpr Word fmShareDenyRead = 0x0030;
inline constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
    VESK_CLASS(TStream, TObject)
public:
    // Read answers the number of bytes read (less at the end); Write the number written.
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    int64_t GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t GetSize();
    virtual void SetSize(int64_t NewSize);

    // All or nothing: EReadError / EWriteError when the whole count cannot be moved.
    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    int64_t CopyFrom(TStream* Source, int64_t Count);  // Count 0 copies the whole source

    // Component streaming (the binary component stream).
    void WriteComponent(TComponent* Instance);
    void WriteDescendent(TComponent* Instance, TComponent* Ancestor);
    TComponent* ReadComponent(TComponent* Instance);
};

class TCustomMemoryStream : public TStream {
    VESK_CLASS(TCustomMemoryStream, TStream)
public:
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t GetSize() override { return FSize; }
    const uint8_t* Memory() const { return FData; }
    void SaveToStream(TStream* Stream) const;
    void SaveToFile(const String& FileName) const;

protected:
    void SetPointer(uint8_t* Data, int64_t Size) {
        FData = Data;
        FSize = Size;
    }
    uint8_t* FData = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    VESK_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;
    int64_t Write(const void* Buffer, int64_t Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
    std::vector<uint8_t> Bytes() const { return {FData, FData + FSize}; }

private:
    std::vector<uint8_t> FBuffer;
};

class THandleStream : public TStream {
    VESK_CLASS(THandleStream, TStream)
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    int GetHandle() const { return FHandle; }

protected:
    int FHandle;
};

// Opens or creates a file; EFOpenError / EFCreateError with the system's reason on failure.
class TFileStream : public THandleStream {
    VESK_CLASS(TFileStream, THandleStream)
public:
    TFileStream(const String& AFileName, Word Mode);
    ~TFileStream() override;
    const String& GetFileName() const { return FFileName; }

private:
    String FFileName;
};

class TStringStream : public TStream {
    VESK_CLASS(TStringStream, TStream)
public:
    explicit TStringStream(String AString = String()) : FDataString(std::move(AString)) {}
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    const String& GetDataString() const { return FDataString; }
    String ReadString(int64_t Count);
    void WriteString(const String& S) { Write(S.data(), static_cast<int64_t>(S.size())); }

private:
    String FDataString;
    int64_t FPosition = 0;
};

}  // namespace vesk
