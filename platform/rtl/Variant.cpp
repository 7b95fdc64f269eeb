/*
 * Converts the value a Variant holds to the type a caller asks for, and raises EVariantError where
 * no conversion applies. The conversions switch on VarType, so std::get runs in the case that
 * matches the stored alternative. AsInteger narrows the result of AsInt64, AsDateTime goes through
 * AsFloat for numbers, and operator== uses AsFloat to compare numbers of different kinds.
 * Conversions leave the stored value as it was.
 */
#include "platform/rtl/Variant.h"

#include <cmath>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// The items sit behind a shared pointer to a const vector, so copies of an array variant share one
// list that cannot change under them.
Variant::Variant(std::vector<Variant> items) : FValue(std::make_shared<const std::vector<Variant>>(std::move(items))) {}

Variant VarArrayOf(std::vector<Variant> items) { return Variant(std::move(items)); }

// The cast relies on TVarType listing its values in the same order as the alternatives of FValue;
// a new type must go into both at the same position.
TVarType Variant::VarType() const { return static_cast<TVarType>(FValue.index()); }

bool Variant::IsNumeric() const {
    // Dates do not count as numeric here, although operator== does compare them with numbers.
    const TVarType t = VarType();
    return t == varInt64 || t == varDouble || t == varBoolean;
}

static EVariantError CastError() { return EVariantError(SInvalidVarCast); }

bool Variant::AsBoolean() const {
    switch (VarType()) {
        case varBoolean: return std::get<bool>(FValue);
        case varInt64: return std::get<int64_t>(FValue) != 0;
        case varDouble: return std::get<double>(FValue) != 0;
        case varString: {
            const String& s = std::get<String>(FValue);
            // "-1" is accepted because true converts to -1 as a number.
            if (SameText(s, STextTrue) || s == "-1" || s == "1") return true;
            if (SameText(s, STextFalse) || s == "0") return false;
            throw EVariantError(Format(SInvalidBoolean, s));
        }
        default: throw CastError();
    }
}

int64_t Variant::AsInt64() const {
    switch (VarType()) {
        case varBoolean: return std::get<bool>(FValue) ? -1 : 0;
        case varInt64: return std::get<int64_t>(FValue);
        case varDouble: {
            const double d = std::get<double>(FValue);
            // The limit lies just under 2^63, about 9.22e18, so llround stays within int64_t. NaN
            // and infinities are refused first.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw CastError();
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            return std::llround(d);
        }
        // The cast drops the fraction, which holds the time of day: 45000.75 gives 45000, with no
        // rounding up.
        case varDate: return static_cast<int64_t>(std::get<TDateTime>(FValue).Value);
        case varString: {
            int64_t v;
            const String& s = std::get<String>(FValue);
            // The integer reading comes first because a double cannot hold every integer above
            // 2^53 exactly. Text with a fraction falls through to the float reading and is
            // rounded.
            if (TryStrToInt64(s, v)) return v;
            double d;
            if (TryStrToFloat(s, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return std::llround(d);
            throw EVariantError(Format(SInvalidInteger, s));
        }
        default: throw CastError();
    }
}

int Variant::AsInteger() const {
    const int64_t v = AsInt64();
    // Values outside 32 bits raise an error instead of being cut off: 2147483648 is refused.
    if (v < INT32_MIN || v > INT32_MAX) throw CastError();
    return static_cast<int>(v);
}

double Variant::AsFloat() const {
    switch (VarType()) {
        case varBoolean: return std::get<bool>(FValue) ? -1.0 : 0.0;
        case varInt64: return static_cast<double>(std::get<int64_t>(FValue));
        case varDouble: return std::get<double>(FValue);
        case varDate: return std::get<TDateTime>(FValue).Value;
        case varString: {
            double d;
            if (TryStrToFloat(std::get<String>(FValue), d)) return d;
            throw EVariantError(Format(SInvalidFloat, std::get<String>(FValue)));
        }
        default: throw CastError();
    }
}

String Variant::AsString() const {
    switch (VarType()) {
        case varEmpty:
        case varNull: return {};
        case varBoolean: return std::get<bool>(FValue) ? STextTrue : STextFalse;
        case varInt64: return IntToStr(std::get<int64_t>(FValue));
        case varDouble: return FloatToStr(std::get<double>(FValue));
        case varString: return std::get<String>(FValue);
        case varDate: return DateTimeToStr(std::get<TDateTime>(FValue));
        case varArray: throw CastError();
    }
    return {};
}

TDateTime Variant::AsDateTime() const {
    switch (VarType()) {
        case varDate: return std::get<TDateTime>(FValue);
        // A number is taken directly as the day count inside TDateTime.
        case varInt64:
        case varDouble: return TDateTime(AsFloat());
        case varString: {
            TDateTime d;
            if (TryStrToDateTime(std::get<String>(FValue), d)) return d;
            throw EVariantError(Format(SInvalidDateTime, std::get<String>(FValue)));
        }
        default: throw CastError();
    }
}

const std::vector<Variant>& Variant::AsArray() const {
    // The reference returned below points into the shared list, so it stays valid only while some
    // variant still holds that list.
    if (VarType() != varArray) throw CastError();
    return *std::get<Array>(FValue);
}

bool Variant::operator==(const Variant& o) const {
    const TVarType a = VarType(), b = o.VarType();
    // Arrays compare item by item through this same operator, so nested arrays work too. Two nulls
    // are equal, as are two empty values, but null and empty differ.
    if (a == b) {
        switch (a) {
            case varEmpty:
            case varNull: return true;
            case varBoolean: return std::get<bool>(FValue) == std::get<bool>(o.FValue);
            case varInt64: return std::get<int64_t>(FValue) == std::get<int64_t>(o.FValue);
            case varDouble: return std::get<double>(FValue) == std::get<double>(o.FValue);
            case varString: return std::get<String>(FValue) == std::get<String>(o.FValue);
            case varDate: return std::get<TDateTime>(FValue) == std::get<TDateTime>(o.FValue);
            case varArray: return AsArray() == o.AsArray();
        }
    }
    // Booleans are left out, so true does not equal -1 although it converts to it. Integer 1
    // equals 1.0, while integer 1 and the text "1" differ.
    const auto numeric = [](TVarType t) { return t == varInt64 || t == varDouble || t == varDate; };
    if (numeric(a) && numeric(b)) return AsFloat() == o.AsFloat();
    return false;
}

// AsString raises an error for an array; this gives an empty text instead.
String VarToStr(const Variant& v) { return v.IsArray() ? String() : v.AsString(); }

}  // namespace vesk
