/*
 * Turns the choice of a library item into a script token and back. Patterns, nozzles and weaves
 * share one path, and kChoices supplies the calls that differ. A token carries the library's name,
 * then the item's: put_choice writes it for a compiled text line and for a recorded choice, and
 * read_choice takes it apart for printing, describing and playing. Playing opens the named library
 * unless it is already the open one, chooses the item, then records the outcome through
 * record_library_choice; g_playing_choice holds back recording while the item is being chosen.
 */
#include "Libraries/library_choice_scripts.h"

#include <cstring>
#include <string>

#include "Controls/contents_manager.h"
#include "Libraries/library_files.h"
#include "Libraries/library_kinds.h"
#include "Libraries/missing_item_question.h"
#include "Libraries/nozzle_library.h"
#include "Libraries/paper_library.h"
#include "Libraries/pattern_library.h"
#include "Libraries/weave_library.h"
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

constexpr uint16_t kChoiceFlags = 0;
// The library's and the item's names, as the paper choice describes its own.
constexpr int16_t kLibraryNameParam = 225, kItemNameParam = 226;
constexpr int32_t kUnitScale = 1 << 16;

// What a choice token needs of its kind: the current item's and its library's names, the open library's
// name, the folder a played library is looked for in, opening a library, whether the open library holds an
// item, and choosing it.
struct library_choice {
    // The rows of kChoices fill these fields by position, so a new field or another order has to
    // be carried through each row.
    uint16_t opcode;
    const char* keyword;
    int16_t kind;
    ConstStringPtr (*library)();
    ConstStringPtr (*item)();
    ConstStringPtr (*open_library)();
    void (*folder)(int16_t* volume, int32_t* folder);
    bool (*open)(ConstStringPtr name, int16_t volume, int32_t folder);
    bool (*holds)(ConstStringPtr item);
    bool (*choose)(ConstStringPtr item);
};

// The folder of a held block library, else of its default file.
void block_library_folder(const library_file* held, const GessaryContents* item, int16_t* volume,
                          int32_t* folder) {
    *volume = held ? held->vRefNum : item ? item->GetVRefNum() : 0;
    *folder = held ? held->dirID : item ? item->GetDirID() : 0;
}

// With no library held this gives an empty name, not null, so play_choice can compare it directly.
ConstStringPtr block_library_name(const library_file* held) {
    static const unsigned char kNone[1] = {0};
    return held ? held->name : kNone;
}

bool block_library_holds(library_file* held, ConstStringPtr item) {
    return held && locate_library_item(held, item).block != -1;
}

// In each row the choose call first tries to select the item by name and loads it directly only
// when that fails.
const library_choice kChoices[] = {
    {opcode_pattern_change, "pattern_change", library_kind_pattern, pattern_library_name, pattern_name,
     [] { return block_library_name(pattern_library_file()); },
     [](int16_t* volume, int32_t* folder) {
         block_library_folder(pattern_library_file(), ContentsManager::Instance()->patternPortfolio, volume,
                              folder);
     },
     open_pattern_library,
     [](ConstStringPtr item) { return block_library_holds(pattern_library_file(), item); },
     [](ConstStringPtr item) { return select_pattern_by_name(item) || load_pattern(item, kUnitScale); }},
    {opcode_nozzle_change, "nozzle_change", library_kind_nozzle, nozzle_library_name, nozzle_name,
     [] { return block_library_name(nozzle_library_file()); },
     [](int16_t* volume, int32_t* folder) {
         block_library_folder(nozzle_library_file(), ContentsManager::Instance()->nozzlePortfolio, volume,
                              folder);
     },
     open_nozzle_library_and_selector,
     [](ConstStringPtr item) { return block_library_holds(nozzle_library_file(), item); },
     [](ConstStringPtr item) { return select_nozzle_by_name(item) || load_nozzle(item); }},
    {opcode_weaving, "weaving", library_kind_weave, weave_library_name, current_weave_name,
     weave_library_name,
     [](int16_t* volume, int32_t* folder) {
         // The weave library is told as held by its reference number, not by a library_file
         // pointer, so this row works out the folder itself and does not use block_library_folder.
         const bool held = weave_library_refnum() >= 0;
         const GessaryContents& item = ContentsManager::Instance()->weaveLibrary;
         *volume = held ? weave_library_volume() : item.GetVRefNum();
         *folder = held ? weave_library_folder() : item.GetDirID();
     },
     open_weave_library, weave_library_holds,
     [](ConstStringPtr item) { return select_weave_by_name(item) || load_weave(item); }},
};

// execute_choice and print_choice use the result unchecked, so an opcode given to choice_command
// needs its row in kChoices.
const library_choice* choice_of_opcode(uint16_t opcode) {
    for (const library_choice& c : kChoices)
        if (c.opcode == opcode) return &c;
    return nullptr;
}

const library_choice* choice_of_kind(int16_t kind) {
    for (const library_choice& c : kChoices)
        if (c.kind == kind) return &c;
    return nullptr;
}

// Set while a played choice is made, so that choosing records it once, after.
bool g_playing_choice = false;

void put_padded_name(script_session* session, ConstStringPtr name) {
    // Zeroed, so that bytes the payload size counts beyond the name's end go out as zeros.
    unsigned char bytes[258] = {};
    std::memcpy(bytes, name, size_t(name[0]) + 1);
    put_token_bytes(session, bytes, uint16_t(pstring_payload_size(name[0])), script_data_raw);
}

