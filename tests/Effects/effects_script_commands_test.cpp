// The script commands of cloning, annotations and align as one table: each line compiles to its token,
// prints back and compiles again to the same token, and describes its values; then the bad input: every
// cut of each token, values no compile writes, and "clone_open" names that would reach out of its folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Base/random_generator.h"
#include "Effects/align.h"
#include "Effects/annotation_commands.h"
#include "Effects/annotations.h"
#include "Effects/blobs_command.h"
#include "Effects/clone_commands.h"
#include "Effects/screen_commands.h"
#include "Effects/settings_only_commands.h"
#include "Scripts/playback_state.h"
#include "support/painted_document.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"
#include "support/token_hex.h"
#include "support/undo_lists.h"

namespace effects_script_commands_test {

using bytes = std::vector<uint8_t>;

class EffectsScripts : public script_canvas_test {
  protected:
    EffectsScripts() : script_canvas_test("effects_scripts", 100, 160) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        kept_.keep(g_dye_concentration, g_posterize, g_maze, g_apply_screen, g_pop_art, g_blobs, random_state,
                   random_seeded);
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        discard_undo_lists(doc_);
        script_canvas_test::TearDown();
    }
    size_t annotation_count() { return doc_->annotations.next ? list_count(&doc_->annotations) : 0; }
};

struct line_case {
    const char* line;
    bytes token; // empty: refused
    const char* printed;
};

