// Watercolour layers: their making, their rendering through the dye tables, the canvas lifted into one,
// wetting and drying the whole layer, each undone in one step, and their script commands.
#include <cstring>
#include <string>
#include <vector>

#include "Color/engine_color_state.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/wet_layer_creation.h"
#include "support/token_bytes.h"
#include "water_color_test_support.h"

namespace {

using wctest::WaterColorDocument;

// The document has 300 rows and 500 columns. The tests use two sets of coordinates: a canvas pixel
// lies 50 rows and 50 columns further on in the layer's planes.
class WaterColorLayer : public WaterColorDocument {
  protected:
    WaterColorLayer() : WaterColorDocument("wc_layer", 300, 500) {}
    water_color_layer* current() { return as_water_color_layer(doc_->current_layer); }
    // Every plane of the layer, row after row.
    std::vector<uint32_t> all_planes(water_color_layer* l) {
        // The image plane comes first, and the test of drying without water relies on that: it
        // skips width * height words to leave the picture out of its comparison.
        std::vector<uint32_t> out;
        std::vector<uint32_t> row(size_t(l->width));
        for (picture_database* plane : {&l->image_plane, &l->wet_plane, &l->extra_plane, &l->aux_plane})
            for (int32_t v = 0; v < l->height; ++v) {
                slot_database(*plane)->pb_get(short(v), 0, short(l->width), row.data());
                out.insert(out.end(), row.begin(), row.end());
            }
        return out;
    }
    std::vector<uint32_t> canvas_pixels() {
        std::vector<uint32_t> out(size_t(doc_->height) * size_t(doc_->width));
        for (int32_t v = 0; v < doc_->height; ++v)
            slot_database(doc_->image_plane)
                ->pb_get(short(v), 0, short(doc_->width), &out[size_t(v) * doc_->width]);
        return out;
    }
};

// The canvas gets a margin of 50 on each side: 500 columns become 600, and three tiles of 240 make
// 720. The origin of -50 is where the layer starts relative to the canvas, and the content offset
// of 50 is where the canvas starts inside the layer.
TEST_F(WaterColorLayer, ANewLayerCoversTheCanvasWithMarginsInWholeTiles) {
    const size_t steps = undo_step_count(doc_);
    const int16_t recorded = scripts_.recorded([] { ASSERT_TRUE(add_water_color_layer()); });
    water_color_layer* l = current();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, picture_kind_water_color);
    EXPECT_EQ(l->height, 480) << "400 rounded up to whole 240-pixel tiles";
    EXPECT_EQ(l->width, 720);
    EXPECT_EQ(l->origin_h, -50);
    EXPECT_EQ(l->origin_v, -50);
    EXPECT_EQ(l->content_h, 50);
    EXPECT_EQ(l->content_v, 50);
    EXPECT_EQ(l->dry, 1);
    EXPECT_EQ(l->composite_method, 1);
    EXPECT_EQ(l->opacity, 0xFFFF);
    // The children form a ring through the document's own list head: its prev is the last layer,
    // and a next that points back to the head means an empty list.
    EXPECT_EQ(as_layer(doc_->children.prev), static_cast<layer_header*>(l)) << "it ends the layer list";
    EXPECT_EQ(slot_database(l->wet_plane)->GetType(), tdt_floats);
    EXPECT_EQ(slot_database(l->extra_plane)->GetType(), tdt_packed_colour);
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    EXPECT_EQ(scripts_.printed(recorded), "create_new_water_color_layer\n");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(doc_->children.next, &doc_->children) << "one undo takes the layer away";
}

// Each channel adds its two planes and looks the sum up in the density table, so 300 + 200 red
// shows density[500]. The sum is not held to 1023, so the table must reach index 2046. The top
// byte is 0xFF where there is no pigment and 0 where there is some.
TEST_F(WaterColorLayer, RenderingShowsPigmentThroughTheDensityTableAndPaperWhiteAsNothing) {
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* l = current();
    const uint8_t* density = engine_color_state.density;
    struct row {
        const char* what;
        uint32_t deposited, suspended;
        uint32_t expected;
    } rows[] = {
        {"no pigment", 0, 0, 0xFFFFFFFFu},
        {"both planes add", make_pigment(300, 0, 0), make_pigment(200, 100, 0),
         uint32_t(density[500]) << 16 | uint32_t(density[100]) << 8 | density[0]},
        {"a full sum", make_pigment(1023, 1023, 1023), make_pigment(1023, 1023, 1023),
         uint32_t(density[2046]) << 16 | uint32_t(density[2046]) << 8 | density[2046]},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        put(l->extra_plane, 60, 70, r.deposited);
        put(l->aux_plane, 60, 70, r.suspended);
        const Rect area{60, 70, 61, 71};
        render_water_color_rect(l, &area, false);
        EXPECT_EQ(get(l->image_plane, 60, 70), r.expected);
    }
    EXPECT_EQ(density[0], 255) << "no absorbance shows paper white";
}

