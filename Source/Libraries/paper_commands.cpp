/*
 * Turns paper choices, paper records, grain positions and grain settings into script tokens, and
 * prints, plays and describes such tokens again. For texture, body and position tokens the compile
 * functions and the recorders share one writer, and print, execute and describe share one reader,
 * so a layout change must be made on both sides. A played body token puts its record into a
 * library, where the texture token after it finds the paper. Playing and choosing both end in
 * record_paper_choice, which works from current_paper_grain, so the earlier choice has to be
 * captured before anything is opened or selected.
 */
#include "Libraries/paper_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/material_choices.h"
#include "Libraries/missing_item_question.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Network/network_session.h"
#include "Network/session_folder.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"

// The extension, file type, creator and icon type used below come from kPaperLibraryFacts, so the
// build stops if those facts describe another kind of library.
static_assert(kPaperLibraryFacts.kind == library_kind_paper);

namespace {

constexpr uint16_t kTextureFlags = 0x201, kBodyFlags = 1, kGrainPositionFlags = 1;
constexpr int16_t kLibraryNameParam = 225, kPaperNameParam = 226, kOperParam = 227, kRowParam = 228,
                  kColumnParam = 229, kInvertedParam = 230, kSliderParam = 231, kDirectionalParam = 504;
constexpr int16_t kMostGrainPosition = 30000, kMostOper = 2;
// A record may hold up to 1000000 bytes, but put passes its count on as 16 bits, so a body travels
// in pieces of at most 32000.
constexpr int32_t kMostBody = 1000000, kBodyPiece = 32000;
// Papers added from a token get resource ids from 1024 up; ensure_paper_in_library draws ids until
// one reaches this floor.
constexpr int16_t kFirstPlayedPaperId = 1024;
constexpr int16_t kChangedLibraryAlert = 545, kCancelAnswer = 2, kEndAnswer = 3;
constexpr int16_t kSlowTransferAlert = 214, kRevertAnswer = 2;
// A paper's record travels with this much more round the session: the token's header and names.
constexpr int32_t kBodyOverhead = 200, kMostQuietEstimate = 20;
// The name list holds pairs: the recorded name at 80 + 2i and the file name right after it. Pair 0
// is entries 80 and 81, and pair 12, the last, is 104 and 105.
constexpr int16_t kSupportNames = 3, kFirstRecordedName = 80, kRecordedNamePairs = 13;

// Nonzero only while revert_paper_choice runs; record_paper_choice then returns at once, so
// undoing a choice leaves no token.
uint8_t g_recording_suppressed = 0;
library_item_broadcast g_broadcast_for_testing = nullptr;

bool paper_must_travel(ConstStringPtr recorded, ConstStringPtr paper) {
    return g_broadcast_for_testing ? g_broadcast_for_testing(opcode_texture, recorded, paper)
                                   : broadcast_library_item(opcode_texture, recorded, paper);
}

// The count is narrowed to 16 bits, so a caller must not pass more than 65535 bytes at once.
void put(script_session* session, const void* data, int32_t n, int16_t type) {
    put_token_bytes(session, data, uint16_t(n), type);
}

void put_padded_name(script_session* session, ConstStringPtr name) {
    // The buffer starts zeroed and exceeds the longest name's 256 bytes, so whatever padding the
    // payload size counts after the name goes out as zeros.
    unsigned char bytes[258] = {};
    std::memcpy(bytes, name, size_t(name[0]) + 1);
    put(session, bytes, pstring_payload_size(name[0]), script_data_raw);
}

void put_texture(script_session* session, ConstStringPtr library, ConstStringPtr paper) {
    Str255 recorded{};
    // Works on a copy because the mapping rewrites the name in place and the caller's string is
    // const.
    std::memcpy(recorded, library, size_t(library[0]) + 1);
    paper_name_to_recorded_name(recorded);
    // The length is computed from the recorded name, not from the one passed in, since the mapping
    // can change its size. With payloads of 6 and 8 bytes the token is the header plus 14, and
    // read_texture rejects any other total.
    const script_token header{opcode_texture, 0,
                              kScriptTokenHeaderSize + pstring_payload_size(recorded[0]) +
                                  pstring_payload_size(paper[0])};
    put(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_padded_name(session, recorded);
    put_padded_name(session, paper);
}

// The body token: the names' size, the names, then the record in file byte order (an odd record takes a
// zero after it, so that the token keeps an even length).
void put_body(script_session* session, ConstStringPtr library, ConstStringPtr paper, const uint8_t* data,
              int32_t n) {
    const int32_t names = pstring_payload_size(library[0]) + pstring_payload_size(paper[0]);
    const int32_t pad = n & 1;
    // The length counts the 2-byte names size, both names, the record and its pad. With 22 bytes
    // of names and a 5-byte record, the pad is 1 and the token is the header + 2 + 22 + 6.
    const script_token header{opcode_paper_body, 0, kScriptTokenHeaderSize + 2 + names + n + pad};
    const int16_t names_size = int16_t(names);
    put(session, &header, kScriptTokenHeaderSize, script_data_token);
    put(session, &names_size, 2, script_data_short);
    put_padded_name(session, library);
    put_padded_name(session, paper);
    // A record of 70000 bytes goes out as 32000, 32000 and 6000; an empty one skips the loop.
    for (int32_t at = 0; at < n; at += kBodyPiece)
        put(session, data + at, std::min(kBodyPiece, n - at), script_data_raw);
    if (pad) {
        const uint8_t zero = 0;
        put(session, &zero, 1, script_data_raw);
    }
}

// The two names of a token, each read against what is left of it.
bool read_names(const script_call& call, int32_t left, unsigned char* library, unsigned char* paper,
                int32_t* position) {
    // Two names need at least 4 bytes between them, so a shorter remainder is refused before the
    // session is read. The position saved next is where the library name starts, which the
    // describe functions need.
    if (!call.session || left < 4) return false;
    *position = session_get_position(call.session);
    if (session_get_pstring(call.session, library) != session_read_ok) return false;
    // At least 2 bytes must remain for the paper name, so a first name that fills the token is
    // refused before the second is read.
    if (pstring_payload_size(library[0]) + 2 > left) return false;
    return session_get_pstring(call.session, paper) == session_read_ok &&
           pstring_payload_size(library[0]) + pstring_payload_size(paper[0]) <= left;
}

bool read_texture(const script_call& call, unsigned char* library, unsigned char* paper, int32_t* position) {
    if (!call.token) return false;
    const int32_t left = call.token->length - kScriptTokenHeaderSize;
    // The names must fill the token exactly; read_names alone would accept bytes left over after
    // them.
    return read_names(call, left, library, paper, position) &&
           pstring_payload_size(library[0]) + pstring_payload_size(paper[0]) == left;
}

bool compile_texture(const script_call& call) {
    char** cursor = call.cursor();
    Str255 library{}, paper{};
    // The arguments are parsed in the order of the text line and the first failure ends the chain,
    // so no token is written for a line that is only partly valid.
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, paper) || !expect_end_of_line(cursor))
        return false;
    paper_name_to_recorded_name(library);
    put_texture(call.session, library, paper);
    return true;
}

