/*
 * Moves bytes between callers and three kinds of storage: a growing memory buffer, a POSIX file
 * descriptor and a string. ReadBuffer, WriteBuffer, CopyFrom and the default GetSize rest on the
 * virtual Read, Write and Seek, so a descendant gains them by supplying those three. A stream has
 * one position shared by reading and writing, so data just written can be read back only after a
 * seek. Read and Write report a short transfer through their result, while ReadBuffer and
 * WriteBuffer turn it into an exception.
 */
#include "platform/classes/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TStream);
VESK_IMPLEMENT_CLASS(TCustomMemoryStream);
VESK_IMPLEMENT_CLASS(TMemoryStream);
VESK_IMPLEMENT_CLASS(THandleStream);
VESK_IMPLEMENT_CLASS(TFileStream);
VESK_IMPLEMENT_CLASS(TStringStream);

// --- TStream --------------------------------------------------------------------------------
int64_t TStream::GetSize() {
    // Measures by seeking to the end, so the old position is saved first and restored afterwards.
    // The stream must therefore be seekable.
    const int64_t pos = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t NewSize) { (void)NewSize; }

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    // Zero means the whole source, which is rewound first. Any other count starts at the source's
    // current position.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    const int64_t total = Count;
    // The block is at most 64 KiB, so 150000 bytes go in steps of 65536, 65536 and 18928. A source
    // that ends early raises EReadError from ReadBuffer, with the earlier blocks already written.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(Count, 64 * 1024)));
    while (Count > 0) {
        const int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(buf.size()));
        Source->ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        Count -= n;
    }
    return total;
}

// --- memory streams -------------------------------------------------------------------------
int64_t TCustomMemoryStream::Read(void* Buffer, int64_t Count) {
    // Seek lets the position lie beyond the end, so this test also keeps the subtraction below
    // from going negative.
    if (Count <= 0 || FPosition >= FSize) return 0;
    const int64_t n = std::min(Count, FSize - FPosition);
    std::memcpy(Buffer, FData + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t p = Origin == soBeginning ? Offset : Origin == soCurrent ? FPosition + Offset : FSize + Offset;
    // Only the lower bound is enforced. A later Write past the end grows the buffer and fills the
    // gap with zeros.
    FPosition = std::max<int64_t>(p, 0);
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) const {
    // Writes the whole content whatever the current position is, and leaves that position alone.
    if (FSize > 0) Stream->WriteBuffer(FData, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& FileName) const {
    TFileStream f(FileName, fmCreate);
    SaveToStream(&f);
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    const int64_t end = FPosition + Count;
    // Growing must come before the copy, because SetSize may move the buffer. With size 10 and
    // position 8, writing 5 bytes gives end 13 and overwrites the last two old bytes.
    if (end > FSize) SetSize(end);
    std::memcpy(FBuffer.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    NewSize = std::max<int64_t>(NewSize, 0);
    FBuffer.resize(static_cast<size_t>(NewSize));
    // Resizing may reallocate, so the base class's pointer and size have to be refreshed here or
    // Read would use freed memory.
    SetPointer(FBuffer.data(), NewSize);
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    FBuffer.clear();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    const int64_t n = Stream->GetSize();
    // The old content is replaced, not appended to, and the position ends at 0 so that reading
    // starts with the first loaded byte.
    SetSize(n);
    if (n) Stream->ReadBuffer(FBuffer.data(), n);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

// --- handle and file streams ----------------------------------------------------------------
int64_t THandleStream::Read(void* Buffer, int64_t Count) {
    int64_t done = 0;
    auto* p = static_cast<uint8_t*>(Buffer);
    // One system call may deliver less than asked, so the loop continues until the count is met.
    // End of file or an error stops it, and the bytes gathered so far are returned.
    while (done < Count) {
        const ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t THandleStream::Write(const void* Buffer, int64_t Count) {
    int64_t done = 0;
    auto* p = static_cast<const uint8_t*>(Buffer);
    while (done < Count) {
        const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(Count - done));
        // A signal that interrupts the call before any byte has moved is not a failure, so the
        // same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    const off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

void THandleStream::SetSize(int64_t NewSize) {
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) throw EWriteError(SWriteError);
    // Truncating a file does not move its offset, so a position beyond the new end is pulled back
    // to it.
    if (GetPosition() > NewSize) Seek(NewSize, soBeginning);
}

static int OpenFile(const String& name, Word mode) {
    // This test must come first: the low two bits of fmCreate are zero and would otherwise select
    // read-only access.
    if (mode == fmCreate) return ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Only the low two bits choose the access, so fmOpenRead with fmShareDenyWrite, 0x0020, gives
    // O_RDONLY.
    const int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    const int fd = ::open(name.c_str(), access | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        // The system lets a directory be opened for reading, so it is refused here instead of at
        // the first read.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            // Set after the close, which may change errno; the constructor builds its message from
            // this value.
            errno = EISDIR;
            return -1;
        }
    }
    return fd;
}

TFileStream::TFileStream(const String& AFileName, Word Mode) : THandleStream(OpenFile(AFileName, Mode)), FFileName(AFileName) {
    // The destructor does not run when a constructor throws, and with a negative handle there is
    // nothing to close.
    if (FHandle < 0) {
        const String reason = SysErrorMessage(errno);
        if (Mode == fmCreate) throw EFCreateError(Format(SFCreateError, AFileName, reason));
        throw EFOpenError(Format(SFOpenError, AFileName, reason));
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// --- string stream --------------------------------------------------------------------------
int64_t TStringStream::Read(void* Buffer, int64_t Count) {
    const int64_t size = static_cast<int64_t>(FDataString.size());
    if (Count <= 0 || FPosition >= size) return 0;
    const int64_t n = std::min(Count, size - FPosition);
    std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TStringStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    // Seek and SetSize keep the position within the string, so a write overwrites from there and
    // extends the string only by the excess.
    const size_t end = static_cast<size_t>(FPosition + Count);
    if (end > FDataString.size()) FDataString.resize(end);
    std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += Count;
    return Count;
}

int64_t TStringStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int64_t size = static_cast<int64_t>(FDataString.size());
    int64_t p = Origin == soBeginning ? Offset : Origin == soCurrent ? FPosition + Offset : size + Offset;
    // Both ends are clamped here, unlike in the memory streams, so seeking to 50 in a string of 10
    // bytes lands on 10.
    FPosition = std::clamp<int64_t>(p, 0, size);
    return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) {
    FDataString.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
    FPosition = std::min<int64_t>(FPosition, static_cast<int64_t>(FDataString.size()));
}

String TStringStream::ReadString(int64_t Count) {
    // Asking for more than is left returns the shorter rest, and an empty string at the end,
    // without an exception.
    const int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(FDataString.size()) - FPosition);
    if (n <= 0) return {};
    String s = FDataString.substr(static_cast<size_t>(FPosition), static_cast<size_t>(n));
    FPosition += n;
    return s;
}

}  // namespace vesk
