// A variant chosen again comes from the pre-built brush file: it is the variant its files give (no user
// copy is written for it when another is chosen), and it paints the same pixels as when it was built afresh.
#include <filesystem>
#include <string>
#include <vector>

#include "Brushes/brush_build.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_keys.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/brush_library_fixture.h"
#include "Brushes/current_variant.h"
#include "Brushes/variant_compare.h"
#include "Brushes/variant_saving.h"
#include "Color/current_colors.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/text_script_compile.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

const char kStroke[] = "stroke_start\n"
                       "pnt x 20 y 20 time 0 prs 1 tlt 0 brg 0 whl 1 rot 0\n"
                       "pnt x 60 y 26 time 2 prs 1 tlt 0 brg 0 whl 1 rot 0\n"
                       "pnt x 110 y 30 time 4 prs 1 tlt 0 brg 0 whl 1 rot 0\n"
                       "stroke_end\n";

class CachedVariantPaint : public brushtest::LibraryTest {
  protected:
    void SetUp() override {
        ensure_engine();
        LibraryTest::SetUp();
        set_primary_and_secondary_colors(0x00000000, 0x00FFFFFF);
    }
    void TearDown() override {
        playback_stopped = 0;
        LibraryTest::TearDown();
    }
    static bool choose(const std::string& category, const std::string& variant) {
        std::vector<uint8_t> library = brushtest::pname("Gessary Brushes"), c = brushtest::pname(category),
                             v = brushtest::pname(variant);
        return load_variant_by_names(library.data(), c.data(), v.data(), true);
    }
    // The stroke played on a fresh white document with the current brush; with dark_shown, the count of
    // pixels the document shows dark (its wet paint over the image) goes there.
    static std::vector<uint32_t> paint(size_t* dark_shown = nullptr) {
        script_file lib;
        document doc(make_document(56, 140));
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        const int16_t id = s->next_id;
        EXPECT_TRUE(compile_text_script_text(s, kStroke, sizeof kStroke - 1));
        EXPECT_EQ(dispose_session(s), noErr);
        EXPECT_TRUE(play_script_now(id, chain_kind_script));
        if (dark_shown) {
            *dark_shown = 0;
            for (int16_t y = 0; y < doc.c->height; ++y)
                for (int16_t x = 0; x < doc.c->width; ++x)
                    if ((get_wet_pixel(doc.c, x, y) & 0xFF) < 0xC0) ++*dark_shown;
        }
        return read_plane(doc.c);
    }
    static bool kept(const std::string& category, const std::string& variant) {
        std::vector<uint8_t> c = brushtest::pname(category), v = brushtest::pname(variant);
        TQXString1023 path;
        return prebuilt_brush_path(brush_library_state.library_name, c.data(), v.data(), path) &&
               prebuilt_brush_exists(path);
    }
    // The user copies ("c_" definitions) anywhere in the user folder.
    std::vector<std::string> user_copies() const {
        std::vector<std::string> copies;
        for (const std::string& path : files_ending(user_, ".xml"))
            if (std::filesystem::path(path).filename().string().rfind("c_", 0) == 0) copies.push_back(path);
        return copies;
    }
};

struct CachedCase {
    const char* category;
    const char* variant;
};

TEST_F(CachedVariantPaint, AKeptVariantIsItsFilesVariantAndPaintsAsOneBuiltAfresh) {
    const CachedCase cases[] = {{"Bristle Brushes", "Static Bristle"},
                                {"Pens", "Round Pen"},
                                {"Flat Brushes", "Squeezed Flat"},
                                {"Pencils", "Grainy Pencil"}};
    for (const CachedCase& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.variant);
        // First choice: nothing kept yet, so the brush is built from the files and kept.
        ASSERT_TRUE(choose("Erasers", "Eraser"));
        ASSERT_FALSE(kept(c.category, c.variant));
        ASSERT_TRUE(choose(c.category, c.variant));
        EXPECT_TRUE(kept(c.category, c.variant));
        // The brush built afresh from the files, for the pixels to compare with.
        reload_current_variant();
        ASSERT_EQ(pstring_text(current_variant.variant_name), c.variant);
        const std::vector<float> bristles = current_brush_dab()->bristles;
        const std::vector<uint32_t> afresh = paint();
        size_t dark = 0;
        for (uint32_t p : afresh)
            if ((p & 0xFF) < 0xC0) ++dark;
        EXPECT_GT(dark, 20u) << "the stroke painted";

        // Another variant, then this one again: now from the pre-built brush file.
        ASSERT_TRUE(choose("Pens", "Fine Point"));
        ASSERT_TRUE(choose(c.category, c.variant));
        EXPECT_NE(packed_brush, nullptr) << "taken from the pre-built brush file";
        EXPECT_EQ(pstring_text(current_variant.variant_name), c.variant);
        BrushVariant saved;
        ASSERT_TRUE(load_saved_variant_file(brush_library_state.variant_name, &saved));
        EXPECT_FALSE(variants_differ(current_variant, saved));
        EXPECT_EQ(current_variant.version_number, saved.version_number);
        EXPECT_EQ(current_variant.dab_flags, saved.dab_flags);
        EXPECT_FALSE(brush_needs_build());
        EXPECT_EQ(current_brush_dab()->bristles, bristles);
        EXPECT_EQ(paint(), afresh);

        // Leaving it unchanged writes no user copy of it.
        ASSERT_TRUE(choose("Erasers", "Eraser"));
        EXPECT_TRUE(user_copies().empty());
    }
}

