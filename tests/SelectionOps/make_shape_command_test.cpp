// The "make_shape" command: its text compiles to its token and prints back to the same text, playing it
// adds a rectangle or ellipse, named from the document's counter, shape as the current layer in one undo step and records it again,
// and a played token takes only the types its text can give.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/make_shape_command.h"
#include "Shapes/shape_layer.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace make_shape_test {

using Bytes = std::vector<uint8_t>;

// Builds the expected token by hand: an eight-byte header, then the six fields in the order the
// text gives them, 8 + 6 * 2 = 20 bytes in all.
Bytes token(int16_t type, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t flags) {
    Bytes b = {0x00, 0xB0, 0, 0, 0, 0, 0, 20};
    for (int16_t v : {type, top, left, bottom, right, flags}) {
        // Each field goes high byte first. The cast to unsigned makes the shift work on the bit
        // pattern, so -5 is 0xFFFB and gives FF, then FB.
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        b.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    return b;
}

// The name's first byte is its length and the text starts at the second, so the string is built
// from a count and needs no terminator.
std::string name_of(const layer_header* l) {
    return std::string(reinterpret_cast<const char*>(l->name + 1), l->name[0]);
}

class MakeShape : public script_canvas_test {
  protected:
    MakeShape() : script_canvas_test("make_shape", 60, 80) {}
    // Collects the shape layers in list order, so front() is the first and back() the last. The
    // pointers are borrowed from the document; call it again after a play or an undo.
    std::vector<shape_layer*> shapes() {
        std::vector<shape_layer*> out;
        // The children form a ring whose head is no layer: the walk starts after the head and
        // stops on coming back to it, so an empty document gives an empty vector.
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            if (as_layer(n)->kind == picture_kind_shape) out.push_back(as_shape(as_layer(n)));
        return out;
    }
};

TEST_F(MakeShape, TheTextCompilesPrintsAndCompilesBackToTheSameToken) {
    struct Case {
        const char* line;
        Bytes token;
        const char* printed;
    };
    // The type is settled when the text is compiled: 105 is stored as 102 and 7 as 101, so those
    // two rows print a different type than was typed. Negative sides and flags, such as -5 and -1,
    // come through unchanged.
    const Case cases[] = {
        {"make_shape type 101 top 10 left 20 bottom 30 right 40 flags 2\n", token(101, 10, 20, 30, 40, 2),
         "make_shape type 101 top 10 left 20 bottom 30 right 40 flags 2\n"},
        {"make_shape type 105 top -5 left 0 bottom 7 right 9 flags -1\n", token(102, -5, 0, 7, 9, -1),
         "make_shape type 102 top -5 left 0 bottom 7 right 9 flags -1\n"},
        {"make_shape type 7 top 1 left 2 bottom 3 right 4 flags 6\n", token(101, 1, 2, 3, 4, 6),
         "make_shape type 101 top 1 left 2 bottom 3 right 4 flags 6\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    // Refused lines: the flags left out, a word too many, and a type that is no number. A refusal
    // shows as a negative id.
    for (const char* bad : {"make_shape type 101 top 1 left 2 bottom 3 right 4\n",
                            "make_shape type 101 top 1 left 2 bottom 3 right 4 flags 0 more\n",
                            "make_shape type x top 1 left 2 bottom 3 right 4 flags 0\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

TEST_F(MakeShape, PlayingMakesTheShapeAsTheCurrentLayerInOneUndoStepAndRecordsIt) {
    struct Case {
        const char* line;
        int16_t type;
        FixedPoint first_anchor;
        uint32_t first_flags;
    };
    // Anchors are 16.16 values, horizontal first. The rectangle's path starts at its top left
    // corner, (20, 10); the ellipse's starts at the middle of the bottom side, (20 + 40) / 2 = 30
    // across and 30 down.
    const Case cases[] = {
        {"make_shape type 101 top 10 left 20 bottom 30 right 40 flags 0\n", kShapeTypeRectangle,
         FixedPoint{20 << 16, 10 << 16}, 0x110000},
        {"make_shape type 102 top 10 left 20 bottom 30 right 40 flags 0\n", kShapeTypeEllipse,
         FixedPoint{30 << 16, 30 << 16}, 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Reset for each case, so the count of 1 and the name's ending hold whatever the case
        // before left in the counter.
        doc_->shape_count = 0;
        const int16_t id = scripts_.compile(c.line);
        ASSERT_GE(id, 0);
        int16_t recorded = -1;
        // The recorder has to be running before the play and be disposed before the recorded bytes
        // are compared.
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "recorded again as played";
        // Exactly one, because the case before ended by undoing its own shape.
        ASSERT_EQ(shapes().size(), 1u);
        shape_layer* s = shapes().front();
        EXPECT_EQ(as_picture(s), doc_->current_layer);
        EXPECT_EQ(as_layer(doc_->children.prev), s) << "after the last layer";
        EXPECT_EQ(s->shape_type, c.type);
        ASSERT_EQ(s->point_count, 4);
        EXPECT_EQ(shape_points(s)[0].anchor, c.first_anchor);
        EXPECT_EQ(shape_points(s)[0].flags, c.first_flags);
        EXPECT_EQ(s->flags & shape_flag_filled, shape_flag_filled) << "the defaults' flags";
        EXPECT_EQ(s->bounds.left, 20);
        EXPECT_EQ(s->bounds.bottom, 30);
        // Named from the document's shape counter (the format itself comes from the program's strings).
        EXPECT_EQ(doc_->shape_count, 1);
        const std::string name = name_of(s);
        // Guards the substr below: with fewer than two characters, size() - 2 would wrap round and
        // substr would throw.
        ASSERT_GE(name.size(), 2u);
        EXPECT_EQ(name.substr(name.size() - 2), " 1");
        ASSERT_TRUE(perform_undo(false));
        EXPECT_TRUE(shapes().empty()) << "one step takes it away";
    }
}

TEST_F(MakeShape, APlayedTokenTakesOnlyTheTypesItsTextCanGive) {
    struct Case {
        int16_t stored, made;
    };
    int16_t id = 900;
    // These types are stored without going through the compiler, so playing has to settle them
    // itself: 7 and -3 make a rectangle, 300 and kShapeTypeFourth an ellipse.
    for (const Case& c : {Case{7, kShapeTypeRectangle}, Case{-3, kShapeTypeRectangle}, Case{300, kShapeTypeEllipse},
                          Case{kShapeTypeFourth, kShapeTypeEllipse}}) {
        SCOPED_TRACE(c.stored);
        ++id;
        stored_scripts::store_raw(scripts_.ref, id, token(c.stored, 0, 0, 10, 10, 0));
        ASSERT_TRUE(scripts_.play(id));
        ASSERT_FALSE(shapes().empty());
        // Nothing is undone in this loop, so shapes pile up; the newest is the last one.
        shape_layer* s = shapes().back();
        EXPECT_EQ(s->shape_type, c.made);
        EXPECT_EQ(s->point_count, 4);
        // Index 4 is one past the counted points: the path keeps a copy of its first point there.
        EXPECT_EQ(shape_points(s)[4].anchor, shape_points(s)[0].anchor) << "a whole path was built";
    }
}

// Boxes at the ends of the 16-bit fields: the centre and the handles are had without overflow, each
// anchor on the box's middle lines.
TEST_F(MakeShape, ABoxAtTheEndsOfItsFieldsMakesAWholeEllipse) {
    struct Case {
        int16_t top, left, bottom, right;
    };
    // In the first box left + right is 65527, too big for a signed 16-bit sum; the second spans
    // the whole range, and the third has the same trouble below zero.
    const Case cases[] = {{32760, 32760, 32767, 32767}, {-32768, -32768, 32767, 32767},
                          {-32768, -32768, -32760, -32760}, {0, 32000, 100, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.left << " " << c.bottom << " " << c.right);
        char line[160];
        std::snprintf(line, sizeof line, "make_shape type 105 top %d left %d bottom %d right %d flags 0\n", c.top,
                      c.left, c.bottom, c.right);
        const int16_t id = scripts_.compile(line);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(scripts_.play(id));
        shape_layer* s = shapes().back();
        ASSERT_EQ(s->point_count, 4);
        // Worked in 64 bits because the product passes 32 bits before it is halved: 65527 * 65536
        // is 4294377472, while its half, 2147188736, fits again. The full-range box gives -32768,
        // which is -0.5 in 16.16.
        const int64_t cx = (int64_t{c.left} + c.right) * 65536 / 2, cy = (int64_t{c.top} + c.bottom) * 65536 / 2;
        const path_point* p = shape_points(s);
        // The points run bottom, right, top, left. The sides themselves fit 32 bits even at the
        // ends, from -32768 * 65536 to 32767 * 65536.
        EXPECT_EQ(p[0].anchor, (FixedPoint{int32_t(cx), c.bottom * 65536}));
        EXPECT_EQ(p[1].anchor, (FixedPoint{c.right * 65536, int32_t(cy)}));
        EXPECT_EQ(p[2].anchor, (FixedPoint{int32_t(cx), c.top * 65536}));
        EXPECT_EQ(p[3].anchor, (FixedPoint{c.left * 65536, int32_t(cy)}));
        // A handle that overflowed would wrap to the far side of the range and break one of these
        // bounds; they are inclusive, so a handle on the box's edge passes.
        for (int i = 0; i < 4; ++i) {
            // Every handle lies inside the box.
            for (const FixedPoint& h : {p[i].control1, p[i].control2}) {
                EXPECT_GE(h.h, c.left * 65536);
                EXPECT_LE(h.h, c.right * 65536);
                EXPECT_GE(h.v, c.top * 65536);
                EXPECT_LE(h.v, c.bottom * 65536);
            }
        }
    }
}

} // namespace make_shape_test
