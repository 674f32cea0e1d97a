// Palette lists: cells of the grid and of the rows with names, the item under a point, a click that
// selects, a double click within the time and 2 pixels, a drag released outside the palette window, a
// control-click for the context menu, and the view mode kept in the preferences file (a short 'PRTS'
// gives the default).
#include "Controls/palette_lists.h"

#include <cstring>
#include <string>
#include <vector>

#include "Controls/pixmap32.h"
#include "Controls/preference_resources.h"
#include "Palettes/window_outline.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "support/selector_fixture.h"
#include "support/pstring.h"

namespace {

// The twelve colours differ from each other, so the colour of a pixel tells which item was drawn
// there. Item n has colour (n - 1) % 12.
const uint32_t kColours[] = {0xE03020, 0x20A040, 0x2050E0, 0xE0C020, 0x9030C0, 0x20C0C0,
                             0xF08020, 0x606060, 0xC02080, 0x80C020, 0x2080C0, 0xC08060};

// Each item owns its thumbnail. The destructor is virtual, so deleting an item through a CListItem
// pointer frees the handle too.
struct TestItem : CListItem {
    ~TestItem() override { free_handle(data); }
};

// Counts the calls the list makes to its owner and opens some of its inner state to the tests, so
// clicks can be checked without a real palette behind them.
class TestList : public CListBuddy {
  public:
    explicit TestList(int16_t n, int16_t mode_id = 3) {
        // The state is set directly and not through SetViewMode, which would write the mode to the
        // preferences. mode_id is the resource id the mode is kept under, so tests with different
        // ids do not see each other's setting.
        view_mode_id = mode_id;
        first_row = 0;
        current = 1;
        view_mode = kListViewGrid;
        columns = 5;
        visible_rows = 4;
        cell_size = 35;
        for (int16_t i = 0; i < n; ++i) {
            auto* item = new TestItem;
            const std::string name = "Path " + std::to_string(i + 1);
            // Names are Pascal strings: the length in the first byte and then the characters, with
            // no zero at the end.
            item->name[0] = uint8_t(name.size());
            std::memcpy(item->name + 1, name.data(), name.size());
            item->data = solid_thumbnail(kColours[i % 12]);
            items.push_back(item);
        }
    }
    void SelectionChanged() override { ++selections; }
    void DoubleClick() override { ++double_clicks; }
    void DropOutside(Point screen) override { drops.push_back(screen); }
    int16_t ContextClick(event_record* e, int16_t) override {
        ++context_clicks;
        // Keeps the point as the event carries it, so a test can tell which coordinates the list
        // handed over.
        context_point = e->where;
        return 1;
    }
    void SetCurrent(int16_t n) { current = n; }
    // Takes over h and frees the thumbnail it replaces. Items are numbered from 1, so n must be 1
    // or more and at most the number of items.
    void SetThumbnail(int16_t n, Handle h) {
        free_handle(items[size_t(n - 1)]->data);
        items[size_t(n - 1)]->data = h;
    }
    int selections = 0, double_clicks = 0, context_clicks = 0;
    Point context_point{};
    std::vector<Point> drops;
};

struct PaletteListTest : SelectorFixture {
    // Five columns of 35-pixel cells sharing borders, four rows, and the scroll bar's 11 pixels.
    const Rect list_rect{20, 20, int16_t(20 + 4 * 34 + 1), int16_t(20 + 5 * 34 + 1 + 11)};

