// Widgets finding their procedures by element or command name: which names have a procedure of each role,
// swatches and the linear ramp drawn, Swap Colors, the 112 slider commands bound and run, the value texts
// of the eleven value types, tool double clicks, hosted controls made by name, cursors and the mixer pad.
#include "Controls/element_binders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Base/app_globals.h"
#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "Controls/color_selectors.h"
#include "Controls/element_ids.h"
#include "Controls/selection_list.h"
#include "Palettes/element_proc_owners.h"
#include "Pictures/floater_list_buddy.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_fixture.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// A widget of the kind with the element name given.
struct named_widget : palette_obj {
    // Stores the name as a Pascal string: the length goes in byte 0 and the characters follow,
    // with no terminating zero. One byte holds the length, so a name may not exceed 255
    // characters. An empty name gives length 0 and copies nothing, which the "" row of the role
    // table relies on.
    named_widget(PaletteObjKind kind, const char* name) : palette_obj(kind) {
        element_name[0] = uint8_t(std::strlen(name));
        std::memcpy(element_name + 1, name, element_name[0]);
    }
};

// The owners' procedures registered, as start-up registers them.
class ElementBinders : public ::testing::Test {
  protected:
    // Runs before each test, so registration is repeated within one process and has to leave the
    // lookups the same when it is done again.
    void SetUp() override { register_element_procedures(); }
};

TEST_F(ElementBinders, ElementNamesHaveTheProceduresOfTheirRoles) {
    // Each flag says whether a lookup finds a procedure, not which one it finds. The last two
    // rows, an unknown name and an empty one, must find nothing in any role.
    const struct {
        const char* name;
        bool draw, qd_draw, qd_click, qd_resize, mp_click, mp_marker, mp_paint, sb_click, sb_state, setup;
    } cases[] = {
        // name                     draw   qdd    qdc    qdr    mpc    mpm    mpp    sbc    sbs    menu
        {"Background Color", true, false, false, false, false, false, false, false, false, false},
        {"Linear Grad", true, false, false, false, false, false, false, false, false, false},
        {"Current Grad", true, true, true, false, false, false, false, false, false, false},
        {"Compute Mixer Swatch 11", true, false, false, false, false, false, false, false, false, false},
        {"Brush Opacity", false, false, false, false, false, false, false, false, false, false},
        {"Color Set List", false, true, true, true, false, false, false, true, true, false},
        {"Current Variant Label", false, true, false, false, false, false, false, false, false, false},
        {"Info BR", false, true, false, false, false, false, false, false, false, false},
        {"Floater List", false, true, true, false, false, false, false, true, true, false},
        {"Color Triangle", false, false, false, false, true, true, true, false, false, false},
        {"Swap Colors", false, false, false, false, true, false, false, false, false, false},
        {"Mixer Palette Click", false, false, false, false, true, false, true, false, false, false},
        {"Image List", false, false, false, false, false, false, false, true, false, false},
        {"Current Paper List", false, false, false, false, false, false, false, true, true, false},
        {"Selection List", false, false, false, false, false, false, false, true, true, false},
        {"Palette Scroll", false, false, false, false, false, false, false, true, true, false},
        {"Zoom Factor", false, false, false, false, false, false, false, false, false, true},
        {"Edge Effect Type", false, false, false, false, false, false, false, false, false, true},
        {"Not An Element", false, false, false, false, false, false, false, false, false, false},
        {"", false, false, false, false, false, false, false, false, false, false},
    };
    // The widget kind stays the same for all rows, even for names whose procedures belong to
    // masked pictures or scroll bars. These lookups therefore go by the element name and must not
    // start to demand a matching kind.
    for (const auto& c : cases) {
        named_widget w(palette_kind_rect_program, c.name);
        EXPECT_EQ(program_rect_draw_proc(&w) != nullptr, c.draw) << c.name;
        EXPECT_EQ(quickdraw_rect_draw_proc(&w) != nullptr, c.qd_draw) << c.name;
        EXPECT_EQ(quickdraw_rect_click_proc(&w) != nullptr, c.qd_click) << c.name;
        EXPECT_EQ(quickdraw_rect_resize_proc(&w) != nullptr, c.qd_resize) << c.name;
        EXPECT_EQ(masked_picture_click_proc(&w) != nullptr, c.mp_click) << c.name;
        EXPECT_EQ(masked_picture_marker_proc(&w) != nullptr, c.mp_marker) << c.name;
        EXPECT_EQ(masked_picture_paint_proc(&w) != nullptr, c.mp_paint) << c.name;
        EXPECT_EQ(scroll_bar_click_proc(&w) != nullptr, c.sb_click) << c.name;
        EXPECT_EQ(scroll_state_proc(&w) != nullptr, c.sb_state) << c.name;
        // Rectangle popups and picture menus share one column: a name has a setup procedure for
        // both or for neither.
        EXPECT_EQ(popup_menu_setup_proc(&w) != nullptr, c.setup) << c.name;
        EXPECT_EQ(picture_menu_setup_proc(&w) != nullptr, c.setup) << c.name;
    }
    EXPECT_EQ(program_rect_draw_proc(nullptr), nullptr);
    // The mixer swatches have one procedure each.
    named_widget first(palette_kind_rect_program, "Compute Mixer Swatch 1"),
        second(palette_kind_rect_program, "Compute Mixer Swatch 2");
    // A draw procedure is called with a window, a rectangle and a number but not with the widget,
    // so it cannot read the swatch's number from the name. One procedure shared by two swatches
    // could not tell them apart.
    EXPECT_NE(program_rect_draw_proc(&first), program_rect_draw_proc(&second));
}

