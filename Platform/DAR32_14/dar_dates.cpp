/*
 * Converts between seconds counted from 1904, calendar fields and text. Both directions pass
 * through a day number relative to 1970, so days_from_civil and civil_from_days have to stay exact
 * inverses, and kEpochDays bridges the two starting points. The readers walk the input with a
 * text_cursor bounded by the given length and write to the output only after the range checks have
 * passed. The formatters turn the seconds into fields first and then print them with the fixed
 * English names.
 */
#include "Platform/DAR32_14/dar_dates.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Days from 1 January 1970 of a proleptic Gregorian date (month 1..12).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so the leap day falls at its end and January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, from March: 0 for March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Undoes days_from_civil. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of it, day
// 306 from March, hence month 1, day 1, and 369 + 1600 + 1 = 1970.
void civil_from_days(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp + (mp < 10 ? 3 : -9);
    *y = yoe + era * 400 + (*m <= 2);
}

// Negative, -24107, since 1904 lies before 1970: subtracting it moves a day number to the 1904
// count, adding it moves back.
const int64_t kEpochDays = days_from_civil(1904, 1, 1);

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// A view of text that need not end in a zero byte: each read tests the end first, and a failed
// read may already have moved p.
struct text_cursor {
    const char* p;
    const char* end;
    bool at_end() const { return p >= end; }
    void skip_blanks() {
        while (!at_end() && (*p == ' ' || *p == '\t' || *p == ','))
            ++p;
    }
    // Digits past max_digits stay unread: with a limit of 2, "2026" gives 20 and leaves "26", so
    // the caller's separator test then fails.
    bool number(int* out, int max_digits) {
        int n = 0, digits = 0;
        while (!at_end() && std::isdigit(static_cast<unsigned char>(*p)) && digits < max_digits) {
            n = n * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        *out = n;
        return digits > 0;
    }
    bool word(char* out, size_t size) {
        size_t n = 0;
        while (!at_end() && std::isalpha(static_cast<unsigned char>(*p))) {
            // A long word is cut to fit out but consumed whole, so reading goes on after it.
            if (n + 1 < size) out[n++] = *p;
            ++p;
        }
        out[n] = 0;
        return n > 0;
    }
};

// A month name or its first three letters, any case; 0 when none.
int month_of(const char* word) {
    const size_t n = std::strlen(word);
    if (n < 3) return 0;
    // Any beginning of three or more letters matches, so "Sept" gives 9.
    for (int i = 0; i < 12; ++i)
        if (n <= std::strlen(kMonthNames[i]) && strncasecmp(word, kMonthNames[i], n) == 0) return i + 1;
    return 0;
}

bool is_day_name(const char* word) {
    const size_t n = std::strlen(word);
    if (n < 3) return false;
    for (const char* day : kDayNames)
        if (n <= std::strlen(day) && strncasecmp(word, day, n) == 0) return true;
    return false;
}

bool valid_date(int y, int m, int d) {
    return y >= 1904 && y <= 2040 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

} // namespace

void get_date_time(uint32_t* seconds) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The count is built from local clock fields, so it follows the wall clock, including its
    // jumps for daylight saving.
    localtime_r(&now, &local);
    DateTimeRec date{static_cast<int16_t>(local.tm_year + 1900),
                     static_cast<int16_t>(local.tm_mon + 1),
                     static_cast<int16_t>(local.tm_mday),
                     static_cast<int16_t>(local.tm_hour),
                     static_cast<int16_t>(local.tm_min),
                     static_cast<int16_t>(local.tm_sec),
                     0};
    date_to_seconds(&date, seconds);
}

// Zero gives 1 January 1904 at midnight, day_of_week 6, a Friday.
void seconds_to_date(uint32_t seconds, DateTimeRec* out) {
    const int64_t days = seconds / kSecondsPerDay + kEpochDays;
    int64_t y = 0, m = 0, d = 0;
    civil_from_days(days, &y, &m, &d);
    const int64_t in_day = seconds % kSecondsPerDay;
    out->year = static_cast<int16_t>(y);
    out->month = static_cast<int16_t>(m);
    out->day = static_cast<int16_t>(d);
    out->hour = static_cast<int16_t>(in_day / 3600);
    out->minute = static_cast<int16_t>(in_day / 60 % 60);
    out->second = static_cast<int16_t>(in_day % 60);
    // 1 January 1970 was a Thursday (day 5).
    out->day_of_week = static_cast<int16_t>(((days % 7) + 7 + 4) % 7 + 1);
}

