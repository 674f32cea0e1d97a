// The quick curve commands: "quick_curve_data" and "quick_curve_close" compile, print, compile back to the
// same token and play (a fitted shape comes back with its points in one undo step and is recorded again;
// the selected open curves close, one token each); damaged texts and tokens are refused with nothing
// changed in the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/quick_curves.h"
#include "Shapes/quick_curve_fit.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace quick_curve_test {

using Bytes = std::vector<uint8_t>;

// The head of a token holds the opcode in bytes 0 and 1 and the length in bytes 4 to 7, both high
// byte first, with two zero bytes between. The length counts the head itself, so header(188, 8) is
// a whole command without operands: 0 188 0 0 0 0 0 8.
Bytes header(uint16_t opcode, int32_t length) {
    return {uint8_t(opcode >> 8), uint8_t(opcode), 0, 0, uint8_t(length >> 24), uint8_t(length >> 16),
            uint8_t(length >> 8), uint8_t(length)};
}

// Lays the data out just as the printer is expected to, so one string serves as the text to
// compile and as the print to compare with. Empty data gives the size line alone, since the loop
// never starts.
std::string hex_text(const Bytes& data) {
    std::string out = "quick_curve_data size " + std::to_string(data.size()) + "\n";
    for (size_t at = 0; at < data.size(); at += 64) {
        out += "  hex_data  ";
        for (size_t i = at; i < std::min(data.size(), at + 64); ++i) {
            char h[3];
            // The precision of 2 pads with a zero, so 7 becomes "07"; two digits and the
            // terminating null fill h exactly.
            std::snprintf(h, sizeof h, "%2.2X", data[i]);
            out += h;
        }
        out += "\n";
    }
    return out;
}

// The size field and the length are passed apart from the data so that the refused rows can make
// them disagree. In a consistent token the length is the data's size plus 12, 8 for the head and 4
// for the size field: 100 bytes give 100 and 112.
Bytes data_token(const Bytes& data, int32_t size_field, int32_t length) {
    Bytes b = header(187, length);
    for (int shift : {24, 16, 8, 0})
        b.push_back(uint8_t(uint32_t(size_field) >> shift));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

class QuickCurveCommands : public script_canvas_test {
  protected:
    QuickCurveCommands() : script_canvas_test("quick_curves", 200, 200) {}
    std::vector<shape_layer*> shapes() {
        std::vector<shape_layer*> out;
        // The children form a ring whose head sits in the canvas, so the walk ends on coming back
        // to the head, not on a null pointer.
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            if (as_layer(n)->kind == picture_kind_shape) out.push_back(as_shape(as_layer(n)));
        return out;
    }
    // The block of a curve fitted to a bend, the shape taken out of the document again.
    Bytes fitted_block() {
        std::vector<FixedPoint> points;
        std::vector<int32_t> pressures;
        for (int i = 0; i <= 20; ++i) {
            // Twenty-one samples in 16.16 run from (20, 40) through (80, 65) at i = 10 to (140,
            // 140). The steps in x are even while those in y grow, which makes the bend.
            points.push_back(FixedPoint{(20 + i * 6) << 16, (40 + (i * i) / 4) << 16});
            pressures.push_back(0x10000);
        }
        shape_layer* s = fit_curve_samples(doc_, 0x10000, points.data(), pressures.data(), int16_t(points.size()));
        // A fatal assertion cannot be used in a function that returns a value, so a failed fit
        // returns an empty block and the calling test asserts that it is not empty.
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return {};
        Handle block = make_shape_tree_block(s, 1);
        Bytes out(reinterpret_cast<uint8_t*>(*block), reinterpret_cast<uint8_t*>(*block) + get_handle_size(block));
        free_handle(block);
        // Copied while the shape still exists, records 0 through point_count inclusive, so the
        // play test has something to compare with after the original is gone.
        fitted_points_.assign(shape_points(s), shape_points(s) + s->point_count + 1);
        // Unlinked before it is disposed, so the document's list does not lead to a dead shape and
        // the tests start from a document without shapes.
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        dispose_layer(as_picture(s));
        return out;
    }
    int16_t stored_raw(const Bytes& bytes) {
        // Each call takes the next id from 900 up, so one damaged token does not replace another
        // within a test.
        const int16_t id = int16_t(900 + next_raw_++);
        stored_scripts::store_raw(scripts_.ref, id, bytes);
        return id;
    }
    std::vector<path_point> fitted_points_;
    int16_t next_raw_ = 0;
};

TEST_F(QuickCurveCommands, TextsCompilePrintCompileBackAndPlay) {
    const Bytes block = fitted_block();
    ASSERT_FALSE(block.empty());
    Bytes hundred(100);
    for (size_t i = 0; i < hundred.size(); ++i)
        hundred[i] = uint8_t(i * 7);
    struct row {
        const char* name;
        std::string text;
        Bytes token;
        std::string printed;
    } const rows[] = {
        {"close", "quick_curve_close\n", header(188, 8), "quick_curve_close\n"},
        {"close ignores the rest of its line", "quick_curve_close now\n", header(188, 8), "quick_curve_close\n"},
        {"a fitted shape", hex_text(block), data_token(block, int32_t(block.size()), int32_t(block.size()) + 12),
         hex_text(block)},
        {"100 bytes print as 64 and 36", hex_text(hundred), data_token(hundred, 100, 112), hex_text(hundred)},
        {"no data", "quick_curve_data size 0\n", data_token({}, 0, 12), "quick_curve_data size 0\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        stored_scripts::expect_text_round_trip(r.text, r.token, r.printed);
    }
    const std::string hundred_text = hex_text(hundred);
    EXPECT_EQ(std::count(hundred_text.begin(), hundred_text.end(), '\n'), 3) << "a header, 64 bytes and 36";

    // Playing the fitted shape's token adds it with the same points, records it again, and one undo
    // takes it away.
    const int16_t id = scripts_.compile(hex_text(block));
    ASSERT_GE(id, 0);
    const int16_t recorded = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(id)); });
    ASSERT_EQ(shapes().size(), 1u);
    shape_layer* s = shapes()[0];
    ASSERT_EQ(size_t(s->point_count) + 1, fitted_points_.size());
    for (int16_t i = 0; i <= s->point_count; ++i) {
        EXPECT_EQ(shape_points(s)[i].anchor, fitted_points_[size_t(i)].anchor) << i;
        EXPECT_EQ(shape_points(s)[i].control1, fitted_points_[size_t(i)].control1) << i;
        EXPECT_EQ(shape_points(s)[i].control2, fitted_points_[size_t(i)].control2) << i;
    }
    EXPECT_TRUE(shape_is_open(s));
    EXPECT_NE(shape_points(s)[s->point_count - 1].flags & path_point_selected, 0u) << "its last point selected";
    const Bytes again = scripts_.bytes_of(recorded);
    // The size is checked first because the comparison below reads block.size() bytes after
    // skipping the 12 bytes of head and size field.
    ASSERT_GE(again.size(), 12u + block.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), again.begin() + 12)) << "recorded again";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(shapes().empty());
    ASSERT_TRUE(perform_redo());
    ASSERT_EQ(shapes().size(), 1u);

    // quick_curve_close closes the selected open curve with a straight segment and records itself.
    s = shapes()[0];
    // The close command works on selected curves, so the shape is selected by hand instead of
    // relying on what redo left.
    s->selected = 1;
    const int16_t close_id = scripts_.compile("quick_curve_close\n");
    const int16_t closed = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(close_id)); });
    EXPECT_FALSE(shape_is_open(s));
    const path_point& last = shape_points(s)[s->point_count - 1];
    // A segment is straight when its two handles lie on its ends: control1 of the last point on
    // its own anchor, control2 on the anchor the segment arrives at, here the first.
    EXPECT_EQ(last.control1, last.anchor);
    EXPECT_EQ(last.control2, shape_points(s)[0].anchor);
    EXPECT_EQ(scripts_.bytes_of(closed), header(188, 8));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(shape_is_open(s)) << "undo opens it again";
}