TEST_F(ElementBinders, CommandNamesHaveTheirClickProcedures) {
    // These lookups take the command name itself as a Pascal string, not a widget. "Set Brush
    // Size" is a slider command, found by the slider lookups in the next test, and so has no click
    // procedure here.
    const struct {
        const char* command;
        bool click, double_click;
    } cases[] = {
        {"Set Current Color", true, true},    {"Set Background Color", true, true},
        {"Adjust Grain Origin", true, false}, {"Toggle HSV RGB Square", true, false},
        {"Mixer Swatch", true, false},        {"Set Brush Size", false, false},
        {"No Such Command", false, false},
    };
    for (const auto& c : cases) {
        const P name(c.command);
        EXPECT_EQ(program_rect_click_proc(name) != nullptr, c.click) << c.command;
        EXPECT_EQ(program_rect_double_click_proc(name) != nullptr, c.double_click) << c.command;
    }
    EXPECT_EQ(program_rect_click_proc(nullptr), nullptr);
}

TEST_F(ElementBinders, TheSliderCommandsAreBoundAndRunTheirSetting) {
    // The exact count is pinned, so adding or removing a slider command means changing this number
    // too.
    EXPECT_EQ(count_slider_commands(), 112);
    for (const char* name : {"Set Blue", "Set Brush Size", "Perspective Grid Spacing", "AutoPaint Size",
                             "Set Edge Amount", "Set Oil Trail-off"}) {
        EXPECT_NE(slider_change_proc_for(P(name)), nullptr) << name;
        EXPECT_NE(slider_attach_proc(P(name)), nullptr) << name;
    }
    // Names must match whole and in the same case: a name one letter short, the lower case
    // spelling and the empty name find neither procedure.
    for (const char* name : {"Set Brush Submethod", "Set Brush Siz", "set brush size", ""}) {
        EXPECT_EQ(slider_change_proc_for(P(name)), nullptr) << name;
        EXPECT_EQ(slider_attach_proc(P(name)), nullptr) << name;
    }
    // Attached, the slider writes the setting's value; the change runs the command with it.
    custom_slider slider{};
    // Attaching hands back the same slider with its value pointer filled in. The check on that
    // pointer has to stop the test on failure, because the next step writes through it.
    ASSERT_EQ(slider_attach_proc(P("Set Brush Opacity"))(&slider), &slider);
    ASSERT_NE(slider.value, nullptr);
    *slider.value = 0x4000;
    // The listener has to exist before the change procedure runs, or it would miss the value that
    // the command sends.
    element_listener opacity(kElementBrushOpacity);
    // The command writes into the global variant, so its state is kept before the command runs.
    const saved_globals kept{current_variant};
    // As start-up leaves it: the palette menu has an id of its own.
    saved_globals menu{g_app.palette_menu_149_id};
    g_app.palette_menu_149_id = 149;
    slider_change_proc_for(P("Set Brush Opacity"))();
    menu.put_back();
    // The listener hears the raw fixed-point value, while the variant holds it as a fraction:
    // 0x4000 / 0x10000 = 16384 / 65536 = 0.25.
    EXPECT_EQ(opacity.heard().value32, 0x4000);
    EXPECT_FLOAT_EQ(current_variant.opacity, 0.25f);
}

