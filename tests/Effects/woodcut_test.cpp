// The woodcut: the engine per pixel against the steps made directly with the passes (black, colour, both),
// a flat picture staying flat, the top bytes kept; the colour match's ties and the swatch layout; the
// token compiled, printed, compiled back, described and played, damaged and refused tokens changing
// nothing; damaged presets refused; the dialog driven by injected input (a slider, a swatch, a preset
// saved into a test user folder's support file and loaded back, the main file untouched), OK giving the
// engine's result in one undo step, Cancel changing nothing, Last Effect repeating it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "CommandRegistry/menu_item_record.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/effect_preview.h"
#include "Effects/effect_runner.h"
#include "Effects/woodcut.h"
#include "Effects/woodcut_command.h"
#include "Effects/woodcut_dialog.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "PixelPasses/float_blur.h"
#include "PixelPasses/row_passes.h"
#include "PixelPasses/smoothing_drivers.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/undo_apply.h"
#include "effect_document_hash.h"
#include "effect_run_fixture.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace woodcut_test {

constexpr int16_t kRows = 40, kColumns = 48;

uint32_t fixture_pixel(int x, int y) {
    // Light and dark bands with colour: the black ink finds shapes, the colour table several colours.
    const int band = ((x / 8) + (y / 10)) % 3;
    const uint32_t r = band == 0 ? 230 : band == 1 ? 40 : 140;
    const uint32_t g = uint32_t((x * 5 + y * 3) % 256), b = uint32_t(255 - (x * 4) % 256);
    return uint32_t((x + 2 * y) % 7) << 24 | r << 16 | g << 8 | b;
}

class Woodcut : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("woodcut")); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("woodcut"));
        kept_params_ = woodcut_params;
        woodcut_params = woodcut_parameters{};
        c_ = make_document();
        ASSERT_NE(c_, nullptr);
        base_ = effect_hash::hash_of(c_);
    }
    void TearDown() override {
        dialog_answers::clear();
        dispose_test_canvas(c_);
        woodcut_params = kept_params_;
        stop_effects();
    }
    static canvas* make_document(uint32_t (*pixel)(int, int) = fixture_pixel) {
        canvas* c = new_canvas(kRows, kColumns, nullptr, 0x00FFFFFF, false);
        if (c == nullptr) return nullptr;
        current_canvas = c;
        std::vector<uint32_t> row(kColumns);
        for (int16_t y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x)
                row[size_t(x)] = pixel(x, y);
            slot_database(c->image_plane)->pb_put(y, 0, kColumns, row.data());
        }
        return c;
    }
    static std::vector<uint32_t> pixels(picture* c) {
        std::vector<uint32_t> out(size_t(kRows) * kColumns);
        for (int16_t y = 0; y < kRows; ++y)
            slot_database(c->image_plane)->pb_get(y, 0, kColumns, out.data() + size_t(y) * kColumns);
        return out;
    }
    void menu_run(void (*answer)(WindowPtr)) {
        dialog_answers::when_shown(530, answer);
        menu_item_record record{1, 0, 0, 0};
        command_handler handler = command_handler_of_guid(woodcut_effect.guid);
        ASSERT_NE(handler, nullptr);
        handler(&record);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        dialog_answers::clear();
    }

    canvas* c_ = nullptr;
    uint64_t base_ = 0;
    woodcut_parameters kept_params_;
};

