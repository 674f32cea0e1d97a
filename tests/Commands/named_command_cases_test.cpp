// The cases of the named command switch, run through dispatch_named_command by name with a control of
// the kind each case reads: which ids have a case, what each shape hands to its operation (seen on the
// settings and on the elements the operations send to), the conversions the cases make, the resets, the
// menu-item cases, and every case run with no control and with controls of every kind.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Effects/grid_line_colors.h"
#include "AppShell/named_command_services.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/variant_swap.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Color/underpainting.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "Controls/command_names.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/freehand_path_tool.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_setting_commands.h"
#include "EditOps/fill_tool_settings.h"
#include "Libraries/material_choices.h"
#include "Palettes/palette_control_commands.h"
#include "Palettes/palette_obj.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_palette_controls.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "Shapes/shape_tool_settings.h"
#include "Strokes/autopaint_playback.h"
#include "Text/text_tool_settings.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "command_test_support.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

using namespace commandtest;

// A control of one kind with the value, choice, state or text a test gives it.
class test_control : public palette_obj {
  public:
    // The kind a control admits to. One value makes a single Has... answer true, and nothing makes
    // all four false, which is how the tests reach a case's path for a control it cannot read.
    enum holds { nothing, value32, index, state, text };
    // The base is built as a slider whatever kind is asked for, so the kind a case sees comes from
    // the Has... overrides below. The three numbers default to 0, so a control made from its kind
    // alone carries zeros until a test sets its fields.
    explicit test_control(holds what, int32_t value = 0, int16_t choice = 0, int16_t on = 0)
        : palette_obj(palette_kind_slider), what(what), value(value), choice(choice), on(on) {}
    bool HasValue32() const override { return what == value32; }
    bool HasIndex() const override { return what == index; }
    bool HasState() const override { return what == state; }
    bool HasText() const override { return what == text; }
    int32_t GetValue32() const override { return value; }
    // A control of another kind answers -1 here, whatever its choice field holds. GetValue32 and
    // GetState have no such guard and hand back their field for all kinds.
    int16_t GetIndex() const override { return what == index ? choice : -1; }
    int16_t GetState() const override { return on; }
    // Writes a Pascal string: the length in the first byte, then the characters with no
    // terminator. "no such preset" gives 14 followed by 14 characters. The length has one byte, so
    // words must stay within 255 characters, and out needs room for the length byte as well.
    void GetText(StringPtr out) const override {
        out[0] = static_cast<unsigned char>(words.size());
        std::copy(words.begin(), words.end(), out + 1);
    }
    // Records the call and leaves on as it was, so GetState keeps answering what the test gave.
    // The second argument is dropped.
    void SetState(bool s, bool) override { set_state_calls.push_back(s); }
    holds what;
    int32_t value = 0;
    int16_t choice = 0;
    int16_t on = 0;
    std::string words;
    std::vector<bool> set_state_calls;
};

// The value is raw 16.16 fixed point: slider(0x18000) stands for 1.5 and slider(3 << 16) for 3.0.
// A test that means a whole number has to shift it itself.
test_control slider(int32_t value) {
    return test_control(test_control::value32, value);
}
// The choice counts from 0, unlike menu items, which count from 1. Negative and oversized choices
// pass through unchanged, which the range tests rely on.
test_control popup(int16_t choice) {
    return test_control(test_control::index, 0, choice);
}
test_control check_box(bool on) {
    return test_control(test_control::state, 0, 0, on ? 1 : 0);
}

// Sends one command the way the program does, turning the C string into a Pascal string first. A
// menu value packs the menu id in the high 16 bits and the item in the low 16, so (4301 << 16) | 3
// is item 3 of menu 4301; 0 stands for a palette control. A name such as "#471" reaches a command
// by number.
void run(const char* name, palette_obj* control, uint32_t menu_value = 0, int16_t modifiers = 0) {
    dispatch_named_command(P(name), control, menu_value, modifiers);
}

// Counts exact matches in the recorded calls, so the text must be spelled as the recording widget
// writes it. A name it never records counts as 0 and raises no error.
int count_calls(const widget_record& r, const char* what) {
    int n = 0;
    for (const std::string& c : r.calls)
        if (c == what) ++n;
    return n;
}

// Keeps the settings the cases change and puts them back after each test.
class NamedCases : public CommandTest {
  protected:
    // By the time this runs the member initialisers below have already copied most settings,
    // because googletest builds a new fixture object before calling SetUp. The two pointers
    // replaced here, the document and the preview swap, are saved here instead, just before they
    // are cleared.
    void SetUp() override {
        CommandTest::SetUp();
        set_alerts_silenced(true);
        saved_canvas_ = current_canvas;
        current_canvas = nullptr;
        // Starts each test from a default variant instead of the program's current brush. Tests
        // lean on its zeros: the flow that must still be 0 after wrong controls, and the behaviour
        // flags that must be clear before the first toggle.
        current_variant = BrushVariant();
        preview_variant_swap_ = preview_variant_swap;
        preview_variant_swap = nullptr;
    }
    // Puts the settings back partly by assignment and partly through the program's own setters,
    // then lets the base class finish. A test that changes a setting not listed here has to
    // restore it itself, as the combine mode and colour set tests do.
    void TearDown() override {
        // Restored before the setters further down run, so that they work on the original brush
        // and not on a dab type or clone type a test left behind.
        current_variant = variant_;
        preview_variant_swap = preview_variant_swap_;
        current_canvas = saved_canvas_;
        g_text_tool = text_;
        g_paint_bucket = bucket_;
        g_crop_tool = crop_;
        g_magic_wand = wand_;
        g_perspective = grid_;
        underpainting() = underpainting_;
        g_material_scales = scales_;
        mixer_brush_size = mixer_size_;
        g_mixer_pad.tool_kind = mixer_kind_;
        g_shape_tool = shapes_;
        *get_playback_settings() = autopaint_;
        color_slider_components = rgb_;
        g_color_set.locked = locked_;
        set_primary_and_secondary_colors(primary_, secondary_);
        layer_opacity_value = opacity_;
        set_palette_layout_index(layout_);
        palette_layouts_menu = layouts_menu_;
        clone_source_document = clone_document_;
        clone_source = clone_picture_;
        set_zoom_popup_index(zoom_choice_);
        set_selection_mode(selection_mode_);
        set_wand_selection_mode(wand_mode_);
        // Set to 0 and not to a saved value: "Reset Grid Position" leaves the flag at 1, and it
        // must not stay pending for the next test.
        grid_recentre_pending = 0;
        tracing_paper_on = tracing_;
        floater_show_marquee = marquee_;
        drop_with_mask = drop_with_mask_;
        align_to_path_toggle = align_;
        auto_select_layer_option = auto_select_;
        playback_paused = paused_;
        single_step = single_step_;
        shape_line_width_value = line_width_;
        selection_drawing_mode = drawing_mode_;
        set_rubber_stamp_mode(stamp_);
        set_eraser_mode(eraser_);
        set_brush_submethod(submethod_);
        set_size_shown(size_log_, 0);
        set_brush_opacity(brush_opacity_, 0);
        set_brush_grain(grain_, 0);
        // Restored a second time because the brush setters just above can write into the current
        // variant. Without this line the saved display values could end up in the brush, even
        // though the variant was already put back at the top.
        current_variant = variant_;
        set_alerts_silenced(false);
        CommandTest::TearDown();
    }

