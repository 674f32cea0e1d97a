// The Layers list drawn into a window's port: row rectangles, the selection highlight, thumbnails
// placed by depth, the canvas row, white rows past the last item, and redrawing only changed rows.
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_icons.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/layer_frame.h"
#include "support/recording_widget.h"

using namespace pictest;

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
constexpr int16_t kThumb = 32, kRow = kThumb + 6;
// The list: 10 pixels in from the port's corner, four whole rows and part of a fifth.
constexpr Rect kList{10, 10, 10 + 4 * kRow + 5, 200};

class LayersListDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        frame_.start(640, 480);
        Rect bounds{100, 100, 400, 360};
        const unsigned char title[] = "\x01L";
        window_ = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
        ASSERT_NE(window_, nullptr);
        set_port(window_);
        ASSERT_TRUE(win32_get_surface(window_->native, &surface_));
        fill_port(0xFFFFFF);
        pen_normal();
        get_thumb_list_settings().layer_size = 1;
        c_ = new_canvas(40, 40, nullptr, 0xffffffffu, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        c_->selected = 0;
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c_);
        set_port(nullptr);
        frame_.stop();
    }
    picture* solid_layer(uint32_t rgb) {
        picture* l = make_layer(40, 40, 0, 0);
        paint(slot_database(l->image_plane), 40, 40, [rgb](int, int) { return rgb; });
        return l;
    }
    void fill_port(uint32_t rgb) {
        for (int y = 0; y < surface_.height; ++y)
            for (int x = 0; x < surface_.width; ++x)
                surface_.pixels[y * surface_.stride + x] = rgb;
    }
    uint32_t at(int x, int y) {
        int sx = surface_.client_x + x - window_->port_rect.left,
            sy = surface_.client_y + y - window_->port_rect.top;
        return surface_.pixels[sy * surface_.stride + sx] & 0xFFFFFF;
    }
    // Row r's top edge inside the list, and a point of its background right of the name.
    static int row_top(int r) { return kList.top + r * kRow; }
    uint32_t background_of_row(int r) { return at(kList.right - 4, row_top(r) + kRow / 2); }
    // The middle of a thumbnail cell whose frame starts at (x, row top + 3).
    uint32_t thumbnail_middle(int x, int r) {
        return at(x + 1 + kThumb / 2, row_top(r) + 3 + 1 + kThumb / 2);
    }

    layer_frame frame_;
    WindowPtr window_ = nullptr;
    win32_surface surface_{};
    canvas* c_ = nullptr;
    CFloThumbList list_;
};

TEST_F(LayersListDrawing, RowsShowSelectionThumbnailsAndTheCanvasLast) {
    picture* bottom = solid_layer(kRed);
    picture* top = solid_layer(kBlue);
    append(c_, bottom);
    append(c_, top);
    top->selected = 1;
    ASSERT_EQ(list_.ItemCount(), 3);
    EXPECT_EQ(list_.CellHeight(), kRow);
    list_.Draw(window_, kList);

    EXPECT_EQ(background_of_row(0), list_highlight_color());
    EXPECT_EQ(background_of_row(1), 0xFFFFFFu);
    EXPECT_EQ(background_of_row(2), 0xFFFFFFu); // the canvas row, not selected
    // Eye column frame at the left of each row, thumbnail frame 22 pixels in, the layer's colour inside.
    const int thumb_x = kList.left + 1 + 22;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(at(kList.left + 1, row_top(r) + kRow / 2), 0x808080u) << r;
        EXPECT_EQ(at(thumb_x, row_top(r) + 3 + kThumb / 2), 0x404040u) << r;
    }
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 0), kBlue), 1);
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 1), kRed), 1);
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 2), kBlue), 1); // the document: blue on top
    // Grey lines between rows; the rows after the canvas are white and closed by a grey line.
    EXPECT_EQ(at(100, row_top(1)), 0x808080u);
    EXPECT_EQ(at(100, row_top(3)), 0x808080u);
    EXPECT_EQ(at(100, row_top(3) + kRow / 2), 0xFFFFFFu);
    EXPECT_EQ(at(100, row_top(4) + 2), 0xFFFFFFu);
    // The list's own frame.
    EXPECT_EQ(at(kList.left, kList.top + 50), 0u);
    EXPECT_EQ(at(kList.right - 1, kList.top + 50), 0u);
}