bool print_texture(const script_call& call) {
    Str255 library{}, paper{};
    int32_t position = 0;
    if (!read_texture(call, library, paper, &position)) return false;
    const std::string line =
        "texture " + quoted_script_string(library, 255) + " " + quoted_script_string(paper, 255) + "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_texture(const script_call& call) {
    Str255 library{}, paper{};
    int32_t position = 0;
    if (!read_texture(call, library, paper, &position)) return false;
    // The paper name starts right after the library name's payload, so with position 100 and a
    // payload of 8 it is at 108.
    const int32_t second = position + pstring_payload_size(library[0]);
    describe_block_param(kLibraryNameParam, position, pstring_payload_size(library[0]));
    describe_block_param(kPaperNameParam, second, pstring_payload_size(paper[0]));
    return true;
}

// The folder a played token's paper library lies in: the working library's, or while a session runs the
// session folder, so that no other user's token reaches or writes a library elsewhere.
void played_library_folder(int16_t* volume, int32_t* folder) {
    Str255 working{};
    paper_library_location(volume, folder, working);
    if (network_file_folder.on) {
        *volume = network_file_folder.vRefNum;
        *folder = network_file_folder.dirID;
    }
}

// Whether the played tokens' folder has the library holding the paper.
bool working_folder_holds(ConstStringPtr library, ConstStringPtr paper) {
    int16_t volume = 0;
    int32_t folder = 0;
    played_library_folder(&volume, &folder);
    // With check_only set and no record, this only looks: neither a file nor a paper is created.
    return ensure_paper_in_library(true, library, volume, folder, paper, nullptr);
}

