#include "Color/color_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {10, least_row_opcode, 0x2, 0x0, {"enforce_printables", nullptr}, -1},
    {66, least_row_opcode, 0x2, 0x0, {"enforce_video_legal", nullptr}, -1},
    {118, least_row_opcode, 0x0, 0x0, {"new_color_set", nullptr}, -1},
    {119, least_row_opcode, 0x0, 0x0, {"add_color", nullptr}, -1},
    {122, least_row_opcode, 0x0, 0x0, {"open_color_set", nullptr}, -1},
    {133, least_row_opcode, 0x0, 0x0, {"color_set_square_store", nullptr}, -1},
    {294, least_row_opcode, 0x2, 0x0, {"set_paper_color", nullptr}, -1},
    {306, least_row_opcode, 0x2, 0x0, {"spot_color", nullptr}, -1},
    {77, least_row_short_slot, 0, 0, {"printable_colors_only", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> color_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
