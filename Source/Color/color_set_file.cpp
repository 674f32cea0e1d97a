#include "Color/color_set_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "Color/color_set_commands.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_grid.h"
#include "Color/color_set_options.h"
#include "Color/colour_set_quit.h"
#include "Color/current_color_set.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"

namespace {

color_set_text_reader g_reader{};

constexpr size_t kLineCapacity = 256;         // a line holds at most 255 characters
constexpr int32_t kPoolSpare = 32;            // spare bytes left after the name pool
constexpr uint32_t kMostSwatchHalves = 32000; // rows x columns x 2, as the colour set window allows
constexpr int16_t kWorkingCopyItem = 14;
constexpr int16_t kSavePrompt = 226, kOpenPrompt = 227;
constexpr int16_t kReplaceAlert = 545, kReplaceAlertList = 22, kReplaceAlertText = 122;
constexpr int16_t kOpenColorSetOpcode = 122;
constexpr OSType kColorSetType = four_cc("PCST"), kColorSetCreator = four_cc("RUVI");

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
    out->name_length = std::min(std::strlen(p), kColorSetLongestName);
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
// leading line end leaves, which the format does not know. A longer line is cut at 255 characters.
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

bool reader_installed() {
    return g_reader.read && g_reader.next_line && g_reader.rewind && g_reader.release;
}

// Reads the file whole: by name, or (name null) the one the open dialog chooses, whose name then goes
// into chosen. A named file that cannot be read is reported (605); a dialog cancelled or failed is not.
bool read_whole_text(ConstStringPtr name, int16_t* volume, int32_t* folder, unsigned char* chosen) {
    if (!reader_installed()) return false;
    if (name) {
        copy_pstring(chosen, name, 256);
        if (g_reader.read(chosen, volume, folder, nullptr) != 0) {
            report_with_text(kColorSetFileUnreadable, 3, pstring_text(name));
            return false;
        }
        return true;
    }
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessageList, kOpenPrompt);
    chosen[0] = 0;
    return g_reader.read(chosen, volume, folder, prompt) == 0;
}

int16_t held(int16_t v, int16_t low, int16_t high) {
    return std::clamp(v, low, high);
}

// Rows x columns x 2 as a signed 32-bit product compared unsigned.
bool layout_too_large() {
    const uint32_t halves = uint32_t(int32_t(g_color_set.rows) * int32_t(g_color_set.columns) * 2);
    return halves > kMostSwatchHalves;
}

} // namespace

void set_color_set_text_reader(const color_set_text_reader& reader) {
    g_reader = reader;
}

bool color_set_working_copy(unsigned char* name, int16_t* volume, int32_t* folder) {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || !contents->IsInitialised()) return false;
    name[0] = 0;
    contents->GetItemName(name, kWorkingCopyItem, 2);
    *volume = contents->colorSetFile.GetVRefNum();
    *folder = contents->colorSetFile.GetDirID();
    return name[0] != 0;
}

bool read_color_set(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!playing && !save_color_set_if_modified()) return false;
    if (g_color_set.modified) {
        Str255 question{}, working{};
        int16_t v = 0;
        int32_t f = 0;
        get_indexed_pstring(question, kReplaceAlertList, kReplaceAlertText);
        (void)color_set_working_copy(working, &v, &f);
        set_param_texts(question, working, nullptr, nullptr);
        const int32_t button = run_alert_variant3(kReplaceAlert);
        if (button == 2) return false;
        if (button == 3) {
            (void)append_color_set_from_dialog();
            return true;
        }
    }
    unsigned char file_name[256];
    if (!read_whole_text(name, &volume, &folder, file_name)) return false;
    const bool from_dialog = name == nullptr;

    // First pass: the layout, and the room the colours and their names take; nothing changes yet but
    // the modified flag, which the file's MODIFIED line sets.
    g_color_set.modified = 0;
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
            g_color_set.modified = values[modified_value] != 0 ? 1 : 0;
            continue;
        }
        // More colours than the count can hold would be cut without a word: refused instead.
        if (++count > kColorSetMostEntries) {
            g_reader.release();
            report_with_text(kColorSetFileUnreadable, 3, pstring_text(file_name));
            return false;
        }
        name_bytes += int32_t(color.name_length) + 1;
    }

    // The new block is made before the old one goes, so that without memory the set stays.
    Handle block = NewHandleClear(count * kColorSetEntrySize + name_bytes + kPoolSpare);
    if (!block) {
        g_reader.release();
        report_error(message_out_of_memory);
        return false;
    }
    // Second pass: the entries, then their names right after them.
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
    free_handle(g_color_set.entries);
    set_current_color_set(block, index);

    // Held to what the palette and the window can lay out, so that nothing divides by 0 or lays out
    // negative sizes.
    g_color_set.rows = held(values[rows_value], 1, kColorSetMostRowsOrColumns);
    g_color_set.columns = held(values[columns_value], 1, kColorSetMostRowsOrColumns);
    g_color_set.square_width = held(values[width_value], 1, kColorSetLargestSquare);
    g_color_set.square_height = held(values[height_value], 1, kColorSetLargestSquare);
    g_color_set.text_height = held(values[text_height_value], 0, kColorSetLargestSquare);
    g_color_set.spacing = held(values[spacing_value], 0, kColorSetLargestSquare);
    color_set_display_names = g_color_set.text_height > 5 ? 1 : 0;
    color_set_show_grid = g_color_set.spacing == 1 ? 1 : 0;

    if (layout_too_large()) {
        report_with_text(kColorSetFileUnreadable, 3, pstring_text(file_name));
        return false;
    }
    reset_palette_swatch_grid();
    rebuild_color_set_list();
    g_color_set.locked = 0;
    g_color_set.sort_type = 0;
    if (from_dialog) (void)write_color_set(true);
    show_color_set_layout();
    return true;
}