    // These initialisers run while the fixture is being constructed, before SetUp replaces the
    // current variant. Moving this copy into SetUp after the reset would save the blank variant
    // and lose the real one.
    BrushVariant variant_ = current_variant;
    VariantSwap* preview_variant_swap_ = nullptr;
    canvas* saved_canvas_ = nullptr;
    text_tool_settings text_ = g_text_tool;
    paint_bucket_settings bucket_ = g_paint_bucket;
    crop_tool_settings crop_ = g_crop_tool;
    magic_wand_settings wand_ = g_magic_wand;
    perspective_grid_settings grid_ = g_perspective;
    underpainting_state underpainting_ = underpainting();
    material_scales scales_ = g_material_scales;
    int32_t mixer_size_ = mixer_brush_size;
    int32_t mixer_kind_ = g_mixer_pad.tool_kind;
    shape_tool_settings shapes_ = g_shape_tool;
    // A copy of the settings themselves, not of the pointer. TearDown writes it back through a
    // fresh get_playback_settings(), so pointers and references to the live settings stay valid.
    autopaint_playback_settings autopaint_ = *get_playback_settings();
    rgb_components rgb_ = color_slider_components;
    uint8_t locked_ = g_color_set.locked;
    uint32_t primary_ = primary_color();
    uint32_t secondary_ = secondary_color();
    int32_t opacity_ = layer_opacity_value;
    int16_t layout_ = get_palette_layout_index();
    MenuHandle layouts_menu_ = palette_layouts_menu;
    // Saved as a bare pointer, with nothing owned or followed. A test may therefore put a made-up
    // address in clone_source_document and have the real one return afterwards.
    canvas* clone_document_ = clone_source_document;
    picture* clone_picture_ = clone_source;
    int16_t zoom_choice_ = zoom_popup_index();
    int16_t selection_mode_ = selection_mode();
    int16_t wand_mode_ = wand_selection_mode();
    uint8_t tracing_ = tracing_paper_on, marquee_ = floater_show_marquee, drop_with_mask_ = drop_with_mask,
            align_ = align_to_path_toggle, auto_select_ = auto_select_layer_option, paused_ = playback_paused,
            single_step_ = single_step, stamp_ = rubber_stamp_mode(), eraser_ = eraser_mode();
    int32_t line_width_ = shape_line_width_value, size_log_ = displayed_brush_size_log(),
            brush_opacity_ = displayed_brush_opacity(), grain_ = displayed_brush_grain();
    int16_t drawing_mode_ = selection_drawing_mode, submethod_ = get_brush_submethod();
};

// Every id with a case of its own, block by block.
const std::vector<int16_t>& case_ids() {
    // Built once, on the first call, and shared by reference afterwards. The 263 ids written out
    // are joined by two unbroken runs, 303 to 342 (40 ids) and 371 to 384 (14 ids), which makes
    // 317. The runs are appended last, so the list is not in ascending order.
    static const std::vector<int16_t> ids = [] {
        std::vector<int16_t> v = {
            // 59 to 342
            59, 64, 82, 92, 93, 94, 95, 97, 109, 110, 111, 112, 116, 124, 128, 154, 155, 156, 157, 162, 163,
            164, 165, 167, 171, 172, 173, 175, 176, 194, 200, 201, 208, 209, 210, 211, 214, 215, 216, 246,
            250, 252, 259, 279, 300,
            // 343 to 430
            343, 344, 345, 346, 347, 348, 349, 350, 351, 352, 353, 358, 359, 360, 361, 362, 363, 364, 367,
            368, 369, 370, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 404, 405,
            406, 407, 408, 410, 412, 413, 414, 415, 416, 418, 419, 420, 421, 422, 423, 424, 425, 426, 428,
            429, 430,
            // 431 to 550
            431, 432, 435, 436, 437, 438, 439, 440, 441, 443, 444, 448, 449, 451, 456, 457, 458, 459, 461,
            463, 464, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478, 479, 480, 481, 482, 483, 485, 487, 488, 489, 490, 491, 492, 493,
            494, 495, 496, 506, 511, 512, 513, 519, 523, 527, 530, 531, 532, 534, 535, 538, 539, 540, 541,
            542, 543, 544, 545, 546, 547, 548, 549, 550,
            // 551 to 755
            551, 552, 553, 554, 555, 561, 562, 566, 567, 568, 570, 572, 573, 578, 579, 582, 584, 586, 590,
            591, 592, 595, 596, 599, 600, 601, 606, 611, 625, 626, 627, 629, 633, 634, 635, 636, 637, 638, 639,
            640, 641, 642, 673, 674, 675, 676, 677, 679, 680, 681, 682, 683, 701, 702, 703, 704, 705, 706,
            707, 708, 720, 721, 723, 725, 727, 731, 732, 733, 734, 735, 737, 742, 743, 744, 745, 746, 747, 748,
            749, 750, 751, 752, 753, 754, 755};
        for (int16_t id = 303; id <= 342; ++id)
            v.push_back(id);
        for (int16_t id = 371; id <= 384; ++id)
            v.push_back(id);
        return v;
    }();
    return ids;
}

// Needs no fixture, since it looks cases up without running them. A new case has to be added to
// case_ids() and to both counts here.
TEST(NamedCaseTable, ExactlyTheListedIdsHaveCases) {
    // The set gives quick lookup and merges repeats, so the 317 below counts distinct ids.
    const std::set<int16_t> ids(case_ids().begin(), case_ids().end());
    EXPECT_EQ(ids.size(), 317u);
    // Walks the whole id range and compares both ways: a listed id without a case fails, and so
    // does a case nobody listed. SetUp work is not needed because a null result is all that is
    // read.
    for (int16_t id = kFirstCaseCommand; id <= kLastCaseCommand; ++id)
        EXPECT_EQ(named_command_case_of(id) != nullptr, ids.count(id) == 1) << id;
    // The table's own count has to agree with the list as well, which would show a case lying
    // outside the range just walked.
    EXPECT_EQ(count_named_command_cases(), 317);
}

// Ids of the blocks that go to the GUID table, among them neighbours of cases and ids no name gives.
TEST(NamedCaseTable, DefaultPathIdsHaveNoCase) {
    // Many of these sit right at the edge of a run, where an off-by-one would show: 60 and 63
    // between the cases 59 and 64, 302 just below the run from 303, and 385 just after the run
    // that ends at 384.
    for (int16_t id : {60,  63,  113, 178, 302, 354, 365, 385, 400, 402, 403, 427, 433, 446, 453, 462, 484,
                       497, 499, 525, 536, 556, 563, 608, 619, 628, 678, 684, 700, 709, 722, 729, 736, 741})
        EXPECT_EQ(named_command_case_of(id), nullptr) << id;
}