    uint32_t screen_pixel(Point global) {
        // Presents first, so that what was just drawn is in the frame being read. The frame is
        // stored row by row, and the mask drops the byte above the colour.
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        return frame[size_t(global.v) * size_t(width) + size_t(global.h)] & 0xFFFFFF;
    }
    void draw(TestList& l) {
        set_port(host);
        // The whole port is erased, so a cell the list leaves undrawn shows white and not an
        // earlier picture.
        Rect all = host->port_rect;
        erase_rect(&all);
        GrafPtr port = host;
        l.Draw(&port, &list_rect);
    }
    // A press at a local point of the host, already released (or dragged to release_at, global) in the
    // queue: the list gets the press as the palette hands it on.
    bool press(TestList& l, Point local, uint32_t ticks, uint16_t modifiers = 0,
               const POINT* release_at = nullptr) {
        const POINT p = dialog_input::screen_point(host, local);
        // The pointer is moved to the spot before the button goes down, so the press is recorded
        // there.
        display::inject_mouse_move(p.x, p.y, 0, 0);
        display::inject_mouse_down(p.x, p.y, display::button_left, 0);
        // The release is queued before Click runs. Click follows the mouse on this same thread, so
        // nothing could inject the release once it has started.
        if (release_at) {
            display::inject_mouse_move(release_at->x, release_at->y, display::button_left, 0);
            display::inject_mouse_up(release_at->x, release_at->y, display::button_left, 0);
        } else {
            display::inject_mouse_up(p.x, p.y, display::button_left, 0);
        }
        event_record e{};
        // Takes only the press out of the queue and leaves the moves and the release for Click to
        // find.
        EXPECT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        GrafPtr port = host;
        const bool handled = l.Click(&port, &list_rect, local, ticks, modifiers);
        // Clears what Click left behind, so the next press starts with an empty queue.
        run_events();
        return handled;
    }
};

TEST_F(PaletteListTest, GridCellsShareBordersAndPointsFindTheirItems) {
    TestList l(12);
    GrafPtr port = host;
    pixmap32* header = new_pixmap32_header();
    Rect cell{};
    // Item 7 in five columns is index 6: row 6 / 5 = 1 and column 6 % 5 = 1, so its cell starts
    // one step right and one down. The step is 34 because cells of 35 pixels share a border line.
    l.DrawItem(header, 7, &port, &list_rect, false, &cell);
    EXPECT_EQ(cell.left, list_rect.left + 34);
    EXPECT_EQ(cell.top, list_rect.top + 34);
    EXPECT_EQ(cell.right - cell.left, 35);
    free_offscreen_pixmap(header);
    struct row {
        int16_t dv, dh;
        int16_t item;
    };
    // Shared borders go to different sides in the two directions. Across, pixel 34 still belongs
    // to item 1 and 35 begins item 2; down, pixel 34 already belongs to the second row, item 6.
    const row rows[] = {
        {0, 0, 1},   {1, 1, 1},  {10, 34, 1}, {10, 35, 2},  {10, 68, 2},  {10, 69, 3},
        {35, 40, 7}, {34, 0, 6}, {70, 1, 11}, {70, 35, 12}, {10, 170, 5},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.dv) + "," + std::to_string(r.dh));
        EXPECT_EQ(l.ItemAt(&list_rect, Point{int16_t(list_rect.top + r.dv), int16_t(list_rect.left + r.dh)}),
                  r.item);
    }
    // The scroll bar's strip and points outside hit nothing.
    EXPECT_EQ(l.ItemAt(&list_rect, Point{30, int16_t(list_rect.right - 5)}), -1);
    // The bottom edge is not part of the list, as usual for rectangles.
    EXPECT_EQ(l.ItemAt(&list_rect, Point{int16_t(list_rect.bottom), 30}), -1);
    draw(l);
    // The middle of item 7's cell, one step of 34 plus half a cell, shows that item's colour.
    EXPECT_EQ(screen_pixel(global_of(
                  host, Point{int16_t(list_rect.top + 34 + 17), int16_t(list_rect.left + 34 + 17)})),
              kColours[6]);
    EXPECT_FALSE(dialog_input::write_window_png(host, "palette_list_grid.png").empty());
}

TEST_F(PaletteListTest, RowsShowNamesAndAClippedLastRowShowsPartOfItsThumbnail) {
    TestList l(12);
    // True means the mode changed. Columns, cell size and visible rows have to follow it, as the
    // next checks show.
    ASSERT_TRUE(l.SetViewMode(kListViewRows));
    EXPECT_EQ(l.Columns(), 1);
    EXPECT_EQ(l.CellSize(), 25);
    // Rows step by 24 pixels, so five need 5 * 24 + 1 = 121 of the list's 137 pixels. The sixth is
    // drawn in the rest but does not count as visible.
    EXPECT_EQ(l.VisibleRows(), 5);
    draw(l);
    GrafPtr port = host;
    pixmap32* header = new_pixmap32_header();
    Rect cell{};
    // Row 6 starts at top + 120 and is cut at the list's bottom (top + 137).
    l.DrawItem(header, 6, &port, &list_rect, false, &cell);
    EXPECT_EQ(cell.top, list_rect.top + 5 * 24);
    EXPECT_EQ(cell.bottom, list_rect.bottom);
    // Rows run the full width of the list except for the 11 pixels of the scroll bar.
    EXPECT_EQ(cell.right, list_rect.right - 11);
    free_offscreen_pixmap(header);
    EXPECT_FALSE(dialog_input::write_window_png(host, "palette_list_rows.png").empty());
}

