// Apply Surface Texture as a command: its two script commands compiled, printed, compiled back and
// described; played tokens giving the engine's result in one undo step (the older form recording the
// newer one, the short older token of the newer command, the softened engine for soften above 0); damaged
// and refused tokens changing nothing; the dialog driven by injected input (sliders, a light added and
// aimed on the sphere, one deleted, the primary colour taken by the current light), OK giving the engine's
// result in one undo step, Last Effect opening on the kept values, Cancel putting everything back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "CommandRegistry/menu_item_record.h"
#include "Controls/dialog_items.h"
#include "Effects/effect_runner.h"
#include "Effects/surface_texture.h"
#include "Effects/surface_texture_command.h"
#include "Effects/surface_texture_dialog.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "effect_document_hash.h"
#include "effect_run_fixture.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/engine_test_setup.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace surface_texture_command_test {

// Small enough for a pixel-for-pixel comparison after each run, yet several cells of
// fixture_pixel's green pattern wide and high.
constexpr int16_t kRows = 40, kColumns = 48;

// Four patterns that differ per channel, so a shifted row or a swapped channel shows up in a
// comparison. Red and blue are ramps that wrap at 256, green alternates between 50 and 200 in
// cells of 6 by 5 pixels, and the top byte runs from 0 to 4. At x 6, y 0 the top byte is 1, red
// 54, green 200 and blue 231, giving 0x0136C8E7.
uint32_t fixture_pixel(int x, int y) {
    const uint32_t r = uint32_t((x * 9 + y * 3) % 256), g = uint32_t(((x / 6 + y / 5) % 2) * 150 + 50),
                   b = uint32_t(255 - (x * 4 + y * 2) % 256);
    return uint32_t((x + 3 * y) % 5) << 24 | r << 16 | g << 8 | b;
}

// The padding inside the numbers matters: one test prints the compiled token and expects this text
// back character for character. The values are also repeated as a surface_texture_run in the
// playing test, so a change here must be made there too.
const std::string kTwoLights =
    "new_apply_surface_texture using 2 amount 150 picture 1638 shine 2457 zscale  0.00000 exposure  1.200 "
    "nlights 2 refl 0 soften  0.0 inv 0\n"
    "light brightness  1.100 conc 5 dir_x -0.500 dir_y  0.500 dir_z  0.707 red  1.000 green  0.900 blue  "
    "0.800\n"
    "light brightness  0.600 conc 9 dir_x  0.600 dir_y -0.300 dir_z  0.742 red  0.200 green  0.400 blue  "
    "1.000\n"
    "end_apply_surface_texture\n";