// The engine's steps made directly with the passes on a copy of the picture: the colour copy blurred, the
// black field made, then each pixel combined as the effect says, its top byte kept.
std::vector<uint32_t> reference_woodcut(const woodcut_parameters& p, uint32_t (*pixel)(int, int)) {
    canvas* const current = current_canvas;
    canvas* c = new_canvas(kRows, kColumns, nullptr, 0x00FFFFFF, false);
    std::vector<uint32_t> row(kColumns);
    for (int16_t y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x)
            row[size_t(x)] = pixel(x, y);
        slot_database(c->image_plane)->pb_put(y, 0, kColumns, row.data());
    }
    const Rect area{0, 0, kRows, kColumns};
    picture_database colour{}, scratch{}, kept{};
    EXPECT_TRUE(make_plane_slot(colour, c, kRows, kColumns, 0xff000000u, tdt_pixels, 0, 0));
    EXPECT_TRUE(make_plane_slot(scratch, c, kRows, kColumns, 0xff000000u, tdt_pixels, 0, 0));
    EXPECT_TRUE(make_plane_slot(kept, c, kRows, kColumns, 0xff000000u, tdt_pixels, 0, 0));
    copy_database_rect(acquire_database_ref(c->image_plane), acquire_database_ref(colour), &area, nullptr, 0);
    smoothing_pass_context sc;
    smoothing_context_init(&sc);
    soften_pixels(&sc, c, acquire_database_ref(colour), acquire_database_ref(scratch), &area, p.color_edge,
                  nullptr, 1);
    smoothing_context_free(&sc);
    picture_database field = acquire_database_ref(c->image_plane);
    pixels_to_luminance_rect(acquire_database_ref(field), &area);
    blur_context bc;
    blur_context_init(&bc);
    blur_high_pass(&bc, acquire_database_ref(field), acquire_database_ref(scratch),
                   acquire_database_ref(kept), &area, p.black_edge, 1.0f, nullptr);
    blur_context_free(&bc);
    const float low = 0.2f * p.heaviness + 0.275f;
    for (int i = 0; i < p.erosion_time; ++i) {
        blur_context_init(&bc);
        blur_picture(&bc, acquire_database_ref(field), acquire_database_ref(scratch), &area, p.erosion_edge,
                     nullptr);
        blur_context_free(&bc);
        stretch_float_rect(acquire_database_ref(field), &area, low, low + 0.25f);
    }
    // Cells the high pass left at the threshold (flat areas) print by their own tone.
    std::vector<uint32_t> cells(kColumns);
    for (int16_t y = 0; y < kRows; ++y) {
        slot_database(field)->pb_get(y, 0, kColumns, cells.data());
        for (int x = 0; x < kColumns; ++x) {
            float f;
            std::memcpy(&f, &cells[size_t(x)], sizeof f);
            if (std::fabs(f - 0.5f) > 1.0f / 4096.0f) continue;
            f = woodcut_pixel_is_light(pixel(x, y)) ? 1.0f : 0.0f;
            std::memcpy(&cells[size_t(x)], &f, sizeof f);
        }
        slot_database(field)->pb_put(y, 0, kColumns, cells.data());
    }
    threshold_coverage_to_grey_rect(acquire_database_ref(field), &area, 0.5f);
    std::vector<uint32_t> out(size_t(kRows) * kColumns), blurred(kColumns), black(kColumns);
    for (int16_t y = 0; y < kRows; ++y) {
        slot_database(colour)->pb_get(y, 0, kColumns, blurred.data());
        slot_database(field)->pb_get(y, 0, kColumns, black.data());
        for (int x = 0; x < kColumns; ++x) {
            // The nearest match colour, the first of equals.
            int best = 0;
            int32_t best_d = INT32_MAX;
            for (int e = 0; e < p.n_colors; ++e) {
                const uint32_t m = p.match_colors[e], q = blurred[size_t(x)];
                const int32_t dr = int32_t((m >> 16) & 0xff) - int32_t((q >> 16) & 0xff),
                              dg = int32_t((m >> 8) & 0xff) - int32_t((q >> 8) & 0xff),
                              db = int32_t(m & 0xff) - int32_t(q & 0xff);
                if (dr * dr + dg * dg + db * db < best_d) best_d = dr * dr + dg * dg + db * db, best = e;
            }
            const uint32_t f = p.fill_colors[best] & 0xffffff, g = black[size_t(x)] & 0xff;
            uint32_t v = 0;
            if (p.output_black && p.output_color)
                v = ((((f >> 16) & 0xff) * g) >> 8) << 16 | ((((f >> 8) & 0xff) * g) >> 8) << 8 |
                    ((f & 0xff) * g) >> 8;
            else if (p.output_color)
                v = f;
            else
                v = g * 0x010101u;
            out[size_t(y) * kColumns + size_t(x)] = (pixel(x, y) & 0xff000000u) | v;
        }
    }
    release_database_ref(field);
    release_database_ref(colour);
    release_database_ref(scratch);
    release_database_ref(kept);
    dispose_test_canvas(c);
    current_canvas = current;
    return out;
}

