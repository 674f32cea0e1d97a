// The script list's rows of a library script: scrolling to a row, opening rows and selecting them through
// the marks kept in the stored token headers, and the recorded length that ends the list of a script
// still being recorded.
#include "script_list_fixture.h"

#include "Platform/DAR32_14/dar_controls.h"

#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/script_list_drawing.h"
#include "Scripts/script_element_procs.h"
#include "Palettes/palette_obj.h"
#include "Controls/alerts.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_playback.h"
#include "Controls/window_record.h"
#include "support/layer_frame.h"

namespace {

using namespace script_list_test;

class ScriptListView : public ScriptListLibraryTest {
  protected:
    void SetUp() override {
        ScriptListLibraryTest::SetUp();
        visible_rows = 8;
    }

    // The bytes stored as the listed script.
    int16_t list(const Bytes& script) {
        listed_script = store(script);
        return listed_script;
    }
    Bytes stored() { return ScriptListLibraryTest::stored(listed_script); }
};

// Four commands: one without parameters, one with four short values, a value token and one with two
// long values.
Bytes four_commands() {
    return join({header(132, 0, 8),
                 header(54, 0, 16),
                 {0, 1, 0, 2, 0, 3, 0, 4},
                 header(263, 0, 10),
                 {0, 3},
                 header(105, 0, 16),
                 {0, 0, 0, 5, 0, 0, 0, 6}});
}

TEST_F(ScriptListView, ScrollingToARowMakesItTheMiddleRow) {
    Bytes script;
    for (int i = 0; i < 30; ++i) {
        const Bytes h = header(132, 0, 8);
        script.insert(script.end(), h.begin(), h.end());
    }
    list(script);
    ASSERT_EQ(total_script_list_rows(), 30);
    struct row {
        int32_t first_before, row, first_after;
        bool scrolled;
    } rows[] = {{0, 25, 21, true}, {0, 28, 22, true}, {20, 2, 0, true},
                {0, 12, 8, true},  {0, 7, 0, false},  {21, 21, 21, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.row);
        first_visible_row = r.first_before;
        EXPECT_EQ(scroll_script_list_to_row(r.row), r.scrolled);
        EXPECT_EQ(first_visible_row, r.first_after);
    }
    int32_t min = -1, value = -1, page = -1, max = -1;
    script_list_scroll_metrics(&min, &value, &page, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(value, 21);
    EXPECT_EQ(page, 8);
    EXPECT_EQ(max, 30);
    // A taller list shows more rows; the first row moves up so that the rows still fill it.
    resize_script_list(20 * 12 + 1);
    EXPECT_EQ(visible_rows, 12);
    EXPECT_EQ(first_visible_row, 18);
}

// Opening a command adds its parameter rows below it; the mark is bit 15 of the token's stored extra
// field and nothing else of the script changes.
TEST_F(ScriptListView, OpeningARowListsItsParametersAndMarksTheToken) {
    const Bytes script = four_commands();
    list(script);
    ASSERT_EQ(total_script_list_rows(), 4);
    EXPECT_TRUE(toggle_script_list_row(1));
    EXPECT_EQ(total_script_list_rows(), 8);
    Bytes expected = script;
    expected[8 + 2] = 0x80;
    EXPECT_EQ(stored(), expected);
    // The value row of the opened command lies one below; the last command is row 7 now.
    EXPECT_TRUE(toggle_script_list_row(7));
    EXPECT_EQ(total_script_list_rows(), 10);
    // A parameter row carries no marks.
    EXPECT_FALSE(toggle_script_list_row(2));
    EXPECT_FALSE(select_script_list_row(3));
    EXPECT_EQ(total_script_list_rows(), 10);
    EXPECT_TRUE(toggle_script_list_row(1));
    EXPECT_EQ(total_script_list_rows(), 6);
    expected[8 + 2] = 0;
    expected[34 + 2] = 0x80;
    EXPECT_EQ(stored(), expected);
    // Rows past the end, and no listed script, change nothing.
    EXPECT_FALSE(toggle_script_list_row(40));
    listed_script = -1;
    EXPECT_FALSE(toggle_script_list_row(0));
    EXPECT_EQ(total_script_list_rows(), 0);
}

TEST_F(ScriptListView, SelectedRowsAreFoundAndCleared) {
    list(four_commands());
    int32_t count = -1, first_row = -1, first_position = -1;
    EXPECT_FALSE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(select_script_list_row(2));
    EXPECT_TRUE(select_script_list_row(3));
    // Selecting a selected row leaves it selected.
    EXPECT_TRUE(select_script_list_row(3));
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first_row, 2);
    EXPECT_EQ(first_position, 24);
    refresh_script_list(true);
    EXPECT_EQ(has_selection, 1);

    select_all_script_list_rows();
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(first_row, 0);
    EXPECT_EQ(first_position, 0);
    EXPECT_EQ(has_selection, 1);

    deselect_all_script_list_rows();
    EXPECT_FALSE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(has_selection, 0);
    EXPECT_EQ(stored(), four_commands());
}

// A script still being recorded is listed up to the length it had when it was listed.
TEST_F(ScriptListView, TheRecordedLengthEndsTheList) {
    list(four_commands());
    recorded_length = 24;
    EXPECT_EQ(total_script_list_rows(), 2);
    recorded_length = 0;
    EXPECT_EQ(total_script_list_rows(), 4);
}

// A paused playback lists the playing script and marks the row of the next token to play; the next pause
// moves the mark on, and rows the user selected keep theirs.
TEST_F(ScriptListView, APausedPlaybackMarksTheNextRow) {
    const Bytes script = four_commands();
    const int16_t entry = list(script);
    listed_script = -1;
    script_session* played = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
    ASSERT_NE(played, nullptr);
    playback_node node{};
    node.session = played;
    node.chain_kind = chain_kind_script;
    playback_stack = &node;

    ASSERT_TRUE(session_set_position(played, 8));
    follow_playback();
    EXPECT_EQ(listed_script, entry);
    EXPECT_EQ(highlighted_row, 1);
    int32_t count = 0, first_row = 0, first_position = 0;
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first_row, 1);

