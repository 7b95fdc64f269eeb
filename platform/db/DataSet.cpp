// TDataSet: opening, the record buffers, navigation, editing, bookmarks and notifications.
//
// Opening:     SetActive(true) → OpenCursor → InternalOpen → BuildSlots → CreateFields (default
//              fields) → BindFields → InternalFirst → UpdateBufferCount → SetBufferCount →
//              GetNextRecords; then SetState(dsBrowse) (deUpdateState activates the links).
// Moving:      MoveBy → inside the filled buffers: ActiveRecord only; beyond them:
//              GetNextRecord / GetPriorRecord fetch one record at an end and drop one at the
//              other; far beyond them (sequenced datasets): JumpBy → InternalSetToRecNo →
//              refill the window ending (or starting) at the target. Then
//              DataEvent(deDataSetScroll, distance the buffers moved), or deDataSetChange when
//              the number of filled buffers changed.
//              First / Last → ClearBuffers → InternalFirst / InternalLast → fill → deDataSetChange.
// Repositioning: GotoBookmark / SetRecNo → InternalGotoBookmark → Resync → refill around the
//              cursor (rmCenter: the record in the middle of the buffers) → deDataSetChange.
// Editing:     Edit / Insert / Append → SetState → deRecordChange or deDataSetChange;
//              Post → UpdateRecord (deUpdateRecord: links write their controls' text) →
//              InternalPost → SetState(dsBrowse) → Resync; Cancel → InternalCancel → Resync.
// Events go to every data source (DataEvent), which hands them to its links unless
// DisableControls is in force; EnableControls then sends one deDataSetChange (or
// deLayoutChange) for all that was held back.
#include "platform/db/DataSet.h"

#include <algorithm>
#include <unordered_map>

#include "platform/classes/Strings.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TDataSet);

namespace {
// Splits a list such as "A; ;B" into A and B: names are trimmed and blank parts dropped. An empty
// list gives an empty vector, which Locate answers with false.
std::vector<String> SplitFieldNames(const String& names) {
    std::vector<String> out;
    String cur;
    for (char c : names) {
        if (c == ';') {
            if (!Trim(cur).empty()) out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!Trim(cur).empty()) out.push_back(Trim(cur));
    return out;
}

// Compares the field's value in the current record with one key value. A null key matches a null
// value and nothing else, so null does not count as an empty string in the text comparison.
bool ValueMatches(const TField* field, const Variant& key, TLocateOptions options) {
    const Variant value = field->GetAsVariant();
    if (key.IsEmptyOrNull()) return value.IsEmptyOrNull();
    if (value.IsEmptyOrNull()) return false;
    // Either option turns the comparison into one of texts, even for a numeric key: with
    // loPartialKey the key 12 matches the value 123. Without options a non-string key is compared
    // as a Variant.
    if (key.VarType() == varString || options.Contains(loPartialKey) || options.Contains(loCaseInsensitive)) {
        const String s = field->GetAsString();
        const String k = key.AsString();
        if (options.Contains(loPartialKey)) {
            if (s.size() < k.size()) return false;
            const String head = s.substr(0, k.size());
            return options.Contains(loCaseInsensitive) ? AnsiSameText(head, k) : head == k;
        }
        return options.Contains(loCaseInsensitive) ? AnsiSameText(s, k) : s == k;
    }
    return value == key;
}
}  // namespace

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner),
      FFieldDefs(std::make_unique<TFieldDefs>(this)),
      FFields(std::make_unique<TFields>(this, true)),
      FFieldList(std::make_unique<TFields>(this, false)) {
    // This is the flat list that also holds the children of object fields, so it has to match full
    // names such as "Addr.City". FFields holds the top level.
    FFieldList->SetMatchFullName(true);
}

// Closing happens here and not in the destructor, because virtual calls such as InternalClose must
// still reach the derived dataset, whose part is gone once ~TDataSet runs.
void TDataSet::BeforeDestruction() {
    TComponent::BeforeDestruction();
    DestroyDataSet();
}

// Destroying() comes first so that SetActive(false) closes without raising BeforeClose and
// AfterClose. SetDataSet(nullptr) has to take the source out of FDataSources, or the loop at the
// end would not finish.
void TDataSet::DestroyDataSet() {
    Destroying();
    if (GetActive()) {
        try {
            SetActive(false);
        } catch (...) {
            // Closing must not stop the destruction; the cursor is dropped below anyway.
        }
    }
    while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
}

TDataSet::~TDataSet() {
    Destroying();
    while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
    // The flat list holds the same pointers as the field tree, so it is emptied first and does not
    // keep pointers to fields that the tree has given up.
    FFieldList->Clear();
    FFields->Clear();
}

// Does not return. Callers such as BindFields and SetFieldValue go on after it as if the check had
// passed, so an implementation that returned would let them use an invalid iterator or index.
void TDataSet::DatabaseError(const String& Message) const {
    throw EDatabaseError(GetName().empty() ? Message : GetName() + ": " + Message);
}

void TDataSet::CheckActive() const {
    if (!GetActive()) DatabaseError(SDataSetClosed);
}

void TDataSet::CheckInactive() const {
    if (GetActive()) DatabaseError(SDataSetOpen);
}

void TDataSet::CheckBiDirectional() const {
    if (FIsUniDirectional) DatabaseError(SDataSetUnidirectional);
}

// --- Opening and closing ---------------------------------------------------------------------

void TDataSet::Loaded() {
    TComponent::Loaded();
    // SetActive merely stores the value while csLoading is set, so the opening asked for during
    // loading happens here.
    if (FStreamedActive) SetActive(true);
}

// Setting the value it already has does nothing. If opening fails, the half-open cursor is closed
// again and the error passed on; the state has not yet become dsBrowse then, so the links hear
// nothing of the attempt.
void TDataSet::SetActive(bool Value) {
    if (FComponentState.Contains(csLoading)) {
        FStreamedActive = Value;
        return;
    }
    if (Value == GetActive()) return;
    if (Value) {
        Raise(BeforeOpen);
        try {
            OpenCursor();
        } catch (...) {
            try {
                CloseCursor();
            } catch (...) {
            }
            // Rethrows the error of the opening, not one that CloseCursor may have raised on the
            // way.
            throw;
        }
        // The state changes after the buffers are filled, so links that become active through
        // deUpdateState find records to show.
        SetState(dsBrowse);
        // Nested datasets follow their parent.
        for (TField* f : *FFieldList)
            if (auto* df = dynamic_cast<TDataSetField*>(f))
                if (df->FNestedDataSet) df->FNestedDataSet->Open();
        Raise(AfterOpen);
        if (!IsEmpty()) Raise(AfterScroll);
    } else {
        const bool destroying = FComponentState.Contains(csDestroying);
        if (!destroying) Raise(BeforeClose);
        // The links learn of the closing while the buffers still exist, and from here on
        // GetActiveBuffer returns null, so field reads give Null instead of touching buffers that
        // CloseCursor frees.
        SetState(dsInactive);
        CloseCursor();
        if (!destroying) Raise(AfterClose);
    }
}

