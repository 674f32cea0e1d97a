// The mosaic's script commands as one table (compile, print, compile again to the same token, the
// multi-line forms too), their descriptions, and playing them: a mosaic made, recoloured, erased, reset,
// each step undone and redone, tokens the reader would refuse changing nothing. A laid mosaic is
// written as effects/mosaic.png in the build folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_laying.h"
#include "Effects/tile_rasteriser.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_registry.h"
#include "Scripts/undo_apply.h"
#include "support/mosaic_tiles.h"
#include "support/numbered_messages.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

using namespace mosaictest;

namespace {

using bytes = std::vector<uint8_t>;

// Two squares: (10, 10)-(30, 30) red and (40, 10)-(60, 30) green, each with a reserved outline.
const char kTwoTiles[] =
    "lay_tiles tiles 2 length 0\n"
    "  mosaic_tile color red 255 green 0 blue 0 width 10.00 length 8.00 pressure 0.50 grout 2.00 random_cut "
    "0.25 random_width 0.06 random_length 0.06 random_grout 0.31 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 10.00 y 10.00\n"
    "    mosaic_tile_boundary_point x 30.00 y 10.00\n"
    "    mosaic_tile_boundary_point x 30.00 y 30.00\n"
    "    mosaic_tile_boundary_point x 10.00 y 30.00\n"
    "    mosaic_tile_boundary_point x 8.00 y 8.00\n"
    "    mosaic_tile_boundary_point x 32.00 y 8.00\n"
    "    mosaic_tile_boundary_point x 32.00 y 32.00\n"
    "    mosaic_tile_boundary_point x 8.00 y 32.00\n"
    "  mosaic_tile color red 0 green 255 blue 0 width 4.00 length 3.00 pressure 1.00 grout 1.50 random_cut "
    "0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 40.00 y 10.00\n"
    "    mosaic_tile_boundary_point x 60.00 y 10.00\n"
    "    mosaic_tile_boundary_point x 60.00 y 30.00\n"
    "    mosaic_tile_boundary_point x 40.00 y 30.00\n"
    "    mosaic_tile_boundary_point x 38.00 y 8.00\n"
    "    mosaic_tile_boundary_point x 62.00 y 8.00\n"
    "    mosaic_tile_boundary_point x 62.00 y 32.00\n"
    "    mosaic_tile_boundary_point x 38.00 y 32.00\n"
    "end_lay_tiles\n";

// Runs commands on a canvas 40 high and 80 wide. Text goes through the compiler, while raw tokens
// are stored directly; both are then played on the same document, whose tiles and pixels the
// helpers read back.
class MosaicScripts : public script_canvas_test {
  protected:
    MosaicScripts() : script_canvas_test("mosaic_scripts", 40, 80) {}
    void SetUp() override {
        // The base set-up comes first, because the tests work on the document and script store it
        // provides.
        script_canvas_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        // Edge tiles, rasteriser and undo lists are given up while the document still exists; the
        // base tear-down comes last.
        forget_edge_tiles();
        free_tile_raster();
        discard_undo_lists(doc_);
        script_canvas_test::TearDown();
    }
    // A text that does not compile is reported and returns false, so a negative id is not handed
    // to the player.
    bool play_text(const std::string& text) {
        const int16_t id = scripts_.compile(text);
        EXPECT_GE(id, 0) << text;
        return id >= 0 && scripts_.play(id);
    }
    // Stores the bytes under id 900 without compiling them, which lets a test play tokens the
    // compiler would refuse. The entry is removed afterwards so that the id can be used again.
    bool play_raw(const bytes& b) {
        stored_scripts::store_raw(scripts_.ref, 900, b);
        const bool ok = scripts_.play(900);
        stored_scripts::remove_stored(scripts_.ref, 900);
        return ok;
    }
    // Walks the ring until it is back at the head, which is not a tile itself. The pointers still
    // belong to the document and are good only while their tiles exist.
    std::vector<mosaic_tile*> tiles() {
        std::vector<mosaic_tile*> out;
        list_node* head = mosaic_tile_list(doc_);
        for (list_node* n = head->next; n != head; n = n->next)
            out.push_back(reinterpret_cast<mosaic_tile*>(n));
        return out;
    }
    // Returns a packed copy of the image, row after row with no padding, top bytes included;
    // comparing two copies therefore compares whole pixels.
    std::vector<uint32_t> image() {
        std::vector<uint32_t> out(size_t(doc_->width) * size_t(doc_->height));
        for (int16_t y = 0; y < doc_->height; ++y)
            slot_database(doc_->image_plane)->pb_get(y, 0, doc_->width, out.data() + size_t(y) * doc_->width);
        return out;
    }
    // Reads the entire image for one pixel, top byte included, so callers that want only the
    // colour mask it off. On this canvas (35, 20) is element 20 x 80 + 35 = 1635.
    uint32_t pixel(int x, int y) { return image()[size_t(y) * doc_->width + size_t(x)]; }
};

// The token of one tile after the header and the count of 1.
bytes lay_tiles_token(std::initializer_list<uint8_t> tile) {
    // The header is a zero byte, the opcode 157, two zero bytes and a four-byte length that counts
    // the header too. Only the lowest length byte is filled in, so the tile may have at most 243
    // bytes; the 64-byte tile used below gives 76.
    bytes b{0, 157, 0, 0, 0, 0, 0, uint8_t(12 + tile.size()), 0, 0, 0, 1};
    b.insert(b.end(), tile);
    return b;
}

// One row of the table: source text, the token it must compile to, and the text that token must
// print as. Refused rows have an empty token and a null printed form.
struct line_case {
    const char* line;
    bytes token; // empty: refused
    const char* printed;
};

TEST_F(MosaicScripts, EveryCommandCompilesPrintsAndCompilesBack) {
    // Colour parts and the respect_edge value are held to 255, as 300 and 900 show. Reals are
    // rounded by adding a half and truncating, so -3.5 becomes -229375, or 0xfffc8001, one above
    // the exact value; it still prints as -3.50 and so compiles back to the same token. Printed
    // reals are padded to five characters, which gives the double spaces.
    const line_case cases[] = {
        {"init_mosaic grout_color red 16 green 32 blue 48\n",
         {0, 160, 0, 0, 0, 0, 0, 12, 0, 0x10, 0x20, 0x30},
         "init_mosaic grout_color red 16 green 32 blue 48\n"},
        {"init_mosaic red 16 green 32 blue 48\n", {}, nullptr},
        {"grout_color_change red 1 green 2 blue 300\n",
         {0, 161, 0, 0, 0, 0, 0, 12, 0, 1, 2, 255},
         "grout_color_change red 1 green 2 blue 255\n"},
        {"grout_color_change red 1 green 2\n", {}, nullptr},
        // The length on the line is not taken: the token's comes from its tiles.
        {"lay_tiles tiles 0 length 99\nend_lay_tiles\n",
         {0, 157, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0},
         "lay_tiles tiles 0 length 12\nend_lay_tiles\n"},
        {"lay_tiles tiles 1 length 76\n"
         "  mosaic_tile color red 1 green 2 blue 3 width 1 length 2 pressure 0.5 grout -1 random_cut 0 "
         "random_width 0 random_length 0 random_grout 0 n_pts 2 n_out_pts 1\n"
         "    mosaic_tile_boundary_point x 1 y 2\n"
         "    mosaic_tile_boundary_point x -3.5 y 4\n"
         "    mosaic_tile_boundary_point x 5 y 6\n"
         "end_lay_tiles\n",
         // A real becomes trunc(v x 65536 + 0.5): -1 is 0xffff0001.
         lay_tiles_token({0, 1, 2, 3, 0,    1,    0,    0, 0, 2, 0, 0, 0, 0, 0x80, 0, 0xff, 0xff, 0, 1, 0, 0,
                          0, 0, 0, 0, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,    2, 0,    1,    0, 1, 0, 0,
                          0, 2, 0, 0, 0xff, 0xfc, 0x80, 1, 0, 4, 0, 0, 0, 5, 0,    0, 0,    6,    0, 0}),
         "lay_tiles tiles 1 length 76\n"
         "  mosaic_tile color red 1 green 2 blue 3 width  1.00 length  2.00 pressure  0.50 grout -1.00 "
         "random_cut  0.00 random_width  0.00 random_length  0.00 random_grout  0.00 n_pts 2 n_out_pts 1\n"
         "    mosaic_tile_boundary_point x  1.00 y  2.00\n"
         "    mosaic_tile_boundary_point x -3.50 y  4.00\n"
         "    mosaic_tile_boundary_point x  5.00 y  6.00\n"
         "end_lay_tiles\n"},
        // Corner counts the document reader would refuse are refused here too.
        {"lay_tiles tiles 1 length 0\n"
         "  mosaic_tile color red 1 green 2 blue 3 width 1 length 2 pressure 0.5 grout 1 random_cut 0 "
         "random_width 0 random_length 0 random_grout 0 n_pts 1 n_out_pts 1\n"
         "    mosaic_tile_boundary_point x 1 y 2\n"
         "    mosaic_tile_boundary_point x 1 y 2\n"
         "end_lay_tiles\n",
         {},
         nullptr},
        {"lay_tiles tiles 1 length 0\n"
         "  mosaic_tile color red 1 green 2 blue 3 width 1 length 2 pressure 0.5 grout 1 random_cut 0 "
         "random_width 0 random_length 0 random_grout 0 n_pts 2 n_out_pts 0\n"
         "    mosaic_tile_boundary_point x 1 y 2\n"
         "    mosaic_tile_boundary_point x 1 y 2\n"
         "end_lay_tiles\n",
         {},
         nullptr},
        {"lay_tiles tiles 1 length 0\nend_lay_tiles\n", {}, nullptr},
        {"lay_tiles tiles 0 length 12\n", {}, nullptr},
        {"erase_tiles tiles 2\n  tile_location x 1.5 y 2\n  tile_location x -1 y 300\nend_erase_tiles\n",
         {0, 158, 0, 0, 0, 0, 0, 28, 0, 0, 0, 2, 0, 1, 0x80, 0, 0, 2, 0, 0, 0xff, 0xff, 0, 1, 1, 0x2c, 0, 0},
         "erase_tiles tiles 2\n  tile_location x  1.50 y  2.00\n  tile_location x -1.00 y 300.00\n"
         "end_erase_tiles\n"},
        {"erase_tiles tiles 1\nend_erase_tiles\n", {}, nullptr},
        {"color_tiles tiles 1\n  tile_location x 3 y 4 color red 5 green 6 blue 7\nend_color_tiles\n",
         {0, 159, 0, 0, 0, 0, 0, 24, 0, 0, 0, 1, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 6, 7},
         "color_tiles tiles 1\n  tile_location x  3.00 y  4.00 color red 5 green 6 blue "
         "7\nend_color_tiles\n"},
        {"color_tiles tiles 1\n  tile_location x 3 y 4\nend_color_tiles\n", {}, nullptr},
        {"reset_mosaic\n", {0, 222, 0, 0, 0, 0, 0, 8}, "reset_mosaic\n"},
        {"reset_mosaic now\n", {}, nullptr},
        {"rerender_mosaic\n", {0, 223, 0, 0, 0, 0, 0, 8}, "rerender_mosaic\n"},
        {"render_tiles_into_mask\n", {0, 224, 0, 0, 0, 0, 0, 8}, "render_tiles_into_mask\n"},
        {"alloc_fd\n", {0, 226, 0, 0, 0, 0, 0, 8}, "alloc_fd\n"},
        {"respect_edge is 1\n", {0, 225, 0, 0, 0, 0, 0, 10, 0, 1}, "respect_edge is 1\n"},
        {"respect_edge is 900\n", {0, 225, 0, 0, 0, 0, 0, 10, 0, 255}, "respect_edge is 255\n"},
        {"respect_edge\n", {}, nullptr},
    };
    // Refused rows have a null printed form, which is passed on as an empty string.
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed ? k.printed : "");
}