// Makes the paper of a texture token the current one, opening its library when needed, and records
// the choice again. A false return means that no choice was recorded.
bool play_texture(ConstStringPtr recorded, ConstStringPtr paper, const playback_node* node) {
    Str255 library{};
    std::memcpy(library, recorded, size_t(recorded[0]) + 1);
    paper_name_to_file_name(library);
    // A name from a script or a peer is one name in the working library's folder, never a path.
    if (!is_outside_library_name(library) || paper[0] == 0 || paper[0] > kMostPaperName) return false;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 working{};
    paper_library_location(&volume, &folder, working);
    int16_t played_volume = 0;
    int32_t played_folder = 0;
    played_library_folder(&played_volume, &played_folder);
    // The working library of that name is another one when it lies outside the played tokens' folder.
    const bool working_elsewhere = played_volume != volume || played_folder != folder;
    // Must be taken before the library or paper changes: record_paper_choice may have to bring
    // back exactly this state.
    const paper_choice_before previous = current_paper_choice();
    volume = played_volume;
    folder = played_folder;
    if (!working_folder_holds(library, paper)) {
        // An answer of 0 ends the play with nothing recorded. After any other answer the paper
        // recorded is whichever one is current by then, which need not be the one the token named.
        if (ask_missing_library_item(library_kind_paper, paper, 0) == 0) return false;
        record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name, &previous);
        return true;
    }
    // A library already in use is not opened again. Its name may match either the working file or
    // the name held by the grain, but a name match counts only if the working library lies in the
    // played tokens' folder.
    if (working_elsewhere ||
        (!equal_pstrings(library, working) && !equal_pstrings(library, current_paper_grain.library_name))) {
        if (!open_paper_library(library, volume, folder)) return false;
    }
    // Compared only after the library step, so that the test sees the grain as opening the library
    // left it.
    if (!equal_pstrings(paper, current_paper_grain.paper_name)) select_paper_with_controls(paper);
    // When playback is mapped to a selection, the paper takes the node's horizontal scale and is
    // then reloaded.
    if (node && node->map_to_selection) {
        set_paper_scale(node->scale_h);
        reload_paper(false);
    }
    record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name, &previous);
    return true;
}

bool execute_texture(const script_call& call) {
    Str255 library{}, paper{};
    int32_t position = 0;
    if (!read_texture(call, library, paper, &position)) return false;
    return play_texture(library, paper, call.node());
}

// What one body token holds: both names, the session position of the library name, and the record,
// still in file byte order.
struct body_read {
    Str255 library{}, paper{};
    int32_t position = 0;
    std::vector<uint8_t> body;
};

// Reads a whole body token and checks its sizes against each other. With with_body false the same
// pieces are asked for, but body stays empty, which is enough for describe_body.
bool read_body_token(const script_call& call, body_read* out, bool with_body) {
    if (!call.session || !call.token || call.token->length < kScriptTokenHeaderSize + 2) return false;
    uint16_t names = 0;
    if (session_get_bytes(call.session, &names, 2, script_data_short) != session_read_ok) return false;
    // The record is what is left after the header, the 2-byte size and the names. The names size
    // comes from the token itself, so a value too large makes this negative and is refused below.
    const int32_t body = call.token->length - kScriptTokenHeaderSize - 2 - names;
    // The limit is one above kMostBody because the pad byte of an odd record is counted here as
    // part of the body.
    if (names < 4 || body < 0 || body > kMostBody + 1) return false;
    if (!read_names(call, names, out->library, out->paper, &out->position)) return false;
    const int32_t taken = pstring_payload_size(out->library[0]) + pstring_payload_size(out->paper[0]);
    // The two names must account for exactly the stated size, or the record would be read from the
    // wrong place.
    if (taken != names) return false;
    out->body.resize(with_body ? size_t(body) : 0);
    for (int32_t at = 0; at < body;) {
        const int32_t piece = std::min(kBodyPiece, body - at);
        if (session_get_bytes(call.session, with_body ? out->body.data() + at : nullptr, uint16_t(piece),
                              script_data_raw) != session_read_ok)
            return false;
        at += piece;
    }
    return true;
}

bool compile_body(const script_call& call) {
    char** cursor = call.cursor();
    Str255 library{}, paper{};
    int32_t size = 0;
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, paper) ||
        !parse_long_arg(cursor, "size", &size, 0, kMostBody) || !expect_end_of_line(cursor))
        return false;
    // The size argument was limited to kMostBody while parsing, which bounds this allocation; the
    // hex lines after the command line then have to supply the bytes.
    std::vector<uint8_t> body(static_cast<size_t>(size));
    if (!read_hex_data_lines(cursor, body.data(), size)) return false;
    put_body(call.session, library, paper, body.data(), size);
    return true;
}

bool print_body(const script_call& call) {
    body_read read;
    if (!read_body_token(call, &read, true)) return false;
    char head[700];
    // The size printed is that of the bytes read, and the hex lines after it have the form that
    // compile_body takes in.
    std::snprintf(head, sizeof head, "paper_body %s %s size %ld\n",
                  quoted_script_string(read.library, 255).c_str(),
                  quoted_script_string(read.paper, 255).c_str(), long(read.body.size()));
    print_script_line(head);
    print_hex_data_lines(read.body.data(), int32_t(read.body.size()));
    return true;
}

