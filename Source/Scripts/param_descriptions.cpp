/*
 * Turns a stored script into a flat series of outline rows. walk_script opens a session and calls
 * walk_token until the walk ends; walk_token sends a row for the token it read and, when that
 * token is opened, runs the token's handler in describe mode one level deeper. The handler calls
 * back into the describe functions here, and their rows and the token rows alike go through
 * deliver_row, which consults the level, the table of opened levels, the callback and the row
 * count kept in this file. walk_script saves that state and puts it back, so a walk can be started
 * from within another.
 */
#include "Scripts/param_descriptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Controls/script_errors.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

int16_t param_walk_level = 0;
uint8_t param_walk_stop = 0;
int32_t param_walk_end_position = -1;

namespace {

// Size of g_opened. Levels are clamped to 0..63 before they index the table, so deeper nesting
// shares the last entry.
constexpr int16_t kMostLevels = 64;
constexpr int16_t kMessageNoLongSlot = 17;
constexpr int16_t kMessageNoShortSlot = 18;
constexpr int16_t kMessageNoCommand = 19;
constexpr int16_t kMessageDescribeFailed = 20;
constexpr uint16_t kStrokeStart = 1;
constexpr uint16_t kStrokeEnd = 3;
constexpr int32_t kChunk = kSessionChunkSize;

script_session* g_session = nullptr;
param_row_callback g_callback = nullptr;
// Rows counted so far in the current walk; it is also the number the next row will get.
int16_t g_rows = 0;
// One byte per outline level, nonzero when rows at that level are to be delivered. It is all zero
// outside a walk, so a describe function called then has no effect.
uint8_t g_opened[kMostLevels];

int16_t clamp_level(int16_t level) {
    return std::clamp<int16_t>(level, 0, kMostLevels - 1);
}

// A cleared row named after item index of a string list, at the walker's level.
param_description make_row(int16_t list, int16_t index, int32_t position, int32_t length, int16_t kind) {
    param_description row{};
    Str255 text{};
    // An index of 0 or less leaves the name empty; describe_menu_param uses that to fill in a name
    // of its own.
    if (index > 0) get_indexed_pstring(text, list, index);
    // The name field has a length byte and room for 63 characters, so longer texts are cut.
    row.name[0] = std::min<uint8_t>(text[0], 63);
    std::memcpy(row.name + 1, text + 1, row.name[0]);
    row.position = position;
    row.length = length;
    row.kind = kind;
    row.level = param_walk_level;
    return row;
}

void send(int16_t index, int32_t position, int32_t length, int16_t kind, int16_t ref = 0, int16_t ref2 = 0,
          int32_t low = 0, int32_t high = 0) {
    param_description row = make_row(kParameterNameList, index, position, length, kind);
    row.ref = ref;
    row.ref2 = ref2;
    row.low = low;
    row.high = high;
    deliver_row(&row);
}

// Converts to 16.16 by adding half a unit and truncating: 1.5 gives 98304.5, hence 98304. The
// clamp comes before the cast because converting a double beyond the int32_t range is undefined.
int32_t fixed_of(double value) {
    const double scaled = std::trunc(value * 65536.0 + 0.5);
    return int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

// Positions of resource chains hold the chunk id in the high 16 bits and the offset in the low 16 bits;
// every chunk but the last holds 65536 bytes, so a byte count moves on chunk by chunk.
int32_t position_after(const script_session* s, int32_t start, int32_t length) {
    // Library scripts use plain byte offsets, without chunk ids.
    if (s->kind == session_kind_library_script) return start + length;
    // Example: start 0x0080FFF8 is chunk 128, offset 65528. A length of 12 makes the offset 65540,
    // which carries one chunk and leaves 4, so the result is 0x00810004. The sum is taken in 64
    // bits so that a long length cannot overflow it.
    const int64_t offset = int64_t(start & 0xFFFF) + length;
    const int64_t id = (start >> 16) + offset / kChunk;
    return int32_t((uint32_t(id) << 16) | uint32_t(offset % kChunk));
}

// The reverse of position_after: from 0x0080FFF8 to 0x00810004 is one chunk, 65536, plus 4 -
// 65528, which is 12 bytes. Subtracting the packed positions directly would be wrong across a
// chunk border.
int32_t position_distance(const script_session* s, int32_t from, int32_t to) {
    if (s->kind == session_kind_library_script) return to - from;
    return ((to >> 16) - (from >> 16)) * kChunk + ((to & 0xFFFF) - (from & 0xFFFF));
}

// Moves the two marks from the high bits of the token's extra field to the low bits used in a row;
// the other bits of extra are dropped.
int16_t row_flags(uint16_t extra) {
    return int16_t(((extra & token_row_opened) ? param_row_opened : 0) |
                   ((extra & token_row_selected) ? param_row_selected : 0));
}

// The position after the stroke_end header that closes the stroke whose start token begins at start, or
// the end of the script. The session is left anywhere.
int32_t stroke_extent(script_session* s, int32_t after_start) {
    if (!session_set_position(s, after_start)) return after_start;
    // end trails the last token that was read whole, so a stroke without an end token reaches as
    // far as the script can be read.
    int32_t end = after_start;
    for (;;) {
        const int32_t at = session_get_position(s);
        script_token t{};
        if (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) != session_read_ok)
            return end;
        end = position_after(s, at, kScriptTokenHeaderSize);
        if (t.opcode == kStrokeEnd) return end;
        // When the payload cannot be skipped, the extent stops just after this token's header.
        if (!skip_token_payload(s, &t)) return end;
        end = session_get_position(s);
    }
}

// Describes the parameters of a token one level deeper when it is opened, and moves after it.
bool describe_token(script_session* s, script_token* t, int32_t start, script_command_handler handler) {
    // The level is raised before the handler runs, because make_row and deliver_row read it from
    // the global and the parameters belong under their token.
    param_walk_level = clamp_level(int16_t(param_walk_level + 1));
    g_opened[param_walk_level] = (t->extra & token_row_opened) ? 1 : 0;
    bool sound = true;
    // The handler is called for opened tokens only. If it fails, the user is alerted and the walk
    // ends, but param_walk_stop stays as it was, so walk_script still answers the rows counted up
    // to then.
    if (g_opened[param_walk_level] && handler && !handler(script_mode_describe, s, t, nullptr, 0)) {
        show_script_alert(kMessageDescribeFailed);
        sound = false;
    }
    param_walk_level = clamp_level(int16_t(param_walk_level - 1));
    // Whatever the handler read, the next token starts after this one.
    if (sound && !session_set_position(s, position_after(s, start, t->length))) return false;
    return sound;
}

// One token of the walk; false ends the walk.
bool walk_token(script_session* s, int16_t start_level) {
    const int32_t start = session_get_position(s);
    // Packed positions compare in script order, since the chunk id is in the high bits. Reaching
    // the limit is a normal end, not a failure.
    if (param_walk_end_position >= 0 && start >= param_walk_end_position) return false;
    script_token t{};
    const int16_t read = session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token);
    // Only a malformed header marks the walk as failed. Other unsuccessful reads, the end of the
    // script among them, end it with the rows counted so far.
    if (read == session_read_bad_header) {
        param_walk_stop = 1;
        return false;
    }
    if (read != session_read_ok) return false;
    if (t.opcode == opcode_long_value || t.opcode == opcode_short_value) {
        const bool is_long = t.opcode == opcode_long_value;
        // The slot number is the low byte of extra; the row marks are in the high bits and must be
        // masked off.
        const int32_t slot = t.extra & 0xFF;
        // A slot beyond the table is never looked up.
        if (slot >= kScriptValueSlotCount) {
            param_walk_stop = 1;
            return false;
        }
        const script_value_entry* entry = script_value_entry_of(slot);
        // An unknown slot, or one whose stored size disagrees with the opcode, ends the walk
        // without an alert.
        if (!entry || bool(entry->flags & value_slot_long) != is_long) return false;
        if (!entry->handler) {
            show_script_alert(is_long ? kMessageNoLongSlot : kMessageNoShortSlot);
            return false;
        }
        param_description row =
            make_row(kSlotNameList, int16_t(slot), start, is_long ? 12 : 10, param_kind_value_slot);
        row.flags = row_flags(t.extra);
        deliver_row(&row);
        return describe_token(s, &t, start, entry->handler);
    }
    const script_opcode_entry* entry = script_opcode_entry_of(t.opcode);
    if (!entry || !entry->handler) {
        show_script_alert(kMessageNoCommand);
        return false;
    }
    // Bit 0 of extra chooses which list names the command; both lists are indexed by opcode.
    const int16_t list = (t.extra & 1) ? kAliasNameList : kCommandNameList;
    // A closed stroke becomes a single row that covers everything up to and including its end
    // header, and the walk resumes behind it. An opened stroke gets a row for its header alone,
    // and its inner tokens follow as rows of their own one level deeper.
    if (t.opcode == kStrokeStart) {
        const int32_t after_start = position_after(s, start, t.length);
        const int32_t end = stroke_extent(s, after_start);
        const bool opened = (t.extra & token_row_opened) != 0;
        param_description row =
            make_row(list, int16_t(t.opcode), start,
                     opened ? kScriptTokenHeaderSize : position_distance(s, start, end), param_kind_command);
        row.flags = row_flags(t.extra);
        deliver_row(&row);
        if (!opened) return session_set_position(s, end);
        param_walk_level = clamp_level(int16_t(param_walk_level + 1));
        // The inner level takes over the mark of the level the stroke is in, so an opened stroke
        // inside a hidden level stays hidden.
        g_opened[param_walk_level] = g_opened[clamp_level(int16_t(param_walk_level - 1))];
        return session_set_position(s, after_start);
    }
    param_description row = make_row(list, int16_t(t.opcode), start, t.length, param_kind_command);
    row.flags = row_flags(t.extra);
    deliver_row(&row);
    // The row of the end token has already gone out at the inner level; only then does the level
    // drop. The test against start_level keeps an end token without a start from raising the
    // outline above where the walk began.
    if (t.opcode == kStrokeEnd && param_walk_level > start_level)
        param_walk_level = clamp_level(int16_t(param_walk_level - 1));
    return describe_token(s, &t, start, entry->handler);
}

} // namespace