TEST_F(LayersListDrawing, LayersInsideAnOpenGroupAreIndentedByTheirDepth) {
    picture* group = make_group(true);
    append(c_, group);
    append(group, solid_layer(kGreen));
    list_.Draw(window_, kList);
    const int depth1 = kList.left + 1 + 22, depth2 = depth1 + kThumb + 8;
    // Row 0 the group (no picture in its cell), row 1 its layer one step in.
    EXPECT_EQ(thumbnail_middle(depth1, 0), 0xFFFFFFu);
    EXPECT_LE(colour_distance(thumbnail_middle(depth2, 1), kGreen), 1);
    EXPECT_EQ(at(depth2, row_top(1) + 3 + kThumb / 2), 0x404040u);
    EXPECT_NE(at(depth1 + 5, row_top(1) + 3 + kThumb / 2), 0x404040u);
}

TEST_F(LayersListDrawing, ScrolledListStartsAtItsFirstVisibleRow) {
    for (uint32_t rgb : {kRed, kGreen, kBlue, kRed, kGreen, kBlue})
        append(c_, solid_layer(rgb));
    c_->layers_list_top = 2; // rows 2..6 shown: blue-from-top order is blue, green, red, blue, green, red
    list_.Draw(window_, kList);
    const int thumb_x = kList.left + 1 + 22;
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 0), kRed), 1);   // row 2
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 1), kBlue), 1);  // row 3
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 2), kGreen), 1); // row 4
}

TEST_F(LayersListDrawing, OnlyRowsWithStaleThumbnailsAreRedrawnAsChanged) {
    picture* bottom = solid_layer(kRed);
    picture* top = solid_layer(kBlue);
    append(c_, bottom);
    append(c_, top);
    list_.Draw(window_, kList);
    fill_port(0x123456);
    list_.RedrawChanged(window_, kList);
    const int thumb_x = kList.left + 1 + 22;
    EXPECT_EQ(thumbnail_middle(thumb_x, 0), 0x123456u);
    EXPECT_EQ(thumbnail_middle(thumb_x, 1), 0x123456u);
    // A changed layer gets its thumbnail drawn again, and nothing else of its row.
    paint(slot_database(bottom->image_plane), 40, 40, [](int, int) { return kGreen; });
    invalidate_item_thumbnails(bottom);
    list_.RedrawChanged(window_, kList);
    EXPECT_EQ(thumbnail_middle(thumb_x, 0), 0x123456u);
    EXPECT_LE(colour_distance(thumbnail_middle(thumb_x, 1), kGreen), 1);
    EXPECT_EQ(background_of_row(1), 0x123456u);
}

TEST_F(LayersListDrawing, WithoutADocumentEveryRowIsWhite) {
    current_canvas = nullptr;
    fill_port(0x123456);
    list_.Draw(window_, kList);
    EXPECT_EQ(list_.ItemCount(), 0);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(at(100, row_top(r) + 2), 0xFFFFFFu) << r;
    EXPECT_EQ(list_.DrawItem(0, Point{kList.top, kList.left}, Point{kList.bottom, kList.right}, window_), 0);
}

// Brought up to date, the Layers palette switches Align to Path off (and its element) as soon as the
// document holds no shape layer, not only when the next stroke asks; with a shape layer it stays on.
TEST_F(LayersListDrawing, RefreshSwitchesAlignToPathOffWithoutAShapeLayer) {
    element_listener align(kElementToggleAlignToPath);
    picture* layer = solid_layer(kRed);
    append(c_, layer);
    const uint8_t saved = align_to_path_toggle;
    for (const bool shape : {true, false}) {
        SCOPED_TRACE(shape);
        // Only the kind is asked for: the pixel layer stands in for a shape layer.
        layer->kind = shape ? picture_kind_shape : picture_kind_pixel;
        align_to_path_toggle = 1;
        set_element_state(kElementToggleAlignToPath, true, false);
        refresh_layers_palette();
        EXPECT_EQ(align_to_path_toggle, shape ? 1 : 0);
        EXPECT_EQ(align.heard().on, shape);
    }
    layer->kind = picture_kind_pixel;
    align_to_path_toggle = saved;
}

