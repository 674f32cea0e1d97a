/*
 * Lists script commands as constant rows, each with its number, key kind, flags and one keyword,
 * and hands them out as a span of handlers. The last row is keyed as a long slot, the others as
 * opcodes, so its number is of another kind than theirs.
 */
#include "Libraries/libraries_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {102, script_key_opcode, 0x0, 0x0, {"portfolio_change", nullptr}, -1},
    {103, script_key_opcode, 0x2, 0x0, {"portfolio_place", nullptr}, -1},
    {123, script_key_opcode, 0x0, 0x0, {"weaving_draft", nullptr}, -1},
    {128, script_key_opcode, 0xa, 0x0, {"capture_pattern", nullptr}, -1},
    {129, script_key_opcode, 0x2, 0x0, {"define_pattern", nullptr}, -1},
    {167, script_key_opcode, 0x0, 0x0, {"pattern_body", nullptr}, -1},
    {168, script_key_opcode, 0x0, 0x0, {"weave_body", nullptr}, -1},
    {170, script_key_opcode, 0x0, 0x0, {"floater_body", nullptr}, -1},
    {253, script_key_opcode, 0x0, 0x0, {"pattern_options", nullptr}, -1},
    {289, script_key_opcode, 0x2, 0x0, {"toggle_pattern", nullptr}, -1},
    {302, script_key_opcode, 0x0, 0x0, {"check_out_pattern", nullptr}, -1},
    {76, script_key_long_slot, 0, 0, {"pattern_scale_slider", nullptr}, -1},
};
} // namespace

// The table goes in as a template argument, so kRows has to stay constexpr.
std::span<const script_command_handler> libraries_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
