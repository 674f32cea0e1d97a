// Clicks in the Layers list driven by pointer input injected into the headless presenter: selecting and
// extending, a click below the rows, the eye dragged across rows, the lock, a group opened from its
// thumbnail, layers dragged to other rows (to the canvas row, into a pixel layer's children, back to
// where they began) with their undo steps and tokens; the tool tip text and centring on the current layer;
// a selected layer's thumbnails choosing its layer mask or the image as the current channel; a drag's
// auto-scroll past the list's top and bottom.
#include <cstring>
#include <string>

#include "support/dialog_fixture.h"
#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/floater_element_procs.h"
#include "Pictures/floater_list_buddy.h"
#include "Pictures/layer_selection.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/layer_tree.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_state.h"

using namespace pictest;

namespace {

constexpr uint16_t kShift = 0x200;

// A document whose list shows, top to bottom: G (a group holding X), C, B, A, then the canvas row.
struct ListClicks : DialogFixture, layer_scripts {
    void SetUp() override {
        DialogFixture::SetUp();
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        A = make_layer(10, 10, 0, 0);
        B = make_layer(10, 10, 10, 0);
        C = make_layer(10, 10, 20, 0);
        X = make_layer(10, 10, 30, 0);
        G = make_group(false);
        for (picture* l : {A, B, C, G})
            append(c, l);
        append(G, X);
        const Rect bounds{100, 100, 600, 500};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\006Layers"), true, 1,
                            window_in_front(), false, nullptr);
        ASSERT_NE(window, nullptr);
        h = list.CellHeight();
        L = Rect{10, 10, static_cast<int16_t>(10 + 8 * h), 250};
        list.SetVisibleHeight(static_cast<int16_t>(L.bottom - L.top));
        start("list_clicks");
    }
    void TearDown() override {
        stop();
        dar_input::reset_ticks_for_testing();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        DialogFixture::TearDown();
    }
    Point row_point(int16_t row, int16_t h_offset = 120) {
        return Point{static_cast<int16_t>(L.top + h * row + h / 2), static_cast<int16_t>(L.left + h_offset)};
    }
    Point lock_point(int16_t row) {
        return Point{static_cast<int16_t>(L.top + h * (row + 1) - 9), static_cast<int16_t>(L.right - 1 - 9)};
    }
    // A press at from, moved to to and released there, then the list's click handling of the press.
    int16_t press(Point from, Point to, uint16_t modifiers = 0) {
        const POINT a = dialog_input::screen_point(window, from);
        const POINT b = dialog_input::screen_point(window, to);
        display::inject_mouse_move(a.x, a.y);
        display::inject_mouse_down(a.x, a.y);
        display::inject_mouse_move(b.x, b.y, display::button_left);
        display::inject_mouse_up(b.x, b.y);
        set_port(window);
        // Presses far apart in time: none is taken for the second click of a double click.
        dar_input::set_ticks_for_testing(get_ticks() + 600);
        return list.Click(window, L, from, 0, modifiers);
    }
    int16_t click(Point at, uint16_t modifiers = 0) { return press(at, at, modifiers); }
    std::string order(picture* owner) {
        const std::pair<picture*, char> names[] = {{A, 'A'}, {B, 'B'}, {C, 'C'}, {G, 'G'}, {X, 'X'}};
        list_node* head = layer_children(owner);
        std::string out;
        for (list_node* n = head->next; n != head; n = n->next)
            for (auto [l, ch] : names)
                if (as_picture(as_layer(n)) == l) out += ch;
        return out;
    }
    std::string selected() {
        std::string out;
        for (auto [l, ch] : {std::pair{A, 'A'}, std::pair{B, 'B'}, std::pair{C, 'C'}, std::pair{G, 'G'}})
            if (l->selected) out += ch;
        return out;
    }
    canvas* c = nullptr;
    picture *A, *B, *C, *G, *X;
    WindowPtr window = nullptr;
    CFloThumbList list;
    int16_t h = 0;
    Rect L{};
};

TEST_F(ListClicks, ClicksSelectAndShiftExtends) {
    // Rows: G 0, C 1, B 2, A 3, canvas 4.
    EXPECT_EQ(click(row_point(2)), 1);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(c->current_layer, B);
    click(row_point(1), kShift);
    EXPECT_EQ(selected(), "BC");
    click(row_point(2), kShift);
    EXPECT_EQ(selected(), "C");
    click(row_point(3));
    EXPECT_EQ(selected(), "A");
    EXPECT_EQ(c->current_layer, A);
    // Outside the list: not handled.
    EXPECT_EQ(click(Point{static_cast<int16_t>(L.bottom + 5), 20}), 0);
}

