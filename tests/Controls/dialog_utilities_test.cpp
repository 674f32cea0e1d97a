// The program's dialog utilities and dialog item helpers: placement on the monitor, windows kept on the
// screen, dialog and list fonts from the string lists, the keyboard script, the program's own handling of
// modeless dialogs driven by injected input, list definitions, group frames, measured labels and popup
// items with their 'ASID' table.
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"

#include "Controls/dialog_decor.h"
#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The dialog hands out a length-prefixed string; it becomes a std::string so that it can be
// compared with a literal.
std::string item_text(WindowPtr dialog, int16_t item) {
    Str255 text;
    get_dialog_item_text(dialog, item, text);
    return pstring_text(text);
}

// Opens the tests' dialogs from a resource file that becomes files.front(), the one the popup
// tests pass on and the font test closes. Its helpers bring up a dialog with no events left over
// and run injected input through dialog_select.
struct DialogUtilitiesTest : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("dialog_tests.r");
        load_standard_dialog_filter();
    }
    void TearDown() override {
        // The pop-up menus go after their dialogs, before the files they came from.
        while (WindowPtr w = get_window_list()) {
            // Dialogs and plain windows are disposed of by different calls. The loop takes the
            // head of the list afresh after each one, because the window just closed is no longer
            // there.
            if (is_dialog_window(w))
                close_dialog(w);
            else
                dispose_window(w);
        }
        free_all_menus();
        // The script outlives a test's windows. Left at 14, it would fail the next test that
        // expects to start in script 0.
        set_keyboard_script(0);
        DialogFixture::TearDown();
    }

    // Opens, shows and activates a dialog, and handles the events this raises, so a later pump()
    // reports hits of the test's own input only. Null when the dialog can't be opened.
    WindowPtr shown(int16_t id) {
        WindowPtr d = open_centered_dialog(id, nullptr, window_in_front());
        if (!d) return nullptr;
        show_window(d);
        activate_window(d);
        pump(d);
        return d;
    }

    // Every pending event through the program's own handling; the items hit, in order.
    static std::vector<int16_t> pump(WindowPtr d) {
        // With a wait of 0 the call answers false as soon as nothing is pending, which ends the
        // loop. Events that hit no enabled item add nothing to the list.
        std::vector<int16_t> hits;
        event_record e;
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            // Updates of other windows are answered with an empty begin and end, as they are not
            // the dialog's to draw and would keep coming back.
            if (e.kind == update_event && event_window(e) != d) {
                begin_window_update(event_window(e));
                end_window_update(event_window(e));
                continue;
            }
            int16_t item = 0;
            if (dialog_select(&e, d, &item)) hits.push_back(item);
        }
        return hits;
    }
};

TEST_F(DialogUtilitiesTest, DialogsOpenAtAShareOfTheMonitorsHeightAndCentredAcross) {
    // The share is of the height left over, not of the whole monitor: (1000 - 100) * 25 / 100 =
    // 225, and at 100 percent the dialog's bottom meets the screen's.
    const struct { int16_t percent, top; } cases[] = {{25, 225}, {50, 450}, {0, 0}, {100, 900}};
    for (const auto& c : cases) {
        WindowPtr d = open_dialog_at(9110, nullptr, window_in_front(), c.percent);
        ASSERT_NE(d, nullptr);
        int16_t h = 0, v = 0;
        get_window_screen_position(d, &h, &v);
        EXPECT_EQ(v, c.top) << c.percent;
        EXPECT_EQ(h, (1280 - 300) / 2) << c.percent;
        // Opening only places the dialog; showing it is left to the caller.
        EXPECT_FALSE(d->visible);
        EXPECT_EQ(get_window_list(), d) << "in front";
        close_dialog(d);
    }
    // An id without a dialog resource gives null, so callers have to test the result.
    EXPECT_EQ(open_centered_dialog(9999, nullptr, window_in_front()), nullptr);
}

TEST_F(DialogUtilitiesTest, WindowsMovedByTheProgramStayOnTheScreen) {
    WindowPtr d = load_dialog(9110, nullptr, window_in_front());
    ASSERT_NE(d, nullptr);
    // Asked of the system, since the menu bar's height is the lowest top a window may have and
    // depends on the machine.
    const int16_t menu_bar = int16_t(GetSystemMetrics(SM_CYMENU));
    const struct {
        int16_t h, v, want_h, want_v;
    } cases[] = {{-40, 300, 0, 300},
                 {100, 0, 100, menu_bar},
                 {1200, 950, 1280 - 300, 1000 - 100},
                 {500, 400, 500, 400},
                 {-5, -5, 0, menu_bar}};
    for (const auto& c : cases) {
        move_window_clamped(d, c.h, c.v);
        int16_t h = 0, v = 0;
        get_window_screen_position(d, &h, &v);
        EXPECT_EQ(h, c.want_h) << c.h << "," << c.v;
        EXPECT_EQ(v, c.want_v) << c.h << "," << c.v;
    }
    // Half of the space left each way: 980 / 2 = 490 across and 900 / 2 = 450 down, with the menu
    // bar not taken off.
    center_window_on_monitor(d);
    int16_t h = 0, v = 0;
    get_window_screen_position(d, &h, &v);
    EXPECT_EQ(h, 490);
    EXPECT_EQ(v, 450);
}

