/*
 * Formats numbers in local buffers or the caller's and hands them on as dialog item text,
 * length-prefixed strings or plain labels. Item texts share one helper, which localises the
 * decimal point where asked, strips the padding blanks left by the fixed-width formats and
 * converts the result to a length-prefixed string.
 */
#include "Base/number_text.h"

#include <cstdio>
#include <cstring>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {
// Zero means not looked up yet.
char g_separator = 0;

void set_item_from_text(Handle item, char* text, bool localise) {
    if (localise) localize_decimal_point(text);
    strip_leading_blanks(text);
    unsigned char pstring[256];
    set_pstring(pstring, text);
    set_item_text(item, pstring);
}
} // namespace

char decimal_separator() {
    if (g_separator == 0) {
        Handle format = get_intl_resource(0);
        // A missing or empty resource, or a zero first byte, gives '.', so the cached value is
        // never zero and the lookup is not repeated.
        g_separator = (format && get_resource_size(format) > 0 && (*format)[0] != 0) ? (*format)[0] : '.';
    }
    return g_separator;
}

void localize_decimal_point(char* text) {
    char separator = decimal_separator();
    for (char* p = text; *p; ++p)
        if (*p == '.') *p = separator;
}

void strip_leading_blanks(char* text) {
    size_t skip = 0;
    while (text[skip] == ' ') ++skip;
    // The regions overlap, hence memmove; the extra byte carries the terminator along.
    if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void trim_trailing_zeros(char* text) {
    // "2.50" becomes "2.5", and "3.00" becomes "3." and then "3". A whole number such as "100"
    // would shrink to "1".
    size_t n = std::strlen(text);
    while (n > 1 && text[n - 1] == '0') text[--n] = 0;
    if (n > 1 && text[n - 1] == decimal_separator()) text[--n] = 0;
}

void set_item_text_real1(Handle item, double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%7.1f", x);
    set_item_from_text(item, text, true);
}

void set_item_text_real(Handle item, double x, int16_t decimals) {
    char format[16], text[64];
    // The doubled percent sign survives as one: decimals = 2 builds "%10.2f".
    std::snprintf(format, sizeof format, "%%10.%df", int(decimals));
    std::snprintf(text, sizeof text, format, x);
    set_item_from_text(item, text, true);
}

void set_item_text_short(Handle item, int16_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(n));
    set_item_from_text(item, text, false);
}

void set_item_text_long(Handle item, int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(n));
    set_item_from_text(item, text, false);
}

void format_short_pstring(int16_t n, unsigned char* out, int16_t no_percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%s", int(n), no_percent == 0 ? "%" : "");
    set_pstring(out, text);
}

void format_short_pstring_padded(int16_t n, unsigned char* out, int16_t no_percent) {
    char text[16];
    // Right-aligned in three characters; four digits take their own room.
    std::snprintf(text, sizeof text, "%3d%s", int(n), no_percent == 0 ? "%" : "");
    set_pstring(out, text);
}

// The number of decimals falls as the value grows: 12.5 gives "12.5", 123.46 gives "123.5" and
// 1234.6 gives "1235". Negative values of whatever size take the two-decimal form. The buffer
// needs 32 bytes, plus one for the percent sign.
void format_real_label(double x, char* out, bool with_percent) {
    if (x >= 1000.0) {
        std::snprintf(out, 32, "%4.0f", x);
    } else {
        std::snprintf(out, 32, x >= 100.0 ? "%3.1f" : "%2.2f", x);
        localize_decimal_point(out);
        // Runs after localising, since trimming looks for the localised separator. The branch for
        // 1000 and above skips it, or "2000" would end as "2".
        trim_trailing_zeros(out);
    }
    if (with_percent) std::strcat(out, "%");
}