TEST_F(LayersListDrawing, RefreshClampsAScrollThatLeavesEmptyRows) {
    for (int i = 0; i < 3; ++i)
        append(c_, solid_layer(kRed));
    list_.Draw(window_, kList); // 4 whole rows visible, 4 items
    c_->layers_list_top = 3;
    refresh_layers_palette();
    EXPECT_EQ(c_->layers_list_top, 0);
}

} // namespace

namespace {

TEST_F(LayersListDrawing, CellTextStaysInsideItsRectangleAndLeavesThePortAsItWas) {
    const unsigned char text[] = "\x20WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    set_text_size(12);
    set_fore_color24(0x445566);
    const Rect cell{20, 30, 40, 70};
    CThumbListGessary::DrawCellText(text, false, cell);
    EXPECT_EQ(get_text_size(), 12);
    EXPECT_EQ(get_fore_color24(), 0x445566u);
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 150; ++x) {
            const bool in = y >= cell.top && y < cell.bottom && x >= cell.left && x < cell.right;
            if (at(x, y) == 0xFFFFFFu) continue;
            ++(in ? inside : outside);
        }
    if (inside == 0) GTEST_SKIP() << "no interface font on this machine";
    EXPECT_EQ(outside, 0);
}

} // namespace

namespace {

// The list's icons come from the shipped main resource file.
class LayersListIcons : public LayersListDrawing {
  protected:
    void SetUp() override {
        LayersListDrawing::SetUp();
        ref_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GT(ref_, 0);
    }
    void TearDown() override {
        if (ref_ > 0) close_resource_file(ref_);
        LayersListDrawing::TearDown();
    }
    // True when every opaque pixel of the icon shows in the port with the icon's top-left at (x, y).
    bool shows_icon(int16_t id, int x, int y) {
        icon_pixels icon;
        if (!load_icon(id, icon)) return false;
        for (int v = 0; v < icon.height; ++v)
            for (int h = 0; h < icon.width; ++h) {
                const uint32_t p = icon.argb[v * icon.width + h];
                if ((p >> 24) != 0 && at(x + h, y + v) != (p & 0xFFFFFF)) return false;
            }
        return true;
    }
    // Row r's rectangle as the list draws it (the first visible row starts one pixel lower).
    static Rect row_rect(int r) {
        return Rect{static_cast<int16_t>(row_top(r) + (r == 0 ? 1 : 0)), static_cast<int16_t>(kList.left + 1),
                    static_cast<int16_t>(row_top(r) + kRow), static_cast<int16_t>(kList.right - 1)};
    }
    // The eye icon's place: 2 pixels into the row, its top 6 above the row's vertical middle.
    bool shows_eye(int16_t id, int r) {
        const Rect row = row_rect(r);
        return shows_icon(id, row.left + 2, (row.top + row.bottom) / 2 - 6);
    }
    // The lock's place: a 14-pixel square 2 pixels inside the row's bottom-right corner.
    bool shows_lock(int r) {
        const Rect row = row_rect(r);
        return shows_icon(130, row.right - 16, row.bottom - 16);
    }

