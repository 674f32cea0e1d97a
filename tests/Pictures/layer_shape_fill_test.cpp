// Filling the selected shape layers: only selected shapes change, one undo step takes it back; and
// "shape_fill" compiled from text, printed back, played and recorded again, with damaged tokens refused.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_shape_fill.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"

using namespace pictest;

namespace {

class ShapeFill : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(32, 32);
        current_canvas = c;
        S1 = as_picture(new_plain_shape());
        S2 = as_picture(new_plain_shape());
        P = make_layer(8, 8, 0, 0);
        append(c, S1);
        append(c, S2);
        append(c, P);
        S1->selected = P->selected = 1;
        set_current_layer(c, S1);
        start("shape_fill");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    static bool filled(picture* l) { return (l->flags & shape_flag_filled) != 0; }
    canvas* c = nullptr;
    picture *S1 = nullptr, *S2 = nullptr, *P = nullptr;
};

TEST_F(ShapeFill, OnlySelectedShapesChangeAndUndoTakesItBack) {
    const uint32_t pixel_flags = P->flags;
    set_shape_fill(false);
    EXPECT_FALSE(filled(S1));
    EXPECT_TRUE(filled(S2)) << "not selected";
    EXPECT_EQ(P->flags, pixel_flags) << "not a shape";
    EXPECT_EQ(shape_fill_flag, 0);
    undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, undo_kind_shape_attributes);
    EXPECT_EQ(step->command, kShapeFillCommand);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(filled(S1));
    ASSERT_TRUE(perform_redo());
    EXPECT_FALSE(filled(S1));
    set_shape_fill(true);
    EXPECT_TRUE(filled(S1));
}

TEST_F(ShapeFill, NothingWithoutACurrentLayer) {
    set_current_layer(c, nullptr);
    set_shape_fill(false);
    EXPECT_TRUE(filled(S1));
    EXPECT_EQ(newest_undo_record(), nullptr);
}

TEST_F(ShapeFill, CommandCompilesPrintsPlaysAndRecordsAgain) {
    struct row {
        const char* text;
        Bytes token;
        bool filled;
    } rows[] = {
        {"shape_fill is_on 0\n", {0, 210, 0, 0, 0, 0, 0, 10, 0, 0}, false},
        {"shape_fill is_on 1\n", {0, 210, 0, 0, 0, 0, 0, 10, 0, 1}, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(bytes_of(id), r.token);
        EXPECT_EQ(printed(id), r.text);
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(bytes_of(recorded), r.token);
        EXPECT_EQ(filled(S1), r.filled);
    }
    EXPECT_LT(compile("shape_fill 1\n"), 0) << "the keyword is needed";
    for (int32_t length : {8, 9, 12, -10}) {
        SCOPED_TRACE(length);
        script_token t{static_cast<uint16_t>(kShapeFillCommand), 0, length};
        EXPECT_FALSE(shape_fill_command(script_mode_execute, nullptr, &t, nullptr, 0));
    }
}

} // namespace