// Gives each test its own small picture, with its hash in base_, and puts the program-wide surface
// texture settings back afterwards. The tests compare three ways of running the effect, from a
// token, from the dialog and straight from the engine, and take the picture back to base_ by undo
// in between.
class SurfaceTextureCommand : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("surface_texture_command"));
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("surface_texture"));
        ASSERT_TRUE(ensure_default_paper_grain());
        // Taken before a test installs a run of its own, since the kept run is shared by the whole
        // program; TearDown installs this copy again.
        surface_texture_run_now(&kept_run_);
        c_ = make_document();
        ASSERT_NE(c_, nullptr);
        base_ = effect_hash::hash_of(c_);
    }
    void TearDown() override {
        // Cleared here as well because a failed assertion in menu_run returns before its own
        // clear, and the answer would then wait for the next test's dialog.
        dialog_answers::clear();
        dispose_test_canvas(c_);
        (void)install_surface_texture_run(kept_run_);
        stop_effects();
    }
    // Besides building the picture it makes it the current one, and nothing here puts the former
    // one back. A caller that needs the former current canvas must save it first, as engine_result
    // does.
    static canvas* make_document() {
        canvas* c = new_canvas(kRows, kColumns, nullptr, 0x00FFFFFF, false);
        if (c == nullptr) return nullptr;
        current_canvas = c;
        std::vector<uint32_t> row(kColumns);
        for (int16_t y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x)
                row[size_t(x)] = fixture_pixel(x, y);
            slot_database(c->image_plane)->pb_put(y, 0, kColumns, row.data());
        }
        return c;
    }
    // Row after row without padding, so pixel (x, y) is at y * kColumns + x. The size is the
    // fixture's, so it suits only pictures from make_document.
    static std::vector<uint32_t> pixels(picture* c) {
        std::vector<uint32_t> out(size_t(kRows) * kColumns);
        for (int16_t y = 0; y < kRows; ++y)
            slot_database(c->image_plane)->pb_get(y, 0, kColumns, out.data() + size_t(y) * kColumns);
        return out;
    }
    // The engine run directly on a fresh copy of the fixture with the run's parameters.
    static std::vector<uint32_t> engine_result(const surface_texture_run& run) {
        // Saved because make_document makes the copy current; it is put back before the return, so
        // the test goes on with its own picture.
        canvas* const current = current_canvas;
        canvas* copy = make_document();
        // The render calls below are given the amount, source, zscale, soften and inv, but neither
        // the lights nor the exposure, so the whole run has to be installed first. It stays
        // installed after the return.
        EXPECT_TRUE(install_surface_texture_run(run));
        const surface_texture_params& p = run.values;
        const Rect all{0, 0, kRows, kColumns};
        // The same choice the command is expected to make: soften above 0 goes to the softening
        // engine, 0 to the plain one.
        const float mean = p.soften > 0
                               ? soft_surface_texture_render(copy, all, p.amount, p.using_source, false,
                                                             false, &p.zscale, p.soften, p.inv != 0)
                               : surface_texture_render(copy, all, p.amount, p.using_source, false, false,
                                                        &p.zscale, p.inv != 0);
        EXPECT_NE(mean, 0);
        std::vector<uint32_t> out = pixels(copy);
        dispose_test_canvas(copy);
        current_canvas = current;
        return out;
    }
    // Runs the effect through its registered command handler, with the answer called once the
    // dialog is up. The answer is a plain function pointer, so a lambda passed here can't capture;
    // what it needs or finds out goes through g_seen. The check on unanswered makes a dialog that
    // did not open a failure.
    void menu_run(void (*answer)(WindowPtr)) {
        dialog_answers::when_shown(kSurfaceTextureDialog, answer);
        menu_item_record record{1, 0, 0, 0};
        command_handler handler = command_handler_of_guid(surface_texture_effect.guid);
        ASSERT_NE(handler, nullptr);
        handler(&record);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        dialog_answers::clear();
    }
    // The run the token's bytes hold, read back through the command's own print and compile.
    surface_texture_run now() const {
        // A copy as of this call, so a later run or an installed one does not change what the test
        // holds.
        surface_texture_run r;
        surface_texture_run_now(&r);
        return r;
    }

    canvas* c_ = nullptr;
    uint64_t base_ = 0;
    surface_texture_run kept_run_;
};

size_t described_values(pictest::layer_scripts& scripts, const std::vector<uint8_t>& bytes) {
    // A copy is marked, since the caller goes on comparing its own bytes with the token as
    // compiled.
    std::vector<uint8_t> token = bytes;
    // The token's words are stored high byte first, so a flag in the upper half of its 16-bit word
    // is set through byte 2, shifted down by 8.
    token[2] |= uint8_t(token_row_opened >> 8);
    constexpr int16_t kOpened = 9350;
    stored_scripts::store_raw(scripts.ref, kOpened, token);
    const std::vector<param_description> rows = stored_scripts::described_rows(kOpened);
    stored_scripts::remove_stored(scripts.ref, kOpened);
    // Row 0 is left out here and in the count below: the rows after it are the values. 25 rows for
    // a token of two lights therefore give 24.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_FALSE(stored_scripts::described_name(rows[i]).empty())
            << stored_scripts::described_line(rows[i]);
    return rows.empty() ? 0 : rows.size() - 1;
}

