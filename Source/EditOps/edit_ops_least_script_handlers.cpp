#include "EditOps/edit_ops_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {292, script_key_opcode, 0x2, 0x0, {"revert_to_original", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> edit_ops_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