void deliver_row(const param_description* row) {
    // Rows of a hidden level are neither sent nor counted, so the numbers the callback sees run
    // from 0 without gaps.
    if (!g_opened[clamp_level(param_walk_level)]) return;
    // Without a callback the walk still counts, which gives the number of rows alone.
    if (g_callback) g_callback(row, g_rows);
    ++g_rows;
}

void describe_byte_param(int16_t index, int32_t position) {
    send(index, position, 1, param_kind_byte);
}
void describe_short_param(int16_t index, int32_t position) {
    send(index, position, 2, param_kind_short);
}
// ref repeats the name's index and ref2 holds the number of choices.
void describe_choice_param(int16_t index, int32_t position, int16_t count) {
    send(index, position, 2, param_kind_choice, index, count);
}
void describe_menu_param(int16_t menu_id, int32_t position, int16_t offset) {
    param_description row = make_row(0, 0, position, 2, param_kind_menu);
    Str255 name{};
    int16_t items = 0;
    // The row is named after the MENU resource itself, not after an item of the parameter list. If
    // the resource is missing the name stays empty.
    if (Handle h = get_resource(four_cc("MENU"), menu_id)) {
        int16_t id = 0;
        ResType type = 0;
        get_resource_info(h, &id, &type, name);
        release_resource(h);
    }
    // A menu that is already installed is only counted; one loaded just for counting is freed
    // again. When neither works the count is 0.
    if (MenuHandle menu = get_menu_by_id(menu_id)) {
        items = count_menu_items(menu);
    } else if (MenuHandle loaded = load_menu(menu_id)) {
        items = count_menu_items(loaded);
        free_menu(loaded);
    }
    row.name[0] = std::min<uint8_t>(name[0], 63);
    std::memcpy(row.name + 1, name + 1, row.name[0]);
    row.ref = menu_id;
    row.ref2 = items;
    row.low = offset;
    deliver_row(&row);
}
// Unlike the other ranges, the limits travel in ref and ref2, and low and high stay 0.
void describe_short_range_param(int16_t index, int32_t position, int16_t min, int16_t max) {
    send(index, position, 2, param_kind_short_range, min, max);
}
void describe_long_range_param(int16_t index, int32_t position, int32_t min, int32_t max, int32_t,
                               int16_t display) {
    send(index, position, 4, param_kind_long_range, index, display, min, max);
}
void describe_real_range_param(int16_t index, int32_t position, double min, double max, int32_t, int32_t,
                               int16_t display) {
    send(index, position, kExtendedRealSize, param_kind_real_range, index, display, fixed_of(min),
         fixed_of(max));
}
// The value in the script is a 16-bit integer, but its limits are sent as 16.16: a max of 100
// becomes 6553600. The whole int16_t range fits.
void describe_int_range_param(int16_t index, int32_t position, int16_t min, int16_t max, int16_t display) {
    send(index, position, 2, param_kind_int_range, index, display, int32_t(min) * 65536,
         int32_t(max) * 65536);
}
// The limits go out twice, as 16.16 in low and high and unrounded in low_real and high_real.
void describe_fixed_range_param(int16_t index, int32_t position, float min, float max, int32_t,
                                int16_t display) {
    param_description row = make_row(kParameterNameList, index, position, 4, param_kind_fixed_range);
    row.ref = index;
    row.ref2 = display;
    row.low = fixed_of(min);
    row.high = fixed_of(max);
    row.low_real = min;
    row.high_real = max;
    deliver_row(&row);
}
void describe_word_range_param(int16_t index, int32_t position, uint16_t min, uint16_t max, int32_t,
                               int16_t display) {
    send(index, position, 4, param_kind_fixed_range, index, display, min, max);
}
void describe_long_pair_param(int16_t index, int32_t position, int32_t low, int32_t high) {
    send(index, position, 4, param_kind_long_pair, 0, 0, low, high);
}
void describe_long_pair_param2(int16_t index, int32_t position, int32_t low, int32_t high) {
    send(index, position, 4, param_kind_long_pair2, 0, 0, low, high);
}
void describe_fraction_range_param(int16_t index, int32_t position, int32_t low, int32_t high) {
    send(index, position, 4, param_kind_fraction_range, 0, 0, low, high);
}
// Only low_real and high_real carry the limits; low, high and both refs stay 0.
void describe_float_range_param(int16_t index, int32_t position, double min, double max) {
    param_description row = make_row(kParameterNameList, index, position, 4, param_kind_float_range);
    row.low_real = min;
    row.high_real = max;
    deliver_row(&row);
}
void describe_double_range_param(int16_t index, int32_t position, double min, double max) {
    param_description row =
        make_row(kParameterNameList, index, position, kExtendedRealSize, param_kind_double_range);
    row.low_real = min;
    row.high_real = max;
    deliver_row(&row);
}
void describe_color_param(int16_t index, int32_t position) {
    send(index, position, 4, param_kind_color, index);
}
void describe_block_param(int16_t index, int32_t position, int32_t length) {
    send(index, position, length, param_kind_block);
}
void describe_hidden_block_param(int16_t index, int32_t position, int32_t length) {
    send(index, position, length, param_kind_hidden_block);
}
void describe_block_param2(int16_t index, int32_t position, int32_t length) {
    send(index, position, length, param_kind_block2);
}