// Checks a played record and stores it in the library of the played tokens' folder. It does not
// select the paper; a texture token does that.
bool execute_body(const script_call& call) {
    body_read read;
    if (!read_body_token(call, &read, true)) return false;
    paper_name_to_file_name(read.library);
    if (!is_outside_library_name(read.library) || read.paper[0] == 0 || read.paper[0] > kMostPaperName)
        return false;
    // This handle stays owned here: ensure_paper_in_library stores a copy, so it is freed below
    // whether or not the paper was kept.
    Handle record = NewHandle(int32_t(read.body.size()));
    if (!record) {
        report_error(message_out_of_memory);
        return false;
    }
    if (!read.body.empty()) std::memcpy(*record, read.body.data(), read.body.size());
    // The token carries the header in file byte order, so it has to be swapped before the width,
    // height and offset can be read as numbers.
    paper_header_to_other_order(reinterpret_cast<uint8_t*>(*record), get_handle_size(record));
    // Only a record that could become a grain is kept in a library.
    int16_t w = 0, h = 0;
    int32_t offset = 0;
    // The header fields are read only once the record is known to be long enough to hold them.
    bool whole = get_handle_size(record) >= kPaperHeaderBytes;
    if (whole) {
        std::memcpy(&w, *record + 2, 2);
        std::memcpy(&h, *record + 4, 2);
        std::memcpy(&offset, *record + 18, 4);
        // The pixels, one byte each, must lie wholly inside the record and after the header. A 128
        // by 128 paper needs 16384 bytes from offset on. The sum is done in 64 bits because a
        // large offset plus w * h could overflow 32.
        whole = w > 0 && h > 0 && offset >= kPaperHeaderBytes &&
                int64_t(offset) + int64_t(w) * h <= get_handle_size(record);
    }
    int16_t volume = 0;
    int32_t folder = 0;
    played_library_folder(&volume, &folder);
    // True also when the library already has a paper of that name; the stored one then stays and
    // the record is not used.
    const bool kept =
        whole && ensure_paper_in_library(false, read.library, volume, folder, read.paper, record);
    free_handle(record);
    return kept;
}

bool describe_body(const script_call& call) {
    body_read read;
    if (!read_body_token(call, &read, false)) return false;
    const int32_t second = read.position + pstring_payload_size(read.library[0]);
    describe_block_param(kLibraryNameParam, read.position, pstring_payload_size(read.library[0]));
    describe_block_param(kPaperNameParam, second, pstring_payload_size(read.paper[0]));
    return true;
}

// This struct is the token's payload as it stands: three shorts, 6 bytes, in this order. The 6 in
// the command's layout and the + 2 and + 4 in describe_grain_position depend on it.
struct grain_position_values {
    int16_t oper = 0, row = 0, column = 0;
};

void put_grain_position(script_session* session, const grain_position_values& v) {
    put_values_token(session, opcode_grain_position, &v, sizeof v, script_data_short);
}

bool compile_grain_position(const script_call& call) {
    char** cursor = call.cursor();
    grain_position_values v;
    if (!parse_short_arg(cursor, "oper", &v.oper, 0, kMostOper) ||
        !parse_short_arg(cursor, "row", &v.row, 0, kMostGrainPosition) ||
        !parse_short_arg(cursor, "column", &v.column, 0, kMostGrainPosition) || !expect_end_of_line(cursor))
        return false;
    put_grain_position(call.session, v);
    return true;
}

// Checks the same ranges as compile_grain_position, since a token can reach playback without
// having been compiled from text. The position returned is that of oper, the first value.
bool read_grain_position(const script_call& call, grain_position_values* v, int32_t* position) {
    if (!call.session) return false;
    *position = session_get_position(call.session);
    if (session_get_bytes(call.session, v, sizeof *v, script_data_short) != session_read_ok) return false;
    return v->oper >= 0 && v->oper <= kMostOper && v->row >= 0 && v->row <= kMostGrainPosition &&
           v->column >= 0 && v->column <= kMostGrainPosition;
}

bool print_grain_position(const script_call& call) {
    grain_position_values v;
    int32_t position = 0;
    if (!read_grain_position(call, &v, &position)) return false;
    char line[120];
    std::snprintf(line, sizeof line, "grain_position oper %d row %d column %d\n", v.oper, v.row, v.column);
    print_script_line(line);
    return true;
}

bool execute_grain_position(const script_call& call) {
    grain_position_values v;
    int32_t position = 0;
    if (!read_grain_position(call, &v, &position)) return false;
    // The origin takes the row and column, and the token put next carries all three values on.
    set_grain_origin(v.row, v.column);
    put_grain_position(nullptr, v);
    return true;
}

