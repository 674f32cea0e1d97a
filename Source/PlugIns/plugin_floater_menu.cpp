#include "PlugIns/plugin_floater_menu.h"

#include "PlugIns/suite_plugins.h"

void invoke_plugin_floater(int16_t index) {
    if (index < 1 || layer_plugin_list.next == nullptr) return;
    int16_t n = 1;
    for (list_node* node = layer_plugin_list.next; node != &layer_plugin_list; node = node->next, ++n)
        if (n == index) {
            send_plugin_selector(reinterpret_cast<suite_plugin*>(node), kSelectorFloaterMenuHit, nullptr);
            return;
        }
}