TEST_F(DialogUtilitiesTest, FontsComeFromList16031OrElseFromList31) {
    // 16031: "times" 11 for dialogs, "monaco" and a size that is not a number for lists, a label size 7.
    EXPECT_EQ(get_dialog_font_number(), 20);
    EXPECT_EQ(get_dialog_font_size(), 11);
    EXPECT_EQ(get_list_font_number(), 4);
    EXPECT_EQ(get_list_font_size(), 9) << "a size that is not a number keeps the default";
    int16_t small_label = 0, large_label = 0;
    get_label_font_sizes(&small_label, &large_label);
    EXPECT_EQ(small_label, 7);
    EXPECT_EQ(large_label, 10);
    // Puts the dialog font and size into the current port, where they are read back.
    set_dialog_font();
    EXPECT_EQ(get_text_font(), 20);
    EXPECT_EQ(get_text_size(), 11);

    // Without 16031, list 31: a dialog font outside the table is 3; a list font the layer knows by name
    // ("Geneva") keeps its own number, whatever the table says of "geneva".
    close_resource_file(files.front());
    // The closed file also leaves the fixture's list, so its number is not used again, and the
    // file opened next becomes files.front().
    files.erase(files.begin());
    open_resources("dialog_fonts_31.r");
    // The fonts already read have to be dropped after the files change and before the getters are
    // asked, or the answers of list 16031 could stand.
    forget_dialog_fonts();
    EXPECT_EQ(get_dialog_font_number(), 3);
    EXPECT_EQ(get_dialog_font_size(), 10);
    EXPECT_EQ(get_list_font_number(), 3);
    EXPECT_EQ(get_list_font_size(), 12);

    // With neither list: the defaults.
    close_resource_file(files.front());
    files.erase(files.begin());
    forget_dialog_fonts();
    // The defaults are font 3 at size 9 for dialogs and font 4 at size 9 for lists.
    EXPECT_EQ(get_dialog_font_number(), 3);
    EXPECT_EQ(get_dialog_font_size(), 9);
    EXPECT_EQ(get_list_font_number(), 4);
    EXPECT_EQ(get_list_font_size(), 9);
}

TEST_F(DialogUtilitiesTest, TheKeyboardScriptIsPutToZeroAndBackOnlyWhenNothingElseChangedIt) {
    int16_t saved = -1;
    // The answer tells whether the script was changed, and so whether there is anything to
    // restore.
    EXPECT_FALSE(reset_keyboard_mode(&saved)) << "already in script 0";
    restore_keyboard_mode(0);
    EXPECT_EQ(get_script_setting(keyboard_script_selector), 0);

    set_keyboard_script(1);
    EXPECT_TRUE(reset_keyboard_mode(&saved));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(get_script_setting(keyboard_script_selector), 0);
    // The script is still the 0 that reset_keyboard_mode put in, so the saved one comes back.
    restore_keyboard_mode(saved);
    EXPECT_EQ(get_script_setting(keyboard_script_selector), 1);

    EXPECT_TRUE(reset_keyboard_mode(&saved));
    set_keyboard_script(14); // the user chose another script meanwhile
    // The script is now 14 and not 0, so the saved 1 is not put over the user's choice.
    restore_keyboard_mode(saved);
    EXPECT_EQ(get_script_setting(keyboard_script_selector), 14);
}