// Each brush tool has a default variant in the shipped library, and a played stroke with it paints (the
// knife only moves paint, so on white paper it leaves nothing).
TEST_F(CachedVariantPaint, EachToolsDefaultVariantPaintsAStroke) {
    struct ToolCase {
        const char* category;
        const char* variant;
        int32_t dab_type;
        bool paints_white_paper;
    };
    const ToolCase cases[] = {
        {"Oils", "Camel Hair", dab_camel_hair, true},
        {"Oils", "Flat Bristle", dab_flat, true},
        {"Oils", "Bristle Spray", dab_bristle_spray, true},
        {"Oils", "Palette Knife", dab_palette_knife, false},
        {"Oils", "Oil Round", dab_digital_oil_tool, true},
        {"Airbrushes", "Soft Airbrush", dab_airbrush, true},
        {"Airbrushes", "Pixel Spray", dab_pixel_airbrush, true},
        {"Airbrushes", "Line Spray", dab_line_airbrush, true},
        {"Airbrushes", "Tilt Projection", dab_projection, true},
        {"Airbrushes", "Rendered Round", dab_rendered, true},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.variant);
        ASSERT_TRUE(choose(c.category, c.variant));
        EXPECT_EQ(current_variant.dab_type, c.dab_type);
        size_t dark = 0;
        for (uint32_t p : paint())
            if ((p & 0xFF) < 0xC0) ++dark;
        if (c.paints_white_paper)
            EXPECT_GT(dark, 20u) << "the stroke painted";
        else
            EXPECT_EQ(dark, 0u) << "nothing to move";
    }
}

// The shipped wet paint variants: a played stroke of the buildups leaves the document's image white and
// lays wet paint that shows dark over it; the eraser, on a document without wet paint, lays none.
TEST_F(CachedVariantPaint, TheWetPaintVariantsLayWetPaint) {
    const struct {
        const char* variant;
        int16_t pen_type;
        bool lays;
    } cases[] = {
        {"Grainy Wet Paint", pen_grain_wet_paint_subtractive, true},
        {"Wet Paint Diffuse", pen_wet_paint_diffuse_subtractive, true},
        {"Wet Paint Eraser", pen_wet_paint_remove_density, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        ASSERT_TRUE(choose("Wet Paint", c.variant));
        EXPECT_EQ(current_variant.pen_type, c.pen_type);
        size_t dark_image = 0, dark_shown = 0;
        for (uint32_t p : paint(&dark_shown))
            if ((p & 0xFF) < 0xC0) ++dark_image;
        EXPECT_EQ(dark_image, 0u) << "the image stays white while the paint is wet";
        if (c.lays) {
            EXPECT_GT(dark_shown, 20u) << "the wet paint shows";
        } else {
            EXPECT_EQ(dark_shown, 0u);
        }
    }
}

TEST_F(CachedVariantPaint, AChangedKeptVariantComesBackChangedAndRestoreBringsTheShippedBrushBack) {
    ASSERT_TRUE(choose("Pens", "Round Pen"));
    const float shipped = current_variant.radius;
    ASSERT_TRUE(kept("Pens", "Round Pen"));
    current_variant.radius = shipped + 3.0f;
    ASSERT_EQ(build_brush_if_needed(), 0);
    const std::vector<uint32_t> changed = paint();

    // The user copy is written, and the brush kept for the variant is the changed one.
    ASSERT_TRUE(choose("Pens", "Fine Point"));
    EXPECT_EQ(user_copies().size(), 1u);
    ASSERT_TRUE(choose("Pens", "Round Pen"));
    EXPECT_NE(packed_brush, nullptr);
    EXPECT_FLOAT_EQ(current_variant.radius, shipped + 3.0f);
    EXPECT_EQ(paint(), changed);

    // Restoring keeps the shipped brush: chosen again from the file, it has the shipped size.
    EXPECT_TRUE(restore_default_variant(0));
    EXPECT_FLOAT_EQ(current_variant.radius, shipped);
    ASSERT_TRUE(choose("Pens", "Fine Point"));
    ASSERT_TRUE(choose("Pens", "Round Pen"));
    EXPECT_NE(packed_brush, nullptr);
    EXPECT_FLOAT_EQ(current_variant.radius, shipped);
    EXPECT_TRUE(user_copies().empty());
}

} // namespace
