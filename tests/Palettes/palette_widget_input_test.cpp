// The widgets of the shipped palettes under input injected into the headless presenter, as a user gives
// it: radio icons and radio buttons choosing, check boxes toggling, push buttons, presses released
// outside, the rollover look, a slider dragged (its value callback at each step, its command once on
// release with the modifiers), numbers typed into a slider's box and into text fields, the arrow keys of a
// number field, a notched slider's knob, pop-up and label values, scroll bars without a handler, and
// slider records whose numbers no control can work with refused at load.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Base/byte_fields.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/element_ids.h"
#include "support/dialog_fixture.h"
#include "Controls/text_in_rect.h"
#include "Palettes/edit_text_object.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/icon_buttons.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_text.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/palette_windows.h"
#include "Palettes/program_widgets.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/radio_group.h"
#include "Palettes/small_buttons.h"
#include "Palettes/widget_records.h"
#include "Palettes/palette_startup.h"
#include "Pictures/floater_display_options.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

#include "support/palette_presses.h"
#include "support/recording_widget.h"

namespace {

// One run of a widget's command as record_command saw it. The control pointer is borrowed from the
// loaded palettes, so it is compared only while they exist.
struct ran_command {
    std::string name;
    palette_obj* control;
    int16_t modifiers;
};
// Filled by record_command and shared by the tests through a global, because the runner is a plain
// function with no context argument. Entries pile up until cleared, so a test that presses several
// times clears it before each press whose commands it counts.
std::vector<ran_command> g_ran;
// Stands in for dispatch_named_command, so a press changes the widget's own state while its
// command is only noted and never carried out. The name is length-prefixed: for "Set Tool" name[0]
// is 8 and the characters start at name + 1.
void record_command(ConstStringPtr name, palette_obj* control, uint32_t, int16_t modifiers) {
    g_ran.push_back({std::string(reinterpret_cast<const char*>(name) + 1, name[0]), control, modifiers});
}

int g_slider_steps = 0;
// Installed as a slider's changed callback, which takes no arguments, hence the global count. The
// test zeroes the count before its drag.
void count_slider_step() {
    ++g_slider_steps;
}

// Builds a length-prefixed string in a zeroed 256-byte buffer. The text may hold at most 255
// characters: one more would wrap the length byte to 0 and copy past the end. In calls such as
// pstr("").data() the buffer lives only until the full expression ends.
std::vector<unsigned char> pstr(const std::string& s) {
    std::vector<unsigned char> p(256, 0);
    p[0] = uint8_t(s.size());
    std::memcpy(p.data() + 1, s.data(), s.size());
    return p;
}

// Loads the shipped palettes from the resource file and shows them at fixed places, with every
// widget command diverted to g_ran. The four record pointers belong to the palette manager and are
// gone after dispose_all_palettes.
struct PaletteWidgetInput : DialogFixture {
    int16_t file = -1;
    palette_record *toolbox = nullptr, *colors = nullptr, *bar = nullptr, *cards = nullptr;

