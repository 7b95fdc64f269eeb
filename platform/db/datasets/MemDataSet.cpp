// TMemDataSet: records in a vector, each with a stable identity that is its bookmark.
//   InternalOpen → table (own, or the parent record's rows for a nested dataset)
//   GetRecord → copy one row into a record buffer;  InternalPost → copy it back (insert at
//   the buffer's place);  InternalDelete → erase the row under the cursor.
#include "platform/db/datasets/MemDataSet.h"

#include <unordered_map>

#include "platform/db/DBConsts.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TMemDataSet);

// One stored row. Data and Extra are indexed by field slot (field number minus one), and Extra
// holds the TMemTable of a nested dataset field. Copying Extra copies pointers only, so a record
// buffer and its stored row share the same nested rows.
struct TMemRecord {
    int64_t Id = 0;
    std::vector<Variant> Data;
    std::vector<std::shared_ptr<void>> Extra;
};

// The rows in display order plus the counters that number them. Ids start at 1 and are not handed
// out twice within a table, even after EmptyDataSet, so an old bookmark cannot come to mean a new
// row. Each table counts for itself, so the same id may occur in two nested tables.
struct TMemTable {
    std::vector<std::shared_ptr<TMemRecord>> Rows;
    int64_t NextId = 1;
    int64_t NextAutoInc = 1;

    // Finds a row's index by id through a map that is rebuilt on the first search after a change.
    // A run of inserts without searches thus costs no rebuild, and later searches take one map
    // access each.
    int IndexOfId(int64_t id) {
        if (!FPosValid) {
            FPos.clear();
            for (size_t i = 0; i < Rows.size(); ++i) FPos.emplace(Rows[i]->Id, static_cast<int>(i));
            FPosValid = true;
        }
        auto it = FPos.find(id);
        return it == FPos.end() ? -1 : it->second;
    }
    // Must follow each insert into or removal from Rows, since these shift the indexes held in the
    // map. Replacing the values of a row in place needs no call, as its id and index stay.
    void Changed() { FPosValid = false; }

private:
    std::unordered_map<int64_t, int> FPos;
    bool FPosValid = false;
};

namespace {
// Text that is not a number gives -1, which no row has because ids start at 1.
int64_t BookmarkId(const TBookmarkStr& b) { return StrToInt64Def(b, -1); }

// Definitions for persistent fields that have none.
void AddDefsFromFields(TFieldDefs* defs, TFields* fields) {
    for (TField* f : *fields) {
        if (f->GetFieldKind() != fkData) continue;
        TFieldDef* def = defs->Add(f->GetFieldName(), f->GetDataType(), f->GetSize(), f->GetRequired());
        if (auto* of = dynamic_cast<TObjectField*>(f)) {
            // An array is described by one child definition, taken from its first element, and by
            // its element count as size: five integer elements give one integer child and size 5.
            if (f->GetDataType() == ftArray && of->GetFieldCount() > 0) {
                TField* e = of->GetFields()->GetField(0);
                TFieldDef* ed = def->AddChild();
                ed->SetName(f->GetFieldName());
                ed->SetDataType(e->GetDataType());
                ed->SetSize(e->GetSize());
                def->SetSize(of->GetFieldCount());
            } else if (f->GetDataType() == ftADT) {
                AddDefsFromFields(def->GetChildDefs(), of->GetFields());
            }
        }
    }
}
}  // namespace

TMemDataSet::TMemDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

// Runs here because, once this destructor has ended, virtual calls no longer reach this class's
// overrides and FTable is gone.
TMemDataSet::~TMemDataSet() { DestroyDataSet(); }

void TMemDataSet::CreateDataSet() {
    CheckInactive();
    if (FParent) DatabaseError(SDataSetOpen);
    if (GetFieldDefs()->GetCount() == 0) AddDefsFromFields(GetFieldDefs(), GetFields());
    if (GetFieldDefs()->GetCount() == 0) DatabaseError(SNoFieldDefs);
    // A fresh table takes the place of any earlier one, whereas a plain Open after Close finds
    // FTable still set and shows the old rows again.
    FTable = std::make_shared<TMemTable>();
    Open();
}

