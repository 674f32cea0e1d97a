// Brush definition files: the writer and reader of a variant's text form, its value forms, the brush hash,
// the errors a damaged file reports, and what the reader refuses outright.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "Brushes/brush_definition.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

// Writes brush variants as XML text, edits that text and reads it back, checking the fields, the
// hash and the error codes. full_variant supplies the starting point, definition_text prints it to
// memory, and read_text passes text through a real file to read_definition. with_value swaps one
// attribute and leaves the hash alone; with_type_value also renews the hash, which an edit of a
// brush type field needs if it is to be accepted. definition_errors is global and gathers codes
// across reads, so tests that loop over error cases clear it before each one.
void set_name(uint8_t* field, const char* text) {
    const size_t n = std::strlen(text);
    // The length goes in the first byte and no ending zero is written. Bytes after the text keep
    // their old contents, and the caller must pass a text that fits the field.
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text, n);
}

// A variant whose every written field holds a value other than the reader's default, each exact in the
// digits it is printed with.
BrushVariant full_variant() {
    BrushVariant v;
    // The version matters to the reader: at 7, a flat dab without an angle expression comes back
    // following the bearing.
    v.version_number = 8;
    set_name(v.variant_name, "Full Variant");
    v.dab_type = dab_captured;
    v.dab_flags = 0x7F;
    v.brush_source = source_pattern_with_mask;
    v.stroke_type = stroke_rake;
    v.pen_type = pen_grain_clone_bandpass_opacity;
    v.liquid_ink_type = ink_resist;
    // Bits 0 to 19 and bit 21 are set; bit 20 is clear.
    v.behavior_flags = 0x2FFFFF & ~0x100000u;
    v.pen_control_flags = 0x303;
    v.radius = 12.5f;
    v.min_radius_fraction = 0.125f;
    v.radius_log = 0.25f;
    // The factor is pi / 180: the variant holds angles in radians, and 45 degrees is about 0.7854.
    v.base_angle = 45.0f * 0.017453292f;
    v.delta_angle = 90.0f * 0.017453292f;
    v.min_angle = 10.0f * 0.017453292f;
    v.thinness = 0.75f;
    v.spread = 33.5f;
    v.feature_size = 4.5f;
    v.min_feature_size = 0.375f;
    v.profile = profile_chisel;
    v.oil_profile = profile_wedge;
    // Each of these fields gets a different value in the loop below, so a reader that crossed two
    // attributes would print a different text.
    float* reals[] = {&v.wet_fringe,
                      &v.factor,
                      &v.rand_rad,
                      &v.scale_size,
                      &v.bristle_fraction,
                      &v.random_size,
                      &v.bristle_random_size,
                      &v.opacity,
                      &v.grain,
                      &v.depth,
                      &v.smoothing,
                      &v.plow,
                      &v.smoothness,
                      &v.volume,
                      &v.min_volume,
                      &v.random_volume,
                      &v.bristle_random_volume,
                      &v.pickup,
                      &v.dry_rate,
                      &v.evaporation_threshold,
                      &v.grain_soak_in,
                      &v.diffuse_direction_amount,
                      &v.oil_load,
                      &v.oil_viscosity,
                      &v.oil_blend,
                      &v.oil_bristling,
                      &v.oil_clumpiness,
                      &v.oil_wetness,
                      &v.oil_trailoff,
                      &v.boost,
                      &v.advance,
                      &v.jitter,
                      &v.damping,
                      &v.bristle_scale,
                      &v.turn,
                      &v.h_jitter,
                      &v.s_jitter,
                      &v.v_jitter,
                      &v.resat,
                      &v.bleed,
                      &v.mouse_pressure,
                      &v.mouse_tilt,
                      &v.mouse_bearing,
                      &v.mouse_wheel,
                      &v.direction_angle,
                      &v.direction_bleed,
                      &v.direction_color,
                      &v.direction_depth,
                      &v.direction_feature,
                      &v.direction_flow,
                      &v.direction_grain,
                      &v.direction_jitter,
                      &v.direction_opacity,
                      &v.direction_rank,
                      &v.direction_resaturation,
                      &v.direction_size,
                      &v.direction_volume};
    // Steps of one eighth are exact in a float and need at most three decimals: 0.125, 0.25, 0.375
    // and so on.
    float value = 0.125f;
    for (float* r : reals) {
        *r = value;
        value += 0.125f;
    }
    v.speckle_scale = 2.5f;
    v.wetness = 12.5f;
    v.diffusion_amount = 1.25f;
    v.capillary_factor = 0.125f;
    v.diffuse_direction = 135.0f * 0.017453292f;
    v.min_advance = 3.5f;
    v.flow = 60.5f;
    v.min_flow = 10.5f;
    v.contact_angle = 22.5f;
    v.resat_taper_dist = 1234.5f;
    v.z_drawing_type = z_pen_weaving;
    v.z_drawing_mask = 0xF;
    v.wet = 1;
    v.diffuse_accurate = 0;
    v.post_diffuse = -7;
    v.delayed_diffuse = 0;
    v.oil_dirty_mode = 1;
    v.continuous_time_deposition = 1;
    v.ncubicintermediates = 11;
    v.njitter = 3;
    v.jitter_strokes = 1;
    v.pressure_radius = 1;
    v.color_variability_type = variability_color_set;
    v.foreground_color = 0x00FF8001;
    v.background_color = 0x00102030;
    v.clone_sample = 1;
    v.clone_jitter_amount = 12;
    v.clone_jitter_time_threshold = 500;
    v.clone_type = clone_perspective_4;
    v.clone_flags = 0x7;
    v.tapering_resat = 1;
    // Treats the fifteen expression bytes that start at radius_animator as one array, which relies
    // on their lying side by side in BrushVariant. The values run from 2 to 11 and start again:
    // index 9 gets 11, index 10 gets 2 and index 14 gets 6.
    uint8_t* animators = &v.radius_animator;
    for (int i = 0; i < 15; ++i)
        animators[i] = static_cast<uint8_t>(2 + i % 10);
    set_name(v.pf_identifier, "floater plug");
    v.pf_res_type = 0x41424344; // 'ABCD'
    set_name(v.identifier, "brush plug");
    v.res_type = 0x57585960;
    // Both blocks hold 44 bytes and the formulas stay within a byte: the first ends at 43 * 5 + 1
    // = 216, the second at 255 - 43 * 3 = 126. Their contents differ, so mixing up the two blocks
    // would show.
    for (int i = 0; i < 44; ++i) {
        v.pf_private_data[i] = static_cast<uint8_t>(i * 5 + 1);
        v.private_data[i] = static_cast<uint8_t>(255 - i * 3);
    }
    v.brush_control_flags = 0xFFFFFFFF;
    v.brush_control_flags2 = 0xFFFFFF00;
    // Without this the writer refuses the variant and definition_text returns an empty string.
    v.hash_matched = 1;
    return v;
}

