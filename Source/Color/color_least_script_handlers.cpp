#include "Color/color_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {10, script_key_opcode, 0x2, 0x0, {"enforce_printables", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> color_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