TEST_F(SurfaceTextureCommand, LinesCompilePrintCompileBackAndDescribe) {
    struct line_case {
        const char* name;
        std::string line;
        // When false, only the refusal is checked, and the three expectations after it are not
        // read.
        bool compiles;
        std::string printed_part; // what the printed text holds
        size_t described;         // values the opened token describes
        size_t length;            // the token's bytes
    };
    // The lengths follow from the token's layout: 34 bytes up to the lights, then 30 for each
    // light, so two lights make 94. The described values go the same way, 8 for the run and 8 for
    // each light, 24 in all.
    const line_case cases[] = {
        {"two lights", kTwoLights, true, "nlights 2 refl 0 soften  0.0 inv 0", 8 + 2 * 8, 34 + 2 * 30},
        {"softened and inverted",
         "new_apply_surface_texture using 1 amount 80 picture 100 shine 4000 zscale  2.50000 exposure  0.500 "
         "nlights 1 refl 2048 soften 12.5 inv 1\nlight brightness -0.500 conc 0 dir_x  0.000 dir_y  0.000 "
         "dir_z  "
         "1.000 red  0.000 green  0.000 blue  0.000\nend_apply_surface_texture\n",
         true, "refl 2048 soften 12.5 inv 1", 16, 34 + 30},
        // The line is written in full, refl, soften and inv 0, but the reader reports the missing keyword.
        {"the older line without refl, soften and inv",
         "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1 nlights "
         "1\n"
         "light brightness 1 conc 5 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue "
         "1\nend_apply_surface_texture\n",
         false, "", 0, 0},
        {"the older command", "apply_surface_texture amount 50 light_direction 2 using 2\n", true,
         "apply_surface_texture amount 50 light_direction 2 using 2\n", 4, 16},
        {"the older command, shiny", "apply_surface_texture amount 50 light_direction 7 using 1 shiny\n",
         true, "using 1 shiny\n", 4, 16},
        {"no lights",
         "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1 "
         "nlights 0 refl 0 soften 0 inv 0\nend_apply_surface_texture\n",
         false, "", 0, 0},
        {"21 lights",
         "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1 "
         "nlights 21 refl 0 soften 0 inv 0\nend_apply_surface_texture\n",
         false, "", 0, 0},
        {"a light line missing",
         "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1 nlights 2 "
         "refl 0 "
         "soften 0 inv 0\nlight brightness 1 conc 5 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\n"
         "end_apply_surface_texture\n",
         false, "", 0, 0},
        {"more on a light line",
         "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1 nlights 1 "
         "refl 0 "
         "soften 0 inv 0\nlight brightness 1 conc 5 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1 more\n"
         "end_apply_surface_texture\n",
         false, "", 0, 0},
        {"softening past 50",
         "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1 nlights 1 "
         "refl 0 "
         "soften 51 inv 0\nlight brightness 1 conc 5 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\n"
         "end_apply_surface_texture\n",
         false, "", 0, 0},
        {"the older command, a word after it",
         "apply_surface_texture amount 50 light_direction 2 using 2 glossy\n", false, "", 0, 0},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t id = scripts_.compile(c.line);
        if (!c.compiles) {
            // A refused line gives a negative id, so there is no token to look at.
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> bytes = scripts_.bytes_of(id);
        EXPECT_EQ(bytes.size(), c.length);
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(c.printed_part), std::string::npos) << printed;
        // Printing rounds the numbers to a few decimals. Compiling the printed text must still
        // give the same bytes and the same text again, or a script would drift each time it was
        // saved and read.
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0) << printed;
        EXPECT_EQ(scripts_.bytes_of(again), bytes);
        EXPECT_EQ(scripts_.printed(again), printed);
        EXPECT_EQ(described_values(scripts_, bytes), c.described);
    }
    EXPECT_EQ(scripts_.printed(scripts_.compile(kTwoLights)), kTwoLights);
}

// Writes in the token's byte order, high byte first, over bytes that must already exist: nothing
// is inserted and the range is not checked. A count of -1 is written as FF FF.
void put_be16(std::vector<uint8_t>& b, size_t at, int16_t v) {
    b[at] = uint8_t(uint16_t(v) >> 8);
    b[at + 1] = uint8_t(v);
}
// The shift goes 24, 16, 8, 0, so a length of 86 is written as 00 00 00 56.
void put_be32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