woodcut_parameters four_colours(uint8_t black, uint8_t colour) {
    woodcut_parameters p;
    p.output_black = black;
    p.output_color = colour;
    p.color_source = woodcut_keep_tables;
    p.n_colors = 4;
    p.black_edge = 12.0f;
    p.erosion_time = 2;
    const uint32_t match[] = {0xE08080, 0x204060, 0x8C8CC0, 0x80FF10};
    const uint32_t fill[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::memcpy(p.match_colors, match, sizeof match);
    std::memcpy(p.fill_colors, fill, sizeof fill);
    return p;
}

TEST_F(Woodcut, TheEngineMatchesTheStepsMadeDirectlyPerPixel) {
    struct row {
        const char* name;
        uint8_t black, colour;
    };
    for (const row& r : {row{"black only", 1, 0}, row{"colour only", 0, 1}, row{"both", 1, 1}}) {
        SCOPED_TRACE(r.name);
        canvas* c = make_document();
        ASSERT_NE(c, nullptr);
        const woodcut_parameters p = four_colours(r.black, r.colour);
        ASSERT_TRUE(woodcut_render(p, c, Rect{0, 0, kRows, kColumns}, false, false));
        const std::vector<uint32_t> got = pixels(c), want = reference_woodcut(p, fixture_pixel);
        int differing = 0;
        for (size_t i = 0; i < got.size(); ++i)
            differing += got[i] != want[i];
        EXPECT_EQ(differing, 0);
        // The canvas's selection bytes are kept on every path.
        for (int16_t y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                ASSERT_EQ(got[size_t(y) * kColumns + size_t(x)] >> 24, fixture_pixel(x, y) >> 24);
            }
        }
        // Both inks: no channel above 254 (255 x 255 >> 8).
        if (r.black && r.colour) {
            for (uint32_t v : got) {
                ASSERT_LE((v >> 16) & 0xff, 254u);
            }
        }
        dispose_test_canvas(c);
    }
    current_canvas = c_;
}

// Each block a run asks for refused in turn, on every path: a run that cannot have one fails and leaves
// the picture as it was (a preview leaves it so in any case); one that goes on gives the whole result.
TEST_F(Woodcut, ARefusedBlockFailsTheRunAndLeavesThePicture) {
    const Rect whole{0, 0, kRows, kColumns};
    for (const auto& [black, colour] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        const woodcut_parameters p = four_colours(uint8_t(black), uint8_t(colour));
        const std::vector<uint32_t> before = pixels(c_);
        const std::vector<uint32_t> want = reference_woodcut(p, fixture_pixel);
        for (const bool preview : {false, true}) {
            int failed = 0;
            for (int32_t n = 1; n < 40; ++n) {
                SCOPED_TRACE(std::to_string(black) + std::to_string(colour) + (preview ? " preview " : " ") +
                             std::to_string(n));
                canvas* c = make_document();
                ASSERT_NE(c, nullptr);
                set_memory_fail_countdown(n);
                const bool ran = woodcut_render(p, c, whole, false, preview);
                set_memory_fail_countdown(0);
                failed += ran ? 0 : 1;
                EXPECT_EQ(pixels(c), ran && !preview ? want : before);
                dispose_test_canvas(c);
            }
            EXPECT_GE(failed, 5);
        }
    }
    current_canvas = c_;
}

TEST_F(Woodcut, AFlatPictureStaysFlatAndAPreviewChangesNothing) {
    canvas* flat = make_document([](int, int) { return 0x00708090u; });
    ASSERT_NE(flat, nullptr);
    woodcut_parameters p = four_colours(1, 1);
    ASSERT_TRUE(woodcut_render(p, flat, Rect{0, 0, kRows, kColumns}, false, false));
    const std::vector<uint32_t> out = pixels(flat);
    for (uint32_t v : out) {
        ASSERT_EQ(v, out[0]);
    }
    dispose_test_canvas(flat);
    current_canvas = c_;
    // Without an open preview a preview run renders nowhere and gives the picture back as it was.
    ASSERT_TRUE(woodcut_render(p, c_, Rect{0, 0, kRows, kColumns}, false, true));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
}

