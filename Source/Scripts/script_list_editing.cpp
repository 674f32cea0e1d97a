/*
 * Edits values of the listed script: a row number is turned into a position in the script, the
 * stored bytes are read there, a modal dialog changes them and the confirmed value is written back
 * at the same place. The row is found by a walk whose callbacks leave their result in file-level
 * variables, which must be set before the walk and read right after it. Numbers, check boxes and
 * colours keep their stored size. A text may change size; then the bytes behind it move and its
 * command token's length is adjusted before the text is written.
 */
#include "Scripts/script_list_editing.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_byte_moves.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

namespace {

// Offset in a command token of its 4-byte length, which store_text_value corrects when a text
// changes size. The length counts from the token's first byte.
constexpr int32_t kTokenLengthOffset = 4;

// Shared by the two row-finding callbacks and the functions that start their walks. g_wanted_row
// goes back to -1 after a walk, while g_row is a copy of the row and so stays usable once the walk
// has ended.
int32_t g_wanted_row = -1;
int32_t g_command_position = -1;
bool g_found = false;
param_description g_row{};

constexpr int16_t kCheckboxDialog = 310;
constexpr int16_t kNumberDialog = 311;
constexpr int16_t kLimitedNumberDialog = 312;
constexpr int16_t kColorDialog = 313;
constexpr int16_t kTextDialog = 314;
constexpr int16_t kValueItem = 3;
// The colour dialog has its green part in this item, so set_name_text must not be used on it.
constexpr int16_t kNameItem = 4;

constexpr int16_t kCancel = 2;

// A value editor opened centred in front of every window, hidden until its items are filled.
WindowPtr open_editor(int16_t id) {
    return open_centered_dialog(id, nullptr, window_in_front());
}

void set_name_text(WindowPtr dialog, ConstStringPtr name) {
    if (name) set_dialog_item_text(dialog, kNameItem, name);
}

// The value field refused: a beep, and its text selected for typing again.
void refuse(WindowPtr dialog, int16_t item) {
    beep();
    select_dialog_field(dialog, item);
}

// A whole number, blanks allowed around it; false for anything else.
bool whole_number(ConstStringPtr text, int64_t* out) {
    // The text is a length-prefixed string, so its first byte is the count and not a character. A
    // field of blanks or an empty one is refused before strtoll sees it.
    const std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    const size_t begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    const std::string trimmed = s.substr(begin, s.find_last_not_of(' ') - begin + 1);
    char* end = nullptr;
    // strtoll reports overflow only by setting errno and never clears it, so an old error would
    // refuse a good number. The test of *end refuses trailing characters: "12 3" stops at the
    // inner blank.
    errno = 0;
    const long long v = std::strtoll(trimmed.c_str(), &end, 10);
    if (errno != 0 || end == trimmed.c_str() || *end != 0) return false;
    *out = v;
    return true;
}

// The number dialog's loop: true with the accepted number in value.
bool edit_whole_number(ConstStringPtr name, int64_t* value, int64_t min, int64_t max, bool limited,
                       bool always_checked) {
    // limited picks the dialog that shows the limits, while always_checked enforces min and max
    // even when they are not shown. The value is written on acceptance alone, so a cancelled
    // dialog leaves it as it was.
    WindowPtr dialog = open_editor(limited ? kLimitedNumberDialog : kNumberDialog);
    if (!dialog) {
        beep();
        return false;
    }
    if (limited) {
        Str255 low{}, high{};
        const std::string a = std::to_string(min), b = std::to_string(max);
        set_pstring(low, a);
        set_pstring(high, b);
        set_param_texts(low, high, nullptr, nullptr);
    }
    set_name_text(dialog, name);
    set_dialog_item_number(dialog, kValueItem, *value);
    select_dialog_field(dialog, kValueItem);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        // Item 0 ends the loop like Cancel; without that test the loop would go on waiting when no
        // item is delivered.
        if (item == 0 || item == kCancel) break;
        if (item != 1) continue;
        Str255 text{};
        get_dialog_item_text(dialog, kValueItem, text);
        int64_t typed = 0;
        if (!whole_number(text, &typed) || ((limited || always_checked) && (typed < min || typed > max))) {
            refuse(dialog, kValueItem);
            continue;
        }
        *value = typed;
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}

// Six decimals are fine enough for 16.16 values: one step is about 0.0000153 and the text is off
// by at most 0.0000005, so confirming an untouched field rounds back to the same stored integer.
std::string real_text(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// A value stored as a scaled integer (16.16 or 2.30), edited as a real number.
bool edit_scaled_value(ConstStringPtr name, int32_t* value, int32_t low, int32_t high, double scale) {
    // The limits are in stored units, like the value, and are divided by scale just for showing.
    // With scale 65536, a high of 131072 is shown as 2.000000.
    const bool limited = low < high;
    WindowPtr dialog = open_editor(limited ? kLimitedNumberDialog : kNumberDialog);
    if (!dialog) {
        beep();
        return false;
    }
    if (limited) {
        Str255 a{}, b{};
        set_pstring(a, real_text(low / scale));
        set_pstring(b, real_text(high / scale));
        set_param_texts(a, b, nullptr, nullptr);
    }
    set_name_text(dialog, name);
    Str255 shown{};
    set_pstring(shown, real_text(*value / scale));
    set_dialog_item_text(dialog, kValueItem, shown);
    select_dialog_field(dialog, kValueItem);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancel) break;
        if (item != 1) continue;
        Str255 text{};
        get_dialog_item_text(dialog, kValueItem, text);
        const std::string typed(reinterpret_cast<const char*>(text + 1), text[0]);
        double x = 0;
        char extra = 0;
        // The %c catches anything but white space after the number: "1.5 " converts one item and
        // passes, "1.5x" converts two and is refused, and an empty field converts none. isfinite
        // keeps out "inf" and "nan", which %lf accepts.
        if (std::sscanf(typed.c_str(), "%lf %c", &x, &extra) != 1 || !std::isfinite(x)) {
            refuse(dialog, kValueItem);
            continue;
        }
        // Rounded to the nearest step: truncating x * scale + 0.5 would put exact negative values one
        // step toward zero.
        const double v = std::floor(x * scale + 0.5);
        // The range is tested while the number is still a double, because converting one outside
        // 32 bits to int32_t is undefined. The limits are compared after rounding, so they apply
        // to the integer that will be stored.
        if (v < double(INT32_MIN) || v > double(INT32_MAX) || (limited && (v < low || v > high))) {
            refuse(dialog, kValueItem);
            continue;
        }
        *value = int32_t(v);
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}

// A float or extended real edited as a real number; with low < high the number must lie within them.
bool edit_real_value(ConstStringPtr name, double* value, double low, double high) {
    // Unlike in edit_scaled_value, the limits and the typed number are in the same unit, so they
    // are compared directly and nothing is rounded.
    const bool limited = low < high;
    WindowPtr dialog = open_editor(limited ? kLimitedNumberDialog : kNumberDialog);
    if (!dialog) {
        beep();
        return false;
    }
    if (limited) {
        Str255 a{}, b{};
        set_pstring(a, real_text(low));
        set_pstring(b, real_text(high));
        set_param_texts(a, b, nullptr, nullptr);
    }
    set_name_text(dialog, name);
    Str255 shown{};
    set_pstring(shown, real_text(*value));
    set_dialog_item_text(dialog, kValueItem, shown);
    select_dialog_field(dialog, kValueItem);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancel) break;
        if (item != 1) continue;
        Str255 text{};
        get_dialog_item_text(dialog, kValueItem, text);
        const std::string typed(reinterpret_cast<const char*>(text + 1), text[0]);
        double x = 0;
        char extra = 0;
        if (std::sscanf(typed.c_str(), "%lf %c", &x, &extra) != 1 || !std::isfinite(x) ||
            (limited && (x < low || x > high))) {
            refuse(dialog, kValueItem);
            continue;
        }
        *value = x;
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}