TEST_F(MosaicScripts, TheTwoTileFormPrintsBackToItself) {
    const int16_t id = scripts_.compile(kTwoTiles);
    ASSERT_GE(id, 0);
    const bytes token = scripts_.bytes_of(id);
    // A tile takes 4 bytes of colour, 32 of values and 4 of corner counts, then 8 for each of its
    // 8 corners: 104 bytes. Two tiles behind the 12 bytes of header and count make 220.
    ASSERT_EQ(token.size(), size_t(12 + 2 * (40 + 64)));
    const std::string printed = scripts_.printed(id);
    // The source text says length 0, yet 220 is printed, because the number comes from the token
    // and not from the text.
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), "lay_tiles tiles 2 length 220\n");
    const int16_t again = scripts_.compile(printed);
    ASSERT_GE(again, 0);
    // Printing rounds to two decimals, so the same bytes after a second compile show that these
    // values lose nothing on the way through text.
    EXPECT_EQ(scripts_.bytes_of(again), token);
    EXPECT_EQ(scripts_.printed(again), printed);
}

TEST_F(MosaicScripts, EveryCommandDescribesItsValues) {
    // The colour lies at offset 8, directly behind the header, in both commands that carry nothing
    // else.
    const std::string color = "kind 15 at 8 length 4 ref 106 0 low 0 high 0 real 0 0 ''";
    struct describe_case {
        std::string line;
        std::vector<std::string> rows;
    } cases[] = {
        {"init_mosaic grout_color red 1 green 2 blue 3\n", {color}},
        {"grout_color_change red 1 green 2 blue 3\n", {color}},
        {"respect_edge is 1\n", {"kind 5 at 8 length 2 ref 0 1 low 0 high 0 real 0 0 ''"}},
        {"reset_mosaic\n", {}},
        {"alloc_fd\n", {}},
        {"erase_tiles tiles 1\n  tile_location x 1 y 2\nend_erase_tiles\n",
         {"kind 11 at 8 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
          "kind 10 at 12 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
          "kind 10 at 16 length 4 ref 0 0 low 1 high 0 real 0 0 ''"}},
        {"color_tiles tiles 1\n  tile_location x 1 y 2 color red 1 green 2 blue 3\nend_color_tiles\n",
         {"kind 11 at 8 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
          "kind 10 at 12 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
          "kind 10 at 16 length 4 ref 0 0 low 1 high 0 real 0 0 ''",
          "kind 15 at 20 length 4 ref 324 0 low 0 high 0 real 0 0 ''"}},
    };
    for (const describe_case& k : cases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        ASSERT_GE(id, 0);
        bytes token = scripts_.bytes_of(id);
        // The bit is set in the compiled bytes, which are then stored raw under id 900, since the
        // description is made from a stored token.
        token[2] |= 0x80; // the row opened: its values are described
        stored_scripts::store_raw(scripts_.ref, 900, token);
        std::vector<std::string> lines = stored_scripts::described_lines(900);
        stored_scripts::remove_stored(scripts_.ref, 900);
        // Erasing the first element of an empty vector is undefined, so an empty description must
        // stop the test here.
        ASSERT_FALSE(lines.empty());
        // The first line stands for the command itself; only the lines for its values are
        // compared.
        lines.erase(lines.begin());
        EXPECT_EQ(lines, k.rows);
    }
    // A tile: count, colour, eight values, two corner counts, then x and y of every corner.
    const int16_t id = scripts_.compile(kTwoTiles);
    bytes token = scripts_.bytes_of(id);
    token[2] |= 0x80;
    stored_scripts::store_raw(scripts_.ref, 900, token);
    std::vector<std::string> lines = stored_scripts::described_lines(900);
    stored_scripts::remove_stored(scripts_.ref, 900);
    // One line for the command, one for the tile count and 27 for each tile: 1 + 1 + 2 x 27 = 56.
    ASSERT_EQ(lines.size(), size_t(1 + 1 + 2 * (1 + 8 + 2 + 16)));
    EXPECT_EQ(lines[2], "kind 15 at 12 length 4 ref 324 0 low 0 high 0 real 0 0 ''");
    // The limits are in 16.16 fixed point: 2097152 is 32.0 here, and 65536 two lines further down
    // is 1.0.
    EXPECT_EQ(lines[3], "kind 6 at 16 length 4 ref 325 2 low 0 high 2097152 real 0 0 ''");
    EXPECT_EQ(lines[5], "kind 6 at 24 length 4 ref 327 0 low 0 high 65536 real 0 0 ''");
    EXPECT_EQ(lines[11], "kind 5 at 48 length 2 ref 3 100 low 0 high 0 real 0 0 ''");
    EXPECT_EQ(lines[13], "kind 10 at 52 length 4 ref 0 0 low 1 high 0 real 0 0 ''");
}