TEST_F(SurfaceTextureCommand, PlayedTokensGiveTheEnginesResultInOneUndoStep) {
    // The newer line's light set, as the engine takes it.
    surface_texture_run two;
    // These are the values of kTwoLights, written by hand and not read from the compiled token, so
    // that a mistake in the compiler can't make both sides of the comparison wrong alike.
    two.values = surface_texture_params{2, 150, 1638, 2457, 0, 0, 0, 0};
    two.exposure = 1.2f;
    two.light_count = 2;
    two.lights[0] = surface_light{0, 5, 1.1f, -0.5f, 0.5f, 0.707f, 1.0f, 0.9f, 0.8f};
    two.lights[1] = surface_light{0, 9, 0.6f, 0.6f, -0.3f, 0.742f, 0.2f, 0.4f, 1.0f};
    surface_texture_run softened = two;
    // soften is held as fixed point with 16 bits of fraction: 2.5 * 65536 is 163840, or 0x28000.
    softened.values.soften = 0x28000; // 2.5
    softened.values.inv = 1;
    // The older command's direction 2: a light along +x, 45 degrees up.
    surface_texture_run old = two;
    // The older line carries only the amount, a direction and the source. The other values here,
    // the shine, the exposure and the single light, are what the command has to fill in itself.
    old.values = surface_texture_params{2, 60, 1, 2457, 0, 0, 0, 1.0f};
    old.exposure = 1.0f;
    old.light_count = 1;
    old.lights[0] = surface_light{0, 5, 1.15f, 0.7071067f, 0.0f, 0.70710665f, 1, 1, 1};

    // The short older form of the newer token: no refl, soften or inv.
    const std::vector<uint8_t> long_form = scripts_.bytes_of(scripts_.compile(kTwoLights));
    // nlights is the word at 24, so bytes 0 to 25 are kept. refl, soften and inv take up bytes 26
    // to 33 and are left out, and the lights follow straight after.
    std::vector<uint8_t> short_form(long_form.begin(), long_form.begin() + 26);
    short_form.insert(short_form.end(), long_form.begin() + 34, long_form.end());
    // The token states its own size at byte 4. With 8 bytes gone it must say 86 and no longer 94
    // to be taken as a complete short token.
    put_be32(short_form, 4, uint32_t(short_form.size()));

    // Either line or bytes is filled. An empty line is what sends the loop to the stored bytes,
    // and as points to one of the runs above, which outlive the loop.
    struct play_case {
        const char* name;
        std::string line;              // compiled, or
        std::vector<uint8_t> bytes;    // played as stored
        const surface_texture_run* as; // what the engine gets
    };
    const play_case cases[] = {
        {"two lights", kTwoLights, {}, &two},
        {"softened and inverted",
         "new_apply_surface_texture using 2 amount 150 picture 1638 shine 2457 zscale  0.00000 exposure  "
         "1.200 "
         "nlights 2 refl 0 soften  2.5 inv 1\n"
         "light brightness  1.100 conc 5 dir_x -0.500 dir_y  0.500 dir_z  0.707 red  1.000 green  0.900 blue "
         " "
         "0.800\n"
         "light brightness  0.600 conc 9 dir_x  0.600 dir_y -0.300 dir_z  0.742 red  0.200 green  0.400 blue "
         " "
         "1.000\nend_apply_surface_texture\n",
         {},
         &softened},
        {"the older command's direction 2",
         "apply_surface_texture amount 60 light_direction 2 using 2\n",
         {},
         &old},
        {"the short older token", "", short_form, &two},
    };
    constexpr int16_t kRaw = 9351;
    for (const play_case& k : cases) {
        SCOPED_TRACE(k.name);
        int16_t id = kRaw;
        if (!k.line.empty()) {
            id = scripts_.compile(k.line);
            ASSERT_GE(id, 0);
        } else {
            stored_scripts::store_raw(scripts_.ref, kRaw, k.bytes);
        }
        const size_t steps = undo_step_count(c_);
        bool played = false;
        // Playing is wrapped in a recording, so one run yields both the changed picture and the
        // token that the command writes for it.
        const int16_t recorded = scripts_.recorded([&] { played = scripts_.play(id); });
        EXPECT_TRUE(played);
        EXPECT_EQ(undo_step_count(c_), steps + 1);
        // The step is the surface texture's (16), whichever of the two tokens played.
        ASSERT_NE(newest_undo_record(), nullptr);
        EXPECT_EQ(newest_undo_record()->command, 16);
        // The engine works on a fresh fixture, so this holds only if c_ was the untouched fixture
        // when the token was played; the undo at the end of the loop sees to that for the next
        // case.
        EXPECT_EQ(pixels(c_), engine_result(*k.as));
        // What was recorded is the newer command with every value the run used.
        const std::string printed = scripts_.printed(recorded);
        // rfind from position 0 matches only at the start, so the text must begin with the newer
        // command's name even when the older command was played.
        EXPECT_EQ(printed.rfind("new_apply_surface_texture ", 0), 0u) << printed;
        const surface_texture_run ran = now();
        EXPECT_EQ(ran.light_count, k.as->light_count);
        EXPECT_EQ(ran.values.soften, k.as->values.soften);
        EXPECT_FLOAT_EQ(ran.lights[0].dir_x, k.as->lights[0].dir_x);
        EXPECT_FLOAT_EQ(ran.lights[0].dir_z, k.as->lights[0].dir_z);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(effect_hash::hash_of(c_), base_);
        // Frees the id that the test stored by hand; compiled scripts have ids of their own.
        if (k.line.empty()) stored_scripts::remove_stored(scripts_.ref, kRaw);
    }
}

