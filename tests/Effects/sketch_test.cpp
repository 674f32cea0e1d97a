// Sketch: each pixel against the drawing worked step by step in the test (luminance, the 1-2-1 levels,
// the edge measure, the grain, the whitening, the grey), flat areas white, a layer's coverage kept, its
// lines clamped and cut tokens refused, runs short of memory changing nothing, the 'SKPS' presets read
// and refused when damaged, and the dialog driven by injected input with a preset stored in a support
// file of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Commands/effect_catalogue.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/effect_preview.h"
#include "Controls/named_resources.h"
#include "DrawKit/float_rounding.h"
#include "Effects/effect_runner.h"
#include "Effects/sketch.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_list.h"
#include "effect_document_hash.h"
#include "support/damaged_bytes.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/document_state.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace sketch_test {

constexpr int16_t kHeight = 12, kWidth = 16;
constexpr ResType kSketchPresets = 0x534B5053; // 'SKPS'

// A gradient with a dark block and a bright bar: edges of both signs.
uint32_t pixel_at(int x, int y) {
    if (x >= 4 && x < 9 && y >= 3 && y < 8) return 0x00201810u;
    if (y == 9) return 0x00f0f0e0u;
    return uint32_t(40 + x * 9) << 16 | uint32_t(60 + y * 11) << 8 | uint32_t((x * 5 + y * 7) & 0xff);
}

// ---- the reference, step by step ----
using field = std::vector<float>;

float at(const field& f, int w, int h, int x, int y) {
    return f[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
}

// One 1-2-1 level at the spacing: down the columns, then along the rows, the end cells standing in.
field blur_level(const field& f, int w, int h, int s) {
    field columns(f.size()), rows(f.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            columns[size_t(y * w + x)] =
                (2.0f * at(f, w, h, x, y) + at(f, w, h, x, y - s) + at(f, w, h, x, y + s)) * 0.25f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[size_t(y * w + x)] =
                (2.0f * at(columns, w, h, x, y) + at(columns, w, h, x - s, y) + at(columns, w, h, x + s, y)) *
                0.25f;
    return rows;
}

// The eight neighbours in the edge pass's order: the row above, the row's sides, the row below.
template <typename Each> void each_neighbour(const field& f, int w, int h, int x, int y, Each each) {
    for (int dy : {-1, 0, 1})
        for (int dx : {-1, 0, 1})
            if (dx != 0 || dy != 0) each(at(f, w, h, x + dx, y + dy));
}

// The drawing of pixels (w x h) with whole blur levels (smoothing 1, 2 or 4) and the grain rows given.
std::vector<uint32_t> reference(const std::vector<uint32_t>& pixels, int w, int h, const sketch_params& p,
                                const std::vector<uint8_t>& grain) {
    field f(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t q = pixels[i];
        f[i] = float(double((q >> 16) & 0xff) * double(0.0011764707f) +
                     double((q >> 8) & 0xff) * double(0.0023137254f) +
                     double(q & 0xff) * double(0.00043137255f));
    }
    const int levels = p.smoothing >= 4.0f ? 2 : p.smoothing >= 2.0f ? 1 : 0;
    for (int l = 0; l < levels; ++l)
        f = blur_level(f, w, h, 1 << l);
    field e(f.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float around = 0.0f;
            each_neighbour(f, w, h, x, y, [&](float v) { around += v; });
            float v = (8.0f * at(f, w, h, x, y) - around) * p.sensitivity;
            if (!(double(v) > 0.62)) v += 1.0f;
            e[size_t(y * w + x)] = std::clamp(v, 0.0f, 1.0f);
        }
    if (p.grain != 0.0f) {
        const float g = p.grain / 255.0f;
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i] < 0.9f) e[i] = std::clamp(e[i] + g * float(int(grain[i]) - 100), 0.0f, 1.0f);
    }
    field white = e;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!(at(e, w, h, x, y) > 1.0f - p.threshold_high)) continue;
            bool light = true;
            each_neighbour(e, w, h, x, y, [&](float v) { light = light && v > 1.0f - p.threshold_low; });
            if (light) white[size_t(y * w + x)] = 1.0f;
        }
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const auto n = uint32_t(float_to_short_nearest(255.0f * std::clamp(white[i], 0.0f, 1.0f)));
        out[i] = n << 16 | n << 8 | n;
    }
    return out;
}

