// The conversions between the program's RGB and the press's inks: the built-in tables of the standard
// set against Little CMS with the press profile they were made from, one road to the colour plug-in
// while the conversions take it, the plates, the choice of plug-in before output, and separation
// resources that cannot make tables.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/printable_colors.h"
#include "ColorManagement/separation_tables.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/color_plugin_pixels.h"
#include "PlugIns/suite_plugins.h"
#include "support/print_resources.h"

namespace {

constexpr unsigned char kStandard[] = "\x08Standard";

// Little CMS between sRGB and the press profile, 8-bit and in floating point to Lab.
struct reference {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE press = cmsOpenProfileFromFile(GESSARY_PRESS_PROFILE, "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM to_cmyk = nullptr, to_rgb = nullptr, rgb_lab = nullptr, cmyk_lab = nullptr;
    reference() {
        if (!press) return;
        to_cmyk =
            cmsCreateTransform(srgb, TYPE_BGRA_8, press, TYPE_KYMC_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
        to_rgb =
            cmsCreateTransform(press, TYPE_KYMC_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
        rgb_lab = cmsCreateTransform(srgb, TYPE_BGRA_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmyk_lab = cmsCreateTransform(press, TYPE_KYMC_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    }
    ~reference() {
        for (cmsHTRANSFORM t : {to_cmyk, to_rgb, rgb_lab, cmyk_lab})
            if (t) cmsDeleteTransform(t);
        for (cmsHPROFILE p : {srgb, press, lab})
            if (p) cmsCloseProfile(p);
    }
    bool ready() const { return to_cmyk && to_rgb && rgb_lab && cmyk_lab; }
    static double delta_e(const cmsCIELab& a, const cmsCIELab& b) { return cmsDeltaE(&a, &b); }
};

// A colour grid of 0x00RRGGBB pixels, every 17th value of each channel and 255.
std::vector<uint32_t> rgb_grid() {
    std::vector<uint32_t> out;
    for (int r = 0; r <= 255; r += 17)
        for (int g = 0; g <= 255; g += 17)
            for (int b = 0; b <= 255; b += 17)
                out.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
    return out;
}

std::vector<uint32_t> cmyk_grid() {
    std::vector<uint32_t> out;
    for (int c = 0; c <= 255; c += 51)
        for (int m = 0; m <= 255; m += 51)
            for (int y = 0; y <= 255; y += 51)
                for (int k = 0; k <= 255; k += 51)
                    out.push_back(uint32_t(c) << 24 | uint32_t(m) << 16 | uint32_t(y) << 8 | uint32_t(k));
    return out;
}

class ColourConversion : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ref_.ready()) << "no press profile at " << GESSARY_PRESS_PROFILE;
        ASSERT_TRUE(load_separation_tables(kStandard)) << "the shipped print resources hold the standard set";
    }
    void TearDown() override {
        active_conversion_plugin = rgb_conversion_plugin = 0;
        color_plugin_number = 0;
    }
    print_resources::scope shipped_{print_resources::shipped_path()};
    reference ref_;
};

// The tables follow the profile: each result shown through the profile lies within the stated colour
// difference (CIE 1976) of what Little CMS makes of the same colour, on average and at the worst point.
// RGB to CMYK interpolates a grid sampled from the profile and follows it closely; CMYK to RGB is the
// sixteen-colour ink model, which the profile's measured overprints leave further off.
TEST_F(ColourConversion, TheTablesFollowLittleCmsWithinAStatedDifference) {
    struct bound {
        const char* what;
        double mean, worst;
    };
    constexpr bound kRgbToCmyk{"RGB to CMYK", 2.0, 10.0}, kCmykToRgb{"CMYK to RGB", 5.0, 15.0};
    {
        SCOPED_TRACE(kRgbToCmyk.what);
        const std::vector<uint32_t> rgb = rgb_grid();
        std::vector<uint32_t> ours(rgb.size()), theirs(rgb.size());
        rgb_to_cmyk_pixels(rgb.data(), ours.data(), int16_t(rgb.size()));
        cmsDoTransform(ref_.to_cmyk, rgb.data(), theirs.data(), cmsUInt32Number(rgb.size()));
        std::vector<cmsCIELab> a(rgb.size()), b(rgb.size());
        cmsDoTransform(ref_.cmyk_lab, ours.data(), a.data(), cmsUInt32Number(rgb.size()));
        cmsDoTransform(ref_.cmyk_lab, theirs.data(), b.data(), cmsUInt32Number(rgb.size()));
        double sum = 0, worst = 0;
        for (size_t i = 0; i < rgb.size(); ++i) {
            const double d = reference::delta_e(a[i], b[i]);
            sum += d;
            worst = std::max(worst, d);
        }
        EXPECT_LT(sum / double(rgb.size()), kRgbToCmyk.mean);
        EXPECT_LT(worst, kRgbToCmyk.worst);
        std::printf("RGB to CMYK: mean dE %.2f, worst %.2f over %zu colours\n", sum / double(rgb.size()),
                    worst, rgb.size());
    }
    {
        SCOPED_TRACE(kCmykToRgb.what);
        const std::vector<uint32_t> cmyk = cmyk_grid();
        std::vector<uint32_t> ours(cmyk.size()), theirs(cmyk.size());
        ASSERT_TRUE(cmyk_to_rgb_pixels(cmyk.data(), ours.data(), int16_t(cmyk.size())));
        cmsDoTransform(ref_.to_rgb, cmyk.data(), theirs.data(), cmsUInt32Number(cmyk.size()));
        std::vector<cmsCIELab> a(cmyk.size()), b(cmyk.size());
        cmsDoTransform(ref_.rgb_lab, ours.data(), a.data(), cmsUInt32Number(cmyk.size()));
        cmsDoTransform(ref_.rgb_lab, theirs.data(), b.data(), cmsUInt32Number(cmyk.size()));
        double sum = 0, worst = 0;
        for (size_t i = 0; i < cmyk.size(); ++i) {
            EXPECT_EQ(ours[i] >> 24, 0u);
            const double d = reference::delta_e(a[i], b[i]);
            sum += d;
            worst = std::max(worst, d);
        }
        EXPECT_LT(sum / double(cmyk.size()), kCmykToRgb.mean);
        EXPECT_LT(worst, kCmykToRgb.worst);
        std::printf("CMYK to RGB: mean dE %.2f, worst %.2f over %zu colours\n", sum / double(cmyk.size()),
                    worst, cmyk.size());
    }
}

// The vector conversions give what their scalar twins give, byte for byte: random colours, the channel
// ends (0, 1, 254, 255) and runs of one colour, for the standard set and for three inks with their own
// curves and with one curve for all.
TEST_F(ColourConversion, TheVectorFormsMatchTheirScalarTwins) {
    std::vector<uint32_t> rgb, cmyk;
    std::mt19937 random(21102);
    for (int i = 0; i < 20000; ++i) {
        rgb.push_back(random());
        cmyk.push_back(random());
    }
    for (uint32_t a : {0u, 1u, 254u, 255u})
        for (uint32_t b : {0u, 1u, 254u, 255u})
            for (uint32_t c : {0u, 1u, 254u, 255u})
                for (uint32_t d : {0u, 1u, 254u, 255u}) {
                    rgb.push_back(a << 16 | b << 8 | c);
                    cmyk.push_back(a << 24 | b << 16 | c << 8 | d);
                }
    rgb.insert(rgb.end(), 5, 0x123456u);
    cmyk.insert(cmyk.end(), 5, 0x80402010u);
    const std::vector<uint8_t> setup = separation_handles.setup, model = separation_handles.model;
    struct set_case {
        const char* what;
        uint16_t flags; // 'FSEP' flags
    } sets[] = {
        {"four inks, own curves", 0x0018}, {"three inks, own curves", 0x0010}, {"three inks, one curve", 0}};
    for (const set_case& k : sets) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> own = setup;
        std::memcpy(own.data(), &k.flags, 2);
        ASSERT_TRUE(build_separation_tables(own, model));
        std::vector<uint32_t> vector_out(rgb.size()), scalar_out(rgb.size());
        rgb_to_cmyk_pixels(rgb.data(), vector_out.data(), int16_t(rgb.size()));
        build_separation_tables(own, model); // the one-pixel cache starts afresh for the twin
        rgb_to_cmyk_pixels_scalar(rgb.data(), scalar_out.data(), int16_t(rgb.size()));
        EXPECT_EQ(vector_out, scalar_out);
        cmyk_to_rgb_pixels(cmyk.data(), vector_out.data(), int16_t(cmyk.size()));
        cmyk_to_rgb_pixels_scalar(cmyk.data(), scalar_out.data(), int16_t(cmyk.size()));
        EXPECT_EQ(vector_out, scalar_out);
    }
}

// Each plate is the matching byte of the CMYK conversion; a plate asked for after another one starts
// afresh even when the colour repeats the last one.
TEST_F(ColourConversion, APlateIsItsInkOfTheCmykConversion) {
    const std::vector<uint32_t> rgb = rgb_grid();
    std::vector<uint32_t> cmyk(rgb.size());
    rgb_to_cmyk_pixels(rgb.data(), cmyk.data(), int16_t(rgb.size()));
    std::vector<uint8_t> plate(rgb.size());
    for (int16_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        separation_plate_pixels(rgb.data(), plate.data(), int16_t(rgb.size()), p);
        size_t differ = 0;
        for (size_t i = 0; i < rgb.size(); ++i) {
            const int ink = int(cmyk[i] >> (24 - 8 * p) & 0xFF);
            // The plate keeps amounts below one byte step as no ink; otherwise the same byte.
            differ += plate[i] != (ink == 0 ? 0 : ink);
        }
        EXPECT_EQ(differ, 0u);
    }
    const uint32_t red = 0xFF0000;
    uint8_t magenta = 0, yellow = 0;
    separation_plate_pixels(&red, &magenta, 1, 1);
    separation_plate_pixels(&red, &yellow, 1, 2);
    uint32_t inks = 0;
    rgb_to_cmyk_pixels(&red, &inks, 1);
    EXPECT_EQ(magenta, uint8_t(inks >> 16));
    EXPECT_EQ(yellow, uint8_t(inks >> 8)) << "the plate cache holds the plate it was made for";
    uint8_t untouched = 0x5A;
    separation_plate_pixels(&red, &untouched, 0, 1);
    separation_plate_pixels(&red, &untouched, 1, 4);
    EXPECT_EQ(untouched, 0x5A) << "no count, or no such plate: nothing written";
}

// A plug-in of this test's own that logs what it is sent and answers its availability queries as told.
struct fake_plugin {
    std::vector<std::string> selectors;
    int32_t hexachrome = 0, cmyk = 1, rgb = 1, separations_hexachrome = 0, separations_cmyk = 1;
};
fake_plugin& fake() {
    static fake_plugin f;
    return f;
}
int32_t fake_entry(const char* selector, void* message) {
    const std::string s = selector;
    if (s.rfind("AI ", 0) == 0) return 0; // the host's loads and unloads
    fake().selectors.push_back(s);
    if (s == kSelectorHexachromeAvailability) return fake().hexachrome;
    if (s == kSelectorCmykAvailability) return fake().cmyk;
    if (s == kSelectorRgbAvailability) return fake().rgb;
    if (s == kSelectorSeparationsHexachromeAvailability) return fake().separations_hexachrome;
    if (s == kSelectorSeparationsCmykAvailability) return fake().separations_cmyk;
    if (s == kSelectorRgbToCmykPixels || s == kSelectorCmykToRgbPixels) {
        auto* m = static_cast<color_pixel_message*>(message);
        for (int32_t i = 0; i < m->count; ++i)
            static_cast<uint32_t*>(m->destination)[i] = 0x01020304u;
    }
    if (s == kSelectorRgbToRgbPixels || s == kSelectorRgbToHexachromePixels) {
        auto* m = static_cast<color_pixel_message*>(message);
        const int bytes = s == kSelectorRgbToRgbPixels ? 3 : 6;
        for (int32_t i = 0; i < m->count * bytes; ++i)
            static_cast<uint8_t*>(m->destination)[i] = uint8_t(i + 1);
    }
    if (s == kSelectorSeparationsPrinter) {
        auto* m = static_cast<color_transform_message*>(message);
        EXPECT_EQ(m->source.channels, 3);
        EXPECT_EQ(m->destination.channels, 4);
        EXPECT_EQ(m->destination.row_bytes, m->count * 4);
        for (int32_t i = 0; i < m->count; ++i)
            static_cast<uint32_t*>(const_cast<void*>(m->destination.pixels))[i] = 0x11223344u;
    }
    return 0;
}

class ColourPlugInRoad : public ColourConversion {
  protected:
    void SetUp() override {
        ColourConversion::SetUp();
        ASSERT_TRUE(register_plugin_module(kModule, fake_entry));
        plugin_ = new_suite_plugin(kModule, "Colour", "Colour");
        broken_ = new_suite_plugin("no such colour module", "Broken", "Broken");
        ASSERT_TRUE(plugin_ && broken_);
        add_suite_plugin(plugin_);
        add_suite_plugin(broken_);
        plugin_number_ = number_of(plugin_);
        broken_number_ = number_of(broken_);
        fake() = fake_plugin{};
    }
    void TearDown() override {
        ColourConversion::TearDown();
        dispose_suite_plugin(broken_);
        dispose_suite_plugin(plugin_);
        unregister_plugin_module(kModule);
    }
    static int16_t number_of(suite_plugin* p) {
        int16_t n = 1;
        while (nth_suite_plugin(n) && nth_suite_plugin(n) != p)
            ++n;
        return nth_suite_plugin(n) ? n : int16_t(0);
    }
    static constexpr char kModule[] = "colour conversion test module";
    suite_plugin* plugin_ = nullptr;
    suite_plugin* broken_ = nullptr;
    int16_t plugin_number_ = 0, broken_number_ = 0;
};

// One road: each conversion takes the plug-in exactly while the conversions take it, and the tables
// otherwise; a plug-in whose module cannot be loaded leaves the pixels to the tables.
TEST_F(ColourPlugInRoad, EachConversionTakesThePlugInExactlyWhileItIsActive) {
    const uint32_t source[2] = {0xFF0000, 0x336699};
    uint32_t table_cmyk[2], table_rgb[2];
    rgb_to_cmyk_pixels(source, table_cmyk, 2);
    cmyk_to_rgb_pixels(table_cmyk, table_rgb, 2);
    struct road_case {
        const char* what;
        int16_t active; // 0 none, 1 the plug-in, 2 the broken one
        bool through_plugin;
    } cases[] = {{"tables", 0, false}, {"the plug-in", 1, true}, {"a module that cannot load", 2, false}};
    for (const road_case& k : cases) {
        SCOPED_TRACE(k.what);
        color_plugin_number = plugin_number_;
        active_conversion_plugin = k.active == 0 ? 0 : k.active == 1 ? plugin_number_ : broken_number_;
        fake().selectors.clear();
        uint32_t cmyk[2] = {}, rgb[2] = {};
        uint8_t plate[2] = {};
        rgb_to_cmyk_pixels(source, cmyk, 2);
        cmyk_to_rgb_pixels(table_cmyk, rgb, 2);
        separation_plate_pixels(source, plate, 2, 3);
        if (k.through_plugin) {
            EXPECT_EQ(cmyk[0], 0x01020304u);
            EXPECT_EQ(rgb[1], 0x01020304u);
            EXPECT_EQ(plate[0], 0x44) << "black: the low byte of the plug-in's result";
            EXPECT_EQ(fake().selectors,
                      (std::vector<std::string>{kSelectorRgbToCmykPixels, kSelectorCmykToRgbPixels,
                                                kSelectorSeparationsPrinter}));
        } else {
            EXPECT_EQ(cmyk[0], table_cmyk[0]);
            EXPECT_EQ(rgb[1], table_rgb[1]);
            EXPECT_EQ(plate[1], uint8_t(table_cmyk[1]));
            EXPECT_TRUE(fake().selectors.empty());
        }
        // The printable limit goes the same road: to inks and back.
        printable_colors_on = 1;
        uint32_t colour = 0xFF336699;
        limit_to_printable(&colour);
        printable_colors_on = 0;
        EXPECT_EQ(colour, k.through_plugin ? 0x01020304u : table_rgb[1]);
    }
    // Hexachrome and RGB to RGB exist only through the plug-in.
    active_conversion_plugin = rgb_conversion_plugin = 0;
    uint8_t six[12] = {}, three[6] = {};
    rgb_to_hexachrome_pixels(source, six, 2);
    rgb_to_rgb_pixels(source, three, 2);
    EXPECT_EQ(six[0] + three[0], 0);
    active_conversion_plugin = rgb_conversion_plugin = plugin_number_;
    rgb_to_hexachrome_pixels(source, six, 2);
    rgb_to_rgb_pixels(source, three, 2);
    EXPECT_EQ(six[11], 12);
    EXPECT_EQ(three[5], 6);
}

// Before output the plug-in is asked in its table order; the first availability that answers wins.
TEST_F(ColourPlugInRoad, OutputAsksThePlugInWhatItOffersInTableOrder) {
    struct choice_case {
        const char* what;
        bool separations;
        int32_t hexachrome, cmyk, rgb;
        conversion_choice choice;
        bool active, rgb_active;
        std::vector<std::string> asked;
    } cases[] = {
        {"composite, CMYK and RGB",
         false,
         0,
         1,
         1,
         conversion_choice::cmyk,
         true,
         true,
         {kSelectorHexachromeAvailability, kSelectorCmykAvailability, kSelectorRgbAvailability}},
        {"composite, Hexachrome first",
         false,
         1,
         1,
         0,
         conversion_choice::hexachrome,
         true,
         false,
         {kSelectorHexachromeAvailability, kSelectorRgbAvailability}},
        {"composite, nothing offered",
         false,
         0,
         0,
         0,
         conversion_choice::tables,
         false,
         false,
         {kSelectorHexachromeAvailability, kSelectorCmykAvailability, kSelectorRgbAvailability}},
        {"separations, CMYK",
         true,
         0,
         1,
         1,
         conversion_choice::cmyk,
         true,
         false,
         {kSelectorSeparationsHexachromeAvailability, kSelectorSeparationsCmykAvailability}},
        {"separations, declined",
         true,
         0,
         0,
         1,
         conversion_choice::tables,
         false,
         false,
         {kSelectorSeparationsHexachromeAvailability, kSelectorSeparationsCmykAvailability}},
    };
    for (const choice_case& k : cases) {
        SCOPED_TRACE(k.what);
        fake() = fake_plugin{};
        fake().hexachrome = fake().separations_hexachrome = k.hexachrome;
        fake().cmyk = fake().separations_cmyk = k.cmyk;
        fake().rgb = k.rgb;
        color_plugin_number = plugin_number_;
        active_conversion_plugin = rgb_conversion_plugin = 99; // cleared first
        EXPECT_EQ(select_conversion_plugin(k.separations), k.choice);
        EXPECT_EQ(active_conversion_plugin, k.active ? plugin_number_ : 0);
        EXPECT_EQ(rgb_conversion_plugin, k.rgb_active ? plugin_number_ : 0);
        EXPECT_EQ(fake().selectors, k.asked);
    }
    // Without a colour plug-in, or with one that cannot load, the tables convert.
    for (int16_t number : {int16_t(0), broken_number_}) {
        color_plugin_number = number;
        active_conversion_plugin = rgb_conversion_plugin = 99;
        EXPECT_EQ(select_conversion_plugin(false), conversion_choice::tables);
        EXPECT_EQ(active_conversion_plugin + rgb_conversion_plugin, 0);
    }
}

// Separation resources that cannot make tables are refused, and nothing is held.
TEST(SeparationResources, AModelNeedsTwoGridPointsAndAllOfItsGrid) {
    auto model_of = [](int16_t n, size_t size) {
        std::vector<uint8_t> model(size, 0);
        std::memcpy(model.data() + 2, &n, 2);
        return model;
    };
    const std::vector<uint8_t> setup(kSeparationSetupSize, 0);
    struct resource_case {
        const char* what;
        size_t setup_size;
        int16_t n;
        size_t model_size;
        bool built;
    } cases[] = {
        {"two points, all of the grid", 4400, 2, 1436 + 64, true},
        {"two points, a byte short", 4400, 2, 1436 + 63, false},
        {"one point", 4400, 1, 1436 + 8, false},
        {"no points", 4400, 0, 1436, false},
        {"a negative count", 4400, -3, 1436 + 4096, false},
        {"the largest count, far too short", 4400, 32767, 1436 + 64, false},
        {"the head alone", 4400, 2, 1435, false},
        {"a short setup", 4399, 2, 1436 + 64, false},
    };
    for (const resource_case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(
            build_separation_tables(std::vector<uint8_t>(setup.begin(), setup.begin() + long(k.setup_size)),
                                    model_of(k.n, k.model_size)),
            k.built);
        EXPECT_EQ(separation_tables_loaded(), k.built);
        uint32_t pixel = 0x123456, cmyk = 0xDEADBEEF;
        rgb_to_cmyk_pixels(&pixel, &cmyk, 1);
        EXPECT_EQ(cmyk != 0xDEADBEEF, k.built) << "no tables convert nothing";
        free_color_tables();
    }
}

} // namespace