// The black ink alone: a dark bar on white paper prints as ink, the paper near it and far from it as
// paper; pictures of one tone print by that tone, light ones as paper, dark ones as ink.
TEST_F(Woodcut, PaperFarFromAnyShapeStaysWhiteAndDarkFlatsPrintAsInk) {
    woodcut_parameters p = four_colours(1, 0);
    const struct {
        const char* what;
        uint32_t (*pixel)(int, int);
        int x, y;
        uint32_t want; // the printed grey there
    } rows[] = {
        {"the bar", [](int x, int) { return x >= 20 && x < 30 ? 0x00202020u : 0x00FFFFFFu; }, 25, 10,
         0x000000},
        {"paper far from the bar", [](int x, int) { return x >= 20 && x < 30 ? 0x00202020u : 0x00FFFFFFu; },
         kColumns - 2, kRows - 2, 0xFFFFFF},
        {"a light flat", [](int, int) { return 0x00C0C0C0u; }, 10, 10, 0xFFFFFF},
        {"a dark flat", [](int, int) { return 0x00303030u; }, 10, 10, 0x000000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        canvas* c = make_document(r.pixel);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(woodcut_render(p, c, Rect{0, 0, kRows, kColumns}, false, false));
        const std::vector<uint32_t> got = pixels(c);
        EXPECT_EQ(got[size_t(r.y) * kColumns + size_t(r.x)] & 0xFFFFFFu, r.want);
        dispose_test_canvas(c);
    }
    current_canvas = c_;
}

TEST_F(Woodcut, MatchesTakeTheLowerIndexOnTiesAndTheCacheChangesNoResult) {
    const uint32_t match[] = {0x000000, 0x101010, 0x303030};
    const uint32_t fill[] = {0x0000AA, 0x00BB00, 0xCC0000};
    uint32_t row[] = {0xFF080808, 0x12101010, 0x00202020, 0x00080808, 0x00101010, 0x00282828, 0x00FFFFFF};
    woodcut_match_cache cache;
    map_row_to_fill_colors(row, 7, match, fill, 3, cache);
    // 0x080808 lies as near 0 as 0x10: the first wins; the top bytes stay.
    const uint32_t want[] = {0xFF0000AA, 0x1200BB00, 0x0000BB00, 0x000000AA,
                             0x0000BB00, 0x00CC0000, 0x00CC0000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(row[i], want[i]) << i;
}

TEST_F(Woodcut, SwatchesOfAHundredPixelsForSixteenColours) {
    const woodcut_swatch_layout l = woodcut_swatches_for(100, 100, 16);
    EXPECT_EQ(l.size - 1, 23);
    EXPECT_EQ(l.pitch, 25);
    EXPECT_EQ(l.columns, 4);
    EXPECT_EQ(l.rows, 4);
    const woodcut_swatch_layout one = woodcut_swatches_for(260, 50, 256);
    EXPECT_GE(int(one.columns) * one.rows, 256);
}

const char* const kTwoColours =
    "woodcut black_edge 12.00000 erosion_time 2 erosion_edge  2.00000 heaviness  0.50000 "
    "color_source 2 n_colors 2 color_edge  3.00000 output_black 1 output_color 1\n"
    "  match_color red 224 green 128 blue 128\n"
    "  match_color red 32 green 64 blue 96\n"
    "  fill_color red 255 green 0 blue 0\n"
    "  fill_color red 0 green 255 blue 0\n"
    "end_woodcut\n";

TEST_F(Woodcut, LinesCompilePrintCompileBackAndDescribe) {
    struct line_case {
        const char* name;
        std::string line;
        bool compiles;
        std::string printed_part; // what the printed text holds
    };
    const std::string head =
        "woodcut black_edge 12 erosion_time 2 erosion_edge 2 heaviness 0.5 color_source 2 ";
    const line_case cases[] = {
        {"two colours", kTwoColours, true, "n_colors 2"},
        {"no colours held to one",
         head + "n_colors 0 color_edge 3 output_black 1 output_color 1\n"
                "  match_color red 1 green 2 blue 3\n  fill_color red 4 green 5 blue 6\n"
                "end_woodcut\n",
         true, "n_colors 1"},
        {"heaviness held to 1",
         "woodcut black_edge 12 erosion_time 2 erosion_edge 2 heaviness 2.5 color_source 2 n_colors 1 "
         "color_edge 3 "
         "output_black 1 output_color 0\n  match_color red 1 green 2 blue 3\n  fill_color red 4 green 5 blue "
         "6\n"
         "end_woodcut\n",
         true, "heaviness  1.00000"},
        {"a colour line missing",
         head + "n_colors 2 color_edge 3 output_black 1 output_color 1\n"
                "  match_color red 1 green 2 blue 3\n  fill_color red 4 green 5 blue 6\n"
                "end_woodcut\n",
         false, ""},
        {"no end line",
         head + "n_colors 1 color_edge 3 output_black 1 output_color 1\n"
                "  match_color red 1 green 2 blue 3\n  fill_color red 4 green 5 blue 6\n",
         false, ""},
        {"a colour past 255 held to it",
         head + "n_colors 1 color_edge 3 output_black 1 output_color 1\n"
                "  match_color red 1 green 256 blue 3\n  fill_color red 4 green 5 "
                "blue 6\nend_woodcut\n",
         true, "match_color red 1 green 255 blue 3"},
        {"more on the end line",
         head + "n_colors 1 color_edge 3 output_black 1 output_color 1\n"
                "  match_color red 1 green 2 blue 3\n  fill_color red 4 green 5 blue 6\n"
                "end_woodcut now\n",
         false, ""},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t id = scripts_.compile(c.line);
        if (!c.compiles) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(c.printed_part), std::string::npos) << printed;
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0) << printed;
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
        EXPECT_EQ(scripts_.printed(again), printed);
    }
    const int16_t id = scripts_.compile(kTwoColours);
    EXPECT_EQ(scripts_.printed(id), kTwoColours);
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    ASSERT_EQ(token.size(), size_t(woodcut_token_length(2)));
    token[2] |= uint8_t(token_row_opened >> 8);
    constexpr int16_t kOpened = 9340;
    stored_scripts::store_raw(scripts_.ref, kOpened, token);
    const std::vector<param_description> rows = stored_scripts::described_rows(kOpened);
    stored_scripts::remove_stored(scripts_.ref, kOpened);
    // Nine fixed values and two of each table, each colour a 32-bit value without limits.
    ASSERT_EQ(rows.size(), size_t(1 + 9 + 4));
    const int16_t kinds[] = {param_kind_fixed_range, param_kind_fixed_range, param_kind_fixed_range,
                             param_kind_fixed_range, param_kind_int_range,   param_kind_int_range,
                             param_kind_choice,      param_kind_short,       param_kind_short,
                             param_kind_color,       param_kind_color,       param_kind_color,
                             param_kind_color};
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_FALSE(stored_scripts::described_name(rows[i]).empty())
            << stored_scripts::described_line(rows[i]);
        EXPECT_EQ(rows[i].kind, kinds[i - 1]) << stored_scripts::described_line(rows[i]);
    }
}