    int16_t ref_ = -1;
};

TEST_F(LayersListIcons, EyeColumnShowsWhetherEachRowIsShown) {
    picture* shown = solid_layer(kRed);
    picture* hidden = solid_layer(kBlue);
    append(c_, shown);
    append(c_, hidden); // row 0
    hidden->flags |= layer_flag_hidden;
    list_.Draw(window_, kList);
    EXPECT_TRUE(shows_eye(129, 0));
    EXPECT_FALSE(shows_eye(128, 0));
    EXPECT_TRUE(shows_eye(128, 1));
    EXPECT_FALSE(shows_eye(129, 1));
    EXPECT_TRUE(shows_eye(128, 2)) << "the canvas row";
}

TEST_F(LayersListIcons, LockMarkShowsOnLockedLayersAndAlwaysOnTheCanvas) {
    picture* open = solid_layer(kRed);
    picture* locked = solid_layer(kBlue);
    append(c_, open);
    append(c_, locked); // row 0
    locked->flags |= layer_flag_locked;
    list_.Draw(window_, kList);
    EXPECT_TRUE(shows_lock(0));
    EXPECT_FALSE(shows_lock(1));
    EXPECT_TRUE(shows_lock(2));
}

TEST_F(LayersListIcons, GroupRowsShowTheirOpenOrClosedTriangleInTheThumbnailCell) {
    picture* closed = make_group(false);
    picture* open = make_group(true);
    append(c_, closed);
    append(c_, open); // row 0
    open->flags |= layer_flag_locked;
    list_.Draw(window_, kList);
    struct Case {
        int row;
        int16_t want, other;
        bool locked;
    } cases[] = {{0, 143, 142, true}, {1, 142, 143, false}};
    for (const Case& k : cases) {
        // Centred in the thumbnail square at row left + 22, row top + 3.
        const int x = kList.left + 1 + 22 + (kThumb - 14) / 2,
                  y = row_rect(k.row).top + 3 + (kThumb - 14) / 2;
        EXPECT_TRUE(shows_icon(k.want, x, y)) << k.row;
        EXPECT_FALSE(shows_icon(k.other, x, y)) << k.row;
        EXPECT_EQ(shows_lock(k.row), k.locked) << k.row;
    }
}

TEST_F(LayersListIcons, KindIconsFollowTheLayersKindAndSettings) {
    picture* host = solid_layer(kRed);
    append(c_, host);
    list_.Draw(window_, kList);
    // With thumbnails shown the kind icon sits at the row's top-right.
    EXPECT_TRUE(shows_icon(131, kList.right - 1 - 16, row_top(0) + 1 + 3));

    struct Case {
        const char* what;
        int16_t kind;
        int16_t composite_method;
        int8_t transform_mode;
        int16_t icon;
    } cases[] = {
        {"pixel layer", picture_kind_pixel, 0, 0, 131},
        {"pixel layer, method 1", picture_kind_pixel, 1, 0, 140},
        {"transformed pixel layer", picture_kind_pixel, 1, 1, 139},
        {"watercolour", picture_kind_water_color, 0, 0, 132},
        {"liquid ink", picture_kind_liquid_ink, 0, 0, 133},
        {"plug-in", picture_kind_plugin, 0, 0, 135},
        {"text", picture_kind_text, 0, 0, 136},
        {"shape", picture_kind_shape, 0, 0, 137},
        {"group", picture_kind_group, 0, 0, -1},
    };
    // One layer takes each kind in turn: the kinds' own records are not needed to choose an icon.
    picture* l = make_layer(8, 8, 0, 0);
    for (const Case& k : cases) {
        l->kind = k.kind;
        l->composite_method = k.composite_method;
        l->transform_mode = k.transform_mode;
        EXPECT_EQ(list_.layer_kind_icon(l), k.icon) << k.what;
    }
    EXPECT_EQ(list_.layer_kind_icon(nullptr), -1);

    l->kind = picture_kind_water_color;
    list_.set_icon_override(134);
    EXPECT_EQ(list_.layer_kind_icon(l), 134) << "the drying pass shows its own icon";
    EXPECT_EQ(list_.layer_kind_icon(host), 131) << "only watercolour layers take the override";
    l->kind = picture_kind_pixel;
    l->composite_method = 0;
    l->transform_mode = 0;
    dispose_layer(l);
}

TEST_F(LayersListIcons, WithSmallThumbnailsTheKindIconFollowsTheIndentation) {
    get_thumb_list_settings().layer_size = 0;
    ASSERT_LE(get_thumb_list_settings().LayerThumbPixels(), 20);
    append(c_, solid_layer(kRed));
    list_.Draw(window_, kList);
    // x = row left + 22, the icon at (x + 2, top + 3).
    EXPECT_TRUE(shows_icon(131, kList.left + 1 + 22 + 2, kList.top + 1 + 3));
}

TEST_F(LayersListIcons, WithSmallThumbnailsTheLayerMaskShowsItsIconCrossedWhenSwitchedOff) {
    get_thumb_list_settings().layer_size = 0;
    const int h = get_thumb_list_settings().LayerThumbPixels() + 6;
    picture* masked = solid_layer(kRed);
    append(c_, masked);
    ASSERT_TRUE(new_layer_mask(masked, Rect{0, 0, 40, 40}, 255));
    // The mask icon one row height right of the kind icon; the cross runs through its corners.
    const int x = kList.left + 1 + 22 + h + 2, y = kList.top + 1 + 3;
    for (uint8_t active : {1, 0}) {
        masked->layer_mask->active = active;
        fill_port(0xFFFFFF);
        list_.Draw(window_, kList);
        EXPECT_EQ(shows_icon(138, x, y), active == 1) << int(active);
        EXPECT_EQ(at(x, y) == 0xFF8080u && at(x + 13, y) == 0xFF8080u, active == 0) << int(active);
    }
}

} // namespace