void TMemDataSet::EmptyDataSet() {
    CheckActive();
    CheckBrowseMode();
    FTable->Rows.clear();
    // The index map still lists the removed ids, so it is dropped before anything can look up a
    // bookmark.
    FTable->Changed();
    ClearBuffers();
    InternalFirst();
    DataEvent(deDataSetChange, 0);
}

void TMemDataSet::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    if (GetActive()) CheckBrowseMode();
    FReadOnly = Value;
    if (GetActive()) DataEvent(deDataSetChange, 0);
}

bool TMemDataSet::GetCanModify() const {
    // A nested dataset needs a record of its parent to keep its rows in.
    return !FReadOnly && (!FParent || (FParent->GetActive() && !FParent->IsEmpty()) ||
                          (FParent && (FParent->GetState() == dsInsert || FParent->GetState() == dsEdit)));
}

void TMemDataSet::InternalOpen() {
    if (FParent) AttachToParent();
    else {
        if (GetFieldDefs()->GetCount() == 0) AddDefsFromFields(GetFieldDefs(), GetFields());
        if (GetFieldDefs()->GetCount() == 0) DatabaseError(SNoFieldDefs);
        if (!FTable) FTable = std::make_shared<TMemTable>();
    }
    FCursor = -1;
    FFetchCount = 0;
    FCursorOpen = true;
}

void TMemDataSet::InternalClose() {
    FCursorOpen = false;
    FCursor = -1;
    // The rows of a nested dataset belong to the parent's records.
    if (FParent) FTable.reset();
}

void TMemDataSet::AttachToParent() {
    FTable = FParent->NestedTable(FParentSlot);
    if (!FTable) FTable = std::make_shared<TMemTable>();  // no parent record: nothing to show
}

// Gives the table holding the nested rows of the active record for one field slot, creating it on
// first use. For a record not yet posted the table hangs on the buffer alone, and InternalPost
// carries it into the stored row with Extra. Null means there is no active record or no such slot.
std::shared_ptr<TMemTable> TMemDataSet::NestedTable(int Slot) {
    TRecordBuffer* buf = GetActiveBuffer();
    if (!buf || Slot < 0 || Slot >= static_cast<int>(buf->Extra.size())) return nullptr;
    if (!buf->Extra[static_cast<size_t>(Slot)]) {
        auto table = std::make_shared<TMemTable>();
        buf->Extra[static_cast<size_t>(Slot)] = table;
        // A stored record keeps the new (empty) rows at once, so that they survive scrolling.
        if (buf->BookmarkFlag == bfCurrent) {
            const int i = IndexOfBookmark(buf->Bookmark);
            if (i >= 0) FTable->Rows[static_cast<size_t>(i)]->Extra[static_cast<size_t>(Slot)] = table;
        }
    }
    return std::static_pointer_cast<TMemTable>(buf->Extra[static_cast<size_t>(Slot)]);
}

void TMemDataSet::ParentRecordChanged() {
    if (!GetActive()) return;
    // A pending edit belongs to the rows of the previous parent record, so it is given up before
    // the table is switched. Posted afterwards, its bookmark could match an unrelated row, as ids
    // start at 1 in each table.
    if (GetState() == dsEdit || GetState() == dsInsert) Cancel();
    AttachToParent();
    TDataSet::ParentRecordChanged();
}

std::unique_ptr<TDataSet> TMemDataSet::CreateNestedDataSet(TDataSetField* Field) {
    const int slot = Field->GetFieldNo() - 1;
    TFieldDef* def = GetFieldSlots()[static_cast<size_t>(slot)].Def;
    auto nested = std::make_unique<TMemDataSet>(nullptr);
    nested->SetName(String());
    if (def->HasChildDefs()) nested->GetFieldDefs()->Assign(def->GetChildDefs());
    nested->SetObjectView(GetObjectView());
    // A plain pointer that owns nothing: this dataset must outlive the nested one. Setting it
    // makes InternalOpen take the rows from the parent's record instead of making a table of its
    // own.
    nested->FParent = this;
    nested->FParentSlot = slot;
    return nested;
}