TEST_F(PaletteListTest, AClickSelectsAndASecondOneCloseInTimeAndPlaceIsADoubleClick) {
    TestList l(12);
    const uint32_t dt = get_double_click_time();
    // 10 down and 40 across is past pixel 34, so in the second column.
    const Point p{int16_t(list_rect.top + 10), int16_t(list_rect.left + 40)}; // item 2
    EXPECT_TRUE(press(l, p, 1000));
    EXPECT_EQ(l.Current(), 2);
    EXPECT_EQ(l.selections, 1);
    EXPECT_EQ(l.double_clicks, 0);
    struct row {
        const char* what;
        int16_t dv, dh;
        uint32_t after;
        bool twice;
    };
    // Each row is measured from the press before it, not from the first one. Both limits are
    // included: 2 pixels away after exactly dt ticks still counts, while 3 pixels or dt + 1 ticks
    // do not.
    const row rows[] = {
        {"2 pixels away, in time", 2, 2, dt, true},
        {"3 pixels away", 3, 0, 1, false},
        {"too late", 0, 0, dt + 1, false},
        {"at once, in place", 0, 0, 1, true},
    };
    uint32_t ticks = 1000;
    Point last = p;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const int before = l.double_clicks;
        // Ticks add up over the rows, and last moves along below, so after, dv and dh are
        // differences from the previous press. The points end at 15 down and 42 across, still on
        // item 2.
        ticks += r.after;
        const Point q{int16_t(last.v + r.dv), int16_t(last.h + r.dh)};
        EXPECT_TRUE(press(l, q, ticks));
        EXPECT_EQ(l.double_clicks - before, r.twice ? 1 : 0);
        last = q;
    }
    EXPECT_TRUE(l.drops.empty()) << "released inside the palette window";
    // A press on no item changes nothing.
    const int selections = l.selections;
    // 100 down and 100 across is the third row and third column, item 13 of a grid that holds 12:
    // an empty cell inside the list.
    EXPECT_FALSE(press(l, Point{int16_t(list_rect.top + 100), int16_t(list_rect.left + 100)}, ticks + 500));
    EXPECT_EQ(l.selections, selections);
    EXPECT_EQ(l.Current(), 2);
}

TEST_F(PaletteListTest, ADragReleasedOutsideThePaletteWindowDropsThere) {
    TestList l(12);
    // Point takes the vertical value first, so this is 600 across, beyond the palette window, in
    // screen coordinates.
    const POINT outside = dialog_input::screen_point(host, Point{150, 600});
    // The press selects the item under it, here item 7, before the drag begins, so the drop
    // concerns the current item.
    EXPECT_TRUE(press(l, Point{int16_t(list_rect.top + 40), int16_t(list_rect.left + 40)}, 500, 0, &outside));
    EXPECT_EQ(l.Current(), 7);
    ASSERT_EQ(l.drops.size(), 1u);
    // The drop point is reported in screen coordinates, since the target lies outside the host
    // window.
    EXPECT_EQ(l.drops[0].h, outside.x);
    EXPECT_EQ(l.drops[0].v, outside.y);
    EXPECT_EQ(win32_screen_xor_pixels(), 0u) << "the outline that followed the mouse is gone";
    // Drawing the outline switches to the screen's port, so the drag has to put the window's port
    // back.
    EXPECT_EQ(get_port(), static_cast<GrafPtr>(host));
    // Released inside the window: no drop, the selection stays.
    const POINT inside = dialog_input::screen_point(host, Point{150, 300});
    // Released on the same window: the press still selects item 1, but the number of drops stays
    // at one.
    EXPECT_TRUE(press(l, Point{int16_t(list_rect.top + 10), int16_t(list_rect.left + 10)}, 900, 0, &inside));
    EXPECT_EQ(l.drops.size(), 1u);
    EXPECT_EQ(l.Current(), 1);
}

