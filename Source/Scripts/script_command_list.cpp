#include "Scripts/script_command_list.h"

#include "Scripts/undo_commands.h"

namespace {
// The command vocabulary joins this list as each subsystem's commands are built; the order is the order of
// registration.
constexpr script_command_handler kCommandHandlers[] = {
    undo_command_handler,
    redo_command_handler,
};
} // namespace

std::span<const script_command_handler> script_command_list() {
    return std::span<const script_command_handler>(kCommandHandlers);
}