// The order matters: InternalOpen has to provide the field definitions, BuildSlots turns them into
// slots, BindFields needs the slots, and the buffers take their size from both the slots and the
// number of calculated fields.
void TDataSet::OpenCursor() {
    // While this is false UpdateBufferCount does nothing, so a data source attached during
    // InternalOpen cannot start fetching before slots and fields exist.
    FInternalOpenComplete = false;
    InternalOpen();
    FInternalOpenComplete = true;
    BuildSlots();
    // Remembers whether the fields are made here from the definitions. CloseCursor destroys those,
    // but keeps fields that were there before opening.
    FDefaultFields = FFields->GetCount() == 0;
    if (FDefaultFields) CreateFields();
    BindFields(true);
    FBuffers.clear();
    // A count of 0 differs from whatever the links ask for, so SetBufferCount does not return
    // early but allocates the buffers and fetches the first records.
    FBufferCount = 0;
    ClearBuffers();
    InternalFirst();
    UpdateBufferCount();
    // Fetching the first record cleared the flag in ActivateBuffers, although the cursor does
    // stand at the beginning.
    FBOF = true;
}

// Undoes OpenCursor. It also runs after an opening that failed halfway, so its steps must cope
// with missing buffers, unbound fields and an empty slot list.
void TDataSet::CloseCursor() {
    for (TField* f : *FFieldList)
        if (auto* df = dynamic_cast<TDataSetField*>(f))
            if (df->FNestedDataSet) df->FNestedDataSet->Close();
    FBuffers.clear();
    FBufferCount = 0;
    ClearBuffers();
    FCalcBuffer = nullptr;
    InternalClose();
    FInternalOpenComplete = false;
    BindFields(false);
    if (FDefaultFields) DestroyFields();
    FDefaultFields = false;
    FSlots.clear();
}

// Lays out the record as a flat list of slots, a parent before its children. An ftADT definition
// Addr with City and Zip gives the slots Addr, Addr.City and Addr.Zip; a field's number is its
// slot's index plus one.
void TDataSet::BuildSlots() {
    FSlots.clear();
    std::function<void(TFieldDef*, const String&)> add = [&](TFieldDef* def, const String& fullName) {
        FSlots.push_back({fullName, def});
        if (!def->HasChildDefs()) return;
        TFieldDefs* children = def->GetChildDefs();
        if (def->GetDataType() == ftADT) {
            for (int i = 0; i < children->GetCount(); ++i)
                add(children->GetItem(i), fullName + "." + children->GetItem(i)->GetName());
        } else if (def->GetDataType() == ftArray) {
            // An array has one child definition that describes its elements, repeated here for
            // each index: Tel with size 3 gives Tel[0], Tel[1] and Tel[2] after Tel itself.
            for (int i = 0; i < def->GetSize(); ++i) add(children->GetItem(0), fullName + "[" + IntToStr(i) + "]");
        }
        // The children of a nested-dataset definition belong to the nested dataset.
    };
    for (int i = 0; i < FFieldDefs->GetCount(); ++i) add(FFieldDefs->GetItem(i), FFieldDefs->GetItem(i)->GetName());
}

void TDataSet::CreateFields() {
    for (int i = 0; i < FFieldDefs->GetCount(); ++i) FFieldDefs->GetItem(i)->CreateField(this);
}

void TDataSet::DestroyFields() {
    FFieldList->Clear();
    FFields->Clear();
}

// Flattens the field tree depth first, a parent before its children. It must run again whenever
// the tree changes; FHasDataSetFields lets CheckBrowseMode and NotifyNestedDataSets skip their
// search when there are no nested datasets.
void TDataSet::RebuildFieldList() {
    FFieldList->FList.clear();
    FHasDataSetFields = false;
    std::function<void(TFields*)> add = [&](TFields* list) {
        for (TField* f : *list) {
            FFieldList->FList.push_back(f);
            if (dynamic_cast<TDataSetField*>(f)) FHasDataSetFields = true;
            if (auto* of = dynamic_cast<TObjectField*>(f)) add(of->GetFields());
        }
    };
    add(FFields.get());
}

// Connects the field objects with their places in the record buffers. A data field gets its slot
// index plus one, so slot 2 becomes number 3 and 0 means unbound; other kinds get an index into
// Calc. A field that does not fit raises and so stops the opening.
void TDataSet::BindFields(bool Binding) {
    RebuildFieldList();
    FCalcFieldsCount = 0;
    // The reset numbers make GetFieldValue and SetFieldValue fail their range checks instead of
    // using places from the previous opening.
    if (!Binding) {
        for (TField* f : *FFieldList) {
            f->FFieldNo = 0;
            f->FOffset = -1;
            f->FLookupListValid = false;
        }
        return;
    }
    std::unordered_map<String, int> slotByName;
    // Names are matched without regard to case. emplace keeps the first entry, so of two slots
    // with the same name the earlier one is bound.
    for (size_t i = 0; i < FSlots.size(); ++i) slotByName.emplace(UpperCase(FSlots[i].FullName), static_cast<int>(i));
    for (TField* f : *FFieldList) {
        f->FLookupListValid = false;
        if (f->FFieldKind == fkData) {
            auto it = slotByName.find(UpperCase(f->GetFullName()));
            if (it == slotByName.end()) DatabaseError(Format(SFieldNotFound, f->GetFullName()));
            TFieldDef* def = FSlots[static_cast<size_t>(it->second)].Def;
            // Either class may descend from the other, so a field of a more general or a more
            // specialised class is accepted; two unrelated classes are a mismatch.
            const TClassInfo* expected = def->GetFieldClass();
            if (expected && !f->ClassType()->InheritsFrom(expected) && !expected->InheritsFrom(f->ClassType()))
                DatabaseError(Format(SFieldTypeChanged, f->GetFullName(), FieldTypeName(def->GetDataType()),
                                     FieldTypeName(f->GetDataType())));
            f->FFieldNo = it->second + 1;
            f->FOffset = -1;
            if (auto* df = dynamic_cast<TDataSetField*>(f); df && !df->FNestedDataSet) {
                // From here the field owns the nested dataset and frees it with itself.
                df->FNestedDataSet = CreateNestedDataSet(df).release();
                if (df->FNestedDataSet) df->FNestedDataSet->SetDataSetField(df);
            }
        } else {
            if (f->FFieldKind == fkLookup &&
                (!f->FLookupDataSet || f->FKeyFields.empty() || f->FLookupKeyFields.empty() || f->FLookupResultField.empty()))
                DatabaseError(Format(SLookupInfoError, f->GetDisplayName()));
            f->FFieldNo = 0;
            // Calculated and lookup fields are numbered from 0 in list order, and the final count
            // becomes the size of Calc in the buffers.
            f->FOffset = FCalcFieldsCount++;
        }
    }
}