    ASSERT_TRUE(select_script_list_row(3));
    // The value token's row is next.
    ASSERT_TRUE(session_set_position(played, 24));
    follow_playback();
    EXPECT_EQ(highlighted_row, 2);
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first_row, 2);
    EXPECT_EQ(first_position, 24);

    playback_stack = nullptr;
    release_session_data(played);
    EXPECT_EQ(dispose_session(played), noErr);
    // Without a playback nothing changes.
    follow_playback();
    EXPECT_EQ(highlighted_row, 2);
}

// The list drawn into a window of the headless presenter, and pressed on there.
class ScriptListDrawing : public ScriptListView {
  protected:
    void SetUp() override {
        // The fixture's window layer runs on a headless display, with input passed to the layer.
        ScriptListView::SetUp();
        const Rect bounds{60, 40, int16_t(60 + kHeight), int16_t(40 + kWidth)};
        const unsigned char title[] = "\x06Script";
        window_ = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
        ASSERT_NE(window_, nullptr);
        set_port(window_);
        forget_script_list_press();
        // The names the list shows, in the test's script file.
        add_string_list(22, {{54, "playback_reference_rectangle"},
                             {105, "start_random"},
                             {132, "is_gessary_3"},
                             {263, "script_version_number"}});
        add_string_list(
            24, {{82, "top"}, {83, "left"}, {84, "bottom"}, {85, "right"}, {246, "seed"}, {446, "version"}});
    }
    // A string list of the given items (the others empty) in the test's script file.
    void add_string_list(int16_t id, const std::vector<std::pair<int, std::string>>& items) {
        const int count = items.back().first;
        Bytes data{uint8_t(count >> 8), uint8_t(count)};
        for (int i = 1; i <= count; ++i) {
            std::string text;
            for (const auto& [index, t] : items)
                if (index == i) text = t;
            data.push_back(uint8_t(text.size()));
            data.insert(data.end(), text.begin(), text.end());
        }
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        Handle h = NewHandle(int32_t(data.size()));
        ASSERT_NE(h, nullptr);
        std::memcpy(*h, data.data(), data.size());
        const unsigned char name[] = "\x00";
        AddResource(h, four_cc("STR#"), id, name);
        write_resource(h);
        release_resource(h);
        set_current_resource_file(saved);
    }
    void TearDown() override {
        set_port(nullptr);
        // The window's controls (the list's scroll bar) are the caller's to let go.
        kill_controls(window_);
        dispose_window(window_);
        ScriptListView::TearDown();
    }
    void draw() {
        set_port(window_);
        draw_script_list_area(&area_);
        win32_present();
    }
    // The presenter's pixel at a local point of the window.
    uint32_t pixel(int16_t h, int16_t v) {
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point origin = port_global_origin(window_);
        return frame[size_t(origin.v + v) * size_t(width) + size_t(origin.h + h)] & 0xFFFFFF;
    }
    // The part of the list's scroll bar at a local point of the window.
    int16_t find_bar_part(int16_t h, int16_t v) {
        ControlHandle c = nullptr;
        return find_control(Point{v, h}, window_, &c);
    }
    // A click at a local point, let go at another, injected; the press is taken from the queue and handed
    // to the list as its palette does, the rest stays queued for the bar to follow.
    bool click(int16_t h, int16_t v, int16_t release_h, int16_t release_v) {
        const Point origin = port_global_origin(window_);
        display::inject_mouse_move(origin.h + h, origin.v + v);
        display::inject_mouse_down(origin.h + h, origin.v + v);
        if (release_h != h || release_v != v)
            display::inject_mouse_move(origin.h + release_h, origin.v + release_v, display::button_left);
        display::inject_mouse_up(origin.h + release_h, origin.v + release_v);
        event_record e{};
        for (int tries = 0; tries < 50 && e.kind != mouse_down_event; ++tries)
            if (!get_next_event(event_mask(mouse_down_event), &e)) e.kind = null_event;
        if (e.kind != mouse_down_event) return false;
        set_port(window_);
        Point local = e.where;
        global_to_local(&local);
        return script_list_press(&area_, local, e.modifiers, e.when);
    }
    bool press(int16_t h, int16_t v, uint16_t modifiers = 0, uint32_t when = 1000) {
        return script_list_press(&area_, Point{v, h}, modifiers, when);
    }
    std::vector<int32_t> selected_rows() {
        g_selected.clear();
        walk_listed_script(
            [](const param_description* row, int16_t number) {
                if (row->flags & param_row_selected) g_selected.push_back(number);
                return true;
            },
            false);
        return g_selected;
    }
    static constexpr int16_t kWidth = 260, kHeight = 8 * kScriptListRowHeight + 1;
    const Rect area_{0, 0, kHeight, kWidth};
    WindowPtr window_ = nullptr;
    static inline std::vector<int32_t> g_selected;
};