TEST_F(MosaicScripts, AMosaicIsMadeChangedAndEveryStepUndone) {
    // The grout 16, 32, 48 is 0x102030. It fills the image before there are tiles, and is what
    // shows between them and after an erase.
    ASSERT_TRUE(play_text("init_mosaic grout_color red 16 green 32 blue 48\n"));
    EXPECT_EQ(pixel(5, 5) & 0x00ffffffu, 0x102030u);
    ASSERT_TRUE(play_text(kTwoTiles));
    ASSERT_EQ(tiles().size(), 2u);
    EXPECT_EQ(pixel(20, 20) & 0x00ffffffu, 0xff0000u);
    EXPECT_EQ(pixel(50, 20) & 0x00ffffffu, 0x00ff00u);
    EXPECT_EQ(pixel(35, 20) & 0x00ffffffu, 0x102030u);
    // Kept as the reference for later: undoing the colours and redoing the tiles must both lead
    // back to exactly these pixels.
    const std::vector<uint32_t> laid = image();

    const std::string filename = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(filename);
    // The picture is written from a copy, which leaves the reference image untouched for the
    // comparisons below.
    std::vector<uint32_t> shown = laid;
    EXPECT_TRUE(display::write_png_file(filename + "/mosaic.png", shown.data(), doc_->width, doc_->height,
                                        doc_->width));

    // The second location, x = 35, lies between the tiles, whose visible outlines end at 30 and
    // start at 40. It hits nothing, and the command still succeeds.
    ASSERT_TRUE(play_text("color_tiles tiles 2\n  tile_location x 20 y 20 color red 0 green 0 blue 255\n"
                          "  tile_location x 35 y 20 color red 9 green 9 blue 9\nend_color_tiles\n"));
    EXPECT_EQ(tiles()[0]->colour, 0x0000ffu);
    EXPECT_EQ(pixel(20, 20) & 0x00ffffffu, 0x0000ffu);
    // Here (50, 20) is inside the green tile and (70, 35) is on bare grout, so two locations
    // remove a single tile.
    ASSERT_TRUE(play_text("erase_tiles tiles 2\n  tile_location x 50 y 20\n  tile_location x 70 y 35\n"
                          "end_erase_tiles\n"));
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(pixel(50, 20) & 0x00ffffffu, 0x102030u);

    // Steps are undone last first: erase, colours, tiles. The grout step is left in place, so the
    // canvas ends up as plain grout and not as it was at the start.
    ASSERT_TRUE(perform_undo(false)); // the erase
    ASSERT_EQ(tiles().size(), 2u);
    EXPECT_EQ(pixel(50, 20) & 0x00ffffffu, 0x00ff00u);
    ASSERT_TRUE(perform_undo(false)); // the colours
    EXPECT_EQ(tiles()[0]->colour, 0xff0000u);
    EXPECT_EQ(image(), laid);
    ASSERT_TRUE(perform_undo(false)); // the tiles
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(pixel(20, 20) & 0x00ffffffu, 0x102030u);
    // The redos run in the order the commands were played, so the first brings back both tiles in
    // their original colours.
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(image(), laid);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(tiles()[0]->colour, 0x0000ffu);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(tiles().size(), 1u);
}

