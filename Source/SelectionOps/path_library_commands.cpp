// Placing stored paths of the selection path library as the selection of the current document, the
// dialog that stores the chosen outlines as a path, and the library's script commands
// ("path_library_change", "place_path", "path_body"). They reach the pictures and the script engine;
// the library file itself is Selections/path_library_places.cpp, which declares the placing and recording
// operations the list palette calls.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text_sets.h"
#include "Scripts/script_command.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/frisket_editing.h"
#include "Selections/path_feather.h"
#include "SelectionOps/path_library_commands.h"
#include "Selections/path_library_places.h"
#include "Selections/path_library_token_writer.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/selection_undo.h"

namespace {

constexpr uint16_t kPathLibraryChangeCommand = 238;
constexpr uint16_t kPlacePathCommand = 233;
constexpr uint16_t kPathBodyCommand = 236;
// The same number as the place_path command: it tells the selection undo hook which operation the
// step belongs to.
constexpr int16_t kPlacePathUndo = 233;
constexpr int16_t kSavePathDialog = 24;
constexpr int16_t kReplacePathAlert = 25;
constexpr int16_t kNameItem = 3;
constexpr int16_t kCancelItem = 2;
constexpr int16_t kNameTooLong = 335;
constexpr int16_t kDefaultPathName = 6;
constexpr int16_t kOutOfMemory = 11;
// Blocks cross the stream in pieces the stream's 16-bit counts can carry.
constexpr int32_t kBodyPiece = 32000;
// Bit of a path_body token's extra field, set when one filler byte follows the data. read_body
// needs it, because the token length alone cannot tell a filler byte from a data byte.
constexpr uint16_t kBodyPadded = 1;

// The id, offset and running count of the last successful placement. It starts at all zeros, and a
// placement that finds or reads no path leaves it as it was.
placed_path g_placed{0, 0, 0, 0};

// A length-prefixed name followed by a zero byte when its length is even: an even number of bytes.
int32_t padded_size(ConstStringPtr name) {
    // The length byte counts too: a 3-character name takes 4 bytes, a 4-character name takes 5 and
    // a filler, so 6, and an empty name takes 2.
    return pstring_payload_size(name[0]);
}

// Writes to the given stream or, with a null session, to the recording, so one set of token
// writers serves both compiling and recording. The count is narrowed to 16 bits, so a caller with
// more than 65535 bytes has to split them, as put_body_token does.
void put_bytes(script_session* session, const void* data, int32_t n, int16_t type) {
    if (session)
        session_put_bytes(session, data, uint16_t(n), type);
    else
        record_token(data, uint16_t(n), type);
}

// The filler byte comes from the zeroed buffer, which is larger than the 256 bytes of the longest
// name. Copying into it also avoids reading past the end of the caller's string when the padded
// size is one more than the string itself.
void put_padded_name(script_session* session, ConstStringPtr name) {
    unsigned char bytes[258] = {};
    std::memcpy(bytes, name, size_t(name[0]) + 1);
    put_bytes(session, bytes, padded_size(name), script_data_raw);
}

// Reads a padded name; false when the stream ends or the name does not fit what is left of the token.
bool get_padded_name(script_session* session, unsigned char* out) {
    return session_get_pstring(session, out) == session_read_ok;
}

// The token carries the library's script form, not its file name, so the length in the header has
// to be taken after the conversion. execute_path_library_change turns the script form back into a
// file name.
void put_change_token(script_session* session, ConstStringPtr library) {
    Str255 script_form{};
    path_library_script_name(library, script_form);
    const script_token header{kPathLibraryChangeCommand, 0,
                              int32_t(kScriptTokenHeaderSize + padded_size(script_form))};
    put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_padded_name(session, script_form);
}

// Token layout: header, two 16.16 offsets (8 bytes), padded name. The length counts the header as
// well: for a 5-character name it is the header size + 8 + 6. read_place depends on this order.
void put_place_token(script_session* session, Fixed dx, Fixed dy, ConstStringPtr name) {
    const script_token header{kPlacePathCommand, 0, int32_t(kScriptTokenHeaderSize + 8 + padded_size(name))};
    const Fixed offset[2] = {dx, dy};
    put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_bytes(session, offset, 8, script_data_fixed);
    put_padded_name(session, name);
}

// Token layout: header, 16-bit size of both names together, padded library name, padded path name,
// data, filler. The names' size is stored so that read_body can check it against what it read
// before working out the data size from the token length.
void put_body_token(script_session* session, ConstStringPtr library, ConstStringPtr name, const uint8_t* data,
                    int32_t n) {
    Str255 script_form{};
    path_library_script_name(library, script_form);
    const int32_t names = padded_size(script_form) + padded_size(name);
    // Tokens take an even number of bytes: data of an odd size is followed by a zero byte, and the extra
    // field says so.
    const int32_t pad = n & 1;
    const script_token header{kPathBodyCommand, uint16_t(pad ? kBodyPadded : 0),
                              int32_t(kScriptTokenHeaderSize + 2 + names + n + pad)};
    const int16_t length = int16_t(names);
    put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_bytes(session, &length, 2, script_data_short);
    put_padded_name(session, script_form);
    put_padded_name(session, name);
    // 70000 bytes go out as pieces of 32000, 32000 and 6000; with no data nothing is written here.
    for (int32_t at = 0; at < n; at += kBodyPiece)
        put_bytes(session, data + at, std::min(kBodyPiece, n - at), script_data_raw);
    if (pad) {
        const uint8_t zero = 0;
        put_bytes(session, &zero, 1, script_data_raw);
    }
}

// Every frisket of the list and its groups' members loses its selected bit.
void deselect_all(list_node* head) {
    // Only the selected bit is cleared. The marked bit, which the saving code below uses to find
    // the chosen outlines, stays as it is.
    for_each_frisket_in_list(head, [](frisket* f) {
        f->flags &= uint16_t(~frisket_selected);
        if (f->group) deselect_all(&f->holes);
    });
}

// The older path form: pairs of 16.16 values, the last repeating the first.
bool older_form_usable(Handle path) {
    // A pair is 8 bytes, so 32 bytes are four points: a triangle and its closing repeat. Shorter
    // data encloses no area, and a size that is no multiple of 8 ends in the middle of a pair.
    const int32_t size = get_handle_size(path);
    return size >= 32 && size % 8 == 0;
}

// Builds a selected and marked frisket from a copy of the path data, so the path handle stays the
// caller's to free. The result belongs to the caller, and is null when no frisket could be made.
frisket* frisket_of_older_form(Handle path, ConstStringPtr name) {
    frisket* f = new_frisket();
    if (!f) return nullptr;
    f->flags = frisket_selected | frisket_marked;
    f->opacity = 0xffff;
    copy_pstring(f->name, name, sizeof f->name);
    const int32_t size = get_handle_size(path);
    f->points = NewHandle(size);
    if (f->points) {
        std::memcpy(*f->points, *path, size_t(size));
        // The closing repeat stays in the data but is not counted: 40 bytes hold five pairs and
        // give a point count of 4.
        f->point_count = int16_t(size / 8 - 1);
    }
    return f;
}

// The chosen friskets' first non-empty name, or null.
const frisket* first_named_chosen(const list_node* head) {
    // The walk cannot be stopped early, so the test of found keeps the first match from being
    // replaced by later ones. The result points into the list and is valid only as long as that
    // frisket is.
    const frisket* found = nullptr;
    for_each_frisket_in_list(head, [&](frisket* f) {
        if (!found && (f->flags & frisket_marked) && f->name[0] > 0) found = f;
    });
    return found;
}

// A list without friskets gives false. As in the search above the walk runs to its end, and the
// flag keeps its value once set.
bool any_chosen(const list_node* head) {
    bool any = false;
    for_each_frisket_in_list(head, [&](frisket* f) { any = any || (f->flags & frisket_marked) != 0; });
    return any;
}

// The outline of a rectangle selection, chosen; null without one.
frisket* rectangle_outline(const canvas* c) {
    // An empty or inverted rectangle encloses nothing and gives null, as does a selection that is
    // not a rectangle. Otherwise the caller gets a new frisket it has to free.
    const Rect& r = c->op_rect;
    if (!c->selection_is_rect || r.bottom <= r.top || r.right <= r.left) return nullptr;
    frisket* f = new_frisket();
    if (!f) return nullptr;
    // Five points for four corners: the outline closes by repeating its first point, as the older
    // path form does.
    f->points = NewHandle(5 * int32_t(sizeof(frisket_point)));
    if (!f->points) {
        free_frisket(f);
        return nullptr;
    }
    auto* p = reinterpret_cast<frisket_point*>(*f->points);
    // Whole pixels become 16.16 values: a left edge of 10 is stored as 10 * 65536.
    const Fixed left = Fixed(r.left) << 16, top = Fixed(r.top) << 16, right = Fixed(r.right) << 16,
                bottom = Fixed(r.bottom) << 16;
    p[0] = {left, top};
    p[1] = {right, top};
    p[2] = {right, bottom};
    p[3] = {left, bottom};
    p[4] = p[0];
    // The closing repeat in p[4] is not counted.
    f->point_count = 4;
    f->flags = frisket_selected | frisket_marked;
    f->opacity = 0xffff;
    (void)compute_frisket_bounds(f);
    return f;
}

// The dialog's name; false on Cancel.
bool ask_path_name(StringPtr name) {
    // name is both input and output: it fills the field at the start and is overwritten only when
    // the dialog is accepted, so after a Cancel it still holds the proposal.
    WindowPtr dialog = open_centered_dialog(kSavePathDialog, nullptr, window_in_front());
    if (!dialog) {
        report_error(kOutOfMemory);
        return false;
    }
    set_dialog_item_text(dialog, kNameItem, name);
    select_dialog_field(dialog, kNameItem);
    // Menus may already be in their modal state when this dialog opens. Only a state switched on
    // here is switched off again, so an outer dialog keeps its own.
    const bool menus_were_modal = g_app.menus_modal != 0;
    if (!menus_were_modal) set_modal_menu_state(true);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        // Item 0 counts as Cancel. Items other than 1, such as typing in the name field, go back
        // to waiting.
        if (item == 0 || item == kCancelItem) break;
        if (item != 1) continue;
        Str255 text{};
        get_dialog_item_text(dialog, kNameItem, text);
        // An empty name keeps the dialog open without a message; a name that is too long is
        // reported and selected for retyping. The length is checked here, so the caller receives 1
        // to kLongestPathName characters.
        if (text[0] == 0) continue;
        if (text[0] > kLongestPathName) {
            report_error(kNameTooLong);
            select_dialog_field(dialog, kNameItem);
            continue;
        }
        copy_pstring(name, text);
        accepted = true;
        break;
    }
    if (!menus_were_modal) set_modal_menu_state(false);
    close_dialog(dialog);
    return accepted;
}

