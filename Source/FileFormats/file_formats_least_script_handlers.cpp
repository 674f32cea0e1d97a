#include "FileFormats/file_formats_least_script_handlers.h"

#include "Scripts/least_script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr least_script_row kRows[] = {
    {179, least_row_opcode, 0x2, 0x0, {"place", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> file_formats_least_script_handlers() {
    return least_script_handlers<kRows>::list();
}