// Returns -1 for an empty or unreadable bookmark, for a deleted record and while there is no
// table, so callers test just for a negative index.
int TMemDataSet::IndexOfBookmark(const TBookmarkStr& Bookmark) const {
    if (!FTable || Bookmark.empty()) return -1;
    const int64_t id = BookmarkId(Bookmark);
    return id < 0 ? -1 : FTable->IndexOfId(id);
}

TGetResult TMemDataSet::GetRecord(TRecordBuffer& Buffer, TGetMode GetMode, bool DoCheck) {
    (void)DoCheck;
    const int n = static_cast<int>(FTable->Rows.size());
    switch (GetMode) {
        case gmNext:
            // FCursor keeps to -1..n, so turning round at an end works: with three rows, gmNext at
            // 2 gives 3 and grEOF, and the next gmPrior reads row 2 again.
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
    const TMemRecord& row = *FTable->Rows[static_cast<size_t>(FCursor)];
    for (size_t i = 0; i < Buffer.Data.size() && i < row.Data.size(); ++i) Buffer.Data[i] = row.Data[i];
    for (size_t i = 0; i < Buffer.Extra.size() && i < row.Extra.size(); ++i) Buffer.Extra[i] = row.Extra[i];
    Buffer.Bookmark = IntToStr(row.Id);
    Buffer.BookmarkFlag = bfCurrent;
    ++FFetchCount;
    return grOK;
}

void TMemDataSet::InternalFirst() { FCursor = -1; }
void TMemDataSet::InternalLast() { FCursor = static_cast<int>(FTable->Rows.size()); }

void TMemDataSet::InternalGotoBookmark(const TBookmarkStr& Bookmark) {
    const int i = IndexOfBookmark(Bookmark);
    if (i < 0) DatabaseError(SRecordNotFound);
    FCursor = i;
}

void TMemDataSet::InternalPost() {
    TRecordBuffer* buf = GetActiveBuffer();
    const auto& slots = GetFieldSlots();
    if (GetState() == dsEdit) {
        // The row is found by its bookmark rather than by FCursor, which may have moved while
        // buffers were filled. It keeps its id and place, so bookmarks and the index map remain
        // right.
        const int i = IndexOfBookmark(buf->Bookmark);
        if (i < 0) DatabaseError(SRecordNotFound);
        TMemRecord& row = *FTable->Rows[static_cast<size_t>(i)];
        row.Data = buf->Data;
        row.Extra = buf->Extra;
        FCursor = i;
        return;
    }
    auto row = std::make_shared<TMemRecord>();
    row->Data = buf->Data;
    row->Extra = buf->Extra;
    for (size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].Def->GetDataType() != ftAutoInc) continue;
        if (row->Data[s].IsEmptyOrNull()) row->Data[s] = static_cast<long long>(FTable->NextAutoInc);
        // The counter moves past the value used: at 1 an empty field gets 1 and the next is 2; an
        // explicit 10 then makes the next 11. A smaller explicit value does not pull it back.
        FTable->NextAutoInc = std::max<int64_t>(FTable->NextAutoInc, row->Data[s].AsInt64()) + 1;
    }
    row->Id = FTable->NextId++;
    int at = static_cast<int>(FTable->Rows.size());
    if (buf->BookmarkFlag == bfBOF) at = 0;
    else if (buf->BookmarkFlag == bfInserted) {
        // The buffer's bookmark names the row to insert before. With ids 1, 2, 3 and bookmark "2",
        // the new row gets id 4 at index 1, giving 1, 4, 2, 3. If that row is gone, the new one
        // goes to the end.
        const int i = IndexOfBookmark(buf->Bookmark);
        if (i >= 0) at = i;
    }
    FTable->Rows.insert(FTable->Rows.begin() + at, std::move(row));
    FTable->Changed();
    FCursor = at;
}

void TMemDataSet::InternalDelete() {
    const int n = static_cast<int>(FTable->Rows.size());
    if (FCursor < 0 || FCursor >= n) DatabaseError(SRecordNotFound);
    // FCursor is left as it is and now stands on the row that followed, or equals the row count if
    // the last row was deleted.
    FTable->Rows.erase(FTable->Rows.begin() + FCursor);
    FTable->Changed();
}

int TMemDataSet::GetRecNo() const {
    const TRecordBuffer* buf = GetActiveBuffer();
    if (!buf || buf->BookmarkFlag != bfCurrent) return -1;
    const int i = IndexOfBookmark(buf->Bookmark);
    return i < 0 ? -1 : i + 1;
}

