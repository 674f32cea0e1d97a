/*
 * Joins the handler lists of the separate effect command groups into one flat list. Each group
 * offers a function that returns a span of handlers; the first request calls those functions in
 * the order written, copies out what they give and keeps the result, so later requests cost
 * nothing. The commands that only store settings get a local table instead.
 */
#include "Effects/effects_script_commands.h"

#include <vector>

#include "Effects/align.h"
#include "Effects/annotation_commands.h"
#include "Effects/blobs_command.h"
#include "Effects/clone_commands.h"
#include "Effects/colour_setting_commands.h"
#include "Effects/custom_tile_command.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/glass_distortion_command.h"
#include "Effects/image_warp_command.h"
#include "Effects/marbling_commands.h"
#include "Effects/mosaic_script_commands.h"
#include "Effects/path_blur_command.h"
#include "Effects/screen_commands.h"
#include "Effects/settings_only_commands.h"
#include "Effects/video_legal_command.h"
#include "Effects/surface_texture_command.h"
#include "Effects/woodcut_command.h"

namespace {

// Commands that only store their effect's settings, each handler named after its command.
constexpr script_command_handler kStoredSettingsHandlers[] = {apply_marbling_command,
                                                              quick_warp_command,
                                                              glass_distortion_command,
                                                              custom_tile_command,
                                                              image_warp_script_handler,
                                                              path_blur_script_handler,
                                                              enforce_video_legal_script_handler};

// Gives the table the same no-argument form as the other groups' functions, so the loop below can
// call it like them.
std::span<const script_command_handler> stored_settings_handlers() {
    return kStoredSettingsHandlers;
}

} // namespace

std::span<const script_command_handler> effects_script_handlers() {
    // The language runs this initialisation once, even when threads race for it, and nothing
    // changes the vector afterwards, so the returned span stays valid.
    static const std::vector<script_command_handler> handlers = [] {
        std::vector<script_command_handler> all;
        // The braced list deduces a single element type, so the functions in it must share one
        // signature.
        for (auto list :
             {clone_script_handlers, annotation_script_handlers, align_script_handlers,
              settings_only_script_handlers, stored_settings_handlers, screen_script_handlers,
              blobs_script_handlers, fractal_script_handlers, mosaic_script_handlers, woodcut_script_handlers,
              surface_texture_script_handlers, colour_setting_script_handlers})
            for (script_command_handler h : list())
                all.push_back(h);
        return all;
    }();
    return handlers;
}