void TDataSet::SetObjectView(bool Value) {
    if (FObjectView == Value) return;
    CheckInactive();
    FObjectView = Value;
}

TField* TDataSet::FindField(const String& FieldName) const {
    // Tries full names in the flat list first, which also reaches children of object fields, then
    // the top-level list by its own rule.
    if (TField* f = FFieldList->FindField(FieldName)) return f;
    return FFields->FindField(FieldName);
}

TField* TDataSet::FieldByName(const String& FieldName) const {
    TField* f = FindField(FieldName);
    if (!f) DatabaseError(Format(SFieldNotFound, FieldName));
    return f;
}

void TDataSet::GetFieldNames(TStrings* List) const {
    TUpdateGuard<TStrings> update(*List);
    List->Clear();
    if (FFields->GetCount() > 0) {
        for (TField* f : *FFields) List->Add(f->GetFieldName());
    } else {
        // Without field objects, as on a closed dataset that uses default fields, the names come
        // from the definitions.
        for (int i = 0; i < FFieldDefs->GetCount(); ++i) List->Add(FFieldDefs->GetItem(i)->GetName());
    }
}

// --- Record buffers --------------------------------------------------------------------------

void TDataSet::InitBuffer(TRecordBuffer& Buffer) const {
    // Data, Changed and Extra share the slot index, while Calc is indexed by FOffset. The sizes
    // come from the current layout, so this must not run before BuildSlots and BindFields.
    Buffer.Data.assign(FSlots.size(), Variant::Null());
    Buffer.Changed.assign(FSlots.size(), false);
    Buffer.Calc.assign(static_cast<size_t>(FCalcFieldsCount), Variant::Null());
    Buffer.Extra.assign(FSlots.size(), nullptr);
    Buffer.Bookmark.clear();
    Buffer.RecordHint = -1;
    Buffer.BookmarkFlag = bfCurrent;
}

void TDataSet::InternalInitRecord(TRecordBuffer& Buffer) { InitBuffer(Buffer); }

// Puts the cursor on the place a buffer stands for. An inserted record takes the default branch:
// Insert gave it the bookmark of the record it was inserted before.
void TDataSet::InternalSetToRecord(TRecordBuffer& Buffer) {
    switch (Buffer.BookmarkFlag) {
        case bfBOF: InternalFirst(); break;
        case bfEOF: InternalLast(); break;
        default: InternalGotoBookmark(Buffer.Bookmark); break;
    }
}

std::vector<TDataLink*> TDataSet::ActiveLinks() const {
    std::vector<TDataLink*> out;
    for (TDataSource* s : FDataSources)
        for (TDataLink* l : s->FDataLinks) out.push_back(l);
    return out;
}

// The window is as large as the largest link asks for: links wanting 5 and 12 rows give 12. It is
// at least 1, so that a dataset without controls still has an active record.
void TDataSet::UpdateBufferCount() {
    if (!IsCursorOpen() || !FInternalOpenComplete) return;
    int count = 1;
    for (TDataLink* l : ActiveLinks()) count = std::max(count, l->FBufferCount);
    SetBufferCount(count);
}

// Resizes the window around the active record. Shrinking 10 full buffers to 5 with record 7 active
// drops 3 at the front: the active index becomes 4, the remaining 7 records are cut to 5, and the
// links' first rows move by -3.
void TDataSet::SetBufferCount(int Value) {
    if (Value == FBufferCount) return;
    // FFirstRecord is an index into the buffers, so it has to follow when records are dropped or
    // added at the front, or the links would show other rows.
    auto adjustLinks = [this](int delta) {
        if (delta == 0) return;
        for (TDataLink* l : ActiveLinks())
            if (l->FActive) l->FFirstRecord += delta;
    };
    if (Value < FBufferCount && FRecordCount > 0) {
        // Keep the active record inside the smaller window: drop records at the front.
        const int drop = FActiveRecord - (Value - 1);
        if (drop > 0) {
            std::rotate(FBuffers.begin(), FBuffers.begin() + drop, FBuffers.end());
            FActiveRecord -= drop;
            FRecordCount -= drop;
            FCurrentRecord = -1;
            adjustLinks(-drop);
        }
        if (FRecordCount > Value) FRecordCount = Value;
        if (FCurrentRecord >= Value) FCurrentRecord = -1;
    }
    const size_t old = FBuffers.size();
    // One buffer more than the window: Buf(FRecordCount) must exist even when the window is full,
    // since fetches read into it first.
    FBuffers.resize(static_cast<size_t>(Value) + 1);
    for (size_t i = old; i < FBuffers.size(); ++i) FBuffers[i] = std::make_unique<TRecordBuffer>();
    FBufferCount = Value;
    // New room is filled forward first. What is still free at the end of the data is filled from
    // the front, which shifts the rows the links show.
    GetNextRecords();
    adjustLinks(GetPriorRecords());
}

// Both flags true is the mark of an empty window. Callers that go on to fetch depend on it: a
// successful fetch clears the flags, a failed one leaves them.
void TDataSet::ClearBuffers() {
    FRecordCount = 0;
    FActiveRecord = 0;
    FCurrentRecord = -1;
    FBOF = true;
    FEOF = true;
}