const line_case kLines[] = {
    {"clone\n", {0, 58, 0, 0, 0, 0, 0, 8}, "clone\n"},
    {"clone now\n", {}, nullptr},
    {"quick_clone clear_image 1 tracing_paper 0 switch_brush 1 clone_color 0\n",
     {0x01, 0x50, 0, 0, 0, 0, 0, 16, 0, 1, 0, 0, 0, 1, 0, 0},
     "quick_clone clear_image 1 tracing_paper 0 switch_brush 1 clone_color 0\n"},
    // Compile holds each option to 0..1.
    {"quick_clone clear_image 5 tracing_paper -2 switch_brush 0 clone_color 1\n",
     {0x01, 0x50, 0, 0, 0, 0, 0, 16, 0, 1, 0, 0, 0, 0, 0, 1},
     "quick_clone clear_image 1 tracing_paper 0 switch_brush 0 clone_color 1\n"},
    {"quick_clone clear_image 1 tracing_paper 0 switch_brush 1\n", {}, nullptr},
    {"clone_open \"Study.rif\"\n",
     {0, 56, 0, 0, 0, 0, 0, 18, 9, 'S', 't', 'u', 'd', 'y', '.', 'r', 'i', 'f'},
     "clone_open \"Study.rif\"\n"},
    // Quotes, backslashes and control characters are escaped in the line and read back.
    {"clone_open \"a\\\"b\\\\c\"\n",
     {0, 56, 0, 0, 0, 0, 0, 14, 5, 'a', '"', 'b', '\\', 'c'},
     "clone_open \"a\\\"b\\\\c\"\n"},
    {"clone_open \"a\\x09b\\x7f\"\n",
     {0, 56, 0, 0, 0, 0, 0, 14, 4, 'a', 9, 'b', 0x7f, 0},
     "clone_open \"a\\x09b\\x7F\"\n"},
    {"clone_open\n", {}, nullptr},
    {"clone_open \"open\n", {}, nullptr},
    {"clone_open \"a\" more\n", {}, nullptr},
    {"clone_open \"a\\q\"\n", {}, nullptr},
    {"clone_open \"a\\x4\"\n", {}, nullptr},
    {"annotation source x 10 y 20 dest x -5 y 40\n",
     {0, 87, 0, 0, 0, 0, 0, 16, 0, 10, 0, 20, 0xff, 0xfb, 0, 40},
     "annotation source x 10 y 20 dest x -5 y 40\n"},
    {"annotation source x 10 y 20\n", {}, nullptr},
    {"annotation source x 10 y 20 dest x 1 y 2 z 3\n", {}, nullptr},
    {"align h_just 1 v_just 2\n", {0, 172, 0, 0, 0, 0, 0, 12, 0, 1, 0, 2}, "align h_just 1 v_just 2\n"},
    // Compile holds the choices to 0..3.
    {"align h_just 7 v_just -1\n", {0, 172, 0, 0, 0, 0, 0, 12, 0, 3, 0, 0}, "align h_just 3 v_just 0\n"},
    {"align v_just 1 h_just 1\n", {}, nullptr},
    // Settings only: levels held to 1..255.
    {"posterize levels 0\n", {0, 23, 0, 0, 0, 0, 0, 10, 0, 1}, "posterize levels 1\n"},
    {"posterize levels 300\n", {0, 23, 0, 0, 0, 0, 0, 10, 0, 255}, "posterize levels 255\n"},
    {"negative\n", {0, 24, 0, 0, 0, 0, 0, 8}, "negative\n"},
    {"negative now\n", {}, nullptr},
    {"adjust_dye_concentration maximum 1 minimum 0\n", {}, nullptr},
    // The maze's flags and pattern are held to their ranges, seed and thickness taken as they are, each
    // colour part held to a byte.
    {"maze patterned 2 patnum 7 show_solution 0 seed -5 thickness 0 red1 1 green1 2 blue1 3 red2 300 green2 "
     "0 "
     "blue2 255\n",
     {0x01, 0x04, 0,    0,    0, 0, 0, 28, 0, 1, 0, 3,    0, 0,
      0xff, 0xff, 0xff, 0xfb, 0, 0, 0, 1,  2, 3, 0, 0xff, 0, 0xff},
     "maze patterned 1 patnum 3 show_solution 0 seed -5 thickness 0 red1 1 green1 2 blue1 3 red2 255 green2 "
     "0 "
     "blue2 255\n"},
    {"maze patterned 1 patnum 1 show_solution 1 seed 5 thickness 2 red1 1 green1 2 blue1 3\n", {}, nullptr},
    // Blobs: without a method the token has method 1; a seed of 0 is not stored; the seed only after a
    // method.
    {"blobs n 10 min_size 1 max_size 5 subsample 2\n",
     {0, 60, 0, 0, 0, 0, 0, 22, 0, 10, 0x3f, 0x80, 0, 0, 0x40, 0xa0, 0, 0, 0, 2, 0, 1},
     "blobs n 10 min_size    1.00000 max_size    5.00000 subsample 2 method 1\n"},
    {"blobs n 0 min_size 1 max_size 5 subsample 2 method 3 seed 0\n",
     {0, 60, 0, 0, 0, 0, 0, 22, 0, 1, 0x3f, 0x80, 0, 0, 0x40, 0xa0, 0, 0, 0, 2, 0, 3},
     "blobs n 1 min_size    1.00000 max_size    5.00000 subsample 2 method 3\n"},
    {"blobs n 10 min_size 1 max_size 5 subsample 2 method 2 seed 99\n",
     {0, 60, 0, 0, 0, 0, 0, 26, 0, 10, 0x3f, 0x80, 0, 0, 0x40, 0xa0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 99},
     "blobs n 10 min_size    1.00000 max_size    5.00000 subsample 2 method 2 seed 99\n"},
    {"blobs n 10 min_size 1 max_size 5 subsample 2 seed 4 method 2\n", {}, nullptr},
};

