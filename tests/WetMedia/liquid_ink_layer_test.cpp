// Liquid ink layers made for a document: where they are linked, the values they start with, one undo step
// each and the script command that makes one; a movie document keeps its one layer; every refused
// allocation leaves the document as it was; the shared buffers; the sixteen corner cases of the inked
// area; and a sheet of thresholds and reliefs written as liquid_ink_samples.png.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "Base/light_list.h"
#include "Controls/alerts.h"
#include "Base/lighting_library_location.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Strokes/surface_lighting.h"
#include "Selections/mask_channel.h"
#include "WetMedia/liquid_ink_buffers.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/wet_layer_creation.h"
#include "support/script_canvas.h"
#include "support/token_bytes.h"
#include "support/undo_lists.h"

namespace {

bool same_rect(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Gives each test a canvas with alerts silenced and the string resources open. The tests set the
// allocation countdown, the frame stack and the current layer by hand, and an assertion that fails
// can leave them set, so TearDown does not rely on the test having put them back.
class LiquidInkLayer : public script_canvas_test {
  protected:
    LiquidInkLayer() : script_canvas_test("liquid_ink", 100, 120) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        set_alerts_silenced(true);
        // The program's strings give new layers their names.
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
    }
    void TearDown() override {
        // Comes first, so that a countdown left by a test that stopped early cannot refuse an
        // allocation during the clean-up.
        set_memory_fail_countdown(0);
        // The movie test points this at a local variable, which is gone by now if that test
        // stopped early.
        doc_->frame_stack = nullptr;
        // Must run while doc_ is still there, so before the base class tears down.
        discard_undo_lists(doc_);
        set_alerts_silenced(false);
        // -1 means that no resource file was opened, and there is nothing to close.
        if (resources_ != -1) close_resource_file(resources_);
        script_canvas_test::TearDown();
    }
    int16_t resources_ = -1;
    // Appends a 20 by 20 layer after the last node, which is the top of the stack, so layers made
    // by successive calls lie in the order of the calls.
    picture* pixel_layer() {
        const Rect r{10, 10, 30, 30};
        picture* l = create_layer_picture(doc_, r, 0xFF000000u);
        EXPECT_NE(l, nullptr);
        l->kind = picture_kind_pixel;
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(l)));
        return l;
    }
    // Copies the pointers in list order, bottom layer first. Being a copy, it can be walked while
    // the layers themselves are unlinked and disposed of.
    std::vector<picture*> layers() {
        std::vector<picture*> out;
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            out.push_back(as_picture(as_layer(n)));
        return out;
    }
    // Reads the plane's constant value, not a pixel. It comes as 32 raw bits, so for the volume
    // plane, which holds floats, the caller has to cast it back to float.
    static uint32_t fill_of(picture_database& plane) { return slot_database(plane)->GetConstValue(); }
};

