// The window layer's dialogs: templates and item lists from resources (damaged ones refused), items by
// number, hidden and disabled items, the text field, and dialogs run modally from injected clicks and keys.
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/evt_fixture.h"
#include "support/dialog_input.h"

#include <unistd.h>

#include <functional>
#include <string>

namespace {

// Turns the length-prefixed text the layer returns into a std::string, so that tests can compare
// it with plain literals.
std::string item_text(WindowPtr dialog, int16_t item) {
    Str255 text;
    get_dialog_item_text(dialog, item, text);
    return pstring_text(text);
}

// Compiles the test resources into a file for each test and keeps it open while the test runs,
// because the dialogs and the menu are loaded from it by number.
struct DialogTest : evt_test::LayerFixture {
    int16_t file = -1;
    std::string path;
    MenuHandle brush_menu = nullptr;

    void SetUp() override {
        evt_test::LayerFixture::SetUp();
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's file.
        path = "/tmp/dialogs_test_" + std::to_string(getpid()) + ".rsr";
        ASSERT_TRUE(dialog_input::compile_resources(
            std::string(GESSARY_TEST_DATA) + "/resources/dialog_tests.r", path));
        file = open_resource_file_path(path, fsRdPerm);
        ASSERT_NE(file, -1);
        brush_menu = load_menu(9101);
        insert_menu(brush_menu, kHierarchicalMenu);
    }
    void TearDown() override {
        // Takes the head of the window list until none is left, so each pass must remove a window.
        // close_dialog leaves a plain window alone, and without the dispose_window branch such a
        // window would keep this loop going for ever.
        while (WindowPtr w = get_window_list()) {
            if (is_dialog_window(w))
                close_dialog(w);
            else
                dispose_window(w);
        }
        // Menus go after the windows, since a dialog's pop-up item may still refer to brush_menu.
        free_all_menus();
        close_resource_file(file);
        std::remove(path.c_str());
        evt_test::LayerFixture::TearDown();
    }

    // Loading leaves the dialog hidden, so it is shown and activated here. The events this causes
    // are drained before returning, so a later pump() reports the hits of the test's own input.
    // Returns null if the dialog can't be loaded.
    WindowPtr shown_dialog(int16_t id) {
        WindowPtr d = load_dialog(id, nullptr, window_in_front());
        if (!d) return nullptr;
        show_window(d);
        activate_window(d);
        pump();
        return d;
    }

    // Hands every pending event to the layer's dialog handling; the items hit, in order.
    static std::vector<int16_t> pump() {
        std::vector<int16_t> hits;
        event_record e;
        // With a wait of 0 the call comes back at once when nothing is pending, which ends the
        // loop.
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            WindowPtr d = nullptr;
            int16_t item = 0;
            if (is_dialog_event(&e)) {
                // An event can belong to a dialog without hitting an item, as a key typed into no
                // field does. Only a true result adds to the hits, and the dialog it names is not
                // kept.
                if (handle_dialog_event(&e, &d, &item)) hits.push_back(item);
            } else if (e.kind == update_event) {
                // Updates of windows that are no dialogs are answered with an empty begin and end
                // pair; nothing is drawn for them.
                begin_window_update(event_window(e));
                end_window_update(event_window(e));
            }
        }
        return hits;
    }
};