// ---- "path_library_change" ----

bool compile_path_library_change(const script_call& call) {
    // The whole line is parsed before anything is written, so a line with an error leaves no
    // partial token in the stream.
    char** cursor = call.cursor();
    Str255 name{};
    if (!parse_string_arg(cursor, name) || !expect_end_of_line(cursor)) return false;
    char converted[256] = {};
    const int32_t n = convert_text_from_display(reinterpret_cast<const char*>(name + 1), converted, name[0]);
    // The conversion may change the number of characters, so the length byte is set anew from the
    // result. A negative count becomes an empty name, and 255 is the most a length byte can
    // express.
    set_pstring(name, std::string(converted, size_t(std::clamp<int32_t>(n, 0, 255))));
    put_change_token(call.session, name);
    return true;
}

// The reverse of the compile step: the stored name is converted for display and put between
// quotes, which gives a line compile_path_library_change can parse.
bool print_path_library_change(const script_call& call) {
    Str255 name{};
    if (!get_padded_name(call.session, name)) return false;
    char converted[256] = {};
    const int32_t n = convert_text_to_display(reinterpret_cast<const char*>(name + 1), converted, name[0]);
    const std::string line =
        "path_library_change \"" + std::string(converted, size_t(std::clamp<int32_t>(n, 0, 255))) + "\"\n";
    print_script_line(line.c_str());
    return true;
}

