// A tab strip over three pages of a handler's dialog: its layout shares the free width, its pages are
// shown one at a time, and injected clicks on its tabs change the page.
#include "Controls/dialog_tabs.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

namespace {

// These are item numbers of dialog 9320. A tab is known by the last item of its page, so AddTab(3,
// kBrushTab) makes a page of items 3 and 4 whose tab answers to 4 in Select, GetCurrent and the
// notices.
constexpr int16_t kBrushTab = 4, kPaperTab = 7, kInkTab = 10;
// An item whose left edge lies at or past this counts as hidden: hiding moves the box far to the
// right and leaves its top alone.
constexpr int16_t kHiddenLeft = 8192;
constexpr int16_t kCapHeight = 22;

// A handler with a tab strip that writes down what the strip tells it. The tests drive the strip
// directly, or through RunModal with input injected beforehand, then compare the notes and the
// item boxes.
class TabsDialog : public CDialogHandler {
  public:
    // The base part is built first, so the strip is handed a handler that already has its dialog.
    TabsDialog() : CDialogHandler(9320, nullptr, nullptr, nullptr), tabs(this) {}
    int16_t OtherEvent(event_record* e) override {
        // Nothing is drawn between the two calls. They only answer the update event, which in this
        // event model would otherwise be reported again and again.
        if (e->kind == update_event) {
            begin_window_update(event_window(*e));
            end_window_update(event_window(*e));
        }
        return 0;
    }
    void ClickInTarget(event_record*, Point) override {}
    void HoverInTarget(event_record*, Point) override {}
    bool Validate() override { return true; }
    void Cancelled() override {}
    // Once the injected input has run out, the user gives up: Escape.
    void Idle(event_record*) override {
        // The message packs the character in its low byte and the key code in the next: 0x1B with
        // 0x35 gives 0x351B. It is posted only with no injected input pending, so it can't
        // overtake clicks still waiting, and it keeps RunModal from waiting without end.
        if (!display::current().has_pending())
            post_event(key_down_event, uintptr_t(0x1B) | (uintptr_t(0x35) << 8));
    }
    void Notify(uint32_t code, int32_t item, void* object) override {
        // Both lists grow together, so objects[i] is the sender of notes[i].
        notes.emplace_back(code, item);
        objects.push_back(object);
    }
    // The order of the calls fixes the indices that Tab() takes: Brush 0, Paper 1, Ink 2. The
    // first tab added becomes the current one, and no notice is sent for it.
    void AddPages() {
        tabs.AddTab(3, kBrushTab);
        tabs.AddTab(6, kPaperTab);
        tabs.AddTab(9, kInkTab);
    }
    // The box is in the dialog's own coordinates. For a hidden item it is the displaced box, so a
    // position needed later has to be read while the item is shown.
    Rect Box(int16_t item) {
        int16_t kind = 0;
        Handle h = nullptr;
        Rect r{};
        get_dialog_item(Dialog(), item, &kind, &h, &r);
        return r;
    }
    bool Shown(int16_t item) { return Box(item).left < kHiddenLeft; }
    int32_t TitleWidth(const char* title) {
        GrafPtr saved = get_port();
        // Text is measured in the font of the current port, so the dialog's port is put in for the
        // measurement and the caller's port put back after it.
        set_port(Dialog());
        const int32_t w = get_text_width(title, 0, int16_t(std::strlen(title)));
        set_port(saved);
        return w;
    }

