// The colour plug-in as the host finds it in the plug-in folder beside the program: its 'PIPL' read and
// checked, the module loaded from its file and locked as suite plug-in 1, and its selectors answered as
// Little CMS converts with the press profile.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ColorManagement/color_plugin_choice.h"
#include "FileFormats/acquired_image.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/color_plugin_pixels.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"
#include "support/pipl_bytes.h"

namespace {

using pipl_bytes::bytes;
using pipl_bytes::property;
using pipl_bytes::text;

// A 'PIPL' with the given properties; `count` overrides the number written.
bytes pipl(bool suite, bool with_kind, const char* module, const char* entry, int64_t count = -1) {
    bytes props;
    int n = 0;
    if (suite) property(props, "kind", {'S', 'P', 'E', 'A'}), ++n;
    if (with_kind) property(props, "ckid", {0, 1, 0, 0}), ++n;
    property(props, "name", {5, 'C', 'o', 'l', 'o', 'r'}), ++n;
    if (module) property(props, "modl", text(module)), ++n;
    if (entry) property(props, "entr", text(entry)), ++n;
    return pipl_bytes::with_head(props, uint32_t(count < 0 ? n : count));
}

TEST(PluginProperties, OnlyACompleteSuitePlugInIsTaken) {
    const bytes good = pipl(true, true, "ColorPlugIn.so", "PluginMain");
    struct pipl_case {
        const char* what;
        bytes data;
        bool taken;
    } cases[] = {
        {"a colour plug-in", good, true},
        {"not a suite plug-in", pipl(false, true, "ColorPlugIn.so", "PluginMain"), false},
        {"no suite kind", pipl(true, false, "ColorPlugIn.so", "PluginMain"), false},
        {"no module", pipl(true, true, nullptr, "PluginMain"), false},
        {"a module in another folder", pipl(true, true, "../ColorPlugIn.so", "PluginMain"), false},
        {"a module path", pipl(true, true, "/tmp/ColorPlugIn.so", "PluginMain"), false},
        {"the module \"..\"", pipl(true, true, "..", "PluginMain"), false},
        {"another entry point", pipl(true, true, "ColorPlugIn.so", "main"), false},
        {"more properties than written", pipl(true, true, "ColorPlugIn.so", "PluginMain", 6), false},
        {"an absurd count", pipl(true, true, "ColorPlugIn.so", "PluginMain", 0x7FFFFFFF), false},
        {"the head alone", bytes(good.begin(), good.begin() + 8), false},
        {"empty", {}, false},
    };
    for (const pipl_case& k : cases) {
        SCOPED_TRACE(k.what);
        plugin_properties p;
        EXPECT_EQ(read_plugin_properties(k.data, &p), k.taken);
        if (k.taken) {
            EXPECT_EQ(p.kind, 1);
            EXPECT_EQ(p.name, "Color");
            EXPECT_EQ(p.module_file, "ColorPlugIn.so");
        }
    }
    // Every truncation of a good one is refused, never read past.
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        plugin_properties p;
        const bytes cut(good.begin(), good.begin() + long(n));
        if (read_plugin_properties(cut, &p)) EXPECT_EQ(p.module_file, "ColorPlugIn.so") << n;
    }
}

std::string plugin_folder() {
    return std::string(GESSARY_BUILD_DIR) + "/Support/Plug-in Support";
}

class ColorPlugInModule : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(plugin_folder() + "/ColorPlugIn.so"))
            GTEST_SKIP() << "plug-in not built";
        ASSERT_EQ(load_plugins_from_folder(plugin_folder()), 1);
        lock_ai_plugin();
        ASSERT_EQ(color_plugin_number, 1);
        plugin_ = nth_suite_plugin(1);
        ASSERT_NE(plugin_, nullptr);
        srgb_ = cmsCreate_sRGBProfile();
        press_ = cmsOpenProfileFromFile(GESSARY_PRESS_PROFILE, "r");
        ASSERT_NE(press_, nullptr);
    }
    void TearDown() override {
        if (plugin_) {
            send_plugin_selector(plugin_, kSelectorUnlock, nullptr);
            EXPECT_EQ(plugin_->module.load_count, 0) << "unlocked, the module is let go";
            dispose_suite_plugin(plugin_);
        }
        color_plugin_number = 0;
        if (press_) cmsCloseProfile(press_);
        if (srgb_) cmsCloseProfile(srgb_);
    }
    std::vector<uint32_t> random_pixels(size_t n, uint32_t seed) {
        std::mt19937 random(seed);
        std::vector<uint32_t> out(n);
        for (uint32_t& p : out)
            p = random() & 0x00FFFFFFu;
        return out;
    }
    suite_plugin* plugin_ = nullptr;
    cmsHPROFILE srgb_ = nullptr, press_ = nullptr;
};