// Rows are framed white rows, a selected one filled with the highlight colour; a command with parameters
// and every value row carry a triangle; a separator closes the rows when they do not fill the list. The
// drawing is written as script_list.png in the build folder.
TEST_F(ScriptListDrawing, RowsShowTheirMarksAndTheListIsWrittenAsAPicture) {
    Bytes script = four_commands();
    script[8 + 2] = 0xC0; // opcode 54 opened and selected
    list(script);
    ASSERT_EQ(total_script_list_rows(), 8);
    visible_rows = 8;
    first_visible_row = 0;
    draw();
    const uint32_t highlight = [] {
        const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
    }();
    // Row 1 (opcode 54) is selected: filled with the highlight, framed in grey, up to the scroll bar that
    // takes the list's right edge.
    EXPECT_EQ(pixel(kWidth - 26, kScriptListRowHeight + 3), highlight);
    EXPECT_EQ(pixel(kWidth - 26, kScriptListRowHeight), 0x999999u);
    EXPECT_NE(pixel(kWidth - 8, kScriptListRowHeight + 3), highlight);
    // Row 0 is white; its command has no parameters and no triangle.
    EXPECT_EQ(pixel(8, kScriptListRowHeight / 2), 0xFFFFFFu);
    // Row 1's triangle is drawn left of its name.
    bool triangle = false;
    for (int16_t h = 2; h < 14; ++h)
        for (int16_t v = kScriptListRowHeight + 4; v < 2 * kScriptListRowHeight - 4; ++v)
            triangle = triangle || pixel(h, v) == 0x666666u;
    EXPECT_TRUE(triangle);
    // Every row's text was read: the parameter rows show their values.
    g_selected.clear();
    static std::vector<std::string> texts;
    texts.clear();
    walk_listed_script(
        [](const param_description* row, int16_t) {
            Str255 text{};
            script_list_row_text(row, param_walk_session(), text);
            texts.push_back(pstring_text(text));
            return true;
        },
        false);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "playback_reference_rectangle");
    const char* const sides[] = {"top 1", "left 2", "bottom 3", "right 4"};
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(texts[i], sides[i - 2]);
    // Seven rows shown of eight visible ones: the separator lies under the last.
    list(four_commands());
    draw();
    EXPECT_EQ(pixel(kWidth / 2, 3 * kScriptListRowHeight), 0x999999u);
    EXPECT_EQ(pixel(kWidth / 2, 3 * kScriptListRowHeight + 5), 0xFFFFFFu);
    // The picture of the opened list, for a person to look at.
    list(script);
    draw();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    const Point origin = port_global_origin(window_);
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/script_list.png";
    EXPECT_TRUE(display::write_png_file(path, frame + size_t(origin.v) * size_t(width) + size_t(origin.h),
                                        kWidth, kHeight, width))
        << path;
}