TEST_F(LiquidInkLayer, ANewLayerCoversTheDocumentWithMarginsAndStartsUnlitAndEmpty) {
    const size_t steps = undo_step_count(doc_);
    liquid_ink_layer* l = create_liquid_ink_layer(doc_, false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, picture_kind_liquid_ink);
    // The document is 100 high and 120 wide, and the margin is 50 on each side: 100 + 50 = 150 for
    // the bottom and 120 + 50 = 170 for the right.
    EXPECT_TRUE(same_rect(l->bounds, Rect{-50, -50, 150, 170}));
    EXPECT_EQ(l->threshold, 0.0f);
    EXPECT_EQ(l->amount, 0.0f) << "no relief: the ink is shown unlit";
    // The fixed values count in 4096ths: 0.3 * 4096 = 1228.8 is rounded to 1229, and 0.7 * 4096 =
    // 2867.2 to 2867. They must agree with the float fields checked below.
    EXPECT_EQ(l->surface.shine_fixed, 1229);
    EXPECT_EQ(l->surface.picture_amount_fixed, 2867);
    EXPECT_EQ(l->surface.reflection_fixed, 0);
    EXPECT_FLOAT_EQ(l->surface.shine, 0.3f);
    EXPECT_FLOAT_EQ(l->surface.picture_amount, 0.7f);
    EXPECT_EQ(l->opacity, 0xFFFF);
    EXPECT_EQ(slot_database(ink_volume_plane(l))->GetType(), tdt_floats);
    EXPECT_EQ(std::bit_cast<float>(fill_of(ink_volume_plane(l))), kLiquidInkNoInk);
    EXPECT_EQ(fill_of(ink_color_plane(l)), 0xFF000000u);
    // The name is a Pascal string: its length is in byte 0 and the text starts at byte 1.
    EXPECT_GT(l->name[0], 0) << "named";
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    // The row buffers are shared between layers and may already be larger from an earlier one, so
    // this is a lower bound: one entry more than the layer is wide.
    EXPECT_GE(liquid_ink_row_buffers.capacity, l->width + 1);
    EXPECT_EQ(liquid_ink_row_buffers.scratch_count, kLiquidInkScratchCount);
    EXPECT_NE(liquid_ink_row_buffers.engine_scratch_buffer, nullptr);

    liquid_ink_layer* second = create_liquid_ink_layer(doc_, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(l->name) + 1, l->name[0]),
              std::string(reinterpret_cast<const char*>(second->name) + 1, second->name[0]))
        << "each name its own";
    // Two layers and two undos: the list is empty after them only if neither layer took more than
    // one step.
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(layers().empty()) << "each layer is one undo step";
}