// The selection tools' combine choice on the property bar is the lasso's combine mode too, whose values
// run the other way (0 replace, 1 add, 2 subtract); a choice outside the three leaves the mode.
TEST_F(NamedCases, TheSelectionModeChoiceIsTheLassosCombineMode) {
    // Saved by hand because the fixture does not restore freehand_combine_mode. The checks below
    // are EXPECTs, which do not leave the test on failure, so the restoring lines at the end are
    // still reached.
    const int16_t kept = freehand_combine_mode, kept_choice = selection_mode();
    struct {
        // The rows depend on their order. Choice 0 sets mode 2, and the following 3 and -1 must
        // leave that 2 in place. Choices 1 and 2 then give 1 and 0, which is 2 minus the choice.
        int16_t choice, mode;
    } rows[] = {{0, 2}, {3, 2}, {-1, 2}, {1, 1}, {2, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.choice);
        test_control choice = popup(r.choice);
        run("Set Selection Mode", &choice);
        EXPECT_EQ(freehand_combine_mode, r.mode);
    }
    freehand_combine_mode = kept;
    set_selection_mode(kept_choice);
}

// Sliders: the setter shows the control's value on its element, the commit shows it again (or not), and
// the current variant keeps value / 65536 (divided as the setting says).
TEST_F(NamedCases, SlidersHandTheirValueToSetterAndCommit) {
    // One row per slider command. The field is a pointer to the variant's float, or null where
    // there is no such float to check, and then the element alone is looked at.
    struct row {
        const char* name;
        int16_t element;
        int sends; // SetValue32 calls the element gets
        float BrushVariant::*field;
        float divisor;
    };
    using BV = BrushVariant;
    const row rows[] = {
        {"Set Flow", 48, 2, &BV::flow, 1},
        {"Set Min Flow", 57, 2, &BV::min_flow, 1},
        {"Set Brush Volume", 89, 1, &BV::volume, 1}, // the commit records only
        {"Set Brush Smoothness", 83, 1, &BV::smoothness, 1},
        {"Set Brush Wetness", 90, 2, &BV::wetness, 1},
        {"Set Mouse Tilt", 63, 2, &BV::mouse_tilt, 1.57079f},
        {"Set Mouse Bearing", 61, 2, &BV::mouse_bearing, 6.28318f},
        {"Set Mouse Pressure", 62, 2, &BV::mouse_pressure, 1},
        {"Set Oil Load", 66, 2, &BV::oil_load, 1},
        {"Set Oil Trail-off", 71, 2, &BV::oil_trailoff, 1},
        {"Set Spread", 85, 2, &BV::spread, 1},
        {"Set Rake Contact Angle", 297, 2, &BV::contact_angle, 1},
        {"Set Rake Turn Amount", 300, 2, &BV::turn, 1},
        {"Set Brush Bleed", 14, 2, &BV::bleed, 1},
        {"Set Boost", 15, 2, &BV::boost, 1},
        {"Set Direction Size", 40, 2, &BV::direction_size, 1},
        {"Set Direction Volume", 41, 2, &BV::direction_volume, 1},
        {"Set Dab Spacing Size", 155, 2, &BV::advance, 1},
        {"Set Damping", 24, 2, &BV::damping, 1},
        {"Set Feature Size", 47, 2, &BV::feature_size, 1},
        {"Set Impasto Depth", 215, 2, &BV::depth, 1},
        {"Set Color Variability Hue", 150, 2, &BV::h_jitter, 1},
        {"Set Wet Brush Fringe", 360, 2, &BV::wet_fringe, 1},
        {"Set Brush Angle Squeeze", 12, 1, &BV::thinness, 1},
        {"Set Min Spread", 58, 2, nullptr, 1}, // no float copy
        {"Set Paper Scale", 270, 2, nullptr, 1},
        {"Set Weave V Thickness", 358, 2, nullptr, 1},
        {"Set Bucket Tolerance", 93, 1, nullptr, 1},
        {"Set Wand Color Feather", 346, 2, nullptr, 1}, // applied, then shown and redrawn
        {"Set Text Point Size", 334, 1, nullptr, 1},
        {"Set Shape Stroke Width", 319, 1, nullptr, 1},
        {"Set Floater Opacity", 196, 1, nullptr, 1}, // no document: nothing to apply it to
        {"Set Smart Blur", 413, 1, nullptr, 1},
        {"Set Edge Amount", 428, 1, nullptr, 1},
        {"Set Red", 108, 1, nullptr, 1},
    };
    // Deliberately above 1, so a setting that quietly limited itself to 1.0 would fail. The raw
    // value is 98304, and 98304 / 65536 = 1.5.
    constexpr int32_t kValue = 0x18000; // 1.5
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Made before the command runs, or it would hear nothing, and made anew for each row, so
        // the call counts start from zero.
        element_listener element(r.element);
        test_control control = slider(kValue);
        run(r.name, &control);
        EXPECT_EQ(element.heard().value32, kValue);
        EXPECT_EQ(count_calls(element.heard(), "SetValue32"), r.sends);
        // With the divisors the same 1.5 becomes about 0.955 for the mouse tilt (1.5 / 1.57079)
        // and about 0.239 for the mouse bearing (1.5 / 6.28318). The element is still sent the
        // undivided value.
        if (r.field) {
            EXPECT_FLOAT_EQ(current_variant.*r.field, 1.5f / r.divisor);
        }
    }
}

// A control of another kind, or none, leaves the setting and its element alone.
TEST_F(NamedCases, SliderCasesReadOnlyValueControls) {
    // The two arrays run in step: the name at one place belongs to the element at the same place,
    // so they must be extended together.
    const char* names[] = {"Set Flow", "Set Oil Load", "Set Bucket Tolerance", "Set Paper Scale", "Set Red"};
    const int16_t elements[] = {48, 66, 93, 270, 108};
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        element_listener element(elements[i]);
        test_control box = check_box(true);
        test_control menu = popup(3);
        run(names[i], &box);
        run(names[i], &menu);
        run(names[i], nullptr);
        // This is the check that catches a wrong read. The box and the pop-up both carry a value
        // of 0, so reading them as sliders would still leave the flow at 0 but would send
        // something to the element.
        EXPECT_TRUE(element.heard().calls.empty());
    }
    EXPECT_EQ(current_variant.flow, 0.0f);
}

// The preview element stands in for counting commits, as no commit can be seen directly. If either
// commit were dropped, the count would fall below 3.
TEST_F(NamedCases, SettersThatCommitThemselvesCommitTwice) {
    element_listener preview(kElementBrushDabPreview);
    test_control control = slider(0x8000);
    run("Set Bristle Clumpiness", &control);
    // The setter's commit and the case's commit each redraw the dab preview, after the setter's own.
    EXPECT_EQ(count_calls(preview.heard(), "Redraw"), 3);
}

