#include "Selections/layer_context_choices.h"

#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Pictures/layer_tree.h"
#include "Selections/clipboard_commands.h"
#include "Selections/clipboard_layer.h"
#include "Selections/layer_drop.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kCanvasItem = 123;

// Masks read as selected below this top byte.
constexpr uint32_t kSelectedBelow = 0x80u;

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

// The selection mask's top byte at a picture point, or 0xff outside the picture.
uint32_t mask_byte_at(canvas* c, Point p) {
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr || p.v < 0 || p.h < 0 || p.v >= c->height || p.h >= c->width) return 0xffu;
    uint32_t pixel = 0xff000000u;
    db->pb_get(p.v, p.h, 1, &pixel);
    return pixel >> 24;
}

} // namespace

bool hit_test_selection(canvas* c, Point window_point, bool* in_rectangle) {
    if (in_rectangle) *in_rectangle = false;
    if (c == nullptr || c->kind != picture_kind_pixel || !c->is_canvas) return false;
    if (c->drawing_limited && c->selection_is_rect) {
        const Point p = map_window_to_picture_short(c, window_point);
        const Rect& r = c->op_rect;
        const bool inside = p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
        if (in_rectangle) *in_rectangle = inside;
        return inside;
    }
    if (!c->selection_active || !(c->selection_mask_present || has_selected_friskets(c))) return false;
    return mask_byte_at(c, map_window_to_picture_short(c, window_point)) < kSelectedBelow;
}

void do_select_all(bool drop_layers) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    if (drop_layers) drop_every_layer(c);
    // While the text tool edits a text layer, Select All selects its characters instead.
    if (text_edited(kSelectAllCommand)) return;
    clear_selection(c);
    const Rect whole{0, 0, c->height, c->width};
    (void)make_rectangle_selection(&whole, 0, true);
    update_selection_fields(0);
}

void deselect_all_layers(canvas* c, bool) {
    if (c) deselect_layers(c, 1);
}

void select_layer(canvas* c, picture* layer, bool, bool toggle, bool) {
    if (!c || !layer) return;
    const std::vector<picture*> all = layers_of(c);
    if (toggle && layer->selected) {
        layer->selected = 0;
        // Another selected layer becomes current, or the canvas when none is left.
        picture* other = nullptr;
        for (picture* l : all)
            if (l->selected) other = l;
        set_current_layer(c, other);
        return;
    }
    // Without toggling, the layer picked is the only one selected.
    if (!toggle)
        for (picture* l : all)
            l->selected = 0;
    layer->selected = 1;
    set_current_layer(c, layer);
    // A shape is worked on whole: a selection left on the canvas would be floated by the next press.
    if (layer->kind == picture_kind_shape) clear_selection(c);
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