// The reset keeps the canvas in its step: undo gives back every pixel (top bytes too) and every tile.
TEST_F(MosaicScripts, AResetIsUndoneWithItsPixels) {
    ASSERT_TRUE(play_text("init_mosaic grout_color red 16 green 32 blue 48\n"));
    ASSERT_TRUE(play_text(kTwoTiles));
    // These are the tile pointers themselves. Comparing them after an undo shows that the same
    // tile objects return to the list in the same order, not copies of them.
    const std::vector<mosaic_tile*> before = tiles();
    const std::vector<uint32_t> laid = image();
    ASSERT_TRUE(play_text("reset_mosaic\n"));
    EXPECT_TRUE(tiles().empty());
    for (uint32_t v : image())
        ASSERT_EQ(v, 0x00102030u) << "the grout from text has a top byte of 0";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(tiles(), before);
    EXPECT_EQ(image(), laid);
    // A second round of redo and undo shows that the step can hand the tiles back and forth more
    // than once.
    ASSERT_TRUE(perform_redo());
    EXPECT_TRUE(tiles().empty());
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(tiles(), before);

    ASSERT_TRUE(play_text("grout_color_change red 1 green 2 blue 3\n"));
    // Unlike the reset, which writes whole pixels, a change of grout replaces only the lower 24
    // bits: the top byte must be the one the pixel had before.
    EXPECT_EQ(pixel(35, 20), (laid[20 * 80 + 35] & 0xff000000u) | 0x010203u);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(image(), laid);
}