// Takes the variant by value, so a const one can be passed although write_definition is called on
// a changeable object. A refused write gives an empty string.
std::string definition_text(BrushVariant v, bool embedded = false) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    v.write_definition(f, embedded);
    // open_memstream settles data and size when the stream is flushed or closed, so the close
    // comes before they are read. The buffer then belongs to the caller and is freed below.
    std::fclose(f);
    std::string text(data, size);
    std::free(data);
    return text;
}

// Gives each test its own temporary directory, an empty error record and silenced alerts, since
// many of the reads are meant to fail.
class BrushDefinitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        clear_definition_errors();
        // mkdtemp replaces the six X characters in place, so it needs a changeable string and not
        // a literal.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/brushdef-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        set_alerts_silenced(false);
    }

    // Writes the text to a file and reads it into the variant.
    bool read_text(const std::string& text, BrushVariant* v) {
        const std::string path = dir_ + "/variant.xml";
        // Binary mode keeps the bytes exactly as given, which the test that compares the file
        // afterwards depends on.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        TQXFile* file = TQXFile::Create();
        file->SetPath(path.c_str());
        // The variant is not reset first: a read that ends early leaves the caller's earlier
        // values in place, and some tests rely on that.
        const bool result = v->read_definition(file, "variant.xml");
        file->Release();
        return result;
    }

    std::string dir_;
};

