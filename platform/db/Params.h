// Query parameters: named values bound into a statement, never pasted into its text.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Variant.h"

namespace vesk {

class TParam {
public:
    explicit TParam(String AName) : FName(std::move(AName)) {}
    // Empty for a positional parameter ("?").
    const String& GetName() const { return FName; }
    const Variant& GetValue() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }
    void SetAsString(const String& v) { FValue = v; }
    void SetAsInteger(int64_t v) { FValue = static_cast<long long>(v); }
    void SetAsFloat(double v) { FValue = v; }
    void Clear() { FValue = Variant::Null(); }
    bool IsNull() const { return FValue.IsEmptyOrNull(); }

private:
    String FName;
    Variant FValue = Variant::Null();
};

class TParams {
public:
    int GetCount() const { return static_cast<int>(FItems.size()); }
    TParam* GetItem(int Index) const;
    TParam* operator[](int Index) const { return GetItem(Index); }
    TParam* Add(const String& Name);
    TParam* FindParam(const String& Name) const;  // case-insensitive; nullptr when absent
    TParam* ParamByName(const String& Name) const;  // EDatabaseError when absent
    void Clear() { FItems.clear(); }
    // The parameters of an SQL text in order (":name", "@name", "$name", "?"), keeping the
    // values of parameters that keep their name.
    void ParseSQL(const String& SQL);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

}  // namespace vesk
