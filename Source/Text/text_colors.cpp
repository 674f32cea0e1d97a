#include "Text/text_colors.h"

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Selections/channel_entry.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"
#include "Text/text_tool_settings.h"

namespace {

// Whether the undo step of the colour change in progress has been made (text and shadow share it).
bool g_color_change_open = false;

text_layer* selected_text(canvas** doc) {
    canvas* c = nullptr;
    text_layer* layer = nullptr;
    if (!get_current_text_layer(c, layer) || layer->block == nullptr || !layer->selected) return nullptr;
    if (doc != nullptr) *doc = c;
    return layer;
}

// The colour given to the text or its shadow and the area before and after shown again: drawn at once
// while the colour is dragged, else invalidated, and the change recorded.
void recolor(text_layer* layer, bool shadow, uint32_t color, bool live) {
    text_block* b = layer->block;
    const Rect before = layer->bounds;
    if (shadow)
        (void)set_shadow_color(b, color);
    else
        (void)set_text_color(b, color);
    if (!live) {
        refresh_text_layer(b);
        g_color_change_open = false;
        record_text_parameter_change(layer);
        return;
    }
    redraw_text_layer_change(b, before, 0);
}

} // namespace

bool text_selector_color(uint32_t* color) {
    text_layer* layer = selected_text(nullptr);
    if (layer == nullptr || color == nullptr) return false;
    *color = g_text_tool.settings_target != 0 ? layer->block->shadow_color : layer->block->color;
    return true;
}

void text_selector_color_chosen(uint32_t color) {
    if (g_text_tool.settings_target != 0) {
        shadow_color_changed(color);
        return;
    }
    set_primary_color(color, false);
    // Installed as the current colour's follower, it has had the colour already.
    if (installed_primary_color_follower() != text_color_changed) text_color_changed(false);
}

void text_color_changed(bool live) {
    canvas* doc = nullptr;
    text_layer* layer = selected_text(&doc);
    if (layer == nullptr || g_text_tool.settings_target != 0) return;
    if (layer_mask_is_current_channel(doc, as_picture(layer))) return;
    if (!g_color_change_open) {
        save_text_parameter_step(layer);
        g_color_change_open = true;
    }
    recolor(layer, false, primary_color(), live);
    redraw_element(kElementPBTextColorSelector, false);
}

void shadow_color_changed(uint32_t color) {
    text_layer* layer = selected_text(nullptr);
    if (layer == nullptr || g_text_tool.settings_target != 1) return;
    if (!g_color_change_open) save_text_parameter_step(layer);
    recolor(layer, true, color, false);
}