    CDialogTabs tabs;
    std::vector<std::pair<uint32_t, int32_t>> notes;
    std::vector<void*> objects;
};

// Adds to the dialog's resources a scratch file that the tests fill with pictures of the sizes
// they need, since cap widths decide the layout.
struct DialogTabsTest : DialogFixture {
    int16_t pictures_file = -1;

    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("dialog_tabs.r");
        load_standard_dialog_filter();
        // The process id keeps test programs running side by side out of each other's file, and
        // the removal clears one left by an earlier process with the same id.
        const std::string path = "/tmp/controls_tabs_" + std::to_string(getpid()) + "_pictures.rsr";
        std::remove(path.c_str());
        ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        // The path is recorded once the file exists and the file number once it is open, so a
        // failed step leaves no entry for something that was never made.
        paths.push_back(path);
        pictures_file = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_NE(pictures_file, -1);
        files.push_back(pictures_file);
    }
    // A picture of one colour, added under the id; a cap's outer column (first or last) and its top row
    // are dark.
    enum Edge { kNone, kFirst, kLast };
    // The side column is left out for kNone, but the top row is darkened for any edge. A pixel two
    // in and two down therefore has the plain colour, which the drawing test samples. A failed
    // assertion leaves only this helper, and the calling test runs on.
    void add_picture(int16_t id, int16_t rows, int16_t columns, uint32_t colour, Edge edge = kNone) {
        std::vector<uint32_t> pixels(size_t(rows) * size_t(columns), colour);
        for (int16_t y = 0; y < rows && edge != kNone; ++y)
            pixels[size_t(y) * size_t(columns) + (edge == kFirst ? 0 : size_t(columns - 1))] = 0x404040;
        for (int16_t x = 0; x < columns; ++x)
            pixels[size_t(x)] = 0x404040;
        Handle h = pixels_to_picture(pixels.data(), rows, columns);
        ASSERT_NE(h, nullptr);
        // AddResource puts the picture into the current file, so the scratch file has to be made
        // current first.
        set_current_resource_file(pictures_file);
        AddResource(h, four_cc("PICT"), id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr) << id;
    }
    // Caps of 6 (current) and 4 (others) pixels, middles of one column.
    void add_standard_pictures() {
        // The ids run in the order SetPictures takes them: left, middle and right of the current
        // tab, then the same three for the other tabs.
        add_picture(9330, kCapHeight, 6, 0xFFFFFF, kFirst);
        add_picture(9331, kCapHeight, 1, 0xFFFFFF);
        add_picture(9332, kCapHeight, 6, 0xFFFFFF, kLast);
        add_picture(9333, kCapHeight, 4, 0xC8C8C8, kFirst);
        add_picture(9334, kCapHeight, 1, 0xC8C8C8);
        add_picture(9335, kCapHeight, 4, 0xC8C8C8, kLast);
    }
};

TEST_F(DialogTabsTest, TheFreeWidthIsSharedOutWithTheLastTabTakingWhatIsLeft) {
    struct row {
        int32_t free;
        std::vector<int32_t> shares;
    };
    // Each tab in turn takes the width still free divided by the tabs still to come. For 61: 61/3
    // = 20, 41/2 = 20, and 21 remain. For 2: 2/3 = 0, 2/2 = 1, and 1 remains; handing out 2/3 at
    // once to all would give 0, 0, 2.
    const row rows[] = {{60, {20, 20, 20}}, {61, {20, 20, 21}}, {0, {0, 0, 0}}, {2, {0, 1, 1}}};
    // A row uses six ids and the next row starts after them (9340, 9346, 9352, 9358), so no
    // picture is added twice under one id.
    int16_t id = 9340;
    for (const row& r : rows) {
        SCOPED_TRACE(r.free);
        TabsDialog d;
        ASSERT_NE(d.Dialog(), nullptr);
        const int32_t titles = d.TitleWidth("Brush") + d.TitleWidth("Paper") + d.TitleWidth("Ink");
        // The current tab's left cap is as wide as makes the strip leave r.free of its 300 pixels.
        const int32_t others = 4 + 4, right = 6;
        // Caps and titles together must come to 300 - free. With 60 free that is 300 - 60 - 6 - 16
        // = 218 less the titles for the left cap, so the test holds whatever the font's widths
        // are.
        const int16_t left = int16_t(300 - r.free - titles - right - others * 2);
        // Wide titles could use up the strip, and a picture needs at least one column.
        ASSERT_GT(left, 0);
        add_picture(id, kCapHeight, left, 0xFFFFFF);
        add_picture(int16_t(id + 1), kCapHeight, 1, 0xFFFFFF);
        add_picture(int16_t(id + 2), kCapHeight, right, 0xFFFFFF);
        add_picture(int16_t(id + 3), kCapHeight, 4, 0xC8C8C8);
        add_picture(int16_t(id + 4), kCapHeight, 1, 0xC8C8C8);
        add_picture(int16_t(id + 5), kCapHeight, 4, 0xC8C8C8);
        d.tabs.SetPictures(id, int16_t(id + 1), int16_t(id + 2), int16_t(id + 3), int16_t(id + 4),
                           int16_t(id + 5), 0);
        id = int16_t(id + 6);
        d.AddPages();
        ASSERT_EQ(d.tabs.TabCount(), 3);
        const char* names[] = {"Brush", "Paper", "Ink"};
        // Brush is current and has the wide cap; the other two have 4 + 4.
        const int32_t caps[] = {left + right, others, others};
        int32_t edge = 0;
        for (int32_t i = 0; i < 3; ++i) {
            const dialog_tab_entry* t = d.tabs.Tab(i);
            ASSERT_NE(t, nullptr);
            EXPECT_STREQ(t->title, names[i]);
            // Tabs stand edge to edge: a tab starts where the widths before it end, counted from
            // the strip's left.
            EXPECT_EQ(t->left, edge);
            // What is left of a tab's width without its caps and its title is its share of the
            // free width.
            EXPECT_EQ(t->width - caps[i] - d.TitleWidth(names[i]), r.shares[size_t(i)]) << names[i];
            edge += t->width;
        }
        EXPECT_EQ(edge, 300);
    }
}

