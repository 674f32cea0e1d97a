// Date and time arguments of text scripts and their printed form, the window layer's date conversions
// behind them, and the progress display of compiling and printing.
#include "script_test_support.h"

#include <cstring>
#include <string>

#include "Controls/progress_display.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"

namespace {

// A compile line as the reader hands it over: the text, the line end and a NUL.
std::string line_of(const std::string& text) {
    return text + char(kLineEnd) + '\0';
}

bool same_day(const DateTimeRec& a, const DateTimeRec& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

TEST(LayerDates, SecondsAndFieldsBothWays) {
    struct row {
        DateTimeRec date;
        uint32_t seconds;
        int16_t day_of_week;
    } rows[] = {
        {{1904, 1, 1, 0, 0, 0, 0}, 0u, 6},               // a Friday
        {{1904, 3, 1, 0, 0, 1, 0}, 60u * 86400 + 1, 3},  // after 29 February 1904
        {{2000, 2, 29, 12, 30, 15, 0}, 3034672215u, 3},  // a Tuesday
        {{2026, 12, 17, 23, 59, 59, 0}, 3880396799u, 5}, // a Thursday
        {{2040, 2, 6, 6, 28, 15, 0}, 4294967295u, 2},    // the last second
    };
    for (const auto& r : rows) {
        uint32_t seconds = 0;
        date_to_seconds(&r.date, &seconds);
        EXPECT_EQ(seconds, r.seconds) << r.date.year;
        DateTimeRec back{};
        seconds_to_date(seconds, &back);
        EXPECT_TRUE(same_day(back, r.date)) << r.date.year;
        EXPECT_EQ(back.hour, r.date.hour);
        EXPECT_EQ(back.second, r.date.second);
        EXPECT_EQ(back.day_of_week, r.day_of_week) << r.date.year;
    }
    // Fields out of range carry over.
    DateTimeRec carry{2026, 13, 1, 0, 0, 0, 0};
    uint32_t a = 0, b = 0;
    date_to_seconds(&carry, &a);
    DateTimeRec january{2027, 1, 1, 0, 0, 0, 0};
    date_to_seconds(&january, &b);
    EXPECT_EQ(a, b);
}

TEST(LayerDates, DateTextsReadBack) {
    DateFormat format{};
    get_date_format(&format);
    struct row {
        const char* text;
        bool valid;
        DateTimeRec date;
    } rows[] = {
        {"12/17/2026", true, {2026, 12, 17, 0, 0, 0, 0}},
        {"2026-12-17", true, {2026, 12, 17, 0, 0, 0, 0}},
        {"Thursday, December 17, 2026", true, {2026, 12, 17, 0, 0, 0, 0}},
        {"thu, dec 17, 2026", true, {2026, 12, 17, 0, 0, 0, 0}},
        {"2/29/2000", true, {2000, 2, 29, 0, 0, 0, 0}},
        {"2/29/2001", false, {}},
        {"13/1/2026", false, {}},
        {"Smarch 3, 2026", false, {}},
        {"12/17", false, {}},
        {"", false, {}},
        {"1/1/1850", false, {}},
    };
    for (const auto& r : rows) {
        DateTimeRec out{};
        int32_t used = 0;
        const int16_t result = text_to_date(r.text, int32_t(std::strlen(r.text)), &format, &used, &out);
        EXPECT_EQ((result & date_text_read) != 0, r.valid) << r.text;
        if (r.valid) {
            EXPECT_TRUE(same_day(out, r.date)) << r.text;
        }
    }
    // Every printed form reads back as the same day.
    DateTimeRec day{2031, 7, 4, 8, 5, 0, 0};
    uint32_t seconds = 0;
    date_to_seconds(&day, &seconds);
    for (int16_t f : {0, 1, 2}) {
        Str255 text;
        format_date(seconds, f, text);
        DateTimeRec out{};
        int32_t used = 0;
        ASSERT_TRUE(text_to_date(reinterpret_cast<char*>(text + 1), text[0], &format, &used, &out) &
                    date_text_read)
            << f;
        EXPECT_TRUE(same_day(out, day)) << f;
        EXPECT_EQ(used, text[0]);
    }
    Str255 time;
    format_time(seconds, false, time);
    EXPECT_EQ(pstring_text(time), "8:05");
    format_time(seconds + 9, true, time);
    EXPECT_EQ(pstring_text(time), "8:05:09");
    for (const char* bad : {"24:00", "7:60", "7", ":30", "x"}) {
        DateTimeRec out{};
        int32_t used = 0;
        EXPECT_EQ(text_to_time(bad, int32_t(std::strlen(bad)), &used, &out) & date_text_read, 0) << bad;
    }
}

class ScriptDates : public ScriptLibraryTest {};

// The printed form of a date and time compiles back to the same minute.
TEST_F(ScriptDates, PrintedDateTimeParsesBack) {
    DateTimeRec when{2026, 12, 17, 10, 45, 30, 5};
    Str255 text;
    format_date_time_text(&when, text);
    const std::string printed = pstring_text(text);
    EXPECT_EQ(printed, "date Thursday, December 17, 2026 time 10:45");
    std::string line = line_of(printed);
    char* cursor = line.data();
    DateTimeRec read{};
    clear_compile_failure();
    ASSERT_TRUE(parse_date_time_arg(&cursor, &read));
    EXPECT_TRUE(same_day(read, when));
    EXPECT_EQ(read.hour, 10);
    EXPECT_EQ(read.minute, 45);
    EXPECT_EQ(read.second, 0);
    EXPECT_EQ(read.day_of_week, 5);
    EXPECT_TRUE(at_line_end(cursor));
    EXPECT_EQ(compile_failed, 0);
}

// Parts that cannot be read become the current date or time; only a missing "date" fails.
TEST_F(ScriptDates, UnreadablePartsBecomeNow) {
    uint32_t now_seconds = 0;
    get_date_time(&now_seconds);
    DateTimeRec now{};
    seconds_to_date(now_seconds, &now);
    struct row {
        const char* text;
        bool ok;
        uint16_t failure;
        bool date_now;
        int16_t hour; // -1: the current time
    } rows[] = {
        {"date 1/2/2030", true, 0, false, -1},
        {"date 1/2/2030 time 7:08", true, 0, false, 7},
        {"date soon time 7:08", true, 0, true, -1},
        {"date 1/2/2030 time later", true, 0, false, -1},
        {"date 1/2/2030 whenever you like", true, 0, false, -1},
        {"", false, kCompileKeywordMissing, false, 0},
        {"day 1/2/2030", false, kCompileWrongKeyword, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        std::string line = line_of(r.text);
        char* cursor = line.data();
        DateTimeRec read{};
        clear_compile_failure();
        ASSERT_EQ(parse_date_time_arg(&cursor, &read), r.ok);
        if (!r.ok) {
            EXPECT_EQ(compile_error, r.failure);
            continue;
        }
        EXPECT_EQ(compile_failed, 0);
        EXPECT_TRUE(at_line_end(cursor));
        if (r.date_now) {
            // The test may straddle midnight; the year at least is today's.
            EXPECT_EQ(read.year, now.year);
        } else {
            EXPECT_TRUE(same_day(read, DateTimeRec{2030, 1, 2, 0, 0, 0, 0}));
        }
        if (r.hour >= 0) {
            EXPECT_EQ(read.hour, r.hour);
        }
    }
}

// Compiling and printing run the progress display to its end and close it.
TEST_F(ScriptDates, CompileAndPrintShowProgress) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "count " + std::to_string(i) + "\n";
    bool ok = false;
    int16_t id = compile_text(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(progress_last_requested(), 65535);
    FILE* out = tmpfile();
    ASSERT_NE(out, nullptr);
    convert_script_to_text(id, chain_kind_script, out);
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(progress_last_requested(), 65535);
    EXPECT_EQ(ftell(out), long(text.size()));
    fclose(out);
}

} // namespace