// Expression pop-ups store choice + 1 and enable the direction slider only for the third choice.
TEST_F(NamedCases, ExpressionChoicesStoreChoicePlusOneAndEnableTheirDirection) {
    // The direction is the element that must follow the choice. It is named by number, while the
    // stored choice is reached through the member pointer.
    struct row {
        const char* name;
        uint8_t BrushVariant::*field;
        int16_t direction;
    };
    using BV = BrushVariant;
    const row rows[] = {
        {"Set Expression Size", &BV::radius_animator, 40},
        {"Set Expression Angle", &BV::angle_animator, 29},
        {"Set Expression Grain", &BV::grain_animator, 35},
        {"Set Expression Volume", &BV::volume_animator, 41},
        {"Set Expression Flow", &BV::flow_animator, 34},
        {"Set Expression Jitter", &BV::jitter_animator, 36},
    };
    // Choices 0, 1, 2 and 3 must be stored as 1, 2, 3 and 4, and the direction slider is enabled
    // for choice 2 alone. Choice 3 comes after it, so the loop also sees the slider disabled
    // again.
    for (const row& r : rows)
        for (int16_t choice : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(r.name) + " " + std::to_string(choice));
            element_listener direction(r.direction);
            test_control control = popup(choice);
            run(r.name, &control);
            EXPECT_EQ(current_variant.*r.field, choice + 1);
            EXPECT_EQ(direction.heard().enabled, choice == 2);
        }
    // Dab types 11 and 12 have no jitter direction.
    current_variant.dab_type = 11;
    // The same third choice that enabled the slider in the loop above is sent again, so the
    // changed dab type is the one thing that can make the result differ.
    element_listener jitter(kElementDirectionJitter);
    test_control third = popup(2);
    run("Set Expression Jitter", &third);
    EXPECT_FALSE(jitter.heard().enabled);
}

// Toggles with zero: the state sets or clears their option and is shown; a slider changes nothing.
TEST_F(NamedCases, ToggleStatesSetAndClearTheirOption) {
    // Each row pairs a command with its bit in behavior_flags and the element that shows it.
    // Checks mask with that bit, so they say nothing about the other flags.
    struct row {
        const char* name;
        uint32_t bit;
        int16_t element;
    };
    const row rows[] = {
        {"Toggle Expression Jitter Invert", behavior_jitter_invert, 172},
        {"Toggle Expression Size Invert", behavior_size_invert, 178},
        {"Toggle Expression Volume Invert", behavior_volume_invert, 180},
        {"Toggle Expression Angle Invert", behavior_angle_invert, 158},
        {"Toggle Expression Grain Invert", behavior_grain_invert, 170},
        {"Toggle Nozzle Rank 2 Invert", behavior_rank2_invert, 255},
        {"Toggle Random Brush Stroke Grain", behavior_random_grain_lookup, 50},
        {"Toggle Random Clone Source", behavior_random_clone_lookup, 101},
        {"Toggle Two-Dimensional Well", behavior_two_dimensional_well, 340},
        {"Toggle Multi-Color Brush Loading", behavior_multi_color_brush, 409},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        element_listener element(r.element);
        // The slider holds 1.0 and not 0, so a case that took its value for a state would set the
        // bit and be caught. It comes first, while the bit is still clear.
        test_control slide = slider(0x10000);
        run(r.name, &slide);
        EXPECT_EQ(current_variant.behavior_flags & r.bit, 0u);
        EXPECT_TRUE(element.heard().calls.empty());
        // The box goes on before it goes off, so clearing has a set bit to clear. Each row ends
        // with its bit clear, as it began.
        test_control on = check_box(true);
        run(r.name, &on);
        EXPECT_EQ(current_variant.behavior_flags & r.bit, r.bit);
        EXPECT_TRUE(element.heard().on);
        test_control off = check_box(false);
        run(r.name, &off);
        EXPECT_EQ(current_variant.behavior_flags & r.bit, 0u);
        EXPECT_FALSE(element.heard().on);
    }
}

// The text tool's commands that have a number and no name: the property bar's shadow, blur, composite
// and curve controls reach them by number. Without a text layer only the setting and its element change.
TEST_F(NamedCases, TheTextToolsNumberedCommandsSetTheirSettingsAndElements) {
    // Exactly one of the two member pointers is set in a row, and it also decides whether the
    // element is checked for a 32-bit or a 16-bit value. Kept and shown are separate because two
    // pop-ups store their item reversed: "#480" with item 0 keeps 1 - 0 = 1, and "#481" keeps 2 -
    // 0 = 2, while both show 0.
    struct row {
        const char* name;
        test_control control;
        int16_t element;
        int32_t text_tool_settings::*value; // a slider's setting, or null for a choice
        int16_t text_tool_settings::*choice;
        int32_t kept;  // what the setting holds after
        int32_t shown; // what the element is sent
    };
    using T = text_tool_settings;
    const row rows[] = {
        {"#471", slider(0x18000), kElementTextBlur, &T::blur, nullptr, 0x18000, 0x18000},
        {"#472", slider(0x8000), kElementTextBlurDirection, &T::blur_direction, nullptr, 0x8000, 0x8000},
        {"#474", slider(0x4000), kElementTextCurveCentering, &T::curve_centering, nullptr, 0x4000, 0x4000},
        {"#478", slider(0x6000), kElementTextOpacity, &T::opacity, nullptr, 0x6000, 0x6000},
        {"#473", popup(3), kElementTextCompositeMethod, nullptr, &T::composite_method, 3, 3},
        {"#475", popup(2), kElementTextCurveStyle, nullptr, &T::curve_style, 2, 2},
        {"#480", popup(0), kElementTextSettingsFor, nullptr, &T::settings_target, 1, 0}, // 1 - the item
        {"#481", popup(0), kElementTextShadowState, nullptr, &T::shadow_state, 2, 0},    // 2 - the item
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Back to the initial settings for each row, so a value left by the row before cannot pass
        // for this one's result.
        g_text_tool = initial_text_tool_settings;
        element_listener element(r.element);
        // The row is const and a command takes a control it may change, so it gets a copy.
        test_control control = r.control;
        run(r.name, &control);
        if (r.value) {
            EXPECT_EQ(g_text_tool.*r.value, r.kept);
            EXPECT_EQ(element.heard().value32, r.shown);
        } else {
            EXPECT_EQ(g_text_tool.*r.choice, r.kept);
            EXPECT_EQ(element.heard().value16, r.shown);
        }
    }
    // The directional blur takes the box's state.
    g_text_tool = initial_text_tool_settings;
    // On is sent before off, so the second check sees a real change from 1 to 0 and not the
    // initial value.
    test_control on = check_box(true);
    run("#592", &on);
    EXPECT_EQ(g_text_tool.directional_blur, 1);
    test_control off = check_box(false);
    run("#592", &off);
    EXPECT_EQ(g_text_tool.directional_blur, 0);
}