TEST_F(BrushDefinitionTest, EveryFieldRoundTrips) {
    const BrushVariant original = full_variant();
    const std::string text = definition_text(original);
    BrushVariant back;
    ASSERT_TRUE(read_text(text, &back)) << text;
    EXPECT_EQ(definition_errors.count, 0);
    EXPECT_TRUE(back.hash_matched);
    // Every written setting prints back the same.
    EXPECT_EQ(definition_text(back), text);
    // Fields compared directly where printing could hide a difference.
    EXPECT_EQ(back.version_number, 8);
    EXPECT_EQ(back.dab_type, original.dab_type);
    EXPECT_EQ(back.behavior_flags, original.behavior_flags);
    EXPECT_EQ(back.pen_control_flags, original.pen_control_flags);
    EXPECT_EQ(back.brush_control_flags, 0xFFFFFFFFu);
    EXPECT_EQ(back.brush_control_flags2, 0xFFFFFF00u);
    EXPECT_EQ(back.foreground_color, 0x00FF8001u);
    EXPECT_EQ(back.pf_res_type, 0x41424344u);
    EXPECT_EQ(0, std::memcmp(back.private_data, original.private_data, 44));
    // All 64 bytes are compared: the length, the text and whatever follows it.
    EXPECT_EQ(0, std::memcmp(back.variant_name, original.variant_name, 64));
    EXPECT_EQ(0, std::memcmp(&back.radius_animator, &original.radius_animator, 15));
    EXPECT_FLOAT_EQ(back.resat_taper_dist, 1234.5f);
    EXPECT_FLOAT_EQ(back.direction_volume, original.direction_volume);
    // Angles get a tolerance because 45 degrees in radians has no exact decimal or binary form.
    EXPECT_NEAR(back.base_angle, original.base_angle, 1e-5);
    EXPECT_NEAR(back.diffuse_direction, original.diffuse_direction, 1e-5);
    EXPECT_EQ(back.oil_dirty_mode, 1);
    EXPECT_EQ(back.post_diffuse, -7);
    // Never written: they come back as their defaults.
    EXPECT_EQ(back.oil_subtractive, 0);
    EXPECT_EQ(back.direction, 0.0f);
}

TEST_F(BrushDefinitionTest, DocumentLayout) {
    const std::string text = definition_text(full_variant());
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this header.
    EXPECT_EQ(
        text.rfind(
            "<?xml version=\"1.0\"?>\n<!-- Gessary 9 Brush Definition -->\n<gessary-brush-definition>\n"
            "\t<format-control-parameters\n\t\tversion-number=\"8\"\n\t\tvariant-name=\"Full Variant\">\n"
            "\t</format-control-parameters>\n",
            0),
        0u)
        << text;
    EXPECT_NE(text.find("\t\tbrush-hash=\""), std::string::npos);
    EXPECT_EQ(text.find("oil-subtractive"), std::string::npos);
    // The tabs before the name and the equals sign after it keep diffuse-direction and
    // direction-angle from matching.
    EXPECT_EQ(text.find("\t\tdirection=\""), std::string::npos);
    const std::string embedded = definition_text(full_variant(), true);
    // An embedded definition starts at the comment, without the XML declaration, so it can stand
    // inside another document.
    EXPECT_EQ(embedded.rfind("<!-- Gessary 9 Brush Definition -->\n", 0), 0u);
    // The closing tag has 27 characters and the newline makes 28.
    EXPECT_EQ(text.substr(text.size() - 28), "</gessary-brush-definition>\n");
}

TEST_F(BrushDefinitionTest, WriterLeavesOutUnusedPluginFieldsAndUnmatchedVariants) {
    BrushVariant v = full_variant();
    v.dab_type = dab_flat; // plug-in fields mean nothing for this dab type
    const std::string text = definition_text(v);
    EXPECT_NE(text.find("pf-identifier=\"\""), std::string::npos);
    EXPECT_NE(text.find("res-type=\"    \""), std::string::npos);

    BrushVariant unmatched = full_variant();
    unmatched.hash_matched = 0;
    EXPECT_EQ(definition_text(unmatched), "");
    // The refusal is checked on the return value too, since the empty text above does not show
    // what write_definition answered.
    FILE* f = std::tmpfile();
    EXPECT_FALSE(unmatched.write_definition(f, false));
    std::fclose(f);
}

TEST(BrushDefinitionReals, WrittenWithTrailingZerosDropped) {
    // The value is rounded by the format first and trimmed afterwards. 2.0 with two decimals is
    // 2.00 and becomes 2.0, keeping one digit after the point; 0.06 with one decimal is already
    // 0.1. The padding that the width adds in front is gone as well.
    struct Case {
        const char* format;
        float value;
        const char* text;
    } cases[] = {
        {"%5.2f", 2.0f, "2.0"},     {"%5.3f", 0.25f, "0.25"}, {"%6.1f", 38.0f, "38.0"},
        {"%5.3f", 1.5f, "1.5"},     {"%5.3f", 0.0f, "0.0"},   {"%7.2f", -12.5f, "-12.5"},
        {"%6.3f", 0.005f, "0.005"}, {"%5.1f", 0.06f, "0.1"},
    };
    for (const Case& c : cases) {
        char out[64];
        format_definition_real(out, sizeof out, c.format, c.value);
        EXPECT_STREQ(out, c.text) << c.format << " " << c.value;
    }
}

