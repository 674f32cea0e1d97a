// The canvas_size script command: its line compiles to the token, prints back and compiles again to the same
// token; a change of the canvas records its token (a cut the crop token), one that changes nothing records
// none, and the token plays back as one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "EditOps/canvas_bounds.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_record.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace {

using bytes = std::vector<uint8_t>;

// A current document of 60 by 100 pixels, its steps freed with it.
struct document {
    canvas* c;
    document() : c(new_canvas(60, 100, nullptr, 0x00FFFFFF, false)) { current_canvas = c; }
    ~document() {
        for (list_node* head : {&c->undo_list, &c->redo_list}) {
            while (head->next != nullptr && !list_is_empty(head)) {
                auto* r = reinterpret_cast<undo_record*>(head->next);
                unlink_undo_record(r);
                free_undo_record(r);
            }
        }
        dispose_layer(c);
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
    }
    document(const document&) = delete;
    document& operator=(const document&) = delete;
};

class CanvasSizeScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("canvassize")); }
    void SetUp() override {
        reset_undo_pool_for_testing();
        scripts_.start("canvas_size_script");
    }
    void TearDown() override { scripts_.stop(); }
    pictest::layer_scripts scripts_;
};

// The text compiles to the token, prints back to the same text and compiles again to the same token.
TEST_F(CanvasSizeScript, TheLineCompilesPrintsAndCompilesBack) {
    struct line_case {
        const char* line;
        bytes token; // empty: refused
        const char* printed;
    } cases[] = {
        {"canvas_size add_top 10 add_left 0 add_bottom -5 add_right 0\n",
         {0, 135, 0, 0, 0, 0, 0, 16, 0, 10, 0, 0, 0xff, 0xfb, 0, 0},
         "canvas_size add_top 10 add_left 0 add_bottom -5 add_right 0\n"},
        {"canvas_size add_top 40000 add_left -40000 add_bottom 1 add_right 2\n",
         {0, 135, 0, 0, 0, 0, 0, 16, 0x7f, 0xff, 0x80, 0x01, 0, 1, 0, 2},
         "canvas_size add_top 32767 add_left -32767 add_bottom 1 add_right 2\n"},
        {"canvas_size add_top 1 add_left 2 add_bottom 3\n", {}, nullptr},
        {"canvas_size add_top 1 add_left 2 add_bottom 3 add_right 4 more\n", {}, nullptr},
    };
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed != nullptr ? k.printed : "");
}

// A change records its token (a cut the crop token with the amounts cut); one that changes nothing records
// none. The recorded additions play back to the same canvas.
TEST_F(CanvasSizeScript, AChangeRecordsItsTokenAndPlaysBack) {
    struct record_case {
        const char* what;
        int16_t top, left, bottom, right;
        bytes token; // empty: nothing recorded
    } cases[] = {
        {"columns added", 0, 20, 0, 0, {0, 135, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0, 0}},
        {"mixed signs", 10, 0, -5, 0, {0, 135, 0, 0, 0, 0, 0, 16, 0, 10, 0, 0, 0xff, 0xfb, 0, 0}},
        {"a cut", -1, 0, -2, -3, {0x01, 0x09, 0, 0, 0, 0, 0, 16, 0, 1, 0, 0, 0, 2, 0, 3}},
        {"no columns left", 0, -100, 0, 0, {}},
        {"nothing added", 0, 0, 0, 0, {}},
    };
    for (const record_case& k : cases) {
        SCOPED_TRACE(k.what);
        document d;
        const int16_t id = scripts_.recorded([&] { change_canvas_bounds(1, k.top, k.left, k.bottom, k.right); });
        const bytes got = id >= 0 ? scripts_.bytes_of(id) : bytes{};
        EXPECT_EQ(got, k.token);
    }
    document d;
    const int16_t id = scripts_.compile("canvas_size add_top 0 add_left 20 add_bottom 3 add_right 0\n");
    ASSERT_GE(id, 0);
    const size_t before = undo_step_count(d.c);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(d.c->width, 120);
    EXPECT_EQ(d.c->height, 63);
    EXPECT_EQ(undo_step_count(d.c), before + 1);
}

} // namespace
