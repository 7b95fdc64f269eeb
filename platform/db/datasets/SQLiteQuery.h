// TSQLiteQuery: a dataset over the result of an SQL statement on an SQLite database file.
//
// Results are read on demand, never all at once: a query over one table keeps only the row
// identities of its result (a key set, 8 bytes a row) and fetches the rows a buffer window
// needs; any other result (joins, aggregates, expressions) is kept in a temporary table of the
// connection and read by position. A whole table whose rowids have no gaps needs no key list.
// Records read in order are read ahead a block at a time (one statement, not one a row); a
// block is dropped when the key set or the data through this connection changes, when a later
// statement of this connection finds that another one committed, and on First, Last and
// Refresh; until then it shows its rows as they were read. Queries over one table can be edited: Post and Delete
// write UPDATE, INSERT and DELETE statements on the row identity, with bound values.
//
// Opening never creates a missing database file unless CreateIfMissing is set; ":memory:" is a
// private in-memory database of this component (create its tables with ExecSQL).
#pragma once

#include <memory>

#include "platform/classes/Strings.h"
#include "platform/db/Params.h"
#include "platform/db/datasets/KeyedDataSet.h"

namespace vesk {

class TSQLiteQuery : public TKeyedDataSet {
    VESK_CLASS(TSQLiteQuery, TKeyedDataSet)
public:
    explicit TSQLiteQuery(TComponent* AOwner);
    ~TSQLiteQuery() override;

    const String& GetDatabase() const { return FDatabase; }
    void SetDatabase(const String& Value);  // closes the query and the connection
    bool GetCreateIfMissing() const { return FCreateIfMissing; }
    void SetCreateIfMissing(bool Value) { FCreateIfMissing = Value; }
    TStrings* GetSQL() const { return FSQL.get(); }
    void SetSQL(TStrings* Value);
    TParams* GetParams() const { return FParams.get(); }
    TParam* ParamByName(const String& Name) const { return FParams->ParamByName(Name); }
    bool GetUniDirectional() const { return IsUniDirectional(); }
    void SetUniDirectional(bool Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Runs a statement that returns no rows (with the same parameters); answers the rows changed.
    int ExecSQL();
    int ExecSQL(const String& Statement);

    // Read forward only, the record number is the count of records read.
    int GetRecNo() const override;
    bool GetCanModify() const override;
    // On a key set, exact searches ask SQLite instead of reading the result record by record.
    bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
    Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) override;

    // Records read into record buffers since opening.
    int64_t GetFetchCount() const { return FFetchCount; }
    void ResetFetchCount() { FFetchCount = 0; }
    // Statements run to read rows since opening (a block read ahead is one per 64 rows at most).
    int64_t GetReadCount() const;
    void ResetReadCount();
    // Indexes of the whole key set built to find records by bookmark (a sort of every key).
    int64_t GetKeyIndexBuilds() const;
    // True when the result is kept as a key set over one table (and so can be edited).
    bool IsKeySet() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override;
    TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalRefresh() override;
    // A key set is read in two steps: the first keys, then the rest when it is needed.
    int64_t RowCount() const override;
    int64_t KeyAt(int64_t Position) const override;
    int64_t PositionOfKey(int64_t Key, int64_t Hint) const override;
    int64_t LoadedRowCount() const override;
    bool KeysComplete() const override;
    bool KeysReadableAtIdle() const override;
    bool StartKeyReader() override;
    bool HasKeyReader() const override;
    bool KeyReaderDone() const override;
    bool TakeKeyReader() override;
    void DropKeyReader() override;

private:
    struct TImpl;
    struct TOpenPlan;
    void Connect();
    void CheckDatabaseFile();
    // Opening: the fields, then one of three ways to hold the result.
    void ReadFieldDefs(TOpenPlan& Plan);
    void OpenForward(TOpenPlan& Plan);
    bool OpenKeySet(TOpenPlan& Plan);
    void OpenPositions(TOpenPlan& Plan);
    void Disconnect();
    [[noreturn]] void SQLiteError(const String& What) const;
    // Fills Buffer from the block read ahead, reading the next block first when the cursor
    // left the last one; false when the block cannot be read (a single read then tells why).
    bool TakeReadAhead(TRecordBuffer& Buffer, bool Forward);
    bool ReadBlock(int64_t Position, bool Forward);
    // Position (in the result) of the first row whose key fields hold KeyValues, or -1;
    // Results receives those rows' ResultFields. False when SQLite cannot answer it.
    bool FindByKey(const String& KeyFields, const Variant& KeyValues, const String& ResultFields, int64_t& Position,
                   std::vector<Variant>& Results);

    std::unique_ptr<TImpl> FImpl;
    std::unique_ptr<TStringList> FSQL;
    std::unique_ptr<TParams> FParams;
    String FDatabase;
    int64_t FFetchCount = 0;
    bool FCreateIfMissing = false;
    bool FReadOnly = false;
};

}  // namespace vesk
