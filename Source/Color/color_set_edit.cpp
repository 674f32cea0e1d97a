/*
 * Edits the loaded colour set: new sets, added, stored, renamed and sorted entries, and colour
 * lookup. The set lives in one resizable block, with count fixed-size entries first and a pool of
 * zero-terminated names behind them, each entry holding its name's offset from the block's start.
 * Whatever resizes or reorders the block has to keep those offsets right and fetch the block's
 * address again after a resize. Successful edits mark the set modified and rebuild the displayed
 * list, and some are also recorded as script commands.
 */
#include "Color/color_set_edit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "Color/color_set_commands.h"
#include "Color/color_set_grid.h"
#include "Color/color_set_options.h"
#include "Color/colour_set_quit.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_token.h"

namespace {

// Both functions are empty until set_color_variability_access installs them; until then reading
// gives a default color_variability and setting does nothing.
color_variability_access g_variability{};

constexpr uint16_t kNewColorSetOpcode = 118, kAddColorOpcode = 119, kSquareStoreOpcode = 133;
constexpr int16_t kRenameDialog = 115, kRenameField = 3;
constexpr int32_t kEmptySetBytes = 61; // one cleared entry, its empty name and room to spare

uint32_t word_at(const unsigned char* p) {
    // Copying the bytes lets p have any alignment, which a cast to a word pointer would not.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void put_word(unsigned char* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// The block holds count whole entries.
bool entries_in_block() {
    const Handle h = g_color_set.entries;
    // The product is taken in 64 bits, so a huge count cannot wrap round and pass. Callers rely on
    // this test before they index the block.
    return h && *h && g_color_set.count >= 0 &&
           int64_t{g_color_set.count} * kColorSetEntrySize <= get_handle_size(h);
}

int32_t to_fixed(float f) {
    const double v = double(f) * 65536.0 + 0.5;
    // Out-of-range values saturate, as converting them to int32_t would be undefined. Both tests
    // are negated so that a NaN fails the first and gives INT32_MIN. In range, 0.25 becomes 16384.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return int32_t(v);
}

int32_t squared_distance(uint32_t a, uint32_t b) {
    // Sums over blue, green and red and ignores the top byte. The largest result is 3 x 255 x 255
    // = 195075, well inside 32 bits.
    int32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

bool interactive_change_refused() {
    // The lock holds back the user only; while a script plays, the change goes through.
    if (!playing && g_color_set.locked) {
        report_error(kColorSetLocked);
        return true;
    }
    return false;
}

void select_last_entry() {
    // Only rebuilds the list; no entry is selected here.
    rebuild_color_set_list();
}

// After an add: the layout fitted, the list made again, the set modified.
void added() {
    fit_color_set_layout_to_count();
    redraw_element(kElementColorSetList, false);
    g_color_set.modified = 1;
    select_last_entry();
}

void add_color(uint32_t color) {
    if (!g_color_set.entries) return;
    if (interactive_change_refused()) return;
    color_set_entry found;
    // A colour already in the set is not added twice: the user hears a beep, and nothing is
    // recorded or marked modified.
    if (color_set_find_color(color, &found)) {
        beep();
        return;
    }
    if (!color_set_add_entry("", color & 0xFFFFFF, 0xFFFFFFFF, true, false, 0, 0, 0)) return;
    added();
    // Recorded last, so an add that was refused or ran out of memory leaves no script step.
    record_add_color();
}

// The keys of the sorts, from the entry's colour: hue, saturation and lightness bytes, luminance.
struct sort_keys {
    uint16_t hue, saturation, lightness, luminance;
};
sort_keys keys_of(uint32_t color) {
    const uint32_t hsl = rgb_to_hsl(color & 0xFFFFFF);
    const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    // The weights add up to 100, so white gives 25500 and fits the 16-bit field without a
    // division.
    return {uint16_t(hsl >> 24), uint16_t((hsl >> 16) & 0xFF), uint16_t((hsl >> 8) & 0xFF),
            uint16_t(30 * r + 59 * g + 11 * b)};
}

// One entry as raw bytes, so that sorting moves it whole, including fields the sort does not read.
struct entry_bytes {
    unsigned char b[kColorSetEntrySize];
};

} // namespace

void set_color_variability_access(const color_variability_access& access) {
    g_variability = access;
}

color_variability_access installed_color_variability_access() {
    return g_variability;
}

color_variability current_color_variability() {
    return g_variability.get ? g_variability.get() : color_variability{};
}

void set_current_color_variability(const color_variability& v) {
    if (g_variability.set) g_variability.set(v);
}

bool color_set_entry_at(int32_t i, color_set_entry* out) {
    if (!entries_in_block() || i < 0 || i >= g_color_set.count) return false;
    // The fields are copied out, so the caller's copy stays good when the block is later resized
    // or moved.
    const auto* e = reinterpret_cast<const unsigned char*>(*g_color_set.entries) + i * kColorSetEntrySize;
    out->position = word_at(e + kColorSetEntryPosition);
    out->color = word_at(e + kColorSetEntryColor);
    out->alternate = word_at(e + kColorSetEntryAlternate);
    out->name_offset = word_at(e + kColorSetEntryNameOffset);
    out->hue = int32_t(word_at(e + kColorSetEntryHue));
    out->saturation = int32_t(word_at(e + kColorSetEntrySaturation));
    out->value = int32_t(word_at(e + kColorSetEntryValue));
    return true;
}

std::string color_set_entry_name(int32_t i) {
    color_set_entry e;
    if (!color_set_entry_at(i, &e)) return {};
    const int32_t size = get_handle_size(g_color_set.entries);
    // An offset past the block gives an empty name, and the length search below stops at the
    // block's end even when no zero byte is found.
    if (e.name_offset >= uint32_t(size)) return {};
    const char* name = reinterpret_cast<const char*>(*g_color_set.entries) + e.name_offset;
    return std::string(name, strnlen(name, size_t(size) - e.name_offset));
}

// Appends one entry and its name and counts it. Failure leaves the count and the existing entries
// as they were. Layout, redraw and the modified mark are left to the caller. The hue, saturation
// and value arguments count only when both with_variability and variability_given are set.
bool color_set_add_entry(const char* name, uint32_t color, uint32_t alternate, bool with_variability,
                         bool variability_given, int32_t hue, int32_t saturation, int32_t value) {
    const Handle h = g_color_set.entries;
    if (!h) return false;
    if (!entries_in_block() || g_color_set.count >= kColorSetMostEntries) {
        report_error(message_out_of_memory);
        return false;
    }
    const size_t n = strnlen(name, kColorSetLongestName);
    const int32_t old_size = get_handle_size(h);
    // Room for one more entry, the name and its zero byte: the name "Red" needs 4 bytes besides
    // the entry.
    const int32_t new_size = old_size + int32_t(n) + 1 + kColorSetEntrySize;
    if (!set_handle_size(h, new_size) || get_handle_size(h) < new_size) {
        report_error(message_out_of_memory);
        return false;
    }
    // The address is taken only now, because resizing may have moved the block.
    auto* bytes = reinterpret_cast<unsigned char*>(*h);
    const int32_t end_of_entries = g_color_set.count * kColorSetEntrySize;
    // The pool moves up by one entry; every name offset with it.
    std::memmove(bytes + end_of_entries + kColorSetEntrySize, bytes + end_of_entries,
                 size_t(old_size - end_of_entries));
    for (int32_t i = 0; i < g_color_set.count; ++i) {
        unsigned char* e = bytes + i * kColorSetEntrySize;
        put_word(e + kColorSetEntryNameOffset, word_at(e + kColorSetEntryNameOffset) + kColorSetEntrySize);
    }
    unsigned char* e = bytes + end_of_entries;
    // The new entry lies where the pool began and still holds old name bytes. Clearing it leaves
    // the position 0, and the variability too when none is wanted.
    std::memset(e, 0, kColorSetEntrySize);
    // The pool's old end, moved up by one entry, is where the new name goes.
    const int32_t name_at = old_size + kColorSetEntrySize;
    std::memcpy(bytes + name_at, name, n);
    bytes[name_at + int32_t(n)] = 0;
    put_word(e + kColorSetEntryNameOffset, uint32_t(name_at));
    put_word(e + kColorSetEntryColor, color);
    put_word(e + kColorSetEntryAlternate, alternate);
    if (with_variability) {
        if (!variability_given) {
            const color_variability v = current_color_variability();
            hue = to_fixed(v.hue);
            saturation = to_fixed(v.saturation);
            value = to_fixed(v.value);
        }
        put_word(e + kColorSetEntryHue, uint32_t(hue));
        put_word(e + kColorSetEntrySaturation, uint32_t(saturation));
        put_word(e + kColorSetEntryValue, uint32_t(value));
    }
    ++g_color_set.count;
    return true;
}

// Gives the first entry with this colour. The top byte of the searched colour is ignored, and out
// is written only on success.
bool color_set_find_color(uint32_t color, color_set_entry* out) {
    for (int32_t i = 0; i < g_color_set.count; ++i) {
        color_set_entry e;
        if (!color_set_entry_at(i, &e)) return false;
        if (e.color == (color & 0xFFFFFF)) {
            *out = e;
            return true;
        }
    }
    return false;
}

int32_t find_nearest_color_index(uint32_t color, bool* exact) {
    *exact = false;
    int32_t best = -1, best_distance = 0;
    for (int32_t i = 0; i < g_color_set.count; ++i) {
        color_set_entry e;
        if (!color_set_entry_at(i, &e)) break;
        const int32_t d = squared_distance(e.color, color);
        // The strict comparison keeps the earlier entry on a tie. For 0x0A0A0A, entries 0x000000
        // and 0x101010 lie at 300 and 108, so the second wins. A set without entries gives -1.
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    if (best >= 0) *exact = best_distance == 0;
    return best;
}

bool find_nearest_named_color(uint32_t color, bool* exact, uint32_t* out_color, std::string* out_name) {
    // The outputs are cleared first, so a false return leaves an empty name and colour 0.
    out_name->clear();
    *out_color = 0;
    const int32_t best = find_nearest_color_index(color, exact);
    if (best < 0) return false;
    color_set_entry e;
    color_set_entry_at(best, &e);
    *out_color = e.color;
    *out_name = color_set_entry_name(best);
    return true;
}

bool new_color_set() {
    // Outside playback the user may first save the old set; a false answer stops here with that
    // set untouched.
    if (!playing && !save_color_set_if_modified()) return false;
    // The new block is made first, so that without memory the old set stays.
    const Handle block = NewHandleClear(kEmptySetBytes);
    if (!block) {
        report_error(message_out_of_memory);
        return false;
    }
    // The name offset of the one cleared entry points at the zero byte behind it. The count stays
    // 0, so this entry is not listed, and color_set_add_entry moves its bytes up as part of the
    // pool.
    put_word(reinterpret_cast<unsigned char*>(*block) + kColorSetEntryNameOffset, kColorSetEntrySize);
    free_handle(g_color_set.entries);
    g_color_set.entries = block;
    g_color_set.count = 0;
    g_color_set.columns = 1;
    g_color_set.rows = 1;
    // Spacing and text height are set together with their menu flags, so that the menu agrees with
    // the new layout: grid on, names off.
    g_color_set.spacing = 1;
    color_set_show_grid = 1;
    g_color_set.square_width = 32;
    g_color_set.square_height = 32;
    g_color_set.text_height = 0;
    color_set_display_names = 0;
    reset_palette_swatch_grid();
    rebuild_color_set_list();
    g_color_set.modified = 1;
    // Cleared before enable_color_set_controls runs below, which reads it to decide whether the
    // editing elements are enabled.
    g_color_set.locked = 0;
    show_color_set_sizes();
    set_element_short_value(kElementColorSetSortType, g_color_set.sort_type, false);
    set_element_state(kElementColorSetLock, false, false);
    color_set_first_visible_row = 0;
    redraw_element(kElementColorSetList, false);
    record_new_color_set();
    enable_color_set_controls();
    return true;
}

void add_current_color_to_color_set() {
    add_color(primary_color());
}

void add_color_to_color_set(uint32_t color) {
    add_color(color);
}

// Unlike add_color, this tests neither the lock nor for duplicates, stores no variability and
// records no script step.
void add_named_color_to_color_set(uint32_t color, const unsigned char* name) {
    if (!g_color_set.entries) return;
    char text[256];
    // The name starts with its length byte, so it has at most 255 characters and fits text with
    // the closing zero. A null name counts as empty.
    const size_t n = name ? name[0] : 0;
    if (n) std::memcpy(text, name + 1, n);
    text[n] = 0;
    if (!color_set_add_entry(text, color & 0xFFFFFF, 0xFFFFFFFF, false, false, 0, 0, 0)) return;
    added();
}

void set_color_set_from_table(const uint32_t colors[256]) {
    (void)new_color_set();
    g_color_set.square_width = 8;
    g_color_set.square_height = 8;
    int32_t n = 0;
    if (g_color_set.entries) {
        for (int i = 0; i < 256; ++i) {
            color_set_entry found;
            // Repeated table colours are skipped, so n counts only the entries really added.
            if (color_set_find_color(colors[i], &found)) continue;
            if (color_set_add_entry("", colors[i] & 0xFFFFFF, 0xFFFFFFFF, false, false, 0, 0, 0)) ++n;
        }
    }
    // Up to 32 colours make a single row, more make rows of 32: 20 colours give 20 columns, 33
    // give (33 + 31) / 32 = 2 rows, and 256 give 8.
    if (n > 32) {
        g_color_set.columns = 32;
        g_color_set.rows = int16_t((n + 31) / 32);
    } else {
        g_color_set.rows = 1;
        g_color_set.columns = int16_t(std::max<int32_t>(n, 1));
    }
    show_color_set_sizes();
    redraw_element(kElementColorSetList, false);
    g_color_set.modified = 1;
    select_last_entry();
}

namespace {
// Overwrites the entry's colour and variability in place; its name, position and alternate colour
// stay. The block keeps its size, so no offsets change.
void store_into(int32_t index) {
    if (!entries_in_block() || index < 0 || index >= g_color_set.count) return;
    auto* e = reinterpret_cast<unsigned char*>(*g_color_set.entries) + index * kColorSetEntrySize;
    const color_variability v = current_color_variability();
    put_word(e + kColorSetEntryColor, primary_color() & 0xFFFFFF);
    put_word(e + kColorSetEntryHue, uint32_t(to_fixed(v.hue)));
    put_word(e + kColorSetEntrySaturation, uint32_t(to_fixed(v.saturation)));
    put_word(e + kColorSetEntryValue, uint32_t(to_fixed(v.value)));
    g_color_set.modified = 1;
    rebuild_color_set_list();
    record_color_set_square_store(int16_t(index));
}
} // namespace

void store_current_color_in_entry(int32_t index) {
    store_into(index);
}

void store_current_color_in_entry_by_click(int32_t index) {
    // A click respects the lock outside playback; store_current_color_in_entry goes straight to
    // store_into without that test.
    if (!g_color_set.entries || interactive_change_refused()) return;
    store_into(index);
}

bool set_color_set_entry_name(int32_t index, const std::string& name) {
    if (!entries_in_block() || index < 0 || index >= g_color_set.count) return false;
    const Handle h = g_color_set.entries;
    const size_t n = std::min(name.size(), kColorSetLongestName);
    const int32_t old_size = get_handle_size(h);
    const int32_t new_size = old_size + int32_t(n) + 1;
    if (!set_handle_size(h, new_size) || get_handle_size(h) < new_size) {
        report_error(message_out_of_memory);
        return false;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(*h);
    std::memcpy(bytes + old_size, name.data(), n);
    bytes[old_size + int32_t(n)] = 0;
    // The new name goes at the block's end and only this entry's offset is changed. The old name's
    // bytes stay in the pool unused, so no other offset has to be adjusted.
    put_word(bytes + index * kColorSetEntrySize + kColorSetEntryNameOffset, uint32_t(old_size));
    g_color_set.modified = 1;
    rebuild_color_set_list();
    return true;
}

void rename_color_set_entry(int32_t index) {
    if (!g_color_set.entries) return;
    // This lock test has no exception for playback, unlike interactive_change_refused.
    if (g_color_set.locked) {
        report_error(kColorSetLocked);
        return;
    }
    if (index < 0 || index >= g_color_set.count) return;
    unsigned char text[256];
    const std::string old_name = color_set_entry_name(index);
    text[0] = uint8_t(old_name.size());
    std::memcpy(text + 1, old_name.data(), old_name.size());
    if (!run_name_dialog(kRenameDialog, kRenameField, text, 255)) return;
    (void)set_color_set_entry_name(index, std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

void sort_color_set(int16_t type) {
    if (!g_color_set.entries) return;
    if (g_color_set.locked) {
        // Puts the element back to the order still in force, since the requested one is not
        // applied.
        set_element_short_value(kElementColorSetSortType, g_color_set.sort_type, true);
        report_error(kColorSetLocked);
        return;
    }
    g_color_set.sort_type = type;
    set_element_short_value(kElementColorSetSortType, type, false);
    if (entries_in_block() && g_color_set.count > 1) {
        // Only the entries are reordered. Their name offsets count from the block's start, so the
        // pool stays where it is and each name still belongs to its entry.
        auto* first = reinterpret_cast<entry_bytes*>(*g_color_set.entries);
        std::vector<entry_bytes> entries(first, first + g_color_set.count);
        auto key = [type](const entry_bytes& e) -> std::array<uint32_t, 3> {
            const uint32_t color = word_at(e.b + kColorSetEntryColor);
            const sort_keys k = keys_of(color);
            switch (type) {
            case 0:
                return {word_at(e.b + kColorSetEntryPosition) & 0xFFFF, 0, 0};
            case 1:
                return {k.hue, k.luminance, k.lightness};
            case 2:
                return {k.luminance, k.hue, k.saturation};
            case 3:
                return {k.saturation, k.hue, k.luminance};
            default:
                // With an unknown type all keys are equal, and the stable sort then keeps the
                // present order.
                return {0, 0, 0};
            }
        };
        // Arrays compare element by element, so type 1 orders by hue, then luminance, then
        // lightness; entries equal in all three keep their relative order.
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const entry_bytes& a, const entry_bytes& b) { return key(a) < key(b); });
        std::copy(entries.begin(), entries.end(), first);
    }
    rebuild_color_set_list();
    redraw_element(kElementColorSetList, false);
    g_color_set.modified = 1;
}

void fit_color_set_layout_to_count() {
    const int32_t count = g_color_set.count;
    color_set& s = g_color_set;
    // A single row or column that held all but the newest entry stays single and takes the count
    // as its length: 1 row of 5 with 6 entries becomes 6 columns. Other grids only gain rows when
    // too small: 4 columns by 2 rows with 9 entries become (9 + 3) / 4 = 3 rows.
    if (s.rows == 1 && s.columns >= count - 1)
        s.columns = int16_t(std::max<int32_t>(count, 1));
    else if (s.columns == 1 && s.rows >= count - 1)
        s.rows = int16_t(std::max<int32_t>(count, 1));
    else if (s.columns > 0 && int32_t(s.rows) * s.columns < count)
        s.rows = int16_t(std::min<int32_t>((count + s.columns - 1) / s.columns, INT16_MAX));
    set_element_short_value(kElementColorSetRows, s.rows, false);
    set_element_short_value(kElementColorSetColumns, s.columns, false);
}

void record_color_set_square_store(int16_t index) {
    put_values_token(nullptr, kSquareStoreOpcode, &index, 2, script_data_short);
}

void record_add_color() {
    // Passes only the opcode; the added colour is not handed over with it.
    record_command(kAddColorOpcode);
}

void record_new_color_set() {
    record_command(kNewColorSetOpcode);
}
