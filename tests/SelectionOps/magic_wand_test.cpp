// The magic wand: its colour sets, the two script commands, what a click selects, undo, refused clicks and
// damaged tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_token.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_outline.h"
#include "SelectionOps/magic_wand.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/wand_color_sets.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace {

// Colours sit in the low 24 bits with the top byte 0. In a canvas pixel that byte is the mask: 0
// is fully selected, 0xff is unselected.
constexpr uint32_t kWhite = 0x00FFFFFF, kRed = 0x00E01010, kBlue = 0x002040C0, kGreen = 0x0030A030;

// Tolerance and feather come in whole levels and are shifted to 16.16 for the setters, so 32
// becomes 0x200000. The style is written straight into the settings; the other four values go
// through their setters, after the quantizers exist.
void use_settings(int tolerance, int feather, bool antialias, bool contiguous, int16_t style) {
    init_wand_quantizers();
    g_magic_wand.sel_style = style;
    set_wand_antialias(antialias);
    set_wand_contiguous(contiguous);
    set_wand_tolerance(tolerance << 16);
    set_wand_feather(feather << 16);
}

// The wand's settings and sets are program-wide; each test starts from the defaults.
class WandSets : public ::testing::Test {
  protected:
    // The reset comes before the settings, so a colour marked by an earlier test does not carry
    // over into this one's set.
    void SetUp() override {
        reset_wand_state();
        use_settings(32, 0, true, true, 0);
    }
    void TearDown() override { use_settings(32, 0, true, true, 0); }
};

bool member(uint32_t colour) {
    return wand_color_in_set(colour);
}

uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// With tolerance 32 the set reaches 32 / 4 = 8 cells from the marked one in red and green, and 32
// / 8 = 4 cells in blue. From cell 0 the last red level inside is 8 * 4 + 3 = 35, and the last
// blue one 4 * 8 + 7 = 39. Going down from red cell 0 wraps to cell 56, which starts at 56 * 4 =
// 224. The last rows show that a wrapped red still needs green and blue to be in reach.
TEST_F(WandSets, ToleranceWidensByBoxesOfCellsAndRedWrapsAround) {
    mark_wand_color(0); // black
    struct row {
        uint32_t colour;
        bool in;
    } const rows[] = {
        {rgb(35, 0, 0), true},    {rgb(36, 0, 0), false},  // red: 8 cells of 4 levels
        {rgb(0, 35, 0), true},    {rgb(0, 36, 0), false},  // green: 8 cells
        {rgb(0, 0, 39), true},    {rgb(0, 0, 40), false},  // blue: 4 cells of 8 levels
        {rgb(224, 35, 39), true}, {rgb(223, 0, 0), false}, // red cells 56..63 are neighbours of 0
        {rgb(255, 0, 0), true},   {rgb(224, 36, 0), false}, {rgb(224, 0, 40), false},
    };
    for (const row& r : rows)
        EXPECT_EQ(member(r.colour), r.in) << std::hex << r.colour;
}

TEST_F(WandSets, MaskValuesFollowFeatherAndStyle) {
    // Tolerance 0, feather 0: only the sampled cells, fully.
    use_settings(0, 0, true, true, 0);
    mark_wand_color(rgb(100, 100, 100));
    // Level 100 falls in red and green cell 25, which covers 100 to 103, and in blue cell 12,
    // which covers 96 to 103. So 103 shares all three cells with the sample, while red 104 starts
    // cell 26.
    EXPECT_TRUE(member(rgb(103, 103, 103)));
    EXPECT_FALSE(member(rgb(104, 100, 100)));
    uint32_t p = rgb(100, 100, 100);
    // The pixel is both input and output: the colour is read from the low 24 bits and the mask
    // value is written over the top byte. Each later call therefore starts from a newly set pixel.
    wand_mask_value(&p);
    EXPECT_EQ(p, rgb(100, 100, 100)); // fully selected: top byte 0, colour kept
    // Style 2 deselects a full member.
    g_magic_wand.sel_style = 2;
    // The style was changed by plain assignment with no setter, and the next call already follows
    // it, so it is read when the value is worked out.
    p = rgb(100, 100, 100);
    wand_mask_value(&p);
    EXPECT_EQ(p >> 24, 0xffu);
    // Feather 255: every cell becomes a full member.
    g_magic_wand.sel_style = 0;
    // The feather changes after the colour was marked and membership follows without marking
    // again.
    set_wand_feather(255 << 16);
    EXPECT_TRUE(member(rgb(255, 0, 255)));
    EXPECT_TRUE(member(rgb(0, 255, 7)));
    // A middle feather grades the values: a colour far along red is less selected than a near one.
    set_wand_feather(240 << 16);
    // Both colours keep the sample's green and blue, so the red distance alone differs: 110 is in
    // cell 27, two from the sample's 25, and 130 is in cell 32, seven away.
    uint32_t near = rgb(110, 100, 100), far = rgb(130, 100, 100);
    wand_mask_value(&near);
    wand_mask_value(&far);
    // A smaller top byte means more selected. The far colour must also stay below 0xff, or the
    // test would be comparing a member with a colour outside the set.
    EXPECT_LT(near >> 24, far >> 24);
    EXPECT_LT(far >> 24, 0xffu);
}

// A row is one string of bits, highest bit of each byte first, and a positive count moves bits to
// the right across byte borders. The three bytes here read 10000001 01000010 00000001. The scratch
// buffer is as long as the row, and the source row is const, so each call starts from the same
// bits.
TEST_F(WandSets, BitRowsRotateAndShift) {
    const uint8_t row[3] = {0x81, 0x42, 0x01};
    uint8_t out[3], scratch[3];
    // A whole turn of the 24 bits.
    for (int k : {24, -24, 48}) {
        rotate_bit_row(row, out, scratch, 3, k);
        EXPECT_EQ(std::memcmp(out, row, 3), 0) << k;
    }
    // One step right gives 01000000 10100001 00000000: the last bit of the first byte enters the
    // second, and a zero enters at the front.
    shift_bit_row(row, out, scratch, 3, 1);
    EXPECT_EQ(out[0], 0x40);
    EXPECT_EQ(out[1], 0xA1);
    EXPECT_EQ(out[2], 0x00); // the last bit is lost
    rotate_bit_row(row, out, scratch, 3, 1);
    EXPECT_EQ(out[0], 0xC0); // the last bit comes in at the start
    // One step left carries the leading 1 round to the end: 00000010 10000100 00000011.
    rotate_bit_row(row, out, scratch, 3, -1);
    EXPECT_EQ(out[0], 0x02);
    EXPECT_EQ(out[2], 0x03);
}