class Sketch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("sketch")); }
    void SetUp() override {
        kept_.keep(current_canvas, sketch_settings, current_paper_grain);
        set_alerts_silenced(true);
        reset_undo_pool_for_testing();
        ASSERT_NO_FATAL_FAILURE(scripts_.start("sketch"));
        resources_ = open_resource_file_path(main_file(), fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        fill(c_, [](int x, int y) { return pixel_at(x, y); });
        sync_channel_list();
        sketch_settings = sketch_params{};
    }
    void TearDown() override {
        dialog_answers::clear();
        if (support_ >= 0) {
            ContentsManager::Instance()->supportFile.SetRefNum(-1, true);
            support_ = -1;
        }
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        if (grain_ != nullptr) free_handle(grain_);
        kept_.put_back();
    }
    static std::string main_file() {
        return std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr";
    }
    template <typename F> static void fill(picture* p, F f) { document_state::set_pixels(p, f); }
    static std::vector<uint32_t> pixels_of(picture* p) { return document_state::pixels_of(p); }
    // A 2 x 2 grain of 0 and 255 in a checkerboard, current for the test; its rows over the canvas.
    std::vector<uint8_t> checker_grain() {
        grain_ = NewHandle(4);
        EXPECT_NE(grain_, nullptr);
        const uint8_t bytes[4] = {0, 255, 255, 0};
        std::copy_n(bytes, 4, reinterpret_cast<uint8_t*>(*grain_));
        current_paper_grain = paper_grain{};
        current_paper_grain.width = current_paper_grain.height = current_paper_grain.stride = 2;
        current_paper_grain.buffer = grain_;
        std::vector<uint8_t> rows(size_t(kWidth) * kHeight);
        for (int16_t y = 0; y < kHeight; ++y)
            get_grain_row(y, 0, kWidth, rows.data() + size_t(y) * kWidth);
        return rows;
    }
    // The build's support file copied into a folder of the test's own and made the program's support
    // file, as the user folder's writable copy is.
    void own_support_file() {
        const std::string folder = std::string(GESSARY_BUILD_DIR) + "/sketch_support";
        std::system(("mkdir -p '" + folder + "'").c_str());
        support_path_ = folder + "/Support.rsr";
        std::ifstream from(std::string(GESSARY_BUILD_DIR) + "/Support/Support.rsr", std::ios::binary);
        std::ofstream to(support_path_, std::ios::binary | std::ios::trunc);
        to << from.rdbuf();
        to.close();
        support_ = open_resource_file_path(support_path_, fsRdWrPerm);
        ASSERT_GE(support_, 0);
        ContentsManager::Instance()->supportFile.SetRefNum(support_, false);
    }
    bool play_line(const std::string& line) {
        const int16_t id = scripts_.compile(line);
        EXPECT_GE(id, 0) << line;
        return scripts_.play(id);
    }

    canvas* c_ = nullptr;
    Handle grain_ = nullptr;
    int16_t support_ = -1;
    std::string support_path_;
    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};

struct reference_case {
    const char* name;
    sketch_params p;
    bool grain;
};

constexpr reference_case kReferenceCases[] = {
    {"no blur level, gain 1", {1.0f, 1.0f, 0.0f, 0.4f, 0.1f}, false},
    {"one level, gain 2.5", {2.5f, 2.0f, 0.0f, 0.4f, 0.1f}, false},
    {"two levels, the strongest gain, wide whitening", {4.0f, 4.0f, 0.0f, 0.9f, 0.8f}, false},
    {"no whitening at all", {3.0f, 2.0f, 0.0f, 0.0f, 0.0f}, false},
    {"the paper grain", {2.0f, 2.0f, 1.5f, 0.4f, 0.1f}, true},
    {"the most grain", {1.5f, 1.0f, 2.0f, 0.2f, 0.05f}, true},
};