// Walk callback that copies the wanted row. Commands passed on the way overwrite
// g_command_position, so at the stop it holds the nearest command at or before the row, the one
// whose token a text value belongs to. It stays -1 if no command came first.
bool find_value_row(const param_description* row, int16_t number) {
    if (row->kind == param_kind_command) g_command_position = row->position;
    if (number != g_wanted_row) return true;
    g_found = true;
    g_row = *row;
    param_walk_stop = 1;
    return true;
}

bool find_text_row(const param_description* row, int16_t number) {
    if (row->kind == param_kind_command) g_command_position = row->position;
    if (number != g_wanted_row) return true;
    // Just a text block behind a command counts as found. The walk stops at the wanted row in
    // either case, since no later row can have its number.
    g_found = row->kind == param_kind_block && g_command_position >= 0;
    g_row = *row;
    param_walk_stop = 1;
    return true;
}

} // namespace

// Clicks on the box change the dialog alone; the value is written at OK. A stored 5 is shown as
// checked and becomes 1 when confirmed.
bool edit_checkbox_value(ConstStringPtr name, int16_t* value) {
    WindowPtr dialog = open_editor(kCheckboxDialog);
    if (!dialog) {
        beep();
        return false;
    }
    set_name_text(dialog, name);
    set_dialog_item_checked(dialog, kValueItem, *value != 0);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancel) break;
        if (item == kValueItem) {
            set_dialog_item_checked(dialog, kValueItem, !dialog_item_checked(dialog, kValueItem));
            continue;
        }
        if (item != 1) continue;
        *value = dialog_item_checked(dialog, kValueItem) ? 1 : 0;
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}