TEST_F(Woodcut, APlayedTokenGivesTheEnginesResultAndUndoesInOneStep) {
    const int16_t id = scripts_.compile(kTwoColours);
    ASSERT_GE(id, 0);
    const size_t steps = undo_step_count(c_);
    bool played = false;
    const int16_t recorded = scripts_.recorded([&] { played = scripts_.play(id); });
    EXPECT_TRUE(played);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "a play records its token again";
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    woodcut_parameters p = four_colours(1, 1);
    p.n_colors = 2;
    p.fill_colors[0] = 0xFF0000;
    p.fill_colors[1] = 0x00FF00;
    p.match_colors[1] = 0x204060;
    EXPECT_EQ(pixels(c_), reference_woodcut(p, fixture_pixel));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
}

void put_be16(std::vector<uint8_t>& b, size_t at, int16_t v) {
    b[at] = uint8_t(uint16_t(v) >> 8);
    b[at + 1] = uint8_t(v);
}

TEST_F(Woodcut, DamagedAndRefusedTokensChangeNothing) {
    const int16_t id = scripts_.compile(kTwoColours);
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> good = scripts_.bytes_of(id);
    struct bad {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<bad> cases;
    for (size_t n = 8; n < good.size(); ++n)
        cases.push_back(
            {"cut at " + std::to_string(n), std::vector<uint8_t>(good.begin(), good.begin() + long(n))});
    // The colour count at offset 8 + 16 + 2.
    for (int16_t n : {int16_t(0), int16_t(-1), int16_t(257), int16_t(3)}) {
        std::vector<uint8_t> b = good;
        put_be16(b, 26, n);
        cases.push_back({"n_colors " + std::to_string(n), b});
    }
    {
        std::vector<uint8_t> b = good;
        b[8] = 0x7f, b[9] = 0xc0, b[10] = 0, b[11] = 0; // black_edge not a number
        cases.push_back({"a real that is no number", b});
    }
    constexpr int16_t kRaw = 9341;
    for (const bad& c : cases) {
        SCOPED_TRACE(c.name);
        stored_scripts::store_raw(scripts_.ref, kRaw, c.bytes);
        const size_t steps = undo_step_count(c_);
        const woodcut_parameters before = woodcut_params;
        const int16_t recorded = scripts_.recorded([&] { EXPECT_FALSE(scripts_.play(kRaw)); });
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), base_);
        EXPECT_EQ(std::memcmp(&before, &woodcut_params, sizeof before), 0);
        stored_scripts::remove_stored(scripts_.ref, kRaw);
    }
}

// A pass that cannot have its buffers fails the run part-way: the command's step goes with what was
// written, and nothing is recorded or kept.
TEST_F(Woodcut, ARunWhosePassFailsLeavesNoStepAndNoToken) {
    const float_field_passes installed = float_field_pass_hooks();
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        float_field_passes broken = installed;
        if (failing == 0)
            broken.soften_colors = [](picture*, picture_database a, picture_database b, const Rect*, float,
                                      field_pass_progress) {
                release_database_ref(a);
                release_database_ref(b);
                return false;
            };
        if (failing == 1)
            broken.high_pass = [](picture_database a, picture_database b, picture_database c, const Rect*,
                                  float, float, field_pass_progress) {
                release_database_ref(a);
                release_database_ref(b);
                release_database_ref(c);
                return false;
            };
        if (failing == 2)
            broken.blur = [](picture_database a, picture_database b, const Rect*, float,
                             field_pass_progress) {
                release_database_ref(a);
                release_database_ref(b);
                return false;
            };
        set_float_field_passes(broken);
        const int16_t id = scripts_.compile(kTwoColours);
        ASSERT_GE(id, 0);
        const size_t steps = undo_step_count(c_);
        const woodcut_parameters before = woodcut_params;
        const int16_t recorded = scripts_.recorded([&] { EXPECT_FALSE(scripts_.play(id)); });
        set_float_field_passes(installed);
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), base_);
        EXPECT_EQ(std::memcmp(&before, &woodcut_params, sizeof before), 0);
    }
}