// On the canvas without a selection every pixel of the area is the reference's grey with top byte 0.
TEST_F(Sketch, EachPixelIsTheReferenceDrawing) {
    const std::vector<uint32_t> source = pixels_of(c_);
    for (const reference_case& k : kReferenceCases) {
        SCOPED_TRACE(k.name);
        fill(c_, [](int x, int y) { return pixel_at(x, y); });
        const std::vector<uint8_t> grain =
            k.grain ? checker_grain() : std::vector<uint8_t>(source.size(), 100);
        const Rect whole{0, 0, kHeight, kWidth};
        ASSERT_EQ(sketch_render(c_, whole, false, false, k.p), sketch_result::done);
        const std::vector<uint32_t> want = reference(source, kWidth, kHeight, k.p, grain);
        const std::vector<uint32_t> got = pixels_of(c_);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "pixel " << i % kWidth << "," << i / kWidth << std::hex << " got 0x"
                                       << got[i] << " want 0x" << want[i];
        EXPECT_NE(std::count(got.begin(), got.end(), 0x00ffffffu), ptrdiff_t(got.size())) << "lines drawn";
        if (grain_ != nullptr) {
            free_handle(grain_);
            grain_ = nullptr;
            current_paper_grain.buffer = nullptr;
        }
    }
}

// A flat area is paper: white on the canvas (top byte 0); on a layer every pixel keeps its coverage.
TEST_F(Sketch, AFlatAreaBecomesWhiteAndALayerKeepsItsCoverage) {
    for (uint32_t colour : {0x00000000u, 0x00808080u, 0x00ff2040u}) {
        SCOPED_TRACE(colour);
        fill(c_, [=](int, int) { return colour; });
        ASSERT_EQ(sketch_render(c_, Rect{0, 0, kHeight, kWidth}, false, false, sketch_params{}),
                  sketch_result::done);
        for (uint32_t p : pixels_of(c_))
            ASSERT_EQ(p, 0x00ffffffu);
    }
    picture* layer = create_layer_in_rect(c_, 2, 1, 12, 10, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    fill(layer, [](int x, int y) { return uint32_t((x * 23 + y * 40) & 0xff) << 24 | 0x00506070u; });
    const std::vector<uint32_t> before = pixels_of(layer);
    ASSERT_EQ(sketch_render(layer, Rect{0, 0, layer->height, layer->width}, false, false, sketch_params{}),
              sketch_result::done);
    const std::vector<uint32_t> after = pixels_of(layer);
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], (before[i] & 0xff000000u) | 0x00ffffffu) << i;
}

// Each value compiles held to its range (no error), prints with five decimals and compiles back to the
// same token; playing one sets the kept values and makes one step.
TEST_F(Sketch, LinesHoldTheirRangesAndPlayIntoTheKeptValues) {
    struct line_case {
        const char* line;
        const char* printed; // null: refused
    };
    const line_case kCases[] = {
        {"sketch sensitivity 0.5 smoothing 1.2 grain 3 threshold_high 0.4 threshold_low 0.1\n",
         "sketch sensitivity  1.00000 smoothing  1.20000 grain  2.00000 threshold_high  0.40000 "
         "threshold_low  0.10000\n"},
        {"sketch sensitivity 9 smoothing 0 grain -1 threshold_high 2 threshold_low -3\n",
         "sketch sensitivity  4.00000 smoothing  1.00000 grain  0.00000 threshold_high  1.00000 "
         "threshold_low  0.00000\n"},
        {"sketch sensitivity 2 smoothing 1.2 grain 0 threshold_high 0.4\n", nullptr},
        {"sketch sensitivity 2 smoothing 1.2 grain 0 threshold_high 0.4 threshold_low 0.1 more\n", nullptr},
        {"sketch sensitive 2 smoothing 1.2 grain 0 threshold_high 0.4 threshold_low 0.1\n", nullptr},
    };
    for (const line_case& k : kCases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.bytes_of(id).size(), 28u);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    }
    const size_t steps = undo_step_count(c_);
    ASSERT_TRUE(
        play_line("sketch sensitivity 2.5 smoothing 3 grain 0.5 threshold_high 0.6 threshold_low 0.2\n"));
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    EXPECT_FLOAT_EQ(sketch_settings.sensitivity, 2.5f);
    EXPECT_FLOAT_EQ(sketch_settings.smoothing, 3.0f);
    EXPECT_FLOAT_EQ(sketch_settings.grain, 0.5f);
    EXPECT_FLOAT_EQ(sketch_settings.threshold_high, 0.6f);
    EXPECT_FLOAT_EQ(sketch_settings.threshold_low, 0.2f);
}

