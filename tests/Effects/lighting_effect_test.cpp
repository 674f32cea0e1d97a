// Apply Lighting from its token and its dialog: lines compiled, printed and compiled back, described,
// played against the model shading the area directly; damaged and refused tokens change nothing; the
// dialog driven by injected input (lights added, aimed, moved and deleted, a slider moved, the preview
// changed) gives the engine's result in one undo step, Cancel leaves everything, Last Effect repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "CommandRegistry/menu_item_record.h"
#include "Effects/effect_runner.h"
#include "Effects/lighting_dialog.h"
#include "Effects/lighting_effect.h"
#include "Effects/lighting_library.h"
#include "Effects/lighting_model.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/undo_apply.h"
#include "effect_document_hash.h"
#include "effect_run_fixture.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/engine_test_setup.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace lighting_effect_test {

constexpr int16_t kRows = 48, kColumns = 64;

const char* const kTwoLights =
    "apply_lighting exposure  1.10 ambient red  0.20 green  0.25 blue  0.30 lights 2\n"
    "  light x  0.30 y  0.40 dist  1.50 vx  0.50 vy -0.30 vz  0.80 spread  0.90 brightness  1.20 color red "
    "255 "
    "green 200 blue 100\n"
    "  light x  0.75 y  0.60 dist  2.00 vx -0.40 vy  0.20 vz  0.90 spread  1.20 brightness  0.80 color red "
    "60 "
    "green 120 blue 255\n"
    "end_lighting\n";

class LightingEffect : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("lighting_effect")); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("lighting_effect"));
        library_ = lighting_library;
        lighting_library_location.file = -1; // no library: the dialog starts from the kept lights
        lighting_kept = lighting_params{};
        c_ = make_document();
        ASSERT_NE(c_, nullptr);
        base_ = effect_hash::hash_of(c_);
    }
    void TearDown() override {
        dialog_answers::clear();
        dispose_test_canvas(c_);
        clear_lights();
        lighting_library = library_;
        stop_effects();
    }
    static canvas* make_document() {
        canvas* c = new_canvas(kRows, kColumns, nullptr, 0x00FFFFFF, false);
        if (c == nullptr) return nullptr;
        current_canvas = c;
        std::vector<uint32_t> row(kColumns);
        for (int16_t y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x)
                row[size_t(x)] = uint32_t(x * 3) << 16 | uint32_t(y * 4 + 20) << 8 | uint32_t(200 - x - y);
            slot_database(c->image_plane)->pb_put(y, 0, kColumns, row.data());
        }
        return c;
    }
    std::vector<uint32_t> pixels(canvas* c) const {
        std::vector<uint32_t> out(size_t(kRows) * kColumns);
        for (int16_t y = 0; y < kRows; ++y)
            slot_database(c->image_plane)->pb_get(y, 0, kColumns, out.data() + size_t(y) * kColumns);
        return out;
    }
    void menu_run(void (*answer)(WindowPtr)) {
        dialog_answers::when_shown(87, answer);
        menu_item_record record{1, 0, 0, 0};
        command_handler handler = command_handler_of_guid(lighting_effect.guid);
        ASSERT_NE(handler, nullptr);
        handler(&record);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        dialog_answers::clear();
    }

    canvas* c_ = nullptr;
    uint64_t base_ = 0;
    lighting_library_state library_;
};

// The two-light token's lights as parameters, as a play reads them.
lighting_params two_lights() {
    lighting_params p;
    p.exposure = 1.1f;
    p.ambient_red = 0.2f;
    p.ambient_green = 0.25f;
    p.ambient_blue = 0.3f;
    p.light_count = 2;
    p.lights[0] = {0.3f, 0.4f, 1.5f, 0.5f, -0.3f, 0.8f, 0.9f, 1.2f, 0xffc864};
    p.lights[1] = {0.75f, 0.6f, 2.0f, -0.4f, 0.2f, 0.9f, 1.2f, 0.8f, 0x3c78ff};
    return p;
}

struct line_case {
    const char* name;
    std::string line;
    bool compiles;
    std::string printed; // empty: the line itself
};