bool describe_grain_position(const script_call& call) {
    if (!call.session) return false;
    // The position is taken before any value is read, because reading moves the session on. The
    // read at the end steps over the values and decides the result.
    const int32_t position = session_get_position(call.session);
    describe_short_range_param(kOperParam, position, 0, kMostOper);
    describe_int_range_param(kRowParam, position + 2, 1, 0, 0);
    describe_int_range_param(kColumnParam, position + 4, 1, 0, 0);
    grain_position_values v;
    int32_t at = 0;
    return read_grain_position(call, &v, &at);
}

// The grain's value slots: one row each.
struct grain_value {
    // The command word in script text, also printed at the start of the line.
    const char* name;
    uint16_t slot;
    // Picks the form of the value everywhere: a 4-byte fixed number when true, a 2-byte checkbox
    // value when false. Compile, read, print, describe and the command's kind all follow it.
    bool is_long;
    int16_t describe_name;
    // Applies the value to the grain and also records it, so execute_value does no recording of
    // its own.
    void (*play)(int32_t value, const playback_node* node);
};

void play_inverted(int32_t value, const playback_node*) {
    set_grain_inverted(value != 0);
    // Any nonzero value is recorded as 1, so what is passed on is 0 or 1 whatever the token held.
    record_short_value(kGrainInvertedSlot, int16_t(value != 0));
}
void play_directional(int32_t value, const playback_node*) {
    // The grain and the control on screen are set separately, so both must be updated for them to
    // agree.
    current_paper_grain.directional = value != 0;
    set_element_state(kElementPaperDirectionalGrain, value != 0, false);
    record_short_value(kDirectionalGrainSlot, int16_t(value != 0));
}
void play_scale(int32_t value, const playback_node* node) {
    // Both numbers are 16.16 fixed: a value of 1.0 (65536) played at a horizontal scale of 0.5
    // (32768) becomes 0.5.
    if (node && node->map_to_selection) value = fixed_mul(value, node->scale_h);
    set_paper_scale(value);
    commit_paper_scale();
}
void play_brightness(int32_t value, const playback_node*) {
    set_paper_brightness(value);
    commit_paper_brightness();
}
void play_contrast(int32_t value, const playback_node*) {
    set_paper_contrast(value);
    commit_paper_contrast();
}

// Each command keeps a pointer to its row here, so the rows need static storage and must outlive
// the commands.
constexpr grain_value kGrainValues[] = {
    {"grain_inverted", kGrainInvertedSlot, false, kInvertedParam, play_inverted},
    {"directional_grain", kDirectionalGrainSlot, false, kDirectionalParam, play_directional},
    {"scale_slider", kPaperScaleSlot, true, kSliderParam, play_scale},
    {"paper_brightness_slider", kPaperBrightnessSlot, true, kSliderParam, play_brightness},
    {"paper_contrast_slider", kPaperContrastSlot, true, kSliderParam, play_contrast},
};

// The shared functions below serve all the value commands; the row behind data tells them which
// one is being run.
const grain_value& value_of(const script_call& call) {
    return *static_cast<const grain_value*>(call.command.data);
}

bool compile_value(const script_call& call) {
    const grain_value& v = value_of(call);
    if (v.is_long) return compile_long_value(call.session, call.cursor(), v.slot, value_unit_real);
    return compile_checkbox_value(call.session, call.cursor(), v.slot);
}

bool read_value(const script_call& call, int32_t* value) {
    if (!call.session) return false;
    if (value_of(call).is_long)
        return session_get_bytes(call.session, value, 4, script_data_fixed) == session_read_ok;
    // The short form is read into its own 16-bit variable and then widened, so a negative value
    // keeps its sign.
    int16_t v16 = 0;
    if (session_get_bytes(call.session, &v16, 2, script_data_short) != session_read_ok) return false;
    *value = v16;
    return true;
}

bool print_value(const script_call& call) {
    const grain_value& v = value_of(call);
    int32_t value = 0;
    if (!read_value(call, &value)) return false;
    if (v.is_long)
        print_fixed_value_line(v.name, value, value_unit_real);
    else
        print_checkbox_line(v.name, int16_t(value));
    return true;
}

bool execute_value(const script_call& call) {
    int32_t value = 0;
    if (!read_value(call, &value)) return false;
    value_of(call).play(value, call.node());
    return true;
}

bool describe_value(const script_call& call) {
    const grain_value& v = value_of(call);
    if (!call.session) return false;
    const int32_t position = session_get_position(call.session);
    // In 16.16 terms the range runs from 1 << 14, which is 0.25, to 4 << 16, which is 4.0, and (1
    // << 16) / 100 is 655, about 0.01.
    if (v.is_long)
        describe_long_range_param(v.describe_name, position, 1 << 14, 4 << 16, (1 << 16) / 100, 0);
    else
        describe_short_param(v.describe_name, position);
    int32_t value = 0;
    return read_value(call, &value);
}