// What the cases make of a choice before the operation gets it, and what the operation keeps of it.
TEST_F(NamedCases, ChoiceConversions) {
    // The align pop-up shows the item itself but the setting keeps another number: item 0 is
    // stored as 2. Code that reads g_text_tool.align must not take it for the item's position.
    test_control align = popup(0);
    element_listener align_element(kElementTextAlign);
    run("Set Text Align", &align);
    EXPECT_EQ(g_text_tool.align, 2);
    EXPECT_EQ(align_element.heard().value16, 0);

    // Font entries count from 1, so the first item of the pop-up, choice 0, is stored as 1.
    test_control font = popup(0);
    run("Set Text Font", &font);
    EXPECT_EQ(g_text_tool.font_entry, 1);

    // Choice 5 is not kept as it stands: the fill source ends as 2.
    test_control fill = popup(5);
    run("Set Fill With", &fill);
    EXPECT_EQ(g_paint_bucket.fill_source, 2);

    // A choice that names no mixer tool is stored as -1 and the element is told -1 too, so the
    // setting and the display agree that nothing is chosen. The valid choice 4 afterwards shows
    // that the pad recovers from that state.
    test_control mixer = popup(7);
    element_listener mixer_element(kElementCurrentMixerTool);
    run("Set Mixer Tool", &mixer);
    EXPECT_EQ(g_mixer_pad.tool_kind, -1);
    EXPECT_EQ(mixer_element.heard().value16, -1);
    test_control negative = popup(-2); // narrowed to 65534: no tool either
    run("Set Mixer Tool", &negative);
    EXPECT_EQ(g_mixer_pad.tool_kind, -1);
    test_control eraser = popup(4);
    run("Set Mixer Tool", &eraser);
    EXPECT_EQ(g_mixer_pad.tool_kind, 4);

    // Starts from type 0 so that a refused choice can be told from an accepted one. Choice 9
    // leaves the type at 0, yet the element is still sent a value once.
    current_variant.clone_type = 0;
    test_control clone = popup(9);
    element_listener clone_element(kElementCloneType);
    run("Set Clone Type", &clone);
    EXPECT_EQ(current_variant.clone_type, 0);
    EXPECT_EQ(count_calls(clone_element.heard(), "SetValue16"), 1);

    // Tracing paper starts on, and whether it survives depends on the clone type chosen: type 1
    // leaves it on, while type 4 is stored and turns it off. The order matters, since after type 4
    // there would be nothing left to see switched off.
    tracing_paper_on = 1;
    test_control normal = popup(1);
    run("Set Clone Type", &normal);
    EXPECT_EQ(tracing_paper_on, 1);
    test_control rotate = popup(4);
    run("Set Clone Type", &rotate);
    EXPECT_EQ(current_variant.clone_type, 4);
    EXPECT_EQ(tracing_paper_on, 0);

    test_control style = popup(3);
    // The start value 1 differs from the choice 3, so finding 1 afterwards means the choice was
    // refused.
    g_shape_tool.selection_style = 1;
    run("Set Selection Style", &style);
    EXPECT_EQ(g_shape_tool.selection_style, 1);

    // The oils tips are the artists' oils dab's: another dab shows the menu's last item.
    test_control oils_tip = popup(2);
    element_listener tip(kElementArtistsOilsBrushTip);
    current_variant.dab_type = dab_digital_oil_tool;
    run("Set Artists' Oils Brush Tip", &oils_tip);
    EXPECT_EQ(current_variant.oil_profile, 9u);
    EXPECT_EQ(tip.heard().value16, 2);
    current_variant.dab_type = dab_circular;
    run("Set Artists' Oils Brush Tip", &oils_tip);
    EXPECT_EQ(tip.heard().value16, 6);

    // The pop-up's order is the reverse of the flag: choice 0 turns the mode on and choice 1 turns
    // it off. Sending both makes the second one a visible change from 1 to 0.
    test_control stamp = popup(0);
    run("Set Rubber Stamp Mode", &stamp);
    EXPECT_EQ(rubber_stamp_mode(), 1);
    test_control stamp2 = popup(1);
    run("Set Rubber Stamp Mode", &stamp2);
    EXPECT_EQ(rubber_stamp_mode(), 0);

    // Strokes are numbered from 1, so choice 4 is stroke 5.
    test_control stroke = popup(4);
    run("AutoPaint Stroke", &stroke);
    EXPECT_EQ(get_playback_settings()->stroke_number, 5);
}

// The ratio is width over height, recomputed as either side changes. While the height is 0 it
// stays at 1.0 instead of dividing by zero, even once the width is 3. When the height becomes 2
// the stored width is used and the ratio becomes 3 / 2 = 1.5.
TEST_F(NamedCases, CropRatioSides) {
    element_listener height(kElementCropRatioHeight), width(kElementCropRatioWidth);
    test_control zero = slider(0);
    run("Set Crop Ratio Height", &zero);
    EXPECT_EQ(g_crop_tool.ratio, 1.0);
    EXPECT_EQ(height.heard().value32, 0);
    test_control three = slider(3 << 16);
    run("Set Crop Ratio Width", &three);
    EXPECT_EQ(g_crop_tool.ratio_width, 3.0);
    EXPECT_EQ(g_crop_tool.ratio, 1.0); // the height is still 0
    test_control two = slider(2 << 16);
    run("Set Crop Ratio Height", &two);
    EXPECT_EQ(g_crop_tool.ratio, 1.5);
    EXPECT_EQ(width.heard().value32, 3 << 16);
}

TEST(ZoomSteps, FactorOfEachStep) {
    struct row {
        int16_t step;
        Fixed factor;
    };
    // Steps 10 and -12 lie just past the two ends, 9 and -11, and fall back to 1:1, as do the
    // extreme 16-bit values. The steps are uneven: step 6 is 8 times and step 9 is 16 times. The
    // reductions are whole-number divisions, so 65536 / 15 gives 4369 and 65536 / 24 gives 2730.
    const row rows[] = {{0, 0x10000},   {1, 2 << 16},      {6, 8 << 16},       {9, 16 << 16},
                        {10, 0x10000},  {-1, 0x10000 / 2}, {-9, 0x10000 / 15}, {-11, 0x10000 / 24},
                        {-12, 0x10000}, {-32768, 0x10000}, {32767, 0x10000}};
    for (const row& r : rows)
        EXPECT_EQ(zoom_factor_for_step(r.step), r.factor) << r.step;
}

// Without a document the zoom choice is kept and nothing zooms or rotates.
TEST_F(NamedCases, ViewCasesWithoutADocument) {
    test_control zoom = popup(20);
    run("Set Zoom Factor", &zoom);
    EXPECT_EQ(zoom_popup_index(), 20);
    element_listener rotation(kElementCanvasRotationAngle);
    // A quarter turn in radians as 16.16 fixed point: 1.5708 * 65536 is cut down to 102943.
    test_control quarter = slider(static_cast<int32_t>(1.5708 * 65536));
    run("Set Rotation Angle", &quarter);
    run("Reset Rotate", nullptr);
    EXPECT_TRUE(rotation.heard().calls.empty());
}