    void SetUp() override {
        DialogFixture::SetUp();
        // Comes before the palettes load, since their widgets depend on element set-up; the pop-up
        // test, for one, expects its menu to have been filled by it.
        register_element_procedures();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        startup_resource_file = file;
        ASSERT_TRUE(load_all_palettes(file));
        toolbox = palette_by_id(1);
        colors = palette_by_id(2);
        bar = palette_by_id(3);
        cards = palette_by_id(4);
        ASSERT_TRUE(toolbox && colors && bar && cards);
        // named() sees only a palette's common objects and those of its current state, so the
        // state picked here decides which of the bar's widgets a test can find. The Opacity tests
        // rely on it, and the selection mode test switches to another.
        set_palette_state(bar, 4, false);
        // The call is a toggle, so it runs only when the palette starts compact; unconditionally
        // it would fold an open one.
        if (cards->compact) toggle_palette_compact(cards);
        // Positions are given h first, in the order move_window takes them, while Point literals
        // elsewhere in these tests put v first.
        const struct {
            palette_record* p;
            int16_t h, v;
        } places[] = {{toolbox, 20, 120}, {bar, 20, 60}, {colors, 100, 120}, {cards, 340, 120}};
        for (const auto& at : places) {
            move_window(at.p->window, at.h, at.v, false);
            set_palette_window_shown(at.p, true);
        }
        // The recorder goes in last and the list starts empty, so nothing that loading or showing
        // the palettes may run is counted as a test's command.
        g_ran.clear();
        widget_command_runner = record_command;
    }
    // The order matters. Leaving a text box turns its text into a value and may run a command, so
    // the focus is cleared while the widgets still exist and after the recorder is taken out. The
    // palettes go before the file they came from is closed.
    void TearDown() override {
        widget_command_runner = dispatch_named_command;
        clear_palette_focus();
        dispose_all_palettes();
        close_resource_file(file);
        startup_resource_file = -1;
        DialogFixture::TearDown();
    }
    // Finds a widget by its exact name, common objects first and then the current state's; the
    // first match wins and null means none. A label's name is the text it shows, so a label given
    // a new value can no longer be found under its old name.
    static palette_obj* named(palette_record* p, const char* name) {
        auto find = [&](const std::vector<palette_obj*>& ring) -> palette_obj* {
            for (palette_obj* o : ring)
                if (pstring_text(o->name) == name) return o;
            return nullptr;
        };
        palette_obj* o = find(p->objects);
        // A palette without states has a null current_state, and then only the common objects are
        // searched.
        if (!o && p->current_state) o = find(p->current_state->objects);
        return o;
    }
    // The sums are made in int, so they cannot overflow 16 bits before halving. A rectangle with
    // top 0, left 40, bottom 14 and right 140 gives v 7, h 90.
    static Point centre(const Rect& r) {
        return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
    }
    static POINT screen(const palette_record* p, Point local) { return palette_presses::screen(p, local); }
    // A press at one point and a release at another (the same when to is null).
    static void press(palette_record* p, Point from, const Point* to = nullptr, uint32_t modifiers = 0) {
        // Both points are local to p's window, so a release beyond a widget or even beyond the
        // window is written in the same coordinates as the press.
        palette_presses::press(p, from, to ? *to : from, modifiers);
    }
    // Empties the focused text: the caret to the end, then deleting back.
    static void empty_focused_text() {
        event_record key{};
        key.kind = key_down_event;
        key.message = 0x1F;
        (void)palette_focus_key_down(key);
        key.message = 0x08;
        // Twelve deletes are enough for the texts used here, the longest of which has 11
        // characters. A longer text would keep its first characters, and what is typed next would
        // be added to them.
        for (int i = 0; i < 12; ++i)
            (void)palette_focus_key_down(key);
    }
    // Typed keys go to the widget with the keyboard focus, as the shell hands them on.
    void type(const std::string& text) {
        // The injected text first becomes queued events. The loop below takes the key-down events
        // in order and hands them straight to the focused widget, so no main loop is needed.
        dialog_input::type_text(text);
        event_record key{};
        while (get_next_event(event_mask(key_down_event), &key))
            (void)palette_focus_key_down(key);
        event_record rest{};
        // Key-up events are taken out and dropped, so they do not stay in the queue for later
        // event calls.
        while (get_next_event(event_mask(key_up_event), &rest)) {
        }
    }
};

// The rows run in order on the same widgets, and later rows build on earlier ones. The check box
// is on after its first press, so the row released outside must find it still on; a press wrongly
// taken would toggle it back to 0.
TEST_F(PaletteWidgetInput, PressesChooseToggleAndRunCommands) {
    radio_group* tools = toolbox->current_state->radio_groups.front();
    auto* check = static_cast<check_box_object*>(named(colors, "Clone Color"));
    auto* add = static_cast<radio_btn_object*>(named(cards, "Add"));
    radio_group* modes = add->group;
    auto* mini = dynamic_cast<mini_btn_object*>(named(cards, "Actual Size"));
    auto* papers = dynamic_cast<button_2_state_object*>(named(cards, "Papers"));
    ASSERT_TRUE(check && modes && mini && papers);
    // Far enough from the pressed widgets that letting go here counts as leaving them.
    const Point outside{300, 300};
    const struct {
        const char* what;
        palette_record* p;
        palette_obj* target;
        bool released_outside;
        const char* command; // null: none runs
        // The state expected after the press, asked as a function because it has to be read after
        // the press and not when the table is built.
        std::function<bool()> after;
    } rows[] = {
        {"radio icon", toolbox, toolbox->current_state->objects[2], false, "Set Tool",
         [&] { return tools->choice == 2; }},
        {"radio icon released outside", toolbox, toolbox->current_state->objects[4], true, nullptr,
         [&] { return tools->choice == 2; }},
        {"radio button", cards, add, false, "Set Selection Mode",
         [&] { return modes->choice == 1 && add->on; }},
        {"the chosen radio button again", cards, add, false, nullptr, [&] { return modes->choice == 1; }},
        {"check box", colors, check, false, "Toggle Use Clone Color", [&] { return check->on == 1; }},
        {"check box released outside", colors, check, true, nullptr, [&] { return check->on == 1; }},
        {"push button", colors, named(colors, "Swap Colors"), false, "Swap Colors", [] { return true; }},
        {"picture button", cards, mini, false, "Reset Zoom", [] { return true; }},
        {"picture button released outside", cards, mini, true, nullptr, [&] { return mini->pressed == 0; }},
        {"two-state button", cards, papers, false, "Toggle Papers", [&] { return papers->is_on == 1; }},
        {"two-state button released outside", cards, papers, true, nullptr,
         [&] { return papers->is_on == 1; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.target, nullptr);
        g_ran.clear();
        const Point at = centre(r.target->bounds);
        press(r.p, at, r.released_outside ? &outside : nullptr);
        if (r.command) {
            // Stops the test on a wrong count, since the next lines read g_ran[0], which does not
            // exist when nothing ran.
            ASSERT_EQ(g_ran.size(), 1u);
            EXPECT_EQ(g_ran[0].name, r.command);
            EXPECT_EQ(g_ran[0].control, r.target);
        } else {
            EXPECT_TRUE(g_ran.empty());
        }
        EXPECT_TRUE(r.after());
    }
    EXPECT_EQ(static_cast<radio_btn_object*>(named(cards, "Replace"))->on, 0) << "the old choice went off";

    // While a menu command is picked for a custom palette the radio icons choose nothing.
    g_ran.clear();
    // This is a program-wide setting that the fixture does not reset, so it goes back to 0 right
    // after the press. Left at 1, radio icons would go on choosing nothing in later tests.
    g_app.menu_capture_mode = 1;
    press(toolbox, centre(toolbox->current_state->objects[4]->bounds));
    g_app.menu_capture_mode = 0;
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(tools->choice, 2);

    // Disabled widgets take no press.
    g_ran.clear();
    // Both were pressed with effect in the rows above, so silence now comes from the disabling
    // alone. The check box must keep the 1 those rows left in it.
    mini->SetEnabled(false, false);
    check->SetEnabled(false, false);
    press(cards, centre(mini->bounds));
    press(colors, centre(check->bounds));
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(check->on, 1);

    // The mouse resting over a push button gives it the rollover look.
    palette_obj* reset = named(cards, "Reset");
    event_record hover{};
    hover.kind = null_event;
    const POINT over = screen(cards, centre(reset->bounds));
    // The hover event is built by hand instead of injected. Its place starts as a screen point,
    // with y going to v and x to h, and make_local then turns it into window coordinates, just as
    // the click path does before handing its event on.
    hover.where = Point{int16_t(over.y), int16_t(over.x)};
    dialog_input::make_local(cards->window, &hover.where);
    palette_window_hover(palette_window_record(cards), &hover);
    EXPECT_EQ(hovered_object(), reset);
}

// Refreshing every palette brings the Layers list shown in a palette up to date, with the marquee option.
// The selection tools' mode buttons, on the Cards palette and on the rectangle tool's property bar page,
// choose the value their names say: 0 subtract, 1 add, 2 replace (the tools' style is 2 minus it).
TEST_F(PaletteWidgetInput, TheSelectionModeButtonsChooseTheModeTheirNamesSay) {
    // Replaces the state chosen in SetUp, so that named() finds the mode buttons of this page.
    set_palette_state(bar, 6, false);
    const struct {
        const char* name;
        int16_t choice;
    } rows[] = {{"Subtract", 0}, {"Add", 1}, {"Replace", 2}};
    for (palette_record* p : {cards, bar}) {
        SCOPED_TRACE(p == cards ? "Cards" : "property bar");
        auto* replace = dynamic_cast<radio_btn_object*>(named(p, "Replace"));
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->on, 1) << "replacing is the mode at start";
        // Replace is on at the start and is pressed last. Each press therefore changes the choice,
        // 2 to 0 to 1 to 2; pressing Replace first would test nothing, as it would already be
        // chosen.
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            auto* button = dynamic_cast<radio_btn_object*>(named(p, r.name));
            ASSERT_NE(button, nullptr);
            press(p, centre(button->bounds));
            EXPECT_EQ(button->group->choice, r.choice);
        }
    }
}

