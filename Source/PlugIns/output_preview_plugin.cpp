#include "PlugIns/output_preview_plugin.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"

int16_t output_preview_plugin_number = 0;

suite_plugin* nth_suite_plugin(int16_t n) {
    if (n < 1 || !layer_plugin_list.next) return nullptr;
    int16_t i = 1;
    for (list_node* node = layer_plugin_list.next; node && node != &layer_plugin_list; node = node->next, ++i)
        if (i == n) return reinterpret_cast<suite_plugin*>(node);
    return nullptr;
}

bool run_pixels_through_output_preview(uint32_t* pixels, int32_t count) {
    if (!pixels || count <= 0 || output_preview_plugin_number == 0 || !current_canvas ||
        !current_canvas->output_preview_on)
        return false;
    suite_plugin* plugin = nth_suite_plugin(output_preview_plugin_number);
    if (!plugin) return false;
    output_preview_message message{};
    message.source = pixels;
    message.destination = pixels;
    message.count = count;
    return send_plugin_selector(plugin, kSelectorRunOutputPreview, &message) != kPluginCannotLoad;
}