// A live run's progress bars, measuring the relief, shading it and softening the heights, are titled from
// the message list.
TEST_F(SurfaceTextureCommand, TheLiveRunsProgressBarsHaveTitles) {
    for (int16_t title : {94, 95, 101}) {
        Str255 text{};
        get_indexed_pstring(text, 1, title);
        // The first byte of a Pascal string is its length, so above 0 means that there is a title.
        EXPECT_GT(text[0], 0) << "message " << title;
    }
}

TEST_F(SurfaceTextureCommand, DamagedAndRefusedTokensChangeNothing) {
    const std::vector<uint8_t> good = scripts_.bytes_of(scripts_.compile(kTwoLights));
    // The offsets patched below, 24, 28 and 34, rest on this layout, so a changed token stops the
    // test here.
    ASSERT_EQ(good.size(), size_t(34 + 2 * 30));
    struct bad {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<bad> cases;
    // Each length from 8 to 93 is tried, with the size stated at byte 4 still 94. The cut at 86 is
    // as long as a proper short token and must be refused all the same.
    for (size_t n = 8; n < good.size(); ++n)
        cases.push_back(
            {"cut at " + std::to_string(n), std::vector<uint8_t>(good.begin(), good.begin() + long(n))});
    // nlights at 8 + 16.
    for (int16_t n : {int16_t(0), int16_t(-1), int16_t(21), int16_t(3), int16_t(1)}) {
        // 0, -1 and 21 are bad counts in themselves. 3 and 1 would be fine in another token, but
        // here they ask for 30 bytes more than there are, or leave 30 unused.
        std::vector<uint8_t> b = good;
        put_be16(b, 24, n);
        cases.push_back({"nlights " + std::to_string(n) + " in a token of two", b});
    }
    {
        std::vector<uint8_t> b = good;
        // Worth its own case because a comparison with a NaN is false, so a check written as
        // "below the least or above the most" lets it through.
        put_be32(b, 34, 0x7fc00000u); // the first light's brightness not a number
        cases.push_back({"a brightness that is no number", b});
    }
    {
        std::vector<uint8_t> b = good;
        // soften is at byte 28, in fixed point, so 60 is stored as 0x003C0000.
        put_be32(b, 28, uint32_t(60) << 16); // soften 60
        cases.push_back({"softening past 50", b});
    }
    const std::vector<uint8_t> old = scripts_.bytes_of(scripts_.compile("apply_surface_texture amount 50 "
                                                                        "light_direction 2 using 2\n"));
    for (size_t n = 8; n < old.size(); ++n)
        cases.push_back({"the older token cut at " + std::to_string(n),
                         std::vector<uint8_t>(old.begin(), old.begin() + long(n))});
    constexpr int16_t kRaw = 9352;
    for (const bad& c : cases) {
        SCOPED_TRACE(c.name);
        stored_scripts::store_raw(scripts_.ref, kRaw, c.bytes);
        const size_t steps = undo_step_count(c_);
        // Copied before the play, because a refused token must be turned down before it replaces
        // the kept values; otherwise the next dialog would open on damaged ones.
        const surface_texture_params before = surface_texture_kept;
        const int16_t recorded = scripts_.recorded([&] { EXPECT_FALSE(scripts_.play(kRaw)); });
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), base_);
        EXPECT_EQ(std::memcmp(&before, &surface_texture_kept, sizeof before), 0);
        stored_scripts::remove_stored(scripts_.ref, kRaw);
    }
}

// ---- the dialog ----

struct dialog_seen {
    WindowPtr dialog = nullptr;
    std::vector<uint32_t> opened;
    std::string png;
};
// Global because the dialog answers can't capture. The first answer stores the preview as it
// opened, and the answer for Last Effect compares its own preview with that, so it must not be
// reset between the two.
dialog_seen g_seen;