TEST_F(DialogUtilitiesTest, TabMovesToTheNextEnabledShownFieldWrappingOnce) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    // Item 7 lies between the fields Tab should visit, so a Tab that ignored hiding would stop
    // there and the hit list would differ.
    hide_dialog_item(d, 7);
    dialog_input::type_text("Fan");
    dialog_input::press_tab();
    dialog_input::type_text("30");
    dialog_input::press_tab(); // past hidden 7 and disabled 13, wrapping to 4
    dialog_input::type_text("Dab");
    // A typed key reports its field, and Tab reports the field it moves to: three 4s for "Fan", a
    // 6 for Tab and two for "30", a 4 for the wrapping Tab and three for "Dab".
    EXPECT_EQ(pump(d), (std::vector<int16_t>{4, 4, 4, 6, 6, 6, 4, 4, 4, 4}));
    // "Dab" stands alone because Tab selects the text of the field it enters, and typing replaces
    // the selection.
    EXPECT_EQ(item_text(d, 4), "Dab");
    EXPECT_EQ(item_text(d, 6), "30");
    EXPECT_EQ(item_text(d, 7), "hidden");
    EXPECT_EQ(item_text(d, 13), "locked");

    // A press on a field makes it current; Shift extends from the caret.
    Rect box{};
    get_dialog_item(d, 6, nullptr, nullptr, &box);
    const int16_t mid = int16_t((box.top + box.bottom) / 2);
    // One pixel inside the left edge sets the caret before the first character. The Shift press
    // near the right edge is past the two characters of "30", so the selection runs from 0 to 2.
    dialog_input::click_at(d, Point{mid, int16_t(box.left + 1)});
    dialog_input::click_at(d, Point{mid, int16_t(box.right - 2)}, display::modifier_shift);
    EXPECT_EQ(pump(d), (std::vector<int16_t>{6, 6}));
    const dialog_text_field* f = get_dialog_text_field(d);
    EXPECT_EQ(f->selection_start, 0);
    EXPECT_EQ(f->selection_end, 2);
}

TEST_F(DialogUtilitiesTest, TabInADialogWithOneFieldSelectsItsTextAgain) {
    WindowPtr d = shown(9110);
    ASSERT_NE(d, nullptr);
    // The arrow turns the selection into a plain caret. Without it the test could not tell a Tab
    // that selects again from one that does nothing.
    dialog_input::press_key(VK_RIGHT, 0x1D); // caret after the selection
    dialog_input::press_tab();
    pump(d);
    const dialog_text_field* f = get_dialog_text_field(d);
    EXPECT_EQ(f->selection_start, 0);
    // The field's text has four characters, so 0 to 4 is all of it.
    EXPECT_EQ(f->selection_end, 4);
    // Typing over the full selection leaves only the new text.
    dialog_input::type_text("new");
    pump(d);
    EXPECT_EQ(item_text(d, 2), "new");
}

TEST_F(DialogUtilitiesTest, PressesHitEnabledItemsOnlyAndKeysWithoutAFieldAreNotHandled) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    // Disabled in the running dialog, while field 13 is already so in its resource; presses on
    // either give no hit.
    set_dialog_item_enabled(d, 2, false);
    dialog_input::click_item(d, 2);  // disabled button
    dialog_input::click_item(d, 13); // disabled field
    dialog_input::click_item(d, 9);  // radio button
    dialog_input::click_item(d, 3);  // static text
    // Static text reports a press like any other item as long as it is enabled.
    EXPECT_EQ(pump(d), (std::vector<int16_t>{9, 3}));

    WindowPtr plain = load_dialog(9110, nullptr, window_in_front());
    ASSERT_NE(plain, nullptr);
    // An edit index of -1 leaves the dialog without a current field, so a key has nowhere to go.
    set_dialog_edit_index(plain, -1);
    event_record key{key_down_event, 'a', 0, Point{}, 0};
    // Starts at 7 to show that dialog_select writes 0 for an event it doesn't handle.
    int16_t item = 7;
    EXPECT_FALSE(dialog_select(&key, plain, &item));
    EXPECT_EQ(item, 0);
}

TEST_F(DialogUtilitiesTest, TheKeyFilterTakesReturnAndEscapeOfKeyDownEventsOnly) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    const struct {
        uint16_t kind;
        uintptr_t message;
        bool handled;
        int16_t item;
    } cases[] = {{key_down_event, 0x0D, true, 1},  {key_down_event, 0x03, true, 1},
                 {key_down_event, 0x1B, true, 2},  {key_down_event, 'a', false, 0},
                 {auto_key_event, 0x0D, false, 0}, {mouse_down_event, 0x0D, false, 0}};
    for (const auto& c : cases) {
        event_record e{c.kind, c.message, 0, Point{}, 0};
        // Set to 0 on each pass, so the expected 0 of the unhandled rows also shows that the
        // filter wrote no item.
        int16_t item = 0;
        EXPECT_EQ(filter_dialog_key_event(d, &e, &item), c.handled) << c.message;
        EXPECT_EQ(item, c.item) << c.message;
    }
}

// Two procedures that draw nothing. The test compares their addresses and never has them called.
void draw_cell(int16_t, bool, const Rect*, Point, int16_t, int16_t, void*) {}
void other_cell(int16_t, bool, const Rect*, Point, int16_t, int16_t, void*) {}