// The densities are reals of the stream's extended form, taken as they are; the choice is held to 1..8.
TEST_F(EffectsScripts, DyeConcentrationKeepsItsRealsAndHoldsItsChoice) {
    const int16_t id = scripts_.compile("adjust_dye_concentration maximum 9 minimum -1 using 12\n");
    ASSERT_GE(id, 0);
    const bytes token = scripts_.bytes_of(id);
    ASSERT_EQ(token.size(), 34u);
    EXPECT_EQ(bytes(token.begin(), token.begin() + 8), (bytes{0, 17, 0, 0, 0, 0, 0, 34}));
    EXPECT_EQ(bytes(token.end() - 2, token.end()), (bytes{0, 8}));
    const std::string printed = scripts_.printed(id);
    EXPECT_EQ(printed, "adjust_dye_concentration maximum  9.00000 minimum -1.00000 using 8\n");
    const int16_t again = scripts_.compile(printed);
    ASSERT_GE(again, 0);
    EXPECT_EQ(scripts_.bytes_of(again), token);
    ASSERT_TRUE(play_raw(token));
    EXPECT_EQ(g_dye_concentration.maximum, 9.0);
    EXPECT_EQ(g_dye_concentration.minimum, -1.0);
    EXPECT_EQ(g_dye_concentration.using_choice, 8);
    // A choice no compile writes stores nothing.
    bytes bad = token;
    bad.back() = 9;
    g_dye_concentration = {};
    EXPECT_FALSE(play_raw(bad));
    EXPECT_EQ(g_dye_concentration.using_choice, 0);
    // A 20-byte blobs token has method 1 and draws a seed.
    g_blobs = {};
    ASSERT_TRUE(play_raw({0, 60, 0, 0, 0, 0, 0, 20, 0, 10, 0x3f, 0x80, 0, 0, 0x40, 0xa0, 0, 0, 0, 2}));
    EXPECT_EQ(g_blobs.n, 10);
    EXPECT_EQ(g_blobs.max_size, 5.0f);
    EXPECT_EQ(g_blobs.method, 1);
    EXPECT_NE(g_blobs.seed, 0);
    EXPECT_FALSE(
        play_raw({0, 60, 0, 0, 0, 0, 0, 24, 0, 10, 0x3f, 0x80, 0, 0, 0x40, 0xa0, 0, 0, 0, 2, 0, 1, 0, 0}));
    EXPECT_FALSE(play_raw({0, 60, 0, 0, 0, 0, 0, 22, 0, 10, 0x3f, 0x80, 0, 0, 0x40, 0xa0, 0, 0, 0, 2, 0, 4}));
    EXPECT_EQ(g_blobs.n, 10);
    // A played maze stores its flags as whether they are set; a pattern no compile writes stores nothing.
    ASSERT_TRUE(play_raw(
        {0x01, 0x04, 0, 0, 0, 0, 0, 28, 0, 5, 0, 2, 0, 1, 0, 0, 0, 9, 0, 4, 0, 1, 2, 3, 0, 4, 5, 6}));
    EXPECT_EQ(g_maze.patterned, 1);
    EXPECT_EQ(g_maze.patnum, 2);
    EXPECT_EQ(g_maze.seed, 9);
    EXPECT_EQ(g_maze.colour2, 0x040506u);
    EXPECT_FALSE(play_raw(
        {0x01, 0x04, 0, 0, 0, 0, 0, 28, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_maze.patnum, 2);
    ASSERT_TRUE(play_raw({0, 23, 0, 0, 0, 0, 0, 10, 0, 7}));
    EXPECT_EQ(g_posterize.levels, 7);
    EXPECT_FALSE(play_raw({0, 23, 0, 0, 0, 0, 0, 10, 0x01, 0}));
    EXPECT_EQ(g_posterize.levels, 7);
}

TEST_F(EffectsScripts, EveryLineCompilesPrintsAndCompilesBack) {
    for (const line_case& k : kLines)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed != nullptr ? k.printed : "");
}

TEST_F(EffectsScripts, EveryCommandDescribesItsValues) {
    struct describe_case {
        const char* line;
        std::vector<std::string> rows; // after the command's own row
    } cases[] = {
        {"clone\n", {}},
        // Short ranges carry their limits as the row's references; the names are items of list 24.
        {"quick_clone clear_image 1 tracing_paper 0 switch_brush 1 clone_color 0\n",
         {"kind 5 at 8 length 2 ref 0 1 low 0 high 0 real 0 0 ''",
          "kind 5 at 10 length 2 ref 0 1 low 0 high 0 real 0 0 ''",
          "kind 5 at 12 length 2 ref 0 1 low 0 high 0 real 0 0 ''",
          "kind 5 at 14 length 2 ref 0 1 low 0 high 0 real 0 0 ''"}},
        {"clone_open \"Study.rif\"\n", {"kind 16 at 8 length 10 ref 0 0 low 0 high 0 real 0 0 ''"}},
        {"annotation source x 10 y 20 dest x -5 y 40\n",
         {"kind 5 at 8 length 2 ref 1 0 low 0 high 0 real 0 0 ''",
          "kind 5 at 10 length 2 ref 1 0 low 0 high 0 real 0 0 ''",
          "kind 5 at 12 length 2 ref 1 0 low 0 high 0 real 0 0 ''",
          "kind 5 at 14 length 2 ref 1 0 low 0 high 0 real 0 0 ''"}},
        {"negative\n", {}},
        {"blobs n 10 min_size 1 max_size 5 subsample 2 method 2 seed 99\n",
         {"kind 5 at 8 length 2 ref 1 30000 low 0 high 0 real 0 0 ''",
          "kind 13 at 10 length 4 ref 0 0 low 0 high 0 real 0.1 1000 ''",
          "kind 13 at 14 length 4 ref 0 0 low 0 high 0 real 0.1 1000 ''",
          "kind 5 at 18 length 2 ref 1 30000 low 0 high 0 real 0 0 ''",
          "kind 4 at 20 length 2 ref 2 0 low 0 high 0 real 0 0 ''",
          "kind 11 at 22 length 4 ref 0 0 low 1 high 0 real 0 0 ''"}},
        {"apply_screen using 2 threshold1 1 threshold2 1 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 "
         "red3 7 "
         "green3 8 blue3 9\n",
         {"kind 15 at 8 length 4 ref 1 0 low 0 high 0 real 0 0 ''",
          "kind 15 at 12 length 4 ref 2 0 low 0 high 0 real 0 0 ''",
          "kind 15 at 16 length 4 ref 3 0 low 0 high 0 real 0 0 ''",
          "kind 7 at 20 length 12 ref 34 0 low 0 high 131072 real 0 0 ''",
          "kind 7 at 32 length 12 ref 35 0 low 0 high 131072 real 0 0 ''",
          "kind 4 at 44 length 2 ref 123 0 low 0 high 0 real 0 0 ''"}},
        {"pop_art using 3 scale 1 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 inverted 0 contrast 1\n",
         {"kind 4 at 8 length 2 ref 525 0 low 0 high 0 real 0 0 ''",
          "kind 6 at 10 length 4 ref 231 0 low 0 high 2 real 0 0 ''",
          "kind 15 at 14 length 4 ref 410 0 low 0 high 0 real 0 0 ''",
          "kind 15 at 18 length 4 ref 178 0 low 0 high 0 real 0 0 ''",
          "kind 5 at 22 length 2 ref 0 1 low 0 high 0 real 0 0 ''",
          "kind 7 at 24 length 12 ref 182 0 low 0 high 262144 real 0 0 ''"}},
        {"posterize levels 8\n", {"kind 5 at 8 length 2 ref 2 128 low 0 high 0 real 0 0 ''"}},
        // Reals of 0 to 8 (as 16.16 limits), then the choice among the items of menu 122.
        {"adjust_dye_concentration maximum 2 minimum 1 using 3\n",
         {"kind 7 at 8 length 12 ref 32 0 low 0 high 524288 real 0 0 ''",
          "kind 7 at 20 length 12 ref 33 0 low 0 high 524288 real 0 0 ''",
          "kind 4 at 32 length 2 ref 122 0 low 0 high 0 real 0 0 ''"}},
        {"maze patterned 1 patnum 1 show_solution 1 seed 5 thickness 2 red1 1 green1 2 blue1 3 red2 4 green2 "
         "5 "
         "blue2 6\n",
         {"kind 2 at 8 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
          "kind 5 at 10 length 2 ref 0 3 low 0 high 0 real 0 0 ''",
          "kind 2 at 12 length 2 ref 0 0 low 0 high 0 real 0 0 ''",
          "kind 11 at 14 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
          "kind 5 at 18 length 2 ref 1 0 low 0 high 0 real 0 0 ''",
          "kind 15 at 20 length 4 ref 427 0 low 0 high 0 real 0 0 ''",
          "kind 15 at 24 length 4 ref 178 0 low 0 high 0 real 0 0 ''"}},
        {"align h_just 1 v_just 2\n",
         {"kind 5 at 8 length 2 ref 0 3 low 0 high 0 real 0 0 ''",
          "kind 5 at 10 length 2 ref 0 3 low 0 high 0 real 0 0 ''"}},
    };
    for (const describe_case& k : cases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        ASSERT_GE(id, 0);
        bytes token = scripts_.bytes_of(id);
        token[2] |= 0x80; // the row opened: its values are described
        stored_scripts::store_raw(scripts_.ref, 900, token);
        std::vector<std::string> lines = stored_scripts::described_lines(900);
        stored_scripts::remove_stored(scripts_.ref, 900);
        ASSERT_FALSE(lines.empty());
        lines.erase(lines.begin()); // the command's own row
        EXPECT_EQ(lines, k.rows);
    }
}

// Apply screen and pop art: their reals go in the stream's extended form, so the table pins the bytes
// around them, the printed line and the line compiled back.
TEST_F(EffectsScripts, ScreenCommandsHoldTheirRangesAndStoreWhatTheyPlay) {
    struct screen_case {
        const char* line;
        bytes head, tail; // the token's first and last bytes
        size_t length;
        const char* printed;
    } cases[] = {
        // Thresholds are taken as they are; the source is held to 1..7. The token has the colours first.
        {"apply_screen using 9 threshold1 -1 threshold2 5 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 "
         "red3 7 "
         "green3 8 blue3 300\n",
         {0, 15, 0, 0, 0, 0, 0, 46, 0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 255},
         {0, 7},
         46,
         "apply_screen using 7 threshold1 -1.00000 threshold2  5.00000 red1 1 green1 2 blue1 3 red2 4 green2 "
         "5 blue2 "
         "6 red3 7 green3 8 blue3 255\n"},
        // Scale held to 0.25..2, inverted to 0..1, contrast to 0..4.
        {"pop_art using 3 scale 3 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 inverted 2 contrast 9\n",
         {0x01, 0x13, 0, 0, 0, 0, 0, 36, 0, 3, 0, 2, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0, 1},
         {},
         36,
         "pop_art using 3 scale  2.0 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 inverted 1 contrast  "
         "4.00000\n"},
    };
    for (const screen_case& k : cases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        ASSERT_GE(id, 0);
        const bytes token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), k.length);
        EXPECT_EQ(bytes(token.begin(), token.begin() + long(k.head.size())), k.head);
        EXPECT_EQ(bytes(token.end() - long(k.tail.size()), token.end()), k.tail);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
        ASSERT_TRUE(play_raw(token));
    }
    EXPECT_EQ(g_apply_screen.using_choice, 7);
    EXPECT_EQ(g_apply_screen.threshold1, -1.0);
    EXPECT_EQ(g_apply_screen.colour3, 0x0708FFu);
    EXPECT_EQ(g_pop_art.scale, 0x20000);
    EXPECT_EQ(g_pop_art.inverted, 1);
    EXPECT_EQ(g_pop_art.contrast, 4.0);
    EXPECT_FALSE(
        scripts_.compile("pop_art using 3 scale 1 red1 1 green1 2 blue1 3 inverted 0 contrast 1\n") >= 0);

    // A scale of one half prints as 0.5; a played source of 8 stores nothing.
    const int16_t id =
        scripts_.compile("pop_art using 1 scale 0.5 red1 0 green1 0 blue1 0 red2 0 green2 0 blue2 0 "
                         "inverted 0 contrast 1\n");
    ASSERT_GE(id, 0);
    EXPECT_NE(scripts_.printed(id).find(" scale  0.5 "), std::string::npos);
    bytes bad = scripts_.bytes_of(id);
    bad[9] = 8;
    EXPECT_FALSE(play_raw(bad));
    EXPECT_EQ(g_pop_art.scale, 0x20000);
}

