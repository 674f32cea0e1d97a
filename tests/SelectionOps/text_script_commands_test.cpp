// The text layers' script commands: every command's text compiles to its token, prints and compiles back
// to the same token and plays; played tokens whose lengths, ranges or reals are bad are refused and
// change nothing; typing records one token per edit, only once the edit could be made, and a recorded
// session of typing played into another document gives the same text layer, each played edit one undo
// step again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Color/current_colors.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/element_ids.h"
#include "Effects/text_tool_accessors.h"
#include "Palettes/element_proc_owners.h"
#include "DrawKit/scan_converter.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/text_script_commands.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"
#include "Text/font_menu.h"
#include "Text/text_block.h"
#include "Text/text_colors.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/text_record.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"
#include "Text/text_tool_settings.h"
#include "Text/text_undo_snapshots.h"
#include "WetMedia/wet_layer_creation.h"
#include "support/colour_slider_drag.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/named_test_fonts.h"
#include "support/saved_globals.h"
#include "support/recording_widget.h"
#include "support/stored_scripts.h"
#include "support/text_parameter_token.h"
#include "support/undo_lists.h"

namespace text_script_test {

using Bytes = std::vector<uint8_t>;

// A token written big-endian, field by field.
struct token_bytes {
    // Holds the token as built so far. The writers below append to it and return the builder, so a
    // token is one chained expression that ends by taking this field.
    Bytes b;
    // Keeps the low 16 bits, high byte first. A negative value goes out in two's complement, so -1
    // and 0xFFFF both give FF FF; the rows with a negative start or pasted length use the second
    // form.
    token_bytes& u16(int v) {
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        return *this;
    }
    // Takes 64 bits so that negative and unsigned 32-bit values both pass unchanged: -4 is written
    // as FF FF FF FC and a bit pattern above 0x7FFFFFFF keeps its value.
    token_bytes& u32(int64_t v) {
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<uint8_t>((static_cast<uint64_t>(v) >> s) & 0xFF));
        return *this;
    }
    // The float's bits are copied and then written as a whole number, so a value that is not a
    // number reaches the token with its exact pattern. The copy also avoids reading a float
    // through an integer pointer, which the language does not define.
    token_bytes& f32(float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return u32(w);
    }
    // Appends the bytes as they are. No ending zero or pad is added, so a caller writing a pasted
    // text gives both itself.
    token_bytes& raw(const Bytes& bytes) {
        b.insert(b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Writes the eight bytes that open a token: the opcode, a zero word and the length of the
    // whole token with these eight counted. A text_char is 8 + 2 + 2 + 4 = 16. The length is the
    // caller's claim and is not checked against what follows, which lets a test write a length
    // that is wrong.
    token_bytes& header(int opcode, int total) { return u16(opcode).u16(0).u32(total); }
};

// Gives a field of fixed size filled with zeros, with the name at its start, so a shorter name is
// ended by the zeros after it. The name has to fit the field: the copy takes its length from the
// string alone.
Bytes font_field(const char* name) {
    Bytes f(kTextFontNameBytes, 0);
    std::memcpy(f.data(), name, std::strlen(name));
    return f;
}

// A text_parameter_change token; the shape of one of its reals or its font field given by the caller.
Bytes parameter_token(float point_size, const Bytes& font = font_field("Courier"), float opacity = 0.5f) {
    // The fields add up to the 172 bytes in the header only if the font field has its full 64
    // bytes: 8 of header and 8 of origin put the font at 16 and the justification at 80. The order
    // of the calls below is the layout, so a field moved here moves all those after it.
    token_bytes t;
    t.header(314, 172).f32(10.5f).f32(20.25f).raw(font).u32(1).f32(point_size);
    // Ratio, angle, slant, tracking and leading, then the shadow method. Apart from the two that
    // are zero they differ from one another, so fields read in the wrong order show in the printed
    // text.
    t.f32(0.5f).f32(0.25f).f32(0.0f).f32(1.5f).f32(1.0f).u32(1);
    // The colour 0x102030 prints as red 16 green 32 blue 48. The composite method takes two bytes,
    // at 128, so the fields from 130 to the shadow's composite method at 150 do not begin at
    // multiples of four.
    t.u32(0).f32(0.0f).u32(0x102030).f32(opacity).u16(3);
    // The same group of blur, method, direction, colour and opacity, now with the shadow's colour
    // and opacity. The text's own opacity of 0.5 and the shadow's 0.75 differ so that one taken
    // for the other is noticed.
    t.f32(2.0f).u32(0).f32(0.0f).u32(0x405060).f32(0.75f);
    t.u16(0).f32(0.0f).u32(0).f32(0.0f);
    t.f32(3.0f).f32(-4.0f);
    return t.b;
}

// The text that parameter_token with a size of 36 prints as. It serves as the input and as the
// expected output, so its spacing must be the printer's: reals have two decimals in at least five
// places, which is why 0.50 has two blanks before it and 10.50 has one.
const char* const kParameterText =
    "text_parameter_change origin x 10.50 y 20.25 font \"Courier\" justification 1 point_size 36.00\n"
    "  ratio  0.50 angle  0.25 slant  0.00 tracking  1.50 leading  1.00 shadow_method 1\n"
    "  curve_mode 0 centering  0.00 color red 16 green 32 blue 48 opacity  0.50 composite_method 3\n"
    "  blur  2.00 blur_method 0 motion_dir  0.00 shadow_color red 64 green 80 blue 96 shadow_opacity  0.75\n"
    "  shadow_composite_method 0 shadow_blur  0.00 shadow_blur_method 0 shadow_motion_dir  0.00\n"
    "  shadow_offset x  3.00 y -4.00\n"
    "end_text_parameter_change\n";

// A text_curve_change token of n beziers as its fields say; written beziers when the stream holds others.
Bytes curve_token(int n, int block_size, int total, float x = 1.5f, int written = -1) {
    // A token agrees with itself when block_size is 12 + 28 n and total is 32 + 28 n. The 12 are
    // the count, angle and centering, and the 28 are six reals and a type per bezier. Two beziers
    // give 68 and 88, one gives 40 and 60, none gives 12 and 32. Callers pass the sizes themselves
    // so that a test can make one of them disagree.
    token_bytes t;
    t.header(315, total).f32(7.0f).f32(8.0f).u32(block_size).u32(n).f32(0.5f).f32(0.25f);
    // The number of beziers written can differ from n, because a count of -1 still needs real data
    // behind it. The first x grows by one per bezier and the type counts from 1, so two beziers
    // are told apart by their values.
    for (int i = 0; i < (written < 0 ? n : written); ++i)
        t.f32(x + i).f32(2.0f).f32(3.0f).f32(4.0f).f32(5.0f).f32(6.0f).u32(i + 1);
    return t.b;
}

// Gives 1, 8, 15 and so on, cut to a byte. As 7 is odd, no value comes twice in the first 256, so
// a byte lost, doubled or swapped between lines changes the result.
Bytes hex_bytes(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(i * 7 + 1));
    return b;
}

// Writes the bytes from the first index up to but not including the second, as two capital hex
// digits apiece and without blanks, which is how the command prints them.
std::string hex_line(const Bytes& b, size_t from, size_t to) {
    std::string s = "  hex_data  ";
    // Room for two digits and the ending zero of one byte.
    char pair[3];
    for (size_t i = from; i < to; ++i) {
        std::snprintf(pair, sizeof pair, "%2.2X", b[i]);
        s += pair;
    }
    return s + "\n";
}

// Gives each test an empty document of its own as the current one, two named fonts and a script
// file. The helpers work on current_canvas, so a test that changes it sends later typing and
// playing into the other document. Globals changed by SetUp are put back in TearDown, which runs
// in about the reverse order.
class TextScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the first change to either global, since TearDown puts back what is
        // kept here.
        kept_.keep(current_canvas, g_text_tool);
        // Text layers take the tool's settings and show theirs in it: each test starts from the program's.
        g_text_tool = initial_text_tool_settings;
        // A fatal assertion inside a called function leaves only that function. The wrapper makes
        // SetUp stop as well when the tile library cannot be started.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("text_scripts"));
        reset_undo_pool_for_testing();
        // An existing converter is used as it is. One made here is remembered in made_converter_
        // too, and that is how TearDown knows that it has to delete it.
        if (scan_converter == nullptr) scan_converter = made_converter_ = new_scan_converter();
        // Two fonts are needed: Courier is the name parameter_token writes by default, and the
        // tests of unknown names and of the font menu need another to tell it from.
        fonts_ = std::make_unique<testfonts::font_set>();
        ASSERT_NE(fonts_->add("Alpha Sans"), nullptr);
        ASSERT_NE(fonts_->add("Courier"), nullptr);
        doc_ = new_canvas(80, 200, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("text_scripts");
    }
    // The recorder file is closed first. The current document is set to null before the pictures
    // are disposed of, so the global does not point at a freed one, and the kept globals come back
    // last, after everything that still used the test's values.
    void TearDown() override {
        scripts_.stop();
        current_canvas = nullptr;
        dispose_picture(doc_);
        // Only the test that plays a session into another document makes a second one.
        if (other_ != nullptr) dispose_picture(other_);
        fonts_.reset();
        // Deletes the converter only if SetUp made it, and clears the global first so that it does
        // not keep the deleted address.
        if (made_converter_ != nullptr) {
            scan_converter = nullptr;
            delete made_converter_;
        }
        kept_.put_back();
    }
    // Gives null when there is no current text layer. The result of the call decides this, not the
    // pointer it may have filled.
    text_layer* current_text() {
        canvas* c = nullptr;
        text_layer* l = nullptr;
        return get_current_text_layer(c, l) ? l : nullptr;
    }
    // A text layer typed into the current document, made the current layer.
    text_layer* typed(const char* text) {
        // The position is in 16.16 fixed point, so this is x 20, y 40; a recorded session prints
        // it as "text_create x 20.0 y 40.0".
        text_layer* l = make_text_layer_at(current_canvas, 20 << 16, 40 << 16);
        EXPECT_NE(l, nullptr);
        // The expectation above does not end the function, and the fatal form cannot be used in a
        // function that returns a value. The null goes back to the caller, and the tests that use
        // the layer assert on it.
        if (l == nullptr) return nullptr;
        // Types the characters one at a time with the last argument 1, as a user's typing: inside
        // a recording they give one token apiece, and undo takes them back one by one. The cast
        // keeps characters above 127 from becoming negative.
        for (const char* c = text; *c != 0; ++c)
            text_insert_char(l->block, static_cast<unsigned char>(*c), 1);
        return l;
    }
    // Everything the text record of a layer keeps (text, font, style, frame), which saving writes.
    static Bytes record_of(const text_layer* l) {
        // Two layers compare equal through this when their records have the same bytes, so one
        // comparison covers style and frame as well as text.
        Handle h = write_text_record(l->block);
        EXPECT_NE(h, nullptr);
        if (h == nullptr) return {};
        // The bytes are copied into a vector before the handle is freed, so the result stays valid
        // after the layer changes and can be used as a "before" to compare with.
        const auto* p = reinterpret_cast<const uint8_t*>(*h);
        Bytes out(p, p + get_handle_size(h));
        free_handle(h);
        return out;
    }
    int layer_count(canvas* c) {
        int n = 0;
        // The children form a ring whose head lies in the canvas itself, so the walk ends on
        // returning to the head and an empty ring gives 0. Only the top level is counted: a group
        // is one layer whatever it holds.
        for (list_node* p = c->children.next; p != &c->children; p = p->next)
            ++n;
        return n;
    }
    // Stores a token as it is, past the compiler, which would refuse or hold back the bad values
    // some tests need. The id is counted down before use, so the first is 29999 and no two tokens
    // of a test share one.
    int16_t store(const Bytes& token) {
        stored_scripts::store_raw(scripts_.ref, --next_raw_, token);
        return next_raw_;
    }