// In a layer the top byte acts as transparency, with 0 opaque. Black at 0x80 takes 128 / 255 of
// white, which gives 128 in each channel. Where there is transparency, just the low 24 bits of the
// result are compared.
TEST_F(WandSets, LayerColoursAreComparedOverWhite) {
    EXPECT_EQ(wand_over_white(0x00102030u), 0x00102030u);
    // Fully transparent: white.
    EXPECT_EQ(wand_over_white(0xff000000u) & 0x00ffffffu, 0x00ffffffu);
    // Half transparent black: middle grey.
    EXPECT_EQ(wand_over_white(0x80000000u) & 0x00ffffffu, rgb(128, 128, 128));
}

// A document: white with a red block and a blue block, the tile library of its own.
class MagicWand : public WandSets {
  protected:
    // The base settings come first, and the current canvas is put aside before it is replaced so
    // that TearDown can restore it. The tile library and its temp file are opened before the
    // canvas whose pixels are written below.
    void SetUp() override {
        WandSets::SetUp();
        kept_.keep(current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("magic_wand"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        doc_ = new_canvas(kHeight, kWidth, nullptr, kWhite, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        // Rect runs top, left, bottom, right, with bottom and right exclusive. Red covers columns
        // 10 to 39 of rows 10 to 29, and blue columns 50 to 69 of rows 12 to 39.
        fill(Rect{10, 10, 30, 40}, kRed);
        fill(Rect{12, 50, 40, 70}, kBlue);
        scripts_.start("magic_wand");
    }
    // The undo lists belong to the canvas, so they are dropped while it still exists. The global
    // is cleared before the canvas is disposed of, so it does not point at a dead one, and the
    // kept value returns after that.
    void TearDown() override {
        scripts_.stop();
        discard_undo_lists(doc_);
        current_canvas = nullptr;
        dispose_picture(doc_);
        reset_undo_pool_for_testing();
        kept_.put_back();
        WandSets::TearDown();
    }
    IPictureDatabase* plane() { return slot_database(doc_->image_plane); }
    // Writes the rectangle row by row with the mask byte at 0xff, so the filled pixels start out
    // unselected.
    void fill(Rect r, uint32_t colour) {
        std::vector<uint32_t> row(static_cast<size_t>(r.right - r.left), colour | 0xff000000u);
        for (int y = r.top; y < r.bottom; ++y)
            plane()->pb_put(static_cast<short>(y), r.left, static_cast<short>(row.size()), row.data());
    }
    // Copies the whole canvas row by row, so pixel (x, y) is at y * kWidth + x. The mask byte
    // comes along with the colour, and comparing two copies compares both.
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out(static_cast<size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y)
            plane()->pb_get(static_cast<short>(y), 0, kWidth, &out[static_cast<size_t>(y * kWidth)]);
        return out;
    }
    // Gives 0 for fully selected up to 0xff for unselected. The whole canvas is read for one byte,
    // which is cheap enough at 80 by 48.
    uint32_t mask_at(int x, int y) { return pixels()[static_cast<size_t>(y * kWidth + x)] >> 24; }
    // Compiles the text into a stored script and plays it; whether every token played.
    bool run(const std::string& text) {
        // A negative number means the text did not compile. The && then skips the play, so a false
        // result can mean either a failed compile or a refused token.
        const int16_t id = scripts_.compile(text);
        return id >= 0 && scripts_.play(id);
    }
    // The refused-click rows write these sizes out as 80 and 48, the first column and row outside,
    // so they must change along with these.
    static constexpr int16_t kHeight = 48, kWidth = 80;
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(MagicWand, EveryCommandCompilesPrintsCompilesBackAndPlays) {
    struct row {
        const char* line;
        const char* printed;
    } const rows[] = {
        // Values beyond the ranges are clamped as they compile.
        {"magic_wand_options tolerance 900 feather 0 antialias 7 sel_style 5",
         "magic_wand_options tolerance 255 feather 0 antialias 3 sel_style 2"},
        {"magic_wand_options tolerance 12 feather 3 antialias 2 sel_style 1",
         "magic_wand_options tolerance 12 feather 3 antialias 2 sel_style 1"},
        {"magic_wand_down h 20 v 15", "magic_wand_down h 20 v 15"},
    };
    // The rows share settings and canvas, and their order counts: the second row's options
    // overwrite the first's, and the click in the third plays with those. The checks after the
    // loop depend on it.
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const int16_t id = scripts_.compile(std::string(r.line) + "\n");
        ASSERT_GE(id, 0);
        const auto bytes = scripts_.bytes_of(id);
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(r.printed), std::string::npos) << printed;
        // The printed text is compiled as a script of its own. Equal bytes then show that printing
        // loses nothing, including for the row whose values were clamped on the way in.
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), bytes);
        EXPECT_TRUE(scripts_.play(id));
    }
    // The options took effect, and the click selected the red block.
    EXPECT_EQ(g_magic_wand.tolerance, 12 << 16);
    EXPECT_EQ(g_magic_wand.color_feather, 3 << 16);
    // The token's one antialias value carries two flags. The 2 just played switches contiguous on
    // and leaves antialias off, and 3, the largest allowed, sets both.
    EXPECT_EQ(g_magic_wand.antialias, 0);
    EXPECT_EQ(g_magic_wand.contiguous, 1);
    EXPECT_EQ(g_magic_wand.sel_style, 1);
    // Style 1 adds to the mask there was. Nothing was selected before this click, so the 0 at this
    // pixel comes from it.
    EXPECT_EQ(mask_at(20, 15), 0u);
    EXPECT_TRUE(canvas_has_selection(doc_));
}