TEST_F(DialogTabsTest, OnlyTheCurrentPageIsShownAndLaterPagesLieOnTheFirst) {
    add_standard_pictures();
    TabsDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    d.tabs.SetPictures(9330, 9331, 9332, 9333, 9334, 9335, 0);
    // -1 stands for no current tab while the strip is empty.
    EXPECT_EQ(d.tabs.GetCurrent(), -1);
    d.AddPages();
    EXPECT_EQ(d.tabs.GetCurrent(), kBrushTab);
    // The first tab became current by being added, and that is not reported as a change.
    EXPECT_TRUE(d.notes.empty());
    struct shown_row {
        int16_t item;
        bool shown;
    };
    // Items 1 and 2 belong to no page and stay shown whichever page is current.
    const shown_row first_page[] = {{3, true},  {4, true},   {5, false},  {6, false}, {7, false}, {8, false},
                                    {9, false}, {10, false}, {11, false}, {1, true},  {2, true}};
    for (const shown_row& s : first_page)
        EXPECT_EQ(d.Shown(s.item), s.shown) << s.item;
    // Shown again, each later page stands where the first one does.
    d.ShowItem(kPaperTab);
    // The handler's own ShowItem goes past the strip, so items of pages that are not current can
    // be seen at their true places; GetCurrent is still the Brush tab.
    d.ShowItem(kInkTab);
    d.ShowItem(9);
    EXPECT_EQ(d.Box(kPaperTab).top, d.Box(kBrushTab).top);
    EXPECT_EQ(d.Box(kInkTab).top, d.Box(kBrushTab).top);
    EXPECT_EQ(d.Box(kInkTab).left, d.Box(kBrushTab).left);
    EXPECT_EQ(d.Box(9).top, 60);
    // Hidden again so that the calls below start from the state the strip believes in.
    d.HideItem(kPaperTab);
    d.HideItem(kInkTab);
    d.HideItem(9);
    // A tab that is not in the strip, and a page that ends before it starts, change nothing.
    EXPECT_FALSE(d.tabs.Select(3));
    EXPECT_FALSE(d.tabs.AddTab(5, 4));
    EXPECT_EQ(d.tabs.TabCount(), 3);
    // Selecting the tab that is already current is no change: it answers false and sends no
    // notice.
    EXPECT_FALSE(d.tabs.Select(kBrushTab));
    EXPECT_TRUE(d.notes.empty());
}