TEST_F(QuickCurveCommands, DamagedTextsAndTokensAreRefusedChangingNothing) {
    const Bytes block = fitted_block();
    ASSERT_FALSE(block.empty());
    const std::string good = hex_text(block);
    std::string bad_pair = good;
    // "hex_data  " is 10 characters long, so the offset lands on the first digit of the first
    // pair, and Z is no hex digit.
    bad_pair[bad_pair.find("hex_data  ") + 10] = 'Z';
    const char* refused_texts[] = {
        "quick_curve_data size 100000001\n",
        "quick_curve_data size 4\n",
        "quick_curve_data size 4\n  hex_data  0102\n",
        "quick_curve_data size 2\n  string_data  0102\n",
    };
    for (const char* text : refused_texts) {
        SCOPED_TRACE(text);
        stored_scripts::expect_text_round_trip(text, {}, "");
    }
    stored_scripts::expect_text_round_trip(bad_pair, {}, "");

    Bytes damaged = block;
    // Flipping one bit makes the byte differ whatever it held, while the block keeps its size, so
    // the token's size and length still agree.
    damaged[1] ^= 0x40; // the shape count
    // The first three rows break the rule that the length is the size plus 12. The last three keep
    // it (2 and 14, 60 and 72), so their refusal has to come from reading the block itself.
    struct token_row {
        const char* name;
        Bytes token;
    } const tokens[] = {
        {"length short of the size", data_token(block, int32_t(block.size()), int32_t(block.size()) + 11)},
        {"length past the size", data_token(block, int32_t(block.size()) - 1, int32_t(block.size()) + 12)},
        {"negative size", data_token(block, -1, int32_t(block.size()) + 12)},
        {"no shape in the block", data_token({0, 0}, 2, 14)},
        {"a damaged block", data_token(damaged, int32_t(damaged.size()), int32_t(damaged.size()) + 12)},
        {"a cut block", data_token(Bytes(block.begin(), block.begin() + 60), 60, 72)},
    };
    for (const token_row& t : tokens) {
        SCOPED_TRACE(t.name);
        // Counted anew for each token, so a step left by one row is not blamed on the next.
        const int undo_before = int(list_count(&doc_->undo_list));
        // The session itself stops at a token longer than its stored bytes say; either way nothing plays.
        (void)scripts_.play(stored_raw(t.token));
        EXPECT_TRUE(shapes().empty()) << "nothing added";
        EXPECT_EQ(int(list_count(&doc_->undo_list)), undo_before) << "no undo step";
    }
}

} // namespace quick_curve_test
