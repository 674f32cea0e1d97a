#include "Color/color_set_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "Color/color_set_commands.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_color_set.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_text_scanner.h"

namespace {

color_set_text_reader g_reader{};

constexpr size_t kLineCapacity = 256;         // a line holds at most 255 characters
constexpr size_t kLongestName = 63;           // longer names are cut there
constexpr int32_t kPoolSpare = 32;            // spare bytes left after the name pool
constexpr int32_t kMostEntries = 0x7FFF;      // the count is a 16-bit field the brush engine reads too
constexpr uint32_t kMostSwatchHalves = 32000; // rows x columns x 2, as the colour set window allows

// The seven keywords, in the order of the layout values below.
enum layout_value {
    rows_value,
    columns_value,
    width_value,
    height_value,
    text_height_value,
    spacing_value,
    modified_value,
    layout_values
};
constexpr const char* kKeywords[layout_values] = {"ROWS",       "COLS",    "WIDTH",   "HEIGHT",
                                                  "TEXTHEIGHT", "SPACING", "MODIFIED"};
// The layout a file without keyword lines has.
constexpr int16_t kDefaultLayout[layout_values] = {10, 10, 36, 32, 18, 2, 0};

struct color_line {
    uint32_t color = 0;
    uint32_t alternate = 0;
    int32_t variability[3] = {0, 0, 0}; // hue, saturation, value; 16.16
    const char* name = nullptr;
    size_t name_length = 0;
};

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The letters of tag in either case, blanks, a colon and blanks; the cursor moves past them.
bool read_tag(char** cursor, const char* tag) {
    char* p = *cursor;
    skip_blanks(&p);
    for (; *tag; ++tag, ++p)
        if (upper(*p) != *tag) return false;
    skip_blanks(&p);
    if (*p != ':') return false;
    ++p;
    skip_blanks(&p);
    *cursor = p;
    return true;
}

bool read_separator(char** cursor) {
    skip_blanks(cursor);
    if (**cursor != ',') return false;
    ++*cursor;
    return true;
}

// Three tagged numbers "T1: n, T2: n, T3: n" packed as 0x00RRGGBB from the numbers as read.
bool read_packed_color(char** cursor, const char* const tags[3], uint32_t* out) {
    int16_t n[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !read_separator(cursor)) return false;
        if (!read_tag(cursor, tags[i]) || !read_short(cursor, &n[i])) return false;
    }
    *out = (uint32_t(n[0]) << 16) | (uint32_t(n[1]) << 8) | uint32_t(n[2]);
    return true;
}

// A fraction as 16.16, truncate(r x 65536 + 0.5), held within 32 bits.
int32_t fraction_of(double r) {
    const double v = r * 65536.0 + 0.5;
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return int32_t(v);
}

// The next two characters are the letters a and b (either case) and then a space or a colon.
bool part_starts(const char* p, char a, char b) {
    return upper(p[0]) == a && upper(p[1]) == b && (p[2] == ' ' || p[2] == ':');
}

bool parse_color_line(char* line, color_line* out) {
    static const char* const kMain[3] = {"R", "G", "B"};
    static const char* const kAlternate[3] = {"AR", "AG", "AB"};
    static const char* const kVariability[3] = {"HV", "SV", "VV"};
    char* p = line;
    if (!read_packed_color(&p, kMain, &out->color)) return false;
    skip_blanks(&p);
    out->alternate = out->color;
    if (part_starts(p, 'A', 'R')) {
        if (!read_packed_color(&p, kAlternate, &out->alternate)) return false;
        skip_blanks(&p);
    }
    if (part_starts(p, 'H', 'V')) {
        for (int i = 0; i < 3; ++i) {
            double r = 0.0;
            if (i > 0 && !read_separator(&p)) return false;
            if (!read_tag(&p, kVariability[i]) || !read_double(&p, &r)) return false;
            out->variability[i] = fraction_of(r);
        }
        skip_blanks(&p);
    }
    out->name = p;
    out->name_length = std::min(std::strlen(p), kLongestName);
    return true;
}

enum class line_kind { keyword, color, bad };

// A keyword line stores its number in values (MODIFIED too); any other line must be a colour line.
line_kind classify_line(char* line, int16_t values[layout_values], color_line* color) {
    char* p = line;
    skip_blanks(&p);
    char word[kWordStoredLength + 1];
    char* after = p;
    if (read_word(&after, word, true)) {
        for (int k = 0; k < layout_values; ++k) {
            if (std::strcmp(word, kKeywords[k]) != 0) continue;
            skip_blanks(&after);
            return read_short(&after, &values[k]) ? line_kind::keyword : line_kind::bad;
        }
    }
    return parse_color_line(p, color) ? line_kind::color : line_kind::bad;
}

