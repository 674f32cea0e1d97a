#include "PlugIns/plugin_floater_menu.h"

#include "PlugIns/plugin_invocation.h"
#include "PlugIns/plugin_layer_making.h"
#include "PlugIns/suite_plugins.h"

void invoke_plugin_floater(int16_t index) {
    if (index < 1 || layer_plugin_list.next == nullptr) return;
    int16_t n = 1;
    for (list_node* node = layer_plugin_list.next; node != &layer_plugin_list; node = node->next, ++n)
        if (n == index) {
            if (plugin_refused_in_session()) return;
            // The layer the plug-in makes, and all it does to it, is one undo step.
            plugin_layer_call call;
            send_plugin_selector(reinterpret_cast<suite_plugin*>(node), kSelectorFloaterMenuHit, nullptr);
            return;
        }
}