// The list's scroll bar, pressed by injected clicks as a user does on a script longer than the list: the
// arrows step one row, the page parts a list's height less one row, the thumb dragged to the end shows the
// last page; presses beyond the ends change nothing. The bar follows the first row shown.
TEST_F(ScriptListDrawing, TheScrollBarTakesInjectedClicks) {
    Bytes script;
    for (int i = 0; i < 30; ++i) {
        const Bytes h = header(132, 0, 8);
        script.insert(script.end(), h.begin(), h.end());
    }
    list(script);
    ASSERT_EQ(total_script_list_rows(), 30);
    first_visible_row = 0;
    draw();
    ControlHandle bar = nullptr;
    for (ControlHandle c = next_control(window_, nullptr); c && !bar; c = next_control(window_, c))
        if (get_control_maximum(c) > 0) bar = c;
    ASSERT_NE(bar, nullptr) << "the list draws no scroll bar";
    EXPECT_EQ(get_control_maximum(bar), 30 - visible_rows);
    const int16_t h = int16_t(kWidth - 8);
    ASSERT_EQ(find_bar_part(h, 4), in_up_button);
    ASSERT_EQ(find_bar_part(h, int16_t(kHeight - 5)), in_down_button);
    const int16_t last = int16_t(30 - visible_rows);
    const int16_t page = int16_t(visible_rows - 1);
    struct step {
        const char* what;
        int16_t v;
        int32_t first_after;
    } steps[] = {
        {"up at the top", 4, 0},
        {"down arrow", int16_t(kHeight - 5), 1},
        {"down arrow again", int16_t(kHeight - 5), 2},
        {"page down", int16_t(kHeight - 24), 2 + page},
        {"up arrow", 4, 1 + page},
        {"page up", 20, 1},
        {"page up within the first page", 20, 0},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.what);
        EXPECT_TRUE(click(h, st.v, h, st.v));
        EXPECT_EQ(first_visible_row, st.first_after);
        EXPECT_EQ(get_control_value(bar), st.first_after);
    }
    // The thumb dragged to the bottom of the bar shows the last page; then down does nothing more.
    int16_t thumb = -1;
    for (int16_t v = 0; v < kHeight && thumb < 0; ++v)
        if (find_bar_part(h, v) == in_thumb) thumb = v;
    ASSERT_GE(thumb, 0);
    EXPECT_TRUE(click(h, int16_t(thumb + 2), h, int16_t(kHeight + 40)));
    EXPECT_EQ(first_visible_row, last);
    EXPECT_TRUE(click(h, int16_t(kHeight - 5), h, int16_t(kHeight - 5)));
    EXPECT_EQ(first_visible_row, last);
    // Presses on rows still select them: the bar takes only its own strip.
    EXPECT_TRUE(press(int16_t(kWidth / 2), kScriptListRowHeight / 2, 0, 50000));
    EXPECT_EQ(selected_rows(), (std::vector<int32_t>{last}));
}