TEST_F(LiquidInkLayer, ItGoesAboveTheCurrentLayerAtTheBottomOrAtTheTop) {
    // Indices count from the bottom. With pixel layers at 0 and 1 and the lower one current, the
    // new layer takes index 1 and pushes the upper one to 2; with none current it takes 0 and
    // pushes both up.
    struct Case {
        const char* what;
        bool at_current;
        int current; // index of the current layer among the two pixel layers, -1 for none
        int expected_index;
    } cases[] = {
        {"at the top when not at the current layer", false, 0, 2},
        {"just above the current layer", true, 0, 1},
        {"above the current top layer", true, 1, 2},
        {"at the bottom when no layer is current", true, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The undo steps of the case before refer to its layers, so they go before those layers
        // are freed.
        discard_undo_lists(doc_);
        for (picture* l : layers()) {
            // Unlinked before it is freed, so that the list does not keep a node in released
            // memory.
            list_remove(as_node(static_cast<layer_header*>(l)));
            dispose_layer(l);
        }
        // A braced list is evaluated from left to right, so below[0] is the lower of the two.
        picture* below[2] = {pixel_layer(), pixel_layer()};
        doc_->current_layer = k.current >= 0 ? below[k.current] : nullptr;
        // Selected by hand, so that the deselection checked below has something to undo.
        if (k.current >= 0) below[k.current]->selected = 1;
        liquid_ink_layer* ink = create_liquid_ink_layer(doc_, k.at_current);
        ASSERT_NE(ink, nullptr);
        const std::vector<picture*> now = layers();
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(now[size_t(k.expected_index)], ink);
        if (k.at_current && k.current >= 0) {
            EXPECT_EQ(below[k.current]->selected, 0) << "deselected";
        }
    }
    doc_->current_layer = nullptr;
}

TEST_F(LiquidInkLayer, AMovieDocumentKeepsItsOneLiquidInkLayer) {
    liquid_ink_layer* first = create_liquid_ink_layer(doc_, false);
    ASSERT_NE(first, nullptr);
    const size_t steps = undo_step_count(doc_);
    int frames = 0;
    // A frame stack that is not null is enough to make this a movie document here, so the address
    // of any local will do.
    doc_->frame_stack = &frames;
    EXPECT_EQ(create_liquid_ink_layer(doc_, false), first);
    EXPECT_EQ(layers().size(), 1u);
    EXPECT_EQ(undo_step_count(doc_), steps) << "nothing made, nothing noted";
    // Back to an ordinary document, where the same call makes a second layer. It also keeps the
    // pointer from outliving the local.
    doc_->frame_stack = nullptr;
    EXPECT_NE(create_liquid_ink_layer(doc_, false), first);
}

TEST_F(LiquidInkLayer, EveryRefusedAllocationLeavesTheDocumentAsItWas) {
    // Refuse each allocation in turn, the shared buffers given back first so that they are asked for
    // again once the layer is linked and noted: every failure leaves neither the list nor an undo step
    // holding the freed layer (the sanitizers see a use or a leak), until one is made whole.
    ASSERT_NE(create_liquid_ink_layer(doc_, false), nullptr);
    picture* kept = layers().front();
    const size_t steps = undo_step_count(doc_);
    // The count alone would miss a step that was dropped and replaced by another, so the newest
    // record is compared by address as well.
    undo_record* newest = newest_undo_record();
    bool made = false;
    int refused = 0;
    // Each round lets one more allocation through than the last. The limit of 200 ends the loop if
    // no call ever succeeds, and the check of made then fails.
    for (int32_t n = 1; n < 200 && !made; ++n) {
        release_liquid_ink_buffers();
        set_memory_fail_countdown(n);
        liquid_ink_layer* l = create_liquid_ink_layer(doc_, true);
        // Reset at once, so that the countdown applies to the creation alone and not to the checks
        // or to the next round.
        set_memory_fail_countdown(0);
        if (l != nullptr) {
            made = true;
            break;
        }
        ++refused;
        SCOPED_TRACE(n);
        ASSERT_EQ(layers().size(), 1u);
        EXPECT_EQ(layers().front(), kept);
        EXPECT_EQ(undo_step_count(doc_), steps);
        EXPECT_EQ(newest_undo_record(), newest);
        EXPECT_EQ(liquid_ink_row_buffers.capacity, 0) << "a failure gives every buffer back";
        EXPECT_EQ(liquid_ink_row_buffers.engine_scratch_buffer, nullptr);
    }
    EXPECT_TRUE(made);
    // More than three refusals show that the loop got past the first allocations to later stages
    // of the creation.
    EXPECT_GT(refused, 3);
    EXPECT_EQ(layers().size(), 2u);
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    ASSERT_TRUE(perform_undo(false)) << "the earlier layer's step is untouched";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(layers().empty());
}

TEST_F(LiquidInkLayer, ABareLayerLiesExactlyOverItsRectangleUnlinked) {
    const Rect over{5, 7, 25, 47};
    // This call neither links nor names the layer nor adds it to the document, so the test owns it
    // and has to dispose of it itself.
    liquid_ink_layer* l = new_liquid_ink_layer(doc_, &over);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(same_rect(l->bounds, over));
    EXPECT_EQ(l->name[0], 0) << "the caller names it";
    EXPECT_TRUE(layers().empty());
    dispose_layer(l);
    liquid_ink_layer* whole = new_liquid_ink_layer(doc_, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(same_rect(whole->bounds, doc_->bounds)) << "without a rectangle, the current document";
    dispose_layer(whole);
    EXPECT_EQ(new_liquid_ink_layer(nullptr, nullptr), nullptr);
    // Top and bottom are both 5, so the rectangle is four columns wide but has no rows, and no
    // layer is made.
    const Rect empty{5, 5, 5, 9};
    EXPECT_EQ(new_liquid_ink_layer(doc_, &empty), nullptr);
}

TEST_F(LiquidInkLayer, TheScriptCommandAndTheStrokesAddACurrentSelectedLayer) {
    picture* below = pixel_layer();
    doc_->current_layer = below;
    const int16_t id = scripts_.compile("create_new_liquid_ink_layer");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.printed(id), "create_new_liquid_ink_layer\n");
    // A negative id is the compiler's refusal, which is why the good command above is checked for
    // an id of at least 0.
    EXPECT_LT(scripts_.compile("create_new_liquid_ink_layer 1"), 0) << "nothing may follow the name";
    // Playing the command while recording must record it once more, in the same words.
    const int16_t recorded = scripts_.recorded([this, id] { ASSERT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(scripts_.printed(recorded), "create_new_liquid_ink_layer\n");
    picture* played = doc_->current_layer;
    ASSERT_NE(as_liquid_ink_layer(played), nullptr);
    EXPECT_EQ(played->selected, 1);
    EXPECT_EQ(layers().back(), played) << "a script's layer goes on top";
    // A stroke's layer: the same road with extend.
    ASSERT_TRUE(add_liquid_ink_layer(true, false));
    EXPECT_NE(doc_->current_layer, played);
    EXPECT_NE(as_liquid_ink_layer(doc_->current_layer), nullptr);
    // The function takes no document and works on current_canvas, so clearing that is how the case
    // of no document is reached. It is put back for the rest of the test and the clean-up.
    current_canvas = nullptr;
    EXPECT_FALSE(add_liquid_ink_layer(false, false)) << "no document, no layer";
    current_canvas = doc_;
}

TEST_F(LiquidInkLayer, DamagedCreateTokensAreRefusedAndAddNoLayer) {
    using namespace token_bytes;
    const uint16_t create = 308;
    EXPECT_FALSE(play_raw(head(create, kScriptTokenHeaderSize + 4) + be32(0))) << "a payload it never has";
    EXPECT_FALSE(play_raw(head(create, kScriptTokenHeaderSize + 4))) << "cut short";
    EXPECT_TRUE(layers().empty());
    // The counterpart to the two refusals: the same head with its exact length plays, so it was
    // the announced payload that made them fail.
    EXPECT_TRUE(play_raw(head(create, kScriptTokenHeaderSize))) << "the whole token still plays";
    EXPECT_EQ(layers().size(), 1u);
}

TEST_F(LiquidInkLayer, RenderingEveryLayerBelowAGroupOrTheDocument) {
    liquid_ink_layer* l = create_liquid_ink_layer(doc_, false);
    ASSERT_NE(l, nullptr);
    const float high = 1.0f;
    // The volume plane holds floats but pb_put copies raw pixels, so the value is passed as its
    // bits.
    uint32_t bits = std::bit_cast<uint32_t>(high);
    const int16_t v = int16_t(60 - l->origin_v), h = int16_t(60 - l->origin_h);
    // A pixel's coverage is worked out from the volume at its four corners, its own sample and
    // those to the right and below. Setting a 2 by 2 block raises all four for the pixel read
    // below.
    for (int16_t dv = 0; dv < 2; ++dv)
        for (int16_t dh = 0; dh < 2; ++dh)
            slot_database(ink_volume_plane(l))->pb_put(short(v + dv), short(h + dh), 1, &bits);
    render_liquid_ink_layers(doc_);
    uint32_t px = 0;
    slot_database(l->image_plane)->pb_get(short(v), short(h), 1, &px);
    // The high byte tells how much shows through: 255 is clear, as in an empty layer, and 0 is
    // fully covered.
    EXPECT_LT(px >> 24, 255u) << "inked after the walk";
}

TEST_F(LiquidInkLayer, CommittingLeavesAPixelLayerWithTheSameImageInItsPlace) {
    // One pixel layer below and one above, so that the committed layer has a place in the middle
    // to keep.
    picture* below = pixel_layer();
    liquid_ink_layer* l = create_liquid_ink_layer(doc_, false);
    ASSERT_NE(l, nullptr);
    picture* above = pixel_layer();
    // Ink over canvas rows and columns 20..29, half of it under a layer mask that hides.
    const float high = 1.0f;
    const uint32_t bits = std::bit_cast<uint32_t>(high), colour = 0x00336699u;
    // Runs to 30, one past the last inked pixel, because row and column 29 take their far corners
    // from the samples at 30.
    for (int v = 20; v < 31; ++v)
        for (int h = 20; h < 31; ++h) {
            slot_database(ink_volume_plane(l))
                ->pb_put(short(v - l->origin_v), short(h - l->origin_h), 1, &bits);
            slot_database(ink_color_plane(l))
                ->pb_put(short(v - l->origin_v), short(h - l->origin_h), 1, &colour);
        }
    ASSERT_TRUE(render_liquid_ink_rect(l, nullptr));
    auto shown = [](picture* p, int v, int h) {
        uint32_t px = 0;
        slot_database(p->image_plane)->pb_get(short(v - p->origin_v), short(h - p->origin_h), 1, &px);
        return px;
    };
    const uint32_t inked = shown(l, 22, 22);
    // The high byte is 0, so the pixel is fully covered and shows the ink colour unchanged, with
    // no lighting applied.
    ASSERT_EQ(inked, 0x00336699u);
    // The mask is 0 over columns 26 to 30, so column 22 stays visible and column 27 is hidden;
    // these are the two columns read after the commit.
    ASSERT_TRUE(new_layer_mask(l, Rect{20, 26, 31, 31}, 0));
    l->selected = 1;
    doc_->current_layer = l;
    // Counted after the set-up, so the difference is the commit's alone.
    const size_t steps = undo_step_count(doc_);
    const int16_t recorded = scripts_.recorded([l] { ASSERT_TRUE(commit_layers(l)); });
    EXPECT_EQ(scripts_.printed(recorded), "commit_to_floater\n");
    const std::vector<picture*> now = layers();
    ASSERT_EQ(now.size(), 3u);
    picture* committed = now[1];
    EXPECT_EQ(now[0], below);
    EXPECT_EQ(now[2], above) << "in the liquid ink layer's place";
    EXPECT_EQ(committed->kind, picture_kind_pixel);
    EXPECT_EQ(doc_->current_layer, committed);
    EXPECT_EQ(committed->selected, 1);
    // The committed layer keeps the full bounds with their margins and is not trimmed to the ink.
    EXPECT_TRUE(same_rect(committed->bounds, l->bounds));
    EXPECT_EQ(committed->layer_mask, nullptr) << "the mask is baked in";
    EXPECT_FALSE(database_is_valid(committed->wet_plane)) << "only the image goes";
    EXPECT_FALSE(database_is_valid(committed->extra_plane));
    // The mask's full value keeps the coverage within its rounding.
    EXPECT_EQ(shown(committed, 22, 22) & 0xFFFFFFu, inked & 0xFFFFFFu);
    EXPECT_LE(shown(committed, 22, 22) >> 24, 1u);
    EXPECT_EQ(shown(committed, 22, 27) >> 24, 0xFFu) << "hidden by the mask";
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layers()[1], l) << "one undo gives the liquid ink layer back";
    EXPECT_NE(as_liquid_ink_layer(l), nullptr);
    EXPECT_TRUE(database_is_valid(ink_volume_plane(l)));
    EXPECT_NE(l->layer_mask, nullptr) << "with its layer mask";
    // The undone pixel layer can still be read here. It has no mask of its own, so the one on the
    // liquid ink layer is not shared with it.
    EXPECT_EQ(committed->layer_mask, nullptr);
    // A copy that cannot be made commits nothing.
    set_memory_fail_countdown(1);
    EXPECT_FALSE(commit_layers(l));
    set_memory_fail_countdown(0);
    EXPECT_EQ(layers()[1], l);
    EXPECT_EQ(l->kind, picture_kind_liquid_ink);
    EXPECT_TRUE(database_is_valid(ink_color_plane(l)));
    doc_->current_layer = nullptr;
}

TEST(LiquidInkPoint, OutsideARectangleByItsOpenRightAndBottomEdges) {
    // Rect lists top, left, bottom, right, while the function takes the column first: columns 20
    // to 39 and rows 10 to 29 are inside. The last case, column 30 and row 20, would count as
    // outside if the two were swapped, since row 30 is already past the bottom.
    const Rect r{10, 20, 30, 40};
    struct Case {
        int16_t h, v;
        bool outside;
    } cases[] = {{20, 10, false}, {39, 29, false}, {40, 15, true}, {25, 30, true},
                 {19, 15, true},  {25, 9, true},   {30, 20, false}};
    for (const Case& k : cases)
        EXPECT_EQ(point_outside_rect(k.h, k.v, r), k.outside) << k.h << ", " << k.v;
}

TEST(LiquidInkArea, TheSixteenCornerCasesAgainstTheirExactAreas) {
    // Corners strictly above the threshold 0.5 take the first value, the others the second; the crossing
    // of an edge lies (x - T) / (x - y) along it from the inked corner x.
    constexpr float kThreshold = 0.5f;
    // Index 0 lies below the threshold and index 1 above it. The values differ from corner to
    // corner, so that edges are cut at different fractions and a mix-up of corners changes the
    // area.
    const float tl[2] = {-2, 2}, tr[2] = {-3, 1}, bl[2] = {-1, 3}, br[2] = {-0.5f, 4};
    // Case 1 has only the top left inked, at 2. The top edge is cut at 1.5 / 5 = 0.3 and the left
    // edge at 1.5 / 3 = 0.5, so the triangle is 0.3 * 0.5 / 2 = 3/40. Case 3 is a band cut at 1/2
    // on the left and 1/3 on the right, and its area is their mean, 5/12.
    const float area[16] = {0,
                            3.0f / 40,   // top-left triangle
                            1.0f / 36,   // top-right triangle
                            5.0f / 12,   // top band
                            5.0f / 28,   // bottom-left triangle
                            71.0f / 140, // left band
                            13.0f / 63,  // opposite corners: two triangles, not a band
                            19.0f / 21,  // all but the bottom-right triangle
                            7.0f / 40,   // bottom-right triangle
                            1.0f / 4,    // the other opposite pair
                            13.0f / 30,  // right band
                            37.0f / 40,  // all but the bottom-left triangle
                            1.0f / 2,    // bottom band
                            33.0f / 40,  // all but the top-right triangle
                            19.0f / 24,  // all but the top-left triangle
                            1};
    // Bits 0 to 3 of p choose top left, top right, bottom left and bottom right. For p = 6 the top
    // right and bottom left are inked, giving 1/36 + 5/28 = 13/63.
    for (int p = 0; p < 16; ++p)
        EXPECT_FLOAT_EQ(
            inked_area(tl[p & 1], tr[(p >> 1) & 1], bl[(p >> 2) & 1], br[(p >> 3) & 1], kThreshold), area[p])
            << "case " << p;
}

TEST(LiquidInkLighting, StartUpSetsTheLightListAndTheLibraryLocationIsReadBack) {
    // The lighting setup is global, so its values are kept here and put back after the checks.
    const lighting_setup_record saved = lighting_setup;
    // A light is added first, so that the count of 0 below shows the list being emptied and not
    // merely empty from the start.
    ASSERT_NE(add_light(0.5f, 0.5f, 1, 0, 0, 1, 0.5f, 1, 0xFFFFFFu), nullptr);
    init_light_list();
    EXPECT_EQ(light_count(), 0u);
    EXPECT_FLOAT_EQ(lighting_setup.ambient_red, 0.3f);
    EXPECT_FLOAT_EQ(lighting_setup.ambient_green, 0.3f);
    EXPECT_FLOAT_EQ(lighting_setup.ambient_blue, 0.3f);
    EXPECT_FLOAT_EQ(lighting_setup.exposure, 1.0f);
    lighting_setup.ambient_red = saved.ambient_red;
    lighting_setup.ambient_green = saved.ambient_green;
    lighting_setup.ambient_blue = saved.ambient_blue;
    lighting_setup.exposure = saved.exposure;

    const lighting_library_location_record kept = lighting_library_location;
    // Three different numbers, so that an accessor reading the wrong field is noticed.
    lighting_library_location.file = 7;
    lighting_library_location.volume = -3;
    lighting_library_location.directory = 1234;
    // A Pascal string again: length 3, then the letters with no terminator, so the check below has
    // to give the length itself.
    lighting_library_location.name[0] = 3;
    std::copy_n("Lit", 3, lighting_library_location.name + 1);
    EXPECT_EQ(lighting_library_refnum(), 7);
    EXPECT_EQ(lighting_library_volume(), -3);
    EXPECT_EQ(lighting_library_directory(), 1234);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lighting_library_name()) + 1, 3), "Lit");
    lighting_library_location = kept;
}

} // namespace
