// TDataSet: a cursor over records with the record-buffer model that data-aware controls rely on.
//
// The dataset keeps BufferCount record buffers (the largest BufferCount of its data links),
// RecordCount of them filled, one of them the active record. Moving inside the filled
// buffers only changes ActiveRecord; moving beyond them fetches records at one end and drops
// them at the other, and DataEvent(deDataSetScroll, distance) reports how far the buffers
// moved, so that each data link can keep its own window (TDataLink::FFirstRecord) and tell
// its control how many rows to scroll. Descendants supply the cursor: GetRecord, InternalFirst,
// InternalLast, InternalSetToRecord, InternalGotoBookmark and the editing primitives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Variant.h"

namespace vesk {

class TDataSource;
class TDataLink;
class TStrings;

enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
    dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};

enum TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
    deUpdateRecord, deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange,
    deFocusControl, deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange
};

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
enum TResyncModeItem { rmExact, rmCenter };
using TResyncMode = TSet<TResyncModeItem, 2>;
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption, 2>;

// A bookmark is an opaque string; the empty string is no bookmark.
using TBookmarkStr = String;
using TBookmark = TBookmarkStr;
// deFocusControl passes the address of a field pointer; the control that takes the focus
// clears it.
using TFieldRef = TField**;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;

// One record buffer: the values of the record's data slots, of its calculated fields, and
// where the record is.
struct TRecordBuffer {
    std::vector<Variant> Data;                  // one per data slot (TField::FieldNo - 1)
    std::vector<bool> Changed;                  // slots written since the buffer was filled
    std::vector<Variant> Calc;                  // calculated and lookup values
    std::vector<std::shared_ptr<void>> Extra;   // per slot, for descendants (nested rows…)
    TBookmarkStr Bookmark;
    TBookmarkFlag BookmarkFlag = bfCurrent;
    // Where the descendant found the record (a position, say); a hint it checks before use.
    int64_t RecordHint = -1;
};

// A data slot: a leaf of the field definitions (object definitions have a slot too, unused).
struct TFieldSlot {
    String FullName;
    TFieldDef* Def = nullptr;
};

class TDataSet : public TComponent {
    VESK_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;
    void BeforeDestruction() override;

    // Opening and state
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool GetActive() const { return FState != dsInactive && FState != dsOpening; }
    void SetActive(bool Value);
    TDataSetState GetState() const { return FState; }
    void Loaded() override;

    // Navigation
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to Distance records and answers how many it moved (negative backwards).
    int MoveBy(int Distance);
    bool GetBOF() const { return FBOF; }
    bool GetEOF() const { return FEOF; }
    bool IsEmpty() const { return FActiveRecord >= FRecordCount; }
    // 1-based number of the active record; -1 when the dataset does not know it.
    virtual int GetRecNo() const { return -1; }
    virtual void SetRecNo(int Value) { (void)Value; }
    virtual int GetRecordCount() const { return -1; }
    // True when RecNo and RecordCount are exact, so that position and count can be shown.
    virtual bool IsSequenced() const { return false; }
    bool IsUniDirectional() const { return FIsUniDirectional; }
    void Refresh();

    // Editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    void UpdateRecord();
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    virtual bool GetCanModify() const { return !FReadOnlyDataSet; }
    bool CanModify() const { return GetCanModify(); }
    void AppendRecord(const std::vector<Variant>& Values);
    void InsertRecord(const std::vector<Variant>& Values);
    void SetFields(const std::vector<Variant>& Values);
    void ClearFields();