TEST(BrushDefinitionReals, ReadOrRefused) {
    // 51 marks text that is not a number in the accepted form: no digits, a second point or
    // exponent, a space, a stray letter. 50 marks a number out of range: 1E35 is read, while 1E36
    // and 1E-36 are refused although a float could hold them.
    struct Case {
        const char* text;
        int16_t error;
        float value;
    } cases[] = {
        {"1E-2", 0, 0.01f}, {"-0.5", 0, -0.5f}, {"0.-5", 51, 0}, {"1E-36", 50, 0}, {"1E2", 0, 100.0f},
        {"1e1", 0, 10.0f},  {"12", 0, 12.0f},   {".5", 0, 0.5f}, {"", 51, 0},      {"-", 51, 0},
        {"E5", 51, 0},      {"1.2.3", 51, 0},   {"1E", 51, 0},   {"1E-", 51, 0},   {"1E1.5", 51, 0},
        {"1E1E1", 51, 0},   {" 1", 51, 0},      {"1x", 51, 0},   {"--1", 51, 0},   {"1E36", 50, 0},
        {"1E35", 0, 1e35f}, {"1E38", 50, 0},
    };
    for (const Case& c : cases) {
        // A starting value that no case expects, so a parser that answered 0 without storing
        // anything would fail the comparison.
        float value = -99.0f;
        EXPECT_EQ(parse_definition_real(c.text, &value), c.error) << c.text;
        if (c.error == 0) {
            // The tolerance is a millionth of the expected value, because the cases run from 0.01
            // to 1e35.
            EXPECT_NEAR(value, c.value, std::fabs(c.value) * 1e-6) << c.text;
        }
    }
    // A run of digits too long for a float is refused, never taken as infinity.
    float value = 0;
    EXPECT_EQ(parse_definition_real(std::string(60, '9').c_str(), &value), 50);
}

// Replaces the value of one attribute in a written definition.
std::string with_value(std::string text, const std::string& attribute, const std::string& value) {
    // The two tabs in front make the name match in full: identifier does not find pf-identifier.
    const std::string key = "\t\t" + attribute + "=\"";
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << attribute;
    // The expectation above does not stop the test, so the text is returned unchanged instead of
    // being cut at a position that does not exist.
    if (at == std::string::npos) return text;
    const size_t start = at + key.size();
    const size_t end = text.find('"', start);
    // The value goes in as it stands, without escaping, so callers can also put in references or
    // forms the writer would not produce.
    return text.replace(start, end - start, value);
}

// A definition whose hash is made for the brush type fields the text will hold.
std::string with_type_value(const std::string& attribute, const std::string& value, BrushVariant typed) {
    // typed must hold the brush type fields as the reader will see them after the edit. Otherwise
    // the hashes differ and the read fails for that reason instead of the one under test.
    char hash[33];
    brush_hash_text(typed, hash);
    return with_value(with_value(definition_text(full_variant()), attribute, value), "brush-hash", hash);
}

TEST_F(BrushDefinitionTest, StrokeAndMethodNamesAndNumbers) {
    // Plug-in numbers are moved past the built-in ones: stroke Plugin-7 is read as 10 + 7 = 17,
    // pen Plugin-0 as 100 and Plugin-100 as 200. Stroke Plugin-101 is refused. A plain pen number
    // is taken from 1 to 99, so 0 and 100 are errors.
    struct Case {
        const char* attribute;
        const char* text;
        int16_t stroke_type;
        int16_t pen_type;
        int16_t error; // 0: reads
    } cases[] = {
        {"stroke-type", "Plugin-7", 17, pen_grain_clone_bandpass_opacity, 0},
        {"stroke-type", "Plugin-101", stroke_rake, pen_grain_clone_bandpass_opacity, 22},
        {"stroke-type", "Plugin-x", stroke_rake, pen_grain_clone_bandpass_opacity, 21},
        {"stroke-type", "Bogus", stroke_rake, pen_grain_clone_bandpass_opacity, 23},
        {"pen-type", "Plugin-0", stroke_rake, 100, 0},
        {"pen-type", "Plugin-100", stroke_rake, 200, 0},
        {"pen-type", "5", stroke_rake, 5, 0},
        {"pen-type", "99", stroke_rake, 99, 0},
        {"pen-type", "0", stroke_rake, pen_grain_clone_bandpass_opacity, 25},
        {"pen-type", "100", stroke_rake, pen_grain_clone_bandpass_opacity, 25},
        {"pen-type", "Plugin-", stroke_rake, pen_grain_clone_bandpass_opacity, 24},
        {"pen-type", "Bogus", stroke_rake, pen_grain_clone_bandpass_opacity, 26},
        {"pen-type", "Eraser", stroke_rake, pen_eraser, 0},
    };
    for (const Case& c : cases) {
        clear_definition_errors();
        BrushVariant typed = full_variant();
        typed.stroke_type = c.stroke_type;
        typed.pen_type = c.pen_type;
        BrushVariant back;
        const bool read = read_text(with_type_value(c.attribute, c.text, typed), &back);
        EXPECT_EQ(read, c.error == 0) << c.text;
        // After clearing, first is -1 until an error is reported, so -1 stands for a read without
        // errors.
        EXPECT_EQ(definition_errors.first, c.error ? c.error : -1) << c.text;
        if (!c.error) {
            EXPECT_EQ(back.stroke_type, c.stroke_type) << c.text;
            EXPECT_EQ(back.pen_type, c.pen_type) << c.text;
        }
    }
}

