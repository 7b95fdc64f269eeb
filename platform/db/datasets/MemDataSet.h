// TMemDataSet: a dataset that keeps its records in memory. Define the fields with
// FieldDefs->Add (object, array and nested-dataset definitions take child definitions) or with
// persistent fields, call CreateDataSet, then add records with AppendRecord({...}).
// Bookmarks are record identities, so they stay valid across inserts and deletes of other
// records; RecNo and RecordCount are exact (the dataset is sequenced).
#pragma once

#include <memory>

#include "platform/db/DataSet.h"

namespace vesk {

struct TMemTable;

class TMemDataSet : public TDataSet {
    VESK_CLASS(TMemDataSet, TDataSet)
public:
    explicit TMemDataSet(TComponent* AOwner);
    ~TMemDataSet() override;

    // Makes a new empty table from FieldDefs (or, without definitions, from the persistent
    // fields) and opens it.
    void CreateDataSet();
    // Removes every record.
    void EmptyDataSet();
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    int GetRecNo() const override;
    void SetRecNo(int Value) override;
    int GetRecordCount() const override;
    bool IsSequenced() const override { return true; }
    bool GetCanModify() const override;
    int CompareBookmarks(const TBookmarkStr& Bookmark1, const TBookmarkStr& Bookmark2) const override;
    bool BookmarkValid(const TBookmarkStr& Bookmark) const override;
    void InternalGotoBookmark(const TBookmarkStr& Bookmark) override;
    Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) override;

    // Records copied into record buffers since opening (what it cost to show the data).
    int64_t GetFetchCount() const { return FFetchCount; }
    void ResetFetchCount() { FFetchCount = 0; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FCursorOpen; }
    TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalPost() override;
    void InternalDelete() override;
    bool InternalSetToRecNo(int Value) override;
    std::unique_ptr<TDataSet> CreateNestedDataSet(TDataSetField* Field) override;
    void ParentRecordChanged() override;

private:
    std::shared_ptr<TMemTable> NestedTable(int Slot);
    void AttachToParent();
    int IndexOfBookmark(const TBookmarkStr& Bookmark) const;

    std::shared_ptr<TMemTable> FTable;
    TMemDataSet* FParent = nullptr;  // for a nested dataset: the dataset holding its rows
    int FParentSlot = -1;
    int FCursor = -1;  // -1 before the first record, Count after the last
    int64_t FFetchCount = 0;
    bool FCursorOpen = false;
    bool FReadOnly = false;
};

}  // namespace vesk