// A false result means only that the token could not be read. A library that is already current or
// a name that is refused counts as done, so neither stops the script.
bool execute_path_library_change(const script_call& call) {
    Str255 name{}, file{};
    if (!get_padded_name(call.session, name)) return false;
    path_library_file_name(name, file);
    // The comparison uses the file name made from the script form, since that is the form
    // path_library.name has. Naming the current library again neither opens nor records anything.
    if (equal_pstrings(file, path_library.name)) return true;
    // Only a file of the current library's folder, named by one leaf name.
    if (!is_library_leaf_name(file)) return true;
    const bool opened = open_path_library(file, path_library.volume, path_library.directory);
    (void)opened;
    // The recorded name is the one path_library holds after the attempt to open, not the name the
    // token asked for.
    record_path_library_change(path_library.name);
    return true;
}

// ---- "place_path" ----

bool compile_place_path(const script_call& call) {
    // The text gives the name first and the offsets after it, while the token stores the offsets
    // first. The limits of -32768 and 32767 keep both values within what 16.16 can hold.
    char** cursor = call.cursor();
    Str255 name{};
    Fixed x = 0, y = 0;
    if (!parse_string_arg(cursor, name) || !parse_fixed_arg(cursor, "x", &x, -32768.0, 32767.0) ||
        !parse_fixed_arg(cursor, "y", &y, -32768.0, 32767.0) || !expect_end_of_line(cursor))
        return false;
    put_place_token(call.session, x, y, name);
    return true;
}