TEST_F(ElementBinders, ValueTypesShowTheirText) {
    const double half_pi = 1.5707963267948966;
    // Values are 16.16 fixed point. Type 1 takes radians: a right angle is 102944 and shows as 90.
    // Types 3, 4 and 5 show 0x18000 = 1.5 with one, two and three decimals. Types 6 and 11 round
    // 0x28000 = 2.5 up to 3. Type 10 shows the percentage away from 1.0: 1.5 gives 50 and 0.5
    // gives -50. Type 9 shows e raised to the value, so 1.0 gives 2.72. Types 2 and 8 do not show
    // 0 as zero, and the text of type 8 starts with a space.
    const struct {
        int16_t type;
        int32_t value;
        const char* want;
    } cases[] = {
        {1, int32_t(std::lround(half_pi * 65536)), "90"},
        {2, 0, "2.0"},
        {3, 0x18000, "1.5"},
        {4, 0x18000, "1.50"},
        {5, 0x18000, "1.500"},
        {6, 0x28000, "3"},
        {8, 0, " 1.0"},
        {9, 0x10000, "2.72"},
        {10, 0x18000, "50"},
        {10, 0x8000, "-50"},
        {11, 0x28000, "3 px"},
    };
    for (const auto& c : cases) {
        value_text_fn fn = slider_value_text_proc(c.type);
        ASSERT_NE(fn, nullptr) << c.type;
        // A fresh, empty buffer for each case, so a procedure that writes nothing cannot pass on
        // the text of the case before.
        Str255 out = {};
        // The last argument is 0, which leaves an angle without its degree sign; type 11 adds its
        // "px" all the same.
        fn(c.value, out, 0);
        EXPECT_EQ(pstring_text(out), c.want) << "type " << c.type;
    }
    // Type 7 has a procedure, but only its presence is checked, not its text.
    EXPECT_NE(slider_value_text_proc(7), nullptr);
    // Valid types run from 1 to 11. The numbers just outside that range and a negative one must
    // give null, not an entry read from beyond a table.
    for (int16_t none : {0, 12, -1})
        EXPECT_EQ(slider_value_text_proc(none), nullptr) << none;
}

TEST_F(ElementBinders, ToolGroupsHaveTheirDoubleClicks) {
    EXPECT_NE(tool_double_click_proc(P("Tool")), nullptr);
    EXPECT_NE(tool_double_click_proc(P("Mixer Tool")), nullptr);
    // The two tool groups must not share a procedure, and "Tools" below shows that a name which
    // merely begins with "Tool" is not accepted.
    EXPECT_NE(tool_double_click_proc(P("Tool")), tool_double_click_proc(P("Mixer Tool")));
    EXPECT_EQ(tool_double_click_proc(P("Tools")), nullptr);
    EXPECT_EQ(tool_double_click_proc(nullptr), nullptr);
}

