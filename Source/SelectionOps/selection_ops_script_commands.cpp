#include "SelectionOps/selection_ops_script_commands.h"

#include "SelectionOps/frisket_script_commands.h"
#include "SelectionOps/magic_wand.h"

std::span<const script_command_handler> selection_ops_script_handlers() {
    static constexpr script_command_handler handlers[] = {
        frisket_selection_command,  incremental_frisket_selection_command,
        translate_selection_command, magic_wand_options_command,
        magic_wand_down_command,
    };
    return handlers;
}