// The toggles take no control at all: each run flips its own flag and must leave the other alone.
// Horizontal goes 0, 1, 0 and vertical goes 0, 1, so the two flags end up different before the
// reset has to set both.
TEST_F(NamedCases, PerspectiveGridToggleAndReset) {
    g_perspective.horizontal_shown = 0;
    g_perspective.vertical_shown = 0;
    // The cell size, colours and reset flag are moved off their defaults, so the checks after the
    // reset can pass only if the reset wrote each of them.
    g_perspective.cell_size = 37;
    set_grid_horizontal_color(1);
    set_grid_vertical_color(2);
    g_perspective.reset_to_document = 0;
    run("Toggle Show Horizontal Grid", nullptr);
    EXPECT_EQ(g_perspective.horizontal_shown, 1);
    EXPECT_EQ(g_perspective.vertical_shown, 0);
    run("Toggle Show Vertical Grid", nullptr);
    run("Toggle Show Horizontal Grid", nullptr);
    EXPECT_EQ(g_perspective.horizontal_shown, 0);
    EXPECT_EQ(g_perspective.vertical_shown, 1);

    // Created after the toggles, so what they hear comes from the reset alone.
    element_listener vertical(kElementShowVerticalGrid), horizontal(kElementShowHorizontalGrid),
        spacing(kElementPerspectiveGridSpacing);
    run("Reset Perspective Grid", nullptr);
    EXPECT_EQ(g_perspective.horizontal_shown, 1);
    EXPECT_EQ(g_perspective.vertical_shown, 1);
    EXPECT_EQ(g_perspective.cell_size, 100);
    EXPECT_EQ(grid_horizontal_color(), 0x8080FFu);
    EXPECT_EQ(grid_vertical_color(), 0x8000FFu);
    EXPECT_EQ(g_perspective.reset_to_document, 1);
    EXPECT_TRUE(vertical.heard().on);
    EXPECT_TRUE(horizontal.heard().on);
    // The setting keeps the spacing as the whole number 100, but the slider is sent 16.16 fixed
    // point, 100 << 16 or 6553600.
    EXPECT_EQ(spacing.heard().value32, 100 << 16);
}

// Each tool is first filled with values away from its defaults, then reset by command. The structs
// are filled by position, so adding or moving a field in one of them changes what these lists
// mean.
TEST_F(NamedCases, ToolResetsLeaveTheirDefaults) {
    g_text_tool = text_tool_settings{7, 7, 7, 7, 7, 7, 7, 2, 2, 2, 2, 0, 1, 5};
    run("Reset Text Tool", nullptr);
    // Sizes and factors are 16.16 fixed point: 24 << 16 is a size of 24, and 1 << 16 is a leading
    // or opacity of 1.0.
    EXPECT_EQ(g_text_tool.point_size, 24 << 16);
    EXPECT_EQ(g_text_tool.leading, 1 << 16);
    EXPECT_EQ(g_text_tool.opacity, 1 << 16);
    EXPECT_EQ(g_text_tool.font_entry, 1);
    for (int32_t v :
         {g_text_tool.tracking, g_text_tool.blur, g_text_tool.blur_direction, g_text_tool.curve_centering})
        EXPECT_EQ(v, 0);
    for (int16_t v : {g_text_tool.align, g_text_tool.curve_style, g_text_tool.shadow_state,
                      g_text_tool.composite_method, g_text_tool.settings_target})
        EXPECT_EQ(v, 0);

    g_paint_bucket = paint_bucket_settings{1, 5 << 16, 1, 5, 6, 1, 2, 0};
    run("Reset Paint Bucket", nullptr);
    EXPECT_EQ(g_paint_bucket.fill_source, 0);
    EXPECT_EQ(g_paint_bucket.layer_option, 0);
    EXPECT_EQ(g_paint_bucket.tolerance, 32 << 16);
    EXPECT_EQ(g_paint_bucket.feather, 0);
    // This sum is kept as a plain whole number, 32 + 0, while the tolerance itself is 16.16 and
    // reads 32 << 16. The two must not be compared without a shift.
    EXPECT_EQ(g_paint_bucket.tolerance_plus_feather, 32);
    EXPECT_EQ(g_paint_bucket.antialias, 1);

    // Both switches are turned off and the mode set to 0 first, because the reset has to bring
    // them back to 1, 1 and 2.
    g_magic_wand.antialias = 0;
    g_magic_wand.contiguous = 0;
    set_wand_selection_mode(0);
    run("Reset Magic Wand", nullptr);
    EXPECT_EQ(wand_selection_mode(), 2);
    EXPECT_EQ(g_magic_wand.tolerance, 32 << 16);
    EXPECT_EQ(g_magic_wand.thresholds[0], 8);
    EXPECT_EQ(g_magic_wand.antialias, 1);
    EXPECT_EQ(g_magic_wand.contiguous, 1);

    g_crop_tool = crop_tool_settings{4.0, 2.0, 2.0, 1};
    element_listener aspect(kElementCropAspectRatio);
    run("Reset Crop", nullptr);
    EXPECT_EQ(g_crop_tool.ratio_width, 1.0);
    EXPECT_EQ(g_crop_tool.ratio_height, 1.0);
    EXPECT_EQ(g_crop_tool.aspect_lock, 0);
    EXPECT_EQ(count_calls(aspect.heard(), "SetState"), 1);

    // The mode is set to 0 before the listener exists, so the 2 it hears can come only from the
    // reset.
    set_selection_mode(0);
    element_listener mode(kElementSelectionModeUpdate);
    run("Reset Selection Tool", nullptr);
    EXPECT_EQ(selection_mode(), 2);
    EXPECT_EQ(mode.heard().value16, 2);
}

// Brush size from the Brush Size slider: the logarithmic value gives the variant's size and is shown;
// with a modifier it goes to the swap's target, and without a target nowhere.
TEST_F(NamedCases, BrushSizeReachesTheVariant) {
    element_listener size(kElementBrushSize);
    // Despite its name this is the natural logarithm of 10 in 16.16 fixed point: 2.302585 * 65536
    // rounds to 150902. The command raises e to it, which is why the radius comes out as 10 within
    // a small tolerance.
    const int32_t log10 = static_cast<int32_t>(std::lround(std::log(10.0) * 65536));
    test_control control = slider(log10);
    run("Set Brush Size", &control);
    EXPECT_NEAR(current_variant.radius, 10.0f, 0.001f);
    EXPECT_EQ(size.heard().value32, log10);
    EXPECT_EQ(displayed_brush_size_log(), log10);

    // Doubling a logarithm squares the size, so this control means 100. With the modifier and no
    // swap set, neither the variant's radius nor the displayed size may move.
    test_control bigger = slider(log10 * 2);
    run("Set Brush Size", &bigger, 0, 0x100);
    EXPECT_NEAR(current_variant.radius, 10.0f, 0.001f);
    EXPECT_EQ(displayed_brush_size_log(), log10);

    BrushVariant target;
    VariantSwap swap;
    variant_swap_set_target(&swap, &target);
    // An ASSERT placed before the global is pointed at the local swap: if it fails, the test
    // leaves while preview_variant_swap is still null.
    ASSERT_EQ(variant_swap_target(&swap), &target);
    preview_variant_swap = &swap;
    run("Set Brush Size", &bigger, 0, 0x100);
    EXPECT_NEAR(target.radius, 100.0f, 0.01f);
    EXPECT_NEAR(current_variant.radius, 10.0f, 0.001f);
    // The swap and its target are locals, gone before TearDown runs, so the global must let go of
    // them here.
    preview_variant_swap = nullptr;
}