    canvas* doc_ = nullptr;
    // Null except in the test that plays into a second document; TearDown disposes of it.
    canvas* other_ = nullptr;
    // Null when the program already had a converter, which then is not this class's to delete.
    CScanConverter* made_converter_ = nullptr;
    std::unique_ptr<testfonts::font_set> fonts_;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
    int16_t next_raw_ = 30000; // counting down, below the ids recorders take after the highest
};

// Three of the rows print something other than what they compiled from because values are held to
// a range: start 2000 becomes 1024, end -4 becomes 0, and a shape count of 5 becomes 1. Their
// printed text gives the same token again, so the change happens once.
TEST_F(TextScripts, EveryCommandCompilesPrintsAndCompilesBackToTheSameToken) {
    // With 64 bytes to a printed line, 130 give two full lines and one of two bytes, so both the
    // break between lines and a short last line are tried.
    const Bytes shapes = hex_bytes(130);
    struct Case {
        std::string line;
        // The token is built by hand and not taken from the compiler, so a mistake made the same
        // way in compiling and printing still shows.
        Bytes token;
        // Kept apart from the line compiled, since the printer has one form while the compiler
        // takes several: "x 7" is printed as "x  7.00".
        std::string printed;
    };
    // A paste is 14 bytes before its text: the header, two positions and a length that leaves out
    // the zero. "abcd" with its zero is 5, padded to 6, and "abcde" with its zero is 6 already, so
    // both tokens are 20 long; an empty text still takes 2, which gives 16. Positions of
    // text_create are 16.16 fixed point, so 100.5 is 100 * 65536 + 32768. In the hex row BD C4 CB
    // are bytes 100 to 102 of the pattern.
    const Case cases[] = {
        {"text_char start 3 end 5 ch 65\n", token_bytes{}.header(310, 16).u16(3).u16(5).u32(65).b,
         "text_char start 3 end 5 ch 65\n"},
        // Positions are held to 0..1024 and characters to 0..65535.
        {"text_char start 2000 end -4 ch 70000\n",
         token_bytes{}.header(310, 16).u16(1024).u16(0).u32(65535).b,
         "text_char start 1024 end 0 ch 65535\n"},
        {"text_delete start 0 end 0\n", token_bytes{}.header(311, 12).u16(0).u16(0).b,
         "text_delete start 0 end 0\n"},
        {"text_cut start 1 end 3\n", token_bytes{}.header(316, 12).u16(1).u16(3).b,
         "text_cut start 1 end 3\n"},
        {"text_clear start 0 end 2\n", token_bytes{}.header(318, 12).u16(0).u16(2).b,
         "text_clear start 0 end 2\n"},
        // The text, its zero and a pad to an even count.
        {"text_paste start 1 end 1 text \"abcd\"\n",
         token_bytes{}.header(317, 20).u16(1).u16(1).u16(4).raw({'a', 'b', 'c', 'd', 0, 0}).b,
         "text_paste start 1 end 1 text \"abcd\"\n"},
        {"text_paste start 0 end 2 text \"abcde\"\n",
         token_bytes{}.header(317, 20).u16(0).u16(2).u16(5).raw({'a', 'b', 'c', 'd', 'e', 0}).b,
         "text_paste start 0 end 2 text \"abcde\"\n"},
        {"text_paste start 0 end 0 text \"\"\n",
         token_bytes{}.header(317, 16).u16(0).u16(0).u16(0).raw({0, 0}).b,
         "text_paste start 0 end 0 text \"\"\n"},
        {"text_create x 100.5 y 40.5\n",
         token_bytes{}.header(309, 16).u32(100 * 65536 + 32768).u32(40 * 65536 + 32768).b,
         "text_create x 100.5 y 40.5\n"},
        {kParameterText, parameter_token(36.0f), kParameterText},
        {"text_curve_change origin x 7 y 8 n_beziers 2 angle 0.5 centering 0.25\n"
         " control_point_1 x 1.5 y 2 control_point_2 x 3 y 4 end_point x 5 y 6 bezier_type 1\n"
         " control_point_1 x 2.5 y 2 control_point_2 x 3 y 4 end_point x 5 y 6 bezier_type 2\n",
         curve_token(2, 68, 88),
         "text_curve_change origin x  7.00 y  8.00 n_beziers 2 angle  0.50 centering  0.25\n"
         " control_point_1 x  1.50 y  2.00 control_point_2 x  3.00 y  4.00 end_point x  5.00 y  6.00 "
         "bezier_type 1\n"
         " control_point_1 x  2.50 y  2.00 control_point_2 x  3.00 y  4.00 end_point x  5.00 y  6.00 "
         "bezier_type 2\n"},
        {"text_curve_change origin x 7 y 8 n_beziers 0 angle 0.5 centering 0.25\n", curve_token(0, 12, 32),
         "text_curve_change origin x  7.00 y  8.00 n_beziers 0 angle  0.50 centering  0.25\n"},
        {"delete_text_character n_shapes 5\n", token_bytes{}.header(177, 10).u16(1).b,
         "delete_text_character n_shapes 1\n"},
        // The bytes may come over any number of lines, with or without blanks between the pairs.
        {"type_text_character size 130\n" + hex_line(shapes, 0, 100) + "  hex_data BD C4CB\n" +
             hex_line(shapes, 103, 130),
         token_bytes{}.header(178, 142).u32(130).raw(shapes).b,
         "type_text_character size 130\n" + hex_line(shapes, 0, 64) + hex_line(shapes, 64, 128) +
             hex_line(shapes, 128, 130)},
        {"type_text_character size 0\n", token_bytes{}.header(178, 12).u32(0).b,
         "type_text_character size 0\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
}

// What the script list's walk shows of a parameter change: each field at its place, as the command has
// always described it.
TEST_F(TextScripts, TheWalkDescribesEachParameterAtItsPlace) {
    Bytes token = parameter_token(36.0f);
    // Byte 2 is the high byte of the word that header() leaves zero, so the flag does not touch
    // the opcode or the length.
    token[2] = 0x80; // the row opened
    const int16_t id = store(token);
    // Reals and whole numbers without limits, the font's field as a block, the colours and the methods.
    const std::vector<std::string> expected = {
        "kind 0 at 0 length 172 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 13 at 8 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 12 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 20 at 16 length 64 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 11 at 80 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
        "kind 13 at 84 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 88 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 92 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 96 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 100 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 104 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 11 at 108 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
        "kind 11 at 112 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
        "kind 13 at 116 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 15 at 120 length 4 ref 65 0 low 0 high 0 real 0 0 ''",
        "kind 13 at 124 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 5 at 128 length 2 ref 1 0 low 0 high 0 real 0 0 ''",
        "kind 13 at 130 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 11 at 134 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
        "kind 13 at 138 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 15 at 142 length 4 ref 65 0 low 0 high 0 real 0 0 ''",
        "kind 13 at 146 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 5 at 150 length 2 ref 1 0 low 0 high 0 real 0 0 ''",
        "kind 13 at 152 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 11 at 156 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
        "kind 13 at 160 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 164 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
        "kind 13 at 168 length 4 ref 0 0 low 0 high 0 real 1 0 ''",
    };
    // The whole list is compared, so a field missing, added or out of order fails, as does a wrong
    // place. The places can be checked from the lengths: the font at 16 with 64 bytes puts the
    // next field at 80, and the method of 2 bytes at 128 puts the next at 130.
    EXPECT_EQ(stored_scripts::described_lines(id), expected);
}

TEST_F(TextScripts, TextThatDoesNotFitACommandIsRefused) {
    // The rows fail for different reasons: a value missing, a word left over, a word where a
    // number belongs, a line missing. The three hex rows promise 2 bytes; the first has a digit
    // that is not hexadecimal, the second an empty line before the data, and the third brings 3
    // bytes.
    const char* const bad[] = {
        "text_char start 1 end 2\n",
        "text_char start 1 end 2 ch 3 more\n",
        "text_delete start x end 2\n",
        "text_create x 1.0\n",
        // A parameter change whose continuation line begins with another word, or that stops early.
        "text_parameter_change origin x 1 y 2 font \"Courier\" justification 0 point_size 12\n"
        "  angle 0 ratio 0.5 slant 0 tracking 0 leading 1 shadow_method 0\n",
        "text_parameter_change origin x 1 y 2 font \"Courier\" justification 0 point_size 12\n",
        // A negative count, and a bezier line that begins with the wrong point.
        "text_curve_change origin x 7 y 8 n_beziers -1 angle 0 centering 0\n",
        "text_curve_change origin x 7 y 8 n_beziers 1 angle 0 centering 0\n"
        " control_point_2 x 1 y 2 control_point_1 x 3 y 4 end_point x 5 y 6 bezier_type 1\n",
        "type_text_character size 2\n  hex_data  0G\n",
        "type_text_character size 2\n\n  hex_data  0102\n",
        "type_text_character size 2\n  hex_data  010203\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A refused text gives a negative number in place of a script id, which is why the other
        // tests ask for an id of at least 0 before they play it.
        EXPECT_LT(scripts_.compile(text), 0);
    }
}

// The tokens are stored raw because the compiler would change some of them: it turns a start of -4
// into 0. Only a token stored this way brings such a value to the checks made when a script is
// played.
TEST_F(TextScripts, PlayedTokensWithBadLengthsRangesOrRealsAreRefusedAndChangeNothing) {
    text_layer* l = typed("Hello");
    ASSERT_NE(l, nullptr);
    // Taken once before the loop. As no row may change the layer, the same record holds for all of
    // them, and a row that did change it would show at that row.
    const Bytes before = record_of(l);
    const int layers = layer_count(doc_);
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        // The paste rows are a matter of sums. 1024 characters, a zero and a pad are 1026 bytes
        // and the token says 14 + 1026, so its lengths agree and the text's own limit has to
        // refuse it. A length of 2 needs 2 + 1 + 1 = 4 bytes and a token of 18, so one of 20 does
        // not match.
        Bytes token;
    };
    // One bezier makes a block of 40 and a token of 60, two make 68 and 88. The first curve row
    // claims two in a token with room for one, and the second gives the block size of two with a
    // count of one. The row with a count of -1 has the sizes and the data of one bezier, so the
    // count alone is wrong there.
    const Case cases[] = {
        {"negative start", token_bytes{}.header(310, 16).u16(0xFFFF).u16(0).u32(65).b},
        {"end past 1024", token_bytes{}.header(310, 16).u16(0).u16(2000).u32(65).b},
        {"character past 65535", token_bytes{}.header(310, 16).u16(0).u16(0).u32(70000).b},
        {"short text_char", token_bytes{}.header(310, 12).u16(0).u16(0).b},
        {"long text_delete", token_bytes{}.header(311, 16).u16(0).u16(5).u32(0).b},
        {"point size not a number", parameter_token(nan)},
        {"opacity above one", parameter_token(36.0f, font_field("Courier"), 1.5f)},
        {"curve count against its length", curve_token(2, 68, 60)},
        {"curve block size against its count", curve_token(1, 68, 88)},
        {"negative curve count", curve_token(-1, 40, 60, 1.5f, 1)},
        {"curve point not a number", curve_token(1, 40, 60, nan)},
        {"pasted text longer than a text holds",
         token_bytes{}.header(317, 14 + 1026).u16(0).u16(0).u16(1024).raw(Bytes(1026, 'a')).b},
        {"pasted length against the token's",
         token_bytes{}.header(317, 20).u16(0).u16(0).u16(2).raw(Bytes(6, 'a')).b},
        {"negative pasted length", token_bytes{}.header(317, 16).u16(0).u16(0).u16(0xFFFF).raw({0, 0}).b},
        {"shape bytes past the token", token_bytes{}.header(178, 14).u32(100).u16(0).b},
        {"negative shape bytes", token_bytes{}.header(178, 12).u32(-4).b},
        {"shape count of two", token_bytes{}.header(177, 10).u16(2).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t id = store(c.token);
        int16_t recorded = -1;
        // A recorder runs while the token is played, so a command that notes itself before its
        // checks are done would leave a token behind.
        script_session* recorder = scripts_.start_recorder(&recorded);
        EXPECT_FALSE(scripts_.play(id));
        // The session is ended before its script is read in the next line.
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty()) << "nothing recorded";
        EXPECT_EQ(record_of(l), before);
        EXPECT_EQ(layer_count(doc_), layers);
        // The layer is compared by address as well as by content: a refused command must not
        // replace it or choose another.
        EXPECT_EQ(current_text(), l);
    }
}

// Positions lie between characters, so 1 to 4 in "Hello" is "ell", and "ipp" in its place gives
// "Hippo". One undo has to bring back the removed letters and take out the pasted ones together.
TEST_F(TextScripts, APlayedPasteReplacesTheSelectionAsOneUndoStepAndIsRecordedAgain) {
    text_layer* l = typed("Hello");
    ASSERT_NE(l, nullptr);
    const int16_t id = scripts_.compile("text_paste start 1 end 4 text \"ipp\"\n");
    ASSERT_GE(id, 0);
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_STREQ(l->block->text, "Hippo");
    // The token recorded while playing equals the one played, so a script recorded from a playback
    // would do the same again.
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_STREQ(l->block->text, "Hello");
}

TEST_F(TextScripts, AFontNameFillingItsFieldEndsWithinItAndAnUnknownOneGivesTheDefaultFont) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    // Fills the whole field and leaves no ending zero. The name has to be taken to end with the
    // field, as the bytes that follow it belong to the justification.
    Bytes unterminated(kTextFontNameBytes, 'C');
    ASSERT_TRUE(scripts_.play(store(parameter_token(30.0f, unterminated))));
    // An unknown font does not make the command fail: the other values are still applied. The
    // sizes 30 and 31 tell the two plays apart.
    EXPECT_FLOAT_EQ(l->block->point_size, 30.0f);
    // The expected font is whatever the lookup gives for a name that no font has, so the test does
    // not depend on which font that is.
    EXPECT_EQ(l->block->font, find_font_by_name("no such font"));
    ASSERT_TRUE(scripts_.play(store(parameter_token(31.0f, font_field("Courier")))));
    EXPECT_EQ(l->block->font, find_font_by_name("Courier"));
    // Shows that the lookup tells the two names apart; if it gave one font for all names, the
    // comparisons above would pass without proving anything.
    EXPECT_NE(find_font_by_name("Courier"), find_font_by_name("Alpha Sans"));
}