TEST_F(DialogUtilitiesTest, ListDefinitionsNameRegisteredProceduresNeverCodeBytes) {
    // The handle holds a tag and stands for a registered procedure; list_definition_of leads from
    // the one back to the other.
    Handle ldef = make_list_definition(9140, draw_cell);
    ASSERT_NE(ldef, nullptr);
    // Locked, so the block stays in place while a list uses it.
    EXPECT_TRUE(is_handle_locked(ldef));
    EXPECT_EQ(list_definition_of(ldef), &draw_cell);
    uint16_t tag = 0;
    // Copied out byte by byte, as the block's address need not suit a 16-bit read.
    std::memcpy(&tag, *ldef, 2);
    EXPECT_EQ(tag, list_definition_tag);
    // Asking for the same resource with another procedure has to answer the new one, not the one
    // registered before.
    EXPECT_EQ(list_definition_of(make_list_definition(9140, other_cell)), &other_cell);
    EXPECT_EQ(make_list_definition(9999, draw_cell), nullptr) << "no such resource";

    // Definitions that only look like one: an address of code, and a resource cut after its tag.
    EXPECT_EQ(list_definition_of(get_resource(0x4C444546, 9141)), nullptr);
    EXPECT_EQ(list_definition_of(get_resource(0x4C444546, 9142)), nullptr);
    EXPECT_EQ(list_definition_of(nullptr), nullptr);
}

TEST_F(DialogUtilitiesTest, AGroupFrameIsEtchedWithItsTitleOnTheBottomEdge) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    // Item 15 is the one after the frame's item 14, and the frame takes its title from there. The
    // leading \x07 is the string's length, the seven letters of "Preview".
    set_dialog_item_text(d, 15, reinterpret_cast<const unsigned char*>("\x07Preview"));
    set_port(d);
    // The frame's inside is erased in the back colour, so it is set before drawing and put back to
    // white afterwards.
    set_back_color24(0xD4D0C8);
    // Rectangles are written top, left, bottom, right: this one is 34 rows high and 408 columns
    // wide.
    const Rect r{180, 16, 214, 424};
    draw_group_box(d, &r, 14, false);
    set_back_color24(0xFFFFFF);
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    const Point o = port_global_origin(d);
    auto at = [&](int h, int v) {
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    };
    // The etched edge takes two rows, a dark one at 179, just outside the rectangle, and a light
    // one at 180.
    EXPECT_EQ(at(200, 179), 0x808080u) << "the shadow line above the top";
    EXPECT_EQ(at(200, 180), 0xFFFFFFu) << "the light line on the top";
    EXPECT_EQ(at(200, 190), 0xD4D0C8u) << "erased inside";

    // With its title: the next item's text in black from the left edge, its baseline on the bottom edge,
    // over a gap erased in the frame.
    set_port(d);
    set_back_color24(0xD4D0C8);
    draw_group_box(d, &r, 14, true);
    set_back_color24(0xFFFFFF);
    win32_present();
    // The frame is asked for again after presenting. The lambda holds the pointer by reference, so
    // it reads the new picture.
    frame = display::frame(&width, &height);
    // Anti-aliased text: its strokes are near black, not all of them exactly black.
    auto is_dark = [](uint32_t pixel) {
        return (pixel >> 16 & 0xFF) < 0x40 && (pixel >> 8 & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
    };
    int dark = 0;
    // Looks through the 12 rows above the bottom edge and the first 60 columns, where the title
    // starts. A count is enough, as the shapes of the letters depend on the font.
    for (int v = r.bottom - 12; v < r.bottom; ++v)
        for (int h = r.left; h < r.left + 60; ++h)
            if (is_dark(at(h, v))) ++dark;
    EXPECT_GT(dark, 20) << "title text above the bottom edge";
    EXPECT_EQ(at(r.left, 200), 0xD4D0C8u) << "the frame's left edge is erased under the title's gap";
    EXPECT_EQ(at(r.right - 1, 200), 0x808080u) << "the right edge stays";
}

TEST_F(DialogUtilitiesTest, WrappersReachTheLayersDialogsAndEvents) {
    // 0x10000 + 9110 is 74646; its low 16 bits are 9110 again, so the wide number still finds the
    // dialog.
    WindowPtr d = new_dialog(0x10000 + 9110, nullptr, window_in_front());
    ASSERT_NE(d, nullptr) << "the id is taken as 16 bits";
    EXPECT_EQ(get_dialog_id(d), 9110);
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    // The item number is cut the same way, from 65538 to 2.
    EXPECT_TRUE(query_dialog_item(d, 0x10000 + 2, &kind, &handle, &box));
    EXPECT_EQ(kind, edit_text_item);
    EXPECT_EQ(box.left, 20);
    event_record e{};
    display::inject_key_down('Q', 'q');
    // The mask lets only key-down events through, and the low byte of the message is the
    // character.
    EXPECT_TRUE(poll_event(event_mask(key_down_event), &e));
    EXPECT_EQ(e.message & 0xFF, uintptr_t('q'));
    // Polling took the event out of the queue, so the second poll finds none.
    EXPECT_FALSE(poll_event(event_mask(key_down_event), &e));
}

