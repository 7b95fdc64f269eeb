// TStrings and TStringList: lists of texts with an object each.
#pragma once

#include <vector>

#include "platform/classes/Persistent.h"

namespace vesk {

class TStream;

// Consulted when a sorted list adds a text it already holds: dupIgnore returns the existing index,
// dupAccept inserts ahead of the equal items, and dupError throws.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// A descendant has to supply GetCount, Get, Insert, Delete and Clear. The other methods have
// working defaults built on these, which it may override where its storage allows something
// quicker.
class TStrings : public TPersistent {
    VESK_CLASS(TStrings, TPersistent)
public:
    // --- the storage a descendant supplies ---
    virtual int GetCount() const = 0;
    virtual String Get(int Index) const = 0;
    // The default deletes and reinserts the line, so storage that can replace a text in place
    // should override it.
    virtual void Put(int Index, const String& S);
    virtual TObject* GetObject(int Index) const;
    // Does nothing by default; override it together with GetObject to keep objects.
    virtual void PutObject(int Index, TObject* AObject);
    virtual void Insert(int Index, const String& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    // --- operations built on it ---
    String operator[](int Index) const { return Get(Index); }
    String GetString(int Index) const { return Get(Index); }
    virtual int Add(const String& S);
    int AddObject(const String& S, TObject* AObject);
    void InsertObject(int Index, const String& S, TObject* AObject);
    // Appends texts and object pointers without clearing first, unlike Assign and SetStrings.
    void AddStrings(const TStrings* Strings);
    void Assign(TPersistent* Source) override;
    // The lines are streamed as the defined property "Strings", a list of strings.
    void DefineProperties(TFiler* Filer) override;
    void SetStrings(const std::vector<String>& items);
    std::vector<String> ToVector() const;
    bool Equals(const TStrings* Strings) const;
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const String& S) const;  // case-insensitive unless CaseSensitive
    int IndexOfName(const String& Name) const;
    // Compares pointers and returns the first match, or -1.
    int IndexOfObject(const TObject* AObject) const;

    virtual String GetText() const;  // lines joined, each ending in the line break
    virtual void SetText(const String& Value);
    String GetCommaText() const;
    void SetCommaText(const String& Value);
    // Quotes items where needed so that SetDelimitedText can split them again under the same
    // delimiter, quote and strict settings.
    String GetDelimitedText() const;
    void SetDelimitedText(const String& Value);
    char GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(char c) { FDelimiter = c; }
    char GetQuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char c) { FQuoteChar = c; }
    bool GetStrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool v) { FStrictDelimiter = v; }
    String GetName(int Index) const;
    String GetValue(const String& Name) const;
    void SetValue(const String& Name, const String& Value);
    String GetValueFromIndex(int Index) const;
    bool GetCaseSensitive() const { return FCaseSensitive; }
    virtual void SetCaseSensitive(bool v) { FCaseSensitive = v; }

    // Calls nest, and each needs its own EndUpdate, also when an exception leaves the block;
    // otherwise the list stays silent.
    void BeginUpdate();
    void EndUpdate();
    int GetUpdateCount() const { return FUpdateCount; }

    virtual void LoadFromFile(const String& FileName);
    virtual void SaveToFile(const String& FileName) const;
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream) const;

protected:
    // Called only when the update count leaves zero or returns to it, not for nested calls.
    virtual void SetUpdateState(bool Updating) { (void)Updating; }
    int CompareStrings(const String& a, const String& b) const;
    [[noreturn]] void Error(const char* Msg, int Data) const;

private:
    int FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
    // When false, blanks and control characters also separate items on reading and force quotes on
    // writing.
    bool FStrictDelimiter = false;
    bool FCaseSensitive = false;
};

// Keeps the items in a vector, so access by index is direct while inserting or deleting shifts
// everything behind. Once sorted, it places new texts itself and refuses Insert and Put.
class TStringList : public TStrings {
    VESK_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    int GetCount() const override { return static_cast<int>(FList.size()); }
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const String& S) const override;
    void SetCaseSensitive(bool v) override;

    // Sorted lists keep their order by the comparison of IndexOf; Find answers the position.
    bool GetSorted() const { return FSorted; }
    // Turning this on sorts the existing items at once; turning it off leaves them in their
    // current order.
    void SetSorted(bool Value);
    TDuplicates GetDuplicates() const { return FDuplicates; }
    // Affects later additions only: duplicates already in the list stay.
    void SetDuplicates(TDuplicates v) { FDuplicates = v; }
    // Returns whether the text is present and sets Index even when it is not, to the place where
    // it belongs. Call it on a sorted list.
    bool Find(const String& S, int& Index) const;
    virtual void Sort();
    // Compare gets two indexes into the list and answers below, at or above zero, so it can weigh
    // objects as well as texts.
    void CustomSort(const std::function<int(TStringList* List, int Index1, int Index2)>& Compare);
    // Frees the objects with the list (and when items are deleted).
    bool GetOwnsObjects() const { return FOwnsObjects; }
    // With ownership on, an object must not be freed elsewhere or stored under two items, since
    // each item deletes its own.
    void SetOwnsObjects(bool v) { FOwnsObjects = v; }

    // Called after an edit, with the list already in its new state.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    // Checks neither the index nor the sort order; Add and Insert settle both before calling it.
    void InsertItem(int Index, const String& S, TObject* AObject);

private:
    // Text and object travel as one value, so sorting and swapping cannot separate them.
    struct Item {
        String S;
        TObject* Obj = nullptr;
    };
    void CheckIndex(int Index) const;
    std::vector<Item> FList;
    bool FSorted = false;
    bool FOwnsObjects = false;
    TDuplicates FDuplicates = dupIgnore;
};

}  // namespace vesk