script_session* param_walk_session() {
    return g_session;
}

int16_t walk_script(int16_t script_id, param_row_callback callback, int16_t start_level, bool writable) {
    // The state of a walk already in progress is kept on the stack and restored below, so a
    // callback or handler may walk another script without disturbing the outer one.
    script_session* outer = g_session;
    const param_row_callback outer_callback = g_callback;
    const int16_t outer_rows = g_rows;
    const int16_t outer_level = param_walk_level;
    uint8_t outer_opened[kMostLevels];
    std::memcpy(outer_opened, g_opened, sizeof g_opened);

    script_session* s = open_session(script_storage_kind, script_id, chain_kind_script, nullptr);
    // Nothing shared has been changed yet, so this exit needs no restoring.
    if (!s) return -1;
    if (writable) s->flags |= session_writing;
    g_session = s;
    param_walk_level = clamp_level(start_level);
    g_rows = 0;
    // Only the starting level is open at first; describe_token and opened strokes set the entries
    // of deeper levels as they enter them.
    std::memset(g_opened, 0, sizeof g_opened);
    g_opened[param_walk_level] = 1;
    g_callback = callback;
    param_walk_stop = 0;
    while (!param_walk_stop && walk_token(s, start_level))
        ;
    // The outcome must be read before the outer walk's values are put back.
    const bool stopped = param_walk_stop != 0;
    const int16_t rows = g_rows;
    s->flags &= ~session_writing;
    release_session_data(s);
    (void)dispose_session(s);

    g_session = outer;
    g_callback = outer_callback;
    g_rows = outer_rows;
    param_walk_level = outer_level;
    std::memcpy(g_opened, outer_opened, sizeof g_opened);
    // The stop mark is cleared, not restored, so a stop in this walk does not also end the outer
    // one.
    param_walk_stop = 0;
    return stopped ? int16_t(-1) : rows;
}
