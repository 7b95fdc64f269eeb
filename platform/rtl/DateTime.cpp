/*
 * Converts between calendar dates, clock times, text and TDateTime values. Encoding checks the
 * ranges, then turns a date into a day number and a time into a fraction of a day. Decoding goes
 * through Split, which settles the day and the millisecond together, so DecodeDate and DecodeTime
 * agree on a value that rounds up to midnight. Formatting decodes first and then walks the
 * pattern, while parsing scans the numbers and leaves the range checks to the Try encoders.
 * Failure is a false result from the Try functions and an EConvertError from their counterparts.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
// Counts years from March, so a leap day is the last day of its year and the month lengths follow
// one formula. Month and day must already be valid, as TryEncodeDate ensures.
int64_t DaysFromCivil(int y, int m, int d) {
    // proleptic Gregorian, days since 0001-01-01 (day 0)
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, which keeps yoe within 0
    // to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // For 30 December m + -3 is 9, (153 * 9 + 2) / 5 is 275, and adding 29 gives day 304 counted
    // from 1 March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 based, shifted to 0001-01-01
}

// Day number of 1899-12-30, day zero of TDateTime.
const int64_t kDelta = DaysFromCivil(1899, 12, 30);

// Inverse of DaysFromCivil; both must use the same 306 day shift or dates would not survive a
// round trip.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The last term matters only on the final day of a 400-year era, 29 February: without it
    // 146000 / 365 would give year 400 instead of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp is 0 for March, so 10 and 11 are January and February, which belong to the next calendar
    // year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Milliseconds of the day, rounded, with the day adjusted when rounding reaches midnight.
void Split(TDateTime dt, int64_t& day, int64_t& msOfDay) {
    const double whole = std::floor(dt.Value);
    int64_t ms = std::llround((dt.Value - whole) * 86400000.0);
    day = static_cast<int64_t>(whole);
    // A fraction of 0.9999999999 rounds to 86400000 ms, which becomes 0 ms of the following day;
    // otherwise DecodeTime would return hour 24.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++day;
    }
    msOfDay = ms;
}
}  // namespace

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return days[m - 1] + (m == 2 && IsLeapYear(y));
}

bool TryEncodeDate(int y, int m, int d, TDateTime& out) {
    // DaysInMonth rejects 30 February and the like. On failure out keeps its old value.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    out = TDateTime(static_cast<double>(DaysFromCivil(y, m, d) - kDelta));
    return true;
}

bool TryEncodeTime(int h, int n, int s, int ms, TDateTime& out) {
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
    // 18:00 is 64800000 / 86400000 = 0.75. The result stays below 1, so it can be added to a whole
    // date without changing the day.
    out = TDateTime((((h * 60.0 + n) * 60.0 + s) * 1000.0 + ms) / 86400000.0);
    return true;
}

TDateTime EncodeDate(int y, int m, int d) {
    TDateTime r;
    if (!TryEncodeDate(y, m, d, r)) throw EConvertError("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int h, int n, int s, int ms) {
    TDateTime r;
    if (!TryEncodeTime(h, n, s, ms, r)) throw EConvertError("Invalid argument to time encode");
    return r;
}

void DecodeDate(TDateTime dt, int& y, int& m, int& d) {
    int64_t day, ms;
    Split(dt, day, ms);
    CivilFromDays(day + kDelta, y, m, d);
}

void DecodeTime(TDateTime dt, int& h, int& n, int& s, int& msec) {
    int64_t day, ms;
    Split(dt, day, ms);
    h = static_cast<int>(ms / 3600000);
    n = static_cast<int>(ms / 60000 % 60);
    s = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const double unixDays = duration<double>(now.time_since_epoch()).count() / 86400.0;
    // local time offset
    const time_t t = system_clock::to_time_t(now);
    struct tm local {};
    localtime_r(&t, &local);
    // 25569 is the day number of 1970-01-01 counted from 1899-12-30. tm_gmtoff is in seconds east
    // of UTC, so two hours ahead adds 7200 / 86400.
    return TDateTime(unixDays + 25569.0 + static_cast<double>(local.tm_gmtoff) / 86400.0);
}

TDateTime Date() { return TDateTime(std::floor(Now().Value)); }

String FormatDateTime(const String& f, TDateTime dt) {
    int y, m, d, h, n, s, ms;
    DecodeDate(dt, y, m, d);
    DecodeTime(dt, h, n, s, ms);
    String out;
    auto two = [](int v) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v);
        return String(b);
    };
    for (size_t i = 0; i < f.size();) {
        // Length of the run of one letter starting at i, ignoring case; c must be lower case.
        auto run = [&](char c) {
            size_t k = i;
            while (k < f.size() && (f[k] | 0x20) == c) ++k;
            return k - i;
        };
        const char c = static_cast<char>(f[i] | 0x20);
        size_t len = (c >= 'a' && c <= 'z') ? run(c) : 1;
        switch (c) {
            case 'y': {
                char b[8];
                // One or two letters give 24 for 2024, three or more give 2024.
                if (len <= 2) std::snprintf(b, sizeof b, "%02d", y % 100);
                else std::snprintf(b, sizeof b, "%04d", y);
                out += b;
                break;
            }
            case 'm': out += len >= 2 ? two(m) : std::to_string(m); break;
            case 'd': out += len >= 2 ? two(d) : std::to_string(d); break;
            case 'h': out += len >= 2 ? two(h) : std::to_string(h); break;
            case 'n': out += len >= 2 ? two(n) : std::to_string(n); break;
            case 's': out += len >= 2 ? two(s) : std::to_string(s); break;
            case 'z': {
                char b[8];
                std::snprintf(b, sizeof b, len >= 3 ? "%03d" : "%d", ms);
                out += b;
                break;
            }
            // Copies from f rather than from c, so the original case is kept.
            default: out.append(f, i, len); break;
        }
        i += len;
    }
    return out;
}

String DateToStr(TDateTime dt) { return FormatDateTime(ShortDateFormat, dt); }
String TimeToStr(TDateTime dt) { return FormatDateTime(LongTimeFormat, dt); }

String DateTimeToStr(TDateTime dt) {
    int64_t day, ms;
    // Tests the rounded milliseconds, so a value just short of midnight prints as the next date
    // alone.
    Split(dt, day, ms);
    return ms == 0 ? DateToStr(dt) : DateToStr(dt) + " " + TimeToStr(dt);
}

namespace {
bool ParseDate(const String& s, TDateTime& out) {
    int y, m, d;
    char tail;
    // The extra %c catches trailing text: "2024-03-05x" yields 4 conversions and is refused.
    if (std::sscanf(s.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
    return TryEncodeDate(y, m, d, out);
}

bool ParseTime(const String& s, TDateTime& out) {
    int h, n, sec = 0, ms = 0;
    char tail;
    int got = std::sscanf(s.c_str(), "%d:%d:%d.%d%c", &h, &n, &sec, &ms, &tail);
    if (got == 4) return TryEncodeTime(h, n, sec, ms, out);
    // Scans again without the fraction, so that tail can catch leftovers after the seconds, and
    // then once more for hours and minutes alone.
    got = std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &n, &sec, &tail);
    if (got == 3 || (got == 2 && std::sscanf(s.c_str(), "%d:%d%c", &h, &n, &tail) == 2)) {
        if (got == 2) sec = 0;
        return TryEncodeTime(h, n, sec, 0, out);
    }
    return false;
}
}  // namespace

bool TryStrToDate(const String& s, TDateTime& out) { return ParseDate(Trim(s), out); }
bool TryStrToTime(const String& s, TDateTime& out) { return ParseTime(Trim(s), out); }

bool TryStrToDateTime(const String& text, TDateTime& out) {
    const String s = Trim(text);
    const size_t sep = s.find_first_of(" T");
    if (sep == String::npos) {
        // "12:30" fails as a date after one number and is then tried as a time, which lands on day
        // zero.
        if (ParseDate(s, out)) return true;
        return ParseTime(s, out);
    }
    TDateTime d, t;
    if (!ParseDate(s.substr(0, sep), d) || !ParseTime(Trim(s.substr(sep + 1)), t)) return false;
    out = TDateTime(d.Value + (d.Value < 0 ? -t.Value : t.Value));
    return true;
}

TDateTime StrToDate(const String& s) {
    TDateTime r;
    if (!TryStrToDate(s, r)) throw EConvertError(Format(SInvalidDate, s));
    return r;
}

TDateTime StrToTime(const String& s) {
    TDateTime r;
    if (!TryStrToTime(s, r)) throw EConvertError(Format(SInvalidTime, s));
    return r;
}

TDateTime StrToDateTime(const String& s) {
    TDateTime r;
    if (!TryStrToDateTime(s, r)) throw EConvertError(Format(SInvalidDateTime, s));
    return r;
}

}  // namespace vesk
