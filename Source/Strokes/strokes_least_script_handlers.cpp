#include "Strokes/strokes_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {169, script_key_opcode, 0x0, 0x0, {"nozzle_body", nullptr}, -1},
    {301, script_key_opcode, 0x0, 0x0, {"check_out_nozzle", nullptr}, -1},
    {75, script_key_long_slot, 0, 0, {"nozzle_scale_slider", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> strokes_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