// Annotation and align play on the document; a played point is held to the picture.
TEST_F(EffectsScripts, PlayedAnnotationsAndAlignChangeTheDocument) {
    ASSERT_TRUE(play_raw({0, 87, 0, 0, 0, 0, 0, 16, 0xff, 0xf6, 0x01, 0xf4, 0, 20, 0, 30}));
    ASSERT_EQ(annotation_count(), 1u);
    const auto* a = reinterpret_cast<const annotation*>(doc_->annotations.next);
    EXPECT_EQ(a->source_x, 0);
    EXPECT_EQ(a->source_y, 99);
    EXPECT_EQ(a->dest_x, 20);
    EXPECT_EQ(a->dest_y, 30);

    // Played by the script player, the points stay as recorded unless the script plays into a selection,
    // which maps them onto it.
    const bytes token{0, 87, 0, 0, 0, 0, 0, 16, 0, 40, 0, 10, 0, 60, 0, 30};
    struct mapped_case {
        uint8_t map_to_selection;
        int16_t source_x, source_y, dest_x, dest_y;
    } mapped[] = {{0, 40, 10, 60, 30}, {1, 80, 20, 120, 60}};
    for (const mapped_case& m : mapped) {
        SCOPED_TRACE(int(m.map_to_selection));
        playback_node node{};
        node.map_to_selection = m.map_to_selection;
        node.scale_h = node.scale_v = 2 << 16;
        stored_scripts::store_raw(scripts_.ref, 900, token);
        ASSERT_TRUE(scripts_.play(900, &node));
        stored_scripts::remove_stored(scripts_.ref, 900);
        const auto* last = reinterpret_cast<const annotation*>(doc_->annotations.prev);
        EXPECT_EQ(last->source_x, m.source_x);
        EXPECT_EQ(last->source_y, m.source_y);
        EXPECT_EQ(last->dest_x, m.dest_x);
        EXPECT_EQ(last->dest_y, m.dest_y);
    }

    picture* layer = nullptr;
    painted_document::add_layer(
        doc_, Rect{10, 10, 20, 20}, [](int, int) { return 0u; }, layer);
    painted_document::add_layer(
        doc_, Rect{40, 50, 60, 70}, [](int, int) { return 0u; }, layer);
    ASSERT_TRUE(play_raw({0, 172, 0, 0, 0, 0, 0, 12, 0, 0, 0, 3}));
    EXPECT_EQ(layer->bounds.left, 10);
    EXPECT_EQ(layer->bounds.top, 40);
}