// Opened in the script list, the options token lists its four values under their names, at their places in
// the token and with their ranges; the click lists none.
TEST_F(MagicWand, TheOptionsDescribeTheirValuesByName) {
    // The script is compiled, both its tokens are marked as opened directly in the bytes, and the
    // result is stored under another number and described. This goes through the same description
    // rows as a script list would show.
    const int16_t id = scripts_.compile("magic_wand_options tolerance 12 feather 3 antialias 2 sel_style 1\n"
                                        "magic_wand_down h 20 v 15\n");
    ASSERT_GE(id, 0);
    auto bytes = scripts_.bytes_of(id);
    // The flag belongs to a 16-bit word at offset 2 of the token, stored high byte first, so its
    // upper half is set in byte 2.
    bytes[2] |= uint8_t(token_row_opened >> 8);
    // Bytes 4 to 7 hold the token's length, highest byte first. As the tokens follow one another,
    // this is also where the second one starts. It is checked against the buffer size before it is
    // used as an index.
    const size_t first_length =
        size_t(bytes[4]) << 24 | size_t(bytes[5]) << 16 | size_t(bytes[6]) << 8 | bytes[7];
    ASSERT_LT(first_length, bytes.size());
    bytes[first_length + 2] |= uint8_t(token_row_opened >> 8);
    // The parameter names come from the program's resources, as in the program.
    const int16_t program_resources =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GT(program_resources, 0);
    // The earlier state is remembered rather than assumed to be off, and it is put back before the
    // rows are checked.
    const bool silenced = alerts_silenced();
    set_alerts_silenced(true);
    // The edited bytes go under the next number, so the compiled script stays as it was.
    const int16_t stored = static_cast<int16_t>(id + 1);
    ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, stored, bytes));
    const std::vector<param_description> described = stored_scripts::described_rows(stored);
    set_alerts_silenced(silenced);
    close_resource_file(program_resources);
    // The offsets follow from the layout: 8 bytes of header, two 4-byte values at 8 and 12, then
    // two 2-byte values at 16 and 18. The long ranges carry their limits in low and high, up to
    // 0xff0000, which is 255 in 16.16. The short ones carry their maximum in ref2 and leave low
    // and high at 0.
    struct value {
        const char* name;
        int16_t kind;
        int32_t offset; // from the token's start
        int16_t ref2;   // a short range's maximum
        int32_t low, high;
    } const values[] = {
        {"tolerance", param_kind_long_range, 8, 0, 0, 0xff0000},
        {"feather", param_kind_long_range, 12, 0, 0, 0xff0000},
        {"antialias", param_kind_short_range, 16, 3, 0, 0},
        {"sel_style", param_kind_short_range, 18, 2, 0, 0},
    };
    // Six rows: the options command, its four values and the click command. The size is asserted
    // because the loop below indexes by it.
    ASSERT_EQ(described.size(), 1 + std::size(values) + 1);
    EXPECT_EQ(described[0].kind, param_kind_command);
    for (size_t i = 0; i < std::size(values); ++i) {
        const param_description& d = described[i + 1];
        SCOPED_TRACE(values[i].name);
        EXPECT_EQ(stored_scripts::described_name(d), values[i].name);
        EXPECT_EQ(d.kind, values[i].kind);
        // Positions are compared as distances from the first command's row, so the test does not
        // depend on where the token data begins.
        EXPECT_EQ(d.position - described[0].position, values[i].offset);
        EXPECT_EQ(d.ref2, values[i].ref2);
        EXPECT_EQ(d.low, values[i].low);
        EXPECT_EQ(d.high, values[i].high);
    }
    EXPECT_EQ(described.back().kind, param_kind_command);
}

// Each row replaces the selection left by the one before, since the style is 0. The white row
// shows it: its outside pixel (20, 15) lies in the red block that the first row had just selected.
TEST_F(MagicWand, AClickSelectsTheConnectedRegionOrEveryMatch) {
    struct row {
        const char* name;
        bool contiguous;
        int x, y;         // the click
        int in_x, in_y;   // a pixel that must be selected
        int out_x, out_y; // one that must not
        int far_x, far_y; // a pixel of the same colour elsewhere
        bool far_selected;
    } const rows[] = {
        {"red block", true, 20, 15, 39, 29, 40, 29, 5, 5, false},
        {"white around", true, 2, 2, 79, 47, 20, 15, 60, 5, true},
        {"blue, not contiguous", false, 60, 20, 50, 12, 49, 12, 0, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Smoothing and feather are off, so the mask holds just 0 or 0xff and the block edges can
        // be checked to the pixel: column 39 is the last red one and column 40 is already white.
        use_settings(0, 0, false, r.contiguous, 0);
        ASSERT_TRUE(run("magic_wand_down h " + std::to_string(r.x) + " v " + std::to_string(r.y) + "\n"));
        EXPECT_EQ(mask_at(r.in_x, r.in_y), 0u);
        EXPECT_EQ(mask_at(r.out_x, r.out_y), 0xffu);
        EXPECT_EQ(mask_at(r.far_x, r.far_y), r.far_selected ? 0u : 0xffu);
        EXPECT_TRUE(canvas_has_selection(doc_));
        EXPECT_EQ(doc_->selection_active, 1);
    }
}

TEST_F(MagicWand, AntiAliasSoftensOnlyTheEdge) {
    // The white around the blocks: the filled bounds are the whole picture, the blocks holes in it.
    use_settings(0, 0, true, true, 0);
    ASSERT_TRUE(run("magic_wand_down h 2 v 2\n"));
    EXPECT_EQ(mask_at(2, 2), 0u);         // inside stays fully selected
    EXPECT_EQ(mask_at(20, 15), 0xffu);    // the block stays unselected
    // Column 9 touches red column 10 and is itself in the selection, so smoothing must leave it
    // strictly between the two extremes.
    const uint32_t edge = mask_at(9, 15); // white, beside the block's left column
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 0xffu);
    // Pixels at the border of the filled bounds take their own row and column for the missing ones.
    EXPECT_EQ(mask_at(0, 0), 0u);
}