TEST_F(WaterColorLayer, LiftingTheCanvasIsOneStepThatOneUndoGivesBack) {
    // A coloured band across the canvas.
    for (int32_t v = 100; v < 120; ++v)
        for (int32_t h = 0; h < 500; ++h)
            put(doc_->image_plane, v, h, 0x00204080u | uint32_t(h % 3) << 24);
    // The layer is added before the copies and the count are taken, so the single step and the
    // single undo checked below belong to the lift alone and must cover both canvas and layer.
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* l = current();
    const std::vector<uint32_t> canvas_before = canvas_pixels();
    const std::vector<uint32_t> layer_before = all_planes(l);
    const size_t steps = undo_step_count(doc_);
    const int16_t recorded = scripts_.recorded([] { load_background_into_water_color(true); });
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    const short* atab = engine_color_state.absorbance;
    // Each colour byte becomes pigment through the absorbance table and is laid down as a deposit.
    // Column 7 had the selection byte 7 % 3 = 1, so its whitened canvas pixel reads 0x01FFFFFF.
    EXPECT_EQ(get(l->extra_plane, 110 + 50, 7 + 50), make_pigment(atab[0x20], atab[0x40], atab[0x80]));
    EXPECT_EQ(get(doc_->image_plane, 110, 7), 0x01FFFFFFu) << "white, the selection byte kept";
    EXPECT_NE(get(l->image_plane, 110 + 50, 7 + 50), 0xFFFFFFFFu) << "the pigment shows";
    EXPECT_EQ(scripts_.printed(recorded), "load_background_into_water_color_layer\n");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(canvas_pixels(), canvas_before);
    EXPECT_EQ(all_planes(l), layer_before);
}

TEST_F(WaterColorLayer, WettingLiftsTheDepositsAndDryingLaysThemDownEachUndoneInOneStep) {
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* l = current();
    current_variant.wetness = 2.0f;
    put(l->extra_plane, 200, 200, make_pigment(100, 200, 300));
    put(l->aux_plane, 200, 200, make_pigment(7, 0, 0));
    put(l->aux_plane, 210, 210, make_pigment(9, 9, 9)); // no deposit: replaced by nothing, no water
    // The pigment was written straight into the planes, so the picture is rendered first; the undo
    // is compared over all four planes, the image included.
    render_water_color_rect(l, nullptr, false);
    const std::vector<uint32_t> before = all_planes(l);
    const int16_t wet = scripts_.recorded([] { wet_entire_water_color(); });
    EXPECT_EQ(scripts_.printed(wet), "wet_entire_water_color_layer\n");
    EXPECT_EQ(l->dry, 0);
    EXPECT_EQ(get(l->aux_plane, 200, 200), make_pigment(100, 200, 300)) << "replaced, not added";
    EXPECT_EQ(get(l->extra_plane, 200, 200), 0u);
    EXPECT_EQ(get(l->aux_plane, 210, 210), 0u);
    // A pixel with a deposit gets grain / 255 times the wetness as water. The grain is looked up
    // at the canvas position: layer row 200 less the margin of 50 is 150, which is 22 within the
    // repeat.
    EXPECT_FLOAT_EQ(water_at(l, 200, 200), float(wctest::test_grain(150 % 64, 150 % 64)) / 255.0f * 2.0f)
        << "grain of canvas row 150, column 150, the grain repeating every 64";
    EXPECT_EQ(water_at(l, 210, 210), 0.0f);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(all_planes(l), before);

    // The undo took the wetting back, so the layer is wetted again to give the drying something to
    // do. The command must then bring all the pigment down at once, not a share of it as a step
    // would.
    wet_entire_water_color();
    const std::vector<uint32_t> wet_planes = all_planes(l);
    const int16_t dry = scripts_.recorded([] { dry_water_color(); });
    EXPECT_EQ(scripts_.printed(dry), "dry_water_color_layer\n");
    EXPECT_EQ(l->dry, 1);
    EXPECT_EQ(get(l->extra_plane, 200, 200), make_pigment(100, 200, 300));
    EXPECT_EQ(get(l->aux_plane, 200, 200), 0u);
    EXPECT_EQ(water_at(l, 200, 200), 0.0f);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(all_planes(l), wet_planes);
}

TEST_F(WaterColorLayer, DryingALayerWithoutWaterKeepsItsPigmentAndMarksItDry) {
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* l = current();
    // This is suspended pigment with no water under it on a layer that is already dry; the command
    // must not move it down to the deposits.
    put(l->aux_plane, 100, 100, make_pigment(5, 5, 5));
    const std::vector<uint32_t> before = all_planes(l);
    dry_water_color();
    EXPECT_EQ(l->dry, 1);
    std::vector<uint32_t> after = all_planes(l);
    // The image plane is rendered again; the wet planes stay.
    const size_t plane = size_t(l->width) * size_t(l->height);
    EXPECT_TRUE(std::equal(after.begin() + plane, after.end(), before.begin() + plane));
}

