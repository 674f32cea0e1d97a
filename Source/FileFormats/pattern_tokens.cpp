/*
 * Hands record_command one fixed opcode for each pattern command: 129 to define, 289 to toggle.
 */
#include "FileFormats/pattern_tokens.h"

#include "Scripts/script_token.h"

namespace {
constexpr uint16_t kOpcodeDefinePattern = 129, kOpcodeTogglePattern = 289;
} // namespace

void record_define_pattern() {
    record_command(kOpcodeDefinePattern);
}

void record_toggle_pattern() {
    record_command(kOpcodeTogglePattern);
}