// A token holds the selection as it was before the edit. For a caret start and end are equal, so
// the first letter typed is recorded at 0 0 and the next at 1 1.
TEST_F(TextScripts, TypingRecordsOneTokenPerEditOnceTheEditCouldBeMade) {
    text_layer* l = typed("");
    ASSERT_NE(l, nullptr);
    text_block* b = l->block;
    struct Step {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // block comes in as the argument.
        void (*edit)(text_block* b);
        Bytes token; // empty: nothing recorded
    };
    // The rows run in order on one text and build on each other. 'A' and two line breaks make
    // three characters; 'V' over 0 to 2 leaves 'V' and a line break. Backspace at caret 0 of that
    // text is recorded as 0 0, while on the empty text of the first row nothing is recorded.
    const Step steps[] = {
        {"backspace on an empty text", [](text_block* t) { text_delete_back(t, 1); }, {}},
        {"a letter", [](text_block* t) { text_insert_char(t, 'A', 1); },
         token_bytes{}.header(310, 16).u16(0).u16(0).u32('A').b},
        {"a line break typed as a character", [](text_block* t) { text_insert_char(t, 13, 1); },
         token_bytes{}.header(310, 16).u16(1).u16(1).u32(13).b},
        {"a line break", [](text_block* t) { text_insert_line_break(t, 1); },
         token_bytes{}.header(310, 16).u16(2).u16(2).u32(13).b},
        {"over a selection",
         [](text_block* t) {
             // Selects the 'A' and the first line break. Replacing them is a single text_char
             // whose start and end differ, with no text_delete before it.
             text_set_selection(t, 0, 2);
             text_insert_char(t, 'V', 1);
         },
         token_bytes{}.header(310, 16).u16(0).u16(2).u32('V').b},
        {"backspace at the start",
         [](text_block* t) {
             text_set_caret(t, 0);
             text_delete_back(t, 1);
         },
         token_bytes{}.header(311, 12).u16(0).u16(0).b},
        {"a character the text has no room for",
         [](text_block* t) {
             // Fills the buffer up to the place its ending zero needs, so there is no room for one
             // more character. Setting the text this way records nothing itself, as the row's
             // empty token shows.
             set_text(t, std::string(text_buffer_size - 1, 'a').c_str());
             text_insert_char(t, 'Q', 1);
         },
         {}},
        {"rebuilt, not typed", [](text_block* t) { text_insert_char(t, 'Z', 0); }, {}},
    };
    // The full text refuses the character before anything is noted: it stays as it was.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int16_t id = scripts_.recorded([&] { s.edit(b); });
        // Comparing the whole script and not its first token also catches an edit that records
        // twice.
        EXPECT_EQ(scripts_.bytes_of(id), s.token);
    }
}

