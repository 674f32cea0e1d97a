/*
 * Each producer reads program state, picks one of two strings by index and has
 * get_indexed_pstring63 write it to the caller's buffer. The strings come from three lists,
 * kCanvasItemList, kItemTextList and kMessageList, so an index means something only together with
 * its list. The producers change no state, and they can run in any order. Where the canvas, layer
 * or window asked about is missing, several return before the write.
 */
#include "AppShell/menu_item_texts.h"

#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "Brushes/clone_source_use.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_options.h"
#include "Controls/alerts.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/tracing_paper.h"
#include "Pictures/layer_list_walk.h"
#include "Palettes/palette_toggles.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/mask_channel.h"

namespace {
constexpr int16_t kCanvasItemList = 800;
constexpr int16_t kItemTextList = 400;
constexpr int16_t kShowVanishingPoints = 240, kHideVanishingPoints = 241;
} // namespace

void impasto_item_text(StringPtr out) {
    if (!current_canvas) return;
    get_indexed_pstring63(out, kCanvasItemList, current_canvas->impasto_shown ? 6 : 5);
}

// The second string needs both the tracing paper switch and a usable clone source; with the switch
// on but no usable source the text is still 3.
void tracing_paper_item_text(StringPtr out) {
    get_indexed_pstring63(out, kCanvasItemList, tracing_paper_on && clone_source_usable(nullptr) ? 4 : 3);
}

void layer_lock_item_text(StringPtr out) {
    if (!current_canvas || !current_canvas->current_layer) return;
    get_indexed_pstring63(out, kItemTextList,
                          (current_canvas->current_layer->flags & layer_flag_locked) ? 44 : 43);
}

void shape_attributes_item_text(StringPtr out) {
    // Without a canvas this stays false and string 553 is written, unlike the producers above that
    // return early.
    bool both = false;
    if (current_canvas) {
        selected_layers_info info{};
        get_selected_layers_info(&info);
        both = info.has_shapes && info.all_groups_shapes_only;
    }
    get_indexed_pstring63(out, kMessageList, both ? 554 : 553);
}

namespace {
// Window n of the palette list: its shown text when the window exists, else nothing.
void palette_window_item_text(StringPtr out, int16_t window, int16_t shown_index) {
    const int16_t state = palette_window_shown_state(window);
    // A negative state means there is no such window. Otherwise the hidden text sits just before
    // the shown one: window 1 passes 46, so it reads 46 when shown and 45 when hidden.
    if (state < 0) return;
    get_indexed_pstring63(out, kItemTextList, state ? shown_index : static_cast<int16_t>(shown_index - 1));
}
} // namespace

void tools_palette_item_text(StringPtr out) {
    palette_window_item_text(out, 1, 46);
}
void brushes_palette_item_text(StringPtr out) {
    palette_window_item_text(out, 2, 48);
}
void controls_palette_item_text(StringPtr out) {
    palette_window_item_text(out, 3, 54);
}
void color_set_palette_item_text(StringPtr out) {
    if (!color_set_palette_window) return;
    get_indexed_pstring63(out, kItemTextList, color_set_palette_window->visible ? 56 : 55);
}

// While the perspective grid shows, this item reads 496 just as with no grid, because grid_shown
// is set for either kind.
void grid_item_text(StringPtr out) {
    get_indexed_pstring63(out, kMessageList, grid_shown && !g_grid.perspective_shown ? 497 : 496);
}

// Its own pair of texts: the grid's would show two "Show Grid" items in one menu.
void perspective_grid_item_text(StringPtr out) {
    get_indexed_pstring63(out, kItemTextList,
                          grid_shown && g_grid.perspective_shown ? kHideVanishingPoints : kShowVanishingPoints);
}

void hsv_square_item_text(StringPtr out) {
    const int16_t mode = color_info_mode();
    get_indexed_pstring63(out, kItemTextList, mode == 1 || mode == 2 ? 16 : 15);
}

// Uses the same two strings as hsv_square_item_text.
void color_info_item_text(StringPtr out) {
    get_indexed_pstring63(out, kItemTextList, color_sliders_hsv() ? 15 : 16);
}

void layer_mask_item_text(StringPtr out, picture* layer) {
    if (!layer && current_canvas) layer = current_canvas->current_layer;
    if (!layer) return;
    // 210 needs a mask that exists and is inactive; a layer without a mask reads 209, like one
    // whose mask is active.
    get_indexed_pstring63(out, kItemTextList, !layer->layer_mask || layer->layer_mask->active ? 209 : 210);
}