TEST_F(DialogTest, ItemsComeFromTheTemplatesItemListWithKindsBoxesAndTexts) {
    WindowPtr d = load_dialog(9100, nullptr, window_in_front());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, dialog_window_kind);
    EXPECT_FALSE(d->visible) << "a dialog is loaded hidden";
    EXPECT_EQ(count_dialog_items(d), 15);
    Rect content{};
    get_window_bounds(d, window_bounds_content, &content);
    EXPECT_EQ(content.left, 200);
    EXPECT_EQ(content.bottom - content.top, 270);
    // Boxes are in the order top, left, bottom, right: OK, at {226, 340, 250, 420}, is 80 wide and
    // 24 high. The loop compares the top and right edges.
    const struct {
        int16_t item, kind;
        const char* text;
        Rect box;
    } cases[] = {
        {1, push_button_item, "OK", {226, 340, 250, 420}},
        {3, static_text_item, "Name:", {22, 20, 38, 90}},
        {4, edit_text_item, "Round 12", {22, 100, 38, 300}},
        {8, check_box_item, "Smooth edges", {88, 20, 106, 200}},
        {10, radio_button_item, "Hard tip", {112, 130, 130, 240}},
        {11, popup_control_item, "", {146, 100, 168, 260}},
        {13, edit_text_item | item_disabled, "locked", {88, 230, 104, 300}},
        {14, user_item, "", {184, 20, 210, 420}},
    };
    for (const auto& c : cases) {
        // Starts at -1, which is no expected kind, so an output left unwritten would show as a
        // failure.
        int16_t kind = -1;
        Handle h = nullptr;
        Rect box{};
        ASSERT_TRUE(get_dialog_item(d, c.item, &kind, &h, &box)) << c.item;
        EXPECT_EQ(kind, c.kind) << c.item;
        EXPECT_EQ(item_text(d, c.item), c.text) << c.item;
        EXPECT_EQ(box.top, c.box.top) << c.item;
        EXPECT_EQ(box.right, c.box.right) << c.item;
    }
    // Item 16 is one past the last of 15. The 7 put in beforehand shows that a failed lookup
    // writes 0 into kind, and the null arguments that the other outputs may be left out.
    int16_t kind = 7;
    EXPECT_FALSE(get_dialog_item(d, 16, &kind, nullptr, nullptr));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(get_dialog_popup_value(d, 11), 1);
    // The edit index counts from 0 while item numbers count from 1, so item 4 has index 3. It is
    // -1 when no field is current.
    EXPECT_EQ(get_dialog_edit_index(d), 3) << "the first edit field is current";
}

TEST_F(DialogTest, MissingOrDamagedTemplatesAndItemListsGiveNoDialog) {
    const struct {
        int16_t id;
        const char* why;
    } cases[] = {{9999, "no template"},
                 {9120, "the item list is missing"},
                 {9121, "the item list is cut inside an item"},
                 {9122, "the template is cut before its item list"},
                 {9123, "an item's text runs past the list"}};
    for (const auto& c : cases) {
        EXPECT_EQ(load_dialog(c.id, nullptr, window_in_front()), nullptr) << c.why;
        // The fixture opens no windows itself, so an empty list shows that a load that failed part
        // way also removed the window it may have made.
        EXPECT_EQ(get_window_list(), nullptr) << c.why << ": nothing is left behind";
    }
}

TEST_F(DialogTest, HiddenItemsMoveRightAndDisabledOnesTakeNoPress) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    hide_dialog_item(d, 8);
    Rect box{};
    get_dialog_item(d, 8, nullptr, nullptr, &box);
    // Hiding doesn't change the item's size or forget its place: the left edge moves from 20 to 20
    // + hidden_item_shift, and showing takes the same shift off again.
    EXPECT_EQ(box.left, 20 + hidden_item_shift);
    EXPECT_FALSE(dialog_item_control(d, 8)->visible);
    show_dialog_item(d, 8);
    get_dialog_item(d, 8, nullptr, nullptr, &box);
    EXPECT_EQ(box.left, 20);

    set_dialog_item_enabled(d, 1, false);
    dialog_input::click_item(d, 1);
    // Item 13 is disabled by its template and item 1 by the call above, so both ways of disabling
    // are covered.
    dialog_input::click_item(d, 13);
    EXPECT_TRUE(pump().empty()) << "a disabled button and a disabled field are not hit";
    set_dialog_item_enabled(d, 1, true);
    dialog_input::click_item(d, 1);
    dialog_input::click_item(d, 8);
    // Both clicks were queued before this one pump, which reports them in the order they were
    // made.
    EXPECT_EQ(pump(), (std::vector<int16_t>{1, 8}));
}

// Input is queued first and handled by a single pump(). "Flat 8" goes into item 4, the tab moves
// to item 6 for "25", and the next tab wraps round to item 4. Tabbing into a field selects its
// text, so "Fan" replaces "Flat 8" instead of being added to it.
TEST_F(DialogTest, TypingEditsTheCurrentFieldAndTabSkipsHiddenAndDisabledFields) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    hide_dialog_item(d, 7);
    // The first field starts with all its text selected: typing replaces it.
    dialog_input::type_text("Flat 8");
    dialog_input::press_tab();
    dialog_input::type_text("25");
    dialog_input::press_tab(); // past the hidden 7 and the disabled 13, back to 4
    dialog_input::type_text("Fan");
    pump();
    EXPECT_EQ(item_text(d, 4), "Fan");
    EXPECT_EQ(item_text(d, 6), "25");
    // The text of item 7 really is the word "hidden"; it shows that no key reached the field while
    // it was out of view.
    EXPECT_EQ(item_text(d, 7), "hidden");
    EXPECT_EQ(item_text(d, 13), "locked");
}

