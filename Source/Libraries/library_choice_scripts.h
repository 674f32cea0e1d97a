#pragma once
// The choices of a pattern, a nozzle and a weave as script tokens: "pattern_change", "nozzle_change" and
// "weaving" each name the kind's library and its item; one is recorded when an item is chosen, written into
// a new recording's snapshot, and playing it opens that library from the current one's folder and chooses
// the item (asking whether to go on when it is missing).
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct script_session;

constexpr uint16_t opcode_weaving = 108;
constexpr uint16_t opcode_nozzle_change = 162;
constexpr uint16_t opcode_pattern_change = 163;

std::span<const script_command_handler> library_choice_script_handlers();
// Writes the kind's (library_kind_pattern, _nozzle or _weave) current library and item names to the
// session, or (null) to every recorder; nothing for another kind, without a current item, or while a
// played choice is being made.
void record_library_choice(int16_t kind, script_session* session);
