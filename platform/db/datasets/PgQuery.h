// TPgQuery: a dataset over the result of an SQL statement on a PostgreSQL server.
//
// Results are read on demand, never all at once:
//   key set  a result whose columns all come from one table that has a one-column integer
//            primary key, and which holds that key: the keys of the result in order (8 bytes a
//            row, streamed with COPY at open); rows are fetched from the table by key, a block
//            at a time. Such a result can be edited: Post and Delete write UPDATE, INSERT and
//            DELETE statements on the key, with bound values, and an UPDATE or DELETE only
//            touches the row when it still holds the values that were read, so a row another
//            session changed or deleted meanwhile is an error, not overwritten.
//   cursor   anything else: a scrollable cursor on the server, in a read-only transaction of
//            its own; rows are fetched by position, a block at a time. Read-only.
// Memory does not grow with the rows a user has scrolled past: the client keeps the key set
// (or nothing) and one block of rows.
//
// Connecting: ConnectionString is a libpq conninfo ("host=/tmp dbname=shop") or URI; Host,
// Port, DatabaseName and UserName, when set, are added to it. A password is never a property
// and is refused in the connection string: libpq reads it from PGPASSWORD or the password
// file (~/.pgpass, PGPASSFILE), so it is never stored with a form, logged or shown.
// Parameters: ":name" in the SQL is bound by name, "$1".. by position; values are never
// pasted into the text.
#pragma once

#include <memory>

#include "platform/classes/Strings.h"
#include "platform/db/datasets/KeyedDataSet.h"
#include "platform/db/Params.h"

namespace vesk {

class TPgQuery : public TKeyedDataSet {
    VESK_CLASS(TPgQuery, TKeyedDataSet)
public:
    explicit TPgQuery(TComponent* AOwner);
    ~TPgQuery() override;

    const String& GetConnectionString() const { return FConnectionString; }
    void SetConnectionString(const String& Value);  // closes the query and the connection
    const String& GetHost() const { return FHost; }
    void SetHost(const String& Value);
    int GetPort() const { return FPort; }
    void SetPort(int Value);
    const String& GetDatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const String& Value);
    const String& GetUserName() const { return FUserName; }
    void SetUserName(const String& Value);
    TStrings* GetSQL() const { return FSQL.get(); }
    void SetSQL(TStrings* Value);
    TParams* GetParams() const { return FParams.get(); }
    TParam* ParamByName(const String& Name) const { return FParams->ParamByName(Name); }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Runs a statement that returns no rows (with the same parameters); answers the rows changed.
    int ExecSQL();
    int ExecSQL(const String& Statement);
    // Closes the connection; the next Open connects again.
    void Disconnect();

    bool GetCanModify() const override;
    // Why the open result cannot be edited ("" when it can).
    String GetReadOnlyReason() const;
    // On a key set, a search for the key field finds its position without reading records.
    bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;

    // Records read into record buffers since opening.
    int64_t GetFetchCount() const { return FFetchCount; }
    // Statements run to read rows since opening.
    int64_t GetReadCount() const;
    // True when the result is kept as a key set over one table (and so can be edited).
    bool IsKeySet() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override;
    TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalEdit() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalRefresh() override;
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
    void Connect();
    void CheckConnectionString() const;
    template <typename T>
    void ChangeConnection(T& Setting, const T& Value);
    void OpenKeySet(const String& Sql);
    // Reads the keys of a result opened on its first ones (the cursor stays on its record).
    void CompleteKeys();
    // Keys now holds the whole result: the cursor stays on the record with key At.
    void KeysFound(int64_t At);
    void OpenCursor(const String& Sql);
    bool ReadBlock(int64_t Position, bool Forward);
    void CheckRowWritten(const String& Command, int64_t Key);

    std::unique_ptr<TImpl> FImpl;
    std::unique_ptr<TStringList> FSQL;
    std::unique_ptr<TParams> FParams;
    String FConnectionString, FHost, FDatabaseName, FUserName;
    int FPort = 0;
    int64_t FFetchCount = 0;
    bool FReadOnly = false;
};

}  // namespace vesk