TEST_F(MosaicScripts, EdgeTilesComeAndGoWithRespectEdge) {
    // This plays before edges are respected; the four tiles counted below appear only with
    // respect_edge, as the document has had no tiles laid on it.
    ASSERT_TRUE(play_text("alloc_fd\n"));
    ASSERT_TRUE(play_text("respect_edge is 1\n"));
    EXPECT_EQ(tiles().size(), 4u);
    // Erasing at an edge tile leaves it; colouring it is allowed.
    ASSERT_TRUE(play_text("erase_tiles tiles 1\n  tile_location x 10 y -2\nend_erase_tiles\n"));
    EXPECT_EQ(tiles().size(), 4u);
    ASSERT_TRUE(play_text("respect_edge is 0\n"));
    EXPECT_TRUE(tiles().empty());
    // Turning it off again when no edge tiles are left is no error.
    ASSERT_TRUE(play_text("respect_edge is 0\n"));
    // Both commands are compiled from one text and must also succeed on a mosaic without tiles.
    ASSERT_TRUE(play_text("rerender_mosaic\nrender_tiles_into_mask\n"));
}

// Tokens whose tiles the reader would refuse, or that end early, play nothing and change nothing.
TEST_F(MosaicScripts, DamagedTokensChangeNothing) {
    ASSERT_TRUE(play_text("init_mosaic grout_color red 16 green 32 blue 48\n"));
    const int16_t id = scripts_.compile(kTwoTiles);
    const bytes good = scripts_.bytes_of(id);
    const std::vector<uint32_t> before = image();
    // Styles are counted as well as tiles, because a style added for the first tile must not
    // remain when the second turns out to be damaged.
    const size_t styles = list_count(mosaic_style_list(doc_));
    // The shortest token is the bare 8-byte header without a tile count, the longest lacks one
    // byte of the full 220.
    for (size_t n = 8; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        bytes cut(good.begin(), good.begin() + long(n));
        const uint32_t length = uint32_t(n);
        // The length field is rewritten, high byte first, to match the cut. The token is then
        // consistent in itself, and what is tested is the missing tile data, not a wrong length.
        cut[4] = uint8_t(length >> 24), cut[5] = uint8_t(length >> 16), cut[6] = uint8_t(length >> 8),
        cut[7] = uint8_t(length);
        // The stream refuses an odd token length before the command sees it; either way nothing is laid.
        const bool played = play_raw(cut);
        // Only even cuts are required to report failure; for odd ones just the unchanged document
        // is checked.
        if (n % 2 == 0) {
            EXPECT_FALSE(played);
        }
        EXPECT_TRUE(tiles().empty());
        EXPECT_EQ(list_count(mosaic_style_list(doc_)), styles);
    }
    bytes bad = good;
    // The count is a two-byte value at 12 + 36 = 48, behind the colour and the eight values; its
    // low byte goes from 4 to 1.
    bad[12 + 36 + 1] = 1; // the first tile's visible corners: 1
    EXPECT_FALSE(play_raw(bad));
    bad = good;
    // The second tile starts at 12 + 104 = 116 and its reserved count lies 38 bytes in, at 154;
    // 0x03e9 is 1001. The first tile is good, so the refusal has to cover it as well.
    bad[12 + 104 + 38] = 0x03, bad[12 + 104 + 39] = 0xe9; // the second tile's reserved corners: 1001
    EXPECT_FALSE(play_raw(bad));
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(image(), before);
}