TEST_F(PaletteListTest, TheDragOutlineIsAnInvertedFrameWithRoomForATitleBar) {
    // A 30 by 20 item at (200, 300) on the screen: its frame, grown by 1 and by 13 at the top, spans
    // (187, 299) to (221, 331).
    const Rect r{200, 300, 220, 330};
    GrafPtr screen = get_screen_port();
    // The outline is drawn by inverting pixels, and the counts below mean something only if none
    // are inverted to begin with.
    ASSERT_EQ(win32_screen_xor_pixels(), 0u);
    const uint32_t corner = screen_pixel(Point{187, 299}), inside = screen_pixel(Point{210, 315});
    // The second argument is the port to make current again when the drawing is done; the later
    // calls pass null.
    xor_window_outline(screen, host, &r);
    EXPECT_EQ(get_port(), static_cast<GrafPtr>(host)) << "the window port is current again";
    // The frame is 221 - 187 = 34 high and 331 - 299 = 32 wide. Twice the sum counts the four
    // corners double, so 4 are taken off, leaving 128.
    EXPECT_EQ(win32_screen_xor_pixels(), size_t(2 * (32 + 34) - 4)) << "a one-pixel frame";
    EXPECT_EQ(screen_pixel(Point{187, 299}), corner ^ 0xFFFFFFu);
    EXPECT_EQ(screen_pixel(Point{210, 315}), inside);
    xor_window_outline(screen, nullptr, &r);
    EXPECT_EQ(win32_screen_xor_pixels(), 0u) << "drawn twice, it is taken away";
    EXPECT_EQ(screen_pixel(Point{187, 299}), corner);
    // In a window's port it inverts the window's own pixels in the grey pattern; twice restores them.
    const Rect local{40, 40, 60, 70};
    // The local frame's top edge lies at 40 - 13 = 27 and its left edge at 39, so this point is on
    // the top edge. The grey pattern does not invert each pixel of the frame, so the point has to
    // be one that it does.
    const POINT g = dialog_input::screen_point(host, Point{27, 41});
    const Point on_frame{int16_t(g.y), int16_t(g.x)};
    const uint32_t before = screen_pixel(on_frame);
    xor_window_outline(host, nullptr, &local);
    EXPECT_EQ(screen_pixel(on_frame), before ^ 0xFFFFFFu);
    xor_window_outline(host, nullptr, &local);
    EXPECT_EQ(screen_pixel(on_frame), before);
}

TEST_F(PaletteListTest, AControlClickAsksForTheContextMenuInstead) {
    TestList l(12);
    const Point p{int16_t(list_rect.top + 10), int16_t(list_rect.left + 40)};
    GrafPtr port = host;
    // Called directly with no press or release in the queue: the context menu path returns without
    // waiting for the mouse.
    EXPECT_TRUE(l.Click(&port, &list_rect, p, 100, 0x1000));
    EXPECT_EQ(l.context_clicks, 1);
    // The event passed to ContextClick carries the point local to the host, the same one given to
    // Click.
    EXPECT_EQ(l.context_point.h, p.h);
    EXPECT_EQ(l.Current(), 1) << "the selection is left alone";
    // Control with Shift is an ordinary click.
    EXPECT_TRUE(press(l, p, 200, 0x1200));
    EXPECT_EQ(l.context_clicks, 1);
    EXPECT_EQ(l.Current(), 2);
}

