/*
 * Narrows a picture to a plug-in layer by its kind, so that the accessors turn away null and other
 * kinds in one place. Disposal gives back what a layer holds on its plug-in, the lock and its
 * share of update_rect_layer_count, before the record goes the way of a plain picture. The
 * searches walk layer_plugin_list, a ring whose head marks the end; a null next counts as an empty
 * list.
 */
#include "PlugIns/plugin_layer.h"

#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "PlugIns/suite_plugins.h"

int16_t update_rect_layer_count = 0;
unsigned char current_layer_plugin_name[64] = {0};

plugin_layer* as_plugin_layer(picture* layer) {
    if (layer == nullptr || layer->kind != picture_kind_plugin) return nullptr;
    return static_cast<plugin_layer*>(layer);
}

plugin_layer* alloc_plugin_layer() {
    return reinterpret_cast<plugin_layer*>(alloc_ptr_clear(sizeof(plugin_layer)));
}

void dispose_plugin_layer(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return;
    if (p->plugin != nullptr) {
        // A null plugin means that neither count nor lock is given back, whatever the flags say: a
        // copy whose lock failed is in that state.
        if ((p->plugin_flags & plugin_flag_update_rects) && update_rect_layer_count > 0)
            --update_rect_layer_count;
        if (p->plugin_flags & plugin_flag_holds_lock) drop_plugin_lock(p->plugin);
    }
    release_picture(p->original_picture);
    p->original_picture = nullptr;
    free_handle(p->plugin_data);
    free_handle(p->plugin_extra_data);
    p->plugin_data = nullptr;
    p->plugin_extra_data = nullptr;
    p->kind = picture_kind_pixel;
    release_picture(p);
}

picture* plugin_layer_rendering(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    return p != nullptr ? p->original_picture : nullptr;
}

picture* plugin_layer_flagged_rendering(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    return p != nullptr && (p->plugin_flags & plugin_flag_rendering) ? p->original_picture : nullptr;
}

Handle* plugin_layer_state(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    return p != nullptr ? &p->plugin_data : nullptr;
}

picture* plugin_layer_paint_target(picture* layer, bool own_picture) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr || !own_picture || p->original_picture == nullptr) return layer;
    return p->original_picture;
}

suite_plugin* find_layer_plugin(const unsigned char* name) {
    if (name == nullptr || layer_plugin_list.next == nullptr) return nullptr;
    for (list_node* n = layer_plugin_list.next; n != &layer_plugin_list; n = n->next) {
        auto* plugin = reinterpret_cast<suite_plugin*>(n);
        if (equal_pstrings(plugin->name, name)) return plugin;
    }
    return nullptr;
}

namespace {

// Visits in list order until visit returns false.
template <typename Visit> void for_each_layer_plugin(Visit visit) {
    if (layer_plugin_list.next == nullptr) return;
    for (list_node* n = layer_plugin_list.next; n != &layer_plugin_list; n = n->next)
        if (!visit(reinterpret_cast<suite_plugin*>(n))) return;
}

} // namespace

int16_t layer_plugin_index_of_current() {
    int16_t position = 0, found = -1;
    for_each_layer_plugin([&](suite_plugin* plugin) {
        // Matches the menu text, where find_layer_plugin matches the name. If the third plug-in is
        // the first match, the result is 2.
        if (equal_pstrings(plugin->menu_text, current_layer_plugin_name)) {
            found = position;
            return false;
        }
        ++position;
        return true;
    });
    return found;
}

uint32_t layer_plugin_current_flag() {
    uint32_t flag = 0;
    for_each_layer_plugin([&](suite_plugin* plugin) {
        // A plug-in of kind 0 is passed over even when its text matches, so this can settle on a
        // later entry than layer_plugin_index_of_current does.
        if (plugin->kind == 0 || !equal_pstrings(plugin->menu_text, current_layer_plugin_name)) return true;
        flag = plugin->flags & 1u;
        return false;
    });
    return flag;
}