TEST_F(PaletteWidgetInput, RefreshingThePalettesBringsTheShownLayersListUpToDate) {
    // The option is a global that outlives the test. Only EXPECT checks follow, which do not leave
    // the function, so the line putting it back is reached even when one fails.
    const uint8_t kept = floater_show_marquee;
    // The listeners must exist before the refresh in order to hear it. The marquee is tried with 1
    // and then 0, so that a value which merely happened to be there cannot pass both checks.
    element_listener list(kElementFloaterList);
    element_listener marquee(kElementFloaterShowMarquee);
    floater_show_marquee = 1;
    refresh_all_palettes();
    EXPECT_GT(list.heard().redraw_requests, 0);
    EXPECT_TRUE(marquee.heard().on);
    floater_show_marquee = 0;
    refresh_all_palettes();
    EXPECT_FALSE(marquee.heard().on);
    floater_show_marquee = kept;
}

// Follows one drag through its stages: steps reported while the mouse moves, one command on
// release, the keyboard focus passing to the text box, and the value surviving the loss of that
// focus.
TEST_F(PaletteWidgetInput, ASliderDragStepsTheValueAndRunsItsCommandOnceOnRelease) {
    auto* opacity = static_cast<slider_object*>(named(bar, "Opacity"));
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(opacity->slider, nullptr);
    // Takes the place of the callback the slider was loaded with, so each step is counted here and
    // the slider's own callback does not run.
    opacity->slider->changed = count_slider_step;
    g_slider_steps = 0;
    const int32_t before = opacity->GetValue32();
    draw_palette_rect(bar, nullptr, 0); // the box shows the value before the drag
    unsigned char text_before[256];
    opacity->text_box.get_text(text_before);
    const std::string shown_before = pstring_text(text_before);
    const Rect& track = opacity->slider->track;
    const Point from{int16_t((track.top + track.bottom) / 2), int16_t(track.left + 4)};
    // Same row as the press, three quarters along the track: with left 40 and right 140 it is 40 +
    // 100 * 3 / 4 = 115. Multiplying before dividing keeps the fraction from being lost. The test
    // needs the value before the drag to lie below the one this point gives.
    const Point to{from.v, int16_t(track.left + (track.right - track.left) * 3 / 4)};
    press(bar, from, &to, display::modifier_shift);
    EXPECT_GE(g_slider_steps, 1);
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0].name, "Set Brush Opacity");
    EXPECT_EQ(g_ran[0].control, opacity);
    EXPECT_TRUE(g_ran[0].modifiers & shift_key);
    ASSERT_TRUE(opacity->slider->value);
    // Read through the control's own value pointer, and later compared with GetValue32, so the
    // control and the widget must agree on it.
    const int32_t dragged = *opacity->slider->value;
    EXPECT_GT(dragged, before);
    EXPECT_EQ(get_palette_focus(), opacity) << "the box takes the keyboard after a drag";
    // The box shows the dragged value, so the keyboard leaving it keeps that value.
    unsigned char shown[256];
    opacity->text_box.get_text(shown);
    EXPECT_NE(pstring_text(shown), shown_before);
    clear_palette_focus();
    EXPECT_EQ(opacity->GetValue32(), dragged);
    EXPECT_EQ(g_ran.size(), 1u) << "the keyboard leaving the box does not send the dragged value again";
}