// Two clicks are made and one undo is played. The state to come back to is the one after the first
// click, with blue already selected, so an undo that merely cleared the mask would fail.
TEST_F(MagicWand, UndoRestoresEveryPixelAndMaskByte) {
    use_settings(0, 0, false, true, 0);
    ASSERT_TRUE(run("magic_wand_down h 60 v 20\n"));
    const auto before = pixels();
    // A second use, adding with style 1, then taken back.
    use_settings(0, 0, true, true, 1);
    ASSERT_TRUE(run("magic_wand_down h 20 v 15\n"));
    // If the second click had changed nothing, the comparison after the undo would pass without
    // testing it.
    ASSERT_NE(pixels(), before);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(), before);
}

// A valid click on blue comes first, so there is a selection and an undo entry to lose. The
// refused rows then compare everything against that state.
TEST_F(MagicWand, ARefusedClickLeavesTheSelectionAndTheUndoList) {
    use_settings(0, 0, false, true, 0);
    ASSERT_TRUE(run("magic_wand_down h 60 v 20\n"));
    const auto before = pixels();
    // The list's first entry is remembered by address. A record put in front of it by a refused
    // click would show as a different pointer.
    const list_node* newest = doc_->undo_list.next;
    struct row {
        const char* name;
        std::string line;
    } const rows[] = {
        {"column past the picture", "magic_wand_down h 80 v 20\n"},
        {"row past the picture", "magic_wand_down h 20 v 48\n"},
        {"far outside", "magic_wand_down h 100000000 v 100000000\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(run(r.line));
        EXPECT_EQ(pixels(), before);
        EXPECT_EQ(doc_->undo_list.next, newest);
        EXPECT_TRUE(canvas_has_selection(doc_));
    }
}

// Flips a few bits in a good two-token script and plays the result 200 times. A damaged script may
// play or be refused; in both cases the settings must stay in range. The settings are not reset
// between rounds, so what one round leaves is the start of the next.
TEST_F(MagicWand, DamagedTokensAreRefusedOrPlayWithoutHarm) {
    const int16_t id = scripts_.compile(
        "magic_wand_options tolerance 20 feather 10 antialias 3 sel_style 0\nmagic_wand_down h 20 v 15\n");
    ASSERT_GE(id, 0);
    const auto good = scripts_.bytes_of(id);
    // A fixed seed makes every run damage the same bits, so a failing round can be repeated.
    std::mt19937 random(36);
    for (int round = 0; round < 200; ++round) {
        auto bytes = good;
        // One to three flips. Two may hit the same bit and cancel, in which case the round plays
        // an undamaged script, which the checks also accept.
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        // The numbers 20000 to 20199 give each round a script of its own.
        const int16_t damaged = static_cast<int16_t>(20000 + round);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, damaged, bytes));
        const magic_wand_settings settings = g_magic_wand;
        const auto image = pixels();
        if (!scripts_.play(damaged)) {
            // The refused token changed nothing; tokens before it played whole.
            if (std::memcmp(&settings, &g_magic_wand, sizeof settings) != 0) {
                EXPECT_GE(g_magic_wand.tolerance, 0);
                EXPECT_LE(g_magic_wand.tolerance, 0xff0000);
            }
        }
        // Whatever played kept the settings in range.
        EXPECT_GE(g_magic_wand.tolerance, 0);
        // The limit is 255 in 16.16, the same one that the options token declares for its
        // tolerance.
        EXPECT_LE(g_magic_wand.tolerance, 0xff0000);
        EXPECT_GE(g_magic_wand.sel_style, 0);
        EXPECT_LE(g_magic_wand.sel_style, 2);
        (void)image;
    }
}

TEST_F(MagicWand, WritesAPictureOfTheSelection) {
    use_settings(32, 0, true, true, 0);
    ASSERT_TRUE(run("magic_wand_down h 20 v 15\n"));
    // The selected pixels tinted green over the picture, for a person to look at.
    const auto px = pixels();
    std::vector<uint32_t> shown(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        // The mask is turned round so that 255 means fully selected.
        const uint32_t selected = 255 - (px[i] >> 24);
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t v = (px[i] >> shift) & 0xff, tint = shift == 8 ? 255u : 0u;
            // Half of the selected amount is the weight of the tint, so the picture still shows
            // through. A fully selected white pixel has weight 127: red and blue become 255 * 128
            // / 255 = 128 and green stays 255. With weight 0 the pixel's colour comes out
            // unchanged.
            out |= ((v * (255 - selected / 2) + tint * (selected / 2)) / 255) << shift;
        }
        shown[i] = out;
    }
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/selections";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/magic_wand.png", shown.data(), kWidth, kHeight, kWidth));
}

// A recorded click is the options token, then the click token, and nothing else.
TEST_F(MagicWand, ARecordedClickWritesTheOptionsThenTheDown) {
    // The settings are program-wide, so the whole record is copied here and put back at the end.
    const magic_wand_settings kept = g_magic_wand;
    g_magic_wand.tolerance = 20 << 16;
    const int16_t id = scripts_.recorded([] { record_wand_click(); });
    const std::string printed = scripts_.printed(id);
    const size_t options = printed.find("magic_wand_options"), down = printed.find("magic_wand_down");
    ASSERT_NE(options, std::string::npos) << printed;
    ASSERT_NE(down, std::string::npos) << printed;
    EXPECT_LT(options, down);
    // One line break for each of the two tokens; a third token would add another.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
    g_magic_wand = kept;
}