TEST_F(BrushDefinitionTest, EveryBuiltInMethodReadsBack) {
    // Method 5 has no name: it is written as its number, so the variant still reads back.
    for (int16_t pen = 1; pen <= 37; ++pen) {
        // The hash is written for the changed pen type by definition_text itself, so no new one
        // has to be put in.
        BrushVariant v = full_variant();
        v.pen_type = pen;
        BrushVariant back;
        EXPECT_TRUE(read_text(definition_text(v), &back)) << pen;
        EXPECT_EQ(back.pen_type, pen);
    }
}

TEST_F(BrushDefinitionTest, UnknownFlagIsReportedAndTheOthersStillSet) {
    BrushVariant typed = full_variant();
    // The hash is made from the two known flags only, since the reader drops the unknown one and
    // carries on. The read therefore fails because of the reported error, not the hash.
    typed.behavior_flags = behavior_grain | behavior_full_edge;
    BrushVariant back;
    EXPECT_FALSE(read_text(with_type_value("behavior-flags", "Grain|Sparkle|FullEdge", typed), &back));
    EXPECT_EQ(back.behavior_flags, uint32_t(behavior_grain | behavior_full_edge));
    // There are at least two codes: 28 for the unknown flag, and 4 at the end for the document as
    // a whole.
    ASSERT_GE(definition_errors.count, 2);
    EXPECT_EQ(definition_errors.codes[0], 28);
    EXPECT_EQ(definition_errors.last, 4); // the later groups do not make the read valid again
}

TEST_F(BrushDefinitionTest, ValueErrorsByForm) {
    // Each text breaks the form of its own attribute. 40000 and -32769 lie outside a signed 16-bit
    // value. The 44 private bytes need 88 hexadecimal digits in capitals: 87 digits or a small
    // letter give 41, and 89 digits give 42. A flag list with an unknown name gives 34, one with
    // the wrong separator 35.
    struct Case {
        const char* attribute;
        std::string text;
        int16_t error;
    } cases[] = {
        {"wet", "true", 5},
        {"post-diffuse", "40000", 52},
        {"post-diffuse", "-32769", 52},
        {"post-diffuse", "1.5", 53},
        {"post-diffuse", "", 53},
        {"foreground-color", "(1,2)", 49},
        {"foreground-color", "(1,2,256)", 49},
        {"foreground-color", "(1, 2,3)", 49},
        {"foreground-color", "(1,2,3)x", 49},
        {"pf-res-type", "ABC", 43},
        {"pf-res-type", "ABCDE", 44},
        {"pf-private-data", std::string(87, 'A'), 41},
        {"pf-private-data", std::string(86, 'A') + "a0", 41},
        {"pf-private-data", std::string(88, '0') + "0", 42},
        {"profile", "Round", 32},
        {"z-drawing-type", "X", 33},
        {"z-drawing-mask", "Invert|Bogus", 34},
        {"z-drawing-mask", "Invert,DrawColor", 35},
        {"clone-flags", "Nope", 39},
        {"clone-type", "NormalClone", 38},
        {"color-variability-type", "hsv", 36},
        {"radius-animator", "Speed", 37},
        {"brush-control-flags", "Size", 45},
        {"brush-control-flags2", "SpacingSize", 47},
        {"dab-flags", "NewFormat;", 19},
        {"liquid-ink-type", "Ink", 27},
        {"brush-source", "Colour", 20},
        {"radius", "1..0", 51},
    };
    for (const Case& c : cases) {
        clear_definition_errors();
        // The hash is left as it was, even for brush type fields such as dab-flags: a hash that
        // does not match adds no error code, so first still names the value.
        std::string text = with_value(definition_text(full_variant()), c.attribute, c.text);
        BrushVariant back;
        EXPECT_FALSE(read_text(text, &back)) << c.attribute << "=" << c.text;
        EXPECT_EQ(definition_errors.first, c.error) << c.attribute << "=" << c.text;
        EXPECT_EQ(definition_errors.last, 4) << c.attribute;
    }
}

