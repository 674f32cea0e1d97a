#include "Pictures/pictures_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {96, script_key_opcode, 0x6, 0x0, {"floating_duplicate_selection", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> pictures_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