// The rows share one text, and the text each should leave is given because the next row starts
// from it: "llo", still "llo", "l", "lab" and "xyzab".
TEST_F(TextScripts, ClipboardEditsRecordTheirSelectionAndTextOnlyWhenTheyEdit) {
    text_layer* l = typed("Hello");
    ASSERT_NE(l, nullptr);
    text_block* b = l->block;
    struct Step {
        const char* what;
        void (*edit)(text_block* b);
        Bytes token; // empty: nothing recorded
        const char* text;
    };
    // After the clear of 1 to 3 the caret stands at 1, where "ab" is pasted without a selection,
    // so its token has 1 for start and end. "ab" with its zero and pad takes 4 bytes, and "xyz"
    // with its zero takes 4 as well, which makes both tokens 14 + 4 = 18.
    const Step steps[] = {
        {"a cut",
         [](text_block* t) {
             // The selection is made inside the recording but gives no token: the cut's own token
             // holds the two positions.
             text_set_selection(t, 0, 2);
             text_cut_selection(t);
         },
         token_bytes{}.header(316, 12).u16(0).u16(2).b, "llo"},
        {"a clear of nothing", [](text_block* t) { text_clear_selection(t); }, {}, "llo"},
        {"a clear",
         [](text_block* t) {
             text_set_selection(t, 1, 3);
             text_clear_selection(t);
         },
         token_bytes{}.header(318, 12).u16(1).u16(3).b, "l"},
        {"a paste over nothing selected", [](text_block* t) { text_paste_text(t, "ab"); },
         token_bytes{}.header(317, 18).u16(1).u16(1).u16(2).raw({'a', 'b', 0, 0}).b, "lab"},
        {"a paste over a selection",
         [](text_block* t) {
             text_set_selection(t, 0, 1);
             text_paste_text(t, "xyz");
         },
         token_bytes{}.header(317, 18).u16(0).u16(1).u16(3).raw({'x', 'y', 'z', 0}).b, "xyzab"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int16_t id = scripts_.recorded([&] { s.edit(b); });
        EXPECT_EQ(scripts_.bytes_of(id), s.token);
        EXPECT_STREQ(b->text, s.text);
    }
}

// The text goes from "Hello AV" to "Hello A" by the backspace, to "J A" by typing over 0 to 5,
// then to "J\r A" and "J\rx A". The backspace is recorded as 8 8, the caret before the character
// went.
TEST_F(TextScripts, ARecordedSessionOfTypingPlaysBackToTheSameLayerOneUndoStepPerEdit) {
    text_layer* original = nullptr;
    const int16_t id = scripts_.recorded([&] {
        // The layer is made inside the recording, so the script begins with its text_create and
        // can be played into a document that has no layer.
        original = typed("Hello AV");
        ASSERT_NE(original, nullptr);
        text_delete_back(original->block, 1);
        text_set_selection(original->block, 0, 5);
        text_insert_char(original->block, 'J', 1);
        text_insert_line_break(original->block, 1);
        text_insert_char(original->block, 'x', 1);
        // Recorded last, so that the script also holds the style. The end of the test counts on it
        // being the last 172 bytes.
        record_text_parameter_change(original);
    });
    // Checked again here because an assertion inside the lambda leaves only the lambda.
    ASSERT_NE(original, nullptr);
    EXPECT_STREQ(original->block->text, "J\rx A");
    const Bytes typed_record = record_of(original);
    const std::string printed = scripts_.printed(id);
    EXPECT_NE(printed.find("text_create x 20.0 y 40.0\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("text_char start 0 end 5 ch 74\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("text_delete start 8 end 8\n"), std::string::npos) << printed;

    other_ = new_canvas(80, 200, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(other_, nullptr);
    // Playing works on the current document, so this line is what sends the script to the second
    // one. TearDown sets the global to null before it disposes of either.
    current_canvas = other_;
    int16_t again = -1;
    script_session* recorder = scripts_.start_recorder(&again);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    text_layer* played = current_text();
    ASSERT_NE(played, nullptr);
    // The layer played into must be another object, or comparing the records below would compare a
    // layer with itself.
    EXPECT_NE(played, original);
    EXPECT_EQ(record_of(played), typed_record) << "the same text, style and frame";
    // The played edits were recorded again, except the parameter change, which applies its values only.
    const Bytes all = scripts_.bytes_of(id), replayed = scripts_.bytes_of(again);
    // Drops the parameter change from the end of the original script before comparing; the edits
    // before it must come back byte for byte.
    EXPECT_EQ(replayed, Bytes(all.begin(), all.end() - 172));

    // Each played edit is one undo step, the way back to the empty layer and the document without it.
    // The undo list keeps the newest five steps.
    const char* const back[] = {"J\r A", "J A", "Hello A", "Hello AV", "Hello A"};
    for (const char* text : back) {
        ASSERT_TRUE(perform_undo(false));
        EXPECT_STREQ(played->block->text, text);
    }
    // Redoes as many steps as were undone, so the text should end where the playing left it.
    for (size_t i = 0; i < std::size(back); ++i)
        ASSERT_TRUE(perform_redo());
    EXPECT_EQ(record_of(played), typed_record) << "redone whole";
}

TEST_F(TextScripts, UndoingAPlayedTextCreateTakesTheLayerOutAgain) {
    // A layer is there beforehand so that the new one can be seen to go above it, and so that undo
    // can be seen to take out one layer and leave the other.
    typed("first");
    // 40.3125 is 40 and 5/16, which 16.16 fixed point holds exactly.
    const int16_t id = scripts_.compile("text_create x 100.5 y 40.3125\n");
    ASSERT_GE(id, 0);
    ASSERT_TRUE(scripts_.play(id));
    ASSERT_EQ(layer_count(doc_), 2);
    text_layer* made = current_text();
    ASSERT_NE(made, nullptr);
    // The ring of children runs from the bottom up, so the entry before the head is the topmost
    // layer.
    EXPECT_EQ(as_layer(doc_->children.prev), static_cast<layer_header*>(made)) << "on top";
    EXPECT_TRUE(text_is_empty(made->block));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer_count(doc_), 1);
}

TEST_F(TextScripts, AParameterOrCurveChangePlaysWithoutAnUndoStepAndUndoOfSnapshotsSwapsBack) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(scripts_.play(store(parameter_token(36.0f))));
    EXPECT_FLOAT_EQ(l->block->point_size, 36.0f);
    EXPECT_EQ(l->block->color, 0x102030u);
    EXPECT_FLOAT_EQ(l->block->tracking, 1.5f);
    EXPECT_STREQ(l->block->text, "Hi") << "the parameter change keeps the text";
    ASSERT_TRUE(scripts_.play(store(curve_token(1, 40, 60))));
    // One bezier: 12 bytes of count, angle and centering and 28 for the curve.
    EXPECT_EQ(curve_block_size(l->block), 40);
    // The undo steps are still the typing ones: undoing the last takes a character.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_STREQ(l->block->text, "H");
    // The typing step gives back the text but not the size from before it, so the played size
    // stays.
    EXPECT_FLOAT_EQ(l->block->point_size, 36.0f);
}

// Playing succeeds here, unlike with a bad token: a command that finds nothing to work on is
// passed over, so a script can go on. The tokens are well formed, so the missing layer is the one
// thing that differs from a normal play.
TEST_F(TextScripts, ACommandWithoutACurrentTextLayerIsConsumedAndChangesNothing) {
    const Bytes tokens[] = {token_bytes{}.header(310, 16).u16(0).u16(0).u32(65).b,
                            token_bytes{}.header(311, 12).u16(0).u16(0).b, parameter_token(20.0f),
                            curve_token(1, 40, 60)};
    for (const Bytes& t : tokens) {
        EXPECT_TRUE(scripts_.play(store(t)));
        EXPECT_EQ(layer_count(doc_), 0);
    }
}

// A shape layer is made just to get the bytes of a real shape block. It is disposed of before
// anything is played, so the document starts with no layers and the counts below belong to the
// commands.
TEST_F(TextScripts, ShapeCharactersArePlacedOnTopAndTakenAwayInAnUndoStep) {
    const Rect r{2, 3, 12, 13};
    shape_layer* made = create_shape(doc_, &r, kShapeTypeRectangle, 4, -1);
    ASSERT_NE(made, nullptr);
    Handle block = make_shape_tree_block(made, 1);
    ASSERT_NE(block, nullptr);
    // The handle is freed two lines on, so its bytes are copied out first.
    const auto* data = reinterpret_cast<const uint8_t*>(*block);
    const Bytes shape_bytes(data, data + get_handle_size(block));
    free_handle(block);
    dispose_picture(as_picture(made));
    // The length is 12 more than the shape bytes: 8 for the header and 4 for the count of bytes
    // that comes before them.
    const Bytes token = token_bytes{}
                            .header(178, 12 + static_cast<int>(shape_bytes.size()))
                            .u32(static_cast<int64_t>(shape_bytes.size()))
                            .raw(shape_bytes)
                            .b;
    const int16_t id = store(token);
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    // The options a pixel layer passed on to the canvas are not the new shape's.
    doc_->current_preserve_transparency = 1;
    // Both options are set to 1 so that the zeros expected after the play can only come from
    // placing the shape.
    doc_->current_pick_up_color = 1;
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(recorded), token) << "recorded again as played";
    ASSERT_EQ(layer_count(doc_), 1);
    // The new shape is on top and is the current layer as well; the delete played further down
    // then takes it away.
    EXPECT_EQ(doc_->current_layer, as_picture(as_layer(doc_->children.prev)));
    EXPECT_EQ(doc_->current_layer->kind, picture_kind_shape);
    EXPECT_EQ(doc_->current_preserve_transparency, 0);
    EXPECT_EQ(doc_->current_pick_up_color, 0);

    ASSERT_TRUE(scripts_.play(store(token_bytes{}.header(177, 10).u16(1).b)));
    EXPECT_EQ(layer_count(doc_), 0);
    // With no layer left the canvas itself is never taken.
    ASSERT_TRUE(scripts_.play(store(token_bytes{}.header(177, 10).u16(1).b)));
    // Two undos are needed. The first takes back the delete that found no layer, which left a step
    // too, and the second gives back the shape, as the count of 1 shows.
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer_count(doc_), 1) << "the removed shape comes back";
    // Bytes that hold no whole shape block fail the reader; a block of no shapes adds nothing.
    EXPECT_FALSE(scripts_.play(store(token_bytes{}.header(178, 14).u32(2).u16(1).b)));
    // The same token compiles and prints in the first test; it is refused when it is played, since
    // an empty block is not a shape block.
    EXPECT_FALSE(scripts_.play(store(token_bytes{}.header(178, 12).u32(0).b)));
    EXPECT_EQ(layer_count(doc_), 1);
}