std::vector<uint32_t> preview_now(WindowPtr dialog) {
    // Changes still waiting to be drawn would be missing from the captured window, so they are
    // drawn first.
    dialog_input::draw_pending_updates();
    const std::vector<uint32_t> all = window_png::window_content(dialog);
    Rect frame{};
    get_window_bounds(dialog, window_bounds_content, &frame);
    const int width = frame.right - frame.left;
    const Rect box = dialog_item_box(dialog, kSurfaceTexturePreviewItem);
    std::vector<uint32_t> out;
    // The capture is one run of rows as wide as the window's content, so at a width of 400 the
    // point (10, 2) is entry 810. Points outside the capture are skipped; a failed capture thus
    // gives an empty result, which the caller can test for.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (size_t(y * width + x) < all.size()) out.push_back(all[size_t(y * width + x)]);
    return out;
}

// dx counts pixels from the slider's middle, so the value reached depends on the slider's width.
// The tests therefore check only the direction of the change.
void click_slider(WindowPtr dialog, int16_t item, int dx) {
    Point at = dialog_input::item_centre(dialog, item);
    at.h = int16_t(at.h + dx);
    dialog_input::click_at(dialog, at);
}

// A press at a point of the sphere, right of and above its centre.
Point sphere_at(WindowPtr dialog, double fx, double fy) {
    // fx and fy are parts of the radius, and negative ones go left and below. Screen rows grow
    // downwards, hence the minus for fy. With the centre at (100, 100) and a radius of 50, fx 0.5
    // and fy -0.4 give column 125 and row 120; Point takes the row first.
    const Rect box = dialog_item_box(dialog, kSurfaceTextureSphereItem);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2,
              r = (box.right - box.left) / 2;
    return Point{int16_t(cy - fy * r), int16_t(cx + fx * r)};
}