// A token cut at every length, or one whose value is no number, is refused: the pixels, the steps and the
// kept values stay as they were.
TEST_F(Sketch, CutAndBrokenTokensChangeNothing) {
    constexpr int16_t kDamagedId = 30000;
    const int16_t id =
        scripts_.compile("sketch sensitivity 2 smoothing 2 grain 0 threshold_high 0.4 threshold_low 0.1\n");
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> good = scripts_.bytes_of(id);
    ASSERT_EQ(good.size(), 28u);
    std::vector<std::vector<uint8_t>> bad;
    for (size_t n = 0; n < good.size(); ++n)
        bad.emplace_back(good.begin(), good.begin() + ptrdiff_t(n));
    std::vector<uint8_t> nan_value = good;
    nan_value[8] = 0x7f, nan_value[9] = 0xc0, nan_value[10] = 0, nan_value[11] = 0;
    bad.push_back(nan_value);
    const sketch_params kept = sketch_settings;
    const uint64_t before = effect_hash::hash_of(c_);
    for (const std::vector<uint8_t>& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        const size_t steps = undo_step_count(c_);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, kDamagedId, bytes));
        const int16_t recorded = scripts_.recorded([&] { (void)scripts_.play(kDamagedId); });
        stored_scripts::remove_stored(scripts_.ref, kDamagedId);
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), before);
        EXPECT_EQ(std::memcmp(&sketch_settings, &kept, sizeof kept), 0);
    }
}

// Memory refused at each allocation of a played run in turn: the run ends whole, or changes nothing,
// keeps no step and records nothing.
TEST_F(Sketch, ARunShortOfMemoryChangesNothingAndOneThatGoesOnSilentlyDrawsItAll) {
    layer_.stop();
    const int16_t id =
        scripts_.compile("sketch sensitivity 2 smoothing 2 grain 0 threshold_high 0.4 threshold_low 0.1\n");
    ASSERT_GE(id, 0);
    const uint64_t before = effect_hash::hash_of(c_);
    ASSERT_TRUE(scripts_.play(id));
    const uint64_t drawn = effect_hash::hash_of(c_);
    ASSERT_TRUE(perform_undo(false));
    discard_undo_lists(c_);
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/sketch_memory_messages.rsr";
    int refused = 0;
    for (int32_t n = 1; n < 60; ++n) {
        SCOPED_TRACE(n);
        const size_t steps = undo_step_count(c_);
        bool ran = false;
        int shown = 0;
        const int16_t r = scripts_.recorded([&] {
            shown = numbered_messages::shown_by(strings, [&] {
                set_memory_fail_countdown(n);
                ran = scripts_.play(id);
                set_memory_fail_countdown(0);
            });
        });
        const bool recorded = !scripts_.bytes_of(r).empty();
        if (undo_step_count(c_) > steps) {
            EXPECT_TRUE(recorded);
            // A run that went on without a word drew the whole sketch.
            if (shown == 0) EXPECT_EQ(effect_hash::hash_of(c_), drawn);
            ASSERT_TRUE(perform_undo(false));
            discard_undo_lists(c_);
        } else {
            ++refused;
            EXPECT_FALSE(ran);
            EXPECT_FALSE(recorded);
        }
        ASSERT_EQ(effect_hash::hash_of(c_), before);
    }
    EXPECT_GT(refused, 0);
}