namespace {

constexpr uint32_t kPressedEdge = 0x020202, kRaisedEdge = 0x404040;

// The squares of a masked layer's row: the layer's and the mask's. Whichever is the current channel is
// framed pressed (two near-black inner rings), the other raised (a dark left edge, no inner ring).
class LayersListMaskFrames : public LayersListIcons {
  protected:
    void SetUp() override {
        LayersListIcons::SetUp();
        if (HasFatalFailure()) return;
        masked_ = solid_layer(kRed);
        append(c_, masked_);
        ASSERT_TRUE(new_layer_mask(masked_, Rect{0, 0, 40, 40}, 255));
        mask_entry_.next = mask_entry_.prev = &mask_entry_;
        mask_entry_.kind = channel_layer_mask;
        mask_entry_.mask = masked_->layer_mask;
        mask_entry_.layer = masked_;
    }
    void TearDown() override {
        c_->current_channel = nullptr;
        LayersListIcons::TearDown();
    }
    void draw_with_mask_current(bool current) {
        c_->current_channel = current ? &mask_entry_ : nullptr;
        fill_port(0xFFFFFF);
        list_.Draw(window_, kList);
    }
    // True when the square whose frame's left edge is at column x is drawn pressed; the probe is the
    // second column in, half-way down.
    bool pressed_at(int x, int top, int side) {
        const uint32_t edge = at(x + 1, top + side / 2), next = at(x + 2, top + side / 2);
        EXPECT_TRUE(edge == kPressedEdge || edge == kRaisedEdge) << std::hex << edge;
        return edge == kPressedEdge && next == kPressedEdge;
    }