TEST_F(LightingEffect, LinesCompilePrintAndCompileBack) {
    const line_case cases[] = {
        {"no lights",
         "apply_lighting exposure  1.00 ambient red  0.50 green  0.50 blue  0.50 lights 0\nend_lighting\n",
         true, ""},
        {"two lights", kTwoLights, true, ""},
        {"values held to their ranges",
         "apply_lighting exposure 7 ambient red 2 green -1 blue 0.5 lights 1\n"
         "light x 3 y -2 dist 50 vx 0 vy 0 vz 1 spread 9 brightness 5 color red 300 green 0 blue 0\n"
         "end_lighting\n",
         true,
         "apply_lighting exposure  2.00 ambient red  1.00 green  0.00 blue  0.50 lights 1\n"
         "  light x  3.00 y -2.00 dist 10.00 vx  0.00 vy  0.00 vz  1.00 spread  3.14 brightness  2.00 color "
         "red 255 "
         "green 0 blue 0\nend_lighting\n"},
        {"two lights announced, one given",
         "apply_lighting exposure 1 ambient red 1 green 1 blue 1 lights 2\n"
         "light x 0.5 y 0.5 dist 1 vx 0 vy 0 vz 1 spread 1 brightness 1 color red 1 green 2 blue "
         "3\nend_lighting\n",
         false, ""},
        {"no end line", "apply_lighting exposure 1 ambient red 1 green 1 blue 1 lights 0\n", false, ""},
        {"a light without its colour",
         "apply_lighting exposure 1 ambient red 1 green 1 blue 1 lights 1\n"
         "light x 0.5 y 0.5 dist 1 vx 0 vy 0 vz 1 spread 1 brightness 1\nend_lighting\n",
         false, ""},
        {"no ambient keyword", "apply_lighting exposure 1 red 1 green 1 blue 1 lights 0\nend_lighting\n",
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
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        const std::string printed = scripts_.printed(id);
        EXPECT_EQ(printed, c.printed.empty() ? c.line : c.printed);
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0);
        // Printed to two decimals: a line written so compiles back to its own token, others to their print.
        if (c.printed.empty()) {
            EXPECT_EQ(scripts_.bytes_of(again), token);
        }
        EXPECT_EQ(scripts_.printed(again), printed);
    }
}

TEST_F(LightingEffect, TheTokenDescribesEveryValueAsFloatsAndCounts) {
    const int16_t id = scripts_.compile(kTwoLights);
    ASSERT_GE(id, 0);
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    ASSERT_EQ(token.size(), size_t(26 + 36 * 2));
    token[2] |= uint8_t(token_row_opened >> 8);
    constexpr int16_t kOpened = 9310;
    stored_scripts::store_raw(scripts_.ref, kOpened, token);
    const std::vector<param_description> rows = stored_scripts::described_rows(kOpened);
    stored_scripts::remove_stored(scripts_.ref, kOpened);
    ASSERT_EQ(rows.size(), size_t(1 + 5 + 9 * 2));
    int floats = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_FALSE(stored_scripts::described_name(rows[i]).empty()) << i;
        floats += rows[i].kind == param_kind_float_range ? 1 : 0;
    }
    EXPECT_EQ(floats, 4 + 8 * 2);
}

TEST_F(LightingEffect, APlayedTokenShadesAsTheModelAndUndoesInOneStep) {
    const std::vector<uint32_t> before = pixels(c_);
    // The model over the whole canvas, the lights in token order with their directions as written.
    ASSERT_TRUE(lighting_setup_from_params(two_lights()));
    std::vector<uint32_t> expected(before.size());
    light_pixel_block(before.data(), expected.data(), kRows, kColumns);
    clear_lights();

    const int16_t id = scripts_.compile(kTwoLights);
    ASSERT_GE(id, 0);
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id));
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    EXPECT_EQ(pixels(c_), expected);
    EXPECT_EQ(light_count(), 0u) << "every run ends with the ring empty";
    // Played again on the result: the same lights again.
    EXPECT_TRUE(scripts_.play(id));
    std::vector<uint32_t> twice(before.size());
    ASSERT_TRUE(lighting_setup_from_params(two_lights()));
    light_pixel_block(expected.data(), twice.data(), kRows, kColumns);
    clear_lights();
    EXPECT_EQ(pixels(c_), twice);
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
}

// A token of n lights with one value changed (by the offset in its bytes) or its bytes cut.
std::vector<uint8_t> with_float(std::vector<uint8_t> token, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        token[at + size_t(i)] = uint8_t(bits >> (24 - 8 * i));
    return token;
}

