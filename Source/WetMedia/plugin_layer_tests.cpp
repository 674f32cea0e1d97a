/*
 * Finds the position of the current plug-in layer's plug-in by walking a circular list up to its
 * head, and reads that plug-in's module and flag on the way.
 */
#include "WetMedia/plugin_layer_tests.h"

#include "Base/current_document.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/suite_plugins.h"

plugin_layer_test_results plugin_layer_tests() {
    plugin_layer_test_results r{-1, false, false, 0};
    const plugin_layer* layer = current_canvas ? as_plugin_layer(current_canvas->current_layer) : nullptr;
    // The loop below ends only at the head, so a null link must stop here.
    if (!layer || !layer->plugin || !layer_plugin_list.next) return r;
    int16_t index = 0;
    for (list_node* n = layer_plugin_list.next; n != &layer_plugin_list; n = n->next, ++index) {
        if (reinterpret_cast<suite_plugin*>(n) != layer->plugin) continue;
        r.plugin_index = index;
        r.plugin_loaded = layer->plugin->module.module != nullptr;
        r.plugin_flag_0 = (layer->plugin->flags & 1) != 0;
        break;
    }
    return r;
}