// The name has its length in the first byte and its characters after that, without relying on an
// ending zero.
std::string name_of(const picture* p) {
    return std::string(reinterpret_cast<const char*>(p->name + 1), p->name[0]);
}

TEST_F(TextScripts, APlayedEditNamesTheLayerAfterItsTextAndUndoNamesItAgain) {
    text_layer* l = typed("");
    ASSERT_NE(l, nullptr);
    const std::string long_text = "Line one\rand a second line that runs past the name";
    std::string script;
    // One text_char per character, with start and end both at its index, so each is put at the end
    // of those before it. The cast gives the character code as a number from 0 to 255.
    for (size_t i = 0; i < long_text.size(); ++i)
        script += "text_char start " + std::to_string(i) + " end " + std::to_string(i) + " ch " +
                  std::to_string(static_cast<unsigned char>(long_text[i])) + "\n";
    const int16_t id = scripts_.compile(script);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(l->block->text, long_text);
    // Line breaks are blanks, and the name keeps to its 31 characters of text.
    EXPECT_EQ(name_of(as_picture(l)), "Line one and a second line that");
    // Sets the text directly, so the next name can only come from the played command. The caret is
    // put at 2 to match the positions in the token.
    set_text(l->block, "ab");
    text_set_caret(l->block, 2);
    ASSERT_TRUE(scripts_.play(scripts_.compile("text_delete start 2 end 2\n")));
    EXPECT_EQ(name_of(as_picture(l)), "a");
    // The layer was still called by the long name before the delete, so "ab" shows that undo makes
    // the name from the restored text and does not put the old name back.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(name_of(as_picture(l)), "ab") << "undo names it after the text it gives back";
}