TEST_F(DialogTest, ClicksPlaceTheCaretAndShiftClickExtendsTheSelection) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    Rect box{};
    get_dialog_item(d, 4, nullptr, nullptr, &box);
    const int16_t mid = int16_t((box.top + box.bottom) / 2);
    // One pixel inside the left edge is before the first character, so the caret lands at offset
    // 0.
    dialog_input::click_at(d, Point{mid, int16_t(box.left + 1)});
    // This point lies beyond the end of the text, so the press counts as offset 8. With shift held
    // the start stays at 0 and the selection covers everything.
    dialog_input::click_at(d, Point{mid, int16_t(box.right - 2)}, display::modifier_shift);
    EXPECT_EQ(pump(), (std::vector<int16_t>{4, 4}));
    const dialog_text_field* f = get_dialog_text_field(d);
    EXPECT_EQ(f->selection_start, 0);
    EXPECT_EQ(f->selection_end, 8) << "from the caret at the start to the end of \"Round 12\"";
    // With a selection, backspace removes the selection as a whole, leaving an empty field for
    // "Dab".
    dialog_input::press_key(VK_BACK, 8);
    dialog_input::type_text("Dab");
    pump();
    EXPECT_EQ(item_text(d, 4), "Dab");
    // Arrows move the caret; backspace and forward delete remove one character each side.
    dialog_input::press_key(VK_LEFT, 0x1C);
    dialog_input::press_key(VK_BACK, 8);
    dialog_input::press_key(VK_DELETE, 0x7F);
    pump();
    EXPECT_EQ(item_text(d, 4), "D");
}

TEST_F(DialogTest, ModalRunsEndOnReturnEscapeOrAClickAndADisabledOkIsNotChosen) {
    // Each case gives the input queued before the modal call and the item the call must return. 0
    // means that the input ran out with nothing hit, so the loop returns instead of waiting for
    // more.
    const struct {
        const char* how;
        bool ok_enabled;
        std::function<void(WindowPtr)> input;
        int16_t item;
    } cases[] = {
        {"Return", true, [](WindowPtr) { dialog_input::press_return(); }, 1},
        {"Escape", true, [](WindowPtr) { dialog_input::press_escape(); }, 2},
        {"Enter", true, [](WindowPtr) { dialog_input::press_key(VK_RETURN, 0x03); }, 1},
        {"a click on the check box", true, [](WindowPtr d) { dialog_input::click_item(d, 8); }, 8},
        {"Return with OK disabled goes to the current field", false,
         [](WindowPtr) { dialog_input::press_return(); }, 4},
        {"no input at all", true, [](WindowPtr) {}, 0},
        {"a click outside the dialog is refused", true,
         [](WindowPtr d) {
             // Negative coordinates lie above and to the left of the dialog's content. The press
             // gives no result of its own, and the loop goes on to the click on item 2.
             dialog_input::click_at(d, Point{-60, -60});
             dialog_input::click_item(d, 2);
         },
         2},
    };
    for (const auto& c : cases) {
        WindowPtr d = shown_dialog(9100);
        ASSERT_NE(d, nullptr);
        set_dialog_item_enabled(d, 1, c.ok_enabled);
        c.input(d);
        EXPECT_EQ(run_modal_dialog(nullptr), c.item) << c.how;
        // Holds for Return with OK disabled as well: the key is reported for field 4, yet it
        // doesn't replace the selected text there.
        EXPECT_EQ(item_text(d, 4), "Round 12") << c.how;
        close_dialog(d);
    }
}