// Typing changes only the text. The value is set, and the command run, when the focus leaves,
// which is why each case ends with clear_palette_focus before it looks at the value.
TEST_F(PaletteWidgetInput, NumbersTypedIntoBoxesAndFieldsBecomeValuesWhenTheFocusLeaves) {
    auto* opacity = static_cast<slider_object*>(named(bar, "Opacity"));
    ASSERT_NE(opacity, nullptr);
    // For a slider alt_rect is its text box, and a press there gives it the keyboard without
    // moving the knob.
    press(bar, centre(opacity->alt_rect));
    ASSERT_EQ(get_palette_focus(), opacity);
    empty_focused_text();
    type("50");
    EXPECT_TRUE(g_ran.empty()) << "typing runs nothing";
    clear_palette_focus();
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0].name, "Set Brush Opacity");
    // Values are 16.16 fixed point and this box shows a percentage, so 50 becomes 0.5, which is
    // 0x8000.
    EXPECT_EQ(opacity->GetValue32(), 0x8000) << "50 percent";

    // The plain field with limits 0 to 100.
    auto* field = static_cast<edit_text_object*>(named(cards, "Name"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->HasIndex());
    // Here the number itself is the value, so 7.5 is 7.5 * 65536 = 0x78000. Numbers outside the
    // limits are pinned, even one too large for 32 bits, and reading stops at the first character
    // that is not part of a number, so "12abc" gives 12.
    const struct {
        const char* typed;
        int32_t value;
    } rows[] = {
        {"250", 100 << 16}, {"12abc", 12 << 16}, {"-5", 0}, {"7.5", 0x78000}, {"99999999999", 100 << 16}};
    for (const auto& r : rows) {
        // Removes the text left by the previous row before the press gives the field the focus.
        field->SetText(pstr("").data(), false);
        press(cards, centre(field->bounds));
        ASSERT_EQ(get_palette_focus(), field) << r.typed;
        empty_focused_text();
        type(r.typed);
        clear_palette_focus();
        EXPECT_EQ(field->GetValue32(), r.value) << r.typed;
        // The index is the value rounded to the nearest whole number, halves going up: 0x78000 +
        // 0x8000 is 0x80000, so 7.5 gives 8.
        EXPECT_EQ(field->GetIndex(), (r.value + 0x8000) >> 16) << r.typed;
    }

    // The number field with its arrow box: Up at the top keeps the maximum, all of it selected.
    auto* amount = static_cast<edit_text_object*>(named(cards, "Amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->has_alt_rect());
    EXPECT_EQ(amount->alt_rect.right - amount->alt_rect.left, 10);
    // One unit under the maximum 0x10000, so that the first Up has almost no room and must stop at
    // the limit instead of adding a whole step. The second Up starts exactly on the limit.
    amount->SetValue32(0xFFFF, false);
    // The drop slider holds a value of its own, so it is set as well where there is one; otherwise
    // the arrow key could start from a different number than the field.
    if (amount->drop_slider && amount->drop_slider->value) *amount->drop_slider->value = 0xFFFF;
    event_record up{};
    up.kind = key_down_event;
    up.message = 0x7E1E;
    // The key goes straight to the field, so this works without giving it the focus.
    EXPECT_TRUE(amount->key_down(up));
    EXPECT_EQ(amount->GetValue32(), 0x10000);
    EXPECT_TRUE(amount->key_down(up));
    EXPECT_EQ(amount->GetValue32(), 0x10000);
    unsigned char shown[256];
    amount->GetText(shown);
    EXPECT_EQ(pstring_text(shown), "100%");
}

TEST_F(PaletteWidgetInput, KnobsPopUpsLabelsAndScrollBars) {
    narrow_slider_object* notched = nullptr;
    scroll_bar_object* bar_widget = nullptr;
    popup_object* method = nullptr;
    // Finds the widgets by kind, which also tells the class to cast to. If there were several of
    // one kind, the last would be taken.
    for (palette_obj* o : cards->objects) {
        if (o->kind == palette_kind_narrow_slider) notched = static_cast<narrow_slider_object*>(o);
        if (o->kind == palette_kind_scroll_bar) bar_widget = static_cast<scroll_bar_object*>(o);
        if (o->kind == palette_kind_popup) method = static_cast<popup_object*>(o);
    }
    ASSERT_TRUE(notched && bar_widget && method);

    // Five notches over the track: a drag of one step and a half from notch 1 lands on notch 3's side.
    ASSERT_EQ(notched->position, 1);
    // Five notches have four gaps between them, and the knob's top can travel only the track
    // height less the knob. With 92 pixels of travel one step is 23.
    const int16_t step = int16_t((notched->bounds.bottom - narrow_knob_height - notched->bounds.top) / 4);
    const Point knob = centre(notched->knob_rect());
    // With a step of 23 this is 46 - 7 = 39 pixels down, about 1.7 steps, which rounds to two, so
    // the knob goes from notch 1 to 3.
    const Point down_two{int16_t(knob.v + 2 * step - step / 3), knob.h};
    press(cards, knob, &down_two);
    EXPECT_EQ(notched->position, 3);
    const Point far_up{int16_t(knob.v - 400), knob.h};
    // The knob has moved since knob was computed, so its rectangle is asked for again; a press at
    // the old place would miss it. The release point only has to be far above the track.
    press(cards, centre(notched->knob_rect()), &far_up);
    EXPECT_EQ(notched->position, 0) << "pinned at the top";
    // Near the bottom of the track while the knob stands at the top, so the press meets the track
    // and not the knob.
    const Point away{int16_t(notched->bounds.bottom - 2), knob.h};
    press(cards, away);
    EXPECT_EQ(notched->position, 0) << "the track does not jump";

    // No scroll handler: the bar is inactive with maximum 0.
    bar_widget->Redraw(false);
    ASSERT_NE(bar_widget->bar, nullptr);
    EXPECT_EQ(get_control_highlight(bar_widget->bar), 255);
    EXPECT_EQ(get_control_maximum(bar_widget->bar), 0);
    EXPECT_EQ(bar_widget->bounds.right - bar_widget->bounds.left, 16) << "5 pixels wider than stored";

    // The element's set-up filled the pop-up's menu; its index and text follow the value it is given,
    // none before the first item.
    ASSERT_NE(method->item_record.menu, nullptr);
    unsigned char text[256];
    method->GetText(text);
    EXPECT_GT(text[0], 0);
    method->SetValue16(-1, false);
    EXPECT_EQ(method->GetIndex(), -1);
    method->GetText(text);
    EXPECT_EQ(text[0], 0);
    method->SetValue16(2, false);
    EXPECT_EQ(method->GetIndex(), 2);
    unsigned char third[256];
    // The pop-up's index counts from 0 and menu items count from 1, so index 2 is item 3.
    get_menu_item_text(method->item_record.menu, 3, third);
    method->GetText(text);
    EXPECT_EQ(pstring_text(text), pstring_text(third));

    // Pressed, the pop-up opens its list over its box: a release on the item already current runs
    // nothing; a release on another chooses it and runs the command once.
    const Rect& box = method->item_record.item_rect;
    // Inside the open list: one pixel of frame, two whole rows, then half a row to reach the
    // middle of the third. With rows of 16 pixels that is 1 + 32 + 8 = 41 below the top of the
    // box.
    const Point third_row{int16_t(box.top + 1 + 2 * popup_list_row_height + popup_list_row_height / 2),
                          int16_t(box.left + 10)};
    g_ran.clear();
    press(cards, centre(box), &third_row);
    EXPECT_EQ(method->GetIndex(), 2);
    EXPECT_TRUE(g_ran.empty());
    // Makes the first item current again, so the second row is a real change and its command is
    // expected.
    method->SetValue16(0, false);
    g_ran.clear();
    const Point second_row{int16_t(box.top + 1 + popup_list_row_height + popup_list_row_height / 2),
                           int16_t(box.left + 10)};
    press(cards, centre(box), &second_row);
    EXPECT_EQ(method->GetIndex(), 1);
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0].name, "Set Brush Method");

    // Labels show numbers only through a format of exactly one number.
    auto* label = static_cast<text_object*>(named(cards, "Name:"));
    // The colon matters: "Name" without it is the edit field used in the typing test.
    ASSERT_NE(label, nullptr);
    const struct {
        const char* format;
        int32_t n;
        bool data;
        const char* shown;
    } rows[] = {
        {"%d px", 12, false, "12 px"}, {"%d of %d", 12, false, "12"},      {"%s", 7, false, "7"},
        {"%5.1f", 3, true, "  3.0"},   {"100%%: %ld", 4, true, "100%: 4"},
    };
    for (const auto& r : rows) {
        const std::vector<unsigned char> f = pstr(r.format);
        // Copies the length byte together with the characters, hence the + 1: "%d px" takes 6
        // bytes.
        std::memcpy(label->format, f.data(), size_t(f[0]) + 1);
        // The number reaches the label by pointer in one case and by value in the other, and both
        // must go through the same format check.
        if (r.data)
            label->SetData(&r.n, false);
        else
            label->SetValue32(r.n, false);
        // A format that wants two numbers, or a string, would read arguments that are not passed,
        // so the label falls back to the plain number. "%5.1f" pads 3.0 to five characters, hence
        // its two leading spaces.
        EXPECT_EQ(pstring_text(label->name), r.shown) << r.format;
    }
    // A zero length byte makes the format empty, and the text from the last row must then stay as
    // it is.
    label->format[0] = 0;
    label->SetValue32(99, false);
    EXPECT_EQ(pstring_text(label->name), "100%: 4") << "no format: numbers are ignored";
    label->SetText(pstr("A label far too long for its place").data(), false);
    const std::string cut = pstring_text(label->name);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

TEST(PaletteWidgetRecords, SliderNumbersNoControlCanUseAreDamage) {
    // A palette of one slider, written as a definition.
    auto* p = new palette_record;
    p->palette_id = 7;
    auto* s = new slider_object;
    s->id = 1;
    s->bounds = s->extent = Rect{0, 40, 14, 140};
    p->objects.push_back(s);
    std::vector<uint8_t> bytes;
    // The definition is made by the program's own writer, so the offsets patched below refer to
    // the layout the loader reads. The slider goes with p when the record is freed and is not
    // deleted by itself.
    write_palette_definition(*p, &bytes);
    free_palette_record(p);
    // Start of the slider's class part: the palette record comes first, then the header of its
    // only object. Minimum, maximum and step lie at 10, 14 and 18 from here, in big-endian order.
    const size_t part = kPaletteRecordSize + kObjectHeaderSize;
    std::string error;
    // The untouched bytes must load first; otherwise the refusals below could have some other
    // cause than the patched numbers.
    palette_record* good = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
    ASSERT_NE(good, nullptr) << error;
    free_palette_record(good);
    const struct {
        const char* what;
        int32_t minimum, maximum, step;
    } rows[] = {
        {"minimum equal to maximum", 5, 5, 1},
        {"minimum above maximum", 0x10000, 0, 655},
        {"step 0", 0, 0x10000, 0},
    };
    for (const auto& r : rows) {
        // Each row patches a fresh copy, so it carries only its own damage.
        std::vector<uint8_t> b = bytes;
        be_put32(b.data() + part + 10, uint32_t(r.minimum));
        be_put32(b.data() + part + 14, uint32_t(r.maximum));
        be_put32(b.data() + part + 18, uint32_t(r.step));
        palette_record* refused = parse_palette_definition(b.data(), int32_t(b.size()), &error);
        EXPECT_EQ(refused, nullptr) << r.what;
        EXPECT_NE(error.find("slider"), std::string::npos) << r.what << ": " << error;
        // On the expected path refused is null, so free_palette_record has to accept null.
        free_palette_record(refused);
    }
}

} // namespace

