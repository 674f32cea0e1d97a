// A stored script whose first command is "create_floater" (opcode 288, so its first byte is 1) is read with
// full headers: it prints back as its text and plays, making the layer.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"

using namespace pictest;

namespace {

// Each test starts from one canvas holding a single layer, an empty undo pool and silenced alerts.
// The script support is started last, once the canvas is current, and TearDown stops it first.
class CreateFloaterFirst : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(200, 300);
        current_canvas = c;
        A = make_layer(20, 20, 0, 0);
        append(c, A);
        start("create_floater_first");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // Counts the direct children only. The list is a ring whose head sits in the canvas itself, so
    // the walk ends on coming back to &c->children, and an empty canvas gives 0.
    int layers() const {
        int n = 0;
        for (list_node* p = c->children.next; p != &c->children; p = p->next)
            ++n;
        return n;
    }
    canvas* c = nullptr;
    picture* A = nullptr;
};

TEST_F(CreateFloaterFirst, ReadsPrintsAndPlays) {
    struct row {
        const char* text;
        uint8_t extra;
        int16_t kind;
    } rows[] = {
        {"create_floater x 10 y 10 width 5 height 5\n", 0, picture_kind_pixel},
        {"create_water_color x -3 y 7 width 300 height 1\n", 1, picture_kind_water_color},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        const Bytes stored = bytes_of(id);
        ASSERT_EQ(stored.size(), 16u);
        // 288 is 0x0120, stored high byte first as 1, 32; the length 16 counts these 8 header
        // bytes and the 8 that hold the four numbers.
        EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 8), (Bytes{1, 32, 0, r.extra, 0, 0, 0, 16}));
        EXPECT_EQ(printed(id), r.text);
        const int before = layers();
        EXPECT_TRUE(play(id));
        EXPECT_EQ(layers(), before + 1);
        ASSERT_NE(c->current_layer, nullptr);
        EXPECT_EQ(c->current_layer->kind, r.kind);
        // Takes the new layer away again, so the second row starts from the same count.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(layers(), before);
    }
}

} // namespace