// A command that needs the coverage plane and the rasteriser makes them; when memory runs out it fails,
// with message 11 where the plane or the rasteriser could not be had, never with another message.
TEST_F(MosaicScripts, WithoutMemoryForThePlaneACommandFailsWithMessageEleven) {
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/mosaic_script_messages.rsr";
    // The opcodes are those of alloc_fd, rerender_mosaic and render_tiles_into_mask, which carry
    // no values: their token is the 8-byte header alone.
    for (uint8_t opcode : {uint8_t(226), uint8_t(223), uint8_t(224)}) {
        SCOPED_TRACE(int(opcode));
        stored_scripts::store_raw(scripts_.ref, 900, {0, opcode, 0, 0, 0, 0, 0, 8});
        int refused = 0;
        // Moves the failing allocation one further with each round, from the first onwards, until
        // the command succeeds; at most 59 places are tried.
        for (int32_t n = 1; n < 60; ++n) {
            // Plane and rasteriser are given up before each attempt. If one were left from the
            // round before, the command would not have to make it and its failure would go
            // untested.
            release_database_ref(doc_->spare_plane);
            free_tile_raster();
            bool ok = true;
            const int shown = numbered_messages::shown_by(strings, [&] {
                // The countdown is set and cleared right around the play, so that allocations made
                // outside it are not the ones refused.
                set_memory_fail_countdown(n);
                ok = scripts_.play(900);
                set_memory_fail_countdown(0);
            });
            if (ok) break;
            // No message at all is accepted too, for a failure somewhere other than in making the
            // plane or the rasteriser.
            EXPECT_TRUE(shown == 0 || shown == message_out_of_memory) << n << ": " << shown;
            if (shown == message_out_of_memory) ++refused;
        }
        // Without this the loop could pass with no refusal for lack of memory ever having been
        // reported.
        EXPECT_GT(refused, 0);
        // The last round may have left a plane or a rasteriser behind; both go, so the checks
        // below prove that this undisturbed play made them.
        release_database_ref(doc_->spare_plane);
        free_tile_raster();
        ASSERT_TRUE(scripts_.play(900));
        stored_scripts::remove_stored(scripts_.ref, 900);
        EXPECT_TRUE(database_is_valid(doc_->spare_plane));
        EXPECT_TRUE(tile_raster_ready(doc_));
    }
}

} // namespace