// Edits in 64 bits so that the range test sees the number as typed. Without limits, 40000 is
// refused, where a plain cast to 16 bits would store -25536.
bool edit_short_value(ConstStringPtr name, int16_t* value, int16_t min, int16_t max) {
    int64_t v = *value;
    // Without limits the number must still fit the 16 bits it is stored in.
    const bool limited = min < max;
    if (!edit_whole_number(name, &v, limited ? min : INT16_MIN, limited ? max : INT16_MAX, limited, true))
        return false;
    *value = int16_t(v);
    return true;
}

// The range holds even when the dialog without limits is used: with min and max both 0, no number
// but 0 is accepted. Both limits are 32-bit, so the cast back loses nothing.
bool edit_long_value(ConstStringPtr name, int32_t* value, int32_t min, int32_t max) {
    int64_t v = *value;
    if (!edit_whole_number(name, &v, min, max, min < max, true)) return false;
    *value = int32_t(v);
    return true;
}

bool edit_color_value(ConstStringPtr name, int32_t* value) {
    WindowPtr dialog = open_editor(kColorDialog);
    if (!dialog) {
        beep();
        return false;
    }
    // Shifts of 16, 8 and 0 take the parts from high to low: 0x00FF8000 fills the fields with 255,
    // 128 and 0.
    for (int16_t i = 0; i < 3; ++i)
        set_dialog_item_number(dialog, int16_t(kValueItem + i), (*value >> (16 - 8 * i)) & 0xFF);
    select_dialog_field(dialog, kValueItem);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancel) break;
        if (item != 1) continue;
        int32_t color = 0;
        int16_t wrong = 0;
        // Stops at the first bad field, which is then the one selected for retyping. The
        // half-built colour is dropped, and the next OK starts again from 0.
        for (int16_t i = 0; i < 3 && wrong == 0; ++i) {
            Str255 text{};
            get_dialog_item_text(dialog, int16_t(kValueItem + i), text);
            int64_t part = 0;
            if (!whole_number(text, &part) || part < 0 || part > 255) wrong = int16_t(kValueItem + i);
            color = (color << 8) | int32_t(part);
        }
        if (wrong != 0) {
            refuse(dialog, wrong);
            continue;
        }
        *value = color;
        accepted = true;
        break;
    }
    close_dialog(dialog);
    (void)name;
    return accepted;
}

// text is both the starting value and the result. No size is passed along, so the buffer must have
// room for a full Str255, however short the old text is.
bool edit_text_value(ConstStringPtr name, StringPtr text) {
    WindowPtr dialog = open_editor(kTextDialog);
    if (!dialog) {
        beep();
        return false;
    }
    set_dialog_item_text(dialog, kValueItem, text);
    set_name_text(dialog, name);
    select_dialog_field(dialog, kValueItem);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancel) break;
        if (item != 1) continue;
        get_dialog_item_text(dialog, kValueItem, text);
        accepted = true;
        break;
    }
    close_dialog(dialog);
    return accepted;
}

// The FLT_MAX test comes after the dialog has closed, so a number such as 1e39 typed without
// limits gives false with the value unchanged, not a beep and another try.
bool edit_float_value(ConstStringPtr name, float* value, double low_real, double high_real) {
    double v = double(*value);
    // A float holds no more than its own range.
    if (!edit_real_value(name, &v, low_real, high_real) || std::fabs(v) > double(FLT_MAX)) return false;
    *value = float(v);
    return true;
}

bool edit_double_value(ConstStringPtr name, double* value, double low_real, double high_real) {
    return edit_real_value(name, value, low_real, high_real);
}

