#pragma once
// The script commands of papers: the paper chosen ("texture"), a paper's whole record for a peer that
// lacks it ("paper_body"), where the grain lies ("grain_position") and the grain's settings as value
// slots ("grain_inverted", "directional_grain", "scale_slider", "paper_brightness_slider",
// "paper_contrast_slider"); and the menu commands of the Papers menu.
#include <cstdint>
#include <span>

#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct script_session;

constexpr uint16_t opcode_texture = 8;
constexpr uint16_t opcode_grain_position = 86;
constexpr uint16_t opcode_paper_body = 165;

std::span<const script_command_handler> paper_script_handlers();

// The paper current before a choice, with its library's name and place: what a choice goes back to when
// the user will not wait for the paper to travel round the session.
struct paper_choice_before {
    Str255 paper{};
    Str255 library{};
    int16_t volume = 0;
    int32_t folder = 0;
};
paper_choice_before current_paper_choice();
// Records the paper chosen ("texture" with the library's recorded name), preceded by the paper's
// "paper_body" when a peer of the session lacks it; nothing while a choice is being reverted. With the
// previous choice given, a slow transfer asks first (alert 214); refused, the previous library and paper
// are chosen again and nothing is recorded (a library that no longer opens stops the script played).
void record_paper_choice(ConstStringPtr library, ConstStringPtr paper,
                         const paper_choice_before* previous = nullptr);
// Whether a session's participant lacks a library item; a test's own answer in place of the session's,
// null for the session's again.
using library_item_broadcast = bool (*)(uint16_t opcode, const unsigned char* library,
                                        const unsigned char* item);
void set_paper_broadcast_for_testing(library_item_broadcast answer);
// The "texture" token alone, to one session (a recording that starts).
void record_texture_to_session(script_session* session, ConstStringPtr library, ConstStringPtr paper);
// Takes the selector's item: the paper chosen and recorded. Nothing for an index out of the list.
void choose_paper(ConstStringPtr name);
// The "grain_position" token: grain cell (0, 0) at (row, column) of the canvas.
void record_grain_position(int16_t oper, int16_t row, int16_t column);

// The recorded form of a library's file name and back (the file form has the paper library extension).
void paper_name_to_recorded_name(StringPtr name);
void paper_name_to_file_name(StringPtr name);

// Whether the named library in the folder holds the paper; when not check-only, the record (memory
// order, the caller's) is added to it under an id of 1024 or more, the library made when missing.
bool ensure_paper_in_library(bool check_only, ConstStringPtr library, int16_t volume, int32_t folder,
                             ConstStringPtr paper, Handle record);

// The paper library kind as the code that walks the kinds reaches it: its facts, opening a library file
// as the working one, choosing an item by name, rebuilding the selector and the items' reduced copies
// (the icons), and the tokens that name a choice and carry an item.
struct paper_library_kind {
    const paper_library_facts* facts;
    bool (*open)(ConstStringPtr name, int16_t volume, int32_t folder);
    void (*choose)(ConstStringPtr name);
    void (*reload_selector)();
    void (*refresh_reduced_copies)();
    uint16_t choice_opcode;
    uint16_t body_opcode;
};
inline constexpr paper_library_kind kPaperLibraryKind{
    &kPaperLibraryFacts, open_paper_library, choose_paper,     reload_paper_selector,
    refresh_paper_icons, opcode_texture,     opcode_paper_body};