TEST_F(EffectsScripts, BadTokensAreRefusedAndChangeNothing) {
    picture* layer = nullptr;
    painted_document::add_layer(
        doc_, Rect{10, 10, 20, 20}, [](int, int) { return 0u; }, layer);
    painted_document::add_layer(
        doc_, Rect{40, 50, 60, 70}, [](int, int) { return 0u; }, layer);
    const size_t steps = undo_step_count(doc_);
    // Every command's token as its line compiles.
    std::vector<bytes> whole;
    for (const char* line :
         {"quick_clone clear_image 1 tracing_paper 0 switch_brush 1 clone_color 0\n",
          "clone_open \"Study.rif\"\n", "annotation source x 10 y 20 dest x 5 y 40\n",
          "align h_just 1 v_just 2\n", "posterize levels 8\n",
          "adjust_dye_concentration maximum 2 minimum 1 using 3\n",
          "maze patterned 1 patnum 1 show_solution 1 seed 5 thickness 2 red1 1 green1 2 blue1 3 red2 4 "
          "green2 5 "
          "blue2 6\n",
          "apply_screen using 2 threshold1 1 threshold2 1 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 "
          "red3 7 "
          "green3 8 blue3 9\n",
          "pop_art using 3 scale 1 red1 1 green1 2 blue1 3 red2 4 green2 5 blue2 6 inverted 0 contrast 1\n",
          "blobs n 10 min_size 1 max_size 5 subsample 2 method 2 seed 99\n"}) {
        const int16_t id = scripts_.compile(line);
        ASSERT_GE(id, 0) << line;
        whole.push_back(scripts_.bytes_of(id));
    }
    const dye_concentration_settings dye = g_dye_concentration;
    const maze_settings maze = g_maze;
    const blobs_settings blobs = g_blobs;
    // A stream cut anywhere in a token's payload fails the token; one cut in its header holds no token.
    for (const bytes& token : whole)
        for (size_t n = 1; n < token.size(); ++n) {
            SCOPED_TRACE(token_hex(token) + " cut at " + std::to_string(n));
            const bytes cut(token.begin(), token.begin() + long(n));
            const bool played = play_raw(cut);
            if (n >= 8) {
                EXPECT_FALSE(played);
            }
        }
    // Values no compile or recorder writes, and a payload of the wrong size.
    const bytes refused[] = {
        {0, 172, 0, 0, 0, 0, 0, 12, 0, 4, 0, 0},
        {0, 172, 0, 0, 0, 0, 0, 12, 0, 0, 0xff, 0xff},
        {0, 172, 0, 0, 0, 0, 0, 14, 0, 1, 0, 1, 0, 0},
        {0x01, 0x50, 0, 0, 0, 0, 0, 16, 0, 2, 0, 0, 0, 0, 0, 0},
        {0x01, 0x50, 0, 0, 0, 0, 0, 14, 0, 1, 0, 0, 0, 0},
        {0, 87, 0, 0, 0, 0, 0, 14, 0, 10, 0, 20, 0, 5},
        {0, 58, 0, 0, 0, 0, 0, 10, 0, 0},
        // The string's length says more than the token holds.
        {0, 56, 0, 0, 0, 0, 0, 12, 9, 'S', 't', 'u'},
    };
    for (const bytes& token : refused) {
        SCOPED_TRACE(token_hex(token));
        EXPECT_FALSE(play_raw(token));
    }
    EXPECT_EQ(undo_step_count(doc_), steps);
    EXPECT_EQ(g_dye_concentration.using_choice, dye.using_choice);
    EXPECT_EQ(g_maze.seed, maze.seed);
    EXPECT_EQ(g_blobs.seed, blobs.seed);
    EXPECT_EQ(layer->bounds.left, 50);
    EXPECT_EQ(annotation_count(), 0u);
    EXPECT_EQ(current_canvas, doc_);
}

