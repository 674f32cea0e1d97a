// The shape transform commands: each text compiles to its token, prints and compiles back to the same
// token (matrix entries held to what a 2.30 word says, not a number refused); playing maps the selected
// shapes as one undo step and records the command again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/make_shape_command.h"
#include "Shapes/shape_layer.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace shape_transform_commands_test {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits, high byte first. Taking a 32 bit value lets put32 pass its lower half
// unmasked.
void put16(Bytes& b, int32_t v) {
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}
void put32(Bytes& b, int32_t v) {
    // Upper half first; put16 masks off the sign bits the shift brings in. -1073741823 is written
    // as C0 00 00 01.
    put16(b, v >> 16);
    put16(b, v);
}

Bytes scale_token(int16_t x_apply, int16_t y_apply, std::vector<int32_t> values) {
    Bytes b;
    put16(b, 203);
    put16(b, 0);
    // Eight header bytes, two 16 bit flags and four longs make 28, so values must hold exactly
    // four entries: the two factors, then the anchor.
    put32(b, 28);
    put16(b, x_apply);
    put16(b, y_apply);
    for (int32_t v : values)
        put32(b, v);
    return b;
}

Bytes matrix_token(int16_t opcode, std::vector<int32_t> values) {
    Bytes b;
    put16(b, opcode);
    put16(b, 0);
    // Eight header bytes and six longs make 32: four matrix entries, then the anchor. Rotation and
    // skew share this layout and differ only in the opcode and the scale of their entries.
    put32(b, 32);
    for (int32_t v : values)
        put32(b, v);
    return b;
}

class ShapeTransformCommands : public script_canvas_test {
  protected:
    ShapeTransformCommands() : script_canvas_test("shape_transform", 60, 80) {}
    int16_t id_ = 20000; // counting down, clear of the ids the recorders take after the highest
};