// Each click that leaves a selection, or leaves none, and Select All Layers record the layer selection;
// played on the same document with nothing selected, the token selects the same layers again.
TEST_F(ListClicks, ClicksRecordTheLayerSelectionThatPlaysBack) {
    struct row {
        const char* what;
        int16_t row;
        uint16_t modifiers;
        const char* selected;
    } rows[] = {
        {"a click selects B", 2, 0, "B"},
        {"Shift adds C", 1, kShift, "BC"},
        {"a click on the canvas row leaves no layer selected", 4, 0, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const int16_t id = recorded([&] { click(row_point(r.row), r.modifiers); });
        ASSERT_EQ(selected(), r.selected);
        EXPECT_NE(printed(id).find("item_selection_path size"), std::string::npos) << printed(id);
        for (picture* l : {A, B, C, G})
            l->selected = 0;
        ASSERT_TRUE(play(id)) << printed(id);
        EXPECT_EQ(selected(), r.selected);
    }
    {
        SCOPED_TRACE("Select All Layers records what it selected");
        const int16_t id = recorded([] { select_all_layers(); });
        ASSERT_EQ(selected(), "ABCG");
        for (picture* l : {A, B, C, G})
            l->selected = 0;
        ASSERT_TRUE(play(id)) << printed(id);
        EXPECT_EQ(selected(), "ABCG");
    }
}

TEST_F(ListClicks, AContextPressShowsTheMenuAndChangesNothingElse) {
    click(row_point(2));
    EXPECT_EQ(click(row_point(1), 0x1000), 1);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(c->current_layer, B);
    EXPECT_EQ(click(row_point(1, 5), 0x1000), 1); // on the eye column too: no hiding
    EXPECT_EQ(C->flags & layer_flag_hidden, 0u);
}

TEST_F(ListClicks, BelowTheRowsDeselectsUnlessShiftIsHeld) {
    click(row_point(2));
    click(row_point(6), kShift);
    EXPECT_EQ(selected(), "B");
    click(row_point(6));
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(c->current_layer, nullptr);
}

TEST_F(ListClicks, TheEyeDraggedAcrossRowsTogglesOnlyRowsLikeThePressedOne) {
    B->flags |= layer_flag_hidden;
    // From C (shown) down to A across the hidden B: C and A are hidden, B stays hidden.
    press(row_point(1, 5), row_point(3, 5));
    for (picture* l : {A, B, C})
        EXPECT_NE(l->flags & layer_flag_hidden, 0u);
    EXPECT_EQ(G->flags & layer_flag_hidden, 0u);
    // The group's eye hides what it holds.
    click(row_point(0, 5));
    EXPECT_NE(X->flags & layer_flag_hidden, 0u);
    EXPECT_EQ(selected(), ""); // an eye click selects nothing
}

TEST_F(ListClicks, TheLockSquareLocksAndAGroupLocksWhatItHolds) {
    click(lock_point(2));
    EXPECT_NE(B->flags & layer_flag_locked, 0u);
    click(lock_point(0));
    EXPECT_NE(X->flags & layer_flag_locked, 0u);
    click(lock_point(2));
    EXPECT_EQ(B->flags & layer_flag_locked, 0u);
    // The canvas row has no lock to change.
    click(lock_point(4));
    EXPECT_EQ(c->flags & layer_flag_locked, 0u);
}

TEST_F(ListClicks, AGroupsThumbnailOpensAndClosesIt) {
    const Rect row = list.RowRect(0, Point{L.top, L.left}, Point{L.bottom, L.right});
    const Rect t = list.thumbnail_rect(1, row);
    const Point in_thumb{static_cast<int16_t>((t.top + t.bottom) / 2),
                         static_cast<int16_t>((t.left + t.right) / 2)};
    click(in_thumb);
    EXPECT_EQ(G->group_open, 1);
    EXPECT_EQ(list.ItemCount(), 6); // X is a row now
    click(in_thumb);
    EXPECT_EQ(G->group_open, 0);
}

TEST_F(ListClicks, DraggingALayerMovesItAsOneUndoStepAndRecordsIt) {
    struct row {
        const char* what;
        int16_t from, to;
        const char* order;
        bool moved;
    } rows[] = {
        {"C onto the canvas row: the bottom of the list", 1, 4, "CABG", true},
        {"A up to C's row", 3, 1, "BCAG", true},
        {"B down to A's row", 2, 3, "BACG", true},
        {"within its own row", 2, 2, "ABCG", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_undo_pool_for_testing();
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        press(row_point(r.from), Point{static_cast<int16_t>(row_point(r.to).v), 60});
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(order(c), r.order);
        if (r.moved) {
            EXPECT_EQ(printed(recorded).rfind("floater_move item_size", 0), 0u) << printed(recorded);
            undo_record* step = newest_undo_record();
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->kind, undo_kind_layer_reordered);
            ASSERT_TRUE(perform_undo(false));
        } else {
            EXPECT_EQ(newest_undo_record(), nullptr);
        }
        EXPECT_EQ(order(c), "ABCG");
    }
}

TEST_F(ListClicks, ALayerIsNotDraggedIntoAPixelLayersChildren) {
    // C holds a child of its own, shown as a row under it: G 0, C 1, K 2, B 3, A 4, canvas 5.
    picture* K = make_layer(4, 4, 0, 0);
    append(C, K);
    press(row_point(4), row_point(2));
    EXPECT_EQ(order(c), "ABCG");
    EXPECT_EQ(as_picture(as_layer(layer_children(C)->next)), K);
    EXPECT_EQ(as_node(static_cast<layer_header*>(K))->next, layer_children(C));
}

TEST_F(ListClicks, ToolTipsNameTheRowUnderThePoint) {
    const std::pair<picture*, const char*> names[] = {{G, "Group"}, {C, "Sea"}};
    for (auto [l, n] : names) {
        l->name[0] = static_cast<unsigned char>(std::strlen(n));
        std::memcpy(l->name + 1, n, l->name[0]);
    }
    unsigned char text[64] = {};
    ASSERT_TRUE(list.GetItemText(L, row_point(1), text));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Sea");
    EXPECT_FALSE(list.GetItemText(L, row_point(2), text)); // B has no name
    EXPECT_FALSE(list.GetItemText(L, row_point(6), text)); // no row
}

TEST_F(ListClicks, CentringOnALayerInTheLastRowsEndsTheListAtTheCanvasRow) {
    // Twelve more layers: 17 rows, of which 8 are visible.
    for (int i = 0; i < 12; ++i)
        append(c, make_layer(4, 4, 0, 0));
    set_current_layer(c, A); // row 15
    c->layers_list_top = 0;
    EXPECT_TRUE(center_layer_list_on_current());
    EXPECT_EQ(c->layers_list_top, 17 - 8);
    EXPECT_FALSE(center_layer_list_on_current());
}

TEST_F(ListClicks, ScrollBarPartsMoveByARowOrAPage) {
    // 17 rows (twelve more layers), 8 visible: a page is 7 rows (below half of 17).
    for (int i = 0; i < 12; ++i)
        append(c, make_layer(4, 4, 0, 0));
    struct row {
        int16_t part, from, to;
    } rows[] = {{21, 0, 1},   {20, 1, 0},  {20, 0, 0}, {23, 0, 7},
                {23, 14, 17}, {22, 10, 3}, {22, 3, 0}, {99, 5, 5}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.part) + " from " + std::to_string(r.from));
        c->layers_list_top = r.from;
        EXPECT_EQ(scroll_layer_list_by_part(r.part), r.to);
        EXPECT_EQ(c->layers_list_top, r.to);
    }
}

} // namespace