// Builds the command for one row. It keeps the address of v, so v must be an element of
// kGrainValues and not a temporary.
constexpr script_command value_command(const grain_value& v) {
    return script_command{.number = int16_t(v.slot),
                          .kind = v.is_long ? script_key_long_slot : script_key_short_slot,
                          .names = {v.name},
                          .compile = compile_value,
                          .print = print_value,
                          .execute = execute_value,
                          .describe = describe_value,
                          .data = &v};
}

// The value rows are listed one by one at the end, so a row added to kGrainValues gets no command
// until it is added here too.
constexpr script_command kPaperCommands[] = {
    {.number = int16_t(opcode_texture),
     .flags = kTextureFlags,
     .names = {"texture"},
     .compile = compile_texture,
     .print = print_texture,
     .execute = execute_texture,
     .describe = describe_texture},
    {.number = int16_t(opcode_paper_body),
     .flags = kBodyFlags,
     .names = {"paper_body"},
     .compile = compile_body,
     .print = print_body,
     .execute = execute_body,
     .describe = describe_body},
    {.number = int16_t(opcode_grain_position),
     .flags = kGrainPositionFlags,
     .names = {"grain_position"},
     .layout = {token_exactly, 6},
     .compile = compile_grain_position,
     .print = print_grain_position,
     .execute = execute_grain_position,
     .describe = describe_grain_position},
    value_command(kGrainValues[0]),
    value_command(kGrainValues[1]),
    value_command(kGrainValues[2]),
    value_command(kGrainValues[3]),
    value_command(kGrainValues[4]),
};

// The library open with the named file of the folder: the working one when it is that, else the file
// opened (read and write); -1 when there is none.
int16_t open_named_library(ConstStringPtr library, int16_t volume, int32_t folder, bool* is_working) {
    int16_t work_volume = 0;
    int32_t work_folder = 0;
    Str255 working{};
    paper_library_location(&work_volume, &work_folder, working);
    *is_working = volume == work_volume && folder == work_folder && equal_pstrings(library, working);
    // The working library's file is already open and belongs to the rest of the program, so
    // is_working tells the caller not to close it.
    if (*is_working) return working_paper_library_file();
    return open_resource_file_at(volume, folder, library, fsRdWrPerm);
}

} // namespace

std::span<const script_command_handler> paper_script_handlers() {
    return script_command_handlers<kPaperCommands>::list();
}

// Replaces a listed file name by its recorded name, in place. A name that is not in the list stays
// as it is, and the first match wins.
void paper_name_to_recorded_name(StringPtr name) {
    for (int16_t i = 0; i < kRecordedNamePairs; ++i) {
        Str255 file{};
        get_indexed_pstring(file, kSupportNames, int16_t(kFirstRecordedName + 2 * i + 1));
        // An empty entry is passed over, so that an empty name is not matched to it.
        if (file[0] > 0 && equal_pstrings(file, name)) {
            get_indexed_pstring(name, kSupportNames, int16_t(kFirstRecordedName + 2 * i));
            return;
        }
    }
}

// The reverse mapping, which also makes sure of the file extension. Unlike the mapping above, it
// can lengthen a name that is not in the list.
void paper_name_to_file_name(StringPtr name) {
    for (int16_t i = 0; i < kRecordedNamePairs; ++i) {
        Str255 recorded{};
        get_indexed_pstring(recorded, kSupportNames, int16_t(kFirstRecordedName + 2 * i));
        if (recorded[0] > 0 && equal_pstrings(recorded, name)) {
            get_indexed_pstring(name, kSupportNames, int16_t(kFirstRecordedName + 2 * i + 1));
            break;
        }
    }
    const char* const extension = kPaperLibraryFacts.extension;
    const size_t n = name[0], e = std::strlen(extension);
    bool has = n >= e;
    // Compares the end of the name in upper case with the extension as it is stored. For a
    // 10-character name and a 4-character extension these are name[7] to name[10], as name[0]
    // holds the length.
    for (size_t i = 0; has && i < e; ++i)
        has = std::toupper(name[1 + n - e + i]) == extension[i];
    // A Pascal string holds at most 255 characters, so a name with no room for the extension is
    // left without it.
    if (!has && n + e <= 255) {
        std::memcpy(name + 1 + n, extension, e);
        name[0] = uint8_t(n + e);
    }
}