TEST_F(SurfaceTextureCommand, TheDialogGivesTheEnginesResultAndCancelPutsEverythingBack) {
    // The program's lights: one default light to start from.
    surface_texture_run start;
    start.values = surface_texture_params{2, 100, 1638, 2457, 0, 0, 0, 0};
    start.exposure = 1.0f;
    start.light_count = 1;
    start.lights[0] = surface_light{0, 5, 1.0f, -0.5f, 0.5f, 0.707f, 1, 1, 1};
    ASSERT_TRUE(install_surface_texture_run(start));
    // White before the dialog opens, so that the orange set while it is up is a real change and
    // the light's colour at the end can only come from there.
    set_primary_and_secondary_colors(0x00FFFFFFu, 0);
    g_seen = dialog_seen{};
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([&] {
        menu_run([](WindowPtr dialog) {
            g_seen.dialog = dialog;
            g_seen.opened = preview_now(dialog);
            // The Colors palette's colour changes while the dialog is up: the current light takes it.
            set_primary_and_secondary_colors(0x00FF8000u, 0);
            // A new light goes to the front of the list and is the current one. After both presses
            // the order is second, first, starting light; Backspace removes the current one, so
            // the light aimed here ends as lights[0] and the starting light as lights[1].
            dialog_input::click_at(dialog, sphere_at(dialog, 0.5, -0.4)); // a light added, aimed there
            dialog_input::click_at(dialog, sphere_at(dialog, -0.6, 0.2)); // and another
            dialog_input::press_key(VK_BACK, 8);                          // which goes again
            // A slider follows the mouse to where the injected input last left it: its click comes last.
            click_slider(dialog, kSurfaceTextureShineItem, -60); // shine down: followed as it moves
            dialog_input::press_return();
        });
    });
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    ASSERT_FALSE(g_seen.opened.empty());
    const surface_texture_run ran = now();
    EXPECT_LT(ran.values.shine, 2457);
    ASSERT_EQ(ran.light_count, 2);
    EXPECT_GT(ran.lights[0].dir_x, 0.3f);
    EXPECT_LT(ran.lights[0].dir_y, -0.2f);
    EXPECT_FLOAT_EQ(ran.lights[1].dir_x, -0.5f) << "the first light moved down";
    EXPECT_FLOAT_EQ(ran.lights[0].red, 1.0f);
    // The green of 0xFF8000 is 0x80, which is 128 of 255, or about 0.502.
    EXPECT_NEAR(ran.lights[0].green, 128 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(ran.lights[0].blue, 0.0f);
    // The run was installed with zscale 0, so any other value was put there while the dialog ran.
    EXPECT_NE(ran.values.zscale, 0.0f) << "the live run normalises as the preview did";
    // OK gave the engine's result, which the recorded token gives again.
    const uint64_t by_dialog = effect_hash::hash_of(c_);
    // Without this check a run that changed nothing would still pass the undo and replay
    // comparisons.
    EXPECT_NE(by_dialog, base_);
    EXPECT_EQ(pixels(c_), engine_result(ran));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
    EXPECT_TRUE(scripts_.play(recorded)) << scripts_.printed(recorded);
    EXPECT_EQ(effect_hash::hash_of(c_), by_dialog);
    // Last Effect must start from the untouched picture as well: its preview is compared with the
    // first one, and its result with by_dialog.
    ASSERT_TRUE(perform_undo(false));

    // Last Effect opens the dialog on the kept values (the preview shows them) and repeats the run.
    remember_last_effect(surface_texture_effect.guid);
    dialog_answers::when_shown(kSurfaceTextureDialog, [](WindowPtr dialog) {
        const std::vector<uint32_t> shown = preview_now(dialog);
        EXPECT_NE(shown, g_seen.opened) << "the preview follows the values";
        g_seen.png = window_png::write_window(dialog, "effects", "dialog-surface-texture.png");
        dialog_input::press_return();
    });
    menu_item_record record{1, 0, 0, 0};
    run_last_effect(&record);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    dialog_answers::clear();
    EXPECT_FALSE(g_seen.png.empty());
    EXPECT_EQ(effect_hash::hash_of(c_), by_dialog);
    ASSERT_TRUE(perform_undo(false));

    // Cancel after moving sliders and deleting a light puts every value and light back.
    const surface_texture_run kept = now();
    const std::vector<uint8_t> kept_bytes(reinterpret_cast<const uint8_t*>(&kept),
                                          reinterpret_cast<const uint8_t*>(&kept) + sizeof kept);
    const size_t before_cancel = undo_step_count(c_);
    const int16_t cancelled = scripts_.recorded([&] {
        menu_run([](WindowPtr dialog) {
            dialog_input::pick_popup_row(dialog, kSurfaceTextureUsingItem, 1);
            // The kept run has two lights, so this deletes one and Cancel has a light to bring
            // back, besides the values.
            dialog_input::press_key(VK_BACK, 8);
            click_slider(dialog, kSurfaceTextureSoftenItem, 50);
            dialog_input::press_escape();
        });
    });
    EXPECT_TRUE(scripts_.bytes_of(cancelled).empty());
    EXPECT_EQ(undo_step_count(c_), before_cancel);
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
    const surface_texture_run after = now();
    EXPECT_EQ(after.light_count, kept.light_count);
    EXPECT_EQ(std::memcmp(&after.values, &kept.values, sizeof after.values), 0);
    // Only the lights in use are compared; entries past light_count are not part of the run.
    EXPECT_EQ(std::memcmp(after.lights, kept.lights, sizeof(surface_light) * size_t(kept.light_count)), 0);
}

// With one light Backspace does nothing; the dialog's Delete key never leaves no light. The brightness
// slider and the amount slider change the light and the relief.
TEST_F(SurfaceTextureCommand, BackspaceKeepsTheLastLightAndTheLightSlidersTakeEffect) {
    surface_texture_run one = now();
    one.light_count = 1;
    one.lights[0] = surface_light{0, 5, 1.0f, 0.3f, 0.3f, 0.9f, 1, 1, 1};
    ASSERT_TRUE(install_surface_texture_run(one));
    menu_run([](WindowPtr dialog) {
        dialog_input::press_key(VK_BACK, 8);
        // Both keys are pressed, as each could delete a light. The unchanged dir_x below shows
        // that the light left is the one installed, not a new default.
        dialog_input::press_key(VK_DELETE, 127);
        click_slider(dialog, kSurfaceTextureBrightnessItem, 60);
        dialog_input::press_return();
    });
    const surface_texture_run ran = now();
    EXPECT_EQ(ran.light_count, 1);
    EXPECT_FLOAT_EQ(ran.lights[0].dir_x, 0.3f);
    EXPECT_GT(ran.lights[0].brightness, 1.0f);
    // Needed for the comparison at the end: engine_result starts from a fresh fixture, so the
    // second dialog must too.
    ASSERT_TRUE(perform_undo(false));
    menu_run([](WindowPtr dialog) {
        click_slider(dialog, kSurfaceTextureAmountItem, 80);
        dialog_input::press_return();
    });
    EXPECT_GT(now().values.amount, 100);
    EXPECT_EQ(pixels(c_), engine_result(now()));
    ASSERT_TRUE(perform_undo(false));
}

} // namespace surface_texture_command_test
