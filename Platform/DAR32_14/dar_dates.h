#pragma once
// Dates and times of the window layer: seconds counted from 1 January 1904 in local time, the seven-field
// date record, and their texts. The layer's date format is month, day, year (numbers separated by '/',
// '-' or '.'); the long form reads "Thursday, December 17, 2026". Time texts are "h:mm" or "h:mm:ss",
// 24-hour.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct DateTimeRec {
    int16_t year, month, day, hour, minute, second, day_of_week; // day_of_week 1 Sunday .. 7 Saturday
};

// The order and separator the date reader expects.
struct DateFormat {
    uint8_t order; // 0 month, day, year
    char separator;
};

// Result bits of text_to_date and text_to_time.
constexpr int16_t date_text_read = 0x1;  // a valid date or time was read
constexpr int16_t date_text_extra = 0x2; // characters followed that were not part of it

void get_date_time(uint32_t* seconds);
void seconds_to_date(uint32_t seconds, DateTimeRec* out);
// Fields out of range are carried into the next larger one (month 13 is January of the next year).
void date_to_seconds(const DateTimeRec* date, uint32_t* seconds);
void get_date_format(DateFormat* out);
// Reads a date from text (at most length bytes) into the date fields of out; used is the number of
// bytes taken. 0 when no valid date was found.
int16_t text_to_date(const char* text, int32_t length, const DateFormat* format, int32_t* used,
                     DateTimeRec* out);
// Reads a time of day into the time fields of out; 0 when no valid time was found.
int16_t text_to_time(const char* text, int32_t length, int32_t* used, DateTimeRec* out);
// format 0 short ("12/17/2026"), 1 abbreviated ("Thu, Dec 17, 2026"), 2 long ("Thursday, December 17, 2026").
void format_date(uint32_t seconds, int16_t format, StringPtr out);
void format_time(uint32_t seconds, bool with_seconds, StringPtr out);
