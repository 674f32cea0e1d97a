/*
 * Checks the texts that the numbered slider styles make from 16.16 fixed-point values, and which
 * format strings are accepted for whole numbers.
 */
#include "BrushControls/slider_value_formatters.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/text_bytes.h"

namespace {

std::string text_of(int16_t style, int32_t value, int16_t flag) {
    unsigned char out[256] = {};
    slider_value_formatter f = brush_value_formatter(style);
    // A style without a formatter yields a null pointer, so it is tested before the call.
    if (!f) return "(none)";
    f(value, out, flag);
    return std::string(reinterpret_cast<char*>(out) + 1, out[0]);
}

TEST(SliderValueFormatters, EachStyleWritesItsText) {
    struct row {
        int16_t style;
        int32_t value;
        int16_t flag;
        const char* text;
    };
    // Style 9 undoes a logarithm: 45426 / 65536 = 0.693, whose exponential is 2.00. Style 10 shows
    // the part above 1.0 as a percentage, so 98304, or 1.5, gives 50.
    const row rows[] = {
        {1, 102944, 0, " 90"},  // pi / 2
        {1, 102944, 1, "90"},   // without a usable format text of the resources
        {2, 150902, 0, "20.0"}, // ln 10: a diameter of 20
        {3, 98304, 0, "1.5"},   {4, 98304, 0, "1.50"}, {5, 98304, 0, "1.500"},  {6, 98304, 0, "2"},
        {7, 32768, 0, "50"},    {7, 32768, 1, "50%"},  {8, 0, 0, "1.0"},        {9, 45426, 0, "2.00"},
        {10, 98304, 0, "50"},   {10, 65536, 0, "0"},   {10, 131072, 1, "100%"}, {11, 655360, 0, "10 px"},
        {0, 1, 0, "(none)"},    {12, 1, 0, "(none)"},
    };
    for (const row& r : rows)
        EXPECT_EQ(text_of(r.style, r.value, r.flag), r.text) << r.style << " " << r.value;
}

TEST(SliderValueFormatters, OnlyAFormatOfOneWholeNumberIsUsed) {
    struct row {
        const char* format;
        bool used;
    };
    // A format passes only if it consumes exactly one int: "%*d" would take a second argument, and
    // "%%d" takes none, being a percent sign and a letter.
    const row rows[] = {
        {"%d", true},  {"%3d deg", true},  {"%-4i", true},  {"100%% %d", true},
        {"", false},   {"degrees", false}, {"%s", false},   {"%d %d", false},
        {"%n", false}, {"%%d", false},     {"%*d", false},  {"%ld", false},
        {"%f", false}, {"%d%", false},     {"%.2d", false}, {"%d %s", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(is_single_integer_format(r.format), r.used) << r.format;
}

} // namespace
