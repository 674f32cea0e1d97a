#include "Pictures/pictures_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {96, least_row_opcode, 0x6, 0x0, {"floating_duplicate_selection", nullptr}, -1},
    {329, least_row_opcode, 0x2, 0x0, {"new_layer_mask", nullptr}, -1},
    {330, least_row_opcode, 0x2, 0x0, {"delete_layer_mask", nullptr}, -1},
    {331, least_row_opcode, 0x2, 0x0, {"apply_layer_mask", nullptr}, -1},
    {332, least_row_opcode, 0x2, 0x0, {"new_layer_mask_from_trans", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> pictures_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