TEST_F(DialogUtilitiesTest, LabelsAreMeasuredInTheirFontAndTheWidestIsKept) {
    // A font and a size used by no measurement below, so a port that was not put back would show.
    text_font(21);
    set_text_size(14);
    // The first byte is the length: 0x0C for twelve letters here, 2 for the next string.
    static const unsigned char wide[] = "\x0CWWWWWWWWWWWW";
    static const unsigned char narrow[] = "\x02ii";
    const int16_t w = measure_text_in_font(wide, 3, 9);
    EXPECT_GT(w, measure_text_in_font(narrow, 3, 9));
    EXPECT_GT(measure_text_in_font(wide, 20, 18), w) << "a larger size is wider";
    EXPECT_EQ(get_text_font(), 21) << "the port's font is kept";
    EXPECT_EQ(get_text_size(), 14);
    // The widest width is kept in one shared variable that only grows while strings are measured,
    // so it has to be set to 0 before a new group of labels.
    widest_label_width = 0;
    const int16_t name = measure_list_string(16031, 1, 3, 9);
    measure_list_string(16031, 2, 3, 9);
    EXPECT_EQ(widest_label_width, name) << "\"times\" is wider than \"11\"";

    // A writable array, since the blanks are cut out in place. Trailing blanks stay, and a text of
    // blanks alone becomes empty.
    char text[] = "   indented  ";
    trim_leading_blanks(text);
    EXPECT_STREQ(text, "indented  ");
    char blank[] = "   ";
    trim_leading_blanks(blank);
    EXPECT_STREQ(blank, "");
}

TEST_F(DialogUtilitiesTest, ItemStyleTablesCutShortCountAsMissingOrEndWithTheirBytes) {
    WindowPtr d = load_dialog(9100, nullptr, window_in_front());
    ASSERT_NE(d, nullptr);
    clear_dialog_popups(d);
    // Only an item listed with bit 0 set becomes native. A missing, short or cut table counts as
    // not listing it, so the popup falls back to the program's own drawing.
    const struct {
        int16_t table_id, item;
        bool native;
        const char* why;
    } cases[] = {{9100, 11, true, "listed with bit 0"},
                 {9100, 3, false, "listed without bit 0"},
                 {9100, 8, false, "not listed"},
                 {9130, 1, false, "shorter than its head"},
                 {9131, 11, true, "the first entry is whole"},
                 {9131, 5, false, "the count runs past the bytes: the cut entry is not read"},
                 {9999, 11, false, "no table"}};
    for (const auto& c : cases) {
        int16_t value = 1;
        // The dialog points at this record through its user data, so it must be released before
        // the end of the pass, where it goes out of scope.
        popup_item record;
        init_popup_item(&record, files.front(), d, c.table_id, c.item, -1, 9101, nullptr, &value, nullptr,
                        true, false);
        EXPECT_EQ((record.flags & kPopupNative) != 0, c.native) << c.why;
        // The record joins the dialog's list even when no table lists its item.
        EXPECT_EQ(get_window_user_data(d), &record) << c.why;
        EXPECT_EQ(release_popup_item(&record), 0) << c.why;
        clear_dialog_popups(d);
    }
}

