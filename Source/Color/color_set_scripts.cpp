/*
 * Gives the colour set its script commands, tied together in the kCommands table. For a command
 * with an argument, the compile function parses the script text into a token, and the print,
 * execute and describe functions read the value back from that token. Two kinds of argument occur:
 * a file name, read by read_name, and a 16-bit entry index. Opening a set by name first passes the
 * folder test at the end of the code.
 */
#include "Color/color_set_scripts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr uint16_t kPosterize = 126, kOpen = 122, kNew = 118, kAdd = 119, kSquareStore = 133;
constexpr int16_t kFileNameParameter = 38, kIndexParameter = 70;

// The name a token carries: a length-prefixed string padded to an even length, exactly the payload.
bool read_name(const script_call& call, unsigned char* name) {
    const script_token* token = call.token;
    if (!call.session || !token || token->length < kScriptTokenHeaderSize + 2) return false;
    unsigned char payload[258];
    if (session_get_payload(call.session, token, payload, sizeof payload) != session_read_ok) return false;
    const int32_t size = token->length - kScriptTokenHeaderSize;
    // The length byte comes from the token, so it is checked against the bytes really there: a
    // length of 6 in a 6-byte payload needs 7 and is refused.
    if (payload[0] + 1 > size) return false;
    std::memcpy(name, payload, size_t(payload[0]) + 1);
    return true;
}

bool compile_open(const script_call& call) {
    unsigned char name[256] = {};
    if (!parse_string_arg(call.cursor(), name)) return false;
    session_put_pstring_command(call.session, kOpen, name);
    return true;
}

bool print_open(const script_call& call) {
    unsigned char name[256];
    if (!read_name(call, name)) return false;
    const std::string line = "open_color_set " + quoted_script_string(name, 255) + "\n";
    print_script_line(line.c_str());
    return true;
}

// A script names its colour set; it may not reach out of the contents folder.
bool execute_open(const script_call& call) {
    unsigned char name[256];
    if (!read_name(call, name)) return false;
    int16_t volume = 0;
    int32_t folder = 0;
    if (!color_set_script_file(name, &volume, &folder)) {
        // The name is set as a message text before the alert is raised, so that the alert can show
        // it. A refused name still returns true; false is kept for a token whose name cannot be
        // read.
        set_param_texts(nullptr, nullptr, nullptr, name);
        report_error(kColorSetFileUnreadable);
        return true;
    }
    // Recorded only after the set has been read, so a failed open leaves no record.
    if (read_color_set(name, volume, folder)) record_open_color_set();
    return true;
}

bool describe_open(const script_call& call) {
    // Taken before read_name touches the payload, so it is the position at which the name's
    // description starts.
    const int32_t at = session_get_position(call.session);
    unsigned char name[256];
    if (!read_name(call, name)) return false;
    describe_block_param(kFileNameParameter, at, call.token->length - kScriptTokenHeaderSize);
    return true;
}

bool execute_nothing(const script_call&) {
    return true;
}

bool execute_add(const script_call&) {
    add_current_color_to_color_set();
    return true;
}

bool compile_square_store(const script_call& call) {
    int16_t index = 0;
    char** cursor = call.cursor();
    // The rest of the line is checked before the token is written, so a line with trailing text
    // adds nothing to the script.
    if (!parse_short_arg(cursor, "index", &index, 0, 255) || !expect_end_of_line(cursor)) return false;
    // The 2 is the payload's size in bytes, one 16-bit value, and must agree with the command's
    // layout in kCommands.
    put_values_token(call.session, kSquareStore, &index, 2, script_data_short);
    return true;
}

bool print_square_store(const script_call& call) {
    int16_t index = 0;
    if (!read_short_value(call, &index)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "color_set_square_store index %d\n", index);
    print_script_line(line);
    return true;
}

bool execute_square_store(const script_call& call) {
    int16_t index = 0;
    if (!read_short_value(call, &index)) return false;
    store_current_color_in_entry(index);
    return true;
}

bool describe_square_store(const script_call& call) {
    describe_short_range_param(kIndexParameter, session_get_position(call.session), 0, 10000);
    int16_t index = 0;
    return read_short_value(call, &index);
}

// The layouts give the payload size expected: none for a bare command, exactly 2 bytes for an
// index, and at least 2 for a name, the same minimum that read_name asks for. The array is used as
// a template argument below, so it must stay constexpr.
constexpr script_command kCommands[] = {
    {.number = kPosterize,
     .flags = 2,
     .names = {"posterize_using_color_set", nullptr},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_alone,
     .print = print_name_alone,
     .execute = execute_nothing},
    {.number = kOpen,
     .flags = 0x201,
     .names = {"open_color_set", nullptr},
     .layout = {token_at_least, 2},
     .compile = compile_open,
     .print = print_open,
     .execute = execute_open,
     .describe = describe_open},
    {.number = kNew,
     .flags = 1,
     .names = {"new_color_set", nullptr},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_alone,
     .print = print_name_alone,
     .execute = execute_nothing},
    {.number = kAdd,
     .flags = 1,
     .names = {"add_color", nullptr},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_alone,
     .print = print_name_alone,
     .execute = execute_add},
    {.number = kSquareStore,
     .flags = 1,
     .names = {"color_set_square_store", nullptr},
     .layout = {token_exactly, 2},
     .compile = compile_square_store,
     .print = print_square_store,
     .execute = execute_square_store,
     .describe = describe_square_store},
};

} // namespace

std::span<const script_command_handler> color_set_script_handlers() {
    return script_command_handlers<kCommands>::list();
}

// Tests the name's form first and then where its path really leads, since a plain name can still
// be a link to somewhere else.
bool color_set_file_in_folder(const unsigned char* name, int16_t volume, int32_t folder) {
    if (!name || name[0] == 0 || !is_single_component_name(name)) return false;
    const std::string text = pstring_text(name);
    if (text.find_first_of("/\\:") != std::string::npos) return false;
    FSSpec spec{};
    const OSErr made = FSMakeFSSpec(volume, folder, name, &spec);
    // fnfErr is accepted because the file need not exist: the specification is still filled in,
    // and weakly_canonical also copes with a missing last part.
    if (made != noErr && made != fnfErr) return false;
    std::string path;
    char folder_path[256];
    if (!fsspec_to_path(spec, path) || get_full_path(volume, folder, folder_path) != noErr) return false;
    // The file resolved (links followed) must still lie in the folder itself.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    // The folder is resolved in the same way as the file, so a folder itself reached through a
    // link still compares equal. A link inside it that leads elsewhere has a different parent and
    // is refused.
    const std::filesystem::path home = std::filesystem::weakly_canonical(folder_path, error);
    return !error && resolved.parent_path() == home;
}

bool color_set_script_file(const unsigned char* name, int16_t* volume, int32_t* folder) {
    unsigned char working[256];
    // The first call fills in volume and folder, which the second then uses, so the order matters.
    // Both may have been changed even when the result is false.
    return color_set_working_copy(working, volume, folder) &&
           color_set_file_in_folder(name, *volume, *folder);
}
