/*
 * Turns positions in a key list into a dataset cursor: moves set FCursor, and StepCursor then
 * writes the key, as a decimal bookmark, and the position, as a hint, into the record buffer.
 * RowCount may read the remaining keys, so code that can do with those already there asks
 * LoadedRowCount. An idle task can fetch the rest through the descendant's reader hooks;
 * FKeyReadTask is non-zero while it is scheduled.
 */
#include "platform/db/datasets/KeyedDataSet.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "platform/classes/IdleWork.h"

#include "platform/db/DBConsts.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TKeyedDataSet);

// The idle task captures this, so it must not outlive the object. A virtual DropKeyReader call
// here would no longer reach the descendant, which has to drop its own reader.
TKeyedDataSet::~TKeyedDataSet() {
    if (FKeyReadTask) TIdleWork::Remove(FKeyReadTask);
}

void TKeyedDataSet::ScheduleKeyRead() {
    if (KeysComplete() || FKeyReadTask) return;
    FKeyReadTask = TIdleWork::Add([this] { return KeyReadSlice(); });
}

void TKeyedDataSet::StopKeyRead() {
    DropKeyReader();
    if (FKeyReadTask) TIdleWork::Remove(FKeyReadTask);
    FKeyReadTask = 0;
}

bool TKeyedDataSet::KeyReadSlice() {
    try {
        return KeyReadStep();
    } catch (...) {
        // The idle work drops a slice that raises: a later open or write schedules anew.
        FKeyReadTask = 0;
        throw;
    }
}