namespace {

// A definition of one palette whose common objects are the given records (header and class part each).
std::vector<uint8_t> definition_of(const std::vector<palette_obj*>& objects,
                                   std::vector<radio_group*> groups) {
    // The record takes over the objects and groups passed in and they go with it, so callers must
    // not use their pointers afterwards. What comes back is only the written bytes.
    auto* p = new palette_record;
    p->palette_id = 8;
    p->objects = objects;
    p->radio_groups = std::move(groups);
    std::vector<uint8_t> bytes;
    write_palette_definition(*p, &bytes);
    free_palette_record(p);
    return bytes;
}

// Bounds and extent start out equal; the loader may move the extent later. The flags land in the
// disabled byte, where 0x80 marks the icon hidden.
rect_rb_icon_object* icon(int16_t id, const Rect& r, uint8_t flags) {
    auto* o = new rect_rb_icon_object;
    o->id = id;
    o->bounds = o->extent = r;
    o->disabled = flags;
    return o;
}

} // namespace

// Groups claim icons by a run of ids: the first covers 1 to 3 and the second only 3, so the third
// icon falls into both. The objects checked are those the loader built, not the ones written.
TEST(PaletteWidgetRecords, RadioIconsJoinTheirGroupsAndMoveOffEarlierOnes) {
    auto* group = new radio_group;
    group->first = 1;
    group->count = 3;
    group->value = -1;
    auto* tools = new radio_group;
    tools->first = 3;
    tools->count = 1;
    tools->flags = kRadioGroupCardLevel;
    const std::vector<uint8_t> bytes = definition_of(
        {icon(1, Rect{0, 0, 20, 30}, 0), icon(2, Rect{0, 20, 20, 50}, 0), icon(3, Rect{40, 0, 60, 30}, 0x80)},
        {group, tools});
    std::string error;
    palette_record* p = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
    ASSERT_NE(p, nullptr) << error;
    auto* first = static_cast<rect_rb_icon_object*>(p->objects[0]);
    auto* second = static_cast<rect_rb_icon_object*>(p->objects[1]);
    auto* hidden = static_cast<rect_rb_icon_object*>(p->objects[2]);
    EXPECT_EQ(first->group, p->radio_groups[0]);
    // Places in a group count from 0, so id 2 in a group starting at id 1 has index 1.
    EXPECT_EQ(second->group_index, 1);
    EXPECT_TRUE(second->flags & kObjRollover);
    ASSERT_TRUE(is_theme_active());
    // The second icon was written at left 20 while the first ends at 30, so it has to move 10
    // pixels. The third begins at top 40, below both, and overlaps neither.
    EXPECT_EQ(second->extent.left, 30) << "moved right off the first icon";
    // The third belongs to both groups; as the tool group's first member it is its chosen tool.
    EXPECT_EQ(hidden->card_group, p->radio_groups[1]);
    // The choice is the icon's id, 3; its place within this group would be 0.
    EXPECT_EQ(p->radio_groups[1]->choice, 3);
    // A hidden icon is neither drawn nor clickable.
    EXPECT_FALSE(hidden->draw(nullptr, Rect{0, 0, 100, 100}, kPhaseWindow));
    event_record e{};
    EXPECT_FALSE(hidden->click(e));
    free_palette_record(p);
}