TEST_F(ElementBinders, HostedControlsAreMadeByName) {
    named_widget layers(palette_kind_quickdraw_rect, "Floater List");
    layers.frame = Rect{10, 0, 130, 200};
    CPalettedBuddy* list = create_element_buddy(&layers);
    // A dynamic_cast of null is null, so this one check fails both when no control is made and
    // when one of the wrong class is made.
    ASSERT_NE(dynamic_cast<floater_list_buddy*>(list), nullptr);
    // The caller owns the control it gets from create_element_buddy and has to delete it.
    delete list;
    const struct {
        const char* name;
        bool (*is)(CPalettedBuddy*);
    } selectors[] = {
        {"PB Text Color Selector",
         [](CPalettedBuddy* b) { return dynamic_cast<CTextColorSelector*>(b) != nullptr; }},
        {"PB Shape Stroke Color",
         [](CPalettedBuddy* b) { return dynamic_cast<CShapeStrokeColorSelector*>(b) != nullptr; }},
        {"Grid Horizontal Color",
         [](CPalettedBuddy* b) { return dynamic_cast<CGridHorizontalColorSelector*>(b) != nullptr; }},
        {"Color Bucket Tool", [](CPalettedBuddy* b) { return dynamic_cast<CColorSelector*>(b) != nullptr; }},
    };
    for (const auto& c : selectors) {
        named_widget w(palette_kind_quickdraw_rect, c.name);
        CPalettedBuddy* b = create_element_buddy(&w);
        // A failure here does not end the test, so the control is still deleted and the remaining
        // names are still tried. The cast also accepts classes derived from the one named.
        EXPECT_TRUE(c.is(b)) << c.name;
        delete b;
    }
    // "Current Paper List" is another name of the selection list.
    for (const char* name : {"Selection List", "Current Paper List"}) {
        named_widget w(palette_kind_quickdraw_rect, name);
        CPalettedBuddy* b = create_element_buddy(&w);
        EXPECT_NE(dynamic_cast<CSelectionBuddy*>(b), nullptr) << name;
        delete b;
    }
    // An element may be known in other roles or sound like a list and still have no hosted
    // control; the result is then null, so callers have to check it.
    for (const char* name : {"Brush Size", "Mask List", "Nothing"}) {
        named_widget w(palette_kind_quickdraw_rect, name);
        EXPECT_EQ(create_element_buddy(&w), nullptr) << name;
    }
}

TEST_F(ElementBinders, CursorsAndTheMixerPad) {
    named_widget button(palette_kind_push_btn, "Mixer Shadow");
    // The same name is tried on two widget kinds. A push button gets -1, the value that also comes
    // back for the masked picture while the mixer has no tool and for a null widget.
    EXPECT_EQ(element_cursor_id(&button), -1);
    named_widget shadow(palette_kind_masked_24_bit, "Mixer Shadow");
    EXPECT_EQ(element_cursor_id(&shadow), -1) << "the mixer shows the normal cursor while it has no tool";
    EXPECT_EQ(element_cursor_id(nullptr), -1);
    named_widget pad(palette_kind_masked_24_bit, "Mixer Palette Click"),
        other(palette_kind_masked_24_bit, "Swap Colors");
    // Both widgets are of the same kind, so it is the name that marks the pad.
    EXPECT_TRUE(is_mixer_pad_element(&pad));
    EXPECT_FALSE(is_mixer_pad_element(&other));
}

TEST_F(ElementBinders, SwapColorsExchangesTheCurrentAndBackgroundColours) {
    // The colours are global, so they are read here and set back by hand at the end.
    const uint32_t primary = primary_color(), secondary = secondary_color();
    set_primary_and_secondary_colors(0x112233, 0xAABBCC);
    named_widget w(palette_kind_masked_24_bit, "Swap Colors");
    element_listener current(kElementCurrentColor), background(kElementBackgroundColor);
    event_record e{};
    // The lookup returns the procedure, which is then called with the widget and an empty event.
    // The swap needs no mouse position, and true is its expected result.
    EXPECT_TRUE(masked_picture_click_proc(&w)(&w, &e));
    EXPECT_EQ(primary_color(), 0xAABBCCu);
    EXPECT_EQ(secondary_color(), 0x112233u);
    // The requests of both listeners are added up, so a redraw asked for by either element is
    // enough.
    EXPECT_GT(current.heard().redraw_requests + background.heard().redraw_requests, 0);
    set_primary_and_secondary_colors(primary, secondary);
}

