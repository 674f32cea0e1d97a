/*
 * Turns a slider's 16.16 value into the length-prefixed text shown for it. brush_value_formatter
 * picks one function by display style, and the caller then runs it with the value, an output
 * buffer and a flag. Each function undoes the scale its value is kept in (radians, logarithm,
 * fraction) before printing, and those with decimals finish through set_decimal_text. The flag
 * matters to the degree and percent styles and is ignored by the others.
 */
#include "BrushControls/slider_value_formatters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/number_text.h"
#include "Base/text_bytes.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kMessageList = 1;
constexpr int16_t kDegreesFormat = 373;

// The low 16 bits are the fraction: 98304 gives 1.5.
double real_of(int32_t value) {
    return value / 65536.0;
}

// Decimal texts take the system's separator and lose their leading blanks.
void set_decimal_text(unsigned char* out, char* text) {
    localize_decimal_point(text);
    strip_leading_blanks(text);
    set_pstring(out, text);
}

// The value is in radians: 102944, a quarter turn, gives 90. Without the flag the bare number is
// padded to three places and keeps its blanks; with it the number goes into the resource's format
// text.
void format_degrees(int32_t value, unsigned char* out, int16_t flag) {
    const int degrees = static_cast<int>(std::lround(real_of(value) * 180.0 / M_PI));
    char text[256];
    if (!flag) {
        std::snprintf(text, sizeof text, "%3d", degrees);
    } else {
        unsigned char stored[256] = {};
        get_indexed_pstring(stored, kMessageList, kDegreesFormat);
        char format[256];
        // The first byte is the length, at most 255, so the text and the closing zero that
        // snprintf needs fit in 256 bytes.
        std::memcpy(format, stored + 1, stored[0]);
        format[stored[0]] = 0;
        // A format text from the resources is trusted only with exactly one whole-number conversion.
        if (!is_single_integer_format(format)) std::strcpy(format, "%d");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof text, format, degrees);
#pragma GCC diagnostic pop
    }
    set_pstring(out, text);
}

// The value is the logarithm of the radius, hence the doubling: 150902, about ln 10, shows 20.0.
void format_diameter(int32_t value, unsigned char* out, int16_t) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f", 2.0 * std::exp(real_of(value)));
    set_decimal_text(out, text);
}

template <int Decimals> void format_decimals(int32_t value, unsigned char* out, int16_t) {
    char text[64];
    std::snprintf(text, sizeof text,
                  Decimals == 1   ? "%4.1f"
                  : Decimals == 2 ? "%4.2f"
                                  : "%4.3f",
                  real_of(value));
    set_decimal_text(out, text);
}

void format_whole(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", std::lround(real_of(value)));
    set_pstring(out, text);
}

void format_percent(int32_t value, unsigned char* out, int16_t flag) {
    char text[32];
    std::snprintf(text, sizeof text, flag ? "%ld%%" : "%ld", std::lround(real_of(value) * 100.0));
    set_pstring(out, text);
}

// The value is a logarithm, so 0 shows 1.0 and negative values show numbers below 1.
void format_dryout(int32_t value, unsigned char* out, int16_t) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f", std::exp(real_of(value)));
    set_decimal_text(out, text);
}

void format_exp_value(int32_t value, unsigned char* out, int16_t) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.2f", std::exp(real_of(value)));
    set_decimal_text(out, text);
}

// The nearest whole number to 100 x (value - 1): 99.5 in 16.16 taken from 100 x value.
void format_percent_above_one(int32_t value, unsigned char* out, int16_t flag) {
    // For 1.25 (81920) this is 8192000 - 6520832 = 1671168, which shifts down to 25; 0.5 gives
    // -50, as the shift rounds downward. The product needs 64 bits because 100 x value leaves the
    // 32-bit range once the value reaches about 328.
    const int64_t above = (int64_t(100) * value - 0x638000) >> 16;
    char text[32];
    std::snprintf(text, sizeof text, flag ? "%lld%%" : "%lld", static_cast<long long>(above));
    set_pstring(out, text);
}

void format_pixels(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld px", std::lround(real_of(value)));
    set_pstring(out, text);
}

} // namespace

// Callers have to check for null before calling the result, since an unknown style has no fallback
// formatter.
slider_value_formatter brush_value_formatter(int16_t style) {
    switch (style) {
    case 1:
        return format_degrees;
    case 2:
        return format_diameter;
    case 3:
        return format_decimals<1>;
    case 4:
        return format_decimals<2>;
    case 5:
        return format_decimals<3>;
    case 6:
        return format_whole;
    case 7:
        return format_percent;
    case 8:
        return format_dryout;
    case 9:
        return format_exp_value;
    case 10:
        return format_percent_above_one;
    case 11:
        return format_pixels;
    default:
        return nullptr;
    }
}