// A press on a window behind a modal dialog is refused by the dialog's loop; it does not raise that window
// ahead of the loop either, so the keys that came with it still go to the dialog.
TEST_F(DialogTest, APressBehindAModalDialogLeavesItInFrontWithTheKeys) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    Rect dialog_box{};
    get_window_bounds(d, window_bounds_with_frame, &dialog_box);
    // Starts 40 pixels to the right of the dialog's frame, so the two windows don't overlap and
    // the press below lands on this window and not on the dialog.
    const Rect beside{int16_t(dialog_box.top + 20), int16_t(dialog_box.right + 40),
                      int16_t(dialog_box.top + 120), int16_t(dialog_box.right + 200)};
    // The length byte stands in a literal of its own because a hex escape takes in every hex digit
    // after it: joined up, the "B" and "e" of "Behind" would become part of the number.
    static const unsigned char kTitle[] = "\x06"
                                          "Behind";
    WindowPtr behind = new_window(&beside, kTitle, true, movable_dialog_definition, nullptr, false, nullptr);
    ASSERT_NE(behind, nullptr);
    // The dialog is brought back to the front and the events of the new window are drained, so the
    // test starts from a known order.
    activate_window(d);
    pump();
    ASSERT_EQ(get_front_window(), d);
    // Typed ahead of the press, as a user's keys and a stray click reach the loop together.
    dialog_input::press_key('X', 'x');
    dialog_input::click_at(behind, Point{30, 30});
    dialog_input::press_return();
    std::vector<int16_t> items;
    // Runs the dialog again after each result until OK (1) is chosen or the input runs out (0),
    // with a cap of 8 results so that a fault can't loop for ever. Here the key returns 4, the
    // refused press returns nothing of its own, and Return gives 1.
    for (int16_t item = -1; item != 0 && item != 1 && items.size() < 8;)
        items.push_back(item = run_modal_dialog(nullptr));
    EXPECT_EQ(items, (std::vector<int16_t>{4, 1})) << "the key in the field, the press refused, then Return";
    EXPECT_EQ(get_front_window(), d);
    EXPECT_NE(item_text(d, 4).find('x'), std::string::npos) << item_text(d, 4);
    dispose_window(behind);
}

TEST_F(DialogTest, TheNativePopupShowsItsMenusItemAndFollowsItsValue) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    set_dialog_popup(d, 11, brush_menu, 4);
    EXPECT_EQ(get_dialog_popup_value(d, 11), 4);
    // 9 is beyond the menu's last item, and the value stays within the menu, at 4.
    set_dialog_popup_value(d, 11, 9);
    EXPECT_EQ(get_dialog_popup_value(d, 11), 4) << "pinned to the menu's items";
    set_dialog_popup_value(d, 11, 2);
    EXPECT_EQ(get_dialog_popup_value(d, 11), 2);
    set_dialog_item_enabled(d, 11, false);
    // Disabling the item reaches its control too, which then takes the inactive highlight.
    EXPECT_EQ(get_control_highlight(dialog_item_control(d, 11)), control_inactive);
}

TEST_F(DialogTest, TheDialogIsDrawnInTheFrameAsAUserWouldExpect) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    set_dialog_popup(d, 11, brush_menu, 2);
    set_control_value(dialog_item_control(d, 8), 1);
    set_control_value(dialog_item_control(d, 9), 1);
    // A user item has no drawing of its own, so a procedure is passed in the place of the handle.
    // The null box leaves the item where it is.
    set_dialog_item(
        d, 14, user_item,
        [](WindowPtr, int16_t) {
            const Rect r{186, 24, 206, 416};
            // Paints the item as 392 bars one pixel wide, 416 - 24 being the width of r. Red
            // climbs from 0 at the left to 391 * 255 / 392 = 254 at the right, while green and
            // blue stay at 0x30 and 0x60.
            for (int16_t x = 0; x < 392; ++x) {
                set_fore_color24(uint32_t(x * 255 / 392) << 16 | 0x3060);
                const Rect bar{r.top, int16_t(r.left + x), r.bottom, int16_t(r.left + x + 1)};
                paint_rect(&bar);
            }
            // Puts the drawing colour back to black, so that what is drawn next doesn't take on
            // the last bar's colour.
            set_fore_color24(0);
        },
        nullptr);
    hide_dialog_item(d, 7);
    dialog_input::click_item(d, 6);
    dialog_input::type_text("25");
    pump();
    // Marks the whole window as needing to be drawn, so that the pump after it paints every item
    // in its final state before the pixels are read.
    invalidate_window_rect(d, &d->port_rect);
    pump();
    int width = 0, height = 0;
    const std::string png = dialog_input::write_window_png(d, "dialog_brush_settings.png");
    EXPECT_FALSE(png.empty());
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    const Point o = port_global_origin(d);
    // The frame covers the whole screen row by row, so the dialog's origin is added to turn its
    // coordinates into screen ones. The mask drops the alpha byte.
    auto at = [&](int h, int v) {
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(5, 5), 0xD4D0C8u) << "the dialog's face";
    EXPECT_EQ(at(150, 30), 0xFFFFFFu) << "inside the name field";
    // OK's box is {226, 340, 250, 420}, with bottom and right exclusive. This point is in its top
    // row, and the next one, (419, 249), is its last pixel at the bottom right.
    EXPECT_EQ(at(342, 226), 0xFFFFFFu) << "the OK button's lit edge";
    EXPECT_EQ(at(419, 249), 0x404040u) << "the OK button's dark edge";
}

} // namespace