// Neighbouring notches are separated by one gap fewer than there are notches, so a single notch
// leaves no gap to divide the track by. Counts from 2 up must load and anything less must be
// refused.
TEST(PaletteWidgetRecords, ANotchedSliderNeedsTwoNotches) {
    std::vector<uint8_t> bytes = definition_of({}, {});
    // One notched slider record appended as a common object: the header, then its class part.
    std::vector<uint8_t> record(kObjectHeaderSize + 208, 0);
    be_put16(record.data(), 1);
    be_put16(record.data() + 2, uint16_t(palette_kind_narrow_slider));
    // Together with the zeros already there, this gives a rectangle 100 tall and 20 wide, so its
    // size is no reason for refusal.
    be_put16(record.data() + 12 + 4, 100);
    be_put16(record.data() + 12 + 6, 20);
    be_put16(record.data() + 34, 0);
    bytes.insert(bytes.end(), record.begin(), record.end());
    // Raises the palette's count of common objects from 0 to 1; without it the appended record
    // would not be read as one.
    be_put16(bytes.data() + 34, 1);
    for (int16_t notches : {-3, 0, 1, 2, 5}) {
        // The count is stored as 16 bits, so -3 is written as 0xFFFD and must be read back as
        // signed to be refused rather than taken for a huge number.
        be_put16(bytes.data() + kPaletteRecordSize + kObjectHeaderSize + 4, uint16_t(notches));
        std::string error;
        palette_record* p = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
        EXPECT_EQ(p != nullptr, notches >= 2) << notches << ": " << error;
        if (!p) {
            EXPECT_NE(error.find("notch"), std::string::npos) << error;
        }
        free_palette_record(p);
    }
}