// Reads in the order put_place_token writes: 8 bytes of offsets, then the name. Printing and
// executing share it, so a change of the layout has to be made in these two functions together.
bool read_place(const script_call& call, Fixed offset[2], unsigned char* name) {
    return session_get_bytes(call.session, offset, 8, script_data_fixed) == session_read_ok &&
           get_padded_name(call.session, name);
}

bool print_place_path(const script_call& call) {
    Fixed offset[2] = {};
    Str255 name{};
    if (!read_place(call, offset, name)) return false;
    char numbers[64];
    // Dividing by 65536 turns 16.16 into a decimal number: 98304 prints as 1.500, padded to eight
    // characters.
    std::snprintf(numbers, sizeof numbers, " x %8.3f y %8.3f\n", offset[0] / 65536.0, offset[1] / 65536.0);
    const std::string line = "place_path \"" + pstring_text(name) + "\"" + numbers;
    print_script_line(line.c_str());
    return true;
}

bool execute_place_path(const script_call& call) {
    Fixed offset[2] = {};
    Str255 name{};
    if (!read_place(call, offset, name)) return false;
    const int16_t id = find_library_path(name);
    // A path the current library does not hold is passed over and the script goes on, with nothing
    // placed and nothing recorded.
    if (id < 0) return true;
    // Placing leaves the selection inactive and its marquee hidden, and show_placed_selection
    // turns both on, so the order matters. place_library_path writes no place_path token of its
    // own; that is done last, here.
    place_library_path(offset[0], offset[1], id);
    show_placed_selection();
    update_selection_fields(0);
    record_place_path(offset[0], offset[1], name);
    return true;
}

// ---- "path_body" ----

bool compile_path_body(const script_call& call) {
    char** cursor = call.cursor();
    Str255 library{}, name{};
    int32_t n = 0;
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, name) ||
        !parse_long_arg(cursor, "size", &n, 0, kLargestPathBody) || !expect_end_of_line(cursor))
        return false;
    // A size of 0 is allowed, and the extra byte then gives the handle real storage, so that a
    // null result can only mean that memory ran out.
    Handle data = NewHandle(std::max<int32_t>(n, 1));
    if (!data) {
        record_compile_failure(kCompileOutOfMemory);
        return false;
    }
    const bool read = read_hex_data_lines(cursor, reinterpret_cast<uint8_t*>(*data), n);
    // The token is written only after all the hex lines were read, since its header already states
    // the full length. The handle is freed on both outcomes.
    if (read) put_body_token(call.session, library, name, reinterpret_cast<const uint8_t*>(*data), n);
    free_handle(data);
    return read;
}

