// The shape attribute commands: each text compiles to its token, prints and compiles back to the same
// token; playing gives the values to the selected shapes only, as one undo step that puts every attribute
// back, and records the command again; a played token takes only the values its text can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/program_widgets.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_attribute_commands.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_colors.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"
#include "Shapes/shape_tool_settings.h"
#include "support/colour_slider_drag.h"
#include "support/engine_test_setup.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace shape_attribute_commands_test {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, high byte first, the byte order of the tokens built below. Higher
// bits are dropped without a check, and a negative value goes in as its two's complement: -3
// becomes FF FD.
void put16(Bytes& b, int32_t v) {
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}
// Writes the upper half first. put16 masks each half, so the sign bits that v >> 16 drags in for a
// negative value do no harm: -5 becomes FF FF FF FB.
void put32(Bytes& b, int32_t v) {
    put16(b, v >> 16);
    put16(b, v);
}
// The items that take two bytes in a token: stroke on, cap, join, fill on and the even-odd flag.
// The other items below 12 take four. Item 12, the name, has a length of its own and must not be
// asked about here. Both token builders rely on this one list, so a wrong entry shifts every value
// after it.
bool short_item(int item) {
    return item == 0 || item == 4 || item == 5 || item == 7 || item == 10;
}

// A set_shape_attr token of the given (item, value) pairs in index order, the name last when given.
Bytes attr_token(const std::vector<std::pair<int, int32_t>>& items, const std::string* name = nullptr) {
    // The values are gathered apart from the header because the header carries the total length,
    // which is known only once they are all in.
    Bytes payload;
    int16_t present[13] = {};
    for (const auto& [item, value] : items) {
        // The flag goes to the item's own place, but the value is simply appended. Pairs out of
        // index order, or the same item twice, would therefore give a payload that no longer
        // matches the flags in front of it.
        present[item] = 1;
        if (short_item(item))
            put16(payload, value);
        else
            put32(payload, value);
    }
    if (name != nullptr) {
        present[12] = 1;
        // The name is stored as a count byte and then its characters, with no terminator. The
        // count is cut to eight bits, so a name passed in must be no longer than 255.
        payload.push_back(static_cast<uint8_t>(name->size()));
        payload.insert(payload.end(), name->begin(), name->end());
        // Count byte and characters together must fill an even number of bytes. "Ab" takes 1 + 2
        // and needs one pad byte, "Abc" takes 1 + 3 and needs none. The pad is counted in the
        // token's length but not in the name's count.
        if (name->size() % 2 == 0) payload.push_back(0);
    }
    Bytes b;
    put16(b, 214);
    put16(b, 0);
    // The 34 bytes before the values are the opcode (2), a second word (2), this length (4) and
    // thirteen flags of two bytes (26). A token with the stroke width alone is 34 + 4 = 38 bytes
    // long.
    put32(b, static_cast<int32_t>(34 + payload.size()));
    for (int16_t p : present)
        put16(b, p);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Builds the set_def_shape_attr token, which has no presence flags and no name: all twelve values
// are there, in item order and with the same widths as in attr_token.
Bytes def_token(const int32_t v[12]) {
    Bytes b;
    put16(b, 227);
    put16(b, 0);
    // The length is fixed: 8 bytes of header, five short items (10 bytes) and seven long ones (28
    // bytes) make 46.
    put32(b, 46);
    for (int i = 0; i < 12; ++i)
        short_item(i) ? put16(b, v[i]) : put32(b, v[i]);
    return b;
}

// Builds the token of a command without values, which is the 8-byte header and nothing else. The
// two colour commands are stored so, and carry no colour themselves.
Bytes bare_token(int16_t opcode) {
    Bytes b;
    put16(b, opcode);
    put16(b, 0);
    put32(b, 8);
    return b;
}

// The first line of a set_shape_attr text. The caller passes the thirteen flags as one string of
// 0s and 1s, in the order of the items with the name last, and the value lines must follow in that
// order.
std::string flags_line(const char* flags) {
    return std::string("set_shape_attr recordlist ") + flags + "\n";
}

// Gives each test a script canvas and registers the three globals that the commands and the resets
// write, so that one test's defaults do not become the starting point of the next.
class ShapeAttributeCommands : public script_canvas_test {
  protected:
    ShapeAttributeCommands() : script_canvas_test("shape_attr", 60, 80) {}
    void SetUp() override {
        // These are kept before the base class sets up, so the values held are those from before
        // anything in the set-up could touch them.
        kept_.keep(shape_attr_values);
        kept_.keep(default_shape_attributes);
        kept_.keep(shape_tool_prefs);
        script_canvas_test::SetUp();
    }
    // Makes a 20 by 20 rectangle shape and returns it. A new shape lands at the end of the
    // document's circular child list, which is children.prev. Most tests play a command right
    // after this call without selecting anything, so they count on the new shape being selected.
    shape_layer* add_shape(int16_t left) {
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(make_shape(kShapeTypeRectangle, Rect{10, left, 30, static_cast<int16_t>(left + 20)}, 0));
        return as_shape(as_layer(doc_->children.prev));
    }
    int16_t id_ = 20000; // counting down, clear of the ids the recorders take after the highest
};

TEST_F(ShapeAttributeCommands, TheTextCompilesPrintsAndCompilesBackToTheSameToken) {
    // One name for each storage case: an even length, which needs the pad byte, an odd one, which
    // does not, and one with characters the text must treat specially. The last is nine characters
    // as stored; in the text its quotes are doubled while its backslash stands single.
    const std::string even = "Ab", odd = "Abc", quoted = "say \"hi\"\\";
    // Values in item order. Widths, miter limit and flatness are 16.16 fixed point, so 0x28000 is
    // 2.5 and 0x70000 is 7. Colours are 0xRRGGBB, so 0x102030 is red 16, green 32, blue 48.
    // Opacity is a fraction of 65536, with full opacity held to 0xFFFF.
    const int32_t defaults[12] = {1,       0x102030, 0x28000, 0xFFFF, 1, 2,
                                  0x70000, 0,        0xA0B0C, 0x8000, 1, 0x30000};
    struct Case {
        std::string line;
        Bytes token;
        // What the token prints as, which need not be the text typed in. Held values print as held
        // (width 75 comes back as 50.0, blue 300 as 255), and numbers get a fixed layout, so miter
        // limit 7 comes back as " 7.0" with a leading space.
        std::string printed;
    };
    const Case cases[] = {
        {flags_line("0 0 0 0 0 0 0 0 0 0 0 0 0") + "end_shape_attributes\n", attr_token({}),
         flags_line("0 0 0 0 0 0 0 0 0 0 0 0 0") + "end_shape_attributes\n"},
        // Values outside their ranges are held to them.
        {flags_line("0 0 1 0 1 1 0 0 0 0 0 0 0") + "stroke_width 75\ncap 5\njoin -1\nend_shape_attributes\n",
         attr_token({{2, 50 << 16}, {4, 2}, {5, 0}}),
         flags_line("0 0 1 0 1 1 0 0 0 0 0 0 0") +
             "stroke_width 50.0\ncap 2\njoin 0\nend_shape_attributes\n"},
        {flags_line("1 1 0 1 0 0 1 1 1 1 1 1 0") +
             "stroke 1\nstroke_color red 255 green 16 blue 300\nstroke_opacity 1.0\nmiter_limit 7\nfill 0\n"
             "fill_color red 1 green 2 blue 3\nfill_opacity 0.5\neven_odd_fill 1\nflatness "
             "4\nend_shape_attributes\n",
         attr_token({{0, 1},
                     {1, 0xFF10FF},
                     {3, 0xFFFF},
                     {6, 7 << 16},
                     {7, 0},
                     {8, 0x010203},
                     {9, 0x8000},
                     {10, 1},
                     {11, 4 << 16}}),
         flags_line("1 1 0 1 0 0 1 1 1 1 1 1 0") +
             "stroke 1\nstroke_color red 255 green 16 blue 255\nstroke_opacity 1.000\nmiter_limit  7.0\nfill "
             "0\n"
             "fill_color red 1 green 2 blue 3\nfill_opacity 0.500\neven_odd_fill 1\nflatness  4.0\n"
             "end_shape_attributes\n"},
        // A name of even length takes a pad byte; quotes and backslashes come back as they were.
        {flags_line("0 0 0 0 0 0 0 0 0 0 0 0 1") + "shape_name \"Ab\"\nend_shape_attributes\n",
         attr_token({}, &even),
         flags_line("0 0 0 0 0 0 0 0 0 0 0 0 1") + "shape_name \"Ab\"\nend_shape_attributes\n"},
        {flags_line("0 0 0 0 0 0 0 0 0 0 0 0 1") + "shape_name \"Abc\"\nend_shape_attributes\n",
         attr_token({}, &odd),
         flags_line("0 0 0 0 0 0 0 0 0 0 0 0 1") + "shape_name \"Abc\"\nend_shape_attributes\n"},
        {flags_line("0 0 0 0 0 0 0 0 0 0 0 0 1") + "shape_name \"say \"\"hi\"\"\\\"\nend_shape_attributes\n",
         attr_token({}, &quoted),
         flags_line("0 0 0 0 0 0 0 0 0 0 0 0 1") + "shape_name \"say \"\"hi\"\"\\\"\nend_shape_attributes\n"},
        {"set_def_shape_attr stroke 1 s_color red 16 green 32 blue 48\n"
         "set_def_shape_attr2 s_width 2.5 s_opacity 1.000cap 1 join 2 m_limit 7.0 fill 0\n"
         "set_def_shape_attr3 f_color red 10 green 11 blue 12\n"
         "set_def_shape_attr4 f_opacity 0.5 eo_fill 1 flatness 3\nend_def_shape_attr\n",
         def_token(defaults),
         "set_def_shape_attr stroke 1 s_color red 16 green 32 blue 48\n"
         "set_def_shape_attr2 s_width  2.5 s_opacity 1.000cap 1 join 2 m_limit  7.0 fill 0\n"
         "set_def_shape_attr3 f_color red 10 green 11 blue 12\n"
         "set_def_shape_attr4 f_opacity 0.500 eo_fill 1 flatness   3\nend_def_shape_attr\n"},
        {"shape_fill_color\n", bare_token(207), "shape_fill_color\n"},
        {"shape_stroke_color\n", bare_token(208), "shape_stroke_color\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    // Each text breaks one rule: a flagged item without its line, another item's line in its
    // place, a word too many on a line, no closing line, twelve flags where thirteen are needed, a
    // default command cut off after its first line, and a word after a command that takes none.
    for (const std::string& bad :
         {flags_line("0 0 1 0 0 0 0 0 0 0 0 0 0") + "end_shape_attributes\n",
          flags_line("0 0 1 0 0 0 0 0 0 0 0 0 0") + "cap 1\nend_shape_attributes\n",
          flags_line("0 0 1 0 0 0 0 0 0 0 0 0 0") + "stroke_width 2 more\nend_shape_attributes\n",
          flags_line("0 0 1 0 0 0 0 0 0 0 0 0 0") + "stroke_width 2\n",
          flags_line("0 0 0 0 0 0 0 0 0 0 0 0") + "end_shape_attributes\n",
          std::string("set_def_shape_attr stroke 1 s_color red 1 green 2 blue 3\nend_def_shape_attr\n"),
          std::string("shape_fill_color now\n")}) {
        SCOPED_TRACE(bad);
        // compile answers with a negative number when it refuses a text.
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

// What the script list's walk shows of the two commands' tokens: each value at its place, as the
// commands have always described them.
TEST_F(ShapeAttributeCommands, TheWalkDescribesEachValueAtItsPlace) {
    // An even name, so the last item fills four bytes (count, two characters, pad) and the first
    // token ends at 72 + 4 = 76, where the second one starts.
    const std::string name = "Ab";
    Bytes attr = attr_token({{0, 1},
                             {1, 0x112233},
                             {2, 6 << 16},
                             {3, 0xFFFF},
                             {4, 2},
                             {5, 1},
                             {6, 3 << 16},
                             {7, 0},
                             {8, 0x445566},
                             {9, 0x8000},
                             {10, 1},
                             {11, 9 << 16}},
                            &name);
    const int32_t defaults[12] = {1,       0x102030, 0x28000, 0xFFFF, 1, 2,
                                  0x70000, 0,        0xA0B0C, 0x8000, 1, 0x30000};
    Bytes def = def_token(defaults);
    // Byte 2 is the high byte of the word after the opcode, which the builders leave zero. Both
    // tokens need it set, since each has its own rows.
    attr[2] = def[2] = 0x80; // the rows opened
    Bytes script = attr;
    script.insert(script.end(), def.begin(), def.end());
    stored_scripts::store_raw(scripts_.ref, --id_, script);
    // Places count from the start of the script. The first token's values begin at 34, after its
    // flags. The second has no flags, so its values begin at 76 + 8 = 84. Low and high are the
    // limits in stored units: 3276800 is 50 in 16.16, 65536 is 1 and 6553600 is 100.
    const std::vector<std::string> expected = {
        "kind 0 at 0 length 76 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 2 at 34 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 15 at 36 length 4 ref 359 0 low 0 high 0 real 0 0 ''",
        "kind 6 at 40 length 4 ref 360 2 low 0 high 3276800 real 0 0 ''",
        "kind 6 at 44 length 4 ref 361 0 low 0 high 65536 real 0 0 ''",
        "kind 5 at 48 length 2 ref 0 2 low 0 high 0 real 0 0 ''",
        "kind 5 at 50 length 2 ref 0 2 low 0 high 0 real 0 0 ''",
        "kind 6 at 52 length 4 ref 364 2 low 0 high 3276800 real 0 0 ''",
        "kind 2 at 56 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 15 at 58 length 4 ref 366 0 low 0 high 0 real 0 0 ''",
        "kind 6 at 62 length 4 ref 367 0 low 0 high 65536 real 0 0 ''",
        "kind 2 at 66 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 6 at 68 length 4 ref 369 1 low 65536 high 6553600 real 0 0 ''",
        "kind 16 at 72 length 2 ref 0 0 low 0 high 0 real 0 0 ''", // the name, as long as its text
        "kind 0 at 76 length 46 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 2 at 84 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 15 at 86 length 4 ref 359 0 low 0 high 0 real 0 0 ''",
        "kind 6 at 90 length 4 ref 360 2 low 0 high 3276800 real 0 0 ''",
        "kind 6 at 94 length 4 ref 361 0 low 0 high 65536 real 0 0 ''",
        "kind 5 at 98 length 2 ref 0 2 low 0 high 0 real 0 0 ''",
        "kind 5 at 100 length 2 ref 0 2 low 0 high 0 real 0 0 ''",
        "kind 6 at 102 length 4 ref 364 2 low 0 high 3276800 real 0 0 ''",
        "kind 2 at 106 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 15 at 108 length 4 ref 366 0 low 0 high 0 real 0 0 ''",
        "kind 6 at 112 length 4 ref 367 0 low 0 high 65536 real 0 0 ''",
        "kind 2 at 116 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
        "kind 6 at 118 length 4 ref 369 1 low 65536 high 6553600 real 0 0 ''",
    };
    EXPECT_EQ(stored_scripts::described_lines(id_), expected);
}

TEST_F(ShapeAttributeCommands, PlayingChangesTheSelectedShapesInOneUndoStepAndRecordsItAgain) {
    shape_layer* a = add_shape(5);
    shape_layer* b = add_shape(40);
    shape_layer* other = add_shape(60);
    // The selection is set by hand for all three shapes, so the outcome does not hang on what
    // making one shape does to the selection of the others.
    as_picture(a)->selected = 1;
    as_picture(b)->selected = 1;
    as_picture(other)->selected = 0;
    const std::string name = "Outline";
    // Items 3 and 7, the stroke opacity and fill on, are left out on purpose: the recorded token
    // must leave them out as well, not fill them in from the shapes.
    const Bytes token = attr_token({{0, 1},
                                    {1, 0x112233},
                                    {2, 6 << 16},
                                    {4, 2},
                                    {5, 1},
                                    {6, 3 << 16},
                                    {8, 0x445566},
                                    {9, 0x8000},
                                    {10, 1},
                                    {11, 9 << 16}},
                                   &name);
    stored_scripts::store_raw(scripts_.ref, id_, token);
    // A copy of the third shape does double duty. It shows that the unselected shape was left
    // alone, and it stands for the old width and fill of the other two after the undo, which holds
    // because all three were made with the same defaults.
    const shape_layer before = *other;
    const uint32_t old_flags = a->flags;
    const uint8_t old_cap_join = a->cap_join;
    const int32_t old_miter = a->miter_limit;
    const int16_t old_flatness = a->flatness;
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(scripts_.play(id_));
    // The recorder is closed before its script is read back, and a write error would show here as
    // something other than noErr.
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(recorded), token) << "recorded again as played";
    for (shape_layer* s : {a, b}) {
        EXPECT_NE(s->flags & shape_flag_stroked, 0u);
        EXPECT_NE(s->flags & shape_flag_even_odd, 0u);
        EXPECT_EQ(s->stroke_color, 0x112233u);
        EXPECT_EQ(s->stroke_width, 6 << 16);
        // Cap and join share one byte, the cap in the low four bits and the join in the high four:
        // cap 2 and join 1 give 0x12.
        EXPECT_EQ(s->cap_join, 0x12);
        EXPECT_EQ(s->miter_limit, 3 << 16);
        EXPECT_EQ(s->fill_color, 0x445566u);
        EXPECT_EQ(s->fill_opacity, 0x8000);
        // The token holds flatness as 16.16, but the shape keeps the whole number, so 9 << 16
        // arrives as 9.
        EXPECT_EQ(s->flatness, 9);
        // The name's first byte is its length and the characters start at the second. Nothing is
        // assumed about a terminator, so the string is built from pointer and count.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->name + 1), s->name[0]), name);
    }
    EXPECT_EQ(other->stroke_width, before.stroke_width) << "a shape not selected is left alone";
    EXPECT_EQ(other->cap_join, before.cap_join);
    EXPECT_EQ(other->fill_color, before.fill_color);
    ASSERT_TRUE(perform_undo(false));
    // Only the low four flag bits are compared, the ones that hold the look of the shape.
    EXPECT_EQ(a->flags & 0xF, old_flags & 0xF);
    EXPECT_EQ(a->cap_join, old_cap_join) << "one step puts every attribute back";
    EXPECT_EQ(a->miter_limit, old_miter);
    EXPECT_EQ(a->flatness, old_flatness);
    EXPECT_EQ(a->stroke_width, before.stroke_width);
    EXPECT_EQ(b->fill_color, before.fill_color);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(a->cap_join, 0x12) << "and redo gives them again";
}

TEST_F(ShapeAttributeCommands, APlayedTokenTakesOnlyTheValuesItsTextCanGive) {
    shape_layer* s = add_shape(5);
    struct Case {
        int item;
        int32_t stored;
        // Reads back the one field the item feeds. The lambdas capture nothing, so they convert to
        // plain function pointers.
        int32_t (*kept)(const shape_layer*);
        int32_t expected;
    };
    // The stored numbers are ones the text compiler would have held to their limits. Join -3 is
    // stored in two bytes as FF FD and must be read as signed to end at 0. Fill opacity 0x30000
    // must be limited before it is cut to 16 bits, or it would turn into 0 rather than 0xFFFF. The
    // colour loses its top byte.
    const Case cases[] = {
        {2, 0x7FFFFFFF, [](const shape_layer* l) { return l->stroke_width; }, 50 << 16},
        {2, -5, [](const shape_layer* l) { return l->stroke_width; }, 0},
        {4, 9, [](const shape_layer* l) { return int32_t(l->cap_join & 0xF); }, 2},
        {5, -3, [](const shape_layer* l) { return int32_t(l->cap_join >> 4); }, 0},
        {6, 0x7FFFFFFF, [](const shape_layer* l) { return l->miter_limit; }, 50 << 16},
        {9, 0x30000, [](const shape_layer* l) { return int32_t(l->fill_opacity); }, 0xFFFF},
        {11, 0, [](const shape_layer* l) { return int32_t(l->flatness); }, 1},
        {8, int32_t(0xFF123456), [](const shape_layer* l) { return int32_t(l->fill_color); }, 0x123456},
    };
    // All cases play on the same shape, one after the other. The width of -5 therefore starts from
    // 50 << 16, left by the case before, and reaching 0 proves that it was applied and not
    // skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        stored_scripts::store_raw(scripts_.ref, --id_, attr_token({{c.item, c.stored}}));
        ASSERT_TRUE(scripts_.play(id_));
        EXPECT_EQ(c.kept(s), c.expected);
    }
    // Forty characters are more than the shape's record holds. The token itself is well formed, so
    // it plays, and the name is cut to the longest length rather than refused.
    const std::string long_name(40, 'n');
    stored_scripts::store_raw(scripts_.ref, --id_, attr_token({}, &long_name));
    ASSERT_TRUE(scripts_.play(id_));
    EXPECT_EQ(s->name[0], kShapeNameLongest) << "a name the record can keep";
}

// A token whose length disagrees with the items its flags name is refused before it reads into the token
// after it: the stroke width and the name stay, whatever bytes follow.
TEST_F(ShapeAttributeCommands, APlayedTokenWhoseLengthDisagreesWithItsItemsChangesNothing) {
    shape_layer* s = add_shape(5);
    const int32_t width = s->stroke_width;
    const std::string before(reinterpret_cast<const char*>(s->name + 1), s->name[0]);
    const std::string name = "ab";
    struct Case {
        const char* what;
        Bytes token;
        // The length written into the header in place of the true one. Both kinds of token here
        // are really 38 bytes long.
        int32_t length;
    };
    // With 34 the flagged width lies wholly outside the token. With 42 four bytes remain after it.
    // With 36 the name has two bytes, its count and one character, though the count says 2.
    const Case cases[] = {
        {"an item past the end", attr_token({{2, 7 << 16}}), 34},
        {"bytes left after the items", attr_token({{2, 7 << 16}}), 42},
        {"a name longer than its room", attr_token({}, &name), 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = c.token;
        // Overwrites bytes 4 to 7 with the false length, high byte first: the shifts are 24, 16, 8
        // and 0.
        for (int k = 0; k < 4; ++k)
            b[size_t(4 + k)] = uint8_t(uint32_t(c.length) >> (24 - 8 * k));
        // Only the length of 42 makes the token grow, by four zero bytes. For the shorter lengths
        // the real bytes stay in place, so a reader that ignored the length would still find a
        // believable value there.
        b.resize(size_t(std::max<int32_t>(c.length, int32_t(c.token.size()))), 0);
        // What follows would pass for a stroke width of 9 if the token read on.
        const Bytes next = attr_token({{2, 9 << 16}});
        b.insert(b.end(), next.begin(), next.end());
        stored_scripts::store_raw(scripts_.ref, --id_, b);
        // Playing must report the failure as well as leave the shape alone. The checks after it
        // are repeated for each case, against the values from before the first one.
        EXPECT_FALSE(scripts_.play(id_));
        EXPECT_EQ(s->stroke_width, width);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->name + 1), s->name[0]), before);
    }
}

// The default colour reaches the selected shapes on two roads: a played colour command, and a double click
// on the palettes' shape colour button (a single press on it changes nothing). Each is one undo step,
// recorded as the colour command.
TEST_F(ShapeAttributeCommands, TheColourCommandsAndButtonsGiveTheDefaultColourToTheSelectedShapes) {
    // The buttons act through the procedures registered for their command names, so without this a
    // click would reach no command.
    register_element_procedures();
    shape_layer* s = add_shape(5);
    const uint32_t fill = s->fill_color, stroke = s->stroke_color;
    // The default colours are changed for this test and put back by hand on its last lines.
    const uint32_t kept_fill = default_shape_fill_color(), kept_stroke = default_shape_stroke_color();
    set_default_shape_fill_color(0x00AA00);
    set_default_shape_stroke_color(0x0000BB);
    // A clock shared by all presses. It moves on by 1000 for each call, so the first press of a
    // call never pairs with the last press of the call before, while the second press comes only 5
    // later.
    uint32_t when = 1000;
    // A press on the button of the command, then a second one soon after when asked.
    const auto press_button = [&](const char* command, bool twice) {
        rect_program_object button;
        // The command name is stored with its length in the first byte, like the shape names, so
        // "Set Shape Stroke Color" is 22 followed by its characters.
        button.command_name[0] = uint8_t(std::strlen(command));
        std::memcpy(button.command_name + 1, command, button.command_name[0]);
        event_record press{};
        press.kind = mouse_down_event;
        press.where = Point{20, 20};
        press.when = when += 1000;
        EXPECT_NE(button.Click(&press), program_press_double);
        press.when += 5;
        if (twice) {
            EXPECT_EQ(button.Click(&press), program_press_double);
        }
    };
    struct Case {
        int16_t opcode;
        const char* button;
        uint32_t fill, stroke;
    };
    for (bool by_button : {false, true}) {
        SCOPED_TRACE(by_button ? "a double click on the button" : "a played token");
        // The colours expected are the state after each step, and the second builds on the first:
        // the stroke command leaves the old fill, then the fill command finds the stroke already
        // changed. The two undos at the end of the pass give the next one the same start.
        for (const Case& c : {Case{208, "Set Shape Stroke Color", fill, 0x0000BB},
                              Case{207, "Set Shape Fill Color", 0x00AA00, 0x0000BB}}) {
            SCOPED_TRACE(c.opcode);
            if (by_button) {
                press_button(c.button, false);
                // The colour the command is about must still be the old one, while the other must
                // already be what the earlier command left.
                EXPECT_EQ(s->fill_color, c.opcode == 207 ? fill : c.fill) << "a single press changes nothing";
                EXPECT_EQ(s->stroke_color, c.opcode == 208 ? stroke : c.stroke);
            }
            stored_scripts::store_raw(scripts_.ref, --id_, bare_token(c.opcode));
            int16_t recorded = -1;
            script_session* recorder = scripts_.start_recorder(&recorded);
            if (by_button) {
                press_button(c.button, true);
            } else {
                ASSERT_TRUE(scripts_.play(id_));
            }
            EXPECT_EQ(dispose_session(recorder), noErr);
            // Both ways record the same 8-byte token. It holds no colour, so playing the recording
            // gives whatever the default is at that time.
            EXPECT_EQ(scripts_.bytes_of(recorded), bare_token(c.opcode));
            EXPECT_EQ(s->fill_color, c.fill);
            EXPECT_EQ(s->stroke_color, c.stroke);
        }
        // Undo runs backwards, so the fill goes back first while the stroke keeps its new colour.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(s->fill_color, fill) << "each is an undo step of its own";
        EXPECT_EQ(s->stroke_color, 0x0000BBu);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(s->stroke_color, stroke);
    }
    set_default_shape_fill_color(kept_fill);
    set_default_shape_stroke_color(kept_stroke);
}

TEST_F(ShapeAttributeCommands, SetDefShapeAttrMakesTheAttributesOfNewShapes) {
    // The fill opacity is 0x10000, one more than 16 bits can hold, and must come out as 0xFFFF.
    // Fill is off yet has a colour and an opacity, which the new shape must still take over.
    const int32_t v[12] = {1, 0x102030, 0x28000, 0x8000, 2, 1, 0x50000, 0, 0x405060, 0x10000, 1, 0x40000};
    stored_scripts::store_raw(scripts_.ref, --id_, def_token(v));
    // The defaults are read when a shape is made, so the token is played before the test makes its
    // shape.
    ASSERT_TRUE(scripts_.play(id_));
    shape_layer* s = add_shape(5);
    EXPECT_NE(s->flags & shape_flag_stroked, 0u);
    EXPECT_EQ(s->flags & shape_flag_filled, 0u);
    EXPECT_NE(s->flags & shape_flag_even_odd, 0u);
    EXPECT_EQ(s->stroke_color, 0x102030u);
    EXPECT_EQ(s->stroke_width, 0x28000);
    EXPECT_EQ(s->stroke_opacity, 0x8000);
    EXPECT_EQ(s->cap_join, 0x12);
    EXPECT_EQ(s->miter_limit, 0x50000);
    EXPECT_EQ(s->fill_color, 0x405060u);
    EXPECT_EQ(s->fill_opacity, 0xFFFF);
    EXPECT_EQ(s->flatness, 4);
}

TEST_F(ShapeAttributeCommands, ThePropertyBarTogglesStrokeAndFillOfTheSelectedShapesAsOneUndoStepEach) {
    shape_layer* s = add_shape(5);
    struct Case {
        void (*toggle)(uint8_t on);
        int item;
        uint32_t flag;
        uint8_t on;
    };
    // One switch is turned on and the other off. Turning off is recorded as a present item with
    // the value 0, which differs from an absent item: that one would leave the shapes as they are.
    for (const Case& c : {Case{set_selected_shapes_stroked, 0, shape_flag_stroked, 1},
                          Case{set_selected_shapes_filled, 7, shape_flag_filled, 0}}) {
        SCOPED_TRACE(c.item);
        const uint32_t before = s->flags & c.flag;
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        c.toggle(c.on);
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(scripts_.bytes_of(recorded), attr_token({{c.item, c.on}}));
        EXPECT_EQ(s->flags & c.flag, c.on != 0 ? c.flag : 0u);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(s->flags & c.flag, before);
    }
}

TEST_F(ShapeAttributeCommands, ThePropertyBarColourSelectorsColourTheSelectedShapesAsOneUndoStepEach) {
    shape_layer* s = add_shape(5);
    const uint32_t fill = s->fill_color, stroke = s->stroke_color;
    // The colour setters reach the shapes through this procedure, so it must be in place before
    // they are called. It is taken out again before the undos, which do not need it.
    set_selected_shapes_color_proc(give_selected_shapes_color);
    struct Case {
        void (*set)(uint32_t color);
        int item;
        uint32_t fill, stroke;
    };
    // The cases run on one shape, so the second expects the stroke colour from the first beside
    // its own fill colour.
    for (const Case& c : {Case{set_selected_shapes_stroke_color, 1, fill, 0x0A0B0C},
                          Case{set_selected_shapes_fill_color, 8, 0x0A0B0C, 0x0A0B0C}}) {
        SCOPED_TRACE(c.item);
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        // The top byte is no part of the colour: both the recorded token and the shape must hold
        // 0x0A0B0C.
        c.set(0xFF0A0B0C);
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(scripts_.bytes_of(recorded), attr_token({{c.item, 0x0A0B0C}}));
        EXPECT_EQ(s->fill_color, c.fill);
        EXPECT_EQ(s->stroke_color, c.stroke);
    }
    set_selected_shapes_color_proc(nullptr);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(s->fill_color, fill);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(s->stroke_color, stroke);
}

// Saving the defaults writes the shape tool preferences, which keep what the played token gave.
int g_prefs_writes = 0;

TEST_F(ShapeAttributeCommands, SetDefShapeAttrSavesTheDefaultsWithTheShapeToolPrefs) {
    g_prefs_writes = 0;
    // The writer counts in a global because a lambda that captures nothing can use it. Replacing
    // the writer also keeps the test from saving any real preferences.
    set_shape_tool_prefs_writer([] { ++g_prefs_writes; });
    const int32_t v[12] = {1, 0x102030, 0x28000, 0x8000, 2, 1, 0x50000, 1, 0x405060, 0x10000, 1, 0x40000};
    stored_scripts::store_raw(scripts_.ref, --id_, def_token(v));
    ASSERT_TRUE(scripts_.play(id_));
    // The writer is removed before the checks, so a failed one cannot leave it installed for later
    // tests.
    set_shape_tool_prefs_writer(nullptr);
    EXPECT_EQ(g_prefs_writes, 1);
    const shape_tool_prefs_record& p = shape_tool_prefs;
    // The mask 0xE takes bits 1 to 3 and ignores bit 0, whose value the command does not decide
    // here.
    EXPECT_EQ(p.flags & 0xE, shape_flag_filled | shape_flag_stroked | shape_flag_even_odd);
    EXPECT_EQ(p.stroke_color, 0x102030u);
    EXPECT_EQ(p.fill_color, 0x405060u);
    // Compared as unsigned 16-bit values, because 0x8000 and 0xFFFF would be negative if read as
    // signed.
    EXPECT_EQ(uint16_t(p.stroke_opacity), 0x8000);
    EXPECT_EQ(uint16_t(p.fill_opacity), 0xFFFF);
    EXPECT_EQ(p.stroke_width, 0x28000);
    EXPECT_EQ(p.miter_limit, 0x50000);
    EXPECT_EQ(p.flatness, 4);
    EXPECT_EQ(p.cap_join, 0x12);
    EXPECT_EQ(default_shape_stroke_color(), 0x102030u) << "the default colour selectors show them";
    EXPECT_EQ(default_shape_fill_color(), 0x405060u);
}

// Reset Shape Tool: the current colour strokes and the background colour fills new shapes; the tool in
// hand decides whether they are stroked or filled.
TEST_F(ShapeAttributeCommands, ResetShapeToolTakesThePaletteColoursAndTheToolsLook) {
    saved_globals kept(current_tool_kind, paint_colors, engine_color_state);
    // The first colour is the current one, which must end up as the stroke, and the second is the
    // background, which must end up as the fill. They differ so that a swap would show.
    set_primary_and_secondary_colors(0x123456, 0x654321);
    struct Case {
        const char* what;
        int16_t kind;
        uint32_t curve_flags, layer_flags; // the stroke and fill bits after the reset
    };
    // Each shape tool changes one of the two records. The maker turns the curve flags from 0x5 to
    // 0xa and leaves the layer flags, the mover changes the layer flags from stroked to filled and
    // leaves the curve flags, and the brush touches neither. The colours are taken in all three
    // cases.
    const Case cases[] = {
        {"a shape making tool strokes new quick curves", tool_kind_shape_maker, 0xa, shape_flag_stroked},
        {"a shape moving tool fills new shapes", tool_kind_shape_mover, 0x5, shape_flag_filled},
        {"another tool leaves stroke and fill", tool_kind_brush, 0x5, shape_flag_stroked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records start afresh in each case, since the reset of the case before may have
        // changed them.
        shape_tool_prefs.curve_flags = 0x5;
        default_shape_attributes.flags = shape_flag_stroked;
        current_tool_kind = c.kind;
        reset_shape_tool();
        EXPECT_EQ(default_shape_stroke_color(), 0x123456u);
        EXPECT_EQ(default_shape_fill_color(), 0x654321u);
        EXPECT_EQ(default_shape_attributes.stroke_color, 0x123456u);
        EXPECT_EQ(shape_tool_prefs.curve_flags & 0xF, c.curve_flags);
        EXPECT_EQ(default_shape_attributes.flags & (shape_flag_filled | shape_flag_stroked), c.layer_flags);
    }
}

// A colour set in the colour palette goes to the shapes with a shape tool in hand: the current colour to
// the stroke, the background colour to the fill; of new shapes with a tool that makes them, of the
// selected shapes (one undo step) with a tool that selects them, and nowhere with other tools.
TEST_F(ShapeAttributeCommands, PaletteColoursGoToTheShapesOfTheToolInHand) {
    saved_globals kept(current_tool_kind, paint_colors, engine_color_state);
    set_selected_shapes_color_proc(give_selected_shapes_color);
    shape_layer* s = add_shape(5);
    set_primary_and_secondary_colors(0x000000, 0xFFFFFF);
    // The defaults and the shape get four different colours, none of them in the palette, so each
    // later value shows which source it came from.
    set_default_shape_stroke_color(0x010101);
    set_default_shape_fill_color(0x020202);
    s->stroke_color = 0x030303;
    s->fill_color = 0x040404;
    struct Case {
        const char* what;
        int16_t kind;
        uint32_t primary, secondary;
        uint32_t default_stroke, default_fill, shape_stroke, shape_fill;
        // How many undo steps the palette change must add. Colouring new shapes adds none, as only
        // the defaults change.
        size_t steps;
    };
    // Each row starts from the state the row above left, so their order matters. Only a palette
    // colour that differs from the one before is passed on: in the shape maker row the background
    // stays 0xEEEEEE, so the default fill stays 0x020202, and in the last row neither colour
    // changes, so nothing is done.
    const Case cases[] = {
        {"brush: nothing", tool_kind_brush, 0x111111, 0xEEEEEE, 0x010101, 0x020202, 0x030303, 0x040404, 0},
        {"shape maker: new shapes' stroke", tool_kind_shape_maker, 0x222222, 0xEEEEEE, 0x222222, 0x020202,
         0x030303, 0x040404, 0},
        {"shape mover: new shapes' fill", tool_kind_shape_mover_second, 0x222222, 0xDDDDDD, 0x222222,
         0xDDDDDD, 0x030303, 0x040404, 0},
        {"control point tool: the selected shape's stroke", tool_kind_shape_selection, 0x333333, 0xDDDDDD,
         0x222222, 0xDDDDDD, 0x333333, 0x040404, 1},
        {"shape selection with Ctrl: its fill", tool_kind_shape_selection_ctrl, 0x333333, 0xCCCCCC, 0x222222,
         0xDDDDDD, 0x333333, 0xCCCCCC, 1},
        {"the same colours again: nothing", tool_kind_shape_selection, 0x333333, 0xCCCCCC, 0x222222, 0xDDDDDD,
         0x333333, 0xCCCCCC, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current_tool_kind = c.kind;
        const size_t steps = undo_step_count(doc_);
        set_primary_and_secondary_colors(c.primary, c.secondary);
        EXPECT_EQ(default_shape_stroke_color(), c.default_stroke);
        EXPECT_EQ(default_shape_fill_color(), c.default_fill);
        EXPECT_EQ(s->stroke_color, c.shape_stroke);
        EXPECT_EQ(s->fill_color, c.shape_fill);
        EXPECT_EQ(undo_step_count(doc_), steps + c.steps);
    }
    {
        SCOPED_TRACE("the shape attributes dialog holds the colours");
        // The tool in hand is still the shape selection tool from the last row, so without the
        // hold the new current colour would go to the selected shape's stroke.
        set_shape_colors_held_by_dialog(true);
        set_primary_and_secondary_colors(0x444444, 0x555555);
        set_shape_colors_held_by_dialog(false);
        EXPECT_EQ(s->stroke_color, 0x333333u);
    }
    {
        SCOPED_TRACE("no shape selected: the colour is staged, no undo step");
        // With nothing selected there is no shape to colour, but the colour shown as the current
        // shape stroke still follows the palette.
        as_picture(s)->selected = 0;
        const size_t steps = undo_step_count(doc_);
        set_primary_and_secondary_colors(0x666666, 0x555555);
        EXPECT_EQ(undo_step_count(doc_), steps);
        EXPECT_EQ(s->stroke_color, 0x333333u);
        EXPECT_EQ(current_shape_stroke_color(), 0x666666u);
    }
}

// The Colors palette's red slider dragged with a shape selected and the shape selection tool in hand: the
// shape's stroke follows the drag, which is one undo step and one set_shape_attr token with the colour it
// was let go at (the undo list holds five steps: a step per value would push out the older ones).
TEST_F(ShapeAttributeCommands, AColourSliderDraggedOverTheSelectedShapesIsOneUndoStepAndOneToken) {
    saved_globals kept(current_tool_kind, paint_colors, engine_color_state);
    register_element_procedures();
    set_selected_shapes_color_proc(give_selected_shapes_color);
    shape_layer* s = add_shape(5);
    set_primary_and_secondary_colors(0x000000, 0xFFFFFF);
    // The starting stroke is set after the palette colours and before the tool is chosen, so
    // nothing overwrites it. It is the value the single undo must bring back.
    s->stroke_color = 0x030303;
    current_tool_kind = tool_kind_shape_selection;
    // Making the shape may have left undo steps behind. With the lists emptied, the count after
    // the drag is that of the drag alone.
    discard_undo_lists(doc_);
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    // The check runs at each value of the drag, not only at the end. Green and blue are 0 from the
    // palette colour set above, so red 0x10 must give a stroke of 0x100000.
    colour_slider_drag::drag_red({0x10, 0x20, 0x30, 0x40, 0x50, 0x60},
                                 [&](int red) { EXPECT_EQ(s->stroke_color, uint32_t(red) << 16); });
    EXPECT_EQ(dispose_session(recorder), noErr);
    // The shapes' one token, then the current colour's at the release.
    std::vector<uint8_t> expected = attr_token({{1, 0x600000}});
    // A second token with the same header layout: opcode 7, a word of 1, a length of 12, then the
    // colour 0x00600000 in four bytes. It comes after the shape token, and neither appears for the
    // values in between.
    for (const uint8_t b : {0, 7, 0, 1, 0, 0, 0, 12, 0, 0x60, 0, 0})
        expected.push_back(b);
    EXPECT_EQ(scripts_.bytes_of(recorded), expected);
    EXPECT_EQ(undo_step_count(doc_), 1u);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(s->stroke_color, 0x030303u) << "one undo gives the colour from before the drag";
}

// The shape page of the property bar follows the selected shapes: their stroke, fill and colours when the
// layer controls are refreshed, disabled without a shape, and the look an undo puts back.
TEST_F(ShapeAttributeCommands, ThePropertyBarFollowsTheSelectedShapesAndUndo) {
    shape_layer* s = add_shape(5);
    // The look is written straight into the shape, with no command and no undo step, so the
    // property bar can learn of it only from the refresh below.
    s->flags = (s->flags | shape_flag_stroked) & ~shape_flag_filled;
    s->stroke_color = 0x0F1E2D;
    s->fill_color = 0x3C4B5A;
    // The listeners are made before the refresh so that they hear it. The fill is shown by two
    // elements, and both must agree.
    element_listener stroke(kElementPBShapeStroke), fill(kElementShapeFill),
        stroke_colour(kElementPBShapeStrokeColor), fill_colour(kElementPBShapeFillColor),
        fill_box(kElementPBShapeFill);
    update_layer_controls(false);
    EXPECT_TRUE(stroke.heard().enabled);
    EXPECT_TRUE(stroke.heard().on);
    EXPECT_FALSE(fill.heard().on);
    EXPECT_TRUE(fill_box.heard().enabled);
    EXPECT_FALSE(fill_box.heard().on);
    EXPECT_GT(stroke_colour.heard().redraw_requests, 0);
    EXPECT_EQ(current_shape_stroke_color(), 0x0F1E2Du);
    EXPECT_EQ(current_shape_fill_color(), 0x3C4B5Au);

    stored_scripts::store_raw(scripts_.ref, --id_, attr_token({{0, 0}}));
    ASSERT_TRUE(scripts_.play(id_));
    ASSERT_EQ(s->flags & shape_flag_stroked, 0u);
    update_layer_controls(false);
    // The played token turned the stroke off, and the refresh just before this passes that on to
    // the bar.
    EXPECT_FALSE(stroke.heard().on);
    ASSERT_TRUE(perform_undo(false));
    // No refresh is called by the test after this undo, so the undo itself has to update the bar.
    EXPECT_TRUE(stroke.heard().on) << "the undone stroke shows again";

    // The page's fill box shows a toggle as its stroke box does.
    set_selected_shapes_filled(1);
    // Again without a refresh from the test: the toggle itself must bring the box up to date.
    EXPECT_TRUE(fill_box.heard().on);
    EXPECT_NE(s->flags & shape_flag_filled, 0u);

    as_picture(s)->selected = 0;
    update_layer_controls(false);
    EXPECT_FALSE(stroke.heard().enabled) << "no shape to act on";
    EXPECT_FALSE(fill_box.heard().enabled);
    EXPECT_FALSE(fill_colour.heard().enabled);
}

// Moves the layer (from its list, when it is in one) to the top of the group's children.
void put_in_group(picture* group, layer_header* layer) {
    // A layer can be linked into a list through this cast because its list links lie at its very
    // start.
    auto* node = reinterpret_cast<list_node*>(layer);
    // A null next means the layer is in no list yet, as with a group just made. A linked one must
    // be taken out first, or its old neighbours would go on pointing at it after it has moved.
    if (node->next != nullptr) list_remove(node);
    // The list is circular and the group's children member is its head, so prev is the last child,
    // or the head itself when the group is empty. Inserting after it works in both cases.
    list_insert_after(static_cast<layer_group*>(static_cast<layer_header*>(group))->children.prev, node);
}

TEST_F(ShapeAttributeCommands, ASelectedGroupStandsForTheShapesInsideItAtAnyDepth) {
    struct Case {
        const char* what;
        int depth;         // 0: the shapes themselves selected; else the outermost of that many nested groups
        bool open;         // the outermost group's row opened in the Layers palette
        bool shapes_in_it; // false: the group holds an empty group and the shapes lie beside it
    };
    const Case cases[] = {
        {"shapes selected directly", 0, false, true}, {"a closed group of shapes", 1, false, true},
        {"an open group of shapes", 1, true, true},   {"shapes two groups deep", 2, false, true},
        {"an open group two deep", 2, true, true},    {"a group holding no shape", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape_layer* a = add_shape(5);
        shape_layer* b = add_shape(40);
        // New shapes are made for each case. They start without a stroke and 2 wide, so the two
        // changes made later can be seen one by one.
        for (shape_layer* s : {a, b}) {
            s->flags &= ~shape_flag_stroked;
            s->stroke_width = 2 << 16;
            // Inside a group the shapes are not selected themselves, so whatever reaches them must
            // come by way of the selected group.
            as_picture(s)->selected = c.depth == 0 ? 1 : 0;
        }
        std::vector<picture*> groups;
        // The groups are built from the inside out: the first takes the shapes, or stays empty,
        // and each later one takes the group made before it. The last in the vector is therefore
        // the outermost.
        for (int i = 0; i < c.depth; ++i) {
            picture* g = new_layer_group();
            ASSERT_NE(g, nullptr);
            g->selected = 0;
            g->group_open = 0;
            if (i == 0) {
                if (c.shapes_in_it) {
                    put_in_group(g, a);
                    put_in_group(g, b);
                }
            } else {
                put_in_group(g, groups.back());
            }
            groups.push_back(g);
        }
        if (!groups.empty()) {
            // The outermost group goes to the top of the document with the rest inside it, and it
            // alone is selected.
            list_insert_after(doc_->children.prev,
                              reinterpret_cast<list_node*>(static_cast<layer_header*>(groups.back())));
            groups.back()->selected = 1;
            groups.back()->group_open = c.open ? 1 : 0;
            doc_->current_layer = groups.back();
        }
        const bool reached = c.shapes_in_it;

        // The callback does nothing, as only the count returned matters. Groups are not counted:
        // two shapes two groups deep still give 2.
        EXPECT_EQ(for_each_selected_shape([](shape_layer*, void*) {}, nullptr), reached ? 2 : 0);
        element_listener stroke(kElementPBShapeStroke);
        update_layer_controls(false);
        EXPECT_EQ(stroke.heard().enabled, reached) << "the shape page follows the shapes reached";

        set_selected_shapes_stroked(1);
        stored_scripts::store_raw(scripts_.ref, --id_, attr_token({{2, 7 << 16}}));
        // The token plays successfully even when the selection holds no shape. It then changes
        // nothing, which the loop below checks through the old width and stroke.
        ASSERT_TRUE(scripts_.play(id_));
        for (shape_layer* s : {a, b}) {
            EXPECT_EQ((s->flags & shape_flag_stroked) != 0, reached);
            EXPECT_EQ(s->stroke_width, reached ? 7 << 16 : 2 << 16);
        }
        if (reached) {
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(a->stroke_width, 2 << 16) << "undo gives the grouped shapes their width back";
            EXPECT_EQ(b->stroke_width, 2 << 16);
            // The toggle and the played width are separate steps, so after the first undo the
            // shapes still have their stroke, and the second undo removes it.
            EXPECT_NE(b->flags & shape_flag_stroked, 0u);
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(a->flags & shape_flag_stroked, 0u);
        }

        // The default colour commands give their colour only to shapes the walk passes itself.
        const uint32_t kept_fill = default_shape_fill_color();
        set_default_shape_fill_color(0x00AA00);
        const uint32_t fill = a->fill_color;
        stored_scripts::store_raw(scripts_.ref, --id_, bare_token(207));
        ASSERT_TRUE(scripts_.play(id_));
        // Here a group does not stand for its shapes: only the directly selected ones, at depth 0,
        // take the default colour, and in the other cases the fill stays as it was.
        EXPECT_EQ(a->fill_color, c.depth == 0 ? 0x00AA00u : fill);
        set_default_shape_fill_color(kept_fill);

        // The layers of this case stay in the document, so all at its top level are deselected, or
        // the next case would count them too. Layers inside the groups need no visit, as their
        // selection was cleared when the case was built.
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            as_layer(n)->selected = 0;
    }
}

} // namespace shape_attribute_commands_test