// Asks for the names without pressing anything. A widget that runs no command, like the last
// row's, must give an empty name.
TEST_F(PaletteWidgetInput, EveryClassThatRunsACommandGivesItsName) {
    const struct {
        palette_record* p;
        const char* widget;
        const char* command;
    } rows[] = {
        {cards, "Method", "Set Brush Method"},  {colors, "Clone Color", "Toggle Use Clone Color"},
        {cards, "Actual Size", "Reset Zoom"},   {cards, "Papers", "Toggle Papers"},
        {colors, "Swap Colors", "Swap Colors"}, {bar, "Opacity", "Set Brush Opacity"},
        {cards, "Amount", "Set Brush Bleed"},   {cards, "Widgets", ""},
    };
    for (const auto& r : rows) {
        palette_obj* o = named(r.p, r.widget);
        ASSERT_NE(o, nullptr) << r.widget;
        unsigned char name[64];
        get_object_command_name(o, name);
        EXPECT_EQ(pstring_text(name), r.command) << r.widget;
    }
}

TEST_F(PaletteWidgetInput, SliderLabelsDrawOnlyWhereThePaletteShowsThem) {
    auto* opacity = static_cast<slider_object*>(named(bar, "Opacity"));
    ASSERT_NE(opacity, nullptr);
    const std::vector<unsigned char> label = pstr("Opacity");
    // Text widths are 16.16 fixed point; the shift keeps whole pixels, which is the unit
    // slider_label_proc returns.
    const int16_t width = int16_t(measure_label_text(label.data(), kLabelSmall) >> 16);
    EXPECT_GT(width, 0);
    // With 0 as the third argument the label is only measured, so neither a slider nor a rectangle
    // is needed. With 1, as below, the result says whether it was drawn.
    EXPECT_EQ(slider_label_proc(nullptr, nullptr, 0, 0, 0, label.data(), 0), width) << "measured only";
    saved_port keep;
    set_port(bar->window);
    const Rect inside{0, 0, 30, 400}, beyond{100, 2000, 120, 2100};
    // Puts the label left of the slider with a gap of 5 pixels: a slider at 100 and a label 40
    // wide give 55.
    const int16_t h = int16_t(opacity->bounds.left - width - 5);
    EXPECT_EQ(slider_label_proc(opacity, &inside, 1, h, 0, label.data(), 0), 1);
    EXPECT_EQ(slider_label_proc(opacity, &beyond, 1, h, 0, label.data(), 0), 0) << "outside the page";
    // The next call repeats the arguments that drew a moment ago, so only the hiding can account
    // for the 0.
    set_palette_window_shown(bar, false);
    EXPECT_EQ(slider_label_proc(opacity, &inside, 1, h, 0, label.data(), 0), 0) << "hidden palette";
}