// A played "clone_open" opens only a plain name in the user folder.
TEST_F(EffectsScripts, CloneOpenNamesThatLeaveTheFolderAreRefused) {
    const char* names[] = {"../Study.rif",
                           "/etc/passwd",
                           "a/b",
                           "a\\b",
                           "a:b",
                           "..",
                           ".",
                           "a\x01"
                           "b",
                           "",
                           "tab\there"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        unsigned char p[256] = {uint8_t(std::strlen(name))};
        std::memcpy(p + 1, name, p[0]);
        EXPECT_FALSE(plain_clone_file_name(p));
        bytes token{0, 56, 0, 0, 0, 0, 0, 0};
        token.push_back(p[0]);
        token.insert(token.end(), p + 1, p + 1 + p[0]);
        if (token.size() % 2) token.push_back(0);
        token[7] = uint8_t(token.size());
        EXPECT_FALSE(play_raw(token));
        EXPECT_EQ(current_canvas, doc_);
    }
    for (const char* name : {"Study.rif", "a b.jpg", "caf\xc3\xa9.png"}) {
        unsigned char p[256] = {uint8_t(std::strlen(name))};
        std::memcpy(p + 1, name, p[0]);
        EXPECT_TRUE(plain_clone_file_name(p)) << name;
    }
}

} // namespace effects_script_commands_test
