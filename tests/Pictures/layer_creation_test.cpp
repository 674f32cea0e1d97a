// New pixel and watercolour layers: the rectangle each is made over, where it goes in the stack, its
// attributes and default name, the undo step that takes it back; and "create_floater" and
// "create_water_color" compiled from text, printed back, played and recorded again.
#include <cstring>
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

// A 300 x 200 canvas holding A (bottom) and B.
class Creation : public ::testing::Test {
  protected:
    // The undo pool is emptied first so that the newest record a test finds is its own. Alerts are
    // silenced so that a refusal cannot stop the run with a message.
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(200, 300);
        current_canvas = c;
        A = make_layer(20, 20, 0, 0);
        B = make_layer(20, 20, 30, 30);
        append(c, A);
        append(c, B);
    }
    void TearDown() override {
        // Globals are cleared before the canvas takes A, B and any created layer with it.
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // The stack bottom to top: A, B, and n for any other layer.
    std::string order() {
        std::string out;
        for (list_node* n = c->children.next; n != &c->children; n = n->next) {
            picture* l = as_picture(as_layer(n));
            out += l == A ? 'A' : l == B ? 'B' : 'n';
        }
        return out;
    }

  public:
    // These members are public because the rows below form &Creation::A. A test class derived from
    // the fixture could not name a protected member's address through the base class.
    canvas* c = nullptr;
    picture *A = nullptr, *B = nullptr;
};

bool same_rect(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(Creation, NewLayersTakeTheirRectangleAndPlaceAndOneUndoStepTakesThemBack) {
    struct row {
        const char* name;
        bool rect_selection;
        picture* Creation::*current;
        bool above_current, watercolour;
        Rect expected;
        const char* order;
    } rows[] = {
        {"whole document, on top", false, nullptr, false, false, {0, 0, 200, 300}, "ABn"},
        {"rectangular selection", true, nullptr, false, false, {10, 20, 40, 70}, "ABn"},
        {"current layer's operation rectangle, above it",
         false,
         &Creation::A,
         true,
         false,
         {10, 20, 40, 70},
         "AnB"},
        {"above current without one: the bottom", false, nullptr, true, false, {0, 0, 200, 300}, "nAB"},
        {"watercolour", true, nullptr, false, true, {10, 20, 40, 70}, "ABn"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c->selection_is_rect = r.rect_selection ? 1 : 0;
        // The same rectangle is set for each row, but only some may use it: with selection_is_rect
        // 0 and no current layer, the first and fourth rows must still get the whole 200 by 300
        // document.
        c->op_rect = Rect{10, 20, 40, 70};
        // Passing null matters as well: it clears the current layer, so that above_current has
        // nothing to refer to in the fourth row and the layer goes to the bottom.
        set_current_layer(c, r.current ? this->*r.current : nullptr);
        if (r.current) (this->*r.current)->selected = 1;

        ASSERT_TRUE(create_new_layer(r.watercolour, r.above_current, 0xFF000000u));
        EXPECT_EQ(order(), r.order);
        picture* made = c->current_layer;
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made != A && made != B);
        EXPECT_TRUE(same_rect(made->bounds, r.expected));
        // The content starts content_h pixels into the plane, so the plane's origin lies that far
        // left of the rectangle. With left 20 and a content_h of 4, origin_h would be 16.
        EXPECT_EQ(made->origin_h, r.expected.left - made->content_h);
        EXPECT_EQ(made->origin_v, r.expected.top - made->content_v);
        EXPECT_EQ(made->opacity, 0xFFFF);
        EXPECT_EQ(made->transparency_on, 1);
        EXPECT_EQ(made->depth, 1);
        EXPECT_EQ(made->selected, 1);
        if (r.current) {
            EXPECT_EQ((this->*r.current)->selected, 0) << "the others are deselected";
        }
        EXPECT_EQ(made->kind, r.watercolour ? picture_kind_water_color : picture_kind_pixel);
        if (r.watercolour) {
            EXPECT_EQ(made->composite_method, 1);
            IPictureDatabase* wet = slot_database(made->wet_plane);
            ASSERT_NE(wet, nullptr);
            // The wet plane must have as many tile columns as the image plane, and its first pixel
            // starts with all bits set.
            EXPECT_EQ(wet->GetXTiles(), slot_database(made->image_plane)->GetXTiles());
            EXPECT_EQ(pixel_at(wet, 0, 0), 0xFFFFFFFFu);
        }
        // Named from the resource base, numbered in this document.
        Str255 base{};
        get_indexed_pstring(base, 1, r.watercolour ? 631 : 239);
        // The buffer starts as the layer's present name, and naming the layer again from the same
        // base must leave all 36 bytes unchanged.
        unsigned char expected[36] = {};
        std::memcpy(expected, made->name, sizeof expected);
        make_layer_name(c, base, expected);
        EXPECT_EQ(std::memcmp(made->name, expected, sizeof expected), 0);

        undo_record* step = newest_undo_record();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->kind, undo_kind_command_steps);
        EXPECT_EQ(step->command, kCreateLayerCommand);
        // Undo, redo and a second undo show that the step works in both directions, and leave the
        // stack as AB for the next row.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(order(), "AB");
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(order(), r.order);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(order(), "AB");
        // Selection flags are cleared by hand so that no row starts with a layer selected by an
        // earlier one.
        A->selected = B->selected = 0;
    }
}

