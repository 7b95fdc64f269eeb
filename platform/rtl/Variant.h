// Variant: an unassigned value, null, a Boolean, an integer, a float, a text, a date-time or an
// array of variants. Conversions follow the platform: null converts to nothing and raises
// EVariantError; texts convert to numbers when they read as numbers.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace vesk {

enum TVarType { varEmpty, varNull, varBoolean, varInt64, varDouble, varString, varDate, varArray };

class Variant {
public:
    struct NullTag {};

    Variant() = default;
    Variant(NullTag) : FValue(NullTag{}) {}
    Variant(bool v) : FValue(v) {}
    Variant(int v) : FValue(static_cast<int64_t>(v)) {}
    Variant(long v) : FValue(static_cast<int64_t>(v)) {}
    Variant(long long v) : FValue(static_cast<int64_t>(v)) {}
    Variant(unsigned v) : FValue(static_cast<int64_t>(v)) {}
    Variant(double v) : FValue(v) {}
    Variant(const char* v) : FValue(String(v ? v : "")) {}
    Variant(String v) : FValue(std::move(v)) {}
    Variant(TDateTime v) : FValue(v) {}
    Variant(std::vector<Variant> items);

    static Variant Null() { return Variant(NullTag{}); }

    TVarType VarType() const;
    bool IsEmpty() const { return FValue.index() == 0; }
    bool IsNull() const { return FValue.index() == 1; }
    bool IsEmptyOrNull() const { return FValue.index() <= 1; }
    bool IsArray() const { return VarType() == varArray; }
    bool IsNumeric() const;

    bool AsBoolean() const;
    int64_t AsInt64() const;
    int AsInteger() const;
    double AsFloat() const;
    String AsString() const;  // empty and null give ""
    TDateTime AsDateTime() const;
    const std::vector<Variant>& AsArray() const;

    int ArrayHighBound() const { return IsArray() ? static_cast<int>(AsArray().size()) - 1 : -1; }
    const Variant& operator[](int i) const { return AsArray().at(static_cast<size_t>(i)); }

    // Same type and value (texts case-sensitive); numbers of different kinds compare by value.
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    using Array = std::shared_ptr<const std::vector<Variant>>;
    std::variant<std::monostate, NullTag, bool, int64_t, double, String, TDateTime, Array> FValue;
};

inline Variant Null() { return Variant::Null(); }
inline Variant Unassigned() { return Variant(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool VarIsClear(const Variant& v) { return v.IsEmptyOrNull(); }
Variant VarArrayOf(std::vector<Variant> items);
String VarToStr(const Variant& v);

}  // namespace vesk
