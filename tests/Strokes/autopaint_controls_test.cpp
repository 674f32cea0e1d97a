// The Auto-Painting palette's controls: each slider is bound to the playback setting it shows and, moved,
// stores its value there; the stroke pop-up shows the strokes menu with the chosen stroke current, and a
// stroke chosen there is loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "AppShell/support_file_ref.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Brushes/saved_strokes.h"
#include "Brushes/stroke_menu.h"
#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "Palettes/element_proc_owners.h"
#include "Pictures/layer_controls.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/autopaint_menu_procs.h"
#include "Strokes/autopaint_playback.h"
#include "Strokes/kept_stroke.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

std::string pstr(const char* text) {
    return std::string(1, static_cast<char>(std::strlen(text))) + text;
}
ConstStringPtr ps(const std::string& s) {
    return reinterpret_cast<ConstStringPtr>(s.c_str());
}

TEST(AutoPaintControls, EachSliderShowsItsSettingAndStoresItsValue) {
    register_element_procedures();
    autopaint_playback_settings* s = get_playback_settings();
    const autopaint_playback_settings saved = *s;
    const struct {
        const char* command;
        int32_t* setting;
        int32_t moved_to;
    } rows[] = {
        {"AutoPaint Randomness", &s->randomness, 0x4000},
        {"AutoPaint Pressure", &s->pressure, 0x8000},
        {"AutoPaint Length", &s->length, 0x6000},
        {"AutoPaint Direction", &s->direction, 0x10000},
        {"AutoPaint Size", &s->size, 0x2000},
    };
    // As start-up leaves it: the palette menu has an id of its own.
    saved_globals menu{g_app.palette_menu_149_id};
    g_app.palette_menu_149_id = 149;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        custom_slider slider{};
        ASSERT_EQ(slider_attach_proc(ps(pstr(r.command)))(&slider), &slider);
        EXPECT_EQ(slider.value, r.setting) << "the slider shows the setting itself";
        *slider.value = r.moved_to;
        slider_change_proc_for(ps(pstr(r.command)))();
        EXPECT_EQ(*r.setting, r.moved_to);
    }
    menu.put_back();
    EXPECT_EQ(autopaint_slider_value_for(ps(pstr("AutoPaint Pres Rnd"))), nullptr);
    EXPECT_EQ(autopaint_slider_value_for(nullptr), nullptr);
    const void* points = s->stroke_points;
    *s = saved;
    s->stroke_points = const_cast<void*>(points);
}

TEST(AutoPaintControls, TheStrokePopupShowsTheStrokesMenuWithTheChosenStroke) {
    MenuHandle strokes = get_stroke_menu();
    ASSERT_NE(strokes, nullptr);
    layer_control popup{};
    get_playback_settings()->stroke_number = 1;
    setup_autopaint_stroke_menu(&popup);
    EXPECT_EQ(popup.menu, strokes);
    EXPECT_FALSE(popup.owns_menu) << "the strokes menu stays the strokes code's";
    EXPECT_EQ(popup.value, 1);
    EXPECT_GE(popup.maximum, 1);
    setup_autopaint_stroke_menu(nullptr); // nothing to fill
}

// Choosing a stroke in the pop-up loads it as the kept stroke that auto-painting paints, checked in the
// strokes menu.
TEST(AutoPaintControls, ChoosingAStrokeLoadsIt) {
    ASSERT_TRUE(alloc_kept_points());
    char pattern[] = "/tmp/autopaint_strokes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/Support.rsr";
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t saved_support = support_resource_file;
    support_resource_file = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_NE(support_resource_file, -1);
    const int16_t saved_count = kept_stroke.count;
    // Two saved strokes of three points and of one.
    for (const char* name : {"Wave", "Dot"}) {
        kept_stroke.count = name[0] == 'W' ? 3 : 1;
        for (int16_t i = 0; i < kept_stroke.count; ++i)
            kept_stroke.points[i] = BrushSavePnt{(i + 1) * 65536, i * 65536, 0x8000, 0, 0, 0, 0, 0};
        ASSERT_TRUE(save_kept_stroke_as(ps(pstr(name))));
    }
    reset_stroke_menu();
    autopaint_playback_settings* s = get_playback_settings();
    const int32_t saved_number = s->stroke_number;
    for (const int16_t index : {1, 0}) {
        SCOPED_TRACE(index);
        kept_stroke.count = 0;
        set_autopaint_stroke(s, index);
        EXPECT_EQ(s->stroke_number, index + 1);
        EXPECT_EQ(kept_stroke.count, index == 0 ? 3 : 1) << "the chosen stroke is the kept stroke";
        EXPECT_EQ(checked_stroke_item, index + 1);
    }
    s->stroke_number = saved_number;
    kept_stroke.count = saved_count;
    close_resource_file(support_resource_file);
    support_resource_file = saved_support;
    free_stroke_menu();
    std::filesystem::remove_all(pattern);
}

// Whenever the layer controls are refreshed the palette follows: its variation boxes show their flags, Play
// is on and Stop off, and both buttons answer only while a document is open.
TEST(AutoPaintControls, RefreshingTheLayerControlsBringsThePaletteInLine) {
    autopaint_playback_settings* s = get_playback_settings();
    saved_globals keep{current_canvas, s->pressure_random, s->length_random, s->direction_random};
    s->pressure_random = 0;
    s->length_random = 1;
    s->direction_random = 0;
    element_listener pressure(kElementAutoPaintPresRndUpdate), length(kElementAutoPaintLengthRndUpdate),
        direction(kElementAutoPaintDirectionRndUpdate), play(kElementAPScriptPlaying),
        stop(kElementAPScriptStopping);
    struct {
        bool document;
    } rows[] = {{false}, {true}};
    canvas* document = new_canvas(20, 20, nullptr, 0x00FFFFFFu, false);
    ASSERT_NE(document, nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.document);
        current_canvas = r.document ? document : nullptr;
        // Stop shown on, as a run leaves it when the refresh comes.
        set_element_state(kElementAPScriptStopping, true, false);
        refresh_auto_paint_controls();
        EXPECT_FALSE(pressure.heard().on);
        EXPECT_TRUE(length.heard().on);
        EXPECT_FALSE(direction.heard().on);
        EXPECT_TRUE(play.heard().on);
        EXPECT_FALSE(stop.heard().on);
        EXPECT_EQ(play.heard().enabled, r.document);
        EXPECT_EQ(stop.heard().enabled, r.document);
    }
    // The shell has the layer controls' refresh run it.
    current_canvas = nullptr;
    s->pressure_random = 1;
    update_layer_controls(false);
    EXPECT_TRUE(pressure.heard().on) << "the layer controls' refresh did not reach the palette";
    dispose_picture(document);
}

} // namespace
