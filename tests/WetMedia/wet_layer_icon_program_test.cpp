// The started program's Layers card while a watercolour layer is wet: the drying pass draws one of the wet
// icons in the layer's row in place of its own, and the dry layer's row shows its own icon again. A closed
// card draws nothing. The card with the wet icon is written to wet-media/wet_layer_icon.png. Each scenario
// runs in a child process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"
#include "support/card_toggle.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int16_t kLayersList = 193;

// The screen's pixels of the list widget as composed now.
std::vector<uint32_t> list_pixels(const palette_obj* list) {
    win32_present();
    int width = 0, height = 0;
    const uint32_t* f = display::frame(&width, &height);
    std::vector<uint32_t> out;
    const Point o = port_global_origin(list->palette->window);
    for (int v = o.v + list->frame.top; v < o.v + list->frame.bottom; ++v)
        for (int h = o.h + list->frame.left; h < o.h + list->frame.right; ++h)
            out.push_back(
                v >= 0 && v < height && h >= 0 && h < width ? f[size_t(v) * size_t(width) + size_t(h)] : 0u);
    return out;
}

TEST(WetLayerIconProgram, DISABLED_AWetLayersRowShowsAWetIconUntilItDries) {
    private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(create_new_document(300, 200, 72.0, 0, 0, 0, 0x00FFFFFFu, 0));
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* layer = as_water_color_layer(current_canvas->current_layer);
    ASSERT_NE(layer, nullptr);
    palette_obj* list = find_element_quickdraw_rect(kLayersList);
    ASSERT_NE(list, nullptr);
    score_card_object* card = card_by_number(4);
    ASSERT_NE(card, nullptr);
    event_loop_state state{};
    if (!card_toggle::showing(card, list) && list->palette->window->visible) {
        const std::vector<uint32_t> closed = list_pixels(list);
        layer->dry = 0;
        update_wet_layer_icon(layer);
        EXPECT_EQ(list_pixels(list), closed) << "nothing of a closed card's list shows";
    }
    layer->dry = 1;
    ASSERT_TRUE(card_toggle::show(card, list, kGuidWindowLayers));
    move_window(list->palette->window, 700, 60, true);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    const std::vector<uint32_t> dry = list_pixels(list);

    layer->dry = 0;
    update_wet_layer_icon(layer);
    const std::vector<uint32_t> wet = list_pixels(list);
    size_t changed = 0;
    for (size_t i = 0; i < dry.size(); ++i)
        changed += wet[i] != dry[i];
    EXPECT_GT(changed, 0u) << "a wet icon in the layer's row";
    EXPECT_LT(changed, 14u * 14u) << "within the icon's square";
    EXPECT_FALSE(window_png::write_window(list->palette->window, "wet-media", "wet_layer_icon.png").empty());

    layer->dry = 1;
    update_wet_layer_icon(layer);
    EXPECT_EQ(list_pixels(list), dry) << "the dry layer's own icon again";
}

TEST(WetLayerIconProgram, AWetLayersRowShowsAWetIconUntilItDries) {
    program_scenario::run("WetLayerIconProgram", "AWetLayersRowShowsAWetIconUntilItDries");
}

} // namespace