TEST_F(BrushDefinitionTest, AttributeInTheWrongGroupIsReportedAndMissing) {
    std::string text = definition_text(full_variant());
    // Move "radius" from its own group into the brush type group.
    const size_t at = text.find("\n\t\tradius=\"12.5\"");
    ASSERT_NE(at, std::string::npos);
    // The newline in front is erased together with the attribute, so no empty line is left behind.
    text.erase(at, std::strlen("\n\t\tradius=\"12.5\""));
    const size_t type = text.find("\t\tdab-type=");
    text.insert(type, "\t\tradius=\"12.5\"\n");
    BrushVariant back;
    EXPECT_FALSE(read_text(text, &back));
    // The misplaced attribute is reported first. The required radius is then missing from its own
    // group.
    EXPECT_EQ(definition_errors.first, 7);
}

TEST_F(BrushDefinitionTest, MissingRequiredSettingFails) {
    std::string text = definition_text(full_variant());
    const size_t at = text.find("\n\t\tjitter=");
    // The inner find gives the opening quote and the outer one the closing quote; adding 1 and
    // subtracting at gives the length up to and including that quote. For a newline, two tabs and
    // jitter="0.5" that is 15 characters.
    text.erase(at, text.find('"', text.find('"', at) + 1) + 1 - at);
    BrushVariant back;
    EXPECT_FALSE(read_text(text, &back));
    EXPECT_EQ(definition_errors.count, 0); // message 220, not alert 540
}

TEST_F(BrushDefinitionTest, OptionalSettingsTakeTheirDefaults) {
    std::string text = definition_text(full_variant());
    // full_variant holds other values for these settings, such as 12.5 for wetness, so a default
    // found afterwards cannot be left over from the text.
    for (const char* attribute :
         {"wetness", "dry-rate", "diffuse-direction", "diffuse-accurate", "oil-profile", "oil-load"}) {
        const size_t at = text.find(std::string("\n\t\t") + attribute + "=");
        ASSERT_NE(at, std::string::npos) << attribute;
        text.erase(at, text.find('"', text.find('"', at) + 1) + 1 - at);
    }
    BrushVariant back;
    ASSERT_TRUE(read_text(text, &back));
    EXPECT_FLOAT_EQ(back.wetness, 38.0f);
    EXPECT_FLOAT_EQ(back.dry_rate, 0.03f);
    EXPECT_NEAR(back.diffuse_direction, 270.0f * 0.017453292f, 1e-6);
    EXPECT_EQ(back.diffuse_accurate, 1);
    EXPECT_EQ(back.oil_profile, uint32_t(profile_soft_round));
    EXPECT_FLOAT_EQ(back.oil_load, 0.35f);
    // oil-subtractive is absent from every written file: oil_dirty_mode keeps the value read.
    EXPECT_EQ(back.oil_dirty_mode, 1);
    EXPECT_EQ(back.oil_subtractive, 0);
}

TEST_F(BrushDefinitionTest, OlderFlatVariantsFollowTheBearing) {
    BrushVariant v = full_variant();
    v.dab_type = dab_flat;
    // Set before writing, because the reader changes a missing angle expression only; the same
    // variant written as version 8 must keep expr_none.
    v.angle_animator = expr_none;
    std::string text = with_value(definition_text(v), "version-number", "7");
    BrushVariant back;
    ASSERT_TRUE(read_text(text, &back));
    EXPECT_EQ(back.angle_animator, expr_bearing);
    // back still holds expr_bearing from the first read, so this also shows that the read
    // overwrites it.
    ASSERT_TRUE(read_text(definition_text(v), &back));
    EXPECT_EQ(back.angle_animator, expr_none);
}

TEST_F(BrushDefinitionTest, HashGuardsTheBrushTypeFields) {
    // A hand edit of a brush type field reads completely but is not taken.
    BrushVariant back;
    // Set beforehand, so the false found below shows that the read itself cleared it.
    back.hash_matched = 1;
    EXPECT_FALSE(read_text(with_value(definition_text(full_variant()), "dab-type", "Circular"), &back));
    EXPECT_FALSE(back.hash_matched);
    // A hash that does not match makes the read fail without any error code, so callers must look
    // at the result and not at the error count alone.
    EXPECT_EQ(definition_errors.count, 0);
    EXPECT_EQ(definition_text(back), "");

    // A hash placed before the brush type group is compared with the fields as they were then.
    std::string text = definition_text(full_variant());
    const size_t start = text.find("\t<gessary-classic");
    // The 19 is the length of the closing tag, 18 characters, and its newline, so the whole group
    // is cut out as complete lines.
    const std::string classic = text.substr(start, text.find("</gessary-classic>\n") + 19 - start);
    text.erase(start, classic.size());
    text.insert(text.find("\t<brush-type-parameters"), classic);
    BrushVariant fresh;
    // When the hash is met, fresh still has its default brush type fields, which give another
    // hash.
    EXPECT_FALSE(read_text(text, &fresh));
    // preset already holds the same brush type fields as the text, so the early comparison
    // succeeds. hash_matched is cleared to show that the read sets it again.
    BrushVariant preset = full_variant();
    preset.hash_matched = 0;
    EXPECT_TRUE(read_text(text, &preset));
}