// A slider's move applies the value it left in the setting (the thresholds follow), then redraws the
// slider once showing it; the binder gives each slider its setting.
TEST_F(MagicWand, ASliderMoveAppliesItsValueThenRedrawsOnce) {
    // Each row writes a value through the bound pointer, as a moved slider leaves it, then calls
    // the handler and looks at what a listener on that element heard.
    const magic_wand_settings kept = g_magic_wand;
    struct row {
        const char* name;
        int16_t element;
        int32_t* (*bind)();
        void (*moved)();
        // These are Pascal strings, whose first byte is the length: 0x12 is 18 characters and 0x16
        // is 22. If the text changes, that byte must change with it.
        const unsigned char* command;
    } rows[] = {
        {"tolerance", kElementWandTolerance, bind_wand_tolerance, wand_tolerance_slider_moved,
         reinterpret_cast<const unsigned char*>("\x12Set Wand Tolerance")},
        {"colour feather", kElementWandColorFeather, bind_wand_feather, wand_feather_slider_moved,
         reinterpret_cast<const unsigned char*>("\x16Set Wand Color Feather")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Looking the slider up by its command text must give the very address that the direct
        // binding gives, not a copy of the value.
        EXPECT_EQ(bind_wand_slider(r.command), r.bind());
        // The listener must exist before the handler runs in order to hear it, and it lasts for
        // this row alone, so the counts start afresh.
        element_listener slider(r.element);
        *r.bind() = 40 << 16;
        r.moved();
        EXPECT_EQ(slider.heard().value32, 40 << 16);
        EXPECT_EQ(slider.heard().redraw_requests, 1);
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // heard.
        ASSERT_FALSE(slider.heard().redraw_flags.empty());
        EXPECT_TRUE(slider.heard().redraw_flags.back()) << "the redraw comes last";
    }
    // Both settings are at 40 by now. One threshold counts cells, 40 / 4 = 10, and the other
    // counts down from 255 to 215.
    EXPECT_EQ(g_magic_wand.thresholds[0], 10) << "a tolerance of 40 widens by 10";
    EXPECT_EQ(g_magic_wand.thresholds[3], 255 - 40);
    // An unknown command gives null, so a caller must check before writing through the result.
    EXPECT_EQ(bind_wand_slider(reinterpret_cast<const unsigned char*>("\x04Nope")), nullptr);
    // The copy restores the plain values, and the setters then run on them so that whatever they
    // derive matches again.
    g_magic_wand = kept;
    set_wand_tolerance(kept.tolerance);
    set_wand_feather(kept.color_feather);
}

// The wand's mask against a plain reference, pixel by pixel, on a canvas crossing the tile store's seams
// (tiles of 240): shapes with holes, squares touching only at their corners (4-connected, so not joined),
// one-pixel stripes, a row the canvas's width, noise, and colours either side of the tolerance; tolerance 0
// and the most, a colour feather (interpolated mask values), every match or the connected region, the area
// rectangle's edges, and a new selection or one added to the mask there was. The reference grows
// breadth-first with the wand's own set test, then writes each marked pixel's mask value; the others keep
// their mask.
class WandMask : public WandSets {
  protected:
    void SetUp() override {
        WandSets::SetUp();
        kept_.keep(current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("wand_mask"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        doc_ = new_canvas(kHeight, kWidth, nullptr, kWhite, false);
        ASSERT_NE(doc_, nullptr);
        // With undo suspended the many large selections below leave no undo work, and TearDown
        // accordingly has no lists to discard.
        doc_->undo_suspended = 1;
        current_canvas = doc_;
        // The seed is fixed, so the noise and the mask bytes are the same in every run. The
        // generator is drawn from in pixel order; an extra draw anywhere changes all that follows.
        std::mt19937 rng(6060);
        picture_.assign(static_cast<size_t>(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Later tests overwrite earlier ones, so their order shapes the picture: the ramp
                // cuts through the ring, and the green row runs unbroken over everything.
                uint32_t c = kWhite;
                const bool ring = x >= 200 && x < 280 && y >= 200 && y < 250 &&
                                  !(x >= 220 && x < 260 && y >= 215 && y < 235);
                if (ring) c = kRed;
                if (x >= 225 && x < 235 && y >= 220 && y < 230) c = kBlue; // an island in the hole
                // The squares end at (59, 59) and start at (60, 60). They share a corner but no
                // side, so a region grown through four neighbours stays in one of them.
                if ((x >= 30 && x < 60 && y >= 30 && y < 60) || (x >= 60 && x < 90 && y >= 60 && y < 90))
                    c = kBlue;
                if (x >= 100 && x < 180 && y >= 20 && y < 120 && x % 2 == 0) c = kRed; // stripes
                // About a third of the pixels are blue, and the rest split evenly between white
                // and a near white that is 11 levels lower in red and green and 15 lower in blue.
                // A small tolerance joins the last two.
                if (x >= 10 && x < 120 && y >= 150 && y < 255)
                    c = rng() % 3 == 0 ? kBlue : rng() % 2 ? kWhite : 0x00F4F4F0;
                // The same amount comes off every channel, at most 63, so no channel borrows from
                // the next. The columns 236 to 245 lie on both sides of the seam at 240.
                if (x >= 236 && x < 246)
                    c = 0x00FFFFFF - static_cast<uint32_t>((y % 64) * 0x010101); // a ramp over a seam
                // A stripe the canvas's width, one pixel high, and a block of its colour to seed in.
                if (y == 256 || (x >= 285 && x < 295 && y >= 130 && y < 140)) c = kGreen;
                // Every pixel gets a random mask byte. A new selection must wipe these values and
                // an added one must keep them, which an even starting mask could not tell apart.
                picture_[static_cast<size_t>(y * kWidth + x)] =
                    c | (static_cast<uint32_t>(rng() % 256) << 24);
            }
        for (int y = 0; y < kHeight; ++y)
            plane()->pb_put(static_cast<short>(y), 0, kWidth, &picture_[static_cast<size_t>(y * kWidth)]);
    }
    void TearDown() override {
        // The area limit is program-wide too and would restrict the wand in later tests.
        g_wand.area_rect_on = false;
        current_canvas = nullptr;
        dispose_picture(doc_);
        kept_.put_back();
        WandSets::TearDown();
    }
    IPictureDatabase* plane() { return slot_database(doc_->image_plane); }
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out(static_cast<size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y)
            plane()->pb_get(static_cast<short>(y), 0, kWidth, &out[static_cast<size_t>(y * kWidth)]);
        return out;
    }
    // The mask the wand should leave, from the canvas as it was before the click.
    std::vector<uint32_t> expected(const std::vector<uint32_t>& before, int sx, int sy, bool contiguous,
                                   bool added, Rect area) {
        // The reference asks the wand's own set for membership, so it has to run while that set
        // still belongs to the click being checked. The callers work it out after applying the
        // wand, from pixels copied before.
        std::vector<uint8_t> marked(before.size(), 0);
        const auto inside = [&](int x, int y) {
            return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        };
        const auto joins = [&](int x, int y) {
            return inside(x, y) && !marked[static_cast<size_t>(y * kWidth + x)] &&
                   wand_color_in_set(before[static_cast<size_t>(y * kWidth + x)]);
        };
        if (contiguous) {
            // The vector serves as a queue with a moving head. The seed is marked without a test,
            // and each neighbour is marked as it is queued, so no pixel enters twice and the loop
            // ends.
            std::vector<std::pair<int, int>> queue{{sx, sy}};
            marked[static_cast<size_t>(sy * kWidth + sx)] = 1;
            for (size_t head = 0; head < queue.size(); ++head) {
                // The pair is copied out, not referenced, because emplace_back below may move the
                // vector's storage.
                const auto [x, y] = queue[head];
                for (const auto& [nx, ny] :
                     {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}})
                    if (joins(nx, ny)) {
                        marked[static_cast<size_t>(ny * kWidth + nx)] = 1;
                        queue.emplace_back(nx, ny);
                    }
            }
        } else {
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (joins(x, y)) marked[static_cast<size_t>(y * kWidth + x)] = 1;
        }
        std::vector<uint32_t> out = before;
        for (size_t i = 0; i < out.size(); ++i) {
            // A new selection first makes every pixel unselected, including those outside the
            // area. An addition skips this, so unmarked pixels keep the byte they had.
            if (!added) out[i] |= 0xff000000u;
            if (!marked[i]) continue;
            // The value is worked out on a copy, as the call overwrites its argument. Just the top
            // byte is taken from it; the colour stays that of the canvas.
            uint32_t p = before[i];
            wand_mask_value(&p);
            out[i] = (out[i] & 0x00ffffffu) | (p & 0xff000000u);
        }
        return out;
    }
    // The outline and bounds the wand left are those traced from its mask alone.
    void expect_outline_as_traced() {
        // Flattens the circular list into coordinates in list order, so two outlines compare by
        // content and sequence and not by node address. The cast relies on the list node being at
        // the start of a segment.
        const auto pieces = [](const list_node* head) {
            std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;
            for (const list_node* n = head->next; n != head; n = n->next) {
                const auto* s = reinterpret_cast<const outline_segment*>(n);
                out.emplace_back(s->x1, s->y1, s->x2, s->y2);
            }
            return out;
        };
        list_node traced{};
        list_init(&traced);
        const Rect bounds = doc_->selection_bounds;
        // The same bounds are given to the tracer as the wand stored, and it writes to a local
        // list, so the canvas's own outline is left for the comparison.
        const Rect held = rebuild_outline_from_mask(doc_->image_plane, bounds, &traced);
        EXPECT_EQ(pieces(&doc_->selection_outline), pieces(&traced));
        EXPECT_FALSE(rect_is_empty(held));
        // The traced segments belong to this function's list and are released here. The checks
        // above are EXPECTs, which do not return early, so this line is reached when they fail.
        release_outline(&traced);
    }
    // Both sizes are a little over 240, so the canvas has a seam in each direction with little to
    // compare beyond it.
    static constexpr int16_t kHeight = 260, kWidth = 300;
    canvas* doc_ = nullptr;
    std::vector<uint32_t> picture_;
    saved_globals kept_;
};

TEST_F(WandMask, EveryShapeToleranceAndStyleMatchesThePlainReference) {
    const Rect whole{0, 0, kHeight, kWidth};
    // The clicks are canvas coordinates, while the area is a Rect in top, left, bottom, right
    // order. Rect{100, 230, 255, 290} is therefore rows 100 to 254 and columns 230 to 289, with
    // the seams at 240 inside both ranges.
    const struct {
        const char* what;
        int x, y, tolerance, feather;
        bool contiguous, added, area_on;
        Rect area;
    } cases[] = {
        {"white around everything, tolerance 0", 5, 5, 0, 0, true, false, false, whole},
        {"the red ring around its hole, cut by the ramp", 205, 205, 0, 0, true, false, false, whole},
        {"the island in the hole, alone", 228, 222, 0, 0, true, false, false, whole},
        {"a corner-touching square, not its neighbour", 40, 40, 10, 0, true, false, false, whole},
        {"one stripe of many", 100, 50, 0, 0, true, false, false, whole},
        {"the gaps between the stripes join above them", 101, 50, 20, 0, true, false, false, whole},
        {"noise, near white within the tolerance", 11, 151, 24, 0, true, false, false, whole},
        {"the ramp across a seam, widened", 240, 3, 60, 0, true, false, false, whole},
        {"the most tolerance takes everything", 150, 130, 255, 0, true, false, false, whole},
        {"a feather grades the values", 240, 10, 30, 220, true, false, false, whole},
        {"every blue pixel anywhere", 45, 45, 0, 0, false, false, false, whole},
        {"every near-white pixel, feathered: graded values side by side", 5, 5, 0, 235, false, false, false,
         whole},
        {"every match, added to the mask there was", 11, 151, 16, 0, false, true, false, whole},
        {"inside an area crossing seams", 238, 238, 30, 0, true, false, true, Rect{100, 230, 255, 290}},
        {"every match inside an area", 45, 45, 0, 230, false, true, true, Rect{33, 35, 247, 250}},
    };
    // The canvas is not refilled between cases. The mask left by one case is what the next starts
    // from, and it is what an added selection builds on, so moving a case changes its neighbours'
    // input.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Antialias stays off, since the reference has no smoothing step.
        use_settings(c.tolerance, c.feather, false, c.contiguous, c.added ? 1 : 0);
        g_wand.area_rect_on = c.area_on;
        g_wand.area_rect = c.area;
        const std::vector<uint32_t> before = pixels();
        // The wand is driven below the script commands: the settings are in place, the seed colour
        // is taken at the click, the flag is set by hand, and then the wand is applied.
        sample_wand_seed(doc_, c.x, c.y);
        g_wand.sampled = true;
        ASSERT_TRUE(apply_magic_wand(false));
        const std::vector<uint32_t> want =
            expected(before, c.x, c.y, c.contiguous, c.added, c.area_on ? c.area : whole);
        expect_outline_as_traced();
        const std::vector<uint32_t> got = pixels();
        // At most five wrong pixels are reported, enough to place a fault without printing up to
        // 78000. The index splits back into column and row: 72245 is column 245 of row 240.
        int wrong = 0;
        for (size_t i = 0; i < got.size() && wrong < 5; ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << std::hex << " is 0x" << got[i]
                              << ", not 0x" << want[i];
                ++wrong;
            }
    }
}

// A new selection's edge smoothing skips the rows its fill found fully selected; an addition to a mask
// with nothing selected reads every row instead. Both must give the same mask, pixel for pixel, and the
// outline of what the smoothing left (a whole selected row between unselected ones ends outside).
TEST_F(WandMask, AnAntialiasedNewSelectionEqualsOneAddedToAnEmptyMask) {
    // Each case runs twice from the same colours, first as an addition to a cleared mask and then
    // as a new selection over the random one. The two results must be equal. The whole-row case
    // matches by colour, so a click in the green block also takes row 256, whose neighbours above
    // and below stay out.
    const Rect whole{0, 0, kHeight, kWidth};
    const struct {
        const char* what;
        int x, y, tolerance, feather;
        bool contiguous, area_on;
        Rect area;
    } cases[] = {
        {"white around everything: whole rows selected", 5, 5, 0, 0, true, false, whole},
        {"the red ring and its hole", 205, 205, 0, 0, true, false, whole},
        {"one stripe, one pixel wide", 100, 50, 0, 0, true, false, whole},
        {"noise within the tolerance", 11, 151, 24, 0, true, false, whole},
        {"a feather grades the values", 240, 10, 30, 220, true, false, whole},
        {"every near-white pixel", 5, 5, 10, 0, false, false, whole},
        {"a whole row selected, smoothed from both sides", 290, 135, 0, 0, false, false, whole},
        {"the ring inside an area crossing a seam", 205, 205, 0, 0, true, true, Rect{190, 195, 255, 290}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_wand.area_rect_on = c.area_on;
        g_wand.area_rect = c.area;
        for (int y = 0; y < kHeight; ++y) {
            std::vector<uint32_t> row(&picture_[static_cast<size_t>(y * kWidth)],
                                      &picture_[static_cast<size_t>((y + 1) * kWidth)]);
            // Setting the top byte of every pixel to 0xff gives the empty mask that the first run
            // adds to.
            for (uint32_t& p : row)
                p |= 0xff000000u;
            plane()->pb_put(static_cast<short>(y), 0, kWidth, row.data());
        }
        use_settings(c.tolerance, c.feather, true, c.contiguous, 1);
        sample_wand_seed(doc_, c.x, c.y);
        g_wand.sampled = true;
        ASSERT_TRUE(apply_magic_wand(false));
        const std::vector<uint32_t> added = pixels();
        // The original pixels go back, random mask bytes included, so the second run also has to
        // get rid of an old mask.
        for (int y = 0; y < kHeight; ++y)
            plane()->pb_put(static_cast<short>(y), 0, kWidth, &picture_[static_cast<size_t>(y * kWidth)]);
        use_settings(c.tolerance, c.feather, true, c.contiguous, 0);
        // The seed is taken again because both the settings and the canvas were written since the
        // first run.
        sample_wand_seed(doc_, c.x, c.y);
        g_wand.sampled = true;
        ASSERT_TRUE(apply_magic_wand(false));
        expect_outline_as_traced();
        const std::vector<uint32_t> replaced = pixels();
        int wrong = 0;
        for (size_t i = 0; i < added.size() && wrong < 5; ++i)
            if (added[i] != replaced[i]) {
                ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << std::hex << " is 0x"
                              << replaced[i] << ", not 0x" << added[i];
                ++wrong;
            }
        // Without at least one partly selected pixel the two runs could agree while no smoothing
        // had taken place.
        EXPECT_NE(std::count_if(added.begin(), added.end(),
                                [](uint32_t p) { return (p >> 24) != 0 && (p >> 24) != 0xff; }),
                  0)
            << "the edge is smoothed";
    }
}

// On a watercolour layer the wand tests the layer's colours over white and writes the canvas mask where
// the layer lies: layers placed off the tile and byte grids, reaching past the canvas's edges.
TEST_F(WandMask, AWatercolourLayerSelectsByItsColoursOverWhiteWhereItLies) {
    // The origin places the layer on the canvas, and the click is in the layer's own coordinates.
    // In the first case the click (5, 5) lands on canvas pixel (42, 28). The second layer starts
    // at column -21 and ends past row 260, the height of the canvas.
    const struct {
        const char* what;
        int16_t origin_h, origin_v, height, width;
        int x, y, tolerance;
        bool contiguous, antialias;
    } cases[] = {
        {"inside the canvas, off the grids, across a seam", 37, 23, 150, 250, 5, 5, 0, true, false},
        {"past the left and bottom edges", -21, 131, 150, 290, 60, 20, 24, true, true},
        {"past the right edge, every match", 101, -7, 100, 260, 3, 30, 0, false, false},
        {"every match near white", 101, 50, 200, 180, 3, 30, 40, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        picture* layer = new_picture(c.height, c.width, 0xff000000u);
        ASSERT_NE(layer, nullptr);
        layer->kind = picture_kind_water_color;
        layer->origin_h = c.origin_h;
        layer->origin_v = c.origin_v;
        // The paint is sampled from the test picture with steps of 3 across and 7 down, wrapping
        // round, which breaks its shapes into small pieces. The random top bytes come along and
        // act here as transparency.
        std::vector<uint32_t> paint(static_cast<size_t>(c.width * c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                paint[static_cast<size_t>(y * c.width + x)] =
                    picture_[static_cast<size_t>(((y * 7) % kHeight) * kWidth + (x * 3) % kWidth)];
        for (int y = 0; y < c.height; ++y)
            slot_database(layer->image_plane)
                ->pb_put(static_cast<short>(y), 0, c.width, &paint[static_cast<size_t>(y * c.width)]);
        // Making the layer current is what turns the wand to its colours. The mask is still read
        // from and written to the canvas.
        doc_->current_layer = layer;
        use_settings(c.tolerance, 0, c.antialias, c.contiguous, 0);
        const std::vector<uint32_t> before = pixels();
        sample_wand_seed(layer, c.x, c.y);
        g_wand.sampled = true;
        ASSERT_TRUE(apply_magic_wand(false));
        // The plain reference has no smoothing, so the antialiased case is checked by its outline
        // alone.
        if (!c.antialias) {
            // The layer's pixels over white that join, by the plain breadth-first growth.
            std::vector<uint8_t> marked(paint.size(), 0);
            const auto joins = [&](int x, int y) {
                // Growth is limited by the layer's edges, not the canvas's, so a region may
                // connect through pixels that lie outside the canvas.
                return x >= 0 && y >= 0 && x < c.width && y < c.height &&
                       !marked[static_cast<size_t>(y * c.width + x)] &&
                       wand_color_in_set(wand_over_white(paint[static_cast<size_t>(y * c.width + x)]));
            };
            if (c.contiguous) {
                std::vector<std::pair<int, int>> queue{{c.x, c.y}};
                marked[static_cast<size_t>(c.y * c.width + c.x)] = 1;
                for (size_t head = 0; head < queue.size(); ++head) {
                    const auto [x, y] = queue[head];
                    for (const auto& [nx, ny] :
                         {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}})
                        if (joins(nx, ny)) {
                            marked[static_cast<size_t>(ny * c.width + nx)] = 1;
                            queue.emplace_back(nx, ny);
                        }
                }
            } else {
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x)
                        if (joins(x, y)) marked[static_cast<size_t>(y * c.width + x)] = 1;
            }
            std::vector<uint32_t> want = before;
            for (uint32_t& p : want)
                p |= 0xff000000u;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const int cx = x + c.origin_h, cy = y + c.origin_v;
                    // Parts of the layer outside the canvas have no mask to write. With the origin
                    // at -21, layer column 20 falls on canvas column -1 and is skipped, and column
                    // 21 is the first to count.
                    if (!marked[static_cast<size_t>(y * c.width + x)] || cx < 0 || cy < 0 || cx >= kWidth ||
                        cy >= kHeight)
                        continue;
                    // The mask value is worked out from the colour over white, the same one that
                    // was tested for membership, and not from the raw paint.
                    uint32_t v = wand_over_white(paint[static_cast<size_t>(y * c.width + x)]);
                    wand_mask_value(&v);
                    uint32_t& p = want[static_cast<size_t>(cy * kWidth + cx)];
                    p = (p & 0x00ffffffu) | (v & 0xff000000u);
                }
            const std::vector<uint32_t> got = pixels();
            int wrong = 0;
            for (size_t i = 0; i < got.size() && wrong < 5; ++i)
                if (got[i] != want[i]) {
                    ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << std::hex << " is 0x"
                                  << got[i] << ", not 0x" << want[i];
                    ++wrong;
                }
        }
        expect_outline_as_traced();
        // The canvas lets go of the layer before it is disposed of, so TearDown does not meet a
        // dangling pointer.
        doc_->current_layer = nullptr;
        dispose_picture(layer);
    }
}

TEST(WandBitmaps, ClearZerosTheBlockAndFreeGivesNull) {
    auto* bitmap = reinterpret_cast<wand_bitmap*>(alloc_ptr_clear(sizeof(wand_bitmap)));
    ASSERT_NE(bitmap, nullptr);
    bitmap->size = 37;
    // The record and its data block are two allocations, and size has to match the block, since
    // clearing goes by it.
    bitmap->data = reinterpret_cast<uint8_t*>(alloc_ptr(bitmap->size));
    // A nonzero filling makes the clearing visible, and 37 is no multiple of 4 or 8, so a clear
    // that worked in whole words would leave bytes behind.
    std::memset(bitmap->data, 0xAB, 37);
    clear_wand_bitmap(bitmap);
    EXPECT_EQ(std::count(bitmap->data, bitmap->data + 37, 0), 37);
    clear_wand_bitmap(nullptr);
    // The null result lets a caller free and reset its pointer in one assignment. The record must
    // not be used after this line.
    EXPECT_EQ(free_wand_bitmap(bitmap), nullptr);
    EXPECT_EQ(free_wand_bitmap(nullptr), nullptr);
    // A cleared record has size 0 and a null data pointer; both calls must cope with that as well
    // as with a null record.
    auto* empty = reinterpret_cast<wand_bitmap*>(alloc_ptr_clear(sizeof(wand_bitmap)));
    clear_wand_bitmap(empty);
    EXPECT_EQ(free_wand_bitmap(empty), nullptr) << "a record without a block";
}

} // namespace
