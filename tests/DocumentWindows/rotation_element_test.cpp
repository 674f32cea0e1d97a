// The rotation angle slider of the palettes: bound to the rotation element's value, it follows the view's
// angle as the view turns, and moving it turns the current document's view to the angle it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/zoom_tool.h"
#include "Palettes/element_proc_owners.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"
#include "view_test_support.h"

namespace {

int32_t fixed_angle(double radians) {
    return int32_t(radians * 65536.0 + 0.5);
}

// What element 96 shows of an angle given to the view: the stored 16.16 angle brought into 0 .. 2 pi.
int32_t shown_angle(double radians) {
    double a = fixed_angle(radians) / 65536.0;
    if (a < 0) a += 2 * std::numbers::pi;
    return int32_t(a * 65536.0 + 0.5);
}

TEST(RotationElement, TheAngleSliderFollowsTheViewAndTurnsIt) {
    register_element_procedures();
    ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
    canvas* c = new_canvas(40, 60, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    saved_globals document{current_canvas};
    current_canvas = c;
    const P command("Set Rotation Angle");
    slider_attach_fn attach = slider_attach_proc(command);
    slider_change_fn change = slider_change_proc_for(command);
    ASSERT_NE(attach, nullptr);
    ASSERT_NE(change, nullptr);
    custom_slider slider{};
    ASSERT_EQ(attach(&slider), &slider);
    ASSERT_EQ(slider.value, &rotation_element_value) << "the slider shows the rotation element's value";
    element_listener shown(kElementCanvasRotationAngle);

    struct turn_case {
        const char* name;
        double set; // radians given to the view
    };
    const turn_case turns[] = {{"a quarter turn", std::numbers::pi / 2},
                               {"a negative angle", -std::numbers::pi / 2},
                               {"straight", 0.0}};
    for (const turn_case& t : turns) {
        set_view_rotation(t.set);
        EXPECT_EQ(*slider.value, shown_angle(t.set)) << t.name;
        EXPECT_EQ(shown.heard().value32, shown_angle(t.set)) << t.name;
    }
    EXPECT_GT(shown_angle(-std::numbers::pi / 2), fixed_angle(std::numbers::pi))
        << "a negative angle shows past half a turn";
    // The command runs as a palette's slider runs it, not as an item of the palette menu.
    saved_globals menu{g_app.palette_menu_149_id};
    g_app.palette_menu_149_id = 149;
    // Moving the slider stores its value in the bound word and runs the change: the view turns to it.
    struct slide_case {
        const char* name;
        double angle;
        int32_t cos, sin;
    };
    const slide_case slides[] = {{"half a turn", std::numbers::pi, -0x10000, 0},
                                 {"three quarters", 3 * std::numbers::pi / 2, 0, -0x10000}};
    for (const slide_case& s : slides) {
        *slider.value = fixed_angle(s.angle);
        change();
        EXPECT_EQ(c->view_angle, fixed_angle(s.angle)) << s.name;
        EXPECT_EQ(c->view_rotation[0], s.cos) << s.name;
        EXPECT_EQ(c->view_rotation[1], s.sin) << s.name;
    }
    menu.put_back();
    set_view_rotation(0.0);
    document.put_back();
    dispose_layer(c);
}

} // namespace