// One control serves both commands, since running a command does not change it. Its 0x8000 is 0.5,
// which the variant keeps as a float while the elements are sent the fixed point value.
TEST_F(NamedCases, OpacityAndGrainGoToTheVariantAndStayShown) {
    element_listener opacity(kElementBrushOpacity), grain(kElementBrushGrain);
    test_control half = slider(0x8000);
    run("Set Brush Opacity", &half);
    run("Set Brush Grain", &half);
    EXPECT_FLOAT_EQ(current_variant.opacity, 0.5f);
    EXPECT_FLOAT_EQ(current_variant.grain, 0.5f);
    EXPECT_EQ(opacity.heard().value32, 0x8000);
    EXPECT_EQ(grain.heard().value32, 0x8000);
}

TEST_F(NamedCases, FloaterOpacityKeepsTheFieldWithoutADocument) {
    // 0x4000 is an opacity of 0.25. With no document there is no layer to take it, so the field is
    // what can be checked; the fixture puts it back.
    test_control control = slider(0x4000);
    run("Set Floater Opacity", &control);
    EXPECT_EQ(layer_opacity_value, 0x4000);
}

TEST_F(NamedCases, ColourSlidersMakeTheRoundedColourCurrent) {
    // Components are 16.16 on a scale of 0 to 255: 0xFF0000 is 255.0, 0x7F8000 is 127.5 and 0x100
    // is 1/256. The half in the green must survive in the stored components, and setting one
    // component must not disturb those set before.
    test_control red = slider(0xFF0000), green = slider(0x7F8000), blue = slider(0x100);
    run("Set Red", &red);
    run("Set Green", &green);
    run("Set Blue", &blue);
    EXPECT_EQ(color_slider_components.red, 0xFF0000);
    EXPECT_EQ(color_slider_components.green, 0x7F8000);
}

TEST_F(NamedCases, ColourSetLockFlipsAndGatesTheEditingElements) {
    // Starts unlocked so the two flips are known to go to 1 and then back to 0. The sort type
    // control follows the opposite of the lock: disabled at 1, enabled at 0.
    g_color_set.locked = 0;
    element_listener lock(kElementColorSetLock), sort(kElementColorSetSortType);
    run("Toggle Color Set Lock", nullptr);
    EXPECT_EQ(g_color_set.locked, 1);
    EXPECT_TRUE(lock.heard().on);
    EXPECT_FALSE(sort.heard().enabled);
    run("Toggle Color Set Lock", nullptr);
    EXPECT_EQ(g_color_set.locked, 0);
    EXPECT_TRUE(sort.heard().enabled);
}

// The colour set palette's layout steps: nothing without a colour set, nothing while locked, and each
// dimension kept within its limits.
TEST_F(NamedCases, ColourSetLayoutStepsKeepTheirLimits) {
    // The set and its settings are saved here because the fixture restores just the lock. The
    // handle and its count are kept together, as both are needed to put the set back.
    const color_set_block before = current_color_set(0);
    const color_set kept = g_color_set;
    set_current_color_set(nullptr, 0);
    g_color_set.rows = 600;
    g_color_set.columns = 600;
    // Doubling 600 would give 1200, or 1024 at the limit, so an unchanged 600 means that the
    // command did nothing at all.
    run("Double Color Set Cols", nullptr);
    EXPECT_EQ(g_color_set.columns, 600); // no colour set open

    Handle block = NewHandleClear(kColorSetEntrySize);
    ASSERT_NE(block, nullptr);
    // A zeroed block of a single entry is enough to count as an open set. The steps change the
    // layout's dimensions, which may grow to 1024 with one colour in the set.
    set_current_color_set(block, 1);
    g_color_set.locked = 0;
    // Rows and columns stay within 1 and 1024, and a square's side is capped at 256. Doubling 600
    // gives 1200 and is cut to 1024, and 200 becomes 400 and is cut to 256. Halving drops the
    // remainder, so 7 gives 3, and halving 1 gives 0, which is raised to 1.
    struct row {
        const char* name;
        int16_t rows, columns, width, height; // the dimensions before
        int16_t expected;                     // the dimension the command changes, after
    } rows[] = {
        {"Double Color Set Cols", 1, 600, 16, 16, 1024},
        {"Increment Color Set Cols By One", 1, 1024, 16, 16, 1024},
        {"Decrement Color Set Rows By One", 1, 5, 16, 16, 1},
        {"Halve Color Set Rows", 1, 5, 16, 16, 1},
        {"Halve Color Set Rows", 7, 5, 16, 16, 3},
        {"Double Color Set Rows", 700, 5, 16, 16, 1024},
        {"Increment Color Square Width By One", 1, 1, 256, 16, 256},
        {"Increment Color Square Width By One", 1, 1, 255, 16, 256},
        {"Double Color Square Height", 1, 1, 16, 200, 256},
        {"Halve Color Square Height", 1, 1, 16, 1, 1},
        {"Decrement Color Square Width By One", 1, 1, 9, 16, 8},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        g_color_set.rows = r.rows;
        g_color_set.columns = r.columns;
        set_color_set_square_size(r.width, r.height);
        run(r.name, nullptr);
        const std::string name = r.name;
        // The word in the command's name picks the dimension to read. A new row needs "Cols",
        // "Rows" or "Width" in its name, since any other name is checked against the square's
        // height.
        const int16_t after = name.find("Cols") != std::string::npos    ? g_color_set.columns
                              : name.find("Rows") != std::string::npos  ? g_color_set.rows
                              : name.find("Width") != std::string::npos ? g_color_set.square_width
                                                                        : g_color_set.square_height;
        EXPECT_EQ(after, r.expected);
    }

    // Locked: the dimensions and the sort type stay, and the sort type pop-up shows the kept type again.
    g_color_set.locked = 1;
    g_color_set.rows = 3;
    g_color_set.columns = 4;
    g_color_set.sort_type = 1;
    element_listener sort(kElementColorSetSortType), grid(kElementColorSetDisplayGrid);
    run("Increment Color Set Rows By One", nullptr);
    EXPECT_EQ(g_color_set.rows, 3);
    test_control by_name = popup(2);
    run("Set Color Set Sort Type", &by_name);
    EXPECT_EQ(g_color_set.sort_type, 1);
    EXPECT_EQ(sort.heard().value16, 1);
    // Spacing 0 is how a hidden grid is stored, and the spacing to return to lives in a variable
    // of its own. Giving that one 3 makes it possible to tell a restored spacing from an untouched
    // 0.
    g_color_set.spacing = 0;
    color_set_saved_spacing = 3;
    test_control on = check_box(true);
    run("Toggle Display Color Set Grid", &on);
    EXPECT_EQ(g_color_set.spacing, 0);
    EXPECT_FALSE(grid.heard().on);
    g_color_set.locked = 0;
    // The same control that was refused under the lock now works, which shows that the lock and
    // not the choice held it back.
    run("Set Color Set Sort Type", &by_name);
    EXPECT_EQ(g_color_set.sort_type, 2);
    // Showing the grid again brings back the spacing it had; hiding it keeps that spacing.
    run("Toggle Display Color Set Grid", &on);
    EXPECT_EQ(g_color_set.spacing, 3);
    test_control off = check_box(false);
    run("Toggle Display Color Set Grid", &off);
    EXPECT_EQ(g_color_set.spacing, 0);
    EXPECT_EQ(color_set_saved_spacing, 3);
    // This variable is not part of g_color_set, so the copy put back below does not cover it.
    color_set_saved_spacing = 1;

    // The earlier set is made current before the block is freed, so the program is never left
    // holding a freed handle. The settings are put back last, over the dimensions and spacing
    // changed above.
    set_current_color_set(before.block, before.count);
    free_handle(block);
    g_color_set = kept;
}