// 'SKPS' bytes: five big-endian floats; a block short of 20 bytes or holding no number is refused.
TEST_F(Sketch, PresetBytesReadBackAndDamagedOnesAreRefused) {
    const sketch_params p{2.5f, 3.0f, 0.75f, 0.6f, 0.2f};
    uint8_t bytes[kSketchPresetSize] = {};
    write_sketch_preset(p, bytes);
    // Memory order: the resource layer turns the block to the file's big-endian order and back.
    float first = 0;
    std::memcpy(&first, bytes, 4);
    EXPECT_EQ(first, 2.5f);
    sketch_params read{};
    ASSERT_TRUE(read_sketch_preset(bytes, kSketchPresetSize, &read));
    EXPECT_EQ(std::memcmp(&read, &p, sizeof p), 0);
    for (int32_t n = 0; n < kSketchPresetSize; ++n) {
        const sketch_params initial{};
        sketch_params untouched{};
        EXPECT_FALSE(read_sketch_preset(bytes, n, &untouched)) << n;
        EXPECT_EQ(std::memcmp(&untouched, &initial, sizeof untouched), 0);
    }
    for (int field = 0; field < 5; ++field) {
        uint8_t broken[kSketchPresetSize];
        std::memcpy(broken, bytes, sizeof broken);
        const float infinity = HUGE_VALF;
        std::memcpy(broken + 4 * field, &infinity, 4);
        EXPECT_FALSE(read_sketch_preset(broken, kSketchPresetSize, &read)) << field;
    }
    // The shipped presets, read as the program reads them (the file's blocks turned to memory order):
    // each readable, within the sliders' ranges, Bold Lines with its values.
    set_resource_converter(swap_resource_by_type, resource_type_table);
    const int16_t shipped =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Support.rsr", fsRdPerm);
    ASSERT_GE(shipped, 0);
    MenuHandle menu = create_menu(900, reinterpret_cast<const unsigned char*>("\x04test"));
    fill_menu_with_resource_names(menu, kSketchPresets, shipped);
    ASSERT_EQ(count_menu_items(menu), 4);
    for (int16_t i = 1; i <= count_menu_items(menu); ++i) {
        Str255 name{};
        get_menu_item_text(menu, i, name);
        sketch_params v{};
        EXPECT_TRUE(with_named_resource(kSketchPresets, name, shipped, [&](const uint8_t* b, int32_t size) {
            return read_sketch_preset(b, size, &v);
        })) << i;
        EXPECT_GE(v.sensitivity, 1.0f);
        EXPECT_LE(v.sensitivity, 4.0f);
        EXPECT_GE(v.smoothing, 1.0f);
        EXPECT_LE(v.smoothing, 6.0f);
        EXPECT_GT(v.threshold_high, 0.0f);
        EXPECT_LE(v.threshold_high, 1.0f);
        if (i == 2) {
            const sketch_params bold{2.5f, 2.0f, 0.0f, 0.6f, 0.2f};
            EXPECT_EQ(std::memcmp(&v, &bold, sizeof v), 0) << "Bold Lines";
        }
    }
    free_menu(menu);
    close_resource_file(shipped);
    set_resource_converter(nullptr, nullptr);
}

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The preview's pixels as drawn now.
std::vector<uint32_t> preview_pixels() {
    std::vector<uint32_t> out;
    const effect_preview_record& p = effect_preview();
    const Rect box = p.preview;
    for (int16_t y = box.top; y < box.bottom; ++y)
        for (int16_t x = box.left; x < box.right; ++x) {
            uint32_t v = 0;
            (void)get_preview_pixel(Point{y, x}, &v);
            out.push_back(v);
        }
    return out;
}

struct dialog_run {
    WindowPtr dialog = nullptr;
    std::vector<uint32_t> preview_at_start, preview_after_slider, preview_at_end;
    std::string png;
};
dialog_run g_run;

// A press on the sensitivity slider's track, the given share of the way from its left.
void press_sensitivity(WindowPtr dialog, int share_percent) {
    Rect box{};
    get_dialog_item(dialog, 4, nullptr, nullptr, &box);
    // The track lies between the title column and the value column, an arrow at each end.
    const int left = box.left + 90, right = box.right - 50;
    dialog_input::click_at(dialog, Point{int16_t((box.top + box.bottom) / 2),
                                         int16_t(left + (right - left) * share_percent / 100)});
}