TEST_F(TextScripts, TextToLayersAndToShapesReplaceTheTextLayerInOneUndoStep) {
    struct Case {
        const char* what;
        const char* line;
        void (*style)(text_block* b);
        // For a group this is the least number of children expected, as the number of shapes the
        // outlines give is not fixed here. A plain text gives one pixel layer and no group.
        int children; // of the layer that takes the text layer's place; -1: a pixel layer
        // False where the command finds nothing it can convert. Playing still succeeds then, but
        // the text layer stays, the count stays and nothing is recorded.
        bool converts;
    };
    const Case cases[] = {
        {"text alone to a pixel layer", "text_to_layers\n", [](text_block*) {}, -1, true},
        {"text and shadow to a group, the shadow below", "text_to_layers\n",
         [](text_block* b) {
             // The shadow is turned on and made fully opaque so that it gives a layer of its own
             // beside the text's, hence two children.
             set_shadow_method(b, 1);
             set_shadow_opacity(b, 1.0f);
         },
         2, true},
        {"invisible text to nothing", "text_to_layers\n", [](text_block* b) { set_opacity(b, 0.0f); }, 0,
         false},
        {"outlines to a group of shapes", "text_to_shapes\n", [](text_block*) {}, 1, true},
        {"blurred text not to shapes", "text_to_shapes\n", [](text_block* b) { set_blur(b, 3.0f); }, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text_layer* l = typed("Hi");
        ASSERT_NE(l, nullptr);
        c.style(l->block);
        // The rows share a document and each adds a text layer, so the counts are compared with
        // this one and not with a fixed number.
        const int before = layer_count(doc_);
        const int16_t id = scripts_.compile(c.line);
        ASSERT_GE(id, 0);
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        if (!c.converts) {
            EXPECT_EQ(current_text(), l);
            EXPECT_EQ(layer_count(doc_), before);
            EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
            continue;
        }
        EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "recorded again";
        EXPECT_EQ(layer_count(doc_), before) << "one layer in the text layer's place";
        picture* made = as_picture(as_layer(doc_->children.prev));
        EXPECT_EQ(doc_->current_layer, made);
        EXPECT_EQ(name_of(made), "Hi");
        if (c.children < 0) {
            EXPECT_EQ(made->kind, picture_kind_pixel);
        } else {
            // Asserted before the list is counted, as a layer that is not a group would have no
            // list to count.
            ASSERT_NE(layer_children(as_layer(doc_->children.prev)), nullptr);
            EXPECT_GE(static_cast<int>(list_count(layer_children(as_layer(doc_->children.prev)))),
                      c.children);
        }
        ASSERT_TRUE(perform_undo(false));
        // Compared by address: undo returns the very layer that was converted and does not build a
        // new one from its text.
        EXPECT_EQ(as_layer(doc_->children.prev), static_cast<layer_header*>(l))
            << "undo puts the text layer back";
        EXPECT_EQ(layer_count(doc_), before);
    }
}

// A layer operation that needs pixels (Layers > Convert To Layer, a commit) turns a text with its shadow
// into one pixel layer named after the text, which takes the text layer's mask, within the operation's one
// undo step and with the operation's token alone: the text's own text_to_layers token too would play the
// conversion twice.
TEST_F(TextScripts, ALayerOperationMakesOnePixelLayerOfATextInTheOperationsStepAndToken) {
    const struct {
        const char* what;
        // Captures nothing: both operations find the layer through the current document.
        void (*run)();
        int opcode;
    } cases[] = {
        {"Convert To Layer", [] { convert_selected_layers(0); }, kConvertToPixelsCommand},
        {"a commit", [] { (void)commit_layers(nullptr); }, 284 /* commit_to_floater */},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text_layer* l = typed("Hi");
        ASSERT_NE(l, nullptr);
        set_shadow_method(l->block, 1);
        set_shadow_opacity(l->block, 1.0f);
        // The mask covers the layer's bounds and is filled with 255.
        ASSERT_TRUE(new_layer_mask(as_picture(l), l->bounds, 255));
        // Kept by address, so that the checks below show the same mask passing to the pixel layer
        // and back again with undo.
        mask_channel* mask = l->layer_mask;
        // Typing leaves undo steps of its own. Starting from an empty list lets the test ask for
        // exactly one step after the operation.
        discard_undo_lists(doc_);
        const int before = layer_count(doc_);
        const int16_t id = scripts_.recorded([&] { c.run(); });
        // The whole script is one bare header with a length of 8, so any token from the conversion
        // of the text would make it longer.
        EXPECT_EQ(scripts_.bytes_of(id), token_bytes().header(c.opcode, kScriptTokenHeaderSize).b);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        EXPECT_EQ(layer_count(doc_), before) << "one layer in the text layer's place";
        picture* made = as_picture(as_layer(doc_->children.prev));
        EXPECT_EQ(made->kind, picture_kind_pixel);
        EXPECT_EQ(name_of(made), "Hi");
        EXPECT_EQ(doc_->current_layer, made);
        EXPECT_EQ(made->layer_mask, mask) << "the mask goes on, not baked into the pixels";
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(as_layer(doc_->children.prev), static_cast<layer_header*>(l))
            << "undo puts the text layer back";
        EXPECT_EQ(l->layer_mask, mask) << "with its mask";
    }
}

// Each control is used as on a click: the setter takes the value, and the commit makes the undo
// step and the token. The rows hold pointers to both and to the field they should change, so one
// loop tests all five.
TEST_F(TextScripts, ASliderCommittedOnATextLayerIsOneUndoStepAndOneParameterToken) {
    struct Case {
        const char* what;
        void (*set)(int32_t);
        void (*commit)();
        float text_block::*field;
        float value;
    };
    const Case cases[] = {
        {"point size", set_text_point_size, commit_text_point_size, &text_block::point_size, 48.0f},
        {"tracking", set_text_tracking, commit_text_tracking, &text_block::tracking, 0.5f},
        {"leading", set_text_leading, commit_text_leading, &text_block::leading, 2.0f},
        {"opacity", set_text_opacity, commit_text_opacity, &text_block::opacity, 0.25f},
        {"blur", set_text_blur, commit_text_blur, &text_block::blur, 3.0f},
    };
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    // Target 0 is the text. With the shadow as the target the opacity would go to shadow_opacity
    // and the row would look at the wrong field.
    set_text_settings_target(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float before = l->block->*c.field;
        // The new value must differ from the old one, or neither the change nor the undo would
        // prove anything.
        ASSERT_NE(before, c.value);
        const size_t steps = undo_step_count(doc_);
        const int16_t id = scripts_.recorded([&] {
            // Controls work in 16.16 fixed point: 48.0 becomes 3145728 and 0.25 becomes 16384.
            c.set(static_cast<int32_t>(c.value * 65536.0f));
            c.commit();
        });
        EXPECT_FLOAT_EQ(l->block->*c.field, c.value);
        EXPECT_EQ(undo_step_count(doc_), steps + 1);
        const Bytes token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), static_cast<size_t>(kTextParameterChangeLength));
        // The opcode is put together from the first two bytes, high byte first, as token_bytes
        // writes it.
        EXPECT_EQ((token[0] << 8) | token[1], kTextParameterChangeCommand);
        // A parameter token holds all the values and not just the changed one, so the layer's size
        // is found in it whichever control was used.
        EXPECT_FLOAT_EQ(token_point_size(token), l->block->point_size);
        // Also makes the rows independent of each other: the next begins with the values the layer
        // was typed with.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_FLOAT_EQ(l->block->*c.field, before) << "undo gives the layer back as it was";
        EXPECT_STREQ(l->block->text, "Hi");
    }
    // After the undos the size is the old one again, so this records a change of it once more and
    // reads 48 from the token itself.
    EXPECT_FLOAT_EQ(token_point_size(scripts_.bytes_of(scripts_.recorded([&] {
                        set_text_point_size(48 << 16);
                        commit_text_point_size();
                    }))),
                    48.0f);
}

TEST_F(TextScripts, ADraggedSliderIsOneUndoStepToTheSizeBeforeTheDragAndOneToken) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    // The size the undo has to return to. It is asserted first so that the 24 expected at the end
    // is known to be the one from before the drag.
    ASSERT_FLOAT_EQ(l->block->point_size, 24.0f);
    // Made before the drag so that it hears the requests the drag causes.
    element_listener size(kElementTextPointSize);
    const size_t steps = undo_step_count(doc_);
    const int16_t id = scripts_.recorded([&] {
        // Setting and tracking change the layer at once but leave no step and no token; the commit
        // after the loop makes one of each for the whole drag.
        for (int32_t points : {30, 40, 48}) {
            set_text_point_size(points << 16);
            track_text_point_size();
            EXPECT_FLOAT_EQ(l->block->point_size, static_cast<float>(points)) << "the text follows the drag";
        }
        commit_text_point_size();
    });
    EXPECT_TRUE(size.heard().redraw_requests > 0) << "the value is shown as it is dragged";
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    EXPECT_FLOAT_EQ(token_point_size(scripts_.bytes_of(id)), 48.0f);
    EXPECT_EQ(scripts_.bytes_of(id).size(), static_cast<size_t>(kTextParameterChangeLength)) << "one token";
    // One undo goes from 48 to 24 and not to 40, the last size passed on the way.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_FLOAT_EQ(l->block->point_size, 24.0f);
}