namespace {

TEST_F(DialogTest, TheCaretBlinksEveryHalfSecondWhileTheFieldIsActive) {
    WindowPtr d = shown_dialog(9110);
    ASSERT_NE(d, nullptr);
    dialog_text_field* f = get_dialog_text_field(d);
    ASSERT_TRUE(f->active);
    // An empty selection, since the caret stands for a selection with equal ends.
    text_field_select(f, 2, 2);
    // The clock is set by hand, so the result doesn't hang on real time. With no time gone by at
    // 1000 the caret stays, 32 ticks later it goes off, and after another 32 it comes back.
    dar_input::set_ticks_for_testing(1000);
    f->caret_shown = true;
    f->caret_changed = 1000;
    idle_text_field(f);
    EXPECT_TRUE(f->caret_shown) << "too early";
    dar_input::set_ticks_for_testing(1032);
    idle_text_field(f);
    EXPECT_FALSE(f->caret_shown);
    dar_input::set_ticks_for_testing(1064);
    idle_text_field(f);
    EXPECT_TRUE(f->caret_shown);
    text_field_deactivate(f);
    dar_input::set_ticks_for_testing(1200);
    // Far more than one blink has gone by at 1200, yet idling doesn't bring the caret back once
    // the field is inactive.
    idle_text_field(f);
    EXPECT_FALSE(f->caret_shown) << "an inactive field shows no caret";
    idle_text_field(nullptr);
    // The clock is shared by the tests of the process, so leaving it fixed would stop time for
    // those that run later.
    dar_input::reset_ticks_for_testing();
}

TEST_F(DialogTest, ATextFieldHoldsAtMost255CharactersAndTypingPastThemIsRefused) {
    WindowPtr d = shown_dialog(9110);
    ASSERT_NE(d, nullptr);
    dialog_text_field* f = get_dialog_text_field(d);
    const std::string long_text(255, 'x');
    // One length byte and 255 characters. 255 is also the largest length that byte can hold, which
    // is why the field can't take more.
    std::vector<unsigned char> p(long_text.size() + 1);
    p[0] = 255;
    std::copy(long_text.begin(), long_text.end(), p.begin() + 1);
    set_dialog_item_text(d, 2, p.data());
    text_field_select(f, 255, 255);
    text_field_key(f, 'y', 0);
    EXPECT_EQ(item_text(d, 2), long_text);
    // Selecting one character frees its place: 255 - 1 + 1 is still 255, so the key is taken.
    text_field_select(f, 0, 1);
    text_field_key(f, 'y', 0);
    EXPECT_EQ(item_text(d, 2), "y" + long_text.substr(1)) << "a replaced selection makes room";
    // -5 becomes 0 and 9999 becomes 255, the length of the text.
    text_field_select(f, -5, 9999);
    EXPECT_EQ(f->selection_start, 0);
    EXPECT_EQ(f->selection_end, 255) << "offsets are pinned to the text";
}

// A letter typed with the command key held is a command, not text: the field keeps its text.
TEST_F(DialogTest, CommandChordsTypeNothingIntoATextField) {
    WindowPtr d = shown_dialog(9110);
    ASSERT_NE(d, nullptr);
    dialog_text_field* f = get_dialog_text_field(d);
    const unsigned char name[] = "\x04name";
    set_dialog_item_text(d, 2, name);
    // With all four characters selected, a key taken as text would replace the whole name, so even
    // one that slipped through would show.
    text_field_select(f, 0, 4);
    for (uint8_t ch : {uint8_t('a'), uint8_t('z'), uint8_t('q')})
        text_field_key(f, ch, command_key);
    EXPECT_EQ(item_text(d, 2), "name");
    text_field_key(f, 'x', shift_key);
    EXPECT_EQ(item_text(d, 2), "x") << "other modifiers still type";
}

} // namespace