void report_with_text(int16_t message, int parameter, const std::string& text) {
    Str255 shown{};
    set_pstring(shown, text);
    set_param_texts(nullptr, parameter == 1 ? shown : nullptr, nullptr, parameter == 3 ? shown : nullptr);
    report_error(message);
}

void put_u32(unsigned char* at, uint32_t v) {
    std::memcpy(at, &v, 4);
}

// The text's lines, walked with line numbers from 1; the reader skips no line but the empty one a
// leading line end leaves, which the format does not know.
struct text_lines {
    char line[kLineCapacity];
    int32_t number = 0;
    bool next() {
        while (g_reader.next_line(line, sizeof line) == 0) {
            if (line[0] == 0) continue;
            ++number;
            return true;
        }
        return false;
    }
};

} // namespace

void set_color_set_text_reader(const color_set_text_reader& reader) {
    g_reader = reader;
}

bool read_color_set(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!name || !g_reader.read || !g_reader.next_line || !g_reader.rewind || !g_reader.release) return false;
    const std::string file_name = pstring_text(name);
    unsigned char name_buffer[256];
    copy_pstring(name_buffer, name, sizeof name_buffer);
    if (g_reader.read(name_buffer, &volume, &folder) != 0) {
        report_with_text(kColorSetFileUnreadable, 3, file_name);
        return false;
    }

    // First pass: the layout, and the room the colours and their names take; nothing changes yet but
    // the modified flag, which the file's MODIFIED line sets.
    color_set_changed = 0;
    int16_t values[layout_values];
    std::memcpy(values, kDefaultLayout, sizeof values);
    int32_t count = 0, name_bytes = 0;
    text_lines lines;
    while (lines.next()) {
        color_line color;
        const line_kind kind = classify_line(lines.line, values, &color);
        if (kind == line_kind::bad) {
            g_reader.release();
            report_with_text(kColorSetLineUnreadable, 1, std::to_string(lines.number));
            return false;
        }
        if (kind == line_kind::keyword) {
            color_set_changed = values[modified_value] != 0 ? 1 : 0;
            continue;
        }
        // More colours than the count can hold would be cut without a word: refused instead.
        if (++count > kMostEntries) {
            g_reader.release();
            report_with_text(kColorSetFileUnreadable, 3, file_name);
            return false;
        }
        name_bytes += int32_t(color.name_length) + 1;
    }

    // Second pass: the entries, then their names right after them.
    free_handle(current_color_set(0).block);
    set_current_color_set(nullptr, 0);
    Handle block = NewHandleClear(count * kColorSetEntrySize + name_bytes + kPoolSpare);
    if (!block) {
        g_reader.release();
        report_error(message_out_of_memory);
        return false;
    }
    g_reader.rewind();
    unsigned char* bytes = reinterpret_cast<unsigned char*>(*block);
    int32_t index = 0;
    uint32_t pool = uint32_t(count * kColorSetEntrySize);
    text_lines again;
    while (index < count && again.next()) {
        int16_t ignored[layout_values];
        color_line color;
        if (classify_line(again.line, ignored, &color) != line_kind::color) continue;
        unsigned char* entry = bytes + index * kColorSetEntrySize;
        put_u32(entry + kColorSetEntryPosition, uint32_t(uint16_t(index)));
        put_u32(entry + kColorSetEntryColor, color.color);
        put_u32(entry + kColorSetEntryAlternate, color.alternate);
        put_u32(entry + kColorSetEntryNameOffset, pool);
        put_u32(entry + kColorSetEntryHue, uint32_t(color.variability[0]));
        put_u32(entry + kColorSetEntrySaturation, uint32_t(color.variability[1]));
        put_u32(entry + kColorSetEntryValue, uint32_t(color.variability[2]));
        std::memcpy(bytes + pool, color.name, color.name_length);
        pool += uint32_t(color.name_length) + 1; // the block is cleared: the name ends there
        ++index;
    }
    g_reader.release();
    set_current_color_set(block, index);

    g_color_set_layout.rows = values[rows_value];
    g_color_set_layout.columns = values[columns_value];
    g_color_set_layout.text_height = values[text_height_value];
    g_color_set_layout.spacing = values[spacing_value];
    swatch_width = values[width_value];
    swatch_height = values[height_value];
    color_set_display_names = values[text_height_value] > 5 ? 1 : 0;
    color_set_show_grid = values[spacing_value] == 1 ? 1 : 0;

    // The product is formed in 32 bits and compared unsigned, so a negative dimension fails too.
    const uint32_t halves = uint32_t(int64_t(values[rows_value]) * values[columns_value] * 2);
    if (halves > kMostSwatchHalves) {
        report_with_text(kColorSetFileUnreadable, 3, file_name);
        return false;
    }
    color_set_locked = 0;
    color_set_sort_type = 0;
    show_color_set_layout();
    return true;
}
