#include "Libraries/pattern_scripts.h"

#include <cstring>
#include <string>

#include "Controls/contents_manager.h"
#include "Libraries/library_files.h"
#include "Libraries/library_kinds.h"
#include "Libraries/missing_item_question.h"
#include "Libraries/paper_library.h"
#include "Libraries/pattern_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"

namespace {

constexpr uint16_t kPatternChangeFlags = 0;
// The library's and the item's names, as the paper choice describes its own.
constexpr int16_t kLibraryNameParam = 225, kPatternNameParam = 226;

// Set while a played choice is made, so that choosing records it once, after.
bool g_playing_choice = false;

void put_padded_name(script_session* session, ConstStringPtr name) {
    unsigned char bytes[258] = {};
    std::memcpy(bytes, name, size_t(name[0]) + 1);
    put_token_bytes(session, bytes, uint16_t(pstring_payload_size(name[0])), script_data_raw);
}

void put_pattern_change(script_session* session, ConstStringPtr library, ConstStringPtr pattern) {
    const script_token header{opcode_pattern_change, 0,
                              kScriptTokenHeaderSize + pstring_payload_size(library[0]) +
                                  pstring_payload_size(pattern[0])};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_padded_name(session, library);
    put_padded_name(session, pattern);
}

// The token's two names, which fill it exactly.
bool read_pattern_change(const script_call& call, unsigned char* library, unsigned char* pattern,
                         int32_t* position) {
    if (!call.session || !call.token) return false;
    const int32_t left = call.token->length - kScriptTokenHeaderSize;
    if (left < 4) return false;
    *position = session_get_position(call.session);
    if (session_get_pstring(call.session, library) != session_read_ok ||
        pstring_payload_size(library[0]) + 2 > left)
        return false;
    return session_get_pstring(call.session, pattern) == session_read_ok &&
           pstring_payload_size(library[0]) + pstring_payload_size(pattern[0]) == left;
}

bool compile_pattern_change(const script_call& call) {
    char** cursor = call.cursor();
    Str255 library{}, pattern{};
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, pattern) ||
        !expect_end_of_line(cursor))
        return false;
    put_pattern_change(call.session, library, pattern);
    return true;
}

bool print_pattern_change(const script_call& call) {
    Str255 library{}, pattern{};
    int32_t position = 0;
    if (!read_pattern_change(call, library, pattern, &position)) return false;
    const std::string line = "pattern_change " + quoted_script_string(library, 255) + " " +
                             quoted_script_string(pattern, 255) + "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_pattern_change(const script_call& call) {
    Str255 library{}, pattern{};
    int32_t position = 0;
    if (!read_pattern_change(call, library, pattern, &position)) return false;
    describe_block_param(kLibraryNameParam, position, pstring_payload_size(library[0]));
    describe_block_param(kPatternNameParam, position + pstring_payload_size(library[0]),
                         pstring_payload_size(pattern[0]));
    return true;
}

// The folder the played library is looked for in: the current library's, else the default one's.
void pattern_folder(int16_t* volume, int32_t* folder) {
    if (const library_file* held = pattern_library_file()) {
        *volume = held->vRefNum;
        *folder = held->dirID;
        return;
    }
    const PortfolioDataFile* item = ContentsManager::Instance()->patternPortfolio;
    *volume = item ? item->GetVRefNum() : 0;
    *folder = item ? item->GetDirID() : 0;
}

bool play_pattern_change(ConstStringPtr library, ConstStringPtr pattern) {
    // A name from a script is one name in the current library's folder, never a path.
    if (!is_outside_library_name(library) || pattern[0] == 0 || pattern[0] > kLibraryItemNameMax)
        return false;
    int16_t volume = 0;
    int32_t folder = 0;
    pattern_folder(&volume, &folder);
    const bool current_library = equal_pstrings(library, pattern_library_name());
    FSSpec spec{};
    // A library that is not there is a missing item, not one to make empty.
    const bool there = current_library || FSMakeFSSpec(volume, folder, library, &spec) == noErr;
    if (there && !current_library && !open_pattern_library(library, volume, folder)) return false;
    library_file* held = pattern_library_file();
    if (!there || !held || locate_library_item(held, pattern).block == -1) {
        if (ask_missing_library_item(library_kind_pattern, pattern, 0) == 0) return false;
        record_pattern_choice(nullptr);
        return true;
    }
    if (!equal_pstrings(pattern, pattern_name())) {
        g_playing_choice = true;
        const bool chosen = select_pattern_by_name(pattern) || load_pattern(pattern, 1 << 16);
        g_playing_choice = false;
        if (!chosen) return false;
    }
    record_pattern_choice(nullptr);
    return true;
}

bool execute_pattern_change(const script_call& call) {
    Str255 library{}, pattern{};
    int32_t position = 0;
    if (!read_pattern_change(call, library, pattern, &position)) return false;
    return play_pattern_change(library, pattern);
}

constexpr script_command kPatternCommands[] = {
    {.number = int16_t(opcode_pattern_change),
     .flags = kPatternChangeFlags,
     .names = {"pattern_change"},
     .compile = compile_pattern_change,
     .print = print_pattern_change,
     .execute = execute_pattern_change,
     .describe = describe_pattern_change},
};

} // namespace

std::span<const script_command_handler> pattern_script_handlers() {
    return script_command_handlers<kPatternCommands>::list();
}

void record_pattern_choice(script_session* session) {
    ConstStringPtr library = pattern_library_name(), pattern = pattern_name();
    if (g_playing_choice || !library || !pattern || library[0] == 0 || pattern[0] == 0) return;
    put_pattern_change(session, library, pattern);
}