// The scale is 2 to the 16th: a stored 98304 is edited as 1.5.
bool edit_fixed_value(ConstStringPtr name, int32_t* value, int32_t low, int32_t high) {
    return edit_scaled_value(name, value, low, high, 65536.0);
}

// The scale is 2 to the 30th: 0.5 is stored as 536870912. The reach is from -2 to just under 2, as
// 2 itself would need 2147483648, one more than 32 bits hold.
bool edit_fraction_value(ConstStringPtr name, int32_t* value, int32_t low, int32_t high) {
    return edit_scaled_value(name, value, low, high, 1073741824.0);
}

// Finds the row with a read-only walk, then opens a session of its own to read, edit and write the
// value. From the open on, the ways out lead through dispose_session, so a new case must break and
// not return.
bool edit_value_row(int32_t row_number) {
    if (listed_script < 0 || row_number < 0) return false;
    g_wanted_row = row_number;
    g_command_position = -1;
    g_found = false;
    walk_listed_script(find_value_row, false);
    g_wanted_row = -1;
    if (!g_found) return false;
    // Local copies, because the shared variables belong to the latest walk and a modal dialog runs
    // before the values are used for writing.
    const param_description row = g_row;
    const int32_t command_position = g_command_position;
    script_session* s = open_session(script_storage_kind, listed_script, chain_kind_script, nullptr);
    if (!s) return false;
    s->flags |= session_writing;
    bool changed = false;
    if (session_set_position(s, row.position)) {
        switch (row.kind) {
        case param_kind_byte: {
            uint8_t byte = 0;
            int16_t v = 0;
            // The comma expression hands the byte to the 16-bit editor once the read has
            // succeeded. Reading has moved the session past the value, so the position is set
            // again before the write, here and in the cases below.
            if (session_get_bytes(s, &byte, 1, script_data_raw) == session_read_ok &&
                (v = byte, edit_checkbox_value(row.name, &v)) && session_set_position(s, row.position)) {
                byte = uint8_t(v);
                session_put_bytes(s, &byte, 1, script_data_raw);
                changed = true;
            }
            break;
        }
        case param_kind_short:
        case param_kind_choice:
        case param_kind_menu:
        case param_kind_short_range:
        case param_kind_int_range: {
            int16_t v = 0;
            if (session_get_bytes(s, &v, 2, script_data_short) != session_read_ok) break;
            bool edited = false;
            // Three editors serve the same two stored bytes: a check box for param_kind_short, 1
            // to ref2 for menus, and ref to ref2 for the rest.
            if (row.kind == param_kind_short)
                edited = edit_checkbox_value(row.name, &v);
            else if (row.kind == param_kind_menu)
                edited = edit_short_value(row.name, &v, 1, row.ref2);
            else
                edited = edit_short_value(row.name, &v, row.ref, row.ref2);
            if (edited && session_set_position(s, row.position)) {
                session_put_bytes(s, &v, 2, script_data_short);
                changed = true;
            }
            break;
        }
        case param_kind_color: {
            int32_t v = 0;
            if (session_get_bytes(s, &v, 4, script_data_long) == session_read_ok &&
                edit_color_value(row.name, &v) && session_set_position(s, row.position)) {
                session_put_bytes(s, &v, 4, script_data_long);
                changed = true;
            }
            break;
        }
        case param_kind_long_range:
        case param_kind_long_pair:
        case param_kind_long_pair2:
        case param_kind_fraction_range: {
            int32_t v = 0;
            if (session_get_bytes(s, &v, 4, script_data_long) != session_read_ok) break;
            bool edited = false;
            // The kind decides how the same four bytes are shown: as a plain whole number, as
            // 2.30, or as 16.16 for the two remaining kinds.
            if (row.kind == param_kind_long_pair2)
                edited = edit_long_value(row.name, &v, row.low, row.high);
            else if (row.kind == param_kind_fraction_range)
                edited = edit_fraction_value(row.name, &v, row.low, row.high);
            else
                edited = edit_fixed_value(row.name, &v, row.low, row.high);
            if (edited && session_set_position(s, row.position)) {
                session_put_bytes(s, &v, 4, script_data_long);
                changed = true;
            }
            break;
        }
        // Both kinds are stored as 4-byte floats, the one named fixed as well.
        case param_kind_fixed_range:
        case param_kind_float_range: {
            float v = 0;
            if (session_get_bytes(s, &v, 4, script_data_float) == session_read_ok &&
                edit_float_value(row.name, &v, row.low_real, row.high_real) &&
                session_set_position(s, row.position)) {
                session_put_bytes(s, &v, 4, script_data_float);
                changed = true;
            }
            break;
        }
        case param_kind_real_range:
        case param_kind_double_range: {
            double v = 0;
            if (session_get_bytes(s, &v, sizeof v, script_data_extended) == session_read_ok &&
                edit_double_value(row.name, &v, row.low_real, row.high_real) &&
                session_set_position(s, row.position)) {
                session_put_bytes(s, &v, sizeof v, script_data_extended);
                changed = true;
            }
            break;
        }
        case param_kind_block: {
            Str255 text{};
            // row.length includes the length byte, so a block of 8 bytes holds at most 7
            // characters and a count of 8 is refused. This also keeps the second read inside the
            // block. An empty text has no characters to read.
            if (command_position < 0 || row.length < 1 ||
                session_get_bytes(s, text, 1, script_data_raw) != session_read_ok || text[0] >= row.length ||
                (text[0] > 0 && session_get_bytes(s, text + 1, text[0], script_data_raw) != session_read_ok))
                break;
            if (edit_text_value(row.name, text))
                changed = store_text_value(s, command_position, row.position, row.length, text);
            break;
        }
        default:
            break;
        }
    }
    // The session is closed before the list is redrawn. True needs both a change and a close
    // without error.
    const OSErr err = dispose_session(s);
    if (changed) redraw_element(kElementScriptList, false);
    return changed && err == noErr;
}

