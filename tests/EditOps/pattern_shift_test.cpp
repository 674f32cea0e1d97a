// The cyclic shift of a pattern: a tile moves plainly (a whole width leaves it as it was, more than half
// a width goes the short way round), bricks by rows also move the rows that wrap sideways by the brick
// shift, bricks by columns the columns that wrap. The shift_pattern line compiles, prints, compiles back
// and plays (reduced into the picture) as one undo step, recording its token; without a document it
// fails. The super_soften line compiles, prints and compiles back, and playing it changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/picture_shift.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace pattern_shift_test {

constexpr int kW = 8, kH = 6;

uint32_t cell(int x, int y) {
    return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
}

class PatternShift : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pattern_shift"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("pattern_shift");
    }
    void TearDown() override {
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        current_canvas = nullptr;
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

std::vector<uint32_t> read_all(picture* p) {
    std::vector<uint32_t> all(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        slot_database(p->image_plane)->pb_get(int16_t(y), 0, kW, all.data() + y * kW);
    return all;
}

int wrap(int v, int n) {
    return ((v % n) + n) % n;
}

TEST_F(PatternShift, EachWrapKindMovesItsRowsAndColumns) {
    struct shift_case {
        const char* what;
        int16_t kind, brick, dx, dy;
        uint32_t (*from)(int x, int y); // where each pixel comes from, as cell(x', y')
    } cases[] = {
        {"a tile 3 right, 2 down", 1, 0, 3, 2, [](int x, int y) { return cell(wrap(x - 3, kW), wrap(y - 2, kH)); }},
        {"a whole width changes nothing", 1, 0, kW, 0, [](int x, int y) { return cell(x, y); }},
        {"more than half a width goes the short way", 1, 0, kW / 2 + 1, 0,
         [](int x, int y) { return cell(wrap(x - (kW / 2 + 1), kW), y); }},
        {"bricks by rows: the last row comes to the top moved by the brick", 2, 2, 0, 1,
         [](int x, int y) { return y == 0 ? cell(wrap(x + 2, kW), kH - 1) : cell(x, y - 1); }},
        {"bricks by columns: the last column comes to the left moved by the brick", 3, 2, 1, 0,
         [](int x, int y) { return x == 0 ? cell(kW - 1, wrap(y + 2, kH)) : cell(x - 1, y); }},
    };
    for (const shift_case& k : cases) {
        SCOPED_TRACE(k.what);
        picture* p = new_picture(kH, kW, 0);
        ASSERT_NE(p, nullptr);
        p->wrap_kind = k.kind;
        p->brick_shift = uint16_t(k.brick);
        std::vector<uint32_t> row(kW);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                row[size_t(x)] = cell(x, y);
            slot_database(p->image_plane)->pb_put(int16_t(y), 0, kW, row.data());
        }
        ASSERT_TRUE(shift_picture_plane(p, 0, k.dx, k.dy));
        const std::vector<uint32_t> got = read_all(p);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(got[size_t(y * kW + x)], k.from(x, y)) << x << ", " << y;
        dispose_picture(p);
    }
}

uint32_t stripes(int x, int y) {
    return 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 3);
}

TEST_F(PatternShift, TheLinesCompilePrintAndPlay) {
    struct line_case {
        const char* line;
        const char* printed; // null: refused
        size_t length;
    } cases[] = {
        {"shift_pattern dx 5 dy -3\n", "shift_pattern dx 5 dy -3\n", 12},
        {"shift_pattern dx 40000 dy 0\n", "shift_pattern dx 32767 dy 0\n", 12},
        {"shift_pattern dx 5\n", nullptr, 0},
        {"super_soften radius 2.5 wraps 3\n", "super_soften radius    2.500 wraps 3\n", 14},
        {"super_soften radius 20000 wraps 300\n", "super_soften radius 10000.000 wraps 255\n", 14},
        {"super_soften radius 2.5\n", nullptr, 0},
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
        EXPECT_EQ(token.size(), k.length);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = scripts_.compile(k.printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
    }
    // Without a document the shift fails.
    current_canvas = nullptr;
    EXPECT_FALSE(scripts_.play(scripts_.compile("shift_pattern dx 1 dy 0\n")));

    mask_channel* m = nullptr;
    ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(10, 100, stripes, Rect{2, 2, 5, 5}, doc_, m));
    discard_undo_lists(doc_);
    const document_state::reading before = document_state::read(doc_);
    // Super soften reads its values and does nothing.
    EXPECT_TRUE(scripts_.play(scripts_.compile("super_soften radius 2.5 wraps 3\n")));
    EXPECT_EQ(document_state::read(doc_), before);
    EXPECT_EQ(undo_step_count(doc_), 0u);
    // dx -1 on a picture 100 wide plays as 99 and records it so; one step gives the pixels back.
    const int16_t id = scripts_.compile("shift_pattern dx -1 dy 0\n");
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(undo_step_count(doc_), 1u);
    const std::vector<uint32_t> pixels = document_state::pixels_of(doc_);
    EXPECT_EQ(pixels[0] & 0x00FFFFFFu, stripes(1, 0) & 0x00FFFFFFu) << "the content moved one to the left";
    ASSERT_GE(recorded, 0);
    EXPECT_EQ(scripts_.printed(recorded), "shift_pattern dx 99 dy 0\n");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(document_state::pixels_of(doc_), before.canvas_pixels);
}

} // namespace pattern_shift_test
