/*
 * Joins the handler lists of the owner folders into one list on the first call and hands out a
 * view of it from then on. Handlers follow the order of the owners, then the order within each
 * owner's list.
 */
#include "Scripts/least_script_command_list.h"

#include <vector>

#include "BrushControls/brush_controls_least_script_handlers.h"
#include "Libraries/libraries_least_script_handlers.h"
#include "PlugIns/plugin_least_script_handlers.h"
#include "Scripts/scripts_least_script_handlers.h"
#include "Strokes/strokes_least_script_handlers.h"
#include "WetMedia/wet_media_least_script_handlers.h"

std::span<const script_command_handler> least_script_command_list() {
    // Built once and never changed afterwards, which keeps the returned spans valid: growing the
    // vector later could move its storage.
    static const std::vector<script_command_handler> handlers = [] {
        using owner_list = std::span<const script_command_handler> (*)();
        const owner_list owners[] = {
            brush_controls_least_script_handlers, libraries_least_script_handlers,
            plugin_least_script_handlers,         scripts_least_script_handlers,
            strokes_least_script_handlers,        wet_media_least_script_handlers,
        };
        std::vector<script_command_handler> all;
        for (owner_list owner : owners)
            for (script_command_handler h : owner())
                all.push_back(h);
        return all;
    }();
    return handlers;
}