// To be called when a record already lies in Buf(0); it makes that the single, active record and
// the one the cursor stands on.
void TDataSet::ActivateBuffers() {
    FRecordCount = 1;
    FActiveRecord = 0;
    FCurrentRecord = 0;
    FBOF = false;
    FEOF = false;
}

// Moves one buffer and keeps the order of the others: taking index 3 to 0 turns a b c d into d a b
// c. Only the pointers move, not the record contents.
void TDataSet::MoveBuffer(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    auto b = FBuffers.begin();
    if (CurIndex < NewIndex) std::rotate(b + CurIndex, b + CurIndex + 1, b + NewIndex + 1);
    else std::rotate(b + NewIndex, b + CurIndex, b + CurIndex + 1);
}

// FCurrentRecord tells which buffer the cursor stands on, with -1 for unknown, and saves needless
// repositioning. A unidirectional cursor cannot go back, so for it the index is merely noted.
void TDataSet::SetCurrentRecord(int Index) {
    if (FCurrentRecord == Index) return;
    if (!FIsUniDirectional) InternalSetToRecord(Buf(Index));
    FCurrentRecord = Index;
}

void TDataSet::UpdateCursorPos() {
    if (FRecordCount > 0) SetCurrentRecord(FActiveRecord);
}

// The buffer may still hold a record that left the window, so it is reset first. Calculated fields
// are worked out just for a record that was really read.
TGetResult TDataSet::FetchRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) {
    InitBuffer(Buffer);
    const TGetResult r = GetRecord(Buffer, GetMode, DoCheck);
    if (r == grOK && FCalcFieldsCount > 0) GetCalcFields(Buffer);
    return r;
}

// Reads the record after the window into the spare buffer. With room left the window grows by it;
// when full, the first buffer rotates to the end and becomes the spare. FActiveRecord stays as it
// is, which MoveBy has to allow for.
bool TDataSet::GetNextRecord() {
    TGetMode mode = gmNext;
    if (FRecordCount > 0) {
        const TRecordBuffer& last = Buf(FRecordCount - 1);
        // Nothing follows a record being appended; a record being inserted is followed by
        // the record it was inserted before.
        if (last.BookmarkFlag == bfEOF) return false;
        SetCurrentRecord(FRecordCount - 1);
        // The cursor now stands on the record the new one was inserted before, and that very
        // record is the next row; gmNext would skip it.
        if (last.BookmarkFlag == bfInserted) mode = gmCurrent;
    }
    const bool ok = FetchRecord(Buf(FRecordCount), mode, true) == grOK;
    if (ok) {
        if (FRecordCount == 0) ActivateBuffers();
        else if (FRecordCount < FBufferCount) ++FRecordCount;
        else MoveBuffer(0, FRecordCount);
        FCurrentRecord = FRecordCount - 1;
    } else {
        // After a failed fetch the cursor may no longer stand on a buffered record, so the next
        // SetCurrentRecord must position it anew.
        CursorPosChanged();
    }
    return ok;
}

// The counterpart at the front: the record read goes to index 0, and in a full window the last
// buffer becomes the spare.
bool TDataSet::GetPriorRecord() {
    CheckBiDirectional();
    if (FRecordCount > 0) SetCurrentRecord(0);
    const bool ok = FetchRecord(Buf(FRecordCount), gmPrior, true) == grOK;
    if (ok) {
        if (FRecordCount == 0) {
            ActivateBuffers();
        } else {
            MoveBuffer(FRecordCount, 0);
            if (FRecordCount < FBufferCount) {
                ++FRecordCount;
                // The new row at the front pushes the others down by one, so the index rises to
                // keep the same record active.
                ++FActiveRecord;
            }
        }
        FCurrentRecord = 0;
    } else {
        CursorPosChanged();
    }
    return ok;
}

int TDataSet::GetNextRecords() {
    int n = 0;
    while (FRecordCount < FBufferCount && GetNextRecord()) ++n;
    return n;
}

int TDataSet::GetPriorRecords() {
    if (FIsUniDirectional) return 0;
    int n = 0;
    while (FRecordCount < FBufferCount && GetPriorRecord()) ++n;
    return n;
}

// Chooses the record that field reads and writes refer to. While fields are calculated that is the
// buffer being filled, which need not be the active one; states without a record give null.
TRecordBuffer* TDataSet::GetActiveBuffer() {
    switch (FState) {
        case dsBrowse:
            return IsEmpty() ? nullptr : &Buf(FActiveRecord);
        case dsEdit:
        case dsInsert:
            return &Buf(FActiveRecord);
        case dsCalcFields:
        case dsInternalCalc:
            return FCalcBuffer;
        default:
            return nullptr;
    }
}

// --- Navigation ------------------------------------------------------------------------------

// Refills the buffers from the first record and tells the links.
void TDataSet::FillFromFirst() {
    ClearBuffers();
    {
        // Runs even when fetching raises, so the links are told that the rows they showed are
        // gone.
        ScopeExit done([this] {
            FBOF = true;
            DataEvent(deDataSetChange, 0);
        });
        InternalFirst();
        GetNextRecord();
        GetNextRecords();
    }
}

void TDataSet::First() {
    CheckBrowseMode();
    Raise(BeforeScroll);
    FillFromFirst();
    Raise(AfterScroll);
}

void TDataSet::Last() {
    // Checked before the buffers are cleared, so a unidirectional dataset refuses with its window
    // intact.
    CheckBiDirectional();
    CheckBrowseMode();
    Raise(BeforeScroll);
    ClearBuffers();
    {
        ScopeExit done([this] {
            FEOF = true;
            DataEvent(deDataSetChange, 0);
        });
        InternalLast();
        GetPriorRecord();
        GetPriorRecords();
    }
    Raise(AfterScroll);
}

