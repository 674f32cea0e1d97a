// Scaling the selected layers: a pixel layer becomes a layer of the scaled size (trunc(side × factor +
// 0.5)) centred where the anchor puts it, its pixels the resampled old ones; one undo step gives the old
// layer back whole and redo repeats it. A size outside 1..32767 pixels is refused with its message before
// anything changes. The scale_selection line compiles (percentages held to 0.0999..1000), prints, compiles
// back and plays, recording its token; a played percentage that is no number is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/scale_selection.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/selection_command_services.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace scale_selection_test {

// Red wraps for columns past 85: x = 86 gives 258, which leaves 2 in the red byte and carries into
// the top byte, already all ones. Green stays within its byte on the 120 rows that build makes.
uint32_t canvas_colour(int x, int y) {
    return 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 2) << 8;
}

// Each product is cut to a byte, so that the top byte stays 0 at every x and y: x = 29 gives 261,
// kept as 5, where the uncut value would put a 1 in the top byte.
uint32_t layer_colour(int x, int y) {
    return uint32_t(x * 9 & 0xFF) << 16 | uint32_t(y * 13 & 0xFF) << 8 | 0x50u;
}

// Each test calls build for a document and scales its one layer. A test that builds more than once
// has to call dispose_document in between, because build overwrites doc_ and layer_ without
// looking at what they held.
class ScaleSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept before build can put a canvas of the test's own in its place; TearDown puts it back
        // last, once that canvas is gone.
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("scale_selection"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("scale_selection");
    }
    void TearDown() override {
        // The document goes first, while the scripts and the undo pool are still there. The pool
        // is reset again below because dispose_document returns early when a test has already
        // disposed of its document.
        dispose_document();
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    // A canvas with one selected pixel layer in r, current.
    void build(const Rect& r) {
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(120, 200, canvas_colour, Rect{100, 180, 110, 190}, doc_, m));
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, r, layer_colour, layer_));
        layer_->selected = 1;
        set_current_layer(doc_, layer_);
        // Making the layer may leave steps of its own. With the lists emptied, a count of 1
        // afterwards is the scaling's step alone, and 0 means that nothing was recorded.
        discard_undo_lists(doc_);
    }
    void dispose_document() {
        // Tests dispose of their last document themselves and TearDown calls this again, so a
        // second call has to do nothing.
        if (doc_ == nullptr) return;
        dispose_test_canvas(doc_);
        doc_ = nullptr;
        reset_undo_pool_for_testing();
    }
    canvas* doc_ = nullptr;
    picture* layer_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

int16_t width_of(const picture* p) {
    return int16_t(p->bounds.right - p->bounds.left);
}
int16_t height_of(const picture* p) {
    return int16_t(p->bounds.bottom - p->bounds.top);
}

TEST_F(ScaleSelection, ALayerTakesTheScaledSizeAndOneStepGivesItBack) {
    // Rect is top, left, bottom, right, so the first layer is 100 wide and 50 high: 150 % gives
    // 150 and 50 % gives 25. The second is 3 wide, and trunc(3 × 0.5 + 0.5) = 2 shows the half
    // rounded up.
    struct size_case {
        const char* what;
        Rect layer;
        float x, y;
        int16_t width, height; // afterwards
    } cases[] = {
        {"150 % by 50 %", Rect{10, 20, 60, 120}, 150.0f, 50.0f, 150, 25},
        {"a 3 pixel side halved", Rect{10, 20, 14, 23}, 50.0f, 100.0f, 2, 4},
        {"doubled", Rect{30, 40, 50, 70}, 200.0f, 200.0f, 60, 40},
    };
    for (const size_case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NO_FATAL_FAILURE(build(k.layer));
        const document_state::reading before = document_state::read(doc_);
        // Sums of opposite edges, twice the centre, keep the comparison in whole numbers. Where a
        // side changes between odd and even the sum cannot stay equal: 20 + 23 = 43 for the 3
        // pixel side, but a 2 pixel side has an even sum, hence the tolerance of 1, half a pixel.
        const int32_t centre_h = k.layer.left + k.layer.right, centre_v = k.layer.top + k.layer.bottom;
        g_scale.x_percent = k.x;
        g_scale.y_percent = k.y;
        ASSERT_TRUE(scale_current_selection());
        picture* scaled = doc_->current_layer;
        ASSERT_NE(scaled, nullptr);
        ASSERT_NE(scaled, layer_) << "a new layer takes the old one's place";
        EXPECT_EQ(width_of(scaled), k.width);
        EXPECT_EQ(height_of(scaled), k.height);
        // The centre stays where it was, to the pixel.
        EXPECT_LE(std::abs(scaled->bounds.left + scaled->bounds.right - centre_h), 1);
        EXPECT_LE(std::abs(scaled->bounds.top + scaled->bounds.bottom - centre_v), 1);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        // Read before the undo, since the redo is compared with this state.
        const document_state::reading after = document_state::read(doc_);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(document_state::read(doc_), before)
            << document_state::first_difference(document_state::read(doc_), before);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(document_state::read(doc_), after)
            << document_state::first_difference(document_state::read(doc_), after);
        dispose_document();
    }
}