// Tells whether the library holds the paper and, unless check_only is set, adds it from record,
// creating the file if there is none. The record stays the caller's and must already have its
// header in native byte order.
bool ensure_paper_in_library(bool check_only, ConstStringPtr library, int16_t volume, int32_t folder,
                             ConstStringPtr paper, Handle record) {
    if (!library || !paper || paper[0] == 0) return false;
    Str255 file{};
    std::memcpy(file, library, size_t(library[0]) + 1);
    paper_name_to_file_name(file);
    if (!is_outside_library_name(file)) return false;
    // The session's own files in its folder are no paper library.
    if (network_file_folder.on && volume == network_file_folder.vRefNum &&
        folder == network_file_folder.dirID && session_leaf_name(pstring_text(file)).empty())
        return false;
    // Saved before the library is opened, since opening a resource file makes it the current one;
    // finish puts this one back.
    const int16_t current = get_current_resource_file();
    bool is_working = false;
    int16_t ref = open_named_library(file, volume, folder, &is_working);
    if (ref < 0) {
        // A missing file is created only when there is a record to put in it, so a mere check
        // leaves no empty library behind.
        if (check_only || !record) return false;
        if (create_resource_file_at(file, volume, folder, kPaperLibraryFacts.file_type,
                                    kPaperLibraryFacts.creator) != noErr)
            return false;
        ref = is_working ? working_paper_library_file()
                         : open_resource_file_at(volume, folder, file, fsRdWrPerm);
        if (ref < 0) return false;
    }
    // Once the library is open, every return goes through here: it closes the file only if it was
    // opened here and restores the current resource file.
    auto finish = [&](bool result) {
        if (!is_working) close_resource_file(ref);
        set_current_resource_file(current);
        return result;
    };
    set_current_resource_file(ref);
    // With loading off, the lookup gives a handle without reading the paper's data. It must be
    // turned on again straight after, as the setting is global.
    set_resource_load(false);
    Handle found = get_current_file_named_resource(kPaperType, paper);
    set_resource_load(true);
    if (found) {
        release_resource(found);
        return finish(true);
    }
    if (check_only || !record) return finish(false);
    int16_t id = 0;
    do
        id = get_unique_resource_id(kPaperType);
    while (id < kFirstPlayedPaperId);
    // Adding a resource hands its handle to the file, so a copy is added and the caller can still
    // free its own.
    Handle copy = NewHandle(get_handle_size(record));
    if (!copy) return finish(false);
    std::memcpy(*copy, *record, size_t(get_handle_size(record)));
    AddResource(copy, kPaperType, id, paper);
    // If adding failed, the file did not take the handle, so the copy is still ours to free.
    if (get_resource_error() != noErr) {
        free_handle(copy);
        return finish(false);
    }
    write_resource(copy);
    // Detached only after it is written, since the file needs the data until then; from here the
    // handle is ours again and can be freed.
    detach_resource(copy);
    free_handle(copy);
    update_resource_file(ref);
    // The current resource file is restored before the library change is announced.
    const bool ok = finish(true);
    if (is_working) after_paper_library_change();
    return ok;
}

// Notes the working library's place and the current names. Callers take it before they change
// anything, so that revert_paper_choice has something to go back to.
paper_choice_before current_paper_choice() {
    paper_choice_before before;
    Str255 working{};
    paper_library_location(&before.volume, &before.folder, working);
    std::memcpy(before.paper, current_paper_grain.paper_name, size_t(current_paper_grain.paper_name[0]) + 1);
    std::memcpy(before.library, current_paper_grain.library_name,
                size_t(current_paper_grain.library_name[0]) + 1);
    return before;
}

// Passing null brings back the real broadcast, as paper_must_travel tests the pointer on each
// call.
void set_paper_broadcast_for_testing(library_item_broadcast answer) {
    g_broadcast_for_testing = answer;
}

namespace {

// The user would not wait for the paper to travel: the library and paper of before come back, unrecorded.
void revert_paper_choice(const paper_choice_before& previous) {
    // Stays set until the end of the function. There is no return in between, and one added there
    // would have to clear it or recording would stay off.
    g_recording_suppressed = 1;
    // 1 << 16 is 1.0 in 16.16 fixed, so the scale goes back to full size, not to an earlier value.
    set_paper_scale(1 << 16);
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 working{};
    paper_library_location(&volume, &folder, working);
    // The same name in another folder is another library, so the volume and folder are compared as
    // well.
    if (previous.library[0] > 0 && (!equal_pstrings(previous.library, current_paper_grain.library_name) ||
                                    previous.volume != volume || previous.folder != folder)) {
        if (open_paper_library(previous.library, previous.volume, previous.folder))
            after_paper_library_change();
        else
            playback_stopped = 1;
    }
    // This comes after the library step, because the earlier paper has to be chosen from its own
    // library.
    if (previous.paper[0] > 0 && !equal_pstrings(previous.paper, current_paper_grain.paper_name))
        select_paper_with_controls(previous.paper);
    g_recording_suppressed = 0;
    set_cursor_by_id(-1, false);
}

} // namespace

