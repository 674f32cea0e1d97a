#include "Effects/effects_script_commands.h"

#include <vector>

#include "Effects/align.h"
#include "Effects/annotation_commands.h"
#include "Effects/blobs_command.h"
#include "Effects/clone_commands.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/mosaic_script_commands.h"
#include "Effects/screen_commands.h"
#include "Effects/settings_only_commands.h"
#include "Effects/surface_texture_command.h"
#include "Effects/woodcut_command.h"

std::span<const script_command_handler> effects_script_handlers() {
    static const std::vector<script_command_handler> handlers = [] {
        std::vector<script_command_handler> all;
        for (auto list : {clone_script_handlers, annotation_script_handlers, align_script_handlers,
                          settings_only_script_handlers, screen_script_handlers, blobs_script_handlers,
                          fractal_script_handlers, mosaic_script_handlers, woodcut_script_handlers,
                          surface_texture_script_handlers})
            for (script_command_handler h : list())
                all.push_back(h);
        return all;
    }();
    return handlers;
}