struct ElementDrawTest : DialogFixture {
    void SetUp() override {
        // The base fixture is set up first. This fixture does not derive from ElementBinders, so
        // it has to register the procedures itself.
        DialogFixture::SetUp();
        register_element_procedures();
    }
};

TEST_F(ElementDrawTest, SwatchesFillTheirAreaAndTheLinearGradIsARamp) {
    const Rect bounds{100, 100, 180, 400};
    WindowPtr window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\010Swatches"), true, 1,
                                  window_in_front(), false, nullptr);
    ASSERT_NE(window, nullptr);
    const uint32_t primary = primary_color(), secondary = secondary_color();
    set_primary_and_secondary_colors(0x000000, 0xFFFFFF);
    named_widget background(palette_kind_rect_program, "Background Color"),
        current(palette_kind_rect_program, "Current Color"), ramp(palette_kind_rect_program, "Linear Grad");
    // Rectangles are given as top, left, bottom, right. The ramp runs from column 120 up to but
    // not including 221, which makes 101 columns with the last one at 220.
    const Rect a{10, 10, 40, 50}, b{10, 60, 40, 100}, r{10, 120, 40, 221};
    program_rect_draw_proc (&background)(window, &a, 2);
    program_rect_draw_proc (&current)(window, &b, 2);
    program_rect_draw_proc (&ramp)(window, &r, 2);
    // Drawing goes to the window; the frame read below shows it only after this call.
    win32_present();
    // Takes the horizontal position first, the reverse of the order in Point and Rect. The
    // window's global origin turns the local position into a display one, and the mask drops the
    // top byte so that only the colour is compared.
    auto at = [&](int16_t h, int16_t v) {
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(window);
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(20, 20), 0xFFFFFFu);
    EXPECT_EQ(at(70, 20), 0x000000u);
    // Without a chosen gradient the strip is the gradient of the current colours, from the background
    // colour at 0 to the current colour at 1; column j of the 101 takes ramp entry j x 4096 / 101.
    EXPECT_EQ(at(120, 20), 0xFFFFFFu) << "the ramp starts at the background colour";
    // Column 100 takes 100 x 4096 / 101 = 4055, and 255 x (1 - 4055 / 4096) = 2.55 rounds to 3.
    // The last column therefore stops just short of pure black.
    EXPECT_EQ(at(220, 20), 0x030303u) << "and runs to the current colour: entry 4055 of 4096";
    // Column 50 gives 128.8, which rounds to 129, or 0x81.
    EXPECT_EQ(at(170, 20), 0x818181u) << "half way: entry 2027, 255 x (1 - 2027 / 4096)";
    EXPECT_FALSE(dialog_input::write_window_png(window, "element_swatches.png").empty());
    set_primary_and_secondary_colors(primary, secondary);
}

} // namespace

namespace {

TEST_F(ElementDrawTest, AnglesWithUnitsTakeTheMessageFormatOnlyWhenItTakesOneNumber) {
    // The message format comes from the program's resources, so that file has to be open before an
    // angle is asked for with its unit.
    files.push_back(
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm));
    ASSERT_NE(files.back(), -1);
    value_text_fn angle = slider_value_text_proc(1);
    const int32_t right_angle = int32_t(std::lround(1.5707963267948966 * 65536));
    Str255 out = {};
    angle(right_angle, out, 1);
    // The degree sign is the single byte 0xB0, not a UTF-8 sequence.
    EXPECT_EQ(pstring_text(out), "90\xB0");
    angle(-right_angle, out, 0);
    EXPECT_EQ(pstring_text(out), "-90");
    // A format that would read a text where the number is given is not used.
    open_resources("angle_format.r");
    // The same call as before now gives another text, so the format is looked up at each call and
    // must not be cached. When the format is refused, the plain number is still shown and only the
    // unit is lost.
    angle(right_angle, out, 1);
    EXPECT_EQ(pstring_text(out), "90");
}

} // namespace