TEST_F(DialogUtilitiesTest, PopupItemsKeepTheirMenuInStepAndReleaseOnce) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    clear_dialog_popups(d);
    // The records keep the addresses of these values and write the choice through them, so the
    // values have to live as long as the records.
    int16_t kind_value = 2, plain_value = 4;
    popup_item native, plain;
    // The 12 after the popup's own item is the item of its title; the second popup passes -1 and
    // has no title.
    init_popup_item(&native, files.front(), d, 9100, 11, 12, 9101, nullptr, &kind_value, nullptr, true,
                    false);
    init_popup_item(&plain, files.front(), d, 9100, 14, -1, 9101, nullptr, &plain_value, nullptr, true,
                    false);
    // New records go in at the front: the dialog's user data leads to plain, and plain.next to
    // native.
    EXPECT_EQ(get_window_user_data(d), &plain) << "the newest record heads the dialog's list";
    EXPECT_EQ(plain.next, &native);
    EXPECT_EQ(native.flags, kPopupNative);
    EXPECT_EQ(get_dialog_popup_value(d, 11), 2) << "the native control shows the value";
    EXPECT_EQ(native.title_rect.left, 20);
    // Item 14 is not turned into a native control: its kind is that of an item the program draws.
    int16_t kind = 0;
    get_dialog_item(d, 14, &kind, nullptr, nullptr);
    EXPECT_EQ(kind, user_item) << "the program draws its own popup";
    // The check mark starts on the item of the initial value, 4, and on no other such as 2.
    EXPECT_EQ(get_menu_item_mark(plain.menu, 4), kCheckMark);
    EXPECT_EQ(get_menu_item_mark(plain.menu, 2), 0);

    // The native control's choice comes back as the value; a disabled menu item is refused.
    set_dialog_popup_value(d, 11, 4);
    EXPECT_TRUE(track_popup_item(&native));
    EXPECT_EQ(kind_value, 4);
    EXPECT_FALSE(track_popup_item(&native)) << "choosing the current item changes nothing";
    set_dialog_popup_value(d, 11, 3); // "(Bristle" is disabled
    EXPECT_FALSE(track_popup_item(&native));
    EXPECT_EQ(kind_value, 4);
    // A refused choice is also undone in the control, which goes back from 3 to the stored 4, so
    // the screen and the value agree.
    EXPECT_EQ(get_dialog_popup_value(d, 11), 4);

    disable_popup_item(&native);
    EXPECT_EQ(get_control_highlight(dialog_item_control(d, 11)), control_inactive);
    EXPECT_FALSE(track_popup_item(&native)) << "a disabled popup is not tracked";
    enable_popup_item(&native);
    EXPECT_EQ(get_control_highlight(dialog_item_control(d, 11)), control_active);

    // Releases both records and clears the dialog's user data, so nothing in the dialog points at
    // them when they go out of scope.
    release_dialog_popups(d);
    EXPECT_EQ(get_window_user_data(d), nullptr);
    // A menu id of -1 marks a released record. That is how the second release knows to answer -1
    // instead of freeing the menu twice.
    EXPECT_EQ(plain.menu_id, -1);
    EXPECT_EQ(release_popup_item(&plain), -1) << "a second release frees nothing";
    EXPECT_EQ(release_popup_item(nullptr), 0);
}

TEST_F(DialogUtilitiesTest, APopupButtonShowsItsTextCentredOrCutAndASquareOneShowsNone) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    clear_dialog_popups(d);
    // All boxes are 20 rows high, with widths of 100, 20 and 40: room to centre the text, as wide
    // as high, and too narrow for the whole text.
    const struct {
        Rect box;
        int16_t value;
        const char* why;
        bool text;
    } cases[] = {{{184, 20, 204, 120}, 2, "wide: centred", true},
                 {{184, 20, 204, 40}, 2, "square: no text", false},
                 {{184, 20, 204, 60}, 4, "narrow: cut with an ellipsis", true}};
    int n = 0;
    for (const auto& c : cases) {
        // The box is changed before the record is made, and the item gets no drawing procedure, so
        // what appears comes from draw_popup_item below.
        set_dialog_item(d, 14, user_item, static_cast<user_item_proc>(nullptr), &c.box);
        int16_t value = c.value;
        popup_item record;
        init_popup_item(&record, files.front(), d, 9100, 14, -1, 9101, nullptr, &value, nullptr, true, false);
        set_port(d);
        set_back_color24(0xFFFFFF);
        draw_popup_item(&record);
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        ASSERT_NE(frame, nullptr);
        const Point o = port_global_origin(d);
        auto at = [&](int h, int v) {
            return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
        };
        int dark = 0, first_dark = -1;
        // Goes column by column, so the first dark pixel found is also the leftmost. The two
        // pixels left out on each side pass over the frame, which would count as dark.
        for (int16_t x = int16_t(c.box.left + 2); x < c.box.right - 2; ++x)
            for (int16_t y = int16_t(c.box.top + 2); y < c.box.bottom - 2; ++y)
                if (((at(x, y) >> 16) & 0xFF) < 0x80) {
                    ++dark;
                    if (first_dark < 0) first_dark = x;
                }
        EXPECT_EQ(dark > 0, c.text) << c.why;
        EXPECT_EQ(at(c.box.left, c.box.top), 0u) << c.why << ": framed";
        // Centred text leaves more than 10 pixels free at the left of the 100 wide box.
        if (n == 0) {
            EXPECT_GT(first_dark, c.box.left + 10) << c.why;
        }
        // Text that has to be cut starts at the left instead, within 7 pixels of the edge.
        if (n == 2) {
            EXPECT_LE(first_dark, c.box.left + 7) << c.why;
        }
        // The dialog must let go of the record here, because the record ends with this pass.
        release_dialog_popups(d);
        ++n;
    }
}

} // namespace