TEST_F(PaletteListTest, ReloadScrollsTheCurrentItemIntoView) {
    struct row {
        int16_t count, current, first;
    };
    // Forty items in five columns fill 8 rows, of which 4 show, so 4 is the largest first row.
    // Item 30 is in row 5 counted from 0, and rows 3 to 6 include it; item 40 is in row 7 and
    // needs the largest. Twelve items fill 3 rows and never scroll, and an empty list stays at 0.
    for (const row r : {row{40, 30, 3}, row{40, 40, 4}, row{40, 3, 0}, row{12, 12, 0}, row{0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(r.count) + "/" + std::to_string(r.current));
        TestList l(r.count);
        l.SetCurrent(r.current);
        l.Reload();
        EXPECT_EQ(l.FirstRow(), r.first);
        // Reload reports the selection exactly once, even for an empty list.
        EXPECT_EQ(l.selections, 1);
    }
}

TEST_F(PaletteListTest, TheViewModeIsStoredAndOnlyAWholePrtsIsRead) {
    TestList l(12, 7);
    // Setting the mode already in use returns false and writes nothing, which the read below
    // confirms.
    EXPECT_FALSE(l.SetViewMode(kListViewGrid)) << "already set";
    uint16_t stored = 0;
    EXPECT_FALSE(read_preference_resource(kViewModeType, 7, &stored, 2)) << "nothing written";
    EXPECT_TRUE(l.SetViewMode(kListViewRows));
    ASSERT_TRUE(read_preference_resource(kViewModeType, 7, &stored, 2));
    EXPECT_EQ(stored, 1);
    // An unknown mode is refused and the current one stays.
    EXPECT_FALSE(l.SetViewMode(9));
    EXPECT_EQ(l.ViewMode(), kListViewRows);

    struct row {
        const char* what;
        int32_t bytes; // 0: no resource
        uint16_t value;
        int16_t mode;
    };
    // A resource under 2 bytes or with an unknown mode counts as missing and leaves the grid;
    // extra bytes at the end are ignored. In 0x0301 only the low byte, 1, is looked at, and that
    // means rows.
    const row rows[] = {
        {"missing", 0, 1, kListViewGrid},      {"rows", 2, 1, kListViewRows},
        {"grid", 2, 2, kListViewGrid},         {"high byte ignored", 2, 0x0301, kListViewRows},
        {"one byte", 1, 1, kListViewGrid},     {"longer", 4, 1, kListViewRows},
        {"unknown mode", 2, 7, kListViewGrid},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The preferences file must be current here, because both the lookup and AddResource work
        // on the current file.
        set_current_resource_file(prefs_ref);
        while (Handle old = get_current_file_resource(kViewModeType, 8))
            delete_resource(old);
        if (r.bytes > 0) {
            // Four zeroed bytes, of which the first r.bytes are stored: the longer row gets a zero
            // tail, and the one-byte row just the low byte of its value.
            unsigned char bytes[4] = {};
            std::memcpy(bytes, &r.value, 2);
            Handle h = NewHandle(r.bytes);
            std::memcpy(*h, bytes, size_t(r.bytes));
            AddResource(h, kViewModeType, 8, P("PRTS"));
            write_resource(h);
            release_resource(h);
        }
        // Another file is made current before loading, so LoadViewMode has to reach the
        // preferences by itself. The last check in the loop shows that it puts the current file
        // back.
        set_current_resource_file(files.back());
        TestList fresh(12, 8); // grid to begin with
        fresh.LoadViewMode();
        EXPECT_EQ(fresh.ViewMode(), r.mode);
        EXPECT_EQ(get_current_resource_file(), files.back());
    }
}

TEST_F(PaletteListTest, ShortThumbnailsAreSkippedAndItemTextsComeFromNames) {
    TestList l(3);
    Handle h = solid_thumbnail(0x00FF00);
    // Cut to the 8 bytes before the pixels and 100 pixels of 4 bytes, 408 in all, fewer pixels
    // than the thumbnail's size calls for. Drawing it in full would read past the end of the
    // handle.
    ASSERT_TRUE(set_handle_size(h, 8 + 4 * 100));
    l.SetThumbnail(2, h);
    draw(l);
    // The thumbnail was green, so white here means the cell was skipped and not partly drawn.
    EXPECT_EQ(
        screen_pixel(global_of(host, Point{int16_t(list_rect.top + 17), int16_t(list_rect.left + 34 + 17)})),
        0xFFFFFFu);
    // One bad thumbnail must not stop the others: item 1 is drawn as usual.
    EXPECT_EQ(screen_pixel(global_of(host, Point{int16_t(list_rect.top + 17), int16_t(list_rect.left + 17)})),
              kColours[0]);
    unsigned char text[256] = {};
    EXPECT_TRUE(
        l.GetItemText(&list_rect, Point{int16_t(list_rect.top + 10), int16_t(list_rect.left + 40)}, text));
    EXPECT_EQ(pstring_text(text), "Path 2");
    // 150 across is the fifth column, and the list holds three items, so there is no text to give.
    EXPECT_FALSE(
        l.GetItemText(&list_rect, Point{int16_t(list_rect.top + 10), int16_t(list_rect.left + 150)}, text));
    // A null buffer is refused even though the point is on an item.
    EXPECT_FALSE(
        l.GetItemText(&list_rect, Point{int16_t(list_rect.top + 10), int16_t(list_rect.left + 40)}, nullptr));
}

} // namespace