namespace {

TEST_F(DialogTest, ADialogDisposedAsAWindowTakesItsItemsAndControlsWithIt) {
    WindowPtr d = load_dialog(9100, nullptr, window_in_front());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(next_control(d, nullptr), nullptr);
    // The address is kept as a number because the window is gone after the next call.
    // is_dialog_window has to answer from the address alone, without reading the block it pointed
    // to.
    const uintptr_t address = reinterpret_cast<uintptr_t>(d);
    dispose_window(d);
    EXPECT_FALSE(is_dialog_window(reinterpret_cast<WindowPtr>(address)));
    // A window made afterwards, wherever it lies, is no dialog.
    const Rect bounds{100, 100, 200, 200};
    // The new window may get the very address the dialog had. If the dialog's record had outlived
    // it, this plain window would be taken for a dialog with 15 items.
    WindowPtr plain = new_window(&bounds, nullptr, true, 1, window_in_front(), false, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(is_dialog_window(plain));
    EXPECT_EQ(count_dialog_items(plain), 0);
    EXPECT_EQ(next_control(plain, nullptr), nullptr);
    close_dialog(plain); // not a dialog: left alone
    EXPECT_EQ(get_window_list(), plain);
}

} // namespace

namespace {

TEST_F(DialogTest, SettingAnItemKeepsAControlsOwnHandleAndMovesTheControl) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    ControlHandle ok = dialog_item_control(d, 1);
    Handle stray = NewHandle(4);
    const Rect moved{10, 10, 34, 90};
    // For a control item only part of the call takes effect. The box moves and the disabled flag
    // is taken, but the item remains a push button with its own control, and the stray handle
    // stays the caller's to free.
    set_dialog_item(d, 1, static_text_item | item_disabled, stray, &moved);
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(d, 1, &kind, &handle, &box);
    EXPECT_EQ(kind, push_button_item | item_disabled);
    EXPECT_EQ(handle, reinterpret_cast<Handle>(ok));
    EXPECT_EQ(ok->bounds.left, 10);
    free_handle(stray);

    // A text item takes the handle given, the old one going back to the caller; the dialog frees the new
    // one with its items.
    Handle old_text = nullptr;
    // Fetched before the call that replaces it; afterwards the dialog holds the new handle and the
    // caller would have no way to reach the old one.
    get_dialog_item(d, 3, nullptr, &old_text, nullptr);
    // Starts empty: set_item_text gives the block the size its text needs.
    Handle text = NewHandle(0);
    set_item_text(text, reinterpret_cast<const unsigned char*>("\x03new"));
    set_dialog_item(d, 3, static_text_item, text, nullptr);
    EXPECT_EQ(item_text(d, 3), "new");
    free_handle(old_text);

    // The current field turned into a user item: no field is current, and keys type nothing.
    set_dialog_item(
        d, 4, user_item, [](WindowPtr, int16_t) {}, nullptr);
    EXPECT_EQ(get_dialog_edit_index(d), -1);
    // Handed straight to the dialog instead of going through the queue, so that both outputs can
    // be checked. The result is false as no item was hit, but the dialog that got the key is still
    // named.
    event_record key{key_down_event, 'a', 0, Point{}, 0};
    WindowPtr hit = nullptr;
    int16_t item = 0;
    EXPECT_FALSE(handle_dialog_event(&key, &hit, &item));
    EXPECT_EQ(hit, d);
    close_dialog(d);
}

} // namespace

