/*
 * Builds the one set of engine globals the dab tests share, and the pictures they paint on. The
 * engine's context slots point straight at fields of that World, so a test steers the engine by
 * writing to those fields. A test normally calls set_variant, changes the variant further, calls
 * rebuild, then names a picture with target before painting. State carries over from test to test,
 * so set_variant resets the brush and picture_holder takes its picture out of the World.
 */
#include "dab_test_support.h"

#include <string>

#include "Brushes/engine_handoff.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "support/engine_test_setup.h"

namespace dabtest {

namespace {

// An ASSERT returns from this function alone, so started becomes true only once both steps have
// succeeded.
void start_library() {
    static bool started = false;
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("dabtest"));
    ASSERT_TRUE(alloc_composite_buffers());
    started = true;
}

// The grain function is asked once per pixel: col 10 with count 3 reads columns 10, 11 and 12 of
// the row.
void test_grain_row(int16_t row, int16_t col, int16_t count, uint8_t* out) {
    for (int i = 0; i < count; ++i)
        out[i] = world().grain ? world().grain(row, col + i) : 128;
}

} // namespace

// The slots keep addresses into the World, so it is allocated once and never moved or freed. The
// slots and functions are filled before DYInit receives the records.
World& world() {
    static World* w = [] {
        start_library();
        auto* nw = new World;
        nw->context.slot[ctx_current_variant] = &nw->variant;
        nw->context.slot[ctx_built_variant] = &nw->built;
        nw->context.slot[ctx_stroke_target] = &nw->stroke_target;
        nw->context.slot[ctx_stroke_picture] = &nw->stroke_picture;
        nw->context.slot[ctx_clone_source_picture] = &nw->clone_source;
        nw->context.slot[ctx_current_canvas] = &nw->current_canvas;
        nw->context.slot[ctx_main_color] = &nw->main_colour;
        nw->context.slot[ctx_dab_store_proc] = &nw->store_proc;
        nw->functions.get_grain_row = &test_grain_row;
        nw->functions.get_picture_pixel_wrapped = &get_picture_pixel_wrapped;
        nw->functions.sample_picture_bilinear = &sample_picture_bilinear;
        nw->functions.sample_picture_color = &sample_picture_color;
        nw->functions.describe_dab_target = &describe_dab_target;
        DYInit(nw->context, nw->functions);
        Daubery_brush_init(RIP_instance());
        return nw;
    }();
    return *w;
}

// Leaves the target, current canvas and main colour as they were. The build result is dropped
// here; a test that edits the variant afterwards calls rebuild itself and can check for 0.
void set_variant(int32_t dab_type, int16_t pen_type, float radius, uint32_t profile) {
    World& w = world();
    w.variant = BrushVariant();
    w.variant.version_number = 1;
    w.variant.dab_type = dab_type;
    w.variant.pen_type = pen_type;
    w.variant.radius = radius;
    w.variant.profile = profile;
    w.variant.thinness = 1.0f;
    w.variant.opacity = 1.0f;
    w.variant.grain = 1.0f;
    w.variant.brush_source = source_color;
    w.grain = nullptr;
    w.clone_source = nullptr;
    // Brush state is 16.16 fixed point, so 0x10000 is 1.0, matching the variant's opacity and
    // grain.
    set_brush_state_opacity(0x10000);
    set_brush_state_grain(0x10000);
    rebuild();
}

int16_t rebuild() {
    return build_brush(current_brush_dab(), true);
}

canvas* make_canvas(int16_t height, int16_t width, uint32_t fill_value) {
    // Called for its side effect: the tile library must be running before a picture is made.
    world();
    return new_canvas(height, width, nullptr, fill_value, false);
}

picture* make_layer(int16_t height, int16_t width, uint32_t fill_value) {
    world();
    picture* l = new_picture(height, width, fill_value);
    if (l) {
        l->opacity = 0xFFFF;
        l->transparency_on = 1;
    }
    return l;
}

// Clears each World pointer to the picture before disposing of it, so no slot is left dangling for
// the next test.
picture_holder::~picture_holder() {
    World& w = world();
    if (w.stroke_target == p) w.stroke_target = nullptr;
    if (w.stroke_picture == p) w.stroke_picture = nullptr;
    if (w.clone_source == p) w.clone_source = nullptr;
    if (static_cast<picture*>(w.current_canvas) == p) w.current_canvas = nullptr;
    if (p) dispose_layer(p);
}

// A plain layer or null leaves the current canvas unchanged.
void target(picture* pic) {
    World& w = world();
    w.stroke_target = pic;
    w.stroke_picture = pic;
    if (pic && pic->is_canvas) w.current_canvas = static_cast<canvas*>(pic);
}

IPictureDatabase* db_of(picture* pic) {
    return pic->image_plane.block->db;
}

uint32_t pixel(picture* pic, int x, int y) {
    // The database takes row before column, hence y first.
    return db_of(pic)->GetPixel(static_cast<short>(y), static_cast<short>(x));
}

void fill(picture* pic, const std::function<uint32_t(int, int)>& fn) {
    std::vector<uint32_t> row(static_cast<size_t>(pic->width));
    for (int y = 0; y < pic->height; ++y) {
        for (int x = 0; x < pic->width; ++x)
            row[static_cast<size_t>(x)] = fn(x, y);
        db_of(pic)->pb_put(static_cast<short>(y), 0, pic->width, row.data());
    }
}

DabInstance dab_at(float x, float y, float r, uint32_t colour) {
    DabInstance d{};
    d.x = x;
    d.y = y;
    d.radius = r;
    d.thinness = 1.0f;
    d.opacity = 1.0f;
    d.grain = 1.0f;
    d.colour = colour;
    return d;
}

} // namespace dabtest