namespace {

TEST_F(DialogUtilitiesTest, ACentredDialogIsFilledInByKeysAndClosedByReturn) {
    WindowPtr d = show_centered_dialog(9100, nullptr, window_in_front());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->visible);
    EXPECT_EQ(get_active_window(), d);
    hide_dialog_item(d, 7);
    int16_t h = 0, v = 0;
    get_window_screen_position(d, &h, &v);
    // Half of the space left each way: (1280 - 440) / 2 = 420 and (1000 - 270) / 2 = 365.
    EXPECT_EQ(h, (1280 - 440) / 2);
    EXPECT_EQ(v, (1000 - 270) / 2);
    // Each key typed into a field comes back as that field's item; the check box as its own.
    dialog_input::type_text("Wet Flat");
    dialog_input::press_tab();
    dialog_input::type_text("25");
    dialog_input::click_item(d, 8);
    std::vector<int16_t> hits;
    // One call returns one hit, so there are as many calls as hits expected; one more would wait
    // for input that never comes.
    for (int i = 0; i < 12; ++i)
        hits.push_back(run_modal_dialog(filter_dialog_key_event));
    // Eight letters of "Wet Flat" in field 4, then Tab and two digits in field 6, then the check
    // box.
    EXPECT_EQ(hits, (std::vector<int16_t>{4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 8}));
    // A hit only reports the press. The program sets the check itself.
    set_control_value(dialog_item_control(d, 8), 1);
    dialog_input::draw_pending_updates();
    // Updates redraw the items; the program outlines the default button again after them.
    outline_default_button(d);
    // The outline lies outside the OK button, drawn in black over the face.
    const Point o = port_global_origin(d);
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    // The sampled pixel is at column 337 and row 238 of the dialog, on the outline and not on the
    // button.
    EXPECT_EQ(frame[size_t(o.v + 238) * size_t(width) + size_t(o.h + 337)] & 0xFFFFFF, 0u) << "left of OK";
    EXPECT_FALSE(dialog_input::write_window_png(d, "dialog_centered_filled_in.png").empty());
    dialog_input::press_return();
    // The filter turns Return into item 1, so it ends the dialog and does not reach field 6, whose
    // text is still "25".
    EXPECT_EQ(run_modal_dialog(filter_dialog_key_event), 1);
    EXPECT_EQ(item_text(d, 4), "Wet Flat");
    EXPECT_EQ(item_text(d, 6), "25");
}

} // namespace

namespace {

TEST_F(DialogUtilitiesTest, ANativePopupItemTakesTheChoiceMadeInTheLayersList) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    clear_dialog_popups(d);
    int16_t value = 2;
    popup_item record;
    init_popup_item(&record, files.front(), d, 9100, 11, 12, 9101, nullptr, &value, nullptr, true, false);
    ASSERT_EQ(record.flags, kPopupNative);
    Rect box{};
    get_dialog_item(d, 11, nullptr, nullptr, &box);
    // The first click opens the control's list and the second chooses from it, both waiting in the
    // queue before pump() runs.
    dialog_input::click_item(d, 11);
    dialog_input::click_at(
        d, Point{int16_t(box.bottom + 1 + 3 * popup_list_row_height + 4), int16_t(box.left + 30)});
    // The two clicks make one hit, as the choice in the list belongs to the same press on the
    // item.
    EXPECT_EQ(pump(d), (std::vector<int16_t>{11}));
    // The control already holds the choice; this call carries it into value and reports the
    // change.
    EXPECT_TRUE(track_popup_item(&record));
    EXPECT_EQ(value, 4) << "Airbrush, the fourth item";
    release_dialog_popups(d);
}

} // namespace