    // Bookmarks
    TBookmarkStr GetBookmark() const;
    TBookmarkStr GetBookmarkStr() const { return GetBookmark(); }
    void SetBookmarkStr(const TBookmarkStr& Value) { GotoBookmark(Value); }
    bool BookmarkAvailable() const;
    void GotoBookmark(const TBookmarkStr& Bookmark);
    // Negative, 0 or positive by the order of the records; an empty bookmark comes first.
    virtual int CompareBookmarks(const TBookmarkStr& Bookmark1, const TBookmarkStr& Bookmark2) const;
    virtual bool BookmarkValid(const TBookmarkStr& Bookmark) const { (void)Bookmark; return false; }
    // Positions the cursor on the bookmarked record; Resync then fills the buffers.
    virtual void InternalGotoBookmark(const TBookmarkStr& Bookmark) = 0;
    void Resync(TResyncMode Mode);
    void UpdateCursorPos();
    void CursorPosChanged() { FCurrentRecord = -1; }

    // Search
    virtual bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
    virtual Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields);
    bool FindFirst() { return FindRecord(true, true); }
    bool FindLast() { return FindRecord(true, false); }
    bool FindNext() { return FindRecord(false, true); }
    bool FindPrior() { return FindRecord(false, false); }
    virtual bool FindRecord(bool Restart, bool GoForward);

    // Controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount != 0; }

    // Fields
    TFieldDefs* GetFieldDefs() const { return FFieldDefs.get(); }
    TFields* GetFields() const { return FFields.get(); }
    // Every field, the children of object fields right after their parent, by full name.
    TFields* GetFieldList() const { return FFieldList.get(); }
    int GetFieldCount() const { return FFields->GetCount(); }
    TField* FindField(const String& FieldName) const;
    TField* FieldByName(const String& FieldName) const;
    void GetFieldNames(TStrings* List) const;
    // True when the fields were made from the field definitions at opening (no persistent ones).
    bool GetDefaultFields() const { return FDefaultFields; }
    bool GetObjectView() const { return FObjectView; }
    void SetObjectView(bool Value);
    bool GetAutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }
    // For a nested dataset, the field of the parent dataset it belongs to.
    TDataSetField* GetDataSetField() const { return FDataSetField; }
    const std::vector<TFieldSlot>& GetFieldSlots() const { return FSlots; }

    // Record buffers
    int GetBufferCount() const { return FBufferCount; }
    int GetActiveRecord() const { return FActiveRecord; }
    // Makes another filled buffer the active one (data links use it to paint other rows).
    void SetActiveRecord(int Value) { FActiveRecord = Value; }
    int GetFilledRecordCount() const { return FRecordCount; }
    TRecordBuffer* GetActiveBuffer();
    const TRecordBuffer* GetActiveBuffer() const { return const_cast<TDataSet*>(this)->GetActiveBuffer(); }

    // Field values in the active buffer (TField calls these).
    Variant GetFieldValue(const TField* Field) const;
    void SetFieldValue(TField* Field, const Variant& Value);

    virtual void DataEvent(TDataEvent Event, intptr_t Info);
    void CheckActive() const;
    void CheckInactive() const;

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;

