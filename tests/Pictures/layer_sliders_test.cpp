// The Layers palette's sliders are bound to the layer settings they show: attached, each writes its setting;
// moved, the opacity slider's command gives the selected layers the new opacity, and the feather slider
// feathers the chosen paths or the current layer by the tool in hand.
#include <cstring>
#include <string>

#include "pictures_test_support.h"

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Palettes/element_proc_owners.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/path_feather.h"
#include "support/saved_globals.h"

using namespace pictest;

namespace {

std::string pstr(const char* text) {
    return std::string(1, static_cast<char>(std::strlen(text))) + text;
}
ConstStringPtr ps(const std::string& s) {
    return reinterpret_cast<ConstStringPtr>(s.c_str());
}

TEST(LayerSliders, EachSliderShowsItsSettingAndOpacityReachesTheSelectedLayers) {
    register_element_procedures();
    const struct {
        const char* command;
        int32_t* setting;
    } rows[] = {
        {"Set Floater Opacity", &layer_opacity_value},
        {"Set Floater Feather", &layer_feather_value},
        {"Set Shape Stroke Width", &shape_line_width_value},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        slider_attach_fn attach = slider_attach_proc(ps(pstr(r.command)));
        ASSERT_NE(attach, nullptr);
        custom_slider slider{};
        ASSERT_EQ(attach(&slider), &slider);
        EXPECT_EQ(slider.value, r.setting);
    }

    ensure_library();
    reset_undo_pool_for_testing();
    canvas* c = make_canvas(32, 32);
    current_canvas = c;
    picture* L = make_layer(10, 10, 2, 2);
    append(c, L);
    L->selected = 1;
    set_current_layer(c, L);
    L->opacity = 0xFFFF;
    custom_slider slider{};
    slider_attach_proc(ps(pstr("Set Floater Opacity")))(&slider);
    *slider.value = 0x8000; // the user left the slider at a half
    // As start-up leaves it: the palette menu has an id of its own.
    saved_globals menu{g_app.palette_menu_149_id};
    g_app.palette_menu_149_id = 149;
    slider_change_proc_for(ps(pstr("Set Floater Opacity")))();
    menu.put_back();
    EXPECT_EQ(L->opacity, 0x8000);
    current_canvas = nullptr;
    g_current_layer = nullptr;
    dispose_layer(c);
    reset_undo_pool_for_testing();
}

// The Layers card's feather slider reaches the chosen paths with a path tool in hand and the current pixel
// layer (with an undo step) with the layer adjuster; other tools leave both alone.
TEST(LayerSliders, FeatherSliderFollowsTheToolInHand) {
    register_element_procedures();
    ensure_library();
    const struct {
        const char* name;
        int16_t tool;
        int32_t path_feather;  // the canvas's chosen path afterwards
        int32_t layer_feather; // the current layer afterwards
        bool undo_step;
    } rows[] = {
        {"rectangle", tool_kind_rectangular_selection, 0x30000, 0, false},
        {"oval", tool_kind_oval_selection, 0x30000, 0, false},
        {"selection adjuster", tool_kind_selection_adjuster, 0x30000, 0, false},
        {"layer adjuster", tool_kind_layer_adjuster, 0, 0x30000, true},
        {"brush", tool_kind_brush, 0, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        saved_globals keep{current_tool_kind, current_path_feather, layer_feather_value};
        reset_undo_pool_for_testing();
        canvas* c = make_canvas(32, 32);
        current_canvas = c;
        frisket* chosen = new_rectangle_frisket(Rect{4, 4, 20, 20});
        ASSERT_NE(chosen, nullptr);
        chosen->flags |= 2;
        list_insert_after(&c->friskets, as_node(chosen));
        picture* L = make_layer(10, 10, 2, 2);
        append(c, L);
        set_current_layer(c, L);
        frisket* layer_path = new_rectangle_frisket(Rect{1, 1, 8, 8});
        ASSERT_NE(layer_path, nullptr);
        list_insert_after(&L->friskets, as_node(layer_path));
        current_tool_kind = r.tool;

        custom_slider slider{};
        slider_attach_proc(ps(pstr("Set Floater Feather")))(&slider);
        *slider.value = 0x30000; // the user left the slider at 3 pixels
        slider_change_proc_for(ps(pstr("Set Floater Feather")))();

        EXPECT_EQ(chosen->feather_radius, r.path_feather);
        EXPECT_EQ(L->feather, r.layer_feather);
        EXPECT_EQ(newest_undo_record() != nullptr, r.undo_step);
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
    }
}

} // namespace