namespace {

// The centre of a row of the list the pop-up item 11 opens below itself, in the dialog's coordinates.
Point list_row_centre(WindowPtr d, int16_t row) {
    Rect box{};
    get_dialog_item(d, 11, nullptr, nullptr, &box);
    // Rows count from 1, and the extra pixel steps past the list's top edge. Item 11's box is
    // {146, 100, 168, 260}, so row 1 starts at 169 and the centre is at 180 across.
    return Point{int16_t(box.bottom + 1 + (row - 1) * popup_list_row_height + popup_list_row_height / 2),
                 int16_t((box.left + box.right) / 2)};
}

TEST_F(DialogTest, APopupOpensItsListAndTakesTheItemClickedOrChosenByKeys) {
    // The pop-up starts at value 1 and row 3 of its menu is disabled. A choice reports item 11 as
    // hit, while closing the list without one reports nothing and keeps the value.
    const struct {
        const char* how;
        std::function<void(WindowPtr)> input;
        int16_t value;
        std::vector<int16_t> hits;
    } cases[] = {
        {"a click opens, a click on a row chooses",
         [](WindowPtr d) {
             dialog_input::click_item(d, 11);
             // Queued before the list is open. The list takes its input from the same queue, so
             // the second click is there for it once the first has opened it.
             dialog_input::click_at(d, list_row_centre(d, 4));
         },
         4,
         {11}},
        {"Down skips the disabled item, Return chooses",
         [](WindowPtr d) {
             dialog_input::click_item(d, 11);
             // The first Down goes from row 1 to 2 and the second passes over row 3 to 4, which
             // Return then takes.
             dialog_input::press_key(VK_DOWN, 0x1F);
             dialog_input::press_key(VK_DOWN, 0x1F);
             dialog_input::press_return();
         },
         4,
         {11}},
        {"Escape closes without a choice",
         [](WindowPtr d) {
             dialog_input::click_item(d, 11);
             dialog_input::press_key(VK_DOWN, 0x1F);
             dialog_input::press_escape();
         },
         1,
         {}},
        {"a disabled row is not chosen, a press outside closes",
         [](WindowPtr d) {
             dialog_input::click_item(d, 11);
             // The press on row 3 neither chooses nor closes, so the list is still open for the
             // press at (5, 5), which lies outside it.
             dialog_input::click_at(d, list_row_centre(d, 3));
             dialog_input::click_at(d, Point{5, 5});
         },
         1,
         {}},
    };
    for (const auto& c : cases) {
        WindowPtr d = shown_dialog(9100);
        ASSERT_NE(d, nullptr);
        c.input(d);
        EXPECT_EQ(pump(), c.hits) << c.how;
        EXPECT_EQ(get_dialog_popup_value(d, 11), c.value) << c.how;
        // The open list is a window of its own, so finding the dialog at the head again shows that
        // it was removed.
        EXPECT_EQ(get_window_list(), d) << c.how << ": the list is gone";
        close_dialog(d);
    }
}

TEST_F(DialogTest, TheOpenPopupListIsDrawnBelowItsItem) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    dialog_input::click_item(d, 11);
    dialog_input::press_key(VK_DOWN, 0x1F);
    EXPECT_TRUE(pump().empty()) << "the list closes when the input runs out, with nothing chosen";
    // The last frame shown still holds the open list, the second row lit.
    int width = 0, height = 0;
    // Read without pumping again, because a further pump could redraw the dialog over the list.
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    const Point o = port_global_origin(d);
    const Point row2 = list_row_centre(d, 2);
    auto at = [&](Point p) {
        // Samples 40 pixels to the right of the row's centre, at 220 across, to meet the row's
        // background and not its text.
        return frame[size_t(o.v + p.v) * size_t(width) + size_t(o.h + p.h + 40)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(row2), 0x0A246Au) << "the lit row";
    EXPECT_EQ(at(list_row_centre(d, 4)), 0xFFFFFFu) << "an unlit row";
    Rect shot{};
    get_window_bounds(d, window_bounds_with_frame, &shot);
    shot.bottom = int16_t(shot.bottom + 30);
    EXPECT_FALSE(dialog_input::write_screen_png(shot, "dialog_popup_open.png").empty());
}

} // namespace

namespace {

TEST_F(DialogTest, ALongTextScrollsSoThatTheCaretStaysInItsField) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    // Fetched while item 4 is current but used below for item 6: the dialog has one text field
    // record, which follows whichever field is current.
    dialog_text_field* f = get_dialog_text_field(d);
    dialog_input::press_tab(); // the size field, 60 pixels wide
    dialog_input::type_text("1234567890123456789012345");
    pump();
    EXPECT_EQ(item_text(d, 6), "1234567890123456789012345");
    // 25 characters don't fit into 60 pixels, and the caret is behind the last one, so the text
    // has to move left to keep it in view.
    EXPECT_GT(f->scroll, 0) << "the start scrolled out at the left";
    dialog_input::press_key(VK_UP, 0x1E); // to the start
    pump();
    EXPECT_EQ(f->selection_end, 0);
    EXPECT_EQ(f->scroll, 0);
}

} // namespace