// Each block the menu run asks for refused in turn until the dialog shows all six sliders again after
// having shown without some, the dialog cancelled whenever it shows: a slider that cannot be made says memory
// was short and ends the dialog as Cancel; no refusal changes the picture or leaves a step.
struct slider_check {
    bool shown = false, all_sliders = false;
};
slider_check g_slider_check;

TEST_F(Woodcut, ASliderThatCannotBeMadeSaysMemoryIsShortAndCancels) {
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/woodcut_messages.rsr";
    command_handler handler = command_handler_of_guid(woodcut_effect.guid);
    ASSERT_NE(handler, nullptr);
    const size_t steps = undo_step_count(c_);
    int short_of_sliders = 0;
    for (int32_t n = 1; n < 300 && !(short_of_sliders > 0 && g_slider_check.all_sliders); ++n) {
        SCOPED_TRACE(n);
        g_slider_check = slider_check{};
        const int shown = numbered_messages::shown_by(strings, [&] {
            dialog_answers::when_shown(530, [](WindowPtr dialog) {
                // A made slider's item is drawn by the same procedure as the swatches' item 17.
                int16_t count = 0;
                const dialog_item_entry* items = get_dialog_item_list(dialog, &count);
                g_slider_check.shown = true;
                g_slider_check.all_sliders = items != nullptr && count >= 17;
                for (int16_t item : {9, 10, 11, 12, 15, 16})
                    g_slider_check.all_sliders =
                        g_slider_check.all_sliders && items[item - 1].procedure == items[16].procedure;
                dialog_input::click_item(dialog, 2);
            });
            menu_item_record record{1, 0, 0, 0};
            set_memory_fail_countdown(n);
            handler(&record);
            set_memory_fail_countdown(0);
            dialog_answers::clear();
        });
        EXPECT_TRUE(shown == 0 || shown == message_out_of_memory) << shown;
        if (g_slider_check.shown && !g_slider_check.all_sliders) {
            ++short_of_sliders;
            EXPECT_EQ(shown, message_out_of_memory);
        }
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), base_);
    }
    EXPECT_TRUE(g_slider_check.all_sliders);
    EXPECT_GE(short_of_sliders, 6);
}

TEST_F(Woodcut, DamagedPresetsAreRefused) {
    woodcut_parameters p = four_colours(1, 1);
    uint8_t good[kWoodcutPresetSize];
    write_woodcut_preset(p, good);
    woodcut_parameters read;
    ASSERT_TRUE(read_woodcut_preset(good, kWoodcutPresetSize, &read));
    EXPECT_EQ(read.black_edge, p.black_edge);
    EXPECT_EQ(read.n_colors, p.n_colors);
    for (int32_t n = 0; n < kWoodcutPresetSize + 2; ++n) {
        if (n == kWoodcutPresetSize) continue;
        std::vector<uint8_t> cut(good, good + std::min<int32_t>(n, kWoodcutPresetSize));
        cut.resize(size_t(n), 0);
        woodcut_parameters q = woodcut_params;
        EXPECT_FALSE(read_woodcut_preset(cut.data(), n, &q)) << n;
        EXPECT_EQ(std::memcmp(&q, &woodcut_params, sizeof q), 0);
    }
    uint8_t nan[kWoodcutPresetSize];
    std::memcpy(nan, good, sizeof nan);
    const float bad = std::nanf("");
    std::memcpy(nan + 16, &bad, 4);
    EXPECT_FALSE(read_woodcut_preset(nan, kWoodcutPresetSize, &read));
}

// The dialog as a user drives it.
struct dialog_seen {
    WindowPtr dialog = nullptr;
    std::vector<uint32_t> opened, changed;
    bool named = false;
    std::string png;
};
dialog_seen g_seen;

std::vector<uint32_t> preview_now(WindowPtr dialog) {
    dialog_input::draw_pending_updates();
    const std::vector<uint32_t> all = window_png::window_content(dialog);
    Rect frame{};
    get_window_bounds(dialog, window_bounds_content, &frame);
    const int width = frame.right - frame.left;
    const Rect box = dialog_item_box(dialog, 3);
    std::vector<uint32_t> out;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (size_t(y * width + x) < all.size()) out.push_back(all[size_t(y * width + x)]);
    return out;
}

