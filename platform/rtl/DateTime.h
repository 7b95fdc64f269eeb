// TDateTime: days since 1899-12-30 with the time of day as the fraction.
#pragma once

#include "platform/rtl/Types.h"

namespace vesk {

struct TDateTime {
    double Value = 0;
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double v) : Value(v) {}
    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.Value == b.Value; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.Value <=> b.Value; }
};

TDateTime EncodeDate(int year, int month, int day);               // EConvertError when invalid
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
TDateTime Now();
TDateTime Date();

// Formats with yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s, zzz; other characters are copied.
String FormatDateTime(const String& format, TDateTime dt);

// Text forms: dates "yyyy-mm-dd", times "hh:nn:ss", both "yyyy-mm-dd hh:nn:ss".
inline constexpr const char* ShortDateFormat = "yyyy-mm-dd";
inline constexpr const char* LongTimeFormat = "hh:nn:ss";
String DateToStr(TDateTime dt);
String TimeToStr(TDateTime dt);
String DateTimeToStr(TDateTime dt);  // the time is left out when it is midnight
bool TryStrToDateTime(const String& s, TDateTime& out);  // any of the three forms, also "T" between
bool TryStrToDate(const String& s, TDateTime& out);
bool TryStrToTime(const String& s, TDateTime& out);
TDateTime StrToDateTime(const String& s);
TDateTime StrToDate(const String& s);
TDateTime StrToTime(const String& s);

}  // namespace vesk
