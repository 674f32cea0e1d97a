// Cutting a layer down to its content: its planes moved to the content's top-left with the tiles past it
// given back, the trim as one undo step undone and redone pixel for pixel, shape layers left alone, and
// the trim script command compiled, printed, played and recorded again.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/layer_trim.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

// The top byte of a pixel tells its coverage the inverted way round: 0xFF is no paint and 0x00 is
// full paint. content() masks that byte to 0, so a painted pixel can't be equal to kClear,
// whatever its hash gives.
constexpr uint32_t kClear = 0xFF000000u;

// Paint inside (top, left) .. (bottom, right) of the layer's plane; coverage everywhere else is none.
uint32_t content(int x, int y) {
    return 0x00FFFFFFu & hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7);
}

// Every test starts from the same 480 by 480 layer with a 30 by 50 patch of hashed paint far from
// its corner. A test acts on L and then calls expect_cut or expect_whole, which compare geometry
// and pixels with that known start. Since each painted pixel depends on its own x and y, a patch
// moved by a wrong offset doesn't match.
struct LayerTrim : ::testing::Test, layer_scripts {
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(600, 600);
        current_canvas = c;
        // Two tiles each way, placed at (10, 20); the content is rows 250..299, columns 260..289.
        L = make_layer(480, 480, 10, 20);
        paint(slot_database(L->image_plane), 480, 480,
              [](int x, int y) { return in_content(x, y) ? content(x, y) : kClear; });
        // Rect takes top, left, bottom, right, so this is the whole plane in document coordinates:
        // 20 + 480 = 500 and 10 + 480 = 490. It is larger than the painted patch, which lets a
        // test see whether a trim updated it.
        L->bounds = Rect{20, 10, 500, 490};
        append(c, L);
        L->selected = 1;
        set_current_layer(c, L);
        start("layer_trim");
    }
    void TearDown() override {
        // The script support and both current pointers are let go before the canvas is disposed,
        // so that nothing global still points at it. L hangs in the canvas's tree and isn't
        // disposed on its own.
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    static bool in_content(int x, int y) { return y >= 250 && y < 300 && x >= 260 && x < 290; }
    // Holds for the trimmed layer. Plane offsets add to the old origin: left is 10 + 260 = 270 and
    // top is 20 + 250 = 270, then 30 columns and 50 rows give right 300 and bottom 320. An ASSERT
    // that fails here leaves only this helper, and the calling test goes on.
    void expect_cut() {
        EXPECT_EQ(L->origin_h, 10 + 260);
        EXPECT_EQ(L->origin_v, 20 + 250);
        EXPECT_EQ(L->height, 50);
        EXPECT_EQ(L->width, 30);
        EXPECT_EQ(L->bounds.top, 270);
        EXPECT_EQ(L->bounds.left, 270);
        EXPECT_EQ(L->bounds.bottom, 320);
        EXPECT_EQ(L->bounds.right, 300);
        IPictureDatabase* db = slot_database(L->image_plane);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->GetXTiles(), 1);
        EXPECT_EQ(db->GetYTiles(), 1);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(pixel_at(db, x, y), content(x + 260, y + 250)) << x << "," << y;
        // The rows and columns the content left are clear.
        EXPECT_EQ(pixel_at(db, 0, 60), kClear);
        EXPECT_EQ(pixel_at(db, 40, 0), kClear);
    }
    // Compares a window reaching 10 pixels past the content on each side, so paint put back in the
    // wrong place shows up. The bounds aren't checked, because one test expects a whole plane
    // together with updated bounds.
    void expect_whole() {
        EXPECT_EQ(L->origin_h, 10);
        EXPECT_EQ(L->origin_v, 20);
        EXPECT_EQ(L->height, 480);
        EXPECT_EQ(L->width, 480);
        IPictureDatabase* db = slot_database(L->image_plane);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->GetXTiles(), 2);
        for (int y = 240; y < 310; ++y)
            for (int x = 250; x < 300; ++x)
                ASSERT_EQ(pixel_at(db, x, y), in_content(x, y) ? content(x, y) : kClear) << x << "," << y;
    }
    canvas* c = nullptr;
    picture* L = nullptr;
};

TEST_F(LayerTrim, AlignMovesContentToTheStartAndGivesBackTiles) {
    align_layer_content(L);
    expect_cut();
    // The paint now starts at (0, 0) of the plane, yet these two are expected to hold the offset
    // it was moved by.
    EXPECT_EQ(L->content_h, 260);
    EXPECT_EQ(L->content_v, 250);
    EXPECT_EQ(L->tile_aligned, 0);
}