TEST_F(BrushDefinitionTest, UnnamedLiquidInkTypesAndOilProfilesAreWrittenAsTheyReadBack) {
    // Values without a name: the written definition reads back with a matching hash, and as written.
    struct row {
        int16_t liquid_ink_type;
        uint32_t oil_profile;
        int16_t liquid_ink_back;
        uint32_t oil_profile_back;
    } rows[] = {{0, 0, 1, 7}, {0, 3, 1, 3}, {4, 0, 4, 7}, {42, 99, 1, 7}, {-1, 12, 1, 12}};
    // Ink types 0, 42 and -1 come back as 1, while 4 is kept; oil profiles 0 and 99 come back as
    // 7, while 3 and 12 are kept.
    for (const row& r : rows) {
        BrushVariant v = full_variant();
        v.liquid_ink_type = r.liquid_ink_type;
        v.oil_profile = r.oil_profile;
        const std::string text = definition_text(v);
        BrushVariant back;
        EXPECT_TRUE(read_text(text, &back)) << r.liquid_ink_type << " " << r.oil_profile;
        EXPECT_TRUE(back.hash_matched);
        EXPECT_EQ(back.liquid_ink_type, r.liquid_ink_back);
        EXPECT_EQ(back.oil_profile, r.oil_profile_back);
        // Read and written again, the same definition and the same hash.
        EXPECT_EQ(definition_text(back), text);
        char written[33], reread[33];
        BrushVariant normalised = v;
        normalised.liquid_ink_type = r.liquid_ink_back;
        brush_hash_text(normalised, written);
        brush_hash_text(back, reread);
        EXPECT_STREQ(written, reread);
    }
}

TEST_F(BrushDefinitionTest, AnyNameReadsBackAndLongNamesAreCut) {
    // The names cover the characters XML reserves, both kinds of quote, bytes above 0x7F, a
    // backslash, and a tab, which an XML parser turns into a space in an attribute unless it is
    // written as a reference.
    const char* names[] = {"Pen & Ink <fine>", "Say \"hi\" 'there'", "Caf\xE9 \xFC", "tab\there", "a/b\\c"};
    for (const char* name : names) {
        BrushVariant v = full_variant();
        // set_name leaves the bytes after the text alone, so a shorter name would otherwise be
        // followed by the end of the old one.
        std::memset(v.variant_name, 0, 64);
        set_name(v.variant_name, name);
        BrushVariant back;
        ASSERT_TRUE(read_text(definition_text(v), &back)) << name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back.variant_name + 1), back.variant_name[0]), name);
    }
    const std::string long_name(200, 'n');
    BrushVariant back;
    ASSERT_TRUE(read_text(with_value(definition_text(full_variant()), "variant-name", long_name), &back));
    // The field has 64 bytes and the first holds the length, which leaves 63 characters.
    EXPECT_EQ(back.variant_name[0], 63);
    ASSERT_TRUE(read_text(with_value(definition_text(full_variant()), "identifier", long_name), &back));
    EXPECT_EQ(back.identifier[0], 31);
    EXPECT_EQ(back.res_type, 0x57585960u); // the neighbour is untouched
}

TEST_F(BrushDefinitionTest, FourCharacterCodesWithQuotesReadBack) {
    BrushVariant v = full_variant();
    // The four bytes are a, a double quote, a backslash and a single quote, or 0x61225C27. The
    // double quote would end the attribute if it were written unescaped.
    v.pf_res_type = ('a' << 24) | ('"' << 16) | ('\\' << 8) | '\'';
    v.res_type = 0x01020304; // unprintable: written as spaces
    BrushVariant back;
    ASSERT_TRUE(read_text(definition_text(v), &back));
    EXPECT_EQ(back.pf_res_type, v.pf_res_type);
    EXPECT_EQ(back.res_type, 0x20202020u);
}

TEST_F(BrushDefinitionTest, UnknownElementsDoNotHideTheGroupsAfterThem) {
    std::string text = definition_text(full_variant());
    // One unknown element with a child of its own stands between the groups, and another is put
    // inside a group below. Neither may upset the reader's idea of which group it is in.
    text.insert(text.find("\t<brush-type-parameters"), "\t<extra><deeper/></extra>\n");
    const size_t group = text.find("\t</physical-brush-parameters>");
    text.insert(group, "\t\t<nested a=\"1\"/>\n");
    BrushVariant back;
    EXPECT_TRUE(read_text(text, &back));
}

