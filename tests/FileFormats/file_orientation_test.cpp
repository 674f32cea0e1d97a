// Turning a picture read from a file upright, for each of the eight orientations a file can give: every
// pixel and mask value lands where the orientation says, the sides are exchanged for the quarter turns,
// and the selection's bounds follow the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "FileFormats/file_orientation.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Selections/mask_channel.h"
#include "doc_fixture.h"

// Named, so that its helpers stay apart from those of the other files of its unity batch.
namespace file_orientation_cases {

constexpr int kWidth = 5, kHeight = 3;

// Each stored pixel names its place: column in the green byte, row in the blue, the top byte set as a
// canvas's pixels have it. Each mask value too: ten times the column plus the row.
uint32_t stored_pixel(int x, int y) {
    return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
}
uint8_t stored_mask(int x, int y) {
    return uint8_t(10 * x + y + 1);
}

struct point {
    int x, y;
};

// Where the upright pixel (x, y) comes from in the stored picture of kWidth by kHeight, as the
// orientation values are defined: the picture shown is the stored one turned or mirrored so.
struct orientation_case {
    const char* name;
    int orientation;
    bool exchanged;
    std::function<point(int x, int y)> source;
};

const int W = kWidth, H = kHeight;
const orientation_case kCases[] = {
    {"1 as stored", 1, false,
     [](int x, int y) {
         return point{x, y};
     }},
    {"2 mirrored left to right", 2, false,
     [](int x, int y) {
         return point{W - 1 - x, y};
     }},
    {"3 half turn", 3, false,
     [](int x, int y) {
         return point{W - 1 - x, H - 1 - y};
     }},
    {"4 mirrored top to bottom", 4, false,
     [](int x, int y) {
         return point{x, H - 1 - y};
     }},
    {"5 transposed", 5, true,
     [](int x, int y) {
         return point{y, x};
     }},
    // Shown = stored turned a quarter clockwise: the stored left column, read from the bottom, is the top
    // row.
    {"6 quarter turn clockwise", 6, true,
     [](int x, int y) {
         return point{y, H - 1 - x};
     }},
    {"7 transversed", 7, true,
     [](int x, int y) {
         return point{W - 1 - y, H - 1 - x};
     }},
    // Shown = stored turned a quarter anticlockwise: the stored right column, read from the top, is the top
    // row.
    {"8 quarter turn anticlockwise", 8, true,
     [](int x, int y) {
         return point{W - 1 - y, x};
     }},
};

class FileOrientation : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        set_alerts_silenced(true);
    }
    void TearDown() override { set_alerts_silenced(false); }

    // A stored canvas with one mask channel and a selection over columns 1-2 of rows 0-1.
    static canvas* stored_canvas() {
        canvas* c = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        if (!c) return nullptr;
        doctest::paint(slot_database(c->image_plane), kWidth, kHeight, stored_pixel);
        mask_channel* m = new_mask_channel(c, c, nullptr);
        EXPECT_NE(m, nullptr);
        if (m) {
            std::vector<uint32_t> row(kWidth);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x)
                    row[size_t(x)] = uint32_t(stored_mask(x, y)) << 24;
                slot_database(m->plane)->pb_put_mask(int16_t(y), 0, kWidth, row.data(), 3, false);
            }
        }
        c->selection_bounds = Rect{0, 1, 2, 3};
        return c;
    }
};

mask_channel* first_mask(canvas* c) {
    return c->masks.next && c->masks.next != &c->masks ? reinterpret_cast<mask_channel*>(c->masks.next)
                                                       : nullptr;
}