// At namespace scope because the lambda that writes it captures nothing and so could not reach a
// local of the test.
int16_t chosen_tool = 0;

// A layer carrying wet paint: its wet-paint plane is resampled through a working copy in which the places
// holding no paint (0) read as no coverage, so the scaled plane holds no paint there either, rather than
// paint of full coverage; and the rectangular selection tool comes to hand for the scaled layer.
TEST_F(ScaleSelection, WetPaintStaysWhereItWasAndTheLayerToolComesToHand) {
    ASSERT_NO_FATAL_FAILURE(build(Rect{10, 20, 30, 60}));
    IPictureDatabase* image = slot_database(layer_->image_plane);
    // Sized by the image plane's whole tiles rather than the layer's bounds, so that the same
    // offsets from origin_v and origin_h reach the same pixel in both planes.
    const int16_t rows = int16_t(image->GetYTiles() * kRipTileSide), columns = int16_t(image->GetXTiles() * kRipTileSide);
    ASSERT_TRUE(make_plane_slot(layer_->aux_plane, layer_, rows, columns, 0, tdt_pixels, 0, 0));
    layer_->wet_paint = new ZizuduvOre(layer_, 153);
    // Wet paint of a quarter coverage over the layer's middle, none elsewhere.
    const std::vector<uint32_t> paint(10, 0xC0FF0000u);
    // The paint covers rows 5 to 14 and columns 15 to 24 of a layer 40 wide and 20 high. Doubled,
    // that is about rows 10 to 29 and columns 30 to 49 of 80 by 40.
    for (int16_t y = 5; y < 15; ++y)
        slot_database(layer_->aux_plane)
            ->pb_put(int16_t(layer_->bounds.top - layer_->origin_v + y),
                     int16_t(layer_->bounds.left - layer_->origin_h + 15), 10, paint.data());
    const int16_t tool_before = current_tool_kind;
    // The brush is in hand beforehand, so that the rectangular selection tool is a change; the
    // chooser below notes the kind asked for instead of switching tools.
    current_tool_kind = tool_kind_brush;
    set_tool_chooser([](int16_t kind) { chosen_tool = kind; });
    chosen_tool = 0;
    g_scale.x_percent = 200.0f;
    g_scale.y_percent = 200.0f;
    ASSERT_TRUE(scale_current_selection());
    set_tool_chooser(select_tool);
    current_tool_kind = tool_before;
    EXPECT_EQ(chosen_tool, tool_kind_rectangular_selection);
    picture* scaled = doc_->current_layer;
    ASSERT_NE(scaled, layer_);
    ASSERT_NE(scaled->wet_paint, nullptr);
    IPictureDatabase* wet = slot_database(scaled->aux_plane);
    ASSERT_NE(wet, nullptr);
    // Takes x and y from the scaled layer's own top left corner; GetPixel wants the plane's row
    // first, then its column.
    const auto wet_at = [&](int x, int y) {
        return wet->GetPixel(int16_t(scaled->bounds.top - scaled->origin_v + y),
                             int16_t(scaled->bounds.left - scaled->origin_h + x));
    };
    // This and the next point lie near opposite corners, far from the paint's edges, so that
    // blending there cannot touch them. The point at 40, 20 is well inside the paint and must keep
    // its exact value.
    EXPECT_EQ(wet_at(2, 2) >> 24, 0xFFu) << "no paint where there was none";
    EXPECT_EQ(wet_at(79, 39) >> 24, 0xFFu);
    EXPECT_EQ(wet_at(40, 20), 0xC0FF0000u) << "the paint where it was, scaled";
}

// One side shrinks while the other grows, so both kinds of resampling run in one call. On a single
// colour, any rounding loss or bleeding in from beyond the layer's edge would show as a changed
// pixel.
TEST_F(ScaleSelection, AUniformLayerStaysUniformAtTheNewSize) {
    ASSERT_NO_FATAL_FAILURE(build(Rect{10, 10, 30, 50}));
    std::vector<uint32_t> row(40, 0x00336699u);
    for (int16_t y = 0; y < 20; ++y)
        slot_database(layer_->image_plane)
            ->pb_put(int16_t(layer_->bounds.top - layer_->origin_v + y), int16_t(layer_->bounds.left - layer_->origin_h),
                     40, row.data());
    g_scale.x_percent = 50.0f;
    g_scale.y_percent = 150.0f;
    ASSERT_TRUE(scale_current_selection());
    picture* scaled = doc_->current_layer;
    const std::vector<uint32_t> pixels = document_state::layer_pixels_of(scaled);
    // The layer was 40 by 20, so 50 % by 150 % makes it 20 by 30. The count also keeps the loop
    // below from passing on an empty list.
    ASSERT_EQ(pixels.size(), size_t(20 * 30));
    for (uint32_t p : pixels)
        ASSERT_EQ(p, 0x00336699u);
}

