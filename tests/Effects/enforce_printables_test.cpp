// Enforce printable colours from a script: every pixel of the layer becomes its colour through the
// standard set's inks and back, its top byte (the layer's transparency) kept; one undo step gives the
// layer back; with the colour plug-in taking the conversions the pixels go through it instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/separation_tables.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/color_plugin_pixels.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/undo_apply.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "effect_run_fixture.h"
#include "support/engine_test_setup.h"
#include "support/print_resources.h"
#include "support/undo_lists.h"

namespace enforce_printables_test {

constexpr int16_t kWidth = 48, kHeight = 32;
// A length byte comes before the text: 8 for the eight letters of "Standard". The hex escape ends
// at the S only because S is no hex digit, so a name starting with a digit or A to F would need a
// split literal.
constexpr unsigned char kStandard[] = "\x08Standard";

// A layer-wide pattern: colours over the whole cube, every top byte from opaque to clear.
uint32_t pattern(int x, int y) {
    // Red reaches 255 at x = 47 and green at y = 31. The factor 37 is odd, so any 256 pixels in a
    // row take each top byte once, and the 1536 pixels go through them six times.
    const uint32_t r = uint32_t(x * 255 / (kWidth - 1)), g = uint32_t(y * 255 / (kHeight - 1)),
                   b = uint32_t((x * 7 + y * 13) & 0xFF), top = uint32_t((x + y * kWidth) * 37 & 0xFF);
    return top << 24 | r << 16 | g << 8 | b;
}

// The fake plug-in: every conversion gives a fixed colour.
int32_t grey_plugin(const char* selector, void* message) {
    // As a std::string the selector is compared by its text, not by its address.
    const std::string s = selector;
    if (s == kSelectorRgbToCmykPixels || s == kSelectorCmykToRgbPixels) {
        auto* m = static_cast<color_pixel_message*>(message);
        // Both directions write the same value, so the result does not depend on what the first
        // conversion gave the second.
        for (int32_t i = 0; i < m->count; ++i)
            static_cast<uint32_t*>(m->destination)[i] = 0x00404040u;
    }
    return 0;
}

class EnforcePrintables : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("enforce_printables"));
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("enforce_printables"));
        shipped_ = std::make_unique<print_resources::scope>(print_resources::shipped_path());
        // The canvas takes its height first, while the layer call below passes the width first.
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        layer_ = create_layer_in_rect(c_, 0, 0, kWidth, kHeight, false, false, 0xFF000000u);
        ASSERT_NE(layer_, nullptr);
        layer_->selected = 1;
        c_->current_layer = layer_;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        std::vector<uint32_t> row(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = pattern(x, y);
            // The plane is addressed from the layer's origin: with origin_v at -2, canvas row 0
            // would be written to plane row 2.
            slot_database(layer_->image_plane)
                ->pb_put(int16_t(y - layer_->origin_v), int16_t(-layer_->origin_h), kWidth, row.data());
        }
        // Setup leaves no undo steps behind, so the step undone in a test is the script's own.
        discard_undo_lists(c_);
    }
    void TearDown() override {
        // Cleared here too, because a fatal assertion can leave a test before its own reset.
        active_conversion_plugin = 0;
        dispose_test_canvas(c_);
        shipped_.reset();
        stop_effects();
    }
    // Reads through the same origin shift as SetUp writes, giving pixel (x, y) at index y * kWidth
    // + x.
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            slot_database(layer_->image_plane)
                ->pb_get(int16_t(y - layer_->origin_v), int16_t(-layer_->origin_h), kWidth,
                         out.data() + y * kWidth);
        return out;
    }
    void run_script() {
        const int16_t id = scripts_.compile("enforce_printables\n");
        ASSERT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
    }
    std::unique_ptr<print_resources::scope> shipped_;
    canvas* c_ = nullptr;
    picture* layer_ = nullptr;
};

TEST_F(EnforcePrintables, EveryPixelTakesItsPrintableColourAndKeepsItsTopByte) {
    const std::vector<uint32_t> before = pixels();
    ASSERT_NO_FATAL_FAILURE(run_script());
    EXPECT_FALSE(separation_tables_loaded()) << "the tables the run loaded are let go";
    ASSERT_TRUE(load_separation_tables(kStandard));
    const std::vector<uint32_t> after = pixels();
    int wrong = 0, changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = before[size_t(y * kWidth + x)];
            uint32_t inks = 0, back = 0;
            rgb_to_cmyk_pixels(&p, &inks, 1);
            cmyk_to_rgb_pixels(&inks, &back, 1);
            // With p 0x80FF0000 and back 0x00E01020, the expected pixel is 0x80E01020.
            const uint32_t expected = (p & 0xFF000000u) | (back & 0x00FFFFFFu);
            const uint32_t got = after[size_t(y * kWidth + x)];
            changed += got != p;
            // The counter moves only on a mismatch: the first four are printed, but all are
            // counted.
            if (got != expected && wrong++ < 4)
                ADD_FAILURE() << "(" << x << ", " << y << ") is 0x" << std::hex << got << ", not 0x"
                              << expected;
        }
    EXPECT_EQ(wrong, 0);
    // More than 768 pixels must differ, so a run that does nothing cannot pass.
    EXPECT_GT(changed, kWidth * kHeight / 2);
    free_color_tables();
    // One undo step gives the layer back as it was.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(), before);
}

// Tables loaded before the run stay loaded after it; with the plug-in taking the conversions, the
// pixels go through the plug-in.
TEST_F(EnforcePrintables, TheRunTakesTheConversionsRoadAndKeepsTablesItDidNotLoad) {
    ASSERT_TRUE(load_separation_tables(kStandard));
    constexpr char kModule[] = "grey colour plug-in";
    ASSERT_TRUE(register_plugin_module(kModule, grey_plugin));
    suite_plugin* plugin = new_suite_plugin(kModule, "Grey", "Grey");
    ASSERT_NE(plugin, nullptr);
    add_suite_plugin(plugin);
    // Finds the plug-in's number, counted from 1. The loop has no upper bound and ends only
    // because the plug-in was just added.
    int16_t n = 1;
    while (nth_suite_plugin(n) != plugin)
        ++n;
    active_conversion_plugin = n;
    ASSERT_NO_FATAL_FAILURE(run_script());
    EXPECT_TRUE(separation_tables_loaded());
    const std::vector<uint32_t> after = pixels();
    // A step of 97 is two rows and one column, so the 16 samples run from (0, 0) through (1, 2) to
    // (15, 30). The top byte is masked off, as the plug-in writes 0 there.
    for (int i = 0; i < kWidth * kHeight; i += 97)
        EXPECT_EQ(after[size_t(i)] & 0x00FFFFFFu, 0x404040u) << i;
    // The choice is cleared before the plug-in is disposed of, so it does not go on naming a
    // plug-in that is gone.
    active_conversion_plugin = 0;
    dispose_suite_plugin(plugin);
    unregister_plugin_module(kModule);
    free_color_tables();
}

} // namespace enforce_printables_test