    picture* masked_ = nullptr;
    channel_entry mask_entry_{};
};

TEST_F(LayersListMaskFrames, LargeThumbnailsPressTheSquareOfTheCurrentChannel) {
    const int x = kList.left + 1 + 22, top = kList.top + 1 + 3, side = kThumb + 2;
    for (bool mask_current : {false, true}) {
        draw_with_mask_current(mask_current);
        EXPECT_EQ(pressed_at(x, top, side), !mask_current) << mask_current;
        EXPECT_EQ(pressed_at(x + kRow, top, side), mask_current) << mask_current;
    }
    // A layer without a mask keeps its plain thumbnail cell: no frame over it.
    picture* plain = solid_layer(kBlue);
    append(c_, plain); // row 0; the masked layer moves to row 1
    draw_with_mask_current(false);
    EXPECT_EQ(at(x, top + side / 2), 0x404040u);
    EXPECT_LE(colour_distance(at(x + 2, top + side / 2), kBlue), 1);
}

TEST_F(LayersListMaskFrames, LargeMaskThumbnailsAreCrossedWhenTheMaskIsSwitchedOff) {
    const int x = kList.left + 1 + 22 + kRow + 1, top = kList.top + 1 + 3 + 1;
    for (uint8_t active : {1, 0}) {
        masked_->layer_mask->active = active;
        draw_with_mask_current(true);
        // The cross runs from the inside's corners; the middle of its top edge stays the mask's.
        const bool crossed =
            at(x + kThumb / 2, top + kThumb / 2) == 0xFF8080u && at(x + kThumb - 1 - 3, top + 3) == 0xFF8080u;
        EXPECT_EQ(crossed, active == 0) << int(active);
    }
}

TEST_F(LayersListMaskFrames, SmallThumbnailsFrameTheIconSquaresBehindTheirIcons) {
    get_thumb_list_settings().layer_size = 0;
    const int t = get_thumb_list_settings().LayerThumbPixels(), h = t + 6;
    const int x = kList.left + 1 + 22, icon_top = kList.top + 1 + 3;
    for (bool mask_current : {false, true}) {
        draw_with_mask_current(mask_current);
        // Frames start two pixels left of their icons and end two below them.
        EXPECT_EQ(pressed_at(x, icon_top, 14), !mask_current) << mask_current;
        EXPECT_EQ(pressed_at(x + h, icon_top, 14), mask_current) << mask_current;
        EXPECT_TRUE(shows_icon(131, x + 2, icon_top)) << mask_current;
        EXPECT_TRUE(shows_icon(138, x + h + 2, icon_top)) << mask_current;
        EXPECT_EQ(at(x, icon_top + 7), 0x808080u) << "the frame's left edge";
    }
}

TEST_F(LayersListMaskFrames, ChannelTestNeedsTheLayersOwnMaskEntry) {
    EXPECT_FALSE(layer_mask_is_current_channel(c_, masked_));
    c_->current_channel = &mask_entry_;
    EXPECT_TRUE(layer_mask_is_current_channel(c_, masked_));
    // A canvas mask holding the same mask is not the layer's mask channel.
    mask_entry_.kind = channel_canvas_mask;
    EXPECT_FALSE(layer_mask_is_current_channel(c_, masked_));
    mask_entry_.kind = channel_layer_mask;
    picture* other = solid_layer(kBlue);
    append(c_, other);
    EXPECT_FALSE(layer_mask_is_current_channel(c_, other));
    EXPECT_FALSE(layer_mask_is_current_channel(nullptr, masked_));
}

// The list draws only inside its rectangle, whatever the rows' heights, and leaves the port's clip as
// it found it.
TEST_F(LayersListDrawing, NothingIsDrawnOutsideTheListRectangle) {
    for (uint32_t rgb : {kRed, kGreen, kBlue, kRed, kGreen, kBlue})
        append(c_, solid_layer(rgb));
    const Rect lists[] = {
        kList,                                                  // the last row cut by the bottom
        Rect{10, 10, static_cast<int16_t>(10 + kRow / 2), 200}, // shorter than one row
        Rect{10, 10, 200, 50},                                  // narrower than a row's contents
    };
    for (const Rect& list : lists) {
        fill_port(0x123456);
        list_.Draw(window_, list);
        int outside = 0, inside = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 250; ++x) {
                const bool in = x >= list.left && x < list.right && y >= list.top && y < list.bottom;
                if (at(x, y) != 0x123456u) ++(in ? inside : outside);
            }
        EXPECT_GT(inside, 0) << list.bottom << " " << list.right;
        EXPECT_EQ(outside, 0) << list.bottom << " " << list.right;
    }
    // A clip the caller set is given back as it was; a wide-open port is wide open again.
    const Rect callers{0, 0, 120, 120};
    set_clip_rect(&callers);
    list_.Draw(window_, kList);
    RgnHandle now = new_region(), want = new_region();
    get_clip(now);
    rect_region(want, &callers);
    EXPECT_TRUE(equal_region(now, want));
    dispose_region(now);
    dispose_region(want);
    set_clip(nullptr);
    list_.Draw(window_, kList);
    Rect all{0, 0, 260, 250};
    set_fore_color24(0x00FF00);
    paint_rect(&all);
    EXPECT_EQ(at(240, 250), 0x00FF00u);
    set_fore_color24(0);
}

} // namespace