TEST_F(LayerTrim, AlignOfContentAlreadyAtTheStartMovesNothing) {
    picture* M = make_layer(240, 240, 0, 0);
    paint(slot_database(M->image_plane), 240, 240,
          [](int x, int y) { return x < 5 && y < 7 ? 0x123456u : kClear; });
    append(c, M);
    align_layer_content(M);
    EXPECT_EQ(M->height, 7);
    EXPECT_EQ(M->width, 5);
    // Column 4, row 6 is the last painted pixel of the 5 by 7 patch, and column 5 is the first
    // clear one beside it.
    EXPECT_EQ(pixel_at(slot_database(M->image_plane), 4, 6), 0x123456u);
    EXPECT_EQ(pixel_at(slot_database(M->image_plane), 5, 6), kClear);
}

TEST_F(LayerTrim, TrimIsOneStepUndoneAndRedonePixelForPixel) {
    trim_current_layer();
    expect_cut();
    ASSERT_TRUE(newest_undo_step_is(undo_kind_canvas_size, 134));
    ASSERT_TRUE(perform_undo(false));
    expect_whole();
    ASSERT_TRUE(perform_redo());
    expect_cut();
}

TEST_F(LayerTrim, AGroupTrimsItsLayersAndTakesTheirBounds) {
    picture* g = make_group();
    // A layer's node has to leave the canvas's list before it is linked into the group's. As the
    // group's only child, L gives it exactly its own trimmed bounds.
    list_remove(as_node(L));
    append(g, L);
    append(c, g);
    set_current_layer(c, g);
    trim_current_layer();
    expect_cut();
    EXPECT_EQ(g->bounds.top, 270);
    EXPECT_EQ(g->bounds.left, 270);
    EXPECT_EQ(g->bounds.bottom, 320);
    EXPECT_EQ(g->bounds.right, 300);
    ASSERT_TRUE(perform_undo(false));
    expect_whole();
}

TEST_F(LayerTrim, ShapeLayersAndNoLayerAreLeftAloneAndRecordNothing) {
    picture* s = make_layer(10, 10, 0, 0, picture_kind_shape);
    append(c, s);
    struct row {
        const char* what;
        picture* current;
    } rows[] = {{"shape layer", s}, {"no layer", nullptr}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        set_current_layer(c, r.current);
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        trim_current_layer();
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_TRUE(bytes_of(recorded).empty());
        EXPECT_FALSE(newest_undo_step_is(undo_kind_canvas_size, 134));
    }
    // Neither run may fall back on trimming L, which is in the same canvas but isn't current.
    EXPECT_EQ(L->height, 480);
    s->kind = picture_kind_pixel; // a picture only posed as a shape layer; disposed as what it is
}

TEST_F(LayerTrim, ALayerWhosePlanesCannotBeKeptForUndoIsLeftWhole) {
    ASSERT_TRUE(begin_undo_record(c, undo_kind_canvas_size, 134, false));
    // Armed only after the undo record is open, so that the failure falls within trim_layer and
    // not in the setup. It is set back to 0 before the checks.
    set_memory_fail_countdown(1);
    trim_layer(L);
    set_memory_fail_countdown(0);
    expect_whole();
    // expect_whole doesn't look at the bounds, so this shows that they too kept their old value.
    EXPECT_EQ(L->bounds.bottom, 500);
}

TEST_F(LayerTrim, ALayerWithMarginsOnlyHasItsBoundsBroughtUpToDate) {
    // With this flag set, trim_layer is expected to leave origin, size and pixels as they were and
    // only shrink the bounds to the paint, rows 270 to 320 and columns 270 to 300 of the document.
    L->tile_aligned = 1;
    ASSERT_TRUE(begin_undo_record(c, undo_kind_canvas_size, 134, false));
    trim_layer(L);
    expect_whole();
    EXPECT_EQ(L->bounds.top, 270);
    EXPECT_EQ(L->bounds.left, 270);
    EXPECT_EQ(L->bounds.bottom, 320);
    EXPECT_EQ(L->bounds.right, 300);
    L->tile_aligned = 0;
}

TEST_F(LayerTrim, TrimCompilesPrintsPlaysAndRecordsAgain) {
    const int16_t id = compile("trim\n");
    ASSERT_GE(id, 0);
    const Bytes token{0, 134, 0, 0, 0, 0, 0, 8};
    EXPECT_EQ(bytes_of(id), token);
    EXPECT_EQ(printed(id), "trim\n");
    int16_t recorded = -1;
    // The recorder runs while the compiled script plays, so the trim has to record itself again,
    // byte for byte as it was compiled. The recording is read only after the session is disposed.
    script_session* recorder = start_recorder(&recorded);
    EXPECT_TRUE(play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(bytes_of(recorded), token);
    expect_cut();
}

} // namespace
