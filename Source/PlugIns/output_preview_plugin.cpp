/*
 * Wraps a row of pixels in a message for the colour plug-in, and sends nothing unless each guard
 * passes.
 */
#include "PlugIns/output_preview_plugin.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"

bool run_pixels_through_output_preview(uint32_t* pixels, int32_t count) {
    if (!pixels || count <= 0 || color_plugin_number == 0 || !current_canvas || !current_canvas->output_preview_on)
        return false;
    suite_plugin* plugin = nth_suite_plugin(color_plugin_number);
    if (!plugin) return false;
    output_preview_message message{};
    message.source = pixels;
    message.destination = pixels;
    message.count = count;
    // Any result but kPluginCannotLoad counts as converted, other errors included.
    return send_plugin_selector(plugin, kSelectorRunOutputPreview, &message) != kPluginCannotLoad;
}