// The names and the data of a body token; data is a new handle the caller frees.
bool read_body(const script_call& call, unsigned char* library, unsigned char* name, Handle* data) {
    // data is set only once the names have been checked, so callers start it at null and free it
    // only after a true result.
    int16_t names = 0;
    if (session_get_bytes(call.session, &names, 2, script_data_short) != session_read_ok) return false;
    if (!get_padded_name(call.session, library) || !get_padded_name(call.session, name)) return false;
    // The stored size has to equal that of the two names just read. Otherwise the data size worked
    // out below would be wrong, and the reads would start or end at the wrong byte.
    if (names != padded_size(library) + padded_size(name)) return false;
    const int32_t pad = (call.token->extra & kBodyPadded) ? 1 : 0;
    // What remains of the token after the fixed parts is data. With 12 bytes of names, a filler
    // and a length of header + 2 + 12 + 6, that is 5 bytes. A negative or too large remainder is
    // refused before any memory is asked for.
    const int32_t n = call.token->length - kScriptTokenHeaderSize - 2 - names - pad;
    if (n < 0 || n > kLargestPathBody) return false;
    *data = NewHandle(std::max<int32_t>(n, 1));
    if (!*data) {
        report_error(kOutOfMemory);
        return false;
    }
    // The handle was made with at least one byte, so it is cut back to the exact size here. Both
    // users depend on that: an empty body has to report 0, not 1.
    set_handle_size(*data, n);
    for (int32_t at = 0; at < n; at += kBodyPiece)
        if (session_get_bytes(call.session, **data + at, uint16_t(std::min(kBodyPiece, n - at)), script_data_raw) !=
            session_read_ok) {
            free_handle(*data);
            *data = nullptr;
            return false;
        }
    uint8_t zero = 0;
    // The filler is read and dropped, so that the stream stands at the end of the token
    // afterwards.
    if (pad && session_get_bytes(call.session, &zero, 1, script_data_raw) != session_read_ok) {
        free_handle(*data);
        *data = nullptr;
        return false;
    }
    return true;
}

bool print_path_body(const script_call& call) {
    Str255 library{}, name{};
    Handle data = nullptr;
    if (!read_body(call, library, name, &data)) return false;
    // The size printed is the handle's, without the filler byte, so that compiling the printed
    // text works out the filler afresh.
    const int32_t n = get_handle_size(data);
    std::string text = "path_body \"" + pstring_text(library) + "\" \"" + pstring_text(name) + "\" size " +
                       std::to_string(n) + "\n";
    print_script_line(text.c_str());
    print_hex_data_lines(reinterpret_cast<const uint8_t*>(*data), n);
    free_handle(data);
    return true;
}

// Only a token that cannot be read gives false. A body that is not stored still counts as
// executed, and the script goes on.
bool execute_path_body(const script_call& call) {
    Str255 library{}, name{};
    Handle data = nullptr;
    if (!read_body(call, library, name, &data)) return false;
    // Only an outline block of the current library's folder is stored: a damaged block or a name that
    // reaches outside the folder changes nothing.
    Str255 file{};
    path_library_file_name(library, file);
    bool usable = is_library_leaf_name(file) && is_frisket_block(data);
    if (usable) {
        // A trial read into a throwaway list: the block has to read completely as friskets before
        // it may go into the library. The list is freed whatever the outcome, since it may already
        // hold some friskets when the read fails.
        list_node probe{};
        list_init(&probe);
        usable = read_frisket_list_block(&probe, data, false, nullptr);
        free_frisket_list(&probe);
    }
    if (usable)
        (void)library_has_or_store_path(false, file, path_library.volume, path_library.directory, name, data);
    free_handle(data);
    return true;
}

// The smallest token data is 2 bytes: an empty name and its filler.
constexpr script_command kPathLibraryChange{.number = kPathLibraryChangeCommand,
                                                                                        .names = {"path_library_change"},
                                            .layout = {token_at_least, 2},
                                            .compile = compile_path_library_change,
                                            .print = print_path_library_change,
                                            .execute = execute_path_library_change};
// At least 10 bytes of data: 8 for the offsets and 2 for the shortest padded name. The command
// needs a document, as it changes that document's selection.
constexpr script_command kPlacePath{.number = kPlacePathCommand,
                                    .flags = opcode_needs_document,
                                    .names = {"place_path"},
                                    .layout = {token_at_least, 10},
                                    .compile = compile_place_path,
                                    .print = print_place_path,
                                    .execute = execute_place_path};