void click_slider(WindowPtr dialog, int16_t item, int dx) {
    Point at = dialog_input::item_centre(dialog, item);
    at.h = int16_t(at.h + dx);
    dialog_input::click_at(dialog, at);
}

// The first swatch's centre.
Point first_swatch(WindowPtr dialog) {
    const Rect box = dialog_item_box(dialog, 17);
    const woodcut_swatch_layout l = woodcut_swatches_for(
        int16_t(box.right - box.left), int16_t(box.bottom - box.top), woodcut_params.n_colors);
    return Point{int16_t(box.top + 1 + l.size / 2), int16_t(box.left + 1 + l.size / 2)};
}

// A press on one swatch dragged to another selects each on the way: the one it is released on gives the
// primary colour its fill colour.
TEST_F(Woodcut, ADragOverTheSwatchesSelectsTheOneItEndsOn) {
    woodcut_params = four_colours(1, 1);
    set_primary_and_secondary_colors(0x00123456u, 0);
    menu_run([](WindowPtr dialog) {
        const Rect box = dialog_item_box(dialog, 17);
        const woodcut_swatch_layout l =
            woodcut_swatches_for(int16_t(box.right - box.left), int16_t(box.bottom - box.top), 4);
        auto centre = [&](int k) {
            return Point{int16_t(box.top + 1 + (k / l.columns) * l.pitch + l.size / 2),
                         int16_t(box.left + 1 + (k % l.columns) * l.pitch + l.size / 2)};
        };
        const POINT a = dialog_input::screen_point(dialog, centre(0));
        const POINT b = dialog_input::screen_point(dialog, centre(2));
        display::inject_mouse_move(a.x, a.y, 0, 0);
        display::inject_mouse_down(a.x, a.y, display::button_left, 0);
        display::inject_mouse_move((a.x + b.x) / 2, (a.y + b.y) / 2, display::button_left, 0);
        display::inject_mouse_move(b.x, b.y, display::button_left, 0);
        display::inject_mouse_up(b.x, b.y, display::button_left, 0);
        dialog_input::click_item(dialog, 2);
    });
    EXPECT_EQ(primary_color(), 0x0000FFu) << std::hex << primary_color();
}