namespace {

TEST_F(ListClicks, ThumbnailsOfASelectedLayerChooseTheMaskOrTheImageAsTheCurrentChannel) {
    // B (row 2) with a layer mask and its channel entry; the composite entry is current.
    ASSERT_TRUE(new_layer_mask(B, Rect{10, 0, 20, 10}, 255));
    channel_entry* composite = reinterpret_cast<channel_entry*>(c->channels.next);
    channel_entry* mask_entry = new_channel_entry(c, B, channel_layer_mask, nullptr, B->layer_mask);
    ASSERT_NE(mask_entry, nullptr);
    ASSERT_EQ(find_layer_mask_channel(c), mask_entry);
    set_current_channel(c, composite);
    const Rect row = list.RowRect(2, Point{L.top, L.left}, Point{L.bottom, L.right});
    auto centre = [](const Rect& r) {
        return Point{static_cast<int16_t>((r.top + r.bottom) / 2),
                     static_cast<int16_t>((r.left + r.right) / 2)};
    };
    const Point on_mask = centre(list.mask_thumbnail_rect(1, row));
    const Point on_layer = centre(list.thumbnail_rect(1, row));
    struct step {
        const char* what;
        bool selected;
        Point at;
        channel_entry* current;
    } steps[] = {
        {"the mask thumbnail of a layer not selected: no choice", false, on_mask, composite},
        {"the mask thumbnail of the selected layer: its mask", true, on_mask, mask_entry},
        {"the mask thumbnail again: it stays the mask", true, on_mask, mask_entry},
        {"the layer thumbnail while the mask is current: the image", true, on_layer, composite},
        {"the layer thumbnail while the image is current: no change", true, on_layer, composite},
    };
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    for (const step& st : steps) {
        SCOPED_TRACE(st.what);
        deselect_layers(c, 0);
        B->selected = st.selected ? 1 : 0;
        if (st.selected) set_current_layer(c, B);
        EXPECT_EQ(click(st.at), 1);
        EXPECT_EQ(c->current_channel, st.current);
        EXPECT_EQ(layer_mask_is_current_channel(c, B), st.current == mask_entry);
    }
    EXPECT_EQ(dispose_session(recorder), noErr);
    // Each choice was recorded by the channel's kind and number: the layer mask, then the image.
    std::string choices;
    const std::string text = printed(recorded);
    for (size_t at = text.find("select_mask"); at != std::string::npos; at = text.find("select_mask", at + 1))
        choices += text.substr(at, text.find('\n', at) + 1 - at);
    EXPECT_EQ(choices, "select_mask mask_type 4 index 1\nselect_mask mask_type 0 index 1\n");
}

TEST_F(ListClicks, TheListsScrollBarArrowsMoveTheListAndItsThumbSetsIt) {
    // Twelve more layers: 17 rows, of which 8 are visible.
    for (int i = 0; i < 12; ++i)
        append(c, make_layer(4, 4, 0, 0));
    scroll_bar_object widget;
    const Rect r{10, 260, 170, 276};
    widget.bar = new_control(window, &r, nullptr, true, 0, 0, 9, scroll_bar_definition, 0);
    ASSERT_NE(widget.bar, nullptr);
    auto press_bar = [&](Point at) {
        const POINT p = dialog_input::screen_point(window, at);
        display::inject_mouse_move(p.x, p.y);
        display::inject_mouse_down(p.x, p.y);
        display::inject_mouse_up(p.x, p.y);
        set_port(window);
        event_record e{};
        e.kind = mouse_down_event;
        e.where = Point{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)};
        return click_floater_list_scroll(&widget, &e);
    };
    c->layers_list_top = 0;
    EXPECT_TRUE(press_bar(Point{static_cast<int16_t>(r.bottom - 5), 268})); // the down arrow
    const int16_t after_down = c->layers_list_top;
    EXPECT_GE(after_down, 1);
    EXPECT_EQ(get_control_value(widget.bar), after_down);
    EXPECT_TRUE(press_bar(Point{static_cast<int16_t>(r.top + 5), 268})); // the up arrow
    EXPECT_LT(c->layers_list_top, after_down);
    // Without a document the bar takes no press.
    current_canvas = nullptr;
    EXPECT_FALSE(press_bar(Point{static_cast<int16_t>(r.bottom - 5), 268}));
    current_canvas = c;
    dispose_control(widget.bar);
    widget.bar = nullptr;
}

