#pragma once
// The pattern choice as a script token: "pattern_change" names the pattern library and the pattern; it is
// recorded when a pattern is chosen, written into a new recording's snapshot, and playing it opens that
// library from the current one's folder and chooses the pattern (asking whether to go on when it is missing).
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct script_session;

constexpr uint16_t opcode_pattern_change = 163;

std::span<const script_command_handler> pattern_script_handlers();
// Writes the current library's and pattern's names to the session, or (null) to every recorder; nothing
// without a current pattern or while a played choice is being made.
void record_pattern_choice(script_session* session);