// Presses select one row, extend with shift, open a command with its triangle and clear the selection
// below the last row; a double click on a value row edits the value in the stored script.
TEST_F(ScriptListDrawing, PressesSelectOpenAndEdit) {
    list(four_commands());
    ASSERT_EQ(total_script_list_rows(), 4);
    const int16_t h = kWidth / 2;
    auto row_v = [](int32_t row) { return int16_t(row * kScriptListRowHeight + kScriptListRowHeight / 2); };
    EXPECT_TRUE(press(h, row_v(0)));
    EXPECT_EQ(selected_rows(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(press(h, row_v(2), shift_key, 5000));
    EXPECT_EQ(selected_rows(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(press(h, row_v(3), 0, 9000));
    EXPECT_EQ(selected_rows(), (std::vector<int32_t>{3}));
    // Below the last row: nothing stays selected.
    EXPECT_TRUE(press(h, row_v(5), 0, 13000));
    EXPECT_TRUE(selected_rows().empty());
    // The triangle of row 1 (opcode 54, four parameters) opens it.
    EXPECT_TRUE(press(8, row_v(1), 0, 17000));
    EXPECT_EQ(total_script_list_rows(), 8);
    // Outside the list's rectangle: not taken.
    EXPECT_FALSE(press(int16_t(kWidth + 5), row_v(0), 0, 21000));
    // Two presses on parameter row 3 within the double-click time edit its 16-bit value.
    const Bytes before = stored();
    answer_dialog(312, {"9", "\r"});
    EXPECT_TRUE(press(h, row_v(3), 0, 30000));
    EXPECT_TRUE(press(h, row_v(3), 0, 30001));
    const Bytes after = stored();
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    // The value (second short of opcode 54, bytes 18-19) became 9; only the selection mark moved besides.
    EXPECT_EQ(after[18], 0);
    EXPECT_EQ(after[19], 9);
    EXPECT_LE(changed, 3u);
}

// The bar's parts move the first row by one, by a page less one row, or to the thumb's value, always within
// 0 and the last full page.
TEST_F(ScriptListView, ScrollBarPartsMoveTheFirstRowWithinThePages) {
    Bytes script;
    for (int i = 0; i < 30; ++i) {
        const Bytes h = header(132, 0, 8);
        script.insert(script.end(), h.begin(), h.end());
    }
    list(script);
    struct row {
        int32_t before;
        int16_t part;
        int32_t thumb, after;
        bool moved;
    } rows[] = {
        {0, kScrollDownArrow, 0, 1, true}, {0, kScrollUpArrow, 0, 0, false},
        {0, kScrollPageDown, 0, 7, true},  {20, kScrollPageDown, 0, 22, true},
        {5, kScrollPageUp, 0, 0, true},    {3, kScrollThumb, 100, 22, true},
        {3, kScrollThumb, -4, 0, true},    {22, kScrollDownArrow, 0, 22, false},
        {4, int16_t(7), 0, 4, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.before << " part " << r.part);
        first_visible_row = r.before;
        EXPECT_EQ(script_list_scroll_click(r.part, r.thumb), r.moved);
        EXPECT_EQ(first_visible_row, r.after);
    }
}

int g_forwarded = 0;
Point g_forwarded_at{};

// While a script plays, a press in a window's content reaches that window's record in its local
// coordinates; presses elsewhere, or on a window without a record, are not taken.
TEST_F(ScriptListDrawing, PressesDuringPlaybackGoToTheWindowUnderThem) {
    auto* record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    ASSERT_NE(record, nullptr);
    init_window_record(record, wr_kind_window_object);
    record->attach(record, window_);
    record->click = [](window_record*, event_record* e) {
        ++g_forwarded;
        g_forwarded_at = e->where;
    };
    g_forwarded = 0;
    const Point origin = port_global_origin(window_);
    event_record inside{};
    inside.kind = mouse_down_event;
    inside.where = Point{int16_t(origin.v + 20), int16_t(origin.h + 10)};
    EXPECT_TRUE(forward_content_event(&inside));
    EXPECT_EQ(g_forwarded, 1);
    EXPECT_EQ(g_forwarded_at.h, 10);
    EXPECT_EQ(g_forwarded_at.v, 20);
    event_record outside{};
    outside.kind = mouse_down_event;
    outside.where = Point{int16_t(origin.v + kHeight + 100), int16_t(origin.h + kWidth + 200)};
    EXPECT_FALSE(forward_content_event(&outside));
    // A second window, without a record, over the first.
    const Rect bounds{300, 300, 360, 400};
    const unsigned char title[] = "\x05Plain";
    WindowPtr plain = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
    ASSERT_NE(plain, nullptr);
    const Point plain_origin = port_global_origin(plain);
    event_record no_record = inside;
    no_record.where = Point{int16_t(plain_origin.v + 10), int16_t(plain_origin.h + 10)};
    EXPECT_FALSE(forward_content_event(&no_record));
    EXPECT_EQ(g_forwarded, 1);
    // Without the program's window list the record was never linked: a ring of its own.
    if (!record->next) record->next = record->prev = record;
    record->detach(record);
    free_ptr(reinterpret_cast<Ptr>(record));
}

// New in the list: the name asked in dialog 58, an empty script with a blank preview stored under it and
// listed; Cancel makes nothing. Open in the list: the chooser's script is listed.
TEST_F(ScriptListView, NewAndOpenedScriptsAreListed) {
    list(four_commands());
    const int16_t first = listed_script;
    close_script_list();
    const int16_t before = library_script_count(library_);
    answer_dialog(58, {"Fresh", "\r"});
    new_script_command();
    ASSERT_GE(listed_script, 0);
    EXPECT_NE(listed_script, first);
    EXPECT_EQ(library_script_count(library_), before + 1);
    EXPECT_EQ(find_library_script(library_, P("Fresh")), listed_script);
    EXPECT_EQ(total_script_list_rows(), 0);
    Handle preview = NewHandle(kLibraryPreviewBytes);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(read_library_script_preview(library_, listed_script, preview));
    free_handle(preview);
    // Cancel: no script is made and the list stays as it was.
    const int16_t listed = listed_script;
    answer_dialog(58, {"\x1b"});
    EXPECT_FALSE(new_script_in_list());
    EXPECT_EQ(library_script_count(library_), before + 1);
    EXPECT_EQ(listed_script, listed);
    // The chooser's answer is listed from its first row; a cancelled chooser lists nothing new.
    close_script_list();
    answer_dialog(kChooserDialog, {"#2"});
    EXPECT_FALSE(open_script_in_list());
    EXPECT_EQ(listed_script, -1);
}

// The list's element procedures: the widget's rectangle is the list, a press comes in screen coordinates,
// and a context press (the control key alone) pops up the menu instead of selecting.
// The element's own press procedure hands a press on the bar at the widget's right edge to the bar: its
// down arrow shows the next row.
TEST_F(ScriptListDrawing, TheElementsBarScrollsTheList) {
    Bytes script;
    for (int i = 0; i < 30; ++i) {
        const Bytes h = header(132, 0, 8);
        script.insert(script.end(), h.begin(), h.end());
    }
    list(script);
    first_visible_row = 0;
    palette_obj widget(palette_kind_rect_rb_icon);
    widget.bounds = Rect{20, 10, int16_t(20 + 5 * kScriptListRowHeight + 1), int16_t(10 + kWidth)};
    set_port(window_);
    draw_script_list(&widget, nullptr);
    const Point origin = port_global_origin(window_);
    const int h = origin.h + widget.bounds.right - 8, v = origin.v + widget.bounds.bottom - 5;
    display::inject_mouse_move(h, v);
    display::inject_mouse_down(h, v);
    display::inject_mouse_up(h, v);
    event_record e{};
    for (int tries = 0; tries < 50 && e.kind != mouse_down_event; ++tries)
        if (!get_next_event(event_mask(mouse_down_event), &e)) e.kind = null_event;
    ASSERT_EQ(e.kind, mouse_down_event);
    set_port(window_);
    EXPECT_TRUE(click_script_list(&widget, &e));
    EXPECT_EQ(first_visible_row, 1);
    EXPECT_TRUE(selected_rows().empty()); // the bar selects no row
}

TEST_F(ScriptListDrawing, TheElementDrawsAndTakesPressesInItsRectangle) {
    list(four_commands());
    palette_obj widget(palette_kind_rect_rb_icon);
    widget.bounds = Rect{20, 10, int16_t(20 + 5 * kScriptListRowHeight + 1), int16_t(10 + kWidth)};
    set_port(window_);
    draw_script_list(&widget, nullptr);
    EXPECT_EQ(visible_rows, 5);
    win32_present();
    // The separator under the fourth row lies within the widget's rectangle.
    EXPECT_EQ(pixel(int16_t(10 + kWidth / 2), int16_t(20 + 4 * kScriptListRowHeight)), 0x999999u);
    const Point origin = port_global_origin(window_);
    event_record press{};
    press.kind = mouse_down_event;
    press.when = 1000;
    press.where =
        Point{int16_t(origin.v + 20 + kScriptListRowHeight + 5), int16_t(origin.h + 10 + kWidth / 2)};
    EXPECT_TRUE(click_script_list(&widget, &press));
    EXPECT_EQ(selected_rows(), (std::vector<int32_t>{1}));
    event_record context = press;
    context.when = 5000;
    context.modifiers = control_key;
    context.where.v = int16_t(origin.v + 20 + 3 * kScriptListRowHeight + 5);
    set_alerts_silenced(true);
    EXPECT_TRUE(click_script_list(&widget, &context));
    set_alerts_silenced(false);
    EXPECT_EQ(selected_rows(), (std::vector<int32_t>{1}));
    int16_t minimum = -1, total = -1, current = -1, visible = -1;
    script_list_scroll_state(&widget, &minimum, &total, &current, &visible);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(visible, 5);
    EXPECT_EQ(current, 0);
}

} // namespace
