// A layer given a frisket over its whole area: only a pixel or watercolour layer that does not yet show
// its coverage and has no friskets gets one, rendered into its coverage.
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "SelectionOps/layer_rectangle_frisket.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "support/engine_test_setup.h"

namespace {

// Each row builds a fresh layer whose coverage starts at 0xff everywhere, makes the call, then
// reads the outcome in three places: the frisket list, one coverage byte and the canvas's own
// flag.
TEST(LayerRectangleFrisket, OnlyALayerWithoutFrisketsOrShownCoverageGetsOne) {
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("layer_rectangle_frisket"));
    ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    canvas* c = new_canvas(20, 30, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    struct row {
        const char* name;
        int16_t kind;
        uint8_t coverage_shown;
        bool has_frisket;
        bool made;
    } const rows[] = {
        {"a pixel layer", picture_kind_pixel, 0, false, true},
        {"a watercolour layer", picture_kind_water_color, 0, false, true},
        {"a layer that shows its coverage", picture_kind_pixel, 1, false, false},
        {"a layer that has a frisket", picture_kind_pixel, 0, true, false},
        {"a liquid ink layer", picture_kind_liquid_ink, 0, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        picture* layer = create_layer_picture(nullptr, Rect{0, 0, 10, 12}, 0xff000000u);
        ASSERT_NE(layer, nullptr);
        // The picture is made the same way for every row and the kind is stamped on afterwards, so
        // the rows differ just in the fields set here.
        layer->kind = r.kind;
        layer->transparency_on = r.coverage_shown;
        list_init(&layer->friskets);
        if (r.has_frisket) list_insert_after(layer->friskets.prev, as_node(new_rectangle_frisket(Rect{1, 1, 2, 2})));
        // The rows share one canvas, and a row that makes a frisket leaves this flag at 1. Without
        // the reset the check for 0 in a later row would read the earlier row's result.
        c->transparency_on = 0;
        make_layer_rectangle_frisket(c, layer);
        int count = 0;
        for_each_frisket_in_list(&layer->friskets, [&](frisket*) { ++count; });
        EXPECT_EQ(count, r.has_frisket || r.made ? 1 : 0);
        uint32_t pixel = 0;
        // Row 5, column 7 lies inside the layer, which is 10 rows high and 12 columns wide. Its
        // top byte falls from 0xff to 0 when a frisket is rendered.
        slot_database(layer->image_plane)->pb_get(5, 7, 1, &pixel);
        EXPECT_EQ(pixel >> 24, r.made ? 0u : 0xffu) << "the coverage inside";
        EXPECT_EQ(c->transparency_on, r.made ? 1 : 0);
        if (r.made) {
            const frisket* f = reinterpret_cast<const frisket*>(layer->friskets.next);
            // The bounds are 16.16 fixed point with the right edge at index 2 and the bottom at
            // index 3, while Rect runs top, left, bottom, right. So Rect{0, 0, 10, 12} gives 12 <<
            // 16 here and 10 << 16 next.
            EXPECT_EQ(f->bounds[2], 12 << 16);
            EXPECT_EQ(f->bounds[3], 10 << 16);
            EXPECT_EQ(f->flags & (frisket_selected | frisket_marked), frisket_selected | frisket_marked);
            make_layer_rectangle_frisket(c, layer);
            int again = 0;
            for_each_frisket_in_list(&layer->friskets, [&](frisket*) { ++again; });
            EXPECT_EQ(again, 1) << "a layer that has one gets no second";
        }
        // The stamped kind is taken back before disposal, so all rows are disposed of as pixel
        // layers.
        layer->kind = picture_kind_pixel;
        dispose_layer(layer);
    }
    dispose_picture(c);
}

} // namespace
