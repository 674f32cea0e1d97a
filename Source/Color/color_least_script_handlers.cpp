#include "Color/color_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {10, script_key_opcode, 0x2, 0x0, {"enforce_printables", nullptr}, -1},
    {118, script_key_opcode, 0x0, 0x0, {"new_color_set", nullptr}, -1},
    {119, script_key_opcode, 0x0, 0x0, {"add_color", nullptr}, -1},
    {122, script_key_opcode, 0x0, 0x0, {"open_color_set", nullptr}, -1},
    {133, script_key_opcode, 0x0, 0x0, {"color_set_square_store", nullptr}, -1},
    {306, script_key_opcode, 0x2, 0x0, {"spot_color", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> color_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