TEST_F(ColorPlugInModule, ItIsSuitePlugInOneAndStaysLoaded) {
    EXPECT_EQ(plugin_->kind, 1);
    EXPECT_EQ(std::string(plugin_->module_name), plugin_folder() + "/ColorPlugIn.so");
    EXPECT_EQ(plugin_->module.lock_count, 1);
    EXPECT_GE(plugin_->module.load_count, 1);
    EXPECT_EQ(nth_suite_plugin(2), nullptr);
    struct offer_case {
        const char* selector;
        int32_t answer;
    } offers[] = {
        {kSelectorHexachromeAvailability, 0},
        {kSelectorCmykAvailability, 1},
        {kSelectorRgbAvailability, 1},
        {kSelectorSeparationsHexachromeAvailability, 0},
        {kSelectorSeparationsCmykAvailability, 1},
    };
    for (const offer_case& k : offers)
        EXPECT_EQ(query_suite_color_plugin(1, k.selector), k.answer) << k.selector;
    // Composite output takes it for CMYK and RGB; no Hexachrome.
    EXPECT_EQ(select_conversion_plugin(false), conversion_choice::cmyk);
    EXPECT_EQ(active_conversion_plugin, 1);
    EXPECT_EQ(rgb_conversion_plugin, 1);
    active_conversion_plugin = rgb_conversion_plugin = 0;
}

// Its pixel conversions are Little CMS's 8-bit conversions with the press profile, byte for byte.
// What it does not do it refuses, so that the host keeps its pixels: an acquired image's colour correction
// answered with 0 would have the host take the untouched, empty rows.
TEST_F(ColorPlugInModule, ItRefusesTheSelectorsItDoesNotAnswer) {
    acquired_transform_message message{};
    EXPECT_NE(send_plugin_selector(plugin_, kSelectorPrepareAcquiredTransform, &message), 0);
    EXPECT_NE(send_plugin_selector(plugin_, kSelectorColourCorrectAcquired, &message), 0);
    EXPECT_NE(send_plugin_selector(plugin_, "No Such Selector", nullptr), 0);
}