// The dialog from the menu: the sensitivity slider moved and the values stored as "My Sketch" in the
// test's support file, the slider moved away, the preset picked again from the pop-up, OK. The preview
// follows the slider; the values are the preset's; the run is the engine's with them; one undo gives the
// picture back; the main resource file is never written; Last Effect repeats the run.
TEST_F(Sketch, TheDialogStoresAPresetReloadsItAndRunsTheEngine) {
    ASSERT_NO_FATAL_FAILURE(own_support_file());
    // A picture the preview fills: rings round a point on a gradient, a dark bar across.
    dispose_test_canvas(c_);
    c_ = new_canvas(220, 240, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c_, nullptr);
    current_canvas = c_;
    sync_channel_list();
    fill(c_, [](int x, int y) {
        const int dx = x - 110, dy = y - 100;
        const int ring = (dx * dx + dy * dy) / 900 % 2;
        if (y > 150 && y < 170) return 0x00302820u;
        const uint32_t v = uint32_t(ring ? 200 : 120 + x / 4);
        return v << 16 | uint32_t(150 + y / 3) << 8 | uint32_t(90 + x / 3);
    });
    const std::vector<char> main_before = file_bytes(main_file());
    const uint64_t before = effect_hash::hash_of(c_);
    g_run = dialog_run{};
    dialog_answers::when_shown(544, [](WindowPtr dialog) {
        g_run.dialog = dialog;
        dialog_input::draw_pending_updates();
        g_run.preview_at_start = preview_pixels();
        press_sensitivity(dialog, 50);
        dialog_input::click_item(dialog, 11);
    });
    dialog_answers::when_shown(539, [](WindowPtr) {
        g_run.preview_after_slider = preview_pixels();
        dialog_input::type_text("My Sketch");
        dialog_input::press_return();
        // Back in the sketch dialog: the slider elsewhere, the stored preset picked, Save once more to
        // look at the dialog.
        press_sensitivity(g_run.dialog, 95);
        dialog_input::pick_popup_row(g_run.dialog, 10, 5);
        dialog_input::click_item(g_run.dialog, 11);
    });
    dialog_answers::when_shown(539, [](WindowPtr name_dialog) {
        g_run.preview_at_end = preview_pixels();
        // The sketch dialog as it stands, without the name dialog over it.
        hide_window(name_dialog);
        dialog_input::draw_pending_updates();
        g_run.png = window_png::write_window(g_run.dialog, "effects", "dialog-sketch.png");
        show_window(name_dialog);
        dialog_input::press_escape();
        dialog_input::press_return();
    });
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([] {
        menu_item_record record{1, 0, 0, 0};
        command_handler handler = command_handler_of_guid(sketch_effect.guid);
        ASSERT_NE(handler, nullptr);
        handler(&record);
    });
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    dialog_answers::clear();
    EXPECT_FALSE(g_run.png.empty());
    EXPECT_NE(g_run.preview_at_start, g_run.preview_after_slider) << "the preview follows the slider";
    EXPECT_EQ(g_run.preview_at_end, g_run.preview_after_slider) << "the preset brought the slider back";
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    EXPECT_FALSE(scripts_.bytes_of(recorded).empty());

    // The preset stored in the test's support file holds the values the run used.
    sketch_params stored{};
    ASSERT_TRUE(with_named_resource(
        kSketchPresets, reinterpret_cast<const unsigned char*>("\x09My Sketch"), support_,
        [&](const uint8_t* b, int32_t size) { return read_sketch_preset(b, size, &stored); }));
    EXPECT_EQ(std::memcmp(&stored, &sketch_settings, sizeof stored), 0);
    EXPECT_GT(sketch_settings.sensitivity, 1.5f);
    EXPECT_LT(sketch_settings.sensitivity, 3.5f);
    EXPECT_EQ(file_bytes(main_file()), main_before) << "the main resource file is never written";

    // OK ran the engine with those values: the same as their token played on the picture as it was.
    const uint64_t by_dialog = effect_hash::hash_of(c_);
    EXPECT_NE(by_dialog, before);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), before) << "one undo gives the picture back";
    ASSERT_TRUE(run_effect(sketch_effect, effect_run::script, &stored));
    EXPECT_EQ(effect_hash::hash_of(c_), by_dialog);
    ASSERT_TRUE(perform_undo(false));

    // Last Effect runs it again through the dialog with the kept values.
    EXPECT_EQ(last_effect_guid(), sketch_effect.guid);
    dialog_answers::when_shown(544, [](WindowPtr) { dialog_input::press_return(); });
    menu_item_record record{1, 0, 0, 0};
    run_last_effect(&record);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(effect_hash::hash_of(c_), by_dialog);
    ASSERT_TRUE(perform_undo(false));
}

// Cancel after a slider moved and a preset loaded: the values, the pixels and the steps as they were.
TEST_F(Sketch, CancelPutsEverythingBack) {
    ASSERT_NO_FATAL_FAILURE(own_support_file());
    const sketch_params kept = sketch_settings;
    const uint64_t before = effect_hash::hash_of(c_);
    const size_t steps = undo_step_count(c_);
    dialog_answers::when_shown(544, [](WindowPtr dialog) {
        press_sensitivity(dialog, 80);
        dialog_input::pick_popup_row(dialog, 10, 2);
        dialog_input::press_escape();
    });
    const int16_t recorded = scripts_.recorded([] { sketch_command(false); });
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(effect_hash::hash_of(c_), before);
    EXPECT_EQ(std::memcmp(&sketch_settings, &kept, sizeof kept), 0);
}

} // namespace sketch_test