void date_to_seconds(const DateTimeRec* date, uint32_t* seconds) {
    int64_t month0 = date->month - 1;
    // Division rounded down, so months below 1 carry backwards: month 0 gives month0 -1, which is
    // December of the year before.
    int64_t year = date->year + (month0 >= 0 ? month0 / 12 : (month0 - 11) / 12);
    month0 = ((month0 % 12) + 12) % 12;
    // The day is simply added to the first of the month, so 32 January comes out as 1 February and
    // day 0 as the last day of the month before.
    const int64_t days = days_from_civil(year, month0 + 1, 1) + (date->day - 1) - kEpochDays;
    // Summed in 64 bits and then pinned: a moment before 1904 gives 0, one past the 32-bit range
    // gives the largest count.
    const int64_t total =
        days * kSecondsPerDay + int64_t(date->hour) * 3600 + int64_t(date->minute) * 60 + date->second;
    *seconds = total < 0 ? 0 : total > int64_t(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(total);
}

void get_date_format(DateFormat* out) {
    out->order = 0;
    out->separator = '/';
}

int16_t text_to_date(const char* text, int32_t length, const DateFormat* format, int32_t* used,
                     DateTimeRec* out) {
    (void)format;
    text_cursor c{text, text + (length > 0 ? length : 0)};
    c.skip_blanks();
    int y = 0, m = 0, d = 0;
    char word[16];
    const char* start = c.p;
    if (c.word(word, sizeof word)) {
        // A leading day name is skipped without being compared with the date; commas count as
        // blanks, so "Thu, Dec 17, 2026" reads as month, day, year.
        if (is_day_name(word)) {
            c.skip_blanks();
            if (!c.word(word, sizeof word)) return 0;
        }
        m = month_of(word);
        c.skip_blanks();
        if (m == 0 || !c.number(&d, 2)) return 0;
        c.skip_blanks();
        if (!c.number(&y, 4)) return 0;
    } else {
        c.p = start;
        int a = 0, b = 0, e = 0;
        if (!c.number(&a, 4) || c.at_end() || std::strchr("/-.", *c.p) == nullptr) return 0;
        // The second separator must equal the first: "12/17-2026" is refused.
        const char separator = *c.p++;
        if (!c.number(&b, 2) || c.at_end() || *c.p != separator) return 0;
        ++c.p;
        if (!c.number(&e, 4)) return 0;
        // A first number above 31 can be neither month nor day, so 2026-12-17 is taken as year,
        // month, day.
        if (a > 31) { // year first
            y = a, m = b, d = e;
        } else {
            m = a, d = b, y = e;
        }
    }
    // Two-digit years: 39 becomes 2039, 40 becomes 1940.
    if (y < 100) y += y < 40 ? 2000 : 1900;
    if (!valid_date(y, m, d)) return 0;
    out->year = static_cast<int16_t>(y);
    out->month = static_cast<int16_t>(m);
    out->day = static_cast<int16_t>(d);
    uint32_t seconds = 0;
    // The weekday comes from a trip through seconds in separate records, so the time fields of out
    // stay as they were.
    DateTimeRec noon{out->year, out->month, out->day, 12, 0, 0, 0};
    date_to_seconds(&noon, &seconds);
    DateTimeRec full{};
    seconds_to_date(seconds, &full);
    out->day_of_week = full.day_of_week;
    // Measured before trailing blanks are skipped: "12/17/2026 x" gives used 10 and both result
    // bits, while blanks alone do not set date_text_extra.
    if (used) *used = static_cast<int32_t>(c.p - text);
    c.skip_blanks();
    return static_cast<int16_t>(date_text_read | (c.at_end() ? 0 : date_text_extra));
}

int16_t text_to_time(const char* text, int32_t length, int32_t* used, DateTimeRec* out) {
    text_cursor c{text, text + (length > 0 ? length : 0)};
    c.skip_blanks();
    int h = 0, m = 0, s = 0;
    if (!c.number(&h, 2) || c.at_end() || *c.p != ':') return 0;
    ++c.p;
    if (!c.number(&m, 2)) return 0;
    // Seconds are optional and stay 0 when absent, but a second colon must be followed by a digit:
    // "9:05:" is refused.
    if (!c.at_end() && *c.p == ':') {
        ++c.p;
        if (!c.number(&s, 2)) return 0;
    }
    if (h > 23 || m > 59 || s > 59) return 0;
    out->hour = static_cast<int16_t>(h);
    out->minute = static_cast<int16_t>(m);
    out->second = static_cast<int16_t>(s);
    if (used) *used = static_cast<int32_t>(c.p - text);
    c.skip_blanks();
    return static_cast<int16_t>(date_text_read | (c.at_end() ? 0 : date_text_extra));
}

void format_date(uint32_t seconds, int16_t format, StringPtr out) {
    DateTimeRec d{};
    seconds_to_date(seconds, &d);
    char text[64];
    // Both tables start at 0 while the fields start at 1.
    const char* day = kDayNames[d.day_of_week - 1];
    const char* month = kMonthNames[d.month - 1];
    switch (format) {
    case 0:
        std::snprintf(text, sizeof text, "%d/%d/%d", d.month, d.day, d.year);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%.3s, %.3s %d, %d", day, month, d.day, d.year);
        break;
    default:
        std::snprintf(text, sizeof text, "%s, %s %d, %d", day, month, d.day, d.year);
        break;
    }
    set_pstring(out, text);
}

void format_time(uint32_t seconds, bool with_seconds, StringPtr out) {
    DateTimeRec d{};
    seconds_to_date(seconds, &d);
    char text[32];
    if (with_seconds)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", d.hour, d.minute, d.second);
    else
        std::snprintf(text, sizeof text, "%d:%02d", d.hour, d.minute);
    set_pstring(out, text);
}