TEST_F(ColorPlugInModule, ItsConversionsAreLittleCmsWithThePressProfile) {
    const std::vector<uint32_t> rgb = random_pixels(4096, 7);
    cmsHTRANSFORM to_cmyk = cmsCreateTransform(srgb_, TYPE_BGRA_8, press_, TYPE_KYMC_8, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM to_rgb = cmsCreateTransform(press_, TYPE_KYMC_8, srgb_, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM to_bgr = cmsCreateTransform(srgb_, TYPE_BGRA_8, srgb_, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    ASSERT_TRUE(to_cmyk && to_rgb && to_bgr);
    std::vector<uint32_t> ours(rgb.size()), theirs(rgb.size());
    ASSERT_TRUE(
        send_color_plugin_pixels(1, kSelectorRgbToCmykPixels, rgb.data(), ours.data(), int32_t(rgb.size())));
    cmsDoTransform(to_cmyk, rgb.data(), theirs.data(), cmsUInt32Number(rgb.size()));
    EXPECT_EQ(ours, theirs);
    // Plates: the transform block, 3 channels to 4, gives the same inks.
    std::vector<uint32_t> plates(rgb.size());
    ASSERT_TRUE(send_color_plugin_transform(1, kSelectorSeparationsPrinter, rgb.data(), 3, plates.data(), 4,
                                            int32_t(rgb.size())));
    EXPECT_EQ(plates, theirs);
    // Back to RGB, with the top byte 0, in place.
    std::vector<uint32_t> back = theirs, expected(rgb.size());
    ASSERT_TRUE(send_color_plugin_pixels(1, kSelectorCmykToRgbPixels, back.data(), back.data(),
                                         int32_t(back.size())));
    cmsDoTransform(to_rgb, theirs.data(), expected.data(), cmsUInt32Number(theirs.size()));
    for (uint32_t& p : expected)
        p &= 0x00FFFFFFu;
    EXPECT_EQ(back, expected);
    // RGB to RGB: three bytes a pixel, blue, green, red.
    std::vector<uint8_t> three(rgb.size() * 3), three_expected(rgb.size() * 3);
    ASSERT_TRUE(
        send_color_plugin_pixels(1, kSelectorRgbToRgbPixels, rgb.data(), three.data(), int32_t(rgb.size())));
    cmsDoTransform(to_bgr, rgb.data(), three_expected.data(), cmsUInt32Number(rgb.size()));
    EXPECT_EQ(three, three_expected);
    EXPECT_EQ(three[0], uint8_t(rgb[0])) << "sRGB to sRGB keeps the colour";
    cmsDeleteTransform(to_cmyk);
    cmsDeleteTransform(to_rgb);
    cmsDeleteTransform(to_bgr);
}

// The output preview is a soft proof of the press in place: colours the press prints stay near, pure
// sRGB primaries move towards what it can print; the top byte stays.
TEST_F(ColorPlugInModule, TheOutputPreviewSoftProofsThePress) {
    uint32_t row[3] = {0xFF808080u, 0x0000FF00u, 0x12FFFFFFu};
    output_preview_message message{};
    message.source = row;
    message.destination = row;
    message.count = 3;
    EXPECT_EQ(send_plugin_selector(plugin_, kSelectorRunOutputPreview, &message), 0);
    EXPECT_EQ(row[0] >> 24, 0xFFu);
    EXPECT_NEAR(int(row[0] >> 8 & 0xFF), 0x80, 8);
    EXPECT_LT(int(row[1] >> 8 & 0xFF), 0xF8) << "pure green lies outside the press";
    EXPECT_EQ(row[2], 0x12FFFFFFu) << "paper white is white";
    // "New Output Preview": a band of rows by columns in place.
    std::vector<uint32_t> band(6, 0x0000FF00u);
    Rect source{0, 0, 2, 3};
    output_preview_band_message band_message{};
    band_message.pixels = band.data();
    band_message.source = &source;
    EXPECT_EQ(send_plugin_selector(plugin_, kSelectorNewOutputPreview, &band_message), 0);
    for (uint32_t p : band)
        EXPECT_EQ(p, row[1]);
}

// The export profile is written where it is asked for; an imported profile converts a file's pixels.
TEST_F(ColorPlugInModule, ItWritesTheExportProfileAndReadsAnImportedOne) {
    char folder[] = "/tmp/color_plugin_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/__GessaryExportProfile.icm";
    struct export_message {
        suite_message header;
        void* reserved;
        const char* path;
        uint32_t kind;
        uint32_t zero;
    } exported{{}, nullptr, path.c_str(), 1, 0};
    EXPECT_EQ(send_plugin_selector(plugin_, kSelectorGetExportProfile, &exported), 0);
    cmsHPROFILE written = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(cmsGetColorSpace(written), cmsSigRgbData);
    cmsCloseProfile(written);
    exported.kind = 0;
    EXPECT_NE(send_plugin_selector(plugin_, kSelectorGetExportProfile, &exported), 0) << "only RGB files";

    // The press profile embedded in a CMYK file: its pixels to RGB as Little CMS converts them.
    std::FILE* f = std::fopen(GESSARY_PRESS_PROFILE, "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> profile;
    for (int c; (c = std::fgetc(f)) != EOF;)
        profile.push_back(uint8_t(c));
    std::fclose(f);
    struct import_message {
        suite_message header;
        void* reserved;
        const void* profile;
    } imported{{}, nullptr, profile.data()};
    EXPECT_EQ(send_plugin_selector(plugin_, kSelectorSetImportProfile, &imported), 0);
    struct prepare_message {
        suite_message header;
        void* reserved;
        int32_t channels;
        int32_t zero;
    } prepared{{}, nullptr, 4, 0};
    EXPECT_EQ(send_plugin_selector(plugin_, kSelectorPrepareImportTransforms, &prepared), 0);
    const uint32_t inks[2] = {0x00000000u, 0xFF000000u}; // paper, cyan
    uint32_t rgb[2] = {};
    ASSERT_TRUE(send_color_plugin_transform(1, kSelectorDoImportTransform, inks, 4, rgb, 3, 2));
    EXPECT_GE(rgb[0] & 0xFF, 0xF0u) << std::hex << rgb[0];
    EXPECT_LT(rgb[1] >> 16, 0x40u) << "cyan takes the red away";
    EXPECT_EQ(rgb[1] >> 24, 0u);
    // An RGB file without a profile of its own needs no transform.
    imported.profile = nullptr;
    EXPECT_EQ(send_plugin_selector(plugin_, kSelectorSetImportProfile, &imported), 0);
    prepared.channels = 3;
    EXPECT_NE(send_plugin_selector(plugin_, kSelectorPrepareImportTransforms, &prepared), 0);
    std::filesystem::remove_all(folder);
}

} // namespace