// Returns how far it really moved, negative for backwards: MoveBy(10) from record 3 of 5 returns 2
// and sets FEOF. A distance of 0, or a move beyond an end already reached, raises no scroll
// events.
int TDataSet::MoveBy(int Distance) {
    CheckBrowseMode();
    int result = 0;
    if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF)) {
        Raise(BeforeScroll);
        // The flags come back when a move fails at an end. Arriving on the last record therefore
        // does not set FEOF; the next attempt to move on does, which is what loops of First and
        // Next count on.
        FBOF = false;
        FEOF = false;
        const int oldRecordCount = FRecordCount;
        int scrolled = 0;
        {
            ScopeExit notify([&] {
                if (FRecordCount != oldRecordCount) DataEvent(deDataSetChange, 0);
                else DataEvent(deDataSetScroll, scrolled);
            });
            if (JumpBy(Distance, result, scrolled)) {
                // the window was refilled around the target
            } else if (Distance > 0) {
                while (Distance > 0) {
                    if (FActiveRecord < FRecordCount - 1) {
                        ++FActiveRecord;
                    } else {
                        // Taken before the fetch, which changes the record count. A full window
                        // shifts by one row per fetched record, a window with room does not: two
                        // fetches at the end of a full window give a scroll of -2.
                        const int shift = FRecordCount < FBufferCount ? 0 : 1;
                        if (GetNextRecord()) {
                            scrolled -= shift;
                            // A record fetched into a free buffer becomes the active one.
                            if (shift == 0) FActiveRecord = FRecordCount - 1;
                        } else {
                            FEOF = true;
                            break;
                        }
                    }
                    --Distance;
                    ++result;
                }
            } else {
                while (Distance < 0) {
                    if (FActiveRecord > 0) {
                        --FActiveRecord;
                    } else {
                        const int shift = FRecordCount < FBufferCount ? 0 : 1;
                        if (GetPriorRecord()) {
                            scrolled += shift;
                            if (shift == 0) FActiveRecord = 0;
                        } else {
                            FBOF = true;
                            break;
                        }
                    }
                    ++Distance;
                    --result;
                }
            }
        }
        Raise(AfterScroll);
    }
    return result;
}

// Replaces a long walk by one positioning. With records 1 to 10 in a window of 10 and record 5
// active, a distance of 100 targets 105: the window becomes 96 to 105 with the last row active,
// Scrolled is 10 - 105 = -95 and Moved is 100.
bool TDataSet::JumpBy(int Distance, int& Moved, int& Scrolled) {
    // Only a full window of a sequenced dataset can jump: the window it leaves is then exactly
    // the one a walk would leave (the target at the far end), and so is the scroll distance.
    if (FIsUniDirectional || FRecordCount == 0 || FRecordCount != FBufferCount || !IsSequenced()) return false;
    if (Buf(FActiveRecord).BookmarkFlag != bfCurrent) return false;
    const int64_t recNo = GetRecNo();
    const int64_t count = GetRecordCount();
    if (recNo < 1 || recNo > count) return false;
    const int64_t firstNo = recNo - FActiveRecord;
    const int64_t lastNo = firstNo + FRecordCount - 1;
    const int64_t wanted = recNo + Distance;
    const int64_t target = std::clamp<int64_t>(wanted, 1, count);
    // A walk fetching no more than a window is as cheap as a jump, and keeps the calculated
    // fields of the records it passes.
    if (Distance > 0 ? target - lastNo <= FBufferCount : firstNo - target <= FBufferCount) return false;
    // Nothing has changed up to here, so a dataset that cannot position by number may refuse and
    // MoveBy walks instead. After this the old window is given up, and a failed fetch has to
    // raise.
    if (!InternalSetToRecNo(static_cast<int>(target))) return false;
    CursorPosChanged();  // the cursor left the buffers
    if (FetchRecord(Buf(FRecordCount), gmCurrent, true) != grOK) DatabaseError(SRecordNotFound);
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    if (Distance > 0) {
        while (FRecordCount < FBufferCount && GetPriorRecord()) {}
        FActiveRecord = FRecordCount - 1;
        // Set when the request went past the end, not when it landed exactly on the last record,
        // just as in a walk.
        FEOF = wanted > count;
        Scrolled = static_cast<int>(lastNo - target);
    } else {
        GetNextRecords();
        FActiveRecord = 0;
        FBOF = wanted < 1;
        Scrolled = static_cast<int>(firstNo - target);
    }
    Moved = static_cast<int>(target - recNo);
    return true;
}

// Rebuilds the window around the record under the cursor. With rmExact a missing record raises;
// otherwise the next one and then the prior one takes its place, and if there is none the window
// ends up empty. The caller must have positioned the cursor.
void TDataSet::Resync(TResyncMode Mode) {
    if (FIsUniDirectional) return;
    TRecordBuffer& scratch = Buf(FRecordCount);
    if (Mode.Contains(rmExact)) {
        CursorPosChanged();
        if (FetchRecord(scratch, gmCurrent, true) != grOK) DatabaseError(SRecordNotFound);
    } else if (FetchRecord(scratch, gmCurrent, false) != grOK && FetchRecord(scratch, gmNext, false) != grOK &&
               FetchRecord(scratch, gmPrior, false) != grOK) {
        ClearBuffers();
        DataEvent(deDataSetChange, 0);
        return;
    }
    // The number of rows wanted before the record: 4 in a window of 10 with rmCenter, (10 - 1) /
    // 2. Otherwise the old active index is used, so the record keeps its row on the screen.
    int count = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    ScopeExit notify([this] { DataEvent(deDataSetChange, 0); });
    while (count > 0 && GetPriorRecord()) --count;
    GetNextRecords();
    // Near the end of the data too few records follow, so the remaining room is filled from the
    // front.
    GetPriorRecords();
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    // Resync works from the cursor, so it has to stand on the active record before the data is
    // read again.
    UpdateCursorPos();
    InternalRefresh();
    Resync(TResyncMode());
}

// --- Editing ---------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
    // Settles a pending edit before the dataset does something else: a changed record is posted,
    // an untouched one cancelled. Post may raise, and the caller's action then does not take
    // place.
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (FHasDataSetFields)
        for (TField* f : *FFieldList)
            if (auto* df = dynamic_cast<TDataSetField*>(f))
                if (df->FNestedDataSet && df->FNestedDataSet->GetActive()) df->FNestedDataSet->CheckBrowseMode();
    switch (FState) {
        case dsEdit:
        case dsInsert:
            // Text still held in the controls is written to the fields first, since that may set
            // FModified, which decides between Post and Cancel.
            UpdateRecord();
            if (FModified) Post();
            else Cancel();
            break;
        case dsSetKey:
            Post();
            break;
        default:
            break;
    }
}

