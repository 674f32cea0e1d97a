// The renditions compositing keeps of a shape: a part not drawn gives none, a shape that draws nothing or
// has a single point gives false, and a tile that cannot be loaded fails the whole with nothing left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture_lifecycle.h"
#include "Shapes/shape_layer.h"
#include "pictures_test_support.h"
#include "support/polygon_shape.h"

namespace {

uint32_t rendition_pixel(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->image_plane)->pb_get(static_cast<short>(y - p->origin_v), static_cast<short>(x - p->origin_h), 1, &v);
    return v;
}

TEST(ShapeRenditions, PartsDrawnAndRefusals) {
    ensure_library();
    struct row {
        const char* what;
        uint32_t flags;
        Fixed width;
        bool single_point;
        bool no_tiles;
        bool ok, fill, stroke;
    } rows[] = {
        {"fill and stroke", shape_flag_filled | shape_flag_stroked, 4 << 16, false, false, true, true, true},
        {"fill only", shape_flag_filled, 4 << 16, false, false, true, true, false},
        {"a stroke of width 0 and no fill", shape_flag_stroked, 0, false, false, false, false, false},
        {"a single point", shape_flag_filled, 4 << 16, true, false, false, false, false},
        {"no tile can be loaded", shape_flag_filled | shape_flag_stroked, 4 << 16, false, true, false, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        shape_layer* shape = make_polygon_shape({{20, 20}, {40, 20}, {40, 40}, {20, 40}}, 0x00336699, 0x00993366);
        ASSERT_NE(shape, nullptr);
        shape->flags = r.flags;
        shape->stroke_width = r.width;
        compute_shape_bounds(shape);
        if (r.single_point) shape->point_count = 1;
        std::memcpy(shape->name, "\x06Square", 7);
        ITileManager& tm = RIP_instance().GetTileManager();
        const int32_t limit = tm.tile_limit;
        std::vector<ITile*> held;
        if (r.no_tiles) {
            // Every tile held and the pool at its limit: a picture can still be made, its tiles not.
            for (ITile* t : tm.tile_list)
                if (!(t->tile_flags & tf_locked)) {
                    t->Lock();
                    held.push_back(t);
                }
            tm.SetTileLimitForTesting(std::max<int32_t>(1, tm.get_n_tiles()));
            picture* probe = new_picture(16, 16, 0xFF000000u);
            EXPECT_NE(probe, nullptr);
            dispose_layer(probe);
        }
        picture* fill = nullptr;
        picture* stroke = nullptr;
        const bool ok = rasterize_shape(shape, &fill, &stroke);
        for (ITile* t : held)
            t->Unlock();
        tm.SetTileLimitForTesting(limit);
        EXPECT_EQ(ok, r.ok);
        EXPECT_EQ(fill != nullptr, r.fill);
        EXPECT_EQ(stroke != nullptr, r.stroke);
        for (picture* p : {fill, stroke}) {
            if (p == nullptr) continue;
            EXPECT_EQ(std::memcmp(p->name, shape->name, 7), 0);
            // The square's middle is filled; its left side stroked; the stroke's edge falls between pixels.
            const uint32_t inside = rendition_pixel(p, p == fill ? 30 : 20, 30);
            EXPECT_EQ(inside, p == fill ? 0x00336699u : 0x00993366u);
            if (p == stroke) {
                EXPECT_EQ(rendition_pixel(p, 17, 30) >> 24, 255u) << "outside the stroke";
            }
            dispose_layer(p);
        }
        dispose_layer(as_picture(shape));
    }
}

} // namespace