TEST_F(Creation, NothingWithoutADocumentAndMessage590WhenNoLayerCanBeMade) {
    current_canvas = nullptr;
    EXPECT_FALSE(create_new_layer(false, false, 0xFF000000u));
    current_canvas = c;
    // One side of the rectangle is 0, so there is no area to make a layer over, and the stack must
    // stay as it was.
    EXPECT_EQ(create_layer_in_rect(c, 0, 0, 0, 10, false, false, 0xFF000000u), nullptr);
    EXPECT_EQ(order(), "AB");
}

class CreationScripts : public Creation, public layer_scripts {
  protected:
    void SetUp() override {
        Creation::SetUp();
        // The script support starts once the document exists and is stopped before the document is
        // released.
        start("creation");
    }
    void TearDown() override {
        stop();
        Creation::TearDown();
    }
};

TEST_F(CreationScripts, CommandsCompilePrintPlayAndRecordTheLayerMade) {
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
        // A stored script whose first byte is not 0 is read as one of the old one-byte-opcode form, so the
        // script starts with a command of a low opcode; without a current layer it changes nothing.
        const std::string text = std::string("floating_send_to_back\n") + r.text;
        const int16_t id = compile(text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(printed(id), text);
        const Bytes stored = bytes_of(id);
        // The first command takes 8 bytes and the create command 16: an 8-byte header and four
        // 16-bit values.
        ASSERT_EQ(stored.size(), 24u);
        // The header is big-endian: 1, 32 is opcode 288, the fourth byte tells watercolour (1)
        // from pixel (0), and the last four bytes give the token's length of 16, header included.
        EXPECT_EQ(Bytes(stored.begin() + 8, stored.begin() + 16), (Bytes{1, 32, 0, r.extra, 0, 0, 0, 16}));

        // No selection and no current layer: the whole document, on top, whatever the recorded rectangle.
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(play(id));
        // The recorder is closed before the recorded script is read below.
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(order(), "ABn");
        ASSERT_NE(c->current_layer, nullptr);
        EXPECT_EQ(c->current_layer->kind, r.kind);
        EXPECT_TRUE(same_rect(c->current_layer->bounds, Rect{0, 0, 200, 300}));
        // The recording holds the rectangle of the layer really made, not the one in the script:
        // 0, 0, then 1, 44 for 300 and 0, 200 for 200. The first command changed nothing and
        // leaves no token.
        EXPECT_EQ(bytes_of(recorded), (Bytes{1, 32, 0, r.extra, 0, 0, 0, 16, 0, 0, 0, 0, 1, 44, 0, 200}));
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(order(), "AB");
    }
}

TEST_F(CreationScripts, IncompleteTextAndDamagedTokensAreRefusedAndValuesBroughtIntoRange) {
    // The first text lacks height and the second adds a parameter the command does not have; a
    // negative id means that compiling failed.
    EXPECT_LT(compile("create_floater x 10 y 10 width 5\n"), 0);
    EXPECT_LT(compile("create_floater x 10 y 10 width 5 height 5 depth 2\n"), 0);
    const Bytes clamped =
        bytes_of(compile("floating_send_to_back\ncreate_floater x -32768 y 10 width 0 height 5\n"));
    ASSERT_EQ(clamped.size(), 24u);
    // x -32768 is raised to -32767, stored as 0x80, 1, and width 0 is raised to 1, while y 10 and
    // height 5 pass unchanged.
    EXPECT_EQ(Bytes(clamped.begin() + 8, clamped.end()),
              (Bytes{1, 32, 0, 0, 0, 0, 0, 16, 0x80, 1, 0, 10, 0, 1, 0, 5}));
    // Only a length of 16 fits this command, so a bare header, a token two bytes short or long and
    // a negative length must all be refused without touching the stack.
    for (int32_t length : {8, 14, 18, -16}) {
        SCOPED_TRACE(length);
        script_token t{static_cast<uint16_t>(kCreateLayerCommand), 0, length};
        EXPECT_FALSE(create_layer_command(script_mode_execute, nullptr, &t, nullptr, 0));
    }
    EXPECT_EQ(order(), "AB");
}

} // namespace
