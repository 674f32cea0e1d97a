/*
 * Joins the handler lists of six sources into one and returns a view of it.
 */
#include "PixelPasses/pixel_passes_script_commands.h"

#include <vector>

#include "PixelPasses/adjust_colors.h"
#include "PixelPasses/correct_colors.h"
#include "PixelPasses/distort.h"
#include "PixelPasses/dry_command.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/stored_settings_commands.h"

std::span<const script_command_handler> pixel_passes_script_handlers() {
    // Built on the first call and left unchanged after it, so spans handed out earlier stay valid.
    // The handlers are copied in the order of the sources.
    static const std::vector<script_command_handler> all = [] {
        std::vector<script_command_handler> list;
        for (std::span<const script_command_handler> part :
             {equalize_script_handlers(), distort_script_handlers(), stored_settings_script_handlers(),
              wet_paint_script_handlers(), correct_colors_script_handlers(), adjust_colors_script_handlers()})
            list.insert(list.end(), part.begin(), part.end());
        return list;
    }();
    return all;
}