TEST_F(BrushDefinitionTest, DocumentTypeAndEntitiesEndTheReadAtOnce) {
    const std::string body = definition_text(full_variant());
    const std::string declaration = "<?xml version=\"1.0\"?>\n";
    // In the first declaration each entity repeats the one before ten times: x is 10 characters, y
    // 100, z 1000 and w 10000. The next two name files outside the document, and the last declares
    // nothing yet must end the read as well.
    const std::string doctypes[] = {
        "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\">"
        "<!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\"><!ENTITY w \"&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;\">]>\n",
        "<!DOCTYPE a SYSTEM \"/etc/passwd\">\n",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n",
        "<!DOCTYPE a>\n",
    };
    for (const std::string& doctype : doctypes) {
        clear_definition_errors();
        std::string text = body;
        // XML wants a document type after the declaration and before the root element, so it is
        // placed right behind the first line.
        text.insert(declaration.size(), doctype);
        text = with_value(text, "variant-name", "&w;");
        BrushVariant back = full_variant(); // hash_matched is set: a failed parse must not answer it
        EXPECT_FALSE(read_text(text, &back)) << doctype;
        // One error of code 0 and no closing 4: the read stops at the document type and does not
        // go on to judge the groups.
        EXPECT_EQ(definition_errors.count, 1);
        EXPECT_EQ(definition_errors.first, 0);
        EXPECT_FALSE(back.hash_matched);
        // The old name is still there, so nothing from the text reached the variant.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back.variant_name + 1), back.variant_name[0]),
                  "Full Variant");
    }
}

TEST_F(BrushDefinitionTest, MalformedDocumentsFailWithAParserError) {
    const std::string body = definition_text(full_variant());
    // In order: no text at all, an unfinished tag, a document cut in half, a second root element,
    // and an end tag that does not match its start.
    const std::string cases[] = {
        "", "<", body.substr(0, body.size() / 2), body + "<junk/>", "<gessary-brush-definition></x>",
    };
    for (const std::string& text : cases) {
        clear_definition_errors();
        // hash_matched starts out set, as full_variant leaves it, so the read has to clear it
        // itself when parsing fails.
        BrushVariant back = full_variant();
        EXPECT_FALSE(read_text(text, &back));
        EXPECT_FALSE(back.hash_matched);
        EXPECT_EQ(definition_errors.first, 0);
    }
    // A document without any group is invalid: error 4.
    clear_definition_errors();
    BrushVariant back;
    // This one is well formed, so the parser has no complaint and the error comes from the check
    // for groups.
    EXPECT_FALSE(read_text("<gessary-brush-definition></gessary-brush-definition>", &back));
    EXPECT_EQ(definition_errors.first, 4);
}

TEST_F(BrushDefinitionTest, SeededMutationsNeverCrashAndKeepTheFile) {
    const std::string body = definition_text(full_variant());
    // The seed is fixed and the C++ standard defines what mt19937 produces, so a failing round
    // comes back on the next run.
    std::mt19937 random(20261218);
    // Markup and number characters make edits that reach the reader's own checks; 0x01 is not
    // allowed in XML and 0xFF never occurs in UTF-8. The draws below use the size less one, which
    // leaves out the ending zero.
    const char alphabet[] = "<>&\"'=/!-|.E9\t\n\x01\xFF ";
    int taken = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = body;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, where inserting and cutting are still allowed;
            // replacing and erasing are guarded against it. The added 1 also avoids dividing by
            // zero once a cut has emptied the text.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
            case 0:
                if (at < text.size()) text[at] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            case 1:
                text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
                break;
            case 2:
                // Erasing near the end removes just what is left, so the count of 1 to 16 needs no
                // limit.
                if (at < text.size()) text.erase(at, 1 + random() % 16);
                break;
            case 3:
                text.resize(at);
                break;
            }
        }
        clear_definition_errors();
        BrushVariant back;
        const bool read = read_text(text, &back);
        // An edit in a comment or between attributes can leave a valid definition, so a successful
        // read is allowed, but only with a matching hash.
        if (read) {
            ++taken;
            EXPECT_TRUE(back.hash_matched);
        }
        // The file read is left as it was.
        FILE* f = std::fopen((dir_ + "/variant.xml").c_str(), "rb");
        // One byte more than expected is asked for, so a file that had grown would show up as a
        // longer text.
        std::string again(text.size() + 1, '\0');
        again.resize(std::fread(again.data(), 1, again.size(), f));
        std::fclose(f);
        EXPECT_EQ(again, text);
    }
    // At least one of the 400 rounds must be refused; otherwise the edits would not be testing the
    // reader's checks.
    EXPECT_LT(taken, 400);
}

} // namespace
