// TKeyedDataSet: the common ground of datasets that hold a result as positions 0..Count-1,
// each with a key (a row identity, or the position itself), and fetch rows by position:
// the cursor, record numbers, bookmarks (the key in decimal) and the position a GetRecord
// step moves to. A descendant answers how many rows there are and where a key is. Read
// forward only (UniDirectional), it counts no records and goes neither last nor to a bookmark.
#pragma once

#include <cstdint>

#include "platform/db/DataSet.h"

namespace vesk {

class TKeyedDataSet : public TDataSet {
    VESK_CLASS(TKeyedDataSet, TDataSet)
public:
    explicit TKeyedDataSet(TComponent* AOwner) : TDataSet(AOwner) {}
    ~TKeyedDataSet() override;

    int GetRecNo() const override;
    void SetRecNo(int Value) override;
    int GetRecordCount() const override;
    // False while the result's keys are read in part (the rest comes when it is needed).
    bool IsSequenced() const override { return !IsUniDirectional() && KeysComplete(); }
    int CompareBookmarks(const TBookmarkStr& Bookmark1, const TBookmarkStr& Bookmark2) const override;
    bool BookmarkValid(const TBookmarkStr& Bookmark) const override;
    void InternalGotoBookmark(const TBookmarkStr& Bookmark) override;

    // The key a bookmark holds; -1 for one that holds none.
    static int64_t KeyOf(const TBookmarkStr& Bookmark);

protected:
    // Rows of the result, the key at a position, and the position of a key (-1 when the result
    // does not hold it), tried first at Hint.
    virtual int64_t RowCount() const = 0;
    virtual int64_t KeyAt(int64_t Position) const = 0;
    virtual int64_t PositionOfKey(int64_t Key, int64_t Hint) const = 0;
    // Rows whose keys are known without reading further (RowCount reads the rest first), and
    // whether that is all of them.
    virtual int64_t LoadedRowCount() const { return RowCount(); }
    virtual bool KeysComplete() const { return true; }

    // Moves the cursor one step for GetRecord: grOK with the record's bookmark and position in
    // Buffer, or grBOF / grEOF / grError when there is no record to read there.
    TGetResult StepCursor(TRecordBuffer& Buffer, TGetMode GetMode);
    void InternalFirst() override { FCursor = -1; }
    void InternalLast() override;
    void InternalSetToRecord(TRecordBuffer& Buffer) override;
    bool InternalSetToRecNo(int Value) override;
    // Puts the cursor on Position and fills the buffers around it, as a search that found it.
    void GoToPosition(int64_t Position);
    // The key of the record the cursor is on, among the keys read so far; -1 off the records.
    int64_t CursorKey() const;
    // The keys were read again: the cursor goes back to the record with key At (-1: none) when
    // it no longer stands on it, or stays where it is, within the rows.
    void KeepCursorOn(int64_t At);

    // Reading ahead in blocks. The size of the block to read at Position, given the block held
    // (HeldCount rows from HeldFirst) and the size of the last one read: half a buffer window
    // on a fresh start (refilling around a record reads half of it backwards and half
    // forwards), twice the last when reading carries on where that one ended; Most at most.
    int NextBlockSize(int64_t Position, bool Forward, int64_t HeldFirst, size_t HeldCount, int Last, int Most) const;
    // The positions First..Last of a block of Size rows from Position on (Forward) or up to it,
    // among Rows; false when Position is not one of them.
    static bool BlockAt(int64_t Position, bool Forward, int64_t Size, int64_t Rows, int64_t& First, int64_t& Last);

    // The rest of a partly read key set is read at idle by a reader of the descendant's (a
    // thread on a connection of its own, so that no frame waits for it). ScheduleKeyRead adds
    // the idle task that starts the reader, waits for it and takes its keys; once they are
    // there, one data event tells the controls (the scroll bar becomes proportional; the
    // cursor stays). StopKeyRead drops the reader and the task.
    void ScheduleKeyRead();
    void StopKeyRead();
    // The descendant's reader: whether keys can be read at idle now; start one (false: the keys
    // stay read on demand); whether there is one and whether it is done; take its keys (false:
    // they may be out of date, and are read again); drop it.
    virtual bool KeysReadableAtIdle() const { return false; }
    virtual bool StartKeyReader() { return false; }
    virtual bool HasKeyReader() const { return false; }
    virtual bool KeyReaderDone() const { return true; }
    virtual bool TakeKeyReader() { return false; }
    virtual void DropKeyReader() {}

    int64_t FCursor = -1;  // -1 before the first row, RowCount() after the last

private:
    // One idle slice: start the read, look whether it is done, take it.
    bool KeyReadSlice();
    bool KeyReadStep();
    uint64_t FKeyReadTask = 0;
};

}  // namespace vesk
