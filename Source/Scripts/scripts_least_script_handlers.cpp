#include "Scripts/scripts_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {36, least_row_opcode, 0x42, 0x0, {"fade", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> scripts_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
