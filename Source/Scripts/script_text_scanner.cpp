#include "Scripts/script_text_scanner.h"

#include <cctype>
#include <cstring>

#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr int32_t kLargestPower = 36;

uint8_t g_classes[256];
bool g_classes_built = false;
double g_powers[kLargestPower + 1];
bool g_powers_built = false;

void build_powers() {
    if (g_powers_built) return;
    double p = 1.0;
    for (int32_t i = 0; i <= kLargestPower; ++i) {
        g_powers[i] = p;
        p *= 10.0;
    }
    g_powers_built = true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool build_char_classes() {
    std::memset(g_classes, 0, sizeof g_classes);
    for (int c = 33; c <= 126; ++c)
        g_classes[c] = char_class_other;
    if (QXIsJapanSystem())
        for (int c = 127; c <= 255; ++c)
            g_classes[c] = char_class_other;
    for (int c = '0'; c <= '9'; ++c)
        g_classes[c] = char_class_digit;
    for (int c = 'a'; c <= 'z'; ++c)
        g_classes[c] = char_class_word;
    for (int c = 'A'; c <= 'Z'; ++c)
        g_classes[c] = char_class_word;
    g_classes[int('_')] = char_class_word;
    g_classes[0] = char_class_other;
    g_classes[13] = char_class_other;
    struct punctuation {
        char c;
        uint8_t cls;
    };
    constexpr punctuation kPunctuation[] = {
        {'+', 3},  {'=', 4},  {'-', 5},  {'*', 6},  {'/', 7},  {'(', 8},  {')', 9},  {'%', 11}, {'[', 12},
        {']', 13}, {'&', 14}, {'|', 15}, {'>', 22}, {'<', 26}, {';', 47}, {',', 48}, {'"', 50}, {'\'', 51}};
    for (const punctuation& p : kPunctuation)
        g_classes[uint8_t(p.c)] = p.cls;
    g_classes_built = true;
    return true;
}

uint8_t char_class(char c) {
    if (!g_classes_built) build_char_classes();
    return g_classes[uint8_t(c)];
}

void skip_blanks(char** cursor) {
    char* p = *cursor;
    while (*p && char_class(*p) == char_class_blank)
        ++p;
    *cursor = p;
}

bool skip_to_line_end(char** cursor) {
    char* p = *cursor;
    while (*p && *p != kLineEnd)
        ++p;
    *cursor = p;
    return *p == kLineEnd;
}

bool read_word(char** cursor, char* out, bool upper) {
    char* p = *cursor;
    if (char_class(*p) != char_class_word) return false;
    int32_t n = 0;
    while (*p && (char_class(*p) == char_class_word || char_class(*p) == char_class_digit)) {
        if (n < kWordStoredLength) {
            char c = *p;
            if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            out[n++] = c;
        }
        ++p;
    }
    out[n] = 0;
    *cursor = p;
    return true;
}

bool read_quoted_string(char** cursor, char* out, size_t out_size) {
    char* p = *cursor;
    if (out_size) out[0] = 0;
    if (*p != '"') return false;
    ++p;
    size_t n = 0;
    while (*p && *p != '"' && *p != kLineEnd) {
        if (n + 1 < out_size) out[n++] = *p;
        ++p;
    }
    if (out_size) out[n] = 0;
    if (*p != '"') return false;
    *cursor = p + 1;
    return true;
}

bool read_long(char** cursor, int32_t* out) {
    char* p = *cursor;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (!is_digit(*p)) return false;
    uint32_t value = 0;
    if (*p == '0') {
        ++p;
        if ((*p == 'x' || *p == 'X') && hex_digit(p[1]) >= 0) {
            ++p;
            while (hex_digit(*p) >= 0)
                value = value * 16 + uint32_t(hex_digit(*p++));
        } else {
            while (*p >= '0' && *p <= '7')
                value = value * 8 + uint32_t(*p++ - '0');
        }
    } else {
        while (is_digit(*p))
            value = value * 10 + uint32_t(*p++ - '0');
    }
    if (negative) value = 0u - value;
    *out = int32_t(value);
    *cursor = p;
    return true;
}

bool read_short(char** cursor, int16_t* out) {
    char* p = *cursor;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (!is_digit(*p)) return false;
    uint16_t value = 0;
    while (is_digit(*p))
        value = uint16_t(value * 10 + (*p++ - '0'));
    if (negative) value = uint16_t(0u - value);
    *out = int16_t(value);
    *cursor = p;
    return true;
}

bool read_hex_byte(char** cursor, uint8_t* out) {
    char* p = *cursor;
    int values[2];
    for (int i = 0; i < 2; ++i) {
        char c = p[i];
        if (is_digit(c))
            values[i] = c - '0';
        else if (std::isalpha(uint8_t(c)))
            values[i] = std::toupper(uint8_t(c)) - 'A' + 10;
        else
            return false;
    }
    *out = uint8_t((values[0] << 4) | values[1]);
    *cursor = p + 2;
    return true;
}

int32_t text_to_double(const char* text, int32_t length, double* out) {
    build_powers();
    int32_t i = 0;
    auto at = [&](int32_t k) { return k < length ? text[k] : char(0); };
    while (i < length && text[i] != 0 && static_cast<signed char>(text[i]) <= 32)
        ++i;
    int32_t start = i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    double value = 0.0;
    while (is_digit(at(i)))
        value = value * 10.0 + (at(i++) - '0');
    if (at(i) == '.' && (is_digit(at(i + 1)) || i + 1 >= length)) {
        ++i;
        double fraction = 0.0;
        int32_t digits = 0;
        while (is_digit(at(i))) {
            // Digits beyond the power table add nothing measurable to a double.
            if (digits < kLargestPower) {
                fraction = fraction * 10.0 + (at(i) - '0');
                ++digits;
            }
            ++i;
        }
        value += fraction / g_powers[digits];
    }
    if ((at(i) == 'e' || at(i) == 'E') && i + 1 < length) {
        int32_t k = i + 1;
        bool negative_exponent = false;
        if (at(k) == '+' || at(k) == '-') {
            negative_exponent = at(k) == '-';
            ++k;
        }
        if (is_digit(at(k))) {
            int32_t exponent = 0;
            while (is_digit(at(k))) {
                if (exponent <= kLargestPower) exponent = exponent * 10 + (at(k) - '0');
                ++k;
            }
            // Exponents beyond the power table are refused rather than silently wrong.
            if (exponent > kLargestPower) return 0;
            value = negative_exponent ? value / g_powers[exponent] : value * g_powers[exponent];
            i = k;
        }
    }
    if (i == start) return 0;
    *out = negative ? -value : value;
    return i;
}

bool read_double(char** cursor, double* out) {
    double value = 0.0;
    int32_t used = text_to_double(*cursor, int32_t(std::strlen(*cursor)), &value);
    if (used == 0) return false;
    *out = value;
    *cursor += used;
    return true;
}

bool read_float(char** cursor, float* out) {
    double value = 0.0;
    if (!read_double(cursor, &value)) return false;
    *out = float(value);
    return true;
}