// Records the choice of a paper, preceded by the paper's record if a participant lacks it. The
// paper must already be current, since its type and library are taken from the present state.
// Without previous there is nothing to go back to, so the question about a slow transfer is not
// asked.
void record_paper_choice(ConstStringPtr library, ConstStringPtr paper, const paper_choice_before* previous) {
    if (g_recording_suppressed || !library || !paper || paper[0] == 0) return;
    Str255 recorded{};
    std::memcpy(recorded, library, size_t(library[0]) + 1);
    paper_name_to_recorded_name(recorded);
    if (paper_must_travel(recorded, paper)) {
        // A participant lacks the paper: its record travels first, in the file's byte order.
        const int16_t ref = working_paper_library_file(), current = get_current_resource_file();
        Handle found = nullptr;
        if (ref >= 0) {
            set_current_resource_file(ref);
            // The type follows the current grain, so a paper that had not been selected yet could
            // be sought under the wrong type.
            found = get_current_file_named_resource(
                current_paper_grain.colour_paper ? kColourPaperType : kPaperType, paper);
            if (found) {
                // Detaching makes the loaded handle ours, independent of the library file, which
                // is why each path below frees it.
                load_resource(found);
                detach_resource(found);
            }
            set_current_resource_file(current);
        }
        if (found && previous) {
            const int32_t estimate = transfer_estimate(get_handle_size(found) + kBodyOverhead);
            // An estimate of 20 passes without a question; from 21 on the user is asked and shown
            // the number.
            if (estimate > kMostQuietEstimate) {
                Str255 text{};
                set_pstring(text, std::to_string(estimate));
                set_param_texts(text, nullptr, nullptr, nullptr);
                if (run_alert(kSlowTransferAlert) == kRevertAnswer) {
                    free_handle(found);
                    revert_paper_choice(*previous);
                    // Returns before anything is put, so a refused transfer leaves neither a body
                    // nor a texture token.
                    return;
                }
            }
        }
        if (!found) {
            report_error(message_out_of_memory);
        } else {
            std::vector<uint8_t> body(size_t(get_handle_size(found)));
            if (!body.empty()) std::memcpy(body.data(), *found, body.size());
            free_handle(found);
            // Swaps the header from native to file order, the opposite of the swap in
            // execute_body. It is done on the copy, just before it is sent.
            paper_header_to_other_order(body.data(), int32_t(body.size()));
            put_body(nullptr, recorded, paper, body.data(), int32_t(body.size()));
        }
    }
    // Comes after the body, so that whoever plays the tokens in order has the paper before being
    // told to select it.
    put_texture(nullptr, library, paper);
}

void record_texture_to_session(script_session* session, ConstStringPtr library, ConstStringPtr paper) {
    if (session && library && paper) put_texture(session, library, paper);
}

void choose_paper(ConstStringPtr name) {
    if (!name || name[0] == 0) return;
    // Taken before select_paper, which replaces the names it copies.
    const paper_choice_before previous = current_paper_choice();
    select_paper(name);
    record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name, &previous);
}

void select_paper_by_index(int16_t index) {
    // The selector lists the working library's icons in their order; an index with bit 15 set names none.
    const int16_t ref = working_paper_library_file();
    if (index < 0 || ref < 0) return;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(ref);
    // Only the icon's name is wanted, so its data is not loaded.
    set_resource_load(false);
    // Resource indexes start at 1 and the selector's at 0, so index 0 asks for resource 1.
    Handle icon = get_current_file_indexed_resource(kPaperLibraryFacts.icon_type, int16_t(index + 1));
    Str255 name{};
    int16_t id = 0;
    ResType type = 0;
    // The name is copied out before the icon is released, and choose_paper runs only after loading
    // and the current file are restored.
    const bool named = icon && get_resource_info(icon, &id, &type, name) && name[0] > 0;
    if (icon) release_resource(icon);
    set_resource_load(true);
    set_current_resource_file(current);
    if (named) choose_paper(name);
}

void record_grain_position(int16_t oper, int16_t row, int16_t column) {
    put_grain_position(nullptr, grain_position_values{oper, row, column});
}

void open_paper_library_command() {
    if (current_paper_grain.library_changed) {
        const int32_t answer = run_alert(kChangedLibraryAlert);
        // Answers 2 and 3 leave the changed library in place; any other goes on to the file
        // dialog.
        if (answer == kCancelAnswer || answer == kEndAnswer) return;
    }
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    if (!choose_library_file(kPaperLibraryFacts.kind, &volume, &folder, name)) return;
    const paper_choice_before previous = current_paper_choice();
    // If the library fails to open, no change is announced and no choice is recorded.
    if (open_paper_library(name, volume, folder)) {
        after_paper_library_change();
        record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name, &previous);
    }
}

void toggle_paper_invert() {
    toggle_grain_inverted();
}
