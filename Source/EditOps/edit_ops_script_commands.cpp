/*
 * Joins the handler lists of the edit operations into one vector and returns a view of it, the
 * same one on every call.
 */
#include "EditOps/edit_ops_script_commands.h"

#include <vector>

#include "EditOps/canvas_flips.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/layer_rotation.h"
#include "EditOps/crop_actions.h"
#include "EditOps/channel_clear_invert.h"
#include "EditOps/color_mask_command.h"
#include "EditOps/paint_bucket_scripts.h"
#include "EditOps/mask_generation.h"
#include "EditOps/feather_command.h"
#include "EditOps/picture_shift.h"
#include "EditOps/scale_selection.h"
#include "EditOps/transform_commands.h"
#include "Scripts/script_command.h"

std::span<const script_command_handler> edit_ops_script_handlers() {
    // Built on the first call and constant afterwards. The returned span points into this vector,
    // so it has to outlive the call and must not grow later.
    static const std::vector<script_command_handler> all = [] {
        std::vector<script_command_handler> list;
        // The order of this list is the order of the result; a new command group is added by
        // naming its list here.
        for (std::span<const script_command_handler> part :
             {canvas_rotate_script_handlers(), rotate_script_handlers(),
              channel_clear_invert_script_handlers(), canvas_flip_script_handlers(), crop_script_handlers(),
              paint_bucket_script_handlers(), generate_mask_script_handlers(),
              scale_selection_script_handlers(), feather_script_handlers(), picture_shift_script_handlers(),
              transform_script_handlers(), color_mask_script_handlers()})
            list.insert(list.end(), part.begin(), part.end());
        return list;
    }();
    return all;
}
