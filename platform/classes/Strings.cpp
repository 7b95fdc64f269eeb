/*
 * Implements an editable list of texts, each with an optional object pointer, in two layers. The
 * TStrings methods join and split text, look up names, copy lists and transfer files through
 * virtual calls such as Get, Insert and Delete, so they work over whatever storage a descendant
 * has. TStringList supplies that storage as a vector, adds sorted order and object ownership, and
 * brackets its edits with Changing and Changed. The update count in the base class silences those
 * notifications while it is above zero.
 */
#include "platform/classes/Strings.h"

#include <algorithm>
#include <numeric>

#include "platform/classes/Streams.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TStrings);
VESK_IMPLEMENT_CLASS(TStringList);

// --- TStrings -------------------------------------------------------------------------------
void TStrings::Error(const char* Msg, int Data) const { throw EStringListError(Format(Msg, Data)); }

void TStrings::Put(int Index, const String& S) {
    // The object is fetched before the delete and handed back on insertion, so that changing the
    // text keeps the association.
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

TObject* TStrings::GetObject(int Index) const {
    (void)Index;
    // This default pairs with the empty PutObject: a descendant that stores texts alone reports no
    // object for any index.
    return nullptr;
}

void TStrings::PutObject(int Index, TObject* AObject) {
    (void)Index;
    (void)AObject;
}

int TStrings::Add(const String& S) {
    const int i = GetCount();
    Insert(i, S);
    return i;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
    // The index must come from Add, since a sorted list chooses its own place. If Add returns an
    // existing entry under dupIgnore, that entry receives the object.
    const int i = Add(S);
    PutObject(i, AObject);
    return i;
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
    TUpdateGuard<TStrings> update(*this);
    for (int i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        // Assigning a list to itself must stop here, because the Clear below would empty the
        // source before it is copied.
        if (src == this) return;
        TUpdateGuard<TStrings> update(*this);
        Clear();
        FDelimiter = src->FDelimiter;
        FQuoteChar = src->FQuoteChar;
        FStrictDelimiter = src->FStrictDelimiter;
        // Object pointers are copied, not the objects, so both lists then refer to the same ones.
        // Case sensitivity is not taken over.
        AddStrings(src);
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::SetStrings(const std::vector<String>& items) {
    TUpdateGuard<TStrings> update(*this);
    Clear();
    for (const String& s : items) Add(s);
}

std::vector<String> TStrings::ToVector() const {
    std::vector<String> v;
    v.reserve(static_cast<size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i) v.push_back(Get(i));
    return v;
}

bool TStrings::Equals(const TStrings* Strings) const {
    // A null list equals nothing. The texts are compared exactly, regardless of the case setting,
    // and objects are ignored.
    if (!Strings || Strings->GetCount() != GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

void TStrings::Exchange(int Index1, int Index2) {
    TUpdateGuard<TStrings> update(*this);
    // The first text and object are saved because the next two calls overwrite them.
    const String s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TUpdateGuard<TStrings> update(*this);
    const String s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex counts positions after the removal: moving 1 to 3 in A B C D first leaves A C D,
    // then gives A C D B.
    InsertObject(NewIndex, s, o);
}

int TStrings::CompareStrings(const String& a, const String& b) const {
    // Searching and sorting share this comparison, so a sorted list must be sorted again when the
    // setting changes.
    return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int TStrings::IndexOf(const String& S) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const String& Name) const {
    for (int i = 0; i < GetCount(); ++i) {
        const String s = Get(i);
        const size_t p = s.find('=');
        // A line without an equals sign has no name and is skipped. Only the part before the first
        // sign is compared, so a=b=c is found under a.
        if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

String TStrings::GetText() const {
    String out;
    for (int i = 0; i < GetCount(); ++i) {
        out += Get(i);
        // The last line gets a break too, which is why SetText adds no empty line after a final
        // break.
        out += sLineBreak;
    }
    return out;
}

void TStrings::SetText(const String& Value) {
    TUpdateGuard<TStrings> update(*this);
    Clear();
    size_t start = 0;
    for (size_t i = 0; i < Value.size(); ++i) {
        if (Value[i] == '\r' || Value[i] == '\n') {
            Add(Value.substr(start, i - start));
            // A CR LF pair counts as one break. In a CR LF LF b, the first pair ends a, the next
            // LF yields an empty line, and b is the unfinished rest.
            if (Value[i] == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A last line without a break is still added, while text that ends in a break leaves nothing
    // here.
    if (start < Value.size()) Add(Value.substr(start));
}

String TStrings::GetDelimitedText() const {
    String out;
    for (int i = 0; i < GetCount(); ++i) {
        const String s = Get(i);
        // A lone empty item is quoted because the output would otherwise look like an empty list.
        // Among several items the delimiters already show it.
        const bool quote = s.empty() ? GetCount() == 1
                                     : std::any_of(s.begin(), s.end(), [&](char c) {
                                           // The cast matters: UTF-8 bytes from 0x80 up could be
                                           // negative as plain char and would pass for blanks.
                                           return c == FQuoteChar || c == FDelimiter ||
                                                  (!FStrictDelimiter && static_cast<unsigned char>(c) <= ' ');
                                       });
        if (i) out += FDelimiter;
        if (quote) {
            out += FQuoteChar;
            for (char c : s) {
                // An inner quote is doubled so the reader can tell it from the closing one: say
                // "x" is written as "say ""x""".
                if (c == FQuoteChar) out += FQuoteChar;
                out += c;
            }
            out += FQuoteChar;
        } else {
            out += s;
        }
    }
    return out;
}

void TStrings::SetDelimitedText(const String& Value) {
    TUpdateGuard<TStrings> update(*this);
    Clear();
    size_t i = 0;
    const size_t n = Value.size();
    auto isBlank = [&](char c) { return !FStrictDelimiter && static_cast<unsigned char>(c) <= ' '; };
    while (i < n && isBlank(Value[i])) ++i;
    // Outside strict mode a run of blanks separates items as well as the delimiter does. The text
    // a, "b,c" d yields a, then b,c from within the quotes, then d.
    while (i < n) {
        String item;
        if (Value[i] == FQuoteChar) {
            ++i;
            while (i < n) {
                if (Value[i] == FQuoteChar) {
                    // Two quotes in a row stand for one literal quote; a single one closes the
                    // item. Without a closing quote the item runs to the end of the text.
                    if (i + 1 < n && Value[i + 1] == FQuoteChar) {
                        item += FQuoteChar;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Value[i++];
            }
        } else {
            while (i < n && Value[i] != FDelimiter && !isBlank(Value[i])) item += Value[i++];
        }
        Add(item);
        while (i < n && isBlank(Value[i])) ++i;
        if (i < n && Value[i] == FDelimiter) {
            ++i;
            // A delimiter as the very last character announces one more, empty item, so a, gives
            // two items. The loop would end without adding it.
            if (i == n) Add(String());
            while (i < n && isBlank(Value[i])) ++i;
        }
    }
}

String TStrings::GetCommaText() const { return GetDelimitedText(); }

void TStrings::SetCommaText(const String& Value) { SetDelimitedText(Value); }

String TStrings::GetName(int Index) const {
    const String s = Get(Index);
    const size_t p = s.find('=');
    return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::GetValue(const String& Name) const {
    const int i = IndexOfName(Name);
    // A missing name and a name with an empty value both give an empty string; IndexOfName tells
    // them apart.
    return i < 0 ? String() : GetValueFromIndex(i);
}

String TStrings::GetValueFromIndex(int Index) const {
    const String s = Get(Index);
    const size_t p = s.find('=');
    return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValue(const String& Name, const String& Value) {
    const int i = IndexOfName(Name);
    if (Value.empty()) {
        // Setting an empty value removes the line, so a name with nothing after the equals sign
        // cannot be stored this way.
        if (i >= 0) Delete(i);
    } else if (i < 0) {
        Add(Name + "=" + Value);
    } else {
        Put(i, Name + "=" + Value);
    }
}

void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // The count drops before the hook is called, so Changed already finds zero and can notify.
    // Inner calls of a nested update do nothing more, and a surplus call is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::SaveToFile(const String& FileName) const {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
    // Loading starts at the stream's current position, so a caller can place a text after other
    // data, but it takes everything up to the end.
    const int64_t size = Stream->GetSize() - Stream->GetPosition();
    String text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!text.empty()) Stream->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    // A leading UTF-8 byte order mark is dropped, or it would become part of the first line.
    // SaveToStream does not write one.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
    const String text = GetText();
    if (!text.empty()) Stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// --- TStringList ----------------------------------------------------------------------------
TStringList::~TStringList() {
    // Handlers are removed before owned objects are destroyed, so a notification caused by an
    // object's destructor reaches nobody.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (Item& i : FList) delete i.Obj;
}

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
}

String TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].S;
}

void TStringList::Put(int Index, const String& S) {
    // Free placement of a text would break the order on which the binary search in Find depends;
    // Insert refuses for the same reason.
    if (FSorted) throw EStringListError(SSortedListError);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].S = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Obj;
}

void TStringList::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Obj = AObject;
    Changed();
}

int TStringList::Add(const String& S) {
    if (!FSorted) {
        InsertItem(GetCount(), S, nullptr);
        return GetCount() - 1;
    }
    int index;
    // Find sets the index in both cases: the matching entry, or the place where the text keeps the
    // order. Duplicates are checked only in sorted lists.
    if (Find(S, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EStringListError(SDuplicateString);
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Insert(int Index, const String& S) {
    if (FSorted) throw EStringListError(SSortedListError);
    // An index equal to the count is allowed and appends.
    if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
    InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    TObject* obj = FList[static_cast<size_t>(Index)].Obj;
    // The item leaves the list before its object is freed, so code run by that destructor does not
    // find a dangling pointer here.
    FList.erase(FList.begin() + Index);
    if (FOwnsObjects) delete obj;
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    std::vector<Item> old;
    // Emptying the list by a swap means it is already empty while the owned objects are being
    // destroyed.
    old.swap(FList);
    if (FOwnsObjects)
        for (Item& i : old) delete i.Obj;
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    // Whole items are swapped, so text and object stay together and one edit is reported.
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

int TStringList::IndexOf(const String& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

void TStringList::SetCaseSensitive(bool v) {
    if (v == GetCaseSensitive()) return;
    // The flag has to change before sorting, because Sort compares by it.
    TStrings::SetCaseSensitive(v);
    if (FSorted) Sort();
}

bool TStringList::Find(const String& S, int& Index) const {
    int lo = 0, hi = GetCount() - 1;
    bool found = false;
    // Searching e in b d f tests d, then f, and ends with index 2, the insertion point. The result
    // has meaning only if the list is ordered by CompareStrings.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FList[static_cast<size_t>(mid)].S, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // When duplicates are accepted the search goes on to the left and ends at the
                // first equal item: c in a c c e gives 1. Otherwise this ends the loop at once.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::Sort() {
    CustomSort([](TStringList* l, int a, int b) { return l->CompareStrings(l->FList[a].S, l->FList[b].S); });
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& Compare) {
    if (GetCount() < 2) return;
    Changing();
    // Indexes are sorted instead of items because Compare receives positions in FList, which must
    // stay still meanwhile. For c a b the order becomes 1 2 0, from which a b c is built.
    std::vector<int> order(FList.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable sorting keeps items that compare equal in their previous order. Compare has to be
    // consistent and must not alter the list.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FList.size());
    for (int i : order) sorted.push_back(FList[static_cast<size_t>(i)]);
    FList.swap(sorted);
    Changed();
}

void TStringList::Changing() {
    if (GetUpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    // While an update is open single edits stay silent; the outermost EndUpdate comes back here
    // once the count is zero.
    if (GetUpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating) Changing();
    else Changed();
}

}  // namespace vesk