TEST_F(DialogTabsTest, ClickedTabsChangeThePageAndTellTheHandler) {
    add_standard_pictures();
    TabsDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    d.tabs.SetPictures(9330, 9331, 9332, 9333, 9334, 9335, 0);
    d.AddPages();
    // Copied while Brush is current. Once another page is shown, item 4 is hidden and its box no
    // longer tells where the strip is.
    const Rect strip = d.Box(kBrushTab);
    // Gives a point in the middle of a tab, dv rows below the strip's top, vertical coordinate
    // first. Tab positions count from the strip's left, so that is added. The points are worked
    // out before RunModal handles a click.
    auto tab_point = [&](int32_t index, int16_t dv) {
        const dialog_tab_entry* t = d.tabs.Tab(index);
        return Point{int16_t(strip.top + dv), int16_t(strip.left + t->left + t->width / 2)};
    };
    // Paper; Paper again (nothing); below the caps (ignored); Ink; back to Brush by its left edge.
    dialog_input::click_at(d.Dialog(), tab_point(1, 5));
    dialog_input::click_at(d.Dialog(), tab_point(1, 5));
    // Row 23 of the strip lies below caps of 22 rows, so this click chooses nothing although it is
    // in line with Ink.
    dialog_input::click_at(d.Dialog(), tab_point(2, kCapHeight + 1));
    dialog_input::click_at(d.Dialog(), tab_point(2, 5));
    dialog_input::press_escape();
    EXPECT_EQ(d.RunModal(true), 0);
    // Four clicks give two notices: the second on Paper and the one below the caps leave no trace.
    const std::vector<std::pair<uint32_t, int32_t>> changed = {{kNotifyTabChanged, kPaperTab},
                                                               {kNotifyTabChanged, kInkTab}};
    EXPECT_EQ(d.notes, changed);
    for (void* o : d.objects)
        EXPECT_EQ(o, &d.tabs);
    EXPECT_EQ(d.tabs.GetCurrent(), kInkTab);
    for (int16_t item : {3, 4, 6, 7})
        EXPECT_FALSE(d.Shown(item)) << item;
    for (int16_t item : {9, 10})
        EXPECT_TRUE(d.Shown(item)) << item;
    // The new page has to be painted before the picture is written and the pixels are read.
    dialog_input::draw_pending_updates();
    EXPECT_FALSE(dialog_input::write_window_png(d.Dialog(), "dialog_tabs_ink.png").empty());

    // The current tab is drawn from its own pictures: white where the others are grey; a black line
    // runs under the strip.
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    const Point o = port_global_origin(d.Dialog());
    // Turns a dialog position into an index of the screen's pixels, row times width plus column,
    // and drops the top byte so that plain colours can be compared.
    auto at = [&](int32_t h, int32_t v) {
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    };
    const dialog_tab_entry* brush = d.tabs.Tab(0);
    const dialog_tab_entry* ink = d.tabs.Tab(2);
    // Two pixels in and two down pass the dark outer column and the dark top row and still fall on
    // a left cap of 4 or 6 columns.
    EXPECT_EQ(at(strip.left + brush->left + 2, strip.top + 2), 0xC8C8C8u);
    EXPECT_EQ(at(strip.left + ink->left + 2, strip.top + 2), 0xFFFFFFu);
    EXPECT_EQ(at(strip.left + 150, strip.bottom - 1), 0x000000u);

    // One pixel from the strip's left is inside Brush's left cap, so the caps take clicks as well
    // as the titles.
    dialog_input::click_at(d.Dialog(), Point{int16_t(strip.top + 3), int16_t(strip.left + 1)});
    dialog_input::press_escape();
    EXPECT_EQ(d.RunModal(true), 0);
    EXPECT_EQ(d.tabs.GetCurrent(), kBrushTab);
    EXPECT_TRUE(d.Shown(3));
    EXPECT_FALSE(d.Shown(9));
    dialog_input::draw_pending_updates();
    EXPECT_FALSE(dialog_input::write_window_png(d.Dialog(), "dialog_tabs_brush.png").empty());
}

} // namespace