namespace {

// A password field: a bullet for each character whatever it is, the caret and presses counted in
// bullets, and a double-click that selects the whole text rather than a word of it.
TEST_F(DialogTest, ASecretFieldShowsABulletForEachCharacter) {
    WindowPtr d = shown_dialog(9100);
    ASSERT_NE(d, nullptr);
    hide_dialog_item(d, 7);
    set_dialog_item_secret(d, 6, true);
    EXPECT_TRUE(dialog_item_secret(d, 6));
    EXPECT_FALSE(dialog_item_secret(d, 4));
    set_dialog_item_secret(d, 2, true); // not an edit text: nothing changes
    EXPECT_FALSE(dialog_item_secret(d, 2));
    Rect box{};
    get_dialog_item(d, 6, nullptr, nullptr, &box);
    Rect content{};
    get_window_bounds(d, window_bounds_content, &content);
    const int columns = content.right - content.left;
    // Time stands still while the pictures are taken, so differences between them come from the
    // text and not from a blink.
    dar_input::set_ticks_for_testing(1000);
    // The field's pixels as drawn with the dialog's other field current.
    auto field_pixels = [&](const std::string& text) {
        Str255 p;
        set_pstring(p, text);
        set_dialog_item_text(d, 6, p);
        // Making item 4 current takes the caret and the selection out of item 6, where they would
        // otherwise be among the pixels compared.
        dialog_input::click_item(d, 4);
        pump();
        invalidate_window_rect(d, &d->port_rect);
        pump();
        // The content comes row by row, columns pixels to a row, and the loops cut out the field's
        // box. at() throws if the box reaches outside the picture.
        const std::vector<uint32_t> all = window_png::window_content(d);
        std::vector<uint32_t> pixels;
        for (int v = box.top; v < box.bottom; ++v)
            for (int h = box.left; h < box.right; ++h)
                pixels.push_back(all.at(size_t(v) * size_t(columns) + size_t(h)));
        return pixels;
    };
    const std::vector<uint32_t> wide = field_pixels("WM@#");
    // Four narrow characters against four wide ones: the pixels can match only if neither the
    // shapes nor the widths of the characters have an effect.
    EXPECT_EQ(field_pixels("il.,"), wide) << "the characters never show";
    EXPECT_NE(field_pixels("il."), wide) << "their count does";
    EXPECT_EQ(item_text(d, 6), "il.") << "the text itself is kept";
    set_dialog_item_secret(d, 6, false);
    EXPECT_NE(field_pixels("WM@#"), wide) << "the same text shown as itself";
    set_dialog_item_secret(d, 6, true);
    (void)field_pixels("WM@#");
    EXPECT_FALSE(dialog_input::write_window_png(d, "dialog_secret_field.png").empty());

    // Presses land between bullets, whatever the characters' own widths.
    dar_input::set_ticks_for_testing(2000);
    // The text starts 2 pixels inside the box and a bullet is 8 wide, so this is one pixel into
    // the third bullet and the caret goes to offset 2.
    dialog_input::click_at(d, Point{int16_t((box.top + box.bottom) / 2), int16_t(box.left + 2 + 8 * 2 + 1)});
    pump();
    const dialog_text_field* f = get_dialog_text_field(d);
    ASSERT_EQ(get_dialog_edit_index(d), 5);
    EXPECT_TRUE(f->secret);
    EXPECT_EQ(f->selection_start, 2);
    EXPECT_EQ(f->selection_end, 2);
    // The same place at the same tick, which makes this press the second half of a double-click.
    dialog_input::click_at(d, Point{int16_t((box.top + box.bottom) / 2), int16_t(box.left + 2 + 8 * 2 + 1)});
    pump();
    EXPECT_EQ(f->selection_start, 0) << "a double-click selects the whole password";
    EXPECT_EQ(f->selection_end, 4);
    dar_input::reset_ticks_for_testing();
}

} // namespace