// At least 6 bytes of data: the 16-bit names' size and two empty padded names, with no path data.
constexpr script_command kPathBody{.number = kPathBodyCommand,
                                                                      .names = {"path_body"},
                                   .layout = {token_at_least, 6},
                                   .compile = compile_path_body,
                                   .print = print_path_body,
                                   .execute = execute_path_body};

} // namespace

// Loads the path, replaces the current selection by it and moves it by dx, dy (16.16). Both path
// forms are accepted. The selection is left inactive with its marquee hidden, for
// show_placed_selection to turn on. Without a document nothing happens.
void place_library_path(Fixed dx, Fixed dy, int32_t id) {
    canvas* c = current_canvas;
    if (!c) return;
    // The undo hooks may be unset. The step is opened before the path is looked up, so each way
    // out below this point has to commit it.
    const bool undo = selection_undo.selection != nullptr;
    if (undo) selection_undo.selection(c, kPlacePathUndo);
    Handle path = nullptr;
    Str255 name{};
    {
        path_library_scope scope;
        if (scope.open) path = get_current_file_resource(kPathType, int16_t(id));
        if (path) {
            int16_t found = 0;
            ResType type = 0;
            (void)get_resource_info(path, &found, &type, name);
            // A resource belongs to its file and would go with it. Detached, the handle outlives
            // the scope that holds the library open, and from then on this function has to free
            // it.
            detach_resource(path);
        }
    }
    if (!path) {
        if (undo && selection_undo.commit) selection_undo.commit();
        return;
    }
    // The earlier state is kept and put back at the end, so a caller that has already suspended
    // recording finds it still suspended.
    const bool was_suspended = recording_suspended();
    set_recording_suspended(true);
    c->selection_active = 0;
    set_marquee_visible(false);
    drop_selection_mask();
    // A null next pointer marks a list that was never set up. The walk and the insertions below
    // follow the ring's links, so it has to be a valid empty ring first.
    if (c->friskets.next == nullptr) list_init(&c->friskets);
    deselect_all(&c->friskets);
    bool placed = false;
    if (is_frisket_block(path)) {
        // The friskets are read into a list of their own, so that the move by dx, dy reaches only
        // the new ones and not those the document already has.
        list_node read{};
        list_init(&read);
        if (read_frisket_list_block(&read, path, true, name)) {
            translate_selected_friskets(&read, dx, dy);
            // Each pass takes the first node off and puts it at the end of the document's list,
            // which keeps the order: A and B added to a list holding X give X, A, B. The node is
            // unlinked before it is inserted, since it has only one pair of links.
            while (!list_is_empty(&read)) {
                list_node* n = read.next;
                list_remove(n);
                list_insert_after(c->friskets.prev, n);
            }
            placed = true;
        }
    } else if (older_form_usable(path)) {
        if (frisket* f = frisket_of_older_form(path, name)) {
            translate_frisket(f, dx, dy);
            (void)compute_frisket_bounds(f);
            list_insert_after(c->friskets.prev, reinterpret_cast<list_node*>(f));
            placed = true;
        }
    }
    free_handle(path);
    if (placed) {
        // The selection bounds used for the redraw below are those this call leaves, so it comes
        // first. The redrawn area reaches 4 pixels beyond them on each side: a left edge of 10 and
        // a right edge of 50 give 6 and 54.
        apply_friskets_to_selection(c);
        Rect grown = c->selection_bounds;
        grown.top = int16_t(grown.top - 4);
        grown.left = int16_t(grown.left - 4);
        grown.bottom = int16_t(grown.bottom + 4);
        grown.right = int16_t(grown.right + 4);
        invalidate_canvas_rect(c, &grown);
        // The count goes up with each success, so that placing the same path twice at the same
        // offset can still be told apart.
        g_placed = {id, dx, dy, g_placed.placements + 1};
    }
    c->selection_mask_present = 0;
    c->selection_from_friskets = 1;
    c->thumbnails_dirty = 1;
    // With nothing placed the old selection has already been dropped, so its drawing may have to
    // end, unless the layer selection hold is on.
    if (!placed && !g_app.layer_selection_hold) end_selection_drawing_if_empty();
    set_recording_suspended(was_suspended);
    if (undo && selection_undo.commit) selection_undo.commit();
}