TEST_F(ScaleSelection, ASizeOutsideTheRangeIsRefusedBeforeAnyChange) {
    // The layer is 3300 wide and 4 high. 1000 % makes the width 33000, over the limit; 0.0999 % of
    // 4 is about 0.004, which with 0.5 added truncates to 0.
    struct refused_case {
        const char* what;
        float x, y;
    } cases[] = {{"wider than 32767", 1000.0f, 100.0f}, {"below one pixel", 100.0f, 0.0999f}};
    for (const refused_case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NO_FATAL_FAILURE(build(Rect{0, 0, 4, 3300}));
        const document_state::reading before = document_state::read(doc_);
        g_scale.x_percent = k.x;
        g_scale.y_percent = k.y;
        // Starts as true, so that only a returned false can satisfy the check.
        bool scaled = true;
        const int shown = numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/scale_messages.rsr",
                                                      [&] { scaled = scale_current_selection(); });
        EXPECT_FALSE(scaled);
        EXPECT_EQ(shown, 350);
        EXPECT_EQ(undo_step_count(doc_), 0u);
        EXPECT_EQ(document_state::read(doc_), before);
        dispose_document();
    }
}

TEST_F(ScaleSelection, TheLineCompilesPrintsPlaysAndRecords) {
    // Percentages print with two decimals in seven places. The second line is held to the range at
    // both ends, and its lower end, 0.0999, prints as 0.10. A missing factor or a word left over
    // refuses the line, seen as a negative id.
    struct line_case {
        const char* line;
        const char* printed; // null: refused
    } cases[] = {
        {"scale_selection xfactor 150 yfactor 50\n", "scale_selection xfactor  150.00 yfactor   50.00\n"},
        {"scale_selection xfactor 0.01 yfactor 5000\n", "scale_selection xfactor    0.10 yfactor 1000.00\n"},
        {"scale_selection xfactor 150\n", nullptr},
        {"scale_selection xfactor 150 yfactor 50 more\n", nullptr},
    };
    for (const line_case& k : cases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        // Eight leading bytes, the same for both accepted lines, then the two percentages as
        // four-byte floats, x before y, high byte first.
        ASSERT_EQ(token.size(), 16u);
        EXPECT_EQ(std::vector<uint8_t>(token.begin(), token.begin() + 8),
                  (std::vector<uint8_t>{0, 78, 0, 0, 0, 0, 0, 16}));
        EXPECT_EQ(scripts_.printed(id), k.printed);
    }
    // The clamped ends are the token's own values.
    {
        // The printed text cannot tell 0.0999 from 0.1, so the floats are read from the bytes
        // themselves. They are put together by shifts, which gives the same value whatever the
        // machine's byte order.
        const std::vector<uint8_t> token = scripts_.bytes_of(scripts_.compile("scale_selection xfactor 0.01 yfactor 5000\n"));
        ASSERT_EQ(token.size(), 16u);
        const uint32_t xb = uint32_t(token[8]) << 24 | uint32_t(token[9]) << 16 | uint32_t(token[10]) << 8 | token[11];
        const uint32_t yb = uint32_t(token[12]) << 24 | uint32_t(token[13]) << 16 | uint32_t(token[14]) << 8 | token[15];
        float x = 0, y = 0;
        std::memcpy(&x, &xb, 4);
        std::memcpy(&y, &yb, 4);
        EXPECT_EQ(x, kLeastScalePercent);
        EXPECT_EQ(y, kMostScalePercent);
    }
    // Played: the layer scaled in one step and the token recorded again.
    ASSERT_NO_FATAL_FAILURE(build(Rect{10, 20, 60, 120}));
    const int16_t id = scripts_.compile("scale_selection xfactor 150 yfactor 50\n");
    ASSERT_GE(id, 0);
    // The script plays while recording is on, so recorded is the id of what the scaling itself
    // wrote; equal bytes below mean that the percentages came through unrounded.
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(width_of(doc_->current_layer), 150);
    EXPECT_EQ(height_of(doc_->current_layer), 25);
    EXPECT_EQ(undo_step_count(doc_), 1u);
    ASSERT_GE(recorded, 0);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id));
    dispose_document();

    // A percentage that is no number, played: refused, nothing changes.
    ASSERT_NO_FATAL_FAILURE(build(Rect{10, 20, 60, 120}));
    // A copy of the good token with only the x percentage replaced, so that a refusal can come
    // from nothing else.
    std::vector<uint8_t> bad = scripts_.bytes_of(id);
    // Every ordered comparison with a NaN is false, so a plain test for below the least or above
    // the most would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t bits = 0;
    std::memcpy(&bits, &nan, 4);
    // High byte first, as the token stores it: i = 0 puts the top eight bits in byte 8, i = 3 the
    // lowest in byte 11.
    for (int i = 0; i < 4; ++i)
        bad[size_t(8 + i)] = uint8_t(bits >> (24 - 8 * i));
    constexpr int16_t bad_id = 9000;
    ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, bad_id, bad));
    const document_state::reading before = document_state::read(doc_);
    EXPECT_FALSE(scripts_.play(bad_id));
    EXPECT_EQ(document_state::read(doc_), before);
    EXPECT_EQ(undo_step_count(doc_), 0u);
}

} // namespace scale_selection_test