TEST_F(ShapeTransformCommands, TheTextCompilesPrintsAndCompilesBackToTheSameToken) {
    struct Case {
        std::string line;
        Bytes token;
        std::string printed;
    };
    // Flags are reduced to 0 or 1: 3 is stored as 1 and -2 as 0. Rotation entries are 2.30, where
    // 1 is 0x40000000, but skew entries are 16.16, where 1 is 0x10000; anchors are 16.16 in all
    // three commands. Typed as text, -1 becomes -1073741823, one unit short of -0x40000000, and
    // still prints as -1.00000.
    const Case cases[] = {
        {"adjust_shape_handles x_apply 1 y_apply 3 x_factor 2 y_factor 0.5 anchor_x 10.5 anchor_y 20\n",
         scale_token(1, 1, {0x20000, 0x8000, 0xA8000, 0x140000}),
         "adjust_shape_handles x_apply 1 y_apply 1 x_factor  2.00000 y_factor  0.50000 anchor_x 10.50000 anchor_y "
         "20.00000\n"},
        {"adjust_shape_handles x_apply 0 y_apply -2 x_factor 1 y_factor 1 anchor_x 0 anchor_y 0\n",
         scale_token(0, 0, {0x10000, 0x10000, 0, 0}),
         "adjust_shape_handles x_apply 0 y_apply 0 x_factor  1.00000 y_factor  1.00000 anchor_x  0.00000 anchor_y "
         " 0.00000\n"},
        {"rotate_shapes matrix_xx 0 matrix_xy 1 matrix_yx -1 matrix_yy 0 anchor_x 5 anchor_y 6\n",
         matrix_token(204, {0, 0x40000000, -1073741823, 0, 0x50000, 0x60000}),
         "rotate_shapes matrix_xx  0.00000 matrix_xy  1.00000 matrix_yx -1.00000 matrix_yy  0.00000 anchor_x  5.00000 "
         "anchor_y  6.00000\n"},
        // Entries past what a 2.30 word holds are held to its ends.
        {"rotate_shapes matrix_xx 3 matrix_xy -5 matrix_yx 0.5 matrix_yy 1 anchor_x 0 anchor_y 0\n",
         matrix_token(204, {INT32_MAX, -2147483647, 0x20000000, 0x40000000, 0, 0}),
         "rotate_shapes matrix_xx  2.00000 matrix_xy -2.00000 matrix_yx  0.50000 matrix_yy  1.00000 anchor_x  0.00000 "
         "anchor_y  0.00000\n"},
        {"skew_shapes matrix_xx 1 matrix_xy 0.25 matrix_yx 0 matrix_yy 1.5 anchor_x 3 anchor_y 4\n",
         matrix_token(205, {0x10000, 0x4000, 0, 0x18000, 0x30000, 0x40000}),
         "skew_shapes matrix_xx  1.00000 matrix_xy  0.25000 matrix_yx  0.00000 matrix_yy  1.50000 anchor_x  3.00000 "
         "anchor_y  4.00000\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    // Refused in turn: no anchor_y, a word after the last operand, a number that is not one, and
    // operands out of order, with matrix_yy ahead of matrix_yx.
    for (const char* bad : {"adjust_shape_handles x_apply 1 y_apply 1 x_factor 2 y_factor 1 anchor_x 0\n",
                            "adjust_shape_handles x_apply 1 y_apply 1 x_factor 2 y_factor 1 anchor_x 0 anchor_y 0 x\n",
                            "rotate_shapes matrix_xx nan matrix_xy 0 matrix_yx 0 matrix_yy 1 anchor_x 0 anchor_y 0\n",
                            "skew_shapes matrix_xx 1 matrix_xy 0 matrix_yy 0 matrix_yx 1 anchor_x 0 anchor_y 0\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

TEST_F(ShapeTransformCommands, PlayingMapsTheSelectedShapesInOneUndoStepAndRecordsItAgain) {
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{10, 20, 30, 40}, 0));
    // The new shape is the last in the document's list. Nothing here selects it, so the cases
    // depend on make_shape leaving it selected.
    shape_layer* s = as_shape(as_layer(doc_->children.prev));
    const FixedPoint first = shape_points(s)[0].anchor; // (20, 10)
    struct Case {
        const char* what;
        Bytes token;
        FixedPoint mapped;
    };
    // Point 0 starts at (20, 10). Doubling from x 0 takes 20 to 40, while from x 20 the point
    // stays; the vertical factor of 3 has no effect because y_apply is 0. The two matrices use
    // their second entry differently: in the turn it carries across into down, giving (-10, 20),
    // but in the skew it carries down into across, giving 20 + 10 = 30.
    const Case cases[] = {
        {"twice as wide from x 20", scale_token(1, 0, {0x20000, 0x30000, 20 << 16, 0}), first},
        {"twice as wide from x 0", scale_token(1, 0, {0x20000, 0x10000, 0, 0}), FixedPoint{40 << 16, 10 << 16}},
        {"a quarter turn about the origin", matrix_token(204, {0, 0x40000000, -0x40000000, 0, 0, 0}),
         FixedPoint{-(10 << 16), 20 << 16}},
        {"a horizontal skew about the origin", matrix_token(205, {0x10000, 0x10000, 0, 0x10000, 0, 0}),
         FixedPoint{30 << 16, 10 << 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored as raw bytes, so playing is tested without the text compiler, and under a fresh
        // id for each case.
        stored_scripts::store_raw(scripts_.ref, --id_, c.token);
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(scripts_.play(id_));
        // The recorder is closed before its script is read, and before the undo below, so the
        // comparison covers the played command alone.
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(scripts_.bytes_of(recorded), c.token) << "recorded again as played";
        EXPECT_EQ(shape_points(s)[0].anchor, c.mapped);
        // Besides checking the single step, this returns the shape to (20, 10), the position from
        // which each expected value is worked out.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(shape_points(s)[0].anchor, first) << "one step puts the shape back";
    }
}

} // namespace shape_transform_commands_test