TEST_F(TextScripts, TheShadowAsTargetTakesOpacityAndTheTextKeepsItsOwn) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    const float opacity = l->block->opacity;
    set_text_shadow_state(1);
    EXPECT_EQ(l->block->shadow_method, 1);
    EXPECT_EQ(g_text_tool.settings_target, 1) << "turning the shadow on points the controls at it";
    // 1 << 15 is 0.5 in 16.16 fixed point.
    set_text_opacity(1 << 15);
    commit_text_opacity();
    EXPECT_FLOAT_EQ(l->block->shadow_opacity, 0.5f);
    EXPECT_FLOAT_EQ(l->block->opacity, opacity);
    set_text_shadow_state(0);
    EXPECT_EQ(g_text_tool.settings_target, 0) << "turning it off points them back at the text";
    // The tool holds the opacity in fixed point, rounded to the nearest, so the layer's value is
    // turned into that form before it is compared.
    EXPECT_EQ(g_text_tool.opacity, static_cast<int32_t>(opacity * 65536.0f + 0.5f))
        << "the text's own opacity is shown";
}

TEST_F(TextScripts, WithoutATextLayerTheToolOptionsOnlyChangeTheSettingsAndTheirElements) {
    // The listeners stand in for the controls and have to exist before the settings change.
    element_listener align(kElementTextAlign), size(kElementTextPointSize);
    const size_t steps = undo_step_count(doc_);
    const int16_t id = scripts_.recorded([&] {
        set_text_point_size(48 << 16);
        commit_text_point_size();
        set_text_align(0);
    });
    EXPECT_EQ(g_text_tool.point_size, 48 << 16);
    EXPECT_EQ(size.heard().value32, 48 << 16);
    EXPECT_EQ(g_text_tool.align, 0);
    // The control counts the other way round from the setting, so an alignment of 0 is shown as 2
    // and an alignment of 2 as 0.
    EXPECT_EQ(align.heard().value16, 2) << "the align control shows 2 - alignment";
    EXPECT_EQ(undo_step_count(doc_), steps);
    EXPECT_TRUE(scripts_.bytes_of(id).empty());
}

TEST_F(TextScripts, AlignmentChosenOnATextLayerIsOneUndoStepShownAsTwoMinusIt) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    element_listener align(kElementTextAlign);
    for (int16_t a : {int16_t{2}, int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(a);
        const int32_t before = l->block->justification;
        const size_t steps = undo_step_count(doc_);
        // Choosing an alignment needs no separate commit: the setter makes the step and the token
        // itself.
        const int16_t id = scripts_.recorded([&] { set_text_align(a); });
        EXPECT_EQ(l->block->justification, a);
        EXPECT_EQ(align.heard().value16, 2 - a);
        EXPECT_EQ(undo_step_count(doc_), steps + 1);
        EXPECT_EQ(scripts_.bytes_of(id).size(), static_cast<size_t>(kTextParameterChangeLength));
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(l->block->justification, before);
    }
}

TEST_F(TextScripts, TheCurrentTextLayersValuesAreShownInTheControlsWhenTheLayerControlsRefresh) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    (void)set_point_size(l->block, 30.0f);
    (void)set_justification(l->block, 2);
    element_listener size(kElementTextPointSize), align(kElementTextAlign);
    // A size that is neither the layer's 30 nor left over from the setters above, so the 30
    // expected after the refresh can only come from the layer.
    g_text_tool.point_size = 12 << 16;
    update_layer_controls(false);
    EXPECT_EQ(g_text_tool.point_size, 30 << 16);
    EXPECT_EQ(size.heard().value32, 30 << 16);
    EXPECT_EQ(g_text_tool.align, 2);
    EXPECT_EQ(align.heard().value16, 0);
}

// The result is rounded and held to the range, not wrapped. 0.5236 is 30 degrees; 6.28 is about
// 359.8, which would round to 360 and is held at 359; 7.0 is about 401 and gives 359 too, where
// wrapping would give 41. A negative angle gives 0.
TEST_F(TextScripts, TheAngleIsShownInWholeDegreesWithinZeroTo359) {
    const struct {
        float radians;
        int16_t degrees;
    } cases[] = {
        {-0.2f, 0},     {0.0f, 0},      {0.5236f, 30}, {1.5708f, 90}, {0.00873f, 1} /* half a degree, up */,
        {3.1416f, 180}, {6.2657f, 359}, {6.28f, 359},  {7.0f, 359},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_angle_degrees(c.radians), c.degrees) << c.radians;
    element_listener indicator(kElementTextAngleIndicator);
    update_text_angle_indicator(true);
    EXPECT_TRUE(indicator.heard().calls.empty()) << "nothing without a text layer";
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    // Sets the angle in the block directly, so the indicator is not told of it until the update
    // below asks for it.
    l->block->angle = 0.5236f;
    update_text_angle_indicator(true);
    // Looks for "30" at the very start of the text shown; what comes after the digits is not
    // tested.
    EXPECT_EQ(indicator.heard().text.rfind("30", 0), 0u) << indicator.heard().text;
}

// Undo and redo give the layer back its font and size: the font pop-up and the size slider show them.
TEST_F(TextScripts, UndoneAndRedoneParameterChangesAreShownInTheControls) {
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    build_font_menu();
    select_font_in_menu(l->block->font);
    // Entries count from 1, and the control's own value is one less, as the loop below expects.
    const int16_t first = g_text_tool.font_entry;
    ASSERT_GE(first, 1);
    // Takes whichever of the first two entries is not the layer's font, so the test does not
    // depend on the order of the menu.
    const int16_t other = first == 1 ? 2 : 1;
    ASSERT_NE(font_menu_font(other), nullptr) << "two fonts in the menu";
    element_listener font(kElementTextFont), size(kElementTextPointSize);
    // The index is set first and the choice then applies it. This makes the older of the two undo
    // steps, and the size committed below makes the newer.
    set_text_font_index(other);
    font_menu_choice();
    ASSERT_EQ(l->block->font, font_menu_font(other));
    set_text_point_size(40 << 16);
    commit_text_point_size();
    ASSERT_FLOAT_EQ(l->block->point_size, 40.0f);
    // As Edit > Undo and Edit > Redo run them.
    const struct {
        const char* command;
        const char* guid;
        int16_t entry;
        // The size goes back first, as it was changed last: 40 to 24 with the new font kept, then
        // the old font. Redo brings back the font first and the size after it. A row gives what
        // should be shown after its command.
        int32_t point_size;
    } steps[] = {{"Undo", kGuidEditUndo, other, 24 << 16},
                 {"Undo", kGuidEditUndo, first, 24 << 16},
                 {"Redo", kGuidEditRedo, other, 24 << 16},
                 {"Redo", kGuidEditRedo, other, 40 << 16}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        run_command_by_guid(step.guid, nullptr);
        EXPECT_EQ(l->block->font, font_menu_font(step.entry));
        EXPECT_EQ(g_text_tool.font_entry, step.entry);
        EXPECT_EQ(font.heard().value16, step.entry - 1);
        EXPECT_EQ(g_text_tool.point_size, step.point_size);
        EXPECT_EQ(size.heard().value32, step.point_size);
    }
    // The menu outlives the test if it is left built, and the count of eleven tokens in the next
    // test needs it not to be.
    reset_font_menu();
}