void TDataSet::UpdateRecord() {
    if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) DatabaseError(SNotEditing);
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Edit() {
    if (FState == dsEdit || FState == dsInsert) return;
    // With no record to edit, a new one is started instead.
    if (FRecordCount == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!GetCanModify()) DatabaseError(SDataSetReadOnly);
    Raise(BeforeEdit);
    // InternalEdit works on the cursor's record, which after scrolling may be another than the
    // active one.
    UpdateCursorPos();
    InternalEdit();
    if (FCalcFieldsCount > 0) GetCalcFields(*GetActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    Raise(AfterEdit);
}

// The refusals and both Before events come before the window is touched, so an exception here
// leaves the dataset browsing as it was.
void TDataSet::BeginInsertAppend() {
    CheckBrowseMode();
    if (!GetCanModify()) DatabaseError(SDataSetReadOnly);
    Raise(BeforeInsert);
    Raise(BeforeScroll);
}

void TDataSet::EndInsertAppend() {
    // The state is set before OnNewRecord, because SetFieldValue accepts the default values
    // written there just in an editing state.
    SetState(dsInsert);
    try {
        Raise(OnNewRecord);
    } catch (...) {
        UpdateCursorPos();
        InternalCancel();
        SetState(dsBrowse);
        Resync(TResyncMode());
        throw;
    }
    // Defaults from OnNewRecord do not count as input: if nothing else is entered, CheckBrowseMode
    // cancels the new record instead of posting it.
    FModified = false;
    DataEvent(deDataSetChange, 0);
    Raise(AfterInsert);
    Raise(AfterScroll);
}

// Moves the spare buffer to the active index and pushes the later rows down: a b c with b active
// becomes a, new, b, and in a window of 3 the record c drops out.
void TDataSet::Insert() {
    BeginInsertAppend();
    // Must be read before the buffers move, since afterwards the active index holds the blank
    // record. It remembers the place of insertion.
    const TBookmarkStr oldCurrent = GetBookmark();
    const bool wasEmpty = FRecordCount == 0;
    MoveBuffer(FRecordCount, FActiveRecord);
    TRecordBuffer& buf = Buf(FActiveRecord);
    InternalInitRecord(buf);
    // A derived InternalInitRecord may leave the buffer without the current layout, on which field
    // access by slot depends.
    if (buf.Data.size() != FSlots.size()) InitBuffer(buf);
    buf.BookmarkFlag = wasEmpty ? bfBOF : bfInserted;
    buf.Bookmark = oldCurrent;
    if (FRecordCount < FBufferCount) ++FRecordCount;
    CursorPosChanged();
    InternalInsert();
    EndInsertAppend();
}

// The new record starts alone in Buf(0), and GetPriorRecords then puts the last stored records in
// front of it. As they push the active index up, it ends as the active bottom row, index 9 in a
// filled window of 10.
void TDataSet::Append() {
    BeginInsertAppend();
    ClearBuffers();
    TRecordBuffer& buf = Buf(0);
    InternalInitRecord(buf);
    if (buf.Data.size() != FSlots.size()) InitBuffer(buf);
    buf.BookmarkFlag = bfEOF;
    FRecordCount = 1;
    FBOF = false;
    GetPriorRecords();
    InternalInsert();
    EndInsertAppend();
}

// Auto-increment fields may be empty because their value is assigned on storing. Object fields are
// passed over, as their children stand in the flat list and are checked themselves.
void TDataSet::CheckRequiredFields() {
    for (TField* f : *FFieldList)
        if (f->FFieldKind == fkData && f->GetRequired() && !dynamic_cast<TObjectField*>(f) &&
            f->GetDataType() != ftAutoInc && f->IsNull())
            DatabaseError(Format(SFieldRequired, f->GetDisplayName()));
}

void TDataSet::Post() {
    UpdateRecord();
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    Raise(BeforePost);
    CheckRequiredFields();
    // The buffers may have been filled after editing began, so the cursor is brought back to the
    // edited record before InternalPost uses it.
    UpdateCursorPos();
    // A failure leaves the state and the buffer as they are, so that nothing typed is lost.
    InternalPost();
    SetState(dsBrowse);
    Resync(TResyncMode());
    Raise(AfterPost);
}

void TDataSet::Cancel() {
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    Raise(BeforeCancel);
    // Read before the state changes. Giving up a new record makes another record active, which
    // counts as scrolling; giving up an edit does not.
    const bool scrolls = FState == dsInsert;
    if (scrolls) Raise(BeforeScroll);
    UpdateCursorPos();
    InternalCancel();
    SetState(dsBrowse);
    Resync(TResyncMode());
    Raise(AfterCancel);
    if (scrolls) Raise(AfterScroll);
}

void TDataSet::Delete() {
    CheckActive();
    // A record being inserted is not stored yet, so deleting it means cancelling it.
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (FRecordCount == 0) DatabaseError(SDataSetEmpty);
    if (!GetCanModify()) DatabaseError(SDataSetReadOnly);
    DataEvent(deCheckBrowseMode, 0);
    Raise(BeforeDelete);
    Raise(BeforeScroll);
    UpdateCursorPos();
    InternalDelete();
    SetState(dsBrowse);
    // The deleted record can no longer be fetched as the current one, so Resync settles on the
    // next record, or on the prior one after the last was deleted.
    Resync(TResyncMode());
    Raise(AfterDelete);
    Raise(AfterScroll);
}

// Assigns by position to the top-level fields; surplus values are ignored. An unassigned Variant
// leaves its field with the default, while Null is assigned as a value.
void TDataSet::SetFields(const std::vector<Variant>& Values) {
    const int n = std::min<int>(static_cast<int>(Values.size()), FFields->GetCount());
    for (int i = 0; i < n; ++i)
        if (!Values[static_cast<size_t>(i)].IsEmpty()) FFields->GetField(i)->AssignValue(Values[static_cast<size_t>(i)]);
}

void TDataSet::ClearFields() {
    if (FState != dsEdit && FState != dsInsert) DatabaseError(SNotEditing);
    for (TField* f : *FFieldList)
        if (f->FFieldKind == fkData && !dynamic_cast<TObjectField*>(f) && !f->GetReadOnly()) f->Clear();
}

// Fills the new record and posts it; a record that cannot be posted is cancelled.
void TDataSet::PostNewRecord(const std::vector<Variant>& Values) {
    try {
        SetFields(Values);
        Post();
    } catch (...) {
        // If the error came after the record was stored, for example from AfterPost, the state is
        // already dsBrowse and Cancel does nothing.
        Cancel();
        throw;
    }
}

void TDataSet::AppendRecord(const std::vector<Variant>& Values) {
    Append();
    PostNewRecord(Values);
}

void TDataSet::InsertRecord(const std::vector<Variant>& Values) {
    Insert();
    PostNewRecord(Values);
}

// --- Field values and calculated fields ------------------------------------------------------

Variant TDataSet::GetFieldValue(const TField* Field) const {
    const TRecordBuffer* buf = GetActiveBuffer();
    // An empty or closed dataset reads as Null rather than raising; an unbound field, with number
    // 0 and so slot -1, does the same below.
    if (!buf) return Variant::Null();
    if (Field->FFieldKind == fkData) {
        const int slot = Field->FFieldNo - 1;
        return slot >= 0 && slot < static_cast<int>(buf->Data.size()) ? buf->Data[static_cast<size_t>(slot)] : Variant::Null();
    }
    const int off = Field->FOffset;
    return off >= 0 && off < static_cast<int>(buf->Calc.size()) ? buf->Calc[static_cast<size_t>(off)] : Variant::Null();
}

// Data fields can be written while editing, calculated ones just while they are being calculated.
// A lookup field may also be set during editing: it searches the lookup dataset for the value and
// stores the key found there, or Null.
void TDataSet::SetFieldValue(TField* Field, const Variant& Value) {
    TRecordBuffer* buf = GetActiveBuffer();
    if (Field->FFieldKind != fkData) {
        if ((FState == dsCalcFields || FState == dsInternalCalc) && buf) {
            const int off = Field->FOffset;
            if (off >= 0 && off < static_cast<int>(buf->Calc.size())) buf->Calc[static_cast<size_t>(off)] = Value;
            return;
        }
        if (Field->FFieldKind == fkLookup && (FState == dsEdit || FState == dsInsert)) {
            // Writing a lookup field chooses the key whose result is the value.
            TField* key = FieldByName(Field->FKeyFields);
            Variant k = Value.IsEmptyOrNull() ? Variant::Null()
                                              : Field->FLookupDataSet->Lookup(Field->FLookupResultField, Value, Field->FLookupKeyFields);
            key->SetAsVariant(k);
            return;
        }
        DatabaseError(Format(SFieldReadOnly, Field->GetDisplayName()));
    }
    if (FState != dsEdit && FState != dsInsert) DatabaseError(SNotEditing);
    if (Field->GetReadOnly()) DatabaseError(Format(SFieldReadOnly, Field->GetDisplayName()));
    const int slot = Field->FFieldNo - 1;
    if (!buf || slot < 0 || slot >= static_cast<int>(buf->Data.size())) DatabaseError(Format(SFieldNotFound, Field->GetFullName()));
    // The new value is stored before OnValidate so that the handler can read it through the field;
    // if the handler raises, the old one is put back and the slot is not marked as changed.
    Variant old = buf->Data[static_cast<size_t>(slot)];
    buf->Data[static_cast<size_t>(slot)] = Value;
    if (Field->OnValidate) {
        try {
            Field->OnValidate(Field);
        } catch (...) {
            buf->Data[static_cast<size_t>(slot)] = std::move(old);
            throw;
        }
    }
    buf->Changed[static_cast<size_t>(slot)] = true;
    // Comes before OnChange, so the handler already finds FModified set and, with FAutoCalcFields,
    // the calculated fields up to date.
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
    if (Field->OnChange) Field->OnChange(Field);
}

void TDataSet::GetCalcFields(TRecordBuffer& Buffer) {
    if (FCalcFieldsCount == 0) return;
    // The state is set directly and not by SetState, which would notify the links and clear
    // FModified. Both guards put the old values back even when a handler raises.
    TRestoreGuard<TDataSetState> state(FState, dsCalcFields);
    TRestoreGuard<TRecordBuffer*> calc(FCalcBuffer, &Buffer);
    Buffer.Calc.assign(static_cast<size_t>(FCalcFieldsCount), Variant::Null());
    // Lookup fields come before OnCalcFields, so the handler can use their results.
    for (TField* f : *FFieldList)
        if (f->FFieldKind == fkLookup) CalculateLookup(f);
    Raise(OnCalcFields);
}

// Fetches the result for the record in FCalcBuffer. If the lookup dataset is closed or one of the
// key values is null, it leaves the Null that GetCalcFields put there.
void TDataSet::CalculateLookup(TField* Field) {
    TDataSet* lookup = Field->FLookupDataSet;
    if (!lookup || !lookup->GetActive()) return;
    const std::vector<String> keys = SplitFieldNames(Field->FKeyFields);
    std::vector<Variant> values;
    for (const String& k : keys) {
        Variant v = FieldByName(k)->GetAsVariant();
        if (v.IsEmptyOrNull()) return;
        values.push_back(std::move(v));
    }
    // A single key is passed as a plain value and several as an array, the form in which Lookup
    // expects them. The cached list is used just for a single key.
    const Variant key = values.size() == 1 ? values[0] : Variant(values);
    const Variant result = Field->FLookupCache && values.size() == 1
                               ? Field->GetLookupList()->ValueOfKey(key)
                               : lookup->Lookup(Field->FLookupKeyFields, key, Field->FLookupResultField);
    FCalcBuffer->Calc[static_cast<size_t>(Field->FOffset)] = result;
}

// --- Bookmarks -------------------------------------------------------------------------------

bool TDataSet::BookmarkAvailable() const {
    // A record being inserted or appended is not stored and has no bookmark of its own; the one
    // Insert puts in its buffer belongs to another record.
    return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && !IsEmpty() &&
           Buf(FActiveRecord).BookmarkFlag == bfCurrent;
}

TBookmarkStr TDataSet::GetBookmark() const {
    return BookmarkAvailable() ? Buf(FActiveRecord).Bookmark : TBookmarkStr();
}

void TDataSet::GotoBookmark(const TBookmarkStr& Bookmark) {
    if (Bookmark.empty()) return;
    CheckBrowseMode();
    Raise(BeforeScroll);
    InternalGotoBookmark(Bookmark);
    Resync(TResyncMode{rmExact, rmCenter});
    Raise(AfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmarkStr& Bookmark1, const TBookmarkStr& Bookmark2) const {
    if (Bookmark1.empty() && Bookmark2.empty()) return 0;
    if (Bookmark1.empty()) return -1;
    if (Bookmark2.empty()) return 1;
    // Compares text, so the result matches the order of the records only where a dataset writes
    // its bookmarks in a form that sorts that way.
    return CompareStr(Bookmark1, Bookmark2);
}

// --- Search ----------------------------------------------------------------------------------

bool TDataSet::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
    // Walks from the first record and stops on the first match, which stays active. Without a
    // match it returns to where it was, if that bookmark is still valid.
    CheckBrowseMode();
    std::vector<TField*> fields;
    for (const String& n : SplitFieldNames(KeyFields)) fields.push_back(FieldByName(n));
    if (fields.empty()) return false;
    auto matches = [&] {
        for (size_t i = 0; i < fields.size(); ++i) {
            // One key field takes KeyValues as it is, several take it as an array with one element
            // per field, in the order of the names.
            const Variant& key = fields.size() == 1 ? KeyValues : KeyValues[static_cast<int>(i)];
            if (!ValueMatches(fields[i], key, Options)) return false;
        }
        return true;
    };
    TDisableControlsGuard<TDataSet> quiet(*this);
    const TBookmarkStr saved = GetBookmark();
    // FEOF is set when Next finds nothing more, so the last record is tested too, and an empty
    // dataset skips the loop.
    for (First(); !FEOF; Next())
        if (matches()) return true;
    if (!saved.empty() && BookmarkValid(saved)) GotoBookmark(saved);
    return false;
}

// Searches like Locate without options, but gives back values and restores the position. One
// result field gives its plain value, several an array in the order of the names; no match gives
// Null.
Variant TDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    CheckBrowseMode();
    std::vector<TField*> keys, results;
    for (const String& n : SplitFieldNames(KeyFields)) keys.push_back(FieldByName(n));
    for (const String& n : SplitFieldNames(ResultFields)) results.push_back(FieldByName(n));
    TDisableControlsGuard<TDataSet> quiet(*this);
    const TBookmarkStr saved = GetBookmark();
    // Declared after the controls guard and so run before it: the position is back before the
    // links are told. The returned value has been read by then.
    ScopeExit restore([&] {
        if (!saved.empty() && BookmarkValid(saved)) GotoBookmark(saved);
    });
    for (First(); !FEOF; Next()) {
        bool hit = true;
        for (size_t i = 0; i < keys.size() && hit; ++i)
            hit = ValueMatches(keys[i], keys.size() == 1 ? KeyValues : KeyValues[static_cast<int>(i)], TLocateOptions());
        if (!hit) continue;
        if (results.size() == 1) return results[0]->GetAsVariant();
        std::vector<Variant> out;
        for (TField* r : results) out.push_back(r->GetAsVariant());
        return Variant(std::move(out));
    }
    return Variant::Null();
}