TEST_F(ListClicks, ADragPastTheTopOrBottomScrollsTheListARowAtATime) {
    // Twelve more layers: 17 rows, of which 8 are visible.
    for (int i = 0; i < 12; ++i)
        append(c, make_layer(4, 4, 0, 0));
    const Point above{static_cast<int16_t>(L.top - 5), 60};
    const Point below{static_cast<int16_t>(L.bottom + 5), 60};
    const Point inside{static_cast<int16_t>(L.top + 5), 60};
    struct row {
        const char* what;
        int16_t scroll;
        Point at;
        bool scrolled;
        int16_t after;
    } rows[] = {
        {"above, scrolled down", 3, above, true, 2},      {"above, at the top", 0, above, false, 0},
        {"below, rows past the list", 5, below, true, 6}, {"below, the canvas row shown", 9, below, false, 9},
        {"inside the list", 4, inside, false, 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        c->layers_list_top = r.scroll;
        EXPECT_EQ(list.autoscroll_drag_step(L, r.at), r.scrolled);
        EXPECT_EQ(c->layers_list_top, r.after);
    }
}

} // namespace

namespace {

TEST(LayersListObject, TheListAPaletteHostsIsTheOneTheWidgetUsesWhileItLives) {
    CFloThumbList& standing = layers_list_object();
    {
        floater_list_buddy hosted;
        EXPECT_EQ(live_floater_list_buddy(), &hosted);
        EXPECT_EQ(&layers_list_object(), &hosted.list);
        refresh_layer_list_thumbnails(); // no document: nothing to draw
    }
    EXPECT_EQ(live_floater_list_buddy(), nullptr);
    EXPECT_EQ(&layers_list_object(), &standing);
}

} // namespace
