#include "Selections/layer_context_choices.h"

#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Pictures/layer_tree.h"
#include "Selections/layer_drop.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kCanvasItem = 123;

std::vector<picture*>* g_gathered = nullptr;

void gather(picture* layer) {
    if (g_gathered) g_gathered->push_back(layer);
}

std::vector<picture*> layers_of(canvas* c) {
    std::vector<picture*> all;
    if (!c) return all;
    g_gathered = &all;
    for_each_layer_in(c, gather, true);
    g_gathered = nullptr;
    return all;
}

bool same_name(const unsigned char* layer_name, ConstStringPtr text) {
    return layer_name[0] == text[0] && std::memcmp(layer_name + 1, text + 1, text[0]) == 0;
}

} // namespace

bool hit_test_selection(canvas*, Point, bool* in_rectangle) {
    if (in_rectangle) *in_rectangle = false;
    return false;
}

void do_select_all(bool drop_layers) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    if (drop_layers) drop_every_layer(c);
    clear_selection(c);
    const Rect whole{0, 0, c->height, c->width};
    (void)make_rectangle_selection(&whole, 0, true);
    update_selection_fields(0);
}

void drag_selected_layers(const event_record*, bool, bool, bool) {}

void deselect_all_layers(canvas* c, bool) {
    if (c) deselect_layers(c, 1);
}

void select_layer(canvas* c, picture* layer, bool, bool toggle, bool) {
    if (!c || !layer) return;
    if (toggle && layer->selected) {
        layer->selected = 0;
        set_current_layer(c, nullptr);
        return;
    }
    layer->selected = 1;
    set_current_layer(c, layer);
}

void build_layer_context_menu(MenuHandle menu, const event_record*, canvas* c) {
    if (!menu) return;
    const std::vector<picture*> all = layers_of(c);
    // Top-most first, as the layers lie over the click.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const int16_t n = count_menu_items(menu);
        insert_menu_item_after(menu, reinterpret_cast<ConstStringPtr>("\001x"), n);
        set_menu_item_text(menu, int16_t(n + 1), (*it)->name);
    }
    Str255 canvas_text = {};
    get_indexed_pstring(canvas_text, kShellTexts, kCanvasItem);
    const int16_t n = count_menu_items(menu);
    insert_menu_item_after(menu, reinterpret_cast<ConstStringPtr>("\001x"), n);
    set_menu_item_text(menu, int16_t(n + 1), canvas_text);
}

picture* layer_from_context_menu_choice(ConstStringPtr text) {
    if (!text) return nullptr;
    for (picture* layer : layers_of(current_canvas))
        if (same_name(layer->name, text)) return layer;
    return nullptr;
}