protected:
    // The cursor, supplied by descendants.
    virtual void InternalOpen() = 0;   // opens the cursor and fills FieldDefs
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) = 0;
    virtual void InternalFirst() = 0;  // to the crack before the first record
    virtual void InternalLast() = 0;   // to the crack after the last record
    virtual void InternalSetToRecord(TRecordBuffer& Buffer);
    virtual void InternalInitRecord(TRecordBuffer& Buffer);
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalCancel() {}
    // Writes the active buffer (dsEdit or dsInsert); afterwards the cursor is on that record.
    virtual void InternalPost() = 0;
    // Deletes the record under the cursor; afterwards the cursor is on the next one.
    virtual void InternalDelete() = 0;
    virtual void InternalRefresh() {}
    // Puts the cursor on the record numbered Value (1-based, valid) without reading it, so that
    // a long MoveBy can jump there rather than read every record on the way; false when the
    // dataset cannot.
    virtual bool InternalSetToRecNo(int Value) { (void)Value; return false; }
    // Creates the dataset behind a nested-dataset field, which takes it over; none by default.
    virtual std::unique_ptr<TDataSet> CreateNestedDataSet(TDataSetField* Field) { (void)Field; return nullptr; }
    // A nested dataset hears that the parent's current record changed.
    virtual void ParentRecordChanged();

    // Descendants call this first in their destructor: closes while the whole object exists.
    void DestroyDataSet();
    void SetUniDirectional(bool Value) { FIsUniDirectional = Value; }
    void SetReadOnlyDataSet(bool Value) { FReadOnlyDataSet = Value; }
    void SetDataSetField(TDataSetField* Field) { FDataSetField = Field; }
    int SlotCount() const { return static_cast<int>(FSlots.size()); }
    void InitBuffer(TRecordBuffer& Buffer) const;
    void CheckBiDirectional() const;
    [[noreturn]] void DatabaseError(const String& Message) const;
    void SetState(TDataSetState Value);
    // Calls DataEvent(deDataSetChange) after a change of the data behind the buffers.
    void FillFromFirst();
    void PostNewRecord(const std::vector<Variant>& Values);
    void ClearBuffers();
    void Raise(const TDataSetNotifyEvent& Event) { if (Event) Event(this); }

private:
    friend class TDataSource;
    friend class TDataLink;
    friend class TField;
    friend class TFields;
    friend class TDataSetField;

    void OpenCursor();
    void CloseCursor();
    void CreateFields();
    void DestroyFields();
    void BindFields(bool Binding);
    void BuildSlots();
    void RebuildFieldList();
    void UpdateBufferCount();
    void SetBufferCount(int Value);
    void ActivateBuffers();
    void MoveBuffer(int CurIndex, int NewIndex);
    void SetCurrentRecord(int Index);
    bool GetNextRecord();
    bool GetPriorRecord();
    int GetNextRecords();
    int GetPriorRecords();
    bool JumpBy(int Distance, int& Moved, int& Scrolled);
    TGetResult FetchRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck);
    void GetCalcFields(TRecordBuffer& Buffer);
    void CalculateLookup(TField* Field);
    void CheckRequiredFields();
    void BeginInsertAppend();
    void EndInsertAppend();
    void NotifyNestedDataSets();
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    std::vector<TDataLink*> ActiveLinks() const;
    TRecordBuffer& Buf(int Index) { return *FBuffers[static_cast<size_t>(Index)]; }
    const TRecordBuffer& Buf(int Index) const { return *FBuffers[static_cast<size_t>(Index)]; }

    std::unique_ptr<TFieldDefs> FFieldDefs;
    std::unique_ptr<TFields> FFields;
    std::unique_ptr<TFields> FFieldList;
    std::vector<TFieldSlot> FSlots;
    std::vector<TDataSource*> FDataSources;
    // BufferCount + 1 (the last one is scratch); held by pointer, so that moving the window
    // rotates pointers rather than whole buffers.
    std::vector<std::unique_ptr<TRecordBuffer>> FBuffers;
    TRecordBuffer* FCalcBuffer = nullptr;
    TDataSetField* FDataSetField = nullptr;
    TDataSetState FState = dsInactive;
    TDataSetState FDisableState = dsInactive;
    TDataEvent FEnableEvent = deDataSetChange;
    int FBufferCount = 0;
    int FRecordCount = 0;
    int FActiveRecord = 0;
    int FCurrentRecord = -1;
    int FDisableCount = 0;
    int FCalcFieldsCount = 0;
    bool FBOF = true;
    bool FEOF = true;
    bool FModified = false;
    bool FDefaultFields = false;
    bool FObjectView = false;
    bool FAutoCalcFields = true;
    bool FIsUniDirectional = false;
    bool FReadOnlyDataSet = false;
    bool FStreamedActive = false;
    bool FInternalOpenComplete = false;
    bool FHasDataSetFields = false;  // the field list holds nested-dataset fields (checked per move)
};

}  // namespace vesk
