#include "Text/text_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {177, least_row_opcode, 0x2, 0x0, {"delete_text_character", nullptr}, -1},
    {178, least_row_opcode, 0x2, 0x0, {"type_text_character", nullptr}, -1},
    {309, least_row_opcode, 0x2, 0x0, {"text_create", nullptr}, -1},
    {310, least_row_opcode, 0x2, 0x0, {"text_char", nullptr}, -1},
    {311, least_row_opcode, 0x2, 0x0, {"text_delete", nullptr}, -1},
    {312, least_row_opcode, 0x2, 0x0, {"text_to_layers", nullptr}, -1},
    {313, least_row_opcode, 0x2, 0x0, {"text_to_shapes", nullptr}, -1},
    {314, least_row_opcode, 0x2, 0x0, {"text_parameter_change", nullptr}, -1},
    {315, least_row_opcode, 0x2, 0x0, {"text_curve_change", nullptr}, -1},
    {316, least_row_opcode, 0x2, 0x0, {"text_cut", nullptr}, -1},
    {317, least_row_opcode, 0x2, 0x0, {"text_paste", nullptr}, -1},
    {318, least_row_opcode, 0x2, 0x0, {"text_clear", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> text_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