TEST_F(Woodcut, TheDialogGivesTheEnginesResultAndKeepsPresetsInTheUserSupportFile) {
    set_resource_converter(swap_resource_by_type, resource_type_table);
    // The user folder's support file: a copy of the shipped one, opened for writing.
    const std::string shipped = std::string(GESSARY_BUILD_DIR) + "/Support/Support.rsr";
    const std::string main_file = std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr";
    const std::string folder = scripts_.dir + "/user";
    std::filesystem::create_directories(folder);
    const std::string user = folder + "/Support.rsr";
    std::filesystem::copy_file(shipped, user, std::filesystem::copy_options::overwrite_existing);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> main_before = bytes(main_file), shipped_before = bytes(shipped);
    const int16_t support = open_resource_file_path(user, fsRdWrPerm);
    ASSERT_GE(support, 0);
    ContentsManager::Instance()->supportFile.SetRefNum(support, false);

    g_seen = dialog_seen{};
    set_primary_and_secondary_colors(0x00336699u, 0);
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([&] {
        // A slider follows the mouse to where the injected input last left it: the one slider click is the
        // last mouse input, given once the name dialog has been answered.
        menu_run([](WindowPtr dialog) {
            g_seen.dialog = dialog;
            g_seen.opened = preview_now(dialog);
            dialog_input::click_item(dialog, 7); // Output Black off
            dialog_input::click_at(dialog, first_swatch(dialog));
            dialog_input::click_item(dialog, 6); // Save Preset...
            dialog_answers::when_shown(539, [](WindowPtr name) {
                g_seen.named = true;
                g_seen.changed = preview_now(g_seen.dialog);
                hide_window(name);
                dialog_input::draw_pending_updates();
                g_seen.png = window_png::write_window(g_seen.dialog, "effects", "dialog-woodcut.png");
                show_window(name);
                for (int i = 0; i < 8; ++i)
                    dialog_input::press_key(VK_BACK, 8);
                dialog_input::type_text("mine");
                dialog_input::press_return();
                dialog_input::click_item(g_seen.dialog, 7); // Output Black on again
                click_slider(g_seen.dialog, 16, 30);        // colour edge up
                dialog_input::press_return();               // OK in the woodcut dialog
            });
        });
    });
    EXPECT_TRUE(g_seen.named);
    EXPECT_FALSE(g_seen.png.empty());
    ASSERT_FALSE(g_seen.opened.empty());
    EXPECT_NE(g_seen.changed, g_seen.opened) << "the preview follows the check box";
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    // The swatch picked gave its fill colour to the primary colour.
    EXPECT_EQ(woodcut_params.selected_swatch, 0);
    EXPECT_EQ(primary_color(), woodcut_params.fill_colors[0]);
    EXPECT_EQ(woodcut_params.output_black, 1);
    EXPECT_GT(woodcut_params.color_edge, 3.0f);
    // OK gave the engine's result: the recorded token played on a copy gives the same pixels.
    const uint64_t by_dialog = effect_hash::hash_of(c_);
    EXPECT_NE(by_dialog, base_);
    canvas* copy = make_document();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(scripts_.play(recorded)) << scripts_.printed(recorded);
    EXPECT_EQ(effect_hash::hash_of(copy), by_dialog);
    dispose_test_canvas(copy);
    current_canvas = c_;
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);

    // The preset went into the user's support file, and loads back as saved.
    woodcut_parameters loaded;
    loaded.black_edge = 99;
    ASSERT_TRUE(load_woodcut_preset(reinterpret_cast<const unsigned char*>("\x04mine"), &loaded));
    // Saved as the dialog stood then: black ink off, the colour edge not yet moved.
    EXPECT_FLOAT_EQ(loaded.black_edge, woodcut_params.black_edge);
    EXPECT_FLOAT_EQ(loaded.color_edge, 3.0f);
    EXPECT_EQ(loaded.output_black, 0);
    ASSERT_TRUE(load_woodcut_preset(reinterpret_cast<const unsigned char*>("\x0f"
                                                                           "Classic Woodcut"),
                                    &loaded));
    EXPECT_FLOAT_EQ(loaded.black_edge, 40.0f);

    // A damaged preset in the support file (short of its 24 bytes) loads as nothing.
    {
        const int16_t previous = get_current_resource_file();
        set_current_resource_file(support);
        Handle shortened = NewHandleClear(10);
        ASSERT_NE(shortened, nullptr);
        AddResource(shortened, kWoodcutPresetType, 4000, reinterpret_cast<const unsigned char*>("\x05short"));
        write_resource(shortened);
        detach_resource(shortened);
        free_handle(shortened);
        set_current_resource_file(previous);
        woodcut_parameters untouched = woodcut_params, kept_now = woodcut_params;
        EXPECT_FALSE(load_woodcut_preset(reinterpret_cast<const unsigned char*>("\x05short"), &untouched));
        EXPECT_EQ(std::memcmp(&untouched, &kept_now, sizeof untouched), 0);
    }

    // Last Effect opens the dialog on the kept values; OK gives the same picture again.
    remember_last_effect(woodcut_effect.guid);
    woodcut_params.color_source = woodcut_keep_tables; // the same tables, so the same picture
    dialog_answers::when_shown(530, [](WindowPtr) { dialog_input::press_return(); });
    menu_item_record record{1, 0, 0, 0};
    run_last_effect(&record);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    dialog_answers::clear();
    EXPECT_EQ(effect_hash::hash_of(c_), by_dialog);
    ASSERT_TRUE(perform_undo(false));

    // A preset chosen from the pop-up sets the sliders; Cancel then puts every value back.
    const woodcut_parameters kept = woodcut_params;
    set_primary_and_secondary_colors(0x00123456u, 0);
    const int16_t cancelled = scripts_.recorded([&] {
        menu_run([](WindowPtr dialog) {
            dialog_input::pick_popup_row(dialog, 5, 3); // "Colour Print"
            // Command-click in the preview picks the swatch nearest the pixel there.
            dialog_input::click_at(dialog, dialog_input::item_centre(dialog, 3), display::modifier_control);
            click_slider(dialog, 12, 20);
            // Cancel by its button: an Escape typed ahead would stop the colour table the preset makes.
            dialog_input::click_item(dialog, 2);
        });
    });
    EXPECT_TRUE(scripts_.bytes_of(cancelled).empty());
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
    EXPECT_EQ(std::memcmp(&kept, &woodcut_params, sizeof kept), 0);
    // The picked swatch's colour stays the primary colour: Cancel puts back the parameters, not the colours.
    bool a_fill_colour = false;
    for (int16_t i = 0; i < kept.n_colors; ++i)
        a_fill_colour = a_fill_colour || primary_color() == kept.fill_colors[i];
    EXPECT_TRUE(a_fill_colour) << std::hex << primary_color();

    ContentsManager::Instance()->supportFile.SetRefNum(-1, false);
    close_resource_file(support);
    set_resource_converter(nullptr, nullptr);
    EXPECT_EQ(bytes(main_file), main_before) << "the main resource file is never written";
    EXPECT_EQ(bytes(shipped), shipped_before);
}

} // namespace woodcut_test
