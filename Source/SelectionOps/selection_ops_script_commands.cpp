#include "SelectionOps/selection_ops_script_commands.h"

#include "SelectionOps/clipboard_selection_ops.h"
#include "SelectionOps/frisket_script_commands.h"
#include "SelectionOps/magic_wand.h"
#include "SelectionOps/path_library_commands.h"

std::span<const script_command_handler> selection_ops_script_handlers() {
    static constexpr script_command_handler handlers[] = {
        frisket_selection_command,  incremental_frisket_selection_command,
        translate_selection_command, magic_wand_options_command,
        magic_wand_down_command,    cut_script_command,
        copy_script_command,        paste_script_command,
        paste_into_new_picture_script_command, clear_script_command,
        path_library_change_command, place_path_command,
        path_body_command,
    };
    return handlers;
}