bool store_text_value(script_session* session, int32_t command_position, int32_t value_position,
                      int32_t old_length, ConstStringPtr text) {
    // A value that starts inside the command's header is refused, as writing there would damage
    // the token.
    if (!session || !text || old_length < 0 || value_position < command_position + kScriptTokenHeaderSize)
        return false;
    // Length byte plus characters, rounded up to even: 3 characters take 4 bytes, 4 take 6 with
    // the padding, and an empty text takes 2. The largest size is 256.
    const int32_t size = (text[0] + 2) & ~1;
    const int32_t difference = size - old_length;
    if (difference != 0) {
        int32_t token_length = 0;
        if (!session_set_position(session, command_position + kTokenLengthOffset) ||
            session_get_bytes(session, &token_length, 4, script_data_long) != session_read_ok)
            return false;
        // The value must lie inside its command's token.
        if (value_position + old_length > command_position + token_length) return false;
        // The new room goes in front of the old text and pushes it up. Room and old text together
        // are exactly size bytes, and the write below covers them: from 4 to 6 bytes, 2 are
        // inserted and 6 overwritten. Shrinking takes the surplus from the front of the old value
        // in the same way.
        if (difference > 0) {
            const std::vector<uint8_t> room(size_t(difference), 0);
            if (!insert_script_bytes(session, value_position, room.data(), difference)) return false;
        } else if (!remove_script_bytes(session, value_position, -difference)) {
            return false;
        }
        // Bytes shift only from value_position on, so command_position is still right after the
        // move.
        token_length += difference;
        if (!session_set_position(session, command_position + kTokenLengthOffset)) return false;
        session_put_bytes(session, &token_length, 4, script_data_long);
    }
    // Starts as zeros, which supplies the padding byte. The copy takes one byte more than the
    // text's length because the length byte is stored too.
    std::vector<uint8_t> stored(size_t(size), 0);
    std::memcpy(stored.data(), text, size_t(text[0]) + 1);
    if (!session_set_position(session, value_position)) return false;
    session_put_bytes(session, stored.data(), uint16_t(size), script_data_raw);
    // write_error is tested once for both writes, the token length and the text.
    return session->write_error == noErr;
}

// Stores a given text without a dialog and leaves redrawing to the caller. A null text makes
// store_text_value fail, and the session is closed in that case too.
bool edit_text_row(int32_t row_number, ConstStringPtr text) {
    if (listed_script < 0 || row_number < 0) return false;
    g_wanted_row = row_number;
    g_command_position = -1;
    g_found = false;
    walk_listed_script(find_text_row, false);
    g_wanted_row = -1;
    if (!g_found) return false;
    script_session* s = open_session(script_storage_kind, listed_script, chain_kind_script, nullptr);
    if (!s) return false;
    s->flags |= session_writing;
    const bool stored = store_text_value(s, g_command_position, g_row.position, g_row.length, text);
    return dispose_session(s) == noErr && stored;
}
