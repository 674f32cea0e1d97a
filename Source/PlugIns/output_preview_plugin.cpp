#include "PlugIns/output_preview_plugin.h"

int16_t output_preview_plugin_number = 0;

suite_plugin* nth_suite_plugin(int16_t n) {
    if (n < 1 || !layer_plugin_list.next) return nullptr;
    int16_t i = 1;
    for (list_node* node = layer_plugin_list.next; node && node != &layer_plugin_list; node = node->next, ++i)
        if (i == n) return reinterpret_cast<suite_plugin*>(node);
    return nullptr;
}