TEST_F(LightingEffect, DamagedAndRefusedTokensChangeNothing) {
    const int16_t id = scripts_.compile(kTwoLights);
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> good = scripts_.bytes_of(id);
    struct bad {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<bad> cases;
    // Every cut of the token, its length as it was.
    for (size_t n = 8; n < good.size(); ++n)
        cases.push_back(
            {"cut at " + std::to_string(n), std::vector<uint8_t>(good.begin(), good.begin() + long(n))});
    {
        // Two lights announced, the length of one and its bytes: the second lies past the token's end.
        std::vector<uint8_t> b(good.begin(), good.begin() + 26 + 36);
        b[6] = 0, b[7] = uint8_t(26 + 36);
        cases.push_back({"lights past the end", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[24] = 0xff, b[25] = 0xff; // -1 lights
        cases.push_back({"a negative count", b});
    }
    cases.push_back({"spread 0", with_float(good, 26 + 24, 0)});
    cases.push_back({"spread below 0", with_float(good, 26 + 36 + 24, -0.5f)});
    cases.push_back({"exposure not a number", with_float(good, 8, std::nanf(""))});
    cases.push_back({"an infinite distance", with_float(good, 26 + 8, INFINITY)});
    constexpr int16_t kRaw = 9320;
    for (const bad& c : cases) {
        SCOPED_TRACE(c.name);
        stored_scripts::store_raw(scripts_.ref, kRaw, c.bytes);
        const size_t steps = undo_step_count(c_);
        const int16_t recorded = scripts_.recorded([&] { EXPECT_FALSE(scripts_.play(kRaw)); });
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), base_);
        EXPECT_EQ(light_count(), 0u);
        stored_scripts::remove_stored(scripts_.ref, kRaw);
    }
}

TEST_F(LightingEffect, ALightWithNoHeightAddsNothing) {
    const int16_t flat = scripts_.compile(
        "apply_lighting exposure 1 ambient red 0.5 green 0.5 blue 0.5 lights 1\n"
        "light x 0.5 y 0.5 dist 1 vx 1 vy 0 vz 0 spread 1 brightness 2 color red 255 green 255 blue 255\n"
        "end_lighting\n");
    const int16_t none = scripts_.compile(
        "apply_lighting exposure 1 ambient red 0.5 green 0.5 blue 0.5 lights 0\nend_lighting\n");
    ASSERT_GE(flat, 0);
    ASSERT_GE(none, 0);
    ASSERT_TRUE(scripts_.play(flat));
    const uint64_t with_flat = effect_hash::hash_of(c_);
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(scripts_.play(none));
    EXPECT_EQ(effect_hash::hash_of(c_), with_flat);
    ASSERT_TRUE(perform_undo(false));
}

// The dialog, by injected input. What the test saw of it while it was up.
struct dialog_seen {
    std::vector<uint32_t> opened, changed;
    Rect image{};
    bool picker_shown = false;
    WindowPtr dialog = nullptr;
    std::string png;
};
dialog_seen g_seen;

Point at_fraction(const Rect& r, double fx, double fy) {
    return Point{int16_t(r.top + fy * (r.bottom - r.top)), int16_t(r.left + fx * (r.right - r.left))};
}

void drag(WindowPtr dialog, Point from, Point to) {
    const POINT a = dialog_input::screen_point(dialog, from), b = dialog_input::screen_point(dialog, to);
    display::inject_mouse_move(a.x, a.y, 0, 0);
    display::inject_mouse_down(a.x, a.y, display::button_left, 0);
    display::inject_mouse_move((a.x + b.x) / 2, (a.y + b.y) / 2, display::button_left, 0);
    display::inject_mouse_move(b.x, b.y, display::button_left, 0);
    display::inject_mouse_up(b.x, b.y, display::button_left, 0);
}

std::vector<uint32_t> output_now() {
    const lighting_dialog_view v = lighting_dialog_shown();
    return v.output ? std::vector<uint32_t>(v.output, v.output + size_t(v.rows) * size_t(v.columns))
                    : std::vector<uint32_t>{};
}

// The second half of the input, given once the colour picker (opened from the light's swatch) is up: the
// picker cancelled, a new light added and deleted again, the first light's target dragged, the exposure
// slider clicked, then OK or Cancel.
void after_picker(WindowPtr picker, bool ok) {
    g_seen.picker_shown = true;
    g_seen.changed = output_now();
    WindowPtr lit = g_seen.dialog;
    // The lighting dialog as it stands, with the picker out of the way for the picture.
    hide_window(picker);
    dialog_input::draw_pending_updates();
    if (ok) g_seen.png = window_png::write_window(lit, "effects", "dialog-lighting.png");
    show_window(picker);
    dialog_input::press_escape();
    const Rect image = g_seen.image;
    dialog_input::click_at(lit, at_fraction(image, 0.8, 0.2));
    dialog_input::press_key(VK_DELETE, 127);
    drag(lit, at_fraction(image, 0.25, 0.5), at_fraction(image, 0.35, 0.6));
    Point exposure = dialog_input::item_centre(lit, 9);
    exposure.h = int16_t(exposure.h + 30);
    dialog_input::click_at(lit, exposure);
    if (ok)
        dialog_input::press_return();
    else
        dialog_input::press_escape();
}

// The first half: a light added by a click, a second added and aimed by a drag from an empty point, then
// the light's swatch clicked.
void first_half(WindowPtr dialog) {
    const lighting_dialog_view v = lighting_dialog_shown();
    g_seen.image = v.image;
    g_seen.dialog = dialog;
    g_seen.opened = output_now();
    dialog_input::click_at(dialog, at_fraction(v.image, 0.25, 0.5));
    drag(dialog, at_fraction(v.image, 0.6, 0.4), at_fraction(v.image, 0.9, 0.7));
    dialog_input::click_item(dialog, 8);
}

void answer_ok(WindowPtr dialog) {
    first_half(dialog);
    dialog_answers::when_titled("Colour", [](WindowPtr p) { after_picker(p, true); });
}
void answer_cancel(WindowPtr dialog) {
    first_half(dialog);
    dialog_answers::when_titled("Colour", [](WindowPtr p) { after_picker(p, false); });
}

TEST_F(LightingEffect, TheDialogGivesTheEnginesResultInOneStep) {
    // The shipped library, read as the program reads resources: the dialog opens on its first entry, one
    // spotlight.
    set_resource_converter(swap_resource_by_type, resource_type_table);
    const int16_t support =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Support.rsr", fsRdPerm);
    ASSERT_GE(support, 0);
    lighting_library_location.file = support;
    lighting_library.current_entry_index = 0;
    lighting_library.current_entry_name[0] = 0;
    g_seen = dialog_seen{};
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([&] { menu_run(answer_ok); });
    EXPECT_TRUE(g_seen.picker_shown);
    ASSERT_FALSE(g_seen.opened.empty());
    EXPECT_NE(g_seen.changed, g_seen.opened) << "the preview shows the added lights";
    EXPECT_FALSE(g_seen.png.empty());
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    const std::string printed = scripts_.printed(recorded);
    ASSERT_NE(printed.find("lights 3"), std::string::npos) << printed;
    // The kept lights, newest first: the one aimed by a drag pointing down and to the right, the first added
    // moved to (0.35, 0.6) of the preview image, the entry's spotlight; the exposure raised above 1.
    EXPECT_GT(lighting_kept.exposure, 1.0f);
    EXPECT_FLOAT_EQ(lighting_kept.ambient_red, 0.25f);
    ASSERT_EQ(lighting_kept.light_count, 3);
    EXPECT_EQ(lighting_kept.lights[2].colour, 0xFFFFF0u);
    const lighting_light_values& aimed = lighting_kept.lights[0];
    const lighting_light_values& moved = lighting_kept.lights[1];
    EXPECT_NEAR(moved.x, 0.35, 0.02);
    EXPECT_NEAR(moved.y, 0.6, 0.02);
    EXPECT_NEAR(aimed.x, 0.6, 0.02);
    EXPECT_GT(aimed.direction_x, 0.3f);
    EXPECT_GT(aimed.direction_y, 0.2f);
    EXPECT_FLOAT_EQ(aimed.spread, 0.6f); // a new light takes the current light's spread
    // OK gave the engine's result: the recorded token played on a copy of the document gives the same.
    const uint64_t by_dialog = effect_hash::hash_of(c_);
    EXPECT_NE(by_dialog, base_);
    canvas* copy = make_document();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(scripts_.play(recorded));
    EXPECT_EQ(effect_hash::hash_of(copy), by_dialog);
    dispose_test_canvas(copy);
    current_canvas = c_;
    // One undo gives the document back.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);

    // Last Effect opens the dialog on the kept lights; OK lights the document with them again.
    remember_last_effect(lighting_effect.guid);
    dialog_answers::when_shown(87, [](WindowPtr) { dialog_input::press_return(); });
    menu_item_record record{1, 0, 0, 0};
    run_last_effect(&record);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    dialog_answers::clear();
    EXPECT_EQ(effect_hash::hash_of(c_), by_dialog);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
    free_lighting_library_list();
    lighting_library_location.file = -1;
    close_resource_file(support);
    set_resource_converter(nullptr, nullptr);
}

TEST_F(LightingEffect, CancelLeavesEverythingAsItWas) {
    g_seen = dialog_seen{};
    const size_t steps = undo_step_count(c_);
    const lighting_params kept = lighting_kept;
    const int16_t recorded = scripts_.recorded([&] { menu_run(answer_cancel); });
    EXPECT_TRUE(g_seen.picker_shown);
    EXPECT_NE(g_seen.changed, g_seen.opened);
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(effect_hash::hash_of(c_), base_);
    EXPECT_EQ(std::memcmp(&kept, &lighting_kept, sizeof kept), 0);
    EXPECT_EQ(light_count(), 0u);
}

// A light on the image's right edge aimed outwards has its handle in the frame around the image: a drag
// from there aims it back across the picture.
TEST_F(LightingEffect, AHandleInThePreviewsFrameIsAimed) {
    lighting_kept = lighting_params{};
    lighting_kept.light_count = 1;
    lighting_kept.lights[0] = {1.0f, 0.5f, 2.0f, 0.8f, 0.0f, 0.6f, 1.0f, 1.0f, 0xffffff};
    menu_run([](WindowPtr dialog) {
        const Rect image = lighting_dialog_shown().image;
        const Point handle{int16_t((image.top + image.bottom) / 2), int16_t(image.right + 16)};
        drag(dialog, handle, at_fraction(image, 0.25, 0.5));
        dialog_input::press_return();
    });
    ASSERT_EQ(lighting_kept.light_count, 1);
    EXPECT_LT(lighting_kept.lights[0].direction_x, -0.7f);
    EXPECT_NEAR(lighting_kept.lights[0].direction_y, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(lighting_kept.lights[0].direction_z, 0.6f);
}

// Through the selection the pass keeps what the canvas's selection byte protects (255) and lights the rest;
// the top bytes stay.
TEST_F(LightingEffect, ThroughTheSelectionUnselectedPixelsStay) {
    std::vector<uint32_t> row(kColumns);
    for (int16_t y = 0; y < kRows; ++y) {
        slot_database(c_->image_plane)->pb_get(y, 0, kColumns, row.data());
        for (int x = 0; x < kColumns; ++x)
            row[size_t(x)] = (row[size_t(x)] & 0x00ffffffu) | ((x / 8 + y / 8) % 2 == 0 ? 0u : 0xff000000u);
        slot_database(c_->image_plane)->pb_put(y, 0, kColumns, row.data());
    }
    const std::vector<uint32_t> before = pixels(c_);
    ASSERT_TRUE(lighting_setup_from_params(two_lights()));
    std::vector<uint32_t> lit(before.size());
    light_pixel_block(before.data(), lit.data(), kRows, kColumns);
    ASSERT_TRUE(apply_lighting_to_picture(c_, Rect{0, 0, kRows, kColumns}, true));
    clear_lights();
    const std::vector<uint32_t> after = pixels(c_);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (before[i] >> 24 == 0xff) {
            ASSERT_EQ(after[i], before[i]) << i;
        } else {
            ASSERT_EQ(after[i], lit[i]) << i;
            changed += after[i] != before[i];
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(LightingEffect, APreviewGridOfOneRowSamplesTheMiddle) {
    // A grid of one row or one column samples without dividing by zero; the first and last of a longer
    // grid land on the rectangle's edges.
    const Rect r{4, 6, 40, 60};
    std::vector<uint32_t> grid(54);
    sample_lighting_preview_source(c_, r, grid.data(), 1, 54);
    const std::vector<uint32_t> all = pixels(c_);
    EXPECT_EQ(grid[0], all[size_t(21) * kColumns + 6]);
    EXPECT_EQ(grid[53], all[size_t(21) * kColumns + 59]);
    std::vector<uint32_t> column(36);
    sample_lighting_preview_source(c_, r, column.data(), 36, 1);
    EXPECT_EQ(column[0], all[size_t(4) * kColumns + 32]);
    EXPECT_EQ(column[35], all[size_t(39) * kColumns + 32]);
    uint32_t one = 0;
    sample_lighting_preview_source(c_, r, &one, 1, 1);
    EXPECT_EQ(one, all[size_t(21) * kColumns + 32]);
}

} // namespace lighting_effect_test