// Flips random bits in a real definition and loads the result. Either outcome is accepted: a
// refusal with a reason, or a record that can be freed again.
TEST_F(PaletteWidgetInput, DamagedWidgetRecordsOfEveryKindAreRefusedOrLoadWithoutHarm) {
    // The shipped cards definition holds a record of every widget kind the loader reads.
    set_current_resource_file(file);
    Handle h = get_current_file_resource(kPaletteDefinitionType, 131);
    ASSERT_NE(h, nullptr);
    // A copy of the bytes, so the damage is never written into the loaded resource itself.
    const std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(*h),
                                     reinterpret_cast<const uint8_t*>(*h) + get_resource_size(h));
    std::string error;
    palette_record* whole = parse_palette_definition(bytes.data(), int32_t(bytes.size()), &error);
    ASSERT_NE(whole, nullptr) << error;
    free_palette_record(whole);
    // Keeps alerts quiet through the many bad loads. The loop holds only EXPECT checks, so the
    // line turning them back on is reached.
    set_alerts_silenced(true);
    // The fixed seed gives the same sequence on every run, so a failing round number points to the
    // same damage again.
    std::mt19937 random(20261218);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> b = bytes;
        // One to six flips. Two can hit the same bit and cancel out, so an unharmed definition may
        // turn up and load normally.
        const int flips = 1 + int(random() % 6);
        for (int i = 0; i < flips; ++i)
            b[random() % b.size()] ^= uint8_t(1u << (random() % 8));
        // Now and then cut short too.
        if (round % 5 == 0) b.resize(random() % b.size());
        // Every fifth round, 300 in all, is also cut to a random length, which may be 0, so the
        // loader must cope with an empty definition too.
        palette_record* p = parse_palette_definition(b.data(), int32_t(b.size()), &error);
        if (!p) {
            ++refused;
            EXPECT_FALSE(error.empty()) << round;
            continue;
        }
        free_palette_record(p);
    }
    set_alerts_silenced(false);
    // Shows that the damage did reach the loader's checks; the rounds would prove little if every
    // one had loaded.
    EXPECT_GT(refused, 0);
}
