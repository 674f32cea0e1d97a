/*
 * Hands out seven brush script commands as one span. They are described by a constant table of
 * opcode rows, each with a single name and no alias (-1); the least_script_handlers template takes
 * that table as its argument, so a command is added by adding a row.
 */
#include "Brushes/brushes_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {4, least_row_opcode, 0x0, 0x0, {"variant", nullptr}, -1},
    {124, least_row_opcode, 0xa, 0x0, {"capture_brush", nullptr}, -1},
    {164, least_row_opcode, 0x0, 0x0, {"variant_body", nullptr}, -1},
    {254, least_row_opcode, 0x2, 0x0, {"clone_click", nullptr}, -1},
    {277, least_row_opcode, 0x2, 0x0, {"clone_src_add", nullptr}, -1},
    {278, least_row_opcode, 0x2, 0x0, {"clone_dest_add", nullptr}, -1},
    {286, least_row_opcode, 0x2, 0x0, {"clone_move", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> brushes_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