void put_choice(script_session* session, uint16_t opcode, ConstStringPtr library, ConstStringPtr item) {
    // The length is the header plus both padded names. read_choice checks the same sum, so the two
    // must change together.
    const script_token header{
        opcode, 0, kScriptTokenHeaderSize + pstring_payload_size(library[0]) + pstring_payload_size(item[0])};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_padded_name(session, library);
    put_padded_name(session, item);
}

// The token's two names, which fill it exactly.
bool read_choice(const script_call& call, unsigned char* library, unsigned char* item, int32_t* position) {
    if (!call.session || !call.token) return false;
    const int32_t left = call.token->length - kScriptTokenHeaderSize;
    // Each name takes at least 2 bytes, so two need 4.
    if (left < 4) return false;
    *position = session_get_position(call.session);
    // The first name must leave 2 bytes for the second before that one is read. With 10 bytes
    // left, a first name filling all 10 is refused here, and the read does not run on past the
    // token.
    if (session_get_pstring(call.session, library) != session_read_ok ||
        pstring_payload_size(library[0]) + 2 > left)
        return false;
    return session_get_pstring(call.session, item) == session_read_ok &&
           pstring_payload_size(library[0]) + pstring_payload_size(item[0]) == left;
}

template <uint16_t Opcode> bool compile_choice(const script_call& call) {
    char** cursor = call.cursor();
    Str255 library{}, item{};
    // The whole line is parsed before anything is written, so a bad line leaves no partial token
    // in the session.
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, item) || !expect_end_of_line(cursor))
        return false;
    put_choice(call.session, Opcode, library, item);
    return true;
}

template <uint16_t Opcode> bool print_choice(const script_call& call) {
    Str255 library{}, item{};
    int32_t position = 0;
    if (!read_choice(call, library, item, &position)) return false;
    // The line has the form compile_choice reads: the keyword, then the library and the item as
    // quoted strings.
    const std::string line = std::string(choice_of_opcode(Opcode)->keyword) + " " +
                             quoted_script_string(library, 255) + " " + quoted_script_string(item, 255) +
                             "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_choice(const script_call& call) {
    Str255 library{}, item{};
    int32_t position = 0;
    if (!read_choice(call, library, item, &position)) return false;
    // The position was taken before the first name was read, so it is where the library's block
    // starts; the item's follows right after its padding.
    describe_block_param(kLibraryNameParam, position, pstring_payload_size(library[0]));
    describe_block_param(kItemNameParam, position + pstring_payload_size(library[0]),
                         pstring_payload_size(item[0]));
    return true;
}

bool play_choice(const library_choice& c, ConstStringPtr library, ConstStringPtr item) {
    // A name from a script is one name in the current library's folder, never a path.
    if (!is_outside_library_name(library) || item[0] == 0 || item[0] > kLibraryItemNameMax) return false;
    int16_t volume = 0;
    int32_t folder = 0;
    // The folder is asked for before opening, because it comes from the library held now.
    c.folder(&volume, &folder);
    const bool current_library = equal_pstrings(library, c.open_library());
    FSSpec spec{};
    // A library that is not there is a missing item, not one to make empty.
    const bool there = current_library || FSMakeFSSpec(volume, folder, library, &spec) == noErr;
    if (there && !current_library && !c.open(library, volume, folder)) return false;
    // The order matters: when the library is not there, the old one is still open and might hold
    // an item of the same name, so it must not be asked.
    if (!there || !c.holds(item)) {
        // An answer of 0 stops the playing; after another answer, whatever is now current is
        // recorded and the command counts as played.
        if (ask_missing_library_item(c.kind, item, 0) == 0) return false;
        record_library_choice(c.kind, nullptr);
        return true;
    }
    if (!equal_pstrings(item, c.item())) {
        g_playing_choice = true;
        const bool chosen = c.choose(item);
        // Cleared before the result is tested, so a failed choice does not leave recording
        // switched off.
        g_playing_choice = false;
        if (!chosen) return false;
    }
    record_library_choice(c.kind, nullptr);
    return true;
}

template <uint16_t Opcode> bool execute_choice(const script_call& call) {
    Str255 library{}, item{};
    int32_t position = 0;
    if (!read_choice(call, library, item, &position)) return false;
    return play_choice(*choice_of_opcode(Opcode), library, item);
}

// The opcode is a template argument because the handlers receive just a script_call and must know
// their kind from their own type. describe_choice needs none, as the three tokens are laid out
// alike.
template <uint16_t Opcode> constexpr script_command choice_command(const char* keyword) {
    return {.number = int16_t(Opcode),
            .flags = kChoiceFlags,
            .names = {keyword},
            .compile = compile_choice<Opcode>,
            .print = print_choice<Opcode>,
            .execute = execute_choice<Opcode>,
            .describe = describe_choice};
}

constexpr script_command kChoiceCommands[] = {
    choice_command<opcode_pattern_change>("pattern_change"),
    choice_command<opcode_nozzle_change>("nozzle_change"),
    choice_command<opcode_weaving>("weaving"),
};

} // namespace

std::span<const script_command_handler> library_choice_script_handlers() {
    return script_command_handlers<kChoiceCommands>::list();
}

void record_library_choice(int16_t kind, script_session* session) {
    const library_choice* c = choice_of_kind(kind);
    // A kind without a row in kChoices is ignored, as is a call made from within a played choice,
    // which play_choice records itself.
    if (!c || g_playing_choice) return;
    ConstStringPtr library = c->library(), item = c->item();
    // Both names are needed: play_choice would refuse a token with an empty item name.
    if (!library || !item || library[0] == 0 || item[0] == 0) return;
    put_choice(session, c->opcode, library, item);
}