// True asks for another slice, false ends the task. Each path to false clears FKeyReadTask first,
// since ScheduleKeyRead does nothing while it is set.
bool TKeyedDataSet::KeyReadStep() {
    if (KeysComplete() || !KeysReadableAtIdle()) {
        DropKeyReader();
        FKeyReadTask = 0;
        return false;
    }
    if (!HasKeyReader()) {
        if (StartKeyReader()) return true;
        FKeyReadTask = 0;  // stays read on demand
        return false;
    }
    if (!KeyReaderDone()) {
        // Idle until the thread is done, without spinning the display loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    if (!TakeKeyReader()) return true;  // read again
    FKeyReadTask = 0;
    // Only while browsing: the event reloads what the controls show, which would throw away
    // text being typed into a record; Post and Cancel show the records afresh anyway.
    if (GetState() == dsBrowse) DataEvent(deDataSetChange, 0);
    return false;
}

// The whole text must be one number in range: "42" gives 42, while an empty text, "42x" or an
// overflow gives -1.
int64_t TKeyedDataSet::KeyOf(const TBookmarkStr& Bookmark) {
    int64_t v = -1;
    auto [end, ec] = std::from_chars(Bookmark.data(), Bookmark.data() + Bookmark.size(), v);
    return ec == std::errc() && end == Bookmark.data() + Bookmark.size() ? v : -1;
}

TGetResult TKeyedDataSet::StepCursor(TRecordBuffer& Buffer, TGetMode GetMode) {
    // Passing the keys read so far reads the rest.
    const int64_t loaded = LoadedRowCount();
    // With 100 keys loaded, gmNext from position 99 calls RowCount and from 98 does not; the other
    // modes never read further here.
    const int64_t n = GetMode == gmNext && FCursor + 1 >= loaded ? RowCount() : loaded;
    switch (GetMode) {
        case gmNext:
            if (FCursor < n) ++FCursor;
            if (FCursor >= n) {
                FCursor = n;
                return grEOF;
            }
            break;
        case gmPrior:
            if (FCursor >= 0) --FCursor;
            if (FCursor < 0) {
                FCursor = -1;
                return grBOF;
            }
            break;
        case gmCurrent:
            if (FCursor < 0 || FCursor >= n) return grError;
            break;
    }
    Buffer.Bookmark = IntToStr(KeyAt(FCursor));
    Buffer.RecordHint = FCursor;
    Buffer.BookmarkFlag = bfCurrent;
    return grOK;
}

void TKeyedDataSet::InternalSetToRecord(TRecordBuffer& Buffer) {
    // The position the record was read at is still right unless the keys changed since.
    const int64_t hint = Buffer.RecordHint;
    // The range test must come before KeyAt; comparing keys then catches rows that moved.
    if (Buffer.BookmarkFlag == bfCurrent && hint >= 0 && hint < LoadedRowCount() && KeyAt(hint) == KeyOf(Buffer.Bookmark)) {
        FCursor = hint;
        return;
    }
    TDataSet::InternalSetToRecord(Buffer);
}

bool TKeyedDataSet::InternalSetToRecNo(int Value) {
    if (Value < 1 || Value > RowCount()) return false;
    FCursor = Value - 1;
    return true;
}

void TKeyedDataSet::InternalLast() {
    CheckBiDirectional();
    // One past the last row, so the next gmPrior step yields the last record.
    FCursor = RowCount();
}

void TKeyedDataSet::InternalGotoBookmark(const TBookmarkStr& Bookmark) {
    CheckBiDirectional();
    const int64_t i = PositionOfKey(KeyOf(Bookmark), -1);
    if (i < 0) DatabaseError(SRecordNotFound);
    FCursor = i;
}

bool TKeyedDataSet::BookmarkValid(const TBookmarkStr& Bookmark) const {
    return GetActive() && !Bookmark.empty() && PositionOfKey(KeyOf(Bookmark), -1) >= 0;
}

int TKeyedDataSet::CompareBookmarks(const TBookmarkStr& Bookmark1, const TBookmarkStr& Bookmark2) const {
    if (Bookmark1.empty() || Bookmark2.empty()) return TDataSet::CompareBookmarks(Bookmark1, Bookmark2);
    const int64_t k1 = KeyOf(Bookmark1), k2 = KeyOf(Bookmark2);
    const int64_t i1 = PositionOfKey(k1, -1), i2 = PositionOfKey(k2, -1);
    // Result order decides while both keys are found: in 30, 10, 20 the bookmark of 30 comes
    // before that of 10. If either is gone, the key values decide and 30 comes after 10.
    if (i1 >= 0 && i2 >= 0) return i1 < i2 ? -1 : i1 > i2 ? 1 : 0;
    return k1 < k2 ? -1 : k1 > k2 ? 1 : 0;
}

int TKeyedDataSet::GetRecNo() const {
    const TRecordBuffer* buf = GetActiveBuffer();
    if (!buf || buf->BookmarkFlag != bfCurrent) return -1;
    const int64_t i = PositionOfKey(KeyOf(buf->Bookmark), buf->RecordHint);
    return i < 0 ? -1 : static_cast<int>(i + 1);
}

void TKeyedDataSet::SetRecNo(int Value) {
    CheckBiDirectional();
    CheckBrowseMode();
    const int64_t n = RowCount();
    if (n == 0) return;
    // Of 120 rows, 0 becomes 1 and 500 becomes 120. Clamping first means a request past the end
    // raises no scroll events when the last row is already current.
    Value = static_cast<int>(std::clamp<int64_t>(Value, 1, n));
    if (Value == GetRecNo()) return;
    Raise(BeforeScroll);
    FCursor = Value - 1;
    Resync(TResyncMode{rmCenter});
    Raise(AfterScroll);
}

void TKeyedDataSet::GoToPosition(int64_t Position) {
    Raise(BeforeScroll);
    FCursor = Position;
    Resync(TResyncMode{rmExact, rmCenter});
    Raise(AfterScroll);
}

int64_t TKeyedDataSet::CursorKey() const {
    return FCursor >= 0 && FCursor < LoadedRowCount() ? KeyAt(FCursor) : -1;
}

void TKeyedDataSet::KeepCursorOn(int64_t At) {
    const int64_t n = LoadedRowCount();
    if (At < 0 || (FCursor < n && KeyAt(FCursor) == At)) return;
    const int64_t i = PositionOfKey(At, -1);
    // When the record is gone the cursor keeps its position, or goes after the last row if fewer
    // are left: 9 with 5 rows becomes 5.
    FCursor = i >= 0 ? i : std::min(FCursor, n);
}

int TKeyedDataSet::NextBlockSize(int64_t Position, bool Forward, int64_t HeldFirst, size_t HeldCount, int Last,
                                 int Most) const {
    const int64_t end = HeldFirst + static_cast<int64_t>(HeldCount);
    const bool carriesOn = HeldCount > 0 && (Forward ? Position == end : Position == HeldFirst - 1);
    // With 40 buffers, blocks grow 20, 40, 80 while reading carries on; with 10 buffers the floor
    // of 16 applies. Most caps even that.
    const int least = std::max(16, (GetBufferCount() + 1) / 2);
    return std::min(Most, carriesOn ? std::max(least, Last * 2) : least);
}

bool TKeyedDataSet::BlockAt(int64_t Position, bool Forward, int64_t Size, int64_t Rows, int64_t& First, int64_t& Last) {
    if (Position < 0 || Position >= Rows) return false;
    // Position 50, Size 20 and 60 rows give 50..59 forward and 31..50 backward.
    First = Forward ? Position : std::max<int64_t>(0, Position - Size + 1);
    Last = Forward ? std::min(Rows - 1, Position + Size - 1) : Position;
    return true;
}

int TKeyedDataSet::GetRecordCount() const {
    if (!GetActive() || IsUniDirectional()) return -1;
    return static_cast<int>(std::min<int64_t>(RowCount(), INT32_MAX));
}

}  // namespace vesk
