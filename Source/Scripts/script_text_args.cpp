#include "Scripts/script_text_args.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"

uint8_t compile_failed = 0;
uint16_t compile_error = 0;
int32_t compile_line_number = 0;

namespace {

constexpr Fixed kPiFixed = 205888; // 3.1416015625

unsigned char g_alert_texts[2][256];

void set_alert_text(int index, const char* text) {
    set_pstring(g_alert_texts[index], text);
}

// Skips blanks and tells whether a value follows on this line.
bool value_follows(char** cursor) {
    skip_blanks(cursor);
    if (at_line_end(*cursor)) {
        record_compile_failure(kCompileValueMissing);
        return false;
    }
    return true;
}

bool read_real_value(char** cursor, const char* keyword, double* out) {
    if (keyword && !expect_keyword(cursor, keyword)) return false;
    if (!value_follows(cursor)) return false;
    if (!read_double(cursor, out)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    skip_blanks(cursor);
    return true;
}

} // namespace

void clear_compile_failure() {
    compile_failed = 0;
    compile_error = 0;
    g_alert_texts[0][0] = 0;
    g_alert_texts[1][0] = 0;
}

void record_compile_failure(uint16_t n) {
    compile_failed = 1;
    compile_error = n;
}

const unsigned char* compile_alert_text(int index) {
    return g_alert_texts[index & 1];
}

void report_missing_keyword(const char* keyword) {
    set_alert_text(0, keyword);
    record_compile_failure(kCompileKeywordMissing);
}

void report_wrong_keyword(const char* keyword, const char* found) {
    set_alert_text(0, keyword);
    set_alert_text(1, found);
    record_compile_failure(kCompileWrongKeyword);
}

Fixed real_to_fixed(double value) {
    double scaled = value * 65536.0 + 0.5;
    if (!(scaled > -2147483648.0)) return INT32_MIN; // NaN too
    if (scaled >= 2147483647.0) return INT32_MAX;
    return Fixed(scaled);
}

Fixed degrees_per_radian_fixed() {
    return fixed_div(180 << 16, kPiFixed);
}

bool accept_keyword(char** cursor, const char* keyword) {
    skip_blanks(cursor);
    if (at_line_end(*cursor)) return false;
    char word[kWordStoredLength + 1];
    char* p = *cursor;
    if (!read_word(&p, word, false)) {
        report_missing_keyword(keyword);
        return false;
    }
    if (std::strcmp(word, keyword) != 0) return false;
    *cursor = p;
    skip_blanks(cursor);
    return true;
}

bool expect_keyword(char** cursor, const char* keyword) {
    skip_blanks(cursor);
    char word[kWordStoredLength + 1];
    char* p = *cursor;
    if (at_line_end(p) || !read_word(&p, word, false)) {
        report_missing_keyword(keyword);
        return false;
    }
    if (std::strcmp(word, keyword) != 0) {
        report_wrong_keyword(keyword, word);
        return false;
    }
    *cursor = p;
    skip_blanks(cursor);
    return true;
}

bool expect_end_of_line(char** cursor) {
    skip_blanks(cursor);
    if (at_line_end(*cursor)) return true;
    record_compile_failure(kCompileExtraText);
    return false;
}

bool parse_short_arg(char** cursor, const char* keyword, int16_t* out, int16_t min, int16_t max) {
    if (keyword && !expect_keyword(cursor, keyword)) return false;
    if (!value_follows(cursor)) return false;
    int16_t value = 0;
    if (!read_short(cursor, &value)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    if (min <= max) value = value < min ? min : value > max ? max : value;
    *out = value;
    skip_blanks(cursor);
    return true;
}

bool parse_long_arg(char** cursor, const char* keyword, int32_t* out, int32_t min, int32_t max) {
    if (keyword && !expect_keyword(cursor, keyword)) return false;
    if (!value_follows(cursor)) return false;
    int32_t value = 0;
    if (!read_long(cursor, &value)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    if (min <= max) value = value < min ? min : value > max ? max : value;
    *out = value;
    skip_blanks(cursor);
    return true;
}

bool parse_fixed_arg(char** cursor, const char* keyword, Fixed* out, double min, double max) {
    double value = 0.0;
    if (!read_real_value(cursor, keyword, &value)) return false;
    Fixed fixed = real_to_fixed(value);
    if (min <= max) {
        Fixed low = real_to_fixed(min), high = real_to_fixed(max);
        fixed = fixed < low ? low : fixed > high ? high : fixed;
    }
    *out = fixed;
    return true;
}

bool parse_nearest_fixed_arg(char** cursor, const char* keyword, Fixed* out) {
    double value = 0.0;
    if (!read_real_value(cursor, keyword, &value)) return false;
    if (std::isnan(value)) {
        report_wrong_keyword(keyword, "nan");
        return false;
    }
    const double scaled = std::floor(value * 65536.0 + 0.5);
    *out = scaled <= -2147483648.0 ? INT32_MIN : scaled >= 2147483647.0 ? INT32_MAX : static_cast<Fixed>(scaled);
    return true;
}

bool parse_double_arg(char** cursor, const char* keyword, double* out, double min, double max) {
    double value = 0.0;
    if (!read_real_value(cursor, keyword, &value)) return false;
    if (min <= max) value = value < min ? min : value > max ? max : value;
    *out = value;
    return true;
}

bool parse_float_arg(char** cursor, const char* keyword, float* out, float min, float max) {
    double value = 0.0;
    if (!read_real_value(cursor, keyword, &value)) return false;
    float f = float(value);
    if (min <= max) f = f < min ? min : f > max ? max : f;
    *out = f;
    return true;
}

bool parse_string_arg(char** cursor, unsigned char* out) {
    skip_blanks(cursor);
    if (at_line_end(*cursor)) {
        record_compile_failure(kCompileStringMissing);
        return false;
    }
    std::string text;
    char piece[256];
    for (bool first = true; first || **cursor == '"'; first = false) {
        if (!first) text += '"';
        if (!read_quoted_string(cursor, piece, sizeof piece)) {
            record_compile_failure(kCompileBadString);
            return false;
        }
        text += piece;
    }
    if (text.size() > 255) text.resize(255);
    set_pstring(out, text.c_str());
    skip_blanks(cursor);
    return true;
}

std::string quoted_script_string(const unsigned char* text, size_t most) {
    std::string out = "\"";
    for (size_t i = 1; i <= std::min<size_t>(text[0], most); ++i) {
        if (text[i] == '"') out += '"';
        out += static_cast<char>(text[i]);
    }
    return out + '"';
}

bool compile_long_value(script_session* session, char** cursor, uint16_t slot, int16_t unit) {
    if (!value_follows(cursor)) return false;
    Fixed value = 0;
    if (unit == value_unit_percent || unit == value_unit_degrees) {
        int16_t n = 0;
        if (!read_short(cursor, &n)) {
            record_compile_failure(kCompileBadNumber);
            return false;
        }
        if (unit == value_unit_percent) {
            if (n < 0) {
                record_compile_failure(kCompileNegativePercent);
                return false;
            }
            if (!expect_keyword(cursor, "percent")) return false;
            value = real_to_fixed(n / 100.0);
        } else {
            if (!expect_keyword(cursor, "degrees")) return false;
            value = fixed_div(Fixed(int32_t(n) * 65536), degrees_per_radian_fixed());
        }
    } else {
        double real = 0.0;
        if (!read_double(cursor, &real)) {
            record_compile_failure(kCompileBadNumber);
            return false;
        }
        value = real_to_fixed(real);
    }
    if (!expect_end_of_line(cursor)) return false;
    session_put_long_value(session, slot, value);
    return true;
}

bool compile_short_value(script_session* session, char** cursor, uint16_t slot) {
    skip_blanks(cursor);
    int16_t value = 0;
    if (!read_short(cursor, &value)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    if (!expect_end_of_line(cursor)) return false;
    session_put_short_value(session, slot, value);
    return true;
}

bool compile_checkbox_value(script_session* session, char** cursor, uint16_t slot) {
    skip_blanks(cursor);
    char word[kWordStoredLength + 1];
    int16_t value = 0;
    if (!read_word(cursor, word, false)) {
        record_compile_failure(kCompileNotCheckbox);
        return false;
    }
    if (std::strcmp(word, "checked") == 0)
        value = 1;
    else if (std::strcmp(word, "unchecked") == 0)
        value = 0;
    else {
        record_compile_failure(kCompileNotCheckbox);
        return false;
    }
    if (!expect_end_of_line(cursor)) return false;
    session_put_short_value(session, slot, value);
    return true;
}

bool parse_date_time_arg(char** cursor, DateTimeRec* out) {
    if (!expect_keyword(cursor, "date")) return false;
    uint32_t now_seconds = 0;
    get_date_time(&now_seconds);
    DateTimeRec now{};
    seconds_to_date(now_seconds, &now);
    *out = now;
    auto rest_of_line = [](const char* p) {
        int32_t n = 0;
        while (!at_line_end(p + n))
            ++n;
        return n;
    };
    DateFormat format{};
    get_date_format(&format);
    int32_t used = 0;
    DateTimeRec read = now;
    if (text_to_date(*cursor, rest_of_line(*cursor), &format, &used, &read) & date_text_read) {
        out->year = read.year;
        out->month = read.month;
        out->day = read.day;
        out->day_of_week = read.day_of_week;
        *cursor += used;
    }
    // "time" may be left out: the failure the keyword test records is no failure here.
    if (expect_keyword(cursor, "time")) {
        if (text_to_time(*cursor, rest_of_line(*cursor), &used, &read) & date_text_read) {
            out->hour = read.hour;
            out->minute = read.minute;
            out->second = read.second;
        }
    } else {
        clear_compile_failure();
    }
    *cursor += rest_of_line(*cursor);
    return true;
}
