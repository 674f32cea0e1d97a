#include "PlugIns/plugin_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {77, least_row_opcode, 0x2, 0x0, {"plugin_filter", nullptr}, -1},
    {287, least_row_opcode, 0x0, 0x0, {"plugin_method", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> plugin_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
