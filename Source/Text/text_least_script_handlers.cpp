#include "Text/text_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {316, script_key_opcode, 0x2, 0x0, {"text_cut", nullptr}, -1},
    {317, script_key_opcode, 0x2, 0x0, {"text_paste", nullptr}, -1},
    {318, script_key_opcode, 0x2, 0x0, {"text_clear", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> text_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