TEST_F(WaterColorLayer, CommandsNeedAnEditableWatercolourLayer) {
    const int16_t none = scripts_.recorded([] {
        wet_entire_water_color();
        dry_water_color();
    });
    EXPECT_EQ(scripts_.printed(none), "") << "nothing happens and nothing is recorded";
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* l = current();
    // A locked layer is refused without leaving an undo step, so the count stays as it was.
    l->flags |= layer_flag_locked;
    const size_t steps = undo_step_count(doc_);
    wet_entire_water_color();
    EXPECT_EQ(l->dry, 1);
    EXPECT_EQ(undo_step_count(doc_), steps);
    l->flags &= ~layer_flag_locked;
}

TEST_F(WaterColorLayer, TokensCompilePrintAndPlay) {
    for (const char* name :
         {"create_new_water_color_layer", "dry_water_color_layer", "wet_entire_water_color_layer",
          "load_background_into_water_color_layer", "diffuse_water_color_layer"}) {
        SCOPED_TRACE(name);
        const int16_t id = scripts_.compile(name);
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), std::string(name) + "\n");
        EXPECT_LT(scripts_.compile(std::string(name) + " 5"), 0) << "nothing may follow the name";
    }
    const int16_t create = scripts_.compile("create_new_water_color_layer");
    ASSERT_TRUE(scripts_.play(create));
    water_color_layer* l = current();
    ASSERT_NE(l, nullptr);
    // Both the deposit and the wetness matter: a pixel without a deposit gets no water, and a
    // wetness of 0 would multiply the grain away.
    put(l->extra_plane, 80, 80, make_pigment(100, 100, 100));
    current_variant.wetness = 1.0f;
    ASSERT_TRUE(scripts_.play(scripts_.compile("wet_entire_water_color_layer")));
    EXPECT_EQ(l->dry, 0);
    ASSERT_TRUE(scripts_.play(scripts_.compile("diffuse_water_color_layer")));
    ASSERT_TRUE(scripts_.play(scripts_.compile("dry_water_color_layer")));
    EXPECT_EQ(l->dry, 1);
}

TEST_F(WaterColorLayer, DamagedTokensAreRefused) {
    // A token of the command with a payload it never has.
    for (uint16_t opcode : {307, 321, 322, 323, 324}) {
        SCOPED_TRACE(opcode);
        using namespace token_bytes;
        // The first token's length is true to its bytes, but these commands take no payload; the
        // second announces four bytes that do not follow. The refusal must leave the number of
        // layers as it was.
        const size_t layers = list_count(&doc_->children);
        EXPECT_FALSE(play_raw(head(opcode, kScriptTokenHeaderSize + 4) + be32(0)));
        EXPECT_FALSE(play_raw(head(opcode, kScriptTokenHeaderSize + 4))) << "cut short";
        EXPECT_EQ(list_count(&doc_->children), layers);
    }
}

TEST_F(WaterColorLayer, CommittingGivesAPixelLayerInItsPlaceWithItsImage) {
    ASSERT_TRUE(add_water_color_layer());
    water_color_layer* l = current();
    put(l->extra_plane, 150, 150, make_pigment(600, 0, 600));
    // The image plane has to be brought up to date before it is read, and the colour is noted
    // before the commit puts another layer in this one's place.
    render_water_color_rect(l, nullptr, false);
    const uint32_t shown = get(l->image_plane, 150, 150);
    ASSERT_TRUE(commit_layers(l));
    picture* p = doc_->current_layer;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, picture_kind_pixel);
    uint32_t px = 0;
    // The new layer has an origin of its own. Layer pixel 150 is canvas pixel 100, and taking the
    // new origin from that gives the place in the new plane.
    slot_database(p->image_plane)->pb_get(short(100 - p->origin_v), short(100 - p->origin_h), 1, &px);
    EXPECT_EQ(px & 0x00FFFFFFu, shown & 0x00FFFFFFu);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_NE(as_water_color_layer(as_picture(as_layer(doc_->children.prev))), nullptr);
}

} // namespace

namespace {

TEST_F(WaterColorLayer, ALayerThatCannotBePreparedLeavesNoTrace) {
    // Without the dye tables nothing can be rendered: the layer is never linked nor noted for undo.
    short* absorbance = engine_color_state.absorbance;
    engine_color_state.absorbance = nullptr;
    const size_t steps = undo_step_count(doc_);
    const int16_t recorded = scripts_.recorded([] { EXPECT_FALSE(add_water_color_layer()); });
    // Put back before the checks, so later tests find the table whatever fails here. The check
    // inside the lambda is an EXPECT, so it cannot skip this line.
    engine_color_state.absorbance = absorbance;
    EXPECT_EQ(doc_->children.next, &doc_->children);
    EXPECT_EQ(undo_step_count(doc_), steps);
    EXPECT_EQ(doc_->current_layer, nullptr);
    EXPECT_EQ(scripts_.printed(recorded), "");
}

} // namespace