namespace {

// The program's own popup item (item 14 of dialog 9100, wide: its menu opens over it at its top-left)
// opened by a press as the program's event loop sees it: the press hits the item, the item is tracked
// at once, and the press's release keeps the menu open for the choice.
struct ProgramPopupCase {
    // Its opening words also choose the input injected for the case, so rewording a text changes
    // what the test does.
    const char* how;
    int16_t start;
    int16_t want; // the value after tracking
    // False when the menu is left without a choice and also when the current item is chosen again.
    bool changed;
};

TEST_F(DialogUtilitiesTest, TheProgramsOwnPopupOpensItsMenuAtTheItemAndTakesTheChoice) {
    WindowPtr d = shown(9100);
    ASSERT_NE(d, nullptr);
    clear_dialog_popups(d);
    const ProgramPopupCase cases[] = {
        {"a click on the second row", 4, 2, true},
        {"Up twice skips the disabled third item, Return chooses", 4, 1, true},
        {"Escape closes the menu", 4, 4, false},
        {"a press outside closes the menu", 4, 4, false},
        {"the current item chosen again", 2, 2, false},
    };
    for (const auto& c : cases) {
        int16_t value = c.start;
        popup_item record;
        init_popup_item(&record, files.front(), d, 9100, 14, 15, 9101, nullptr, &value, nullptr, true, false);
        // No flags, so this popup has no native control, and track_popup_item opens the menu
        // itself.
        ASSERT_EQ(record.flags, 0) << "the program's own popup";
        const Rect box = record.item_rect;
        dialog_input::click_item(d, 14);
        const std::string how = c.how;
        // rfind with position 0 can match at the start only, so this asks whether the text begins
        // with the words.
        if (how.rfind("a click", 0) == 0) {
            // The first row starts one pixel below the item's top. One row height more is the
            // second row, and 9 pixels go well into it.
            dialog_input::click_at(
                d, Point{int16_t(box.top + 1 + popup_list_row_height + 9), int16_t(box.left + 30)});
        } else if (how.rfind("Up", 0) == 0) {
            // From item 4 the first Up passes the disabled item 3 and lights 2, the second lights
            // 1, and Return takes it.
            dialog_input::press_key(VK_UP, 0x1E);
            dialog_input::press_key(VK_UP, 0x1E);
            dialog_input::press_return();
        } else if (how.rfind("Escape", 0) == 0) {
            dialog_input::press_escape();
        } else if (how.rfind("a press outside", 0) == 0) {
            dialog_input::click_at(d, Point{int16_t(box.bottom + 40), int16_t(box.right - 5)});
        } else {
            // The same click on the second row as in the first case, but with 2 as the starting
            // value, so nothing changes.
            dialog_input::click_at(
                d, Point{int16_t(box.top + 1 + popup_list_row_height + 9), int16_t(box.left + 30)});
        }
        bool tracked = false, changed = false;
        event_record e;
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            int16_t item = 0;
            if (e.kind == update_event && event_window(e) != d) {
                begin_window_update(event_window(e));
                end_window_update(event_window(e));
                continue;
            }
            // Tracking starts inside the event loop, while the rest of the injected input still
            // waits, and takes that input as its own. The flag keeps a later hit of item 14 from
            // opening the menu a second time.
            if (dialog_select(&e, d, &item) && item == 14 && !tracked) {
                tracked = true;
                changed = track_popup_item(&record);
                if (how.rfind("Up", 0) == 0) {
                    // The last frame shown holds the menu open over the item, its first row lit.
                    const POINT at = dialog_input::screen_point(d, Point{box.top, box.left});
                    // Four rows of the menu with a margin of 4 pixels above and to the left and a
                    // little more below, in screen coordinates.
                    const Rect shot{int16_t(at.y - 4), int16_t(at.x - 4),
                                    int16_t(at.y + 4 * popup_list_row_height + 8), int16_t(at.x + 200)};
                    EXPECT_FALSE(
                        dialog_input::write_screen_png(shot, "dialog_program_popup_open.png").empty());
                }
            }
        }
        EXPECT_TRUE(tracked) << c.how;
        EXPECT_EQ(changed, c.changed) << c.how;
        EXPECT_EQ(value, c.want) << c.how;
        // The check mark has to follow the value, or stay where it was when nothing was chosen.
        EXPECT_EQ(get_menu_item_mark(record.menu, c.want), kCheckMark) << c.how;
        if (c.want != c.start) {
            EXPECT_EQ(get_menu_item_mark(record.menu, c.start), 0) << c.how;
        }
        release_dialog_popups(d);
    }
}

TEST_F(DialogUtilitiesTest, TrackPopupMenuAnswersTheMenuIdAndItemAndStaysOnTheScreen) {
    MenuHandle menu = load_menu(9101);
    ASSERT_NE(menu, nullptr);
    // The menu is put among the pop-up menus, not on the menu bar, before it is tracked.
    insert_menu(menu, kHierarchicalMenu);
    // Opened near the bottom right corner by a press there, the list moves up and left onto the screen:
    // the press's release keeps it open, and its last row is under a point 10 pixels above the bottom.
    display::inject_mouse_move(1270, 995, 0, 0);
    display::inject_mouse_down(1270, 995, display::button_left, 0);
    event_record e;
    // Takes the press out of the queue, so tracking begins as it would after the program has seen
    // it, with the button still down.
    while (wait_next_event(every_event, &e, 0, nullptr)) {
    }
    // Injected after the queue was emptied, so the release and the click that chooses are left for
    // track_popup_menu to read.
    display::inject_mouse_up(1270, 995, display::button_left, 0);
    display::inject_mouse_down(1270, 990, display::button_left, 0);
    display::inject_mouse_up(1270, 990, display::button_left, 0);
    // The answer holds the menu's id in its upper 16 bits and the item in the lower: 9101 * 65536
    // + 4 = 596443140. The position is given vertical first, 995 then 1270, the other way round
    // from the injected mouse points.
    EXPECT_EQ(track_popup_menu(menu, 995, 1270, 1), (int32_t(9101) << 16) | 4);
    // A null menu answers 0 at once, without waiting for input; none is pending here.
    EXPECT_EQ(track_popup_menu(nullptr, 10, 10, 1), 0);
    dialog_input::press_escape();
    // With no choice the whole answer is 0, menu id included, so callers can test it as one
    // number.
    EXPECT_EQ(track_popup_menu(menu, 100, 100, 2), 0) << "Escape chooses nothing";
}

} // namespace