// With Restart it goes to the first or last record and tells whether there is one; without, it
// moves one record and tells whether it moved.
bool TDataSet::FindRecord(bool Restart, bool GoForward) {
    CheckBrowseMode();
    if (Restart) {
        if (GoForward) First();
        else Last();
        return !IsEmpty();
    }
    const int moved = MoveBy(GoForward ? 1 : -1);
    return moved != 0;
}

// --- Controls and notifications --------------------------------------------------------------

void TDataSet::DisableControls() {
    // Calls nest: the outermost one notes the state to compare with later and resets the event to
    // be sent at the end.
    if (FDisableCount == 0) {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0) return;
    if (--FDisableCount == 0) {
        // The state comes first, so the links are activated or deactivated before they get a data
        // event. That event is sent if the dataset was open both before and after.
        if (FDisableState != FState) DataEvent(deUpdateState, 0);
        if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent, 0);
    }
}

void TDataSet::SetState(TDataSetState Value) {
    if (FState == Value) return;
    FState = Value;
    // A new state starts without changes, so a caller that needs the old FModified has to read it
    // first.
    FModified = false;
    DataEvent(deUpdateState, 0);
}

void TDataSet::DataEvent(TDataEvent Event, intptr_t Info) {
    switch (Event) {
        case deFieldChange: {
            auto* f = reinterpret_cast<TField*>(Info);
            if (f && (f->FFieldKind == fkData || f->FFieldKind == fkInternalCalc)) FModified = true;
            // Recalculation cannot loop back here: in dsCalcFields SetFieldValue writes into the
            // buffer and returns without sending deFieldChange.
            if (FAutoCalcFields && FCalcFieldsCount > 0 && (FState == dsEdit || FState == dsInsert))
                GetCalcFields(Buf(FActiveRecord));
            break;
        }
        case deFieldListChange:
            RebuildFieldList();
            break;
        default:
            break;
    }
    if (!ControlsDisabled() && FState != dsBlockRead) {
        // A handler may attach or detach sources, so the loop runs over a copy and checks before
        // each call that the source is still in the list.
        const std::vector<TDataSource*> sources = FDataSources;
        for (TDataSource* s : sources)
            if (std::find(FDataSources.begin(), FDataSources.end(), s) != FDataSources.end()) s->DataEvent(Event, Info);
    } else if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange) {
        // Closing or a layout change while notifications are held back may mean other fields, so a
        // plain refresh of the data would not be enough at the end.
        FEnableEvent = deLayoutChange;
    }
    // Outside the test above on purpose: nested datasets must follow their parent record even
    // while controls are disabled.
    if (Event == deDataSetChange || Event == deDataSetScroll) NotifyNestedDataSets();
}

void TDataSet::NotifyNestedDataSets() {
    if (FState == dsInactive || !FHasDataSetFields) return;
    for (TField* f : *FFieldList)
        if (auto* df = dynamic_cast<TDataSetField*>(f))
            if (df->FNestedDataSet && df->FNestedDataSet->GetActive()) df->FNestedDataSet->ParentRecordChanged();
}

// Called on the nested dataset when its parent moves. Unposted changes are cancelled, not posted,
// because the parent record they belong to is no longer the active one.
void TDataSet::ParentRecordChanged() {
    if (!GetActive()) return;
    if (FState == dsEdit || FState == dsInsert) Cancel();
    FillFromFirst();
}

void TDataSet::AddDataSource(TDataSource* Source) {
    FDataSources.push_back(Source);
    Source->FDataSet = this;
    // The window grows to what the new links need before they are activated, so they find enough
    // buffers.
    UpdateBufferCount();
    Source->UpdateState();
}

void TDataSet::RemoveDataSource(TDataSource* Source) {
    Source->FDataSet = nullptr;
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
    // The links are told of the loss before the window shrinks to what the remaining sources ask
    // for.
    Source->UpdateState();
    UpdateBufferCount();
}

}  // namespace vesk