// "Reset Text Tool" with a text layer current gives each default to the layer, each setter and commit
// one undo step and one token.
TEST_F(TextScripts, ResetTextToolGivesEachDefaultToTheLayerOneStepAndTokenEach) {
    // The layer is given values that differ from the defaults through the block's own setters,
    // before the recording starts, so the tokens counted below are those of the reset alone.
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    text_block* b = l->block;
    (void)set_shadow_method(b, 1);
    (void)set_justification(b, 2);
    (void)set_blur(b, 2.0f);
    (void)set_motion_dir(b, 1.0f);
    (void)set_composite_method(b, 4);
    (void)set_leading(b, 2.0f);
    (void)set_opacity(b, 0.5f);
    (void)set_point_size(b, 40.0f);
    (void)set_tracking(b, 0.5f);
    const int16_t id = scripts_.recorded([&] { reset_text_tool(); });
    // The shadow, align, blur, direction, composite, curve style, centering, leading, opacity, point size
    // and tracking; the font menu is not built, so the font entry applies nothing.
    EXPECT_EQ(scripts_.bytes_of(id).size(), 11 * static_cast<size_t>(kTextParameterChangeLength));
    EXPECT_EQ(b->shadow_method, 0);
    EXPECT_EQ(b->justification, 0);
    EXPECT_FLOAT_EQ(b->blur, 0.0f);
    EXPECT_FLOAT_EQ(b->motion_dir, 0.0f);
    EXPECT_EQ(b->composite_method, 0);
    // The last defaults, each undone by a step of its own, newest first.
    const struct {
        const char* what;
        float text_block::*field;
        // Both are seen from the undo: "before" is the default the reset gave, and "after" is the
        // value the layer had, which the undo brings back.
        float before, after;
    } steps[] = {
        {"tracking", &text_block::tracking, 0.0f, 0.5f},
        {"point size", &text_block::point_size, 24.0f, 40.0f},
        {"opacity", &text_block::opacity, 1.0f, 0.5f},
        {"leading", &text_block::leading, 1.0f, 2.0f},
    };
    // Four of the eleven steps are undone, within the newest five that the undo list keeps.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_FLOAT_EQ(b->*step.field, step.before);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_FLOAT_EQ(b->*step.field, step.after);
    }
}

// The text page's colour selector: a colour chosen with the text as the target becomes the current colour
// and the text's, with the shadow as the target the shadow's; one undo step and one token each. A colour
// dragged is one step and one token in all. While the layer's own mask is the channel edited the text
// keeps its colour.
TEST_F(TextScripts, AColourChosenOnTheTextPageColoursTheTextOrItsShadow) {
    // The current colours are not among the globals the fixture keeps, so the test saves them here
    // and puts them back at its end.
    const uint32_t primary = primary_color(), secondary = secondary_color();
    uint32_t shown = 0;
    EXPECT_FALSE(text_selector_color(&shown)) << "no text layer: the current colour is shown";
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    text_block* b = l->block;
    const uint32_t shadow0 = b->shadow_color;
    // The rows run in order on one layer: the second expects the text to keep the 0x112233 the
    // first gave it, while the shadow goes from its first colour to 0x445566.
    const struct {
        const char* what;
        int16_t target;
        uint32_t chosen;
        uint32_t text, shadow; // the colours after
    } cases[] = {
        {"the text", 0, 0x112233, 0x112233, shadow0},
        {"the shadow", 1, 0x445566, 0x112233, 0x445566},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_text_tool.settings_target = c.target;
        discard_undo_lists(doc_); // counted from none: the pool holds five steps
        const size_t steps = undo_step_count(doc_);
        // With the text as the target two tokens are recorded, 172 + 12 = 184 bytes. With the
        // shadow it is the text token alone, since the current colour does not change.
        const int16_t id = scripts_.recorded([&] { text_selector_color_chosen(c.chosen); });
        EXPECT_EQ(b->color, c.text);
        EXPECT_EQ(b->shadow_color, c.shadow);
        EXPECT_EQ(primary_color(), 0x112233u) << "only the text's colour is the current colour";
        EXPECT_EQ(undo_step_count(doc_), steps + 1);
        // The text's token, and for the text's colour the current colour's (12 bytes).
        EXPECT_EQ(scripts_.bytes_of(id).size(),
                  static_cast<size_t>(kTextParameterChangeLength) + (c.target ? 0 : 12));
        ASSERT_TRUE(text_selector_color(&shown));
        EXPECT_EQ(shown, c.chosen) << "the selector shows the target's colour";
    }
    g_text_tool.settings_target = 0;
    // A drag of the current colour: one step and one token.
    discard_undo_lists(doc_);
    const size_t steps = undo_step_count(doc_);
    const int16_t id = scripts_.recorded([&] {
        // The argument true says that the colour is still moving and false that it was let go. The
        // text follows from the start, but the step and the token wait for the last call.
        for (uint32_t v : {0x010101u, 0x020202u}) {
            set_primary_and_secondary_colors(v, secondary);
            text_color_changed(true);
        }
        set_primary_and_secondary_colors(0x030303, secondary);
        text_color_changed(false);
    });
    EXPECT_EQ(b->color, 0x030303u);
    EXPECT_EQ(undo_step_count(doc_), steps + 1);
    // One text token beside the two colour tokens (12 bytes each) of each of the three settings.
    EXPECT_EQ(scripts_.bytes_of(id).size(), static_cast<size_t>(kTextParameterChangeLength) + 3 * 2 * 12);
    // Gives the colour the first row left, not one of the two passed during the drag.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(b->color, 0x112233u) << "undo gives the colour before the drag";
    // The layer's own mask being edited: the text keeps its colour.
    mask_channel mask{};
    // The mask and its entry are local to the test and are the same mask in both places, which is
    // what makes it the layer's own. Both pointers are taken out again below, before the layer is
    // disposed of, since the layer does not own this mask.
    channel_entry entry{};
    entry.kind = channel_layer_mask;
    entry.mask = &mask;
    l->layer_mask = &mask;
    doc_->current_channel = &entry;
    set_primary_and_secondary_colors(0x0A0B0C, secondary);
    text_color_changed(false);
    EXPECT_EQ(b->color, 0x112233u);
    doc_->current_channel = nullptr;
    l->layer_mask = nullptr;
    set_primary_and_secondary_colors(primary, secondary);
}

// The Colors palette's sliders colour the selected text layer: a drag as it goes, one undo step and one
// token for the whole drag; a click as one step; a click that changes nothing, nothing.
TEST_F(TextScripts, TheColourSlidersColourTheTextOneStepAndOneTokenADrag) {
    // The palette's sliders act through procedures registered for their elements, so these must be
    // in place before a slider is moved.
    register_element_procedures();
    const uint32_t primary = primary_color(), secondary = secondary_color();
    // Starts from black, so moving red alone gives colours that are easy to tell: red 0x30 is
    // 0x300000.
    set_primary_and_secondary_colors(0x000000, secondary);
    text_layer* l = typed("Hi");
    ASSERT_NE(l, nullptr);
    text_block* b = l->block;
    g_text_tool.settings_target = 0;
    using colour_slider_drag::click_red;
    using colour_slider_drag::drag_red;
    const struct {
        const char* what;
        // A std::function, because the first row's lambda captures the text block; a plain
        // function pointer could not hold it.
        std::function<void()> move;
        uint32_t colour;
        size_t steps;
    } cases[] = {
        {"a drag",
         [&] {
             // Called during the drag with the red reached, to check that the text takes the
             // colour as the slider moves and not just at the end.
             drag_red({0x10, 0x20, 0x30}, [&](int red) { EXPECT_EQ(b->color, uint32_t(red) << 16); });
         },
         0x300000, 1},
        {"a click", [] { click_red(0x40); }, 0x400000, 1},
        {"a click where the slider is", [] { click_red(0x40); }, 0x400000, 0},
        {"a drag back to where it began",
         [] {
             // Goes away from 0x40 and back to it. The slider ends where it began, yet the text
             // and the undo list still show one whole drag.
             drag_red({0x50, 0x40});
         },
         0x400000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        discard_undo_lists(doc_); // counted from none: the pool holds five steps
        const uint32_t before = b->color;
        const int16_t id = scripts_.recorded([&] { c.move(); });
        EXPECT_EQ(primary_color(), c.colour);
        // The third row compares with the colour from before and not with its own. The row ahead
        // of it ended with an undo, which gave the text its earlier colour while the current
        // colour stayed at 0x400000, and a click that moves nothing leaves the two different.
        EXPECT_EQ(b->color, c.steps != 0 ? c.colour : before);
        EXPECT_EQ(undo_step_count(doc_), c.steps);
        // The text's token and the current colour's (12 bytes), recorded at the release.
        EXPECT_EQ(scripts_.bytes_of(id).size(),
                  c.steps * (static_cast<size_t>(kTextParameterChangeLength) + 12));
        // With no step made, an undo here would have nothing to take back.
        if (c.steps == 0) continue;
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(b->color, before) << "one undo gives the colour from before";
    }
    set_primary_and_secondary_colors(primary, secondary);
}

} // namespace text_script_test