placed_path last_placed_path() {
    return g_placed;
}

// The second half of a placement, apart from place_library_path so that a caller decides when the
// selection appears. Without a document it does nothing.
void show_placed_selection() {
    canvas* c = current_canvas;
    if (!c) return;
    set_marquee_visible(true);
    c->selection_active = 1;
    set_selection_drawing_mode_recorded(2);
    update_last_effect_items();
}

// The null session sends the token to the recording instead of a script stream. A null name
// records nothing.
void record_place_path(Fixed dx, Fixed dy, ConstStringPtr name) {
    if (name) put_place_token(nullptr, dx, dy, name);
}

void record_path_library_change(ConstStringPtr name) {
    if (name) put_change_token(nullptr, name);
}

// Writes the current library into a given stream, so that place_path tokens after it are looked up
// in the right library. With no session or no library name nothing is written.
void write_path_library_token(script_session* session) {
    if (session && path_library.name[0] > 0) put_change_token(session, path_library.name);
}

bool record_path_body(ConstStringPtr name) {
    // The body goes only to a networked session that takes the library's items; this program shares none,
    // so only whether the path can be loaded matters.
    path_library_scope scope;
    if (!scope.open || !name) return true;
    Handle h = get_current_file_named_resource(kPathType, name);
    if (!h) {
        // A null handle can mean a missing path or a lack of memory, and only the resource error
        // tells them apart. It is asked for directly after the load, before another resource call
        // can change it. A missing path is not a failure here.
        if (get_resource_error() == memFullErr) {
            report_error(kOutOfMemory);
            return false;
        }
        return true;
    }
    release_resource(h);
    return true;
}

void save_selection_path() {
    canvas* c = current_canvas;
    if (!c) return;
    {
        // A first look at whether the library can be opened at all, before the user is asked for a
        // name. The scope ends with the block, so the library is not held open by it while the
        // dialog runs.
        path_library_scope scope;
        if (!scope.open) return;
    }
    // Nothing chosen and no rectangle: there is no outline to store.
    frisket* outline = any_chosen(&c->friskets) ? nullptr : rectangle_outline(c);
    if (!any_chosen(&c->friskets) && !outline) {
        beep();
        return;
    }
    // The name offered is that of the first chosen frisket that has one, else the default name
    // from the message list.
    const frisket* named = first_named_chosen(&c->friskets);
    Str255 name{};
    if (named)
        copy_pstring(name, named->name);
    else
        get_indexed_pstring(name, kMessageList, kDefaultPathName);
    // A rectangle selection kept only as its mask and operation area is stored as its outline.
    struct outline_holder {
        // Frees the outline on each of the returns below, including a Cancel and a refused
        // replacement. With chosen friskets the pointer is null and nothing is freed.
        frisket* f;
        ~outline_holder() {
            if (f) free_frisket(f);
        }
    } held{outline};
    if (!ask_path_name(name)) return;
    // The frisket belongs to the document's own list and is const only through the search. It
    // takes the new name before the block is built from that list.
    if (named) copy_pstring(const_cast<frisket*>(named)->name, name, sizeof named->name);
    // A name already in the library needs the user's consent: answer 2 leaves the stored path
    // alone.
    if (find_library_path(name) >= 0) {
        set_param_texts(name, nullptr, nullptr, nullptr);
        if (run_error_alert(kReplacePathAlert) == 2) return;
    }
    Handle block = outline ? write_frisket_block(outline, false)
                           : write_frisket_list_block(&c->friskets, frisket_marked, true);
    if (!block) {
        report_error(kOutOfMemory);
        return;
    }
    (void)store_library_path(block, name);
    // The block is still this function's after storing and is freed whatever the outcome.
    free_handle(block);
}

// Passes its own address along with the command's table, so that run_script_command can pick the
// compile, print or execute function by mode. The two commands below work the same way.
bool path_library_change_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias) {
    return run_script_command(kPathLibraryChange, mode, session, token, context, alias,
                              path_library_change_command);
}

bool place_path_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kPlacePath, mode, session, token, context, alias, place_path_command);
}

bool path_body_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias) {
    return run_script_command(kPathBody, mode, session, token, context, alias, path_body_command);
}