// Set Palette Layout moves the mark to the chosen item of the layouts menu and keeps item - 1; from a
// palette control (menu value 0) nothing changes.
TEST_F(NamedCases, PaletteLayoutFollowsTheChosenItem) {
    MenuHandle menu = make_menu(4301, {"Default", "Mine", "Theirs"});
    palette_layouts_menu = menu;
    // The kept index counts from 0 and menu items from 1, so index 0 goes with the mark on item 1.
    // Both are set by hand to start the test from a consistent pair.
    set_palette_layout_index(0);
    check_menu_item(menu, 1, 1);
    run("Set Palette Layout", nullptr, 0, 0);
    EXPECT_EQ(get_palette_layout_index(), 0);
    EXPECT_NE(get_menu_item_mark(menu, 1), 0);
    // Item 3 of menu 4301 must become index 2. The mark has to leave item 1 as well as reach item
    // 3, because one layout is current at a time.
    run("Set Palette Layout", nullptr, (uint32_t(4301) << 16) | 3);
    EXPECT_EQ(get_palette_layout_index(), 2);
    EXPECT_EQ(get_menu_item_mark(menu, 1), 0);
    EXPECT_NE(get_menu_item_mark(menu, 3), 0);
}

// Set Clone Source: from a palette control nothing; item 1 without a pattern nothing; items beyond the
// open documents (or below 1) name nothing, however large.
TEST_F(NamedCases, CloneSourceItemsOutsideTheListNameNothing) {
    // A made-up address that is compared and never followed. It is there so that an unchanged
    // clone source can be told from one cleared to null.
    canvas* const marker = reinterpret_cast<canvas*>(0x10);
    clone_source_document = marker;
    // 0x8000 and 0xFFFF are included because as signed 16-bit numbers they are -32768 and -1. A
    // check made against the upper end alone would let them through as list positions.
    for (uint32_t item : {0u, 1u, 2u, 3u, 151u, 152u, 0x7FFFu, 0x8000u, 0xFFFFu}) {
        SCOPED_TRACE(item);
        run("Set Clone Source", nullptr, (uint32_t(900) << 16) | item);
        EXPECT_EQ(clone_source_document, marker);
    }
    run("Set Clone Source", nullptr, 0);
    EXPECT_EQ(clone_source_document, marker);
}

TEST_F(NamedCases, PlainCasesWithoutTheirPrerequisites) {
    // The command name table gives no name for id 720, so its case is run directly.
    g_app.help_page_pending = 0;
    menu_item_record record;
    // Calling the case itself bypasses the dispatcher, so the test has to supply the menu item
    // record that the call carries. The lookup cannot be null as long as 720 is among the listed
    // ids.
    named_command_case_of(720)(named_command_call{720, nullptr, 0, 0, 0, &record});
    EXPECT_EQ(g_app.help_page_pending, 0); // the picture show could not be opened

    run("Reset Grid Position", nullptr);
    EXPECT_EQ(grid_recentre_pending, 1);

    test_control stop(test_control::state);
    stop.on = 0;
    run("Stop Script", &stop);
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    // The control is to be told once, and told off.
    ASSERT_EQ(stop.set_state_calls.size(), 1u);
    EXPECT_FALSE(stop.set_state_calls[0]);
}

TEST_F(NamedCases, AutoPaintSettings) {
    test_control value = slider(0x28000);
    for (const char* name : {"AutoPaint Randomness", "AutoPaint Pressure", "AutoPaint Length",
                             "AutoPaint Direction", "AutoPaint Size"})
        run(name, &value);
    // A reference to the live settings and not a copy, so it also sees the change made by the
    // later "AutoPaint Pres Rnd" command.
    const autopaint_playback_settings& s = *get_playback_settings();
    for (int32_t v : {s.randomness, s.pressure, s.length, s.direction, s.size})
        EXPECT_EQ(v, 0x28000);
    element_listener pressure(kElementAutoPaintPresRndUpdate);
    test_control on = check_box(true);
    run("AutoPaint Pres Rnd", &on);
    EXPECT_EQ(s.pressure_random, 1);
    EXPECT_TRUE(pressure.heard().on);
    // Idle is shown as the playing element on and the stopping element off. Both listeners stay
    // alive across the two commands, so the same pair after the stop shows that stopping while
    // idle changes nothing.
    element_listener playing(kElementAPScriptPlaying), stopping(kElementAPScriptStopping);
    // With no kept stroke there is nothing to play: the buttons go to playing and straight back to idle,
    // so the palette never shows a run that is not there.
    run("AP Play Script", nullptr);
    EXPECT_TRUE(playing.heard().on);
    EXPECT_FALSE(stopping.heard().on);
    run("AP Stop Script", nullptr);
    EXPECT_TRUE(playing.heard().on);
    EXPECT_FALSE(stopping.heard().on);
}

// Every case run with no control, with a control of each kind and with a menu item: nothing crashes, and
// without a document no document appears.
TEST_F(NamedCases, EveryCaseRunsWithAnyControl) {
    // Names are collected first and run afterwards. For an id with several names the first in the
    // table is taken, so other names of the same command are not run here.
    std::vector<std::string> names;
    for (int16_t id : case_ids()) {
        // The size before the search tells whether a name was found for this id; if it has not
        // grown, the number is used instead.
        const size_t before = names.size();
        for (const name_entry& e : command_name_table())
            if (e.id == id) {
                names.push_back(e.name);
                break;
            }
        // The text tool's commands without a name are reached by their number.
        if (names.size() == before && id != 173 && id != 310 && id != 720) names.push_back("#" + std::to_string(id));
    }
    // 173 and 310 have no name, nor has 720 in the command name table; no control runs them by number.
    EXPECT_EQ(names.size(), case_ids().size() - 3);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Each name runs 11 times: once with no control, then twice for each of the five kinds.
        // Settings are not reset in between, so later commands meet whatever the earlier ones
        // left.
        run(name.c_str(), nullptr);
        for (test_control::holds kind : {test_control::nothing, test_control::value32, test_control::index,
                                         test_control::state, test_control::text}) {
            test_control control(kind);
            // One above the smallest 32-bit integer, so it can still be negated without overflow.
            // The choice below is the smallest 16-bit one, an index far outside any list.
            control.value = -0x7FFFFFFF;
            control.choice = -32768;
            control.on = 1;
            control.words = "no such preset";
            run(name.c_str(), &control);
            // The same control again, now as if the command came from a menu with item 0xFFFF and
            // a modifier held. The run before it has menu value 0, so both ways into a case are
            // covered.
            run(name.c_str(), &control, (uint32_t(4302) << 16) | 0xFFFF, 0x1000);
        }
        // Checked after each command and not once at the end, so a failure names the command that
        // made a document.
        EXPECT_EQ(current_canvas, nullptr);
    }
}

} // namespace