void TMemDataSet::SetRecNo(int Value) {
    CheckBrowseMode();
    const int n = static_cast<int>(FTable->Rows.size());
    if (n == 0) return;
    Value = std::clamp(Value, 1, n);
    // Already being on the record ends the call before any scroll event is raised.
    if (Value == GetRecNo()) return;
    Raise(BeforeScroll);
    FCursor = Value - 1;
    Resync(TResyncMode{rmCenter});
    Raise(AfterScroll);
}

bool TMemDataSet::InternalSetToRecNo(int Value) {
    if (Value < 1 || Value > static_cast<int>(FTable->Rows.size())) return false;
    FCursor = Value - 1;
    return true;
}

int TMemDataSet::GetRecordCount() const {
    return GetActive() && FTable ? static_cast<int>(FTable->Rows.size()) : 0;
}

int TMemDataSet::CompareBookmarks(const TBookmarkStr& Bookmark1, const TBookmarkStr& Bookmark2) const {
    if (Bookmark1.empty() || Bookmark2.empty()) return TDataSet::CompareBookmarks(Bookmark1, Bookmark2);
    const int i1 = IndexOfBookmark(Bookmark1), i2 = IndexOfBookmark(Bookmark2);
    // Place wins over id while both rows exist: if row 7 was inserted ahead of row 3, bookmark "7"
    // comes before "3".
    if (i1 >= 0 && i2 >= 0) return i1 < i2 ? -1 : i1 > i2 ? 1 : 0;
    // A deleted record has no place any more; identities still give a consistent order.
    const int64_t a = BookmarkId(Bookmark1), b = BookmarkId(Bookmark2);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool TMemDataSet::BookmarkValid(const TBookmarkStr& Bookmark) const {
    return GetActive() && IndexOfBookmark(Bookmark) >= 0;
}

// Returns the result fields of the first row whose key fields match: the bare value for one field,
// an array for several, Null when nothing matches. It reads stored rows, so an edit not yet posted
// is not seen.
Variant TMemDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    // Straight over the rows: a lookup must not move this dataset's cursor or its controls.
    CheckActive();
    std::vector<int> keySlots, resultSlots;
    bool plain = true;
    auto slotsOf = [&](const String& names, std::vector<int>& out) {
        String rest = names;
        while (!rest.empty()) {
            const int p = Pos(";", rest);
            const String name = Trim(p ? Copy(rest, 1, p - 1) : rest);
            rest = p ? Copy(rest, p + 1, static_cast<int>(rest.size())) : String();
            if (name.empty()) continue;
            TField* f = FieldByName(name);
            // Only plain data fields have their values in Data. Any other field sends the whole
            // lookup to the inherited version, and the slots gathered so far go unused.
            if (f->GetFieldKind() != fkData || dynamic_cast<TObjectField*>(f)) plain = false;
            out.push_back(f->GetFieldNo() - 1);
        }
    };
    slotsOf(KeyFields, keySlots);
    slotsOf(ResultFields, resultSlots);
    if (!plain) return TDataSet::Lookup(KeyFields, KeyValues, ResultFields);
    for (const auto& row : FTable->Rows) {
        bool hit = true;
        for (size_t k = 0; k < keySlots.size() && hit; ++k) {
            // With one key field KeyValues is the value itself; with more it is an array in the
            // order of the names.
            const Variant& key = keySlots.size() == 1 ? KeyValues : KeyValues[static_cast<int>(k)];
            const Variant& v = row->Data[static_cast<size_t>(keySlots[k])];
            // An empty key matches only an empty field, and an empty field matches no other key.
            hit = key.IsEmptyOrNull() ? v.IsEmptyOrNull() : !v.IsEmptyOrNull() && v == key;
        }
        if (!hit) continue;
        if (resultSlots.size() == 1) return row->Data[static_cast<size_t>(resultSlots[0])];
        std::vector<Variant> out;
        for (int s : resultSlots) out.push_back(row->Data[static_cast<size_t>(s)]);
        return Variant(std::move(out));
    }
    return Variant::Null();
}

}  // namespace vesk