TEST_F(FileOrientation, EveryOrientationTurnsPixelsMaskAndSelection) {
    for (const orientation_case& k : kCases) {
        SCOPED_TRACE(k.name);
        canvas* c = stored_canvas();
        ASSERT_NE(c, nullptr);
        IPictureDatabase* before = slot_database(c->image_plane);
        ASSERT_TRUE(turn_file_picture_upright(c, k.orientation));
        const int w = k.exchanged ? kHeight : kWidth, h = k.exchanged ? kWidth : kHeight;
        EXPECT_EQ(orientation_exchanges_sides(k.orientation), k.exchanged);
        ASSERT_EQ(c->width, w);
        ASSERT_EQ(c->height, h);
        EXPECT_EQ(c->bounds.bottom, h);
        EXPECT_EQ(c->bounds.right, w);
        if (k.orientation == 1) {
            EXPECT_EQ(slot_database(c->image_plane), before) << "as stored costs nothing";
        }
        std::vector<uint32_t> row(size_t(std::max(w, h)));
        int sel_top = 99, sel_left = 99, sel_bottom = -1, sel_right = -1;
        for (int y = 0; y < h; ++y) {
            slot_database(c->image_plane)->pb_get(int16_t(y), 0, int16_t(w), row.data());
            for (int x = 0; x < w; ++x) {
                const point s = k.source(x, y);
                EXPECT_EQ(row[size_t(x)], stored_pixel(s.x, s.y)) << "upright " << x << "," << y;
                if (s.x >= 1 && s.x < 3 && s.y >= 0 && s.y < 2) {
                    sel_top = std::min(sel_top, y), sel_left = std::min(sel_left, x);
                    sel_bottom = std::max(sel_bottom, y + 1), sel_right = std::max(sel_right, x + 1);
                }
            }
        }
        EXPECT_EQ(c->selection_bounds.top, sel_top);
        EXPECT_EQ(c->selection_bounds.left, sel_left);
        EXPECT_EQ(c->selection_bounds.bottom, sel_bottom);
        EXPECT_EQ(c->selection_bounds.right, sel_right);
        mask_channel* m = first_mask(c);
        ASSERT_NE(m, nullptr);
        Rect place{};
        get_mask_bounds(m, &place);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.bottom, h);
        EXPECT_EQ(place.right, w);
        for (int y = 0; y < h; ++y) {
            slot_database(m->plane)->pb_get_mask(int16_t(y), 0, int16_t(w), row.data(), 3, false);
            for (int x = 0; x < w; ++x) {
                const point s = k.source(x, y);
                EXPECT_EQ(row[size_t(x)] >> 24, stored_mask(s.x, s.y)) << "mask at upright " << x << "," << y;
            }
        }
        dispose_layer(c);
    }
}

// A picture for placing (no canvas, no masks) turns the same way.
TEST_F(FileOrientation, APlainPictureTurnsToo) {
    picture* p = new_picture(kHeight, kWidth, 0);
    ASSERT_NE(p, nullptr);
    doctest::paint(slot_database(p->image_plane), kWidth, kHeight, stored_pixel);
    ASSERT_TRUE(turn_file_picture_upright(p, 6));
    ASSERT_EQ(p->width, kHeight);
    ASSERT_EQ(p->height, kWidth);
    uint32_t top_left = 0, bottom_right = 0;
    slot_database(p->image_plane)->pb_get(0, 0, 1, &top_left);
    slot_database(p->image_plane)->pb_get(kWidth - 1, kHeight - 1, 1, &bottom_right);
    EXPECT_EQ(top_left, stored_pixel(0, kHeight - 1)) << "the stored bottom-left corner is shown top left";
    EXPECT_EQ(bottom_right, stored_pixel(kWidth - 1, 0))
        << "the stored top-right corner is shown bottom right";
    dispose_layer(p);
}

TEST_F(FileOrientation, ANotedValueIsTakenOnce) {
    (void)take_file_orientation();
    EXPECT_EQ(take_file_orientation(), 1) << "nothing noted is as stored";
    note_file_orientation(6);
    EXPECT_EQ(take_file_orientation(), 6);
    EXPECT_EQ(take_file_orientation(), 1);
    for (int outside : {0, 9, -1, 274}) {
        note_file_orientation(outside);
        EXPECT_EQ(take_file_orientation(), 1) << outside;
    }
    // Values outside 1..8 turn nothing.
    canvas* c = stored_canvas();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(turn_file_picture_upright(c, 9));
    EXPECT_EQ(c->width, kWidth);
    uint32_t p = 0;
    slot_database(c->image_plane)->pb_get(0, 0, 1, &p);
    EXPECT_EQ(p, stored_pixel(0, 0));
    dispose_layer(c);
}

} // namespace file_orientation_cases