bool append_color_set(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!playing && g_color_set.locked) return false;
    unsigned char file_name[256];
    if (!read_whole_text(name, &volume, &folder, file_name)) return false;
    text_lines lines;
    while (lines.next()) {
        char* p = lines.line;
        skip_blanks(&p);
        char word[kWordStoredLength + 1];
        char* after = p;
        if (!read_word(&after, word, true)) continue;
        int16_t values[layout_values];
        color_line color;
        const line_kind kind = classify_line(lines.line, values, &color);
        if (kind == line_kind::keyword) continue;
        if (kind == line_kind::bad) {
            g_reader.release();
            report_with_text(kColorSetLineUnreadable, 1, std::to_string(lines.number));
            return false;
        }
        const std::string entry_name(color.name, color.name_length);
        if (!color_set_add_entry(entry_name.c_str(), color.color, color.alternate, true, true,
                                 color.variability[0], color.variability[1], color.variability[2])) {
            g_reader.release();
            return false;
        }
        record_add_color();
    }
    g_reader.release();
    fit_color_set_layout_to_count();
    if (layout_too_large()) {
        report_with_text(kColorSetFileUnreadable, 3, pstring_text(file_name));
        return false;
    }
    rebuild_color_set_list();
    g_color_set.locked = 0;
    g_color_set.modified = 1;
    show_color_set_layout();
    return true;
}

bool append_color_set_from_dialog() {
    return append_color_set(nullptr, 0, 0);
}

namespace {

std::string color_set_text() {
    std::string text;
    char line[512];
    const color_set& s = g_color_set;
    std::snprintf(line, sizeof line, "ROWS %d\r\nCOLS %d\r\nWIDTH %d\r\nHEIGHT %d\r\nTEXTHEIGHT %d\r\n",
                  s.rows, s.columns, s.square_width, s.square_height, s.text_height);
    text += line;
    std::snprintf(line, sizeof line, "MODIFIED %d\r\nSPACING %d\r\n", s.modified, s.spacing);
    text += line;
    for (int32_t i = 0; i < s.count; ++i) {
        color_set_entry e;
        if (!color_set_entry_at(i, &e)) break;
        std::snprintf(line, sizeof line, "R: %03d, G:%03d, B:%03d HV:%1.2f, SV:%1.2f, VV:%1.2f %s\r\n",
                      int((e.color >> 16) & 0xFF), int((e.color >> 8) & 0xFF), int(e.color & 0xFF),
                      e.hue / 65536.0, e.saturation / 65536.0, e.value / 65536.0,
                      color_set_entry_name(i).c_str());
        text += line;
    }
    return text;
}

} // namespace

bool write_color_set_file(int16_t volume, int32_t folder, ConstStringPtr name) {
    if (!name || !is_single_component_name(name)) return false;
    const std::string text = color_set_text();
    OSErr made = create_file(volume, folder, name, kColorSetCreator, kColorSetType);
    if (made != noErr && made != dupFNErr) return false;
    int16_t ref = 0;
    if (open_file(volume, folder, name, fsRdWrPerm, &ref) != noErr) return false;
    int32_t length = int32_t(text.size());
    const bool written = set_file_length(ref, 0) == noErr && write_file(ref, &length, text.data()) == noErr &&
                         length == int32_t(text.size());
    close_file(ref);
    if (!written) return false;
    (void)set_file_info_pb(volume, folder, name, kColorSetType, kColorSetCreator);
    return true;
}

bool write_color_set(bool to_working_copy) {
    Str255 prompt{}, name{};
    get_indexed_pstring(prompt, kMessageList, kSavePrompt);
    int16_t volume = 0;
    int32_t folder = 0;
    const bool known = color_set_working_copy(name, &volume, &folder);
    if (to_working_copy) {
        if (!known) return false;
        if (!write_color_set_file(volume, folder, name)) return false;
    } else {
        FSSpec spec{};
        if (!g_reader.ask_save || !g_reader.ask_save(&spec, prompt, name)) return false;
        if (!write_color_set_file(spec.vRefNum, spec.parID, spec.name)) return false;
    }
    g_color_set.sort_type = 0;
    show_color_set_sizes();
    set_element_short_value(kElementColorSetSortType, 0, false);
    redraw_element(kElementColorSetList, false);
    return true;
}

bool open_color_set_with_dialog() {
    if (!read_color_set(nullptr, 0, 0)) return false;
    record_open_color_set();
    return true;
}

void record_open_color_set() {
    Str255 name{};
    int16_t volume = 0;
    int32_t folder = 0;
    if (!color_set_working_copy(name, &volume, &folder)) return;
    record_pstring_command(kOpenColorSetOpcode, name);
}
