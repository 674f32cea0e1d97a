// The script commands that only store their effect's settings (marbling, quick warp, glass distortion,
// custom tile, image warp, path blur, video legal colours) as one table: each text compiles to its token,
// prints back and compiles again to the same token, multi-line commands too; each describes every value
// under its own name; playing stores the settings; a token cut anywhere or holding a value no compile
// writes is refused and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Effects/custom_tile_command.h"
#include "Effects/glass_distortion_command.h"
#include "Effects/image_warp_command.h"
#include "Effects/marbling_commands.h"
#include "Effects/path_blur_command.h"
#include "Effects/video_legal_command.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_token.h"
#include "Strokes/stroke_target.h"
#include "support/numbered_messages.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"
#include "support/token_bytes.h"
#include "support/token_hex.h"

namespace stored_effect_settings_test {

using namespace token_bytes;

// "  hex_data  " lines of the bytes 0, 1, 2 ... (mod 256), 64 a line.
std::string hex_lines(int32_t n) {
    std::string text;
    for (int32_t at = 0; at < n; at += 64) {
        text += "  hex_data  ";
        // The last line stops at n, so 104 bytes give one line of 64 pairs and one of 40; n 0
        // gives no line at all.
        for (int32_t i = at; i < std::min(n, at + 64); ++i) {
            // Two hexadecimal digits and the terminating zero.
            char pair[3];
            std::snprintf(pair, sizeof pair, "%2.2X", unsigned(i & 0xFF));
            text += pair;
        }
        text += "\n";
    }
    return text;
}
// The binary twin of hex_lines: the same n gives the same bytes, wrapping from 255 to 0, so a text
// built with one can be checked against a token built with the other.
bytes counting(int32_t n) {
    bytes b;
    for (int32_t i = 0; i < n; ++i)
        b.push_back(uint8_t(i));
    return b;
}

// The raw bytes of a settings record, to see that a refused token left it exactly as it was.
template <typename T> bytes raw(const T& record) {
    // Any padding inside the record is copied too, so a comparison of two results covers the whole
    // object and not just its named fields.
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return bytes(p, p + sizeof record);
}

// Gives each test a script canvas, the resource file with the parameter names, and silenced
// alerts, and registers the settings records with kept_ before a test overwrites them. The warp
// field list is not among the kept values, which is why TearDown clears it by hand.
class StoredEffectSettings : public script_canvas_test {
  protected:
    StoredEffectSettings() : script_canvas_test("stored_effect_settings", 40, 60) {}
    void SetUp() override {
        // The parameter names and the menus the rows are named from.
        const int16_t resources = open_resource_file_path(
            std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
        // A missing resource file stops the set-up here, before the base class has run; without
        // the names in it the rows of the describe test could not match.
        ASSERT_GE(resources, 0);
        script_canvas_test::SetUp();
        kept_.keep(marbling_settings, quick_warp_settings, glass_distortion_settings, custom_tile_settings,
                   path_blur_state, video_legal_settings, stroke_driver.engine_value);
        set_alerts_silenced(true);
    }
    void TearDown() override {
        clear_warp_field_list();
        set_alerts_silenced(false);
        script_canvas_test::TearDown();
    }
    // Compiles a text that is expected to be valid and returns its token. A refusal is reported
    // with the text itself and gives an empty vector, so the caller's comparison fails as well
    // instead of reading a script that does not exist.
    bytes compiled(const std::string& text) {
        const int16_t id = scripts_.compile(text);
        EXPECT_GE(id, 0) << text;
        return id >= 0 ? scripts_.bytes_of(id) : bytes{};
    }
    std::vector<std::string> described(const bytes& token) {
        // The top bit of the third byte is set on a copy, so the caller's token stays as the
        // compile tests have it. The copy is stored under 900 just long enough to be described,
        // and removed so that the next call can use the same number.
        bytes opened = token;
        opened[2] |= 0x80;
        stored_scripts::store_raw(scripts_.ref, 900, opened);
        std::vector<std::string> lines = stored_scripts::described_lines(900);
        stored_scripts::remove_stored(scripts_.ref, 900);
        // Only the values are wanted by the caller. The test for an empty result matters because
        // erasing the first element of an empty vector is undefined.
        if (!lines.empty()) lines.erase(lines.begin()); // the command's own row
        return lines;
    }
};

// The direction is the last word of the text but sits in the middle of the token, as the 16-bit
// value at byte 16 between offset and pull.
const char* const kMarblingLine =
    "apply_marbling spacing 0.5 offset 0.25 pull 2 waviness 3 wavelength 0.125 phase "
    "0.75 quality 2 horizontal\n";
// The second argument of head is the length of the whole token with its 8 header bytes: here 8 + 4
// + 4 + 2 + 4 + 4 + 4 + 4 + 2 = 36. Reals are 16.16, so 0.5 is 0x8000 and 3 is 0x30000. A field
// added to the command changes both this sum and the offsets patched in the tests below.
const bytes kMarblingToken = head(61, 36) + be32(0x8000) + be32(0x4000) + be16(1) + be32(0x20000) +
                             be32(0x30000) + be32(0x2000) + be32(0xC000) + be16(2);
const char* const kQuickWarpLine = "quick_warp type 3 power 2.5 angle_factor 0.5\n";
// The power 2.5 is 2.5 x 65536 = 0x28000, at byte 10 straight after the 16-bit type; the angle
// factor follows at byte 14.
const bytes kQuickWarpToken = head(221, 18) + be16(3) + be32(0x28000) + be32(0x8000);
const char* const kGlassLine =
    "glass_distortion scale 2 using 3 normalize -1.5 nsamples 10 inv 1 direc 1.5 quality 2 "
    "soften 2.5 map 2 behind 1\n";
// Two number formats meet in this token: scale and normalize are 32-bit floats, while direc and
// soften are 16.16. The byte offsets are scale 8, using 12, normalize 14, nsamples 18, inv 20,
// direc 22, quality 26, soften 28, map 32 and behind 34; the shorter forms used below are cut from
// these same bytes.
const bytes kGlassToken = head(63, 36) + f32(2) + be16(3) + f32(-1.5f) + be16(10) + be16(1) + be32(0x18000) +
                          be16(2) + be32(0x28000) + be16(2) + be16(1);
const char* const kCustomTileLine =
    "custom_tile using 3 red1 10 green1 20 blue1 30 use_grout 1 blur_radius 3 blur_passes 2 thickness 4 "
    "brick_width 50 brick_height 25 angle 45 scale 10 threshold 128\n";
// Three colour words of the text become one 32-bit value: 10, 20, 30 is 0x0A141E, red highest.
// Angle and scale are 16.16, the other numbers plain 16-bit integers, which playing later widens
// to 16.16.
const bytes kCustomTileToken = head(276, 36) + be16(3) + be32(0x0A141E) + be16(1) + be16(3) + be16(2) +
                               be16(4) + be16(50) + be16(25) + be32(45 << 16) + be32(10 << 16) + be16(128);
// The second field is chosen to reach the bounds: its dy of -2 is exactly the smallest 2.30 value,
// and its radius of 0 leads to the infinite inverses checked after playing.
const char* const kImageWarpLines = "image_warp fields 2\n"
                                    "  vector_field type 1 x 0.5 y 0.25 dx -0.125 dy 0 radius 0.75\n"
                                    "  vector_field type 2 x -3.5 y 2 dx 1 dy -2 radius 0\n"
                                    "end_image_warp\n";
// x -3.5 is held to -1; y 2 to the largest 2.30 value.
const bytes kImageWarpToken = head(113, 54) + be16(2) + be16(1) + be32(0x20000000) + be32(0x10000000) +
                              be32(-0x08000000) + be32(0) + be32(0x30000000) + be16(2) + be32(-0x40000000) +
                              be32(0x7FFFFFFF) + be32(0x40000000) + be32(INT32_MIN) + be32(0);
// The 16 bytes are two points of two 16.16 coordinates each: (1, 2) and (-1, 3), the -1 being
// FFFF0000.
const std::string kPathBlurLines =
    "path_blur bias 0.5 size 16\n  hex_data  0001000000020000FFFF000000030000\n";
// The bias takes 12 bytes, so size lies at byte 20 and the data starts at 24. The length in the
// header and the size field must agree: 8 + 12 + 4 + 16 = 40.
const bytes kPathBlurToken =
    head(259, 40) + ext(0.5) + be32(16) + be32(0x10000) + be32(0x20000) + be32(0xFFFF0000) + be32(0x30000);
const char* const kVideoLegalLine = "enforce_video_legal system 2\n";
// One 16-bit value after the header, the shortest token of the seven; an image warp without fields
// has the same length of 10.
const bytes kVideoLegalToken = head(66, 10) + be16(2);

// One row of the round trip. The printed text is usually not the source text, since numbers come
// out in fixed widths and values already held to their bounds; a refused text has both token and
// printed empty.
struct line_case {
    std::string text;
    bytes token; // empty: refused
    std::string printed;
};

TEST_F(StoredEffectSettings, EveryTextCompilesPrintsAndCompilesBack) {
    // Rows come in groups by command: the ordinary text, then values outside the bounds, which
    // compiling holds to the nearest bound, then texts with a missing, misplaced, misspelt or
    // surplus word, which are refused. Out-of-range numbers are thus accepted in text, while the
    // same numbers inside a token are refused when it is played. A direc of 9, for example,
    // becomes 2 pi x 65536 rounded, 411775.
    const line_case cases[] = {
        {kMarblingLine, kMarblingToken,
         "apply_marbling spacing    0.50000 offset    0.25000 pull    2.00000 waviness    3.00000 wavelength "
         "   0.12500 phase    0.75000 quality 2 horizontal\n"},
        // Without "horizontal" the direction must be "vertical"; the command reads no further.
        {"apply_marbling spacing 1 offset 0 pull 0 waviness 0 wavelength 1 phase 1 quality 4 vertical more\n",
         head(61, 36) + be32(0x10000) + be32(0) + be16(0) + be32(0) + be32(0) + be32(0x10000) +
             be32(0x10000) + be16(4),
         "apply_marbling spacing    1.00000 offset    0.00000 pull    0.00000 waviness    0.00000 wavelength "
         "   1.00000 phase    1.00000 quality 4 vertical\n"},
        {"apply_marbling spacing 1 offset 0 pull 0 waviness 0 wavelength 1 phase 1 quality 4\n", {}, ""},
        {"apply_marbling spacing 1 offset 0 pull 0 waviness 0 wavelength 1 phase 1 quality 4 diagonal\n",
         {},
         ""},
        {"apply_marbling spacing 1 offset 0 waviness 0 pull 0 wavelength 1 phase 1 quality 4 vertical\n",
         {},
         ""},
        {kQuickWarpLine, kQuickWarpToken, "quick_warp type 3 power    2.50000 angle_factor    0.50000\n"},
        // Held: type 7 to 4, power 0 to 0.0039 (256 in 16.16), angle_factor 25 to 20.
        {"quick_warp type 7 power 0 angle_factor 25\n", head(221, 18) + be16(4) + be32(256) + be32(20 << 16),
         "quick_warp type 4 power    0.00391 angle_factor   20.00000\n"},
        {"quick_warp type 1 power 1\n", {}, ""},
        {kGlassLine, kGlassToken,
         "glass_distortion scale    2.00000 using 3 normalize   -1.50000 nsamples 10\t\t\t\t\t\t\t\t\t\t inv "
         "1 "
         "direc  1.5000 quality 2 soften     2.50 map 2 behind 1\n"},
        // The first four alone give the rest as a first-form token has them; held: scale 0.05 to 0.0999,
        // using 9 to 6, nsamples 50 to 20; normalize keeps any value.
        {"glass_distortion scale 0.05 using 9 normalize 3 nsamples 50\n",
         head(63, 36) + f32(0.0999f) + be16(6) + f32(3) + be16(20) + be16(0) + be32(0) + be16(1) + be32(0) +
             be16(1) + be16(0),
         "glass_distortion scale    0.09990 using 6 normalize    3.00000 nsamples 20\t\t\t\t\t\t\t\t\t\t inv "
         "0 "
         "direc  0.0000 quality 1 soften     0.00 map 1 behind 0\n"},
        // Without behind it is 0; map 3 is held to 2, direc to 2 pi.
        {"glass_distortion scale 1 using 1 normalize -4 nsamples 1 inv 0 direc 9 quality 1 soften 60 map 3\n",
         head(63, 36) + f32(1) + be16(1) + f32(-4) + be16(1) + be16(0) + be32(411775) + be16(1) +
             be32(50 << 16) + be16(2) + be16(0),
         "glass_distortion scale    1.00000 using 1 normalize   -4.00000 nsamples 1\t\t\t\t\t\t\t\t\t\t inv "
         "0 "
         "direc  6.2832 quality 1 soften    50.00 map 2 behind 0\n"},
        {"glass_distortion scale 1 using 1 normalize 1 nsamples 1 inv 0\n", {}, ""},
        {"glass_distortion scale 1 using 1 normalize 1 nsamples 1 more\n", {}, ""},
        {"glass_distortion scale 1 using 1 nsamples 1\n", {}, ""},
        {kCustomTileLine, kCustomTileToken,
         "custom_tile using 3 red1 10 green1 20 blue1 30 use_grout 1 blur_radius 3 blur_passes 2 thickness 4 "
         "brick_width 50 brick_height 25 angle 45.0 scale 10.0 threshold 128\n"},
        // Held: using 50 to 42, red1 300 to 255, angle 200 to 180, scale 0.5 to 1.
        {"custom_tile using 50 red1 300 green1 0 blue1 0 use_grout 0 blur_radius 30 blur_passes 9 thickness "
         "0 "
         "brick_width 1 brick_height 200 angle 200 scale 0.5 threshold 0\n",
         head(276, 36) + be16(42) + be32(0xFF0000) + be16(0) + be16(20) + be16(5) + be16(1) + be16(2) +
             be16(100) + be32(180 << 16) + be32(1 << 16) + be16(1),
         "custom_tile using 42 red1 255 green1 0 blue1 0 use_grout 0 blur_radius 20 blur_passes 5 thickness "
         "1 "
         "brick_width 2 brick_height 100 angle 180.0 scale  1.0 threshold 1\n"},
        {"custom_tile using 3 red1 10 green1 20 blue1 30 use_grout 1 blur_radius 3 blur_passes 2 thickness 4 "
         "brick_width 50 brick_height 25 angle 45 scale 10\n",
         {},
         ""},
        {"custom_tile using 3 red 10 green 20 blue 30 use_grout 1 blur_radius 3 blur_passes 2 thickness 4 "
         "brick_width 50 brick_height 25 angle 45 scale 10 threshold 1\n",
         {},
         ""},
        {kImageWarpLines, kImageWarpToken,
         "image_warp fields 2\n"
         "  vector_field type 1 x 0.50000 y 0.25000 dx -0.12500 dy 0.00000 radius 0.75000\n"
         "  vector_field type 2 x -1.00000 y 2.00000 dx 1.00000 dy -2.00000 radius 0.00000\n"
         "end_image_warp\n"},
        {"image_warp fields 0\nend_image_warp\n", head(113, 10) + be16(0),
         "image_warp fields 0\nend_image_warp\n"},
        // Held: a count of 300 to 255 (which then wants 255 lines).
        {"image_warp fields 300\nend_image_warp\n", {}, ""},
        {"image_warp fields 1\nend_image_warp\n", {}, ""},
        {"image_warp fields 0\nend_image_warp now\n", {}, ""},
        {"image_warp fields 1\n  vector_field type 1 x 0 y 0 dx 0 dy 0\nend_image_warp\n", {}, ""},
        {"image_warp fields 1\n  vector_field type 1 x 0 y 0 dx 0 dy 0 radius 1 more\nend_image_warp\n",
         {},
         ""},
        {"image_warp fields 1\n  vector_fields type 1 x 0 y 0 dx 0 dy 0 radius 1\nend_image_warp\n", {}, ""},
        {"image_warp fields 1\n  vector_field type 1 x 0 y 0 dx 0 dy 0 radius 1\n", {}, ""},
        {kPathBlurLines, kPathBlurToken,
         "path_blur bias  0.50000 size 16\n  hex_data  0001000000020000FFFF000000030000\n"},
        // Blanks between the pairs are passed over; a bias of 1.5 is held to 1; size 0 reads no data lines.
        {"path_blur bias 0.25 size 8\n  hex_data  00 01 00 00 00 02 00 00\n",
         head(259, 32) + ext(0.25) + be32(8) + be32(0x10000) + be32(0x20000),
         "path_blur bias  0.25000 size 8\n  hex_data  0001000000020000\n"},
        {"path_blur bias 1.5 size 0\n", head(259, 24) + ext(1.0) + be32(0),
         "path_blur bias  1.00000 size 0\n"},
        // 104 bytes print as a line of 64 and one of 40; 64 bytes as one line alone.
        {"path_blur bias 0.5 size 104\n" + hex_lines(104),
         head(259, 128) + ext(0.5) + be32(104) + counting(104),
         "path_blur bias  0.50000 size 104\n" + hex_lines(104)},
        {"path_blur bias 0.5 size 64\n" + hex_lines(64), head(259, 88) + ext(0.5) + be32(64) + counting(64),
         "path_blur bias  0.50000 size 64\n" + hex_lines(64)},
        {"path_blur bias 0.5 size 4000\n" + hex_lines(4000),
         head(259, 4024) + ext(0.5) + be32(4000) + counting(4000),
         "path_blur bias  0.50000 size 4000\n" + hex_lines(4000)},
        // Data the state cannot hold as whole points is refused, as is a pair that is not hexadecimal.
        {"path_blur bias 0.5 size 4008\n" + hex_lines(4008), {}, ""},
        {"path_blur bias 0.5 size 12\n" + hex_lines(12), {}, ""},
        {"path_blur bias 0.5 size 8\n  hex_data  00010000000200GG\n", {}, ""},
        {"path_blur bias 0.5 size 16\n  hex_data  0001000000020000\n", {}, ""},
        {kVideoLegalLine, kVideoLegalToken, "enforce_video_legal system 2\n"},
        {"enforce_video_legal system 3\n", head(66, 10) + be16(2), "enforce_video_legal system 2\n"},
        {"enforce_video_legal system -4\n", head(66, 10) + be16(1), "enforce_video_legal system 1\n"},
        {"enforce_video_legal system 1 now\n", {}, ""},
    };
    // All rows go through one helper, so a new command needs only its rows here; the helper is
    // given the source text, the token and the printed form together.
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.text, k.token, k.printed);
}

// A pull is held in 16.16 after the bounds are converted as every real is (x 65536 + 0.5, truncated toward
// zero), so -20 gives -655359 and 20 gives 655360; spacing 0 gives 66, quality 9 gives 4.
TEST_F(StoredEffectSettings, MarblingHoldsItsRealsInSixteenSixteen) {
    // Both sides go through token_hex so that a mismatch prints as readable hexadecimal. The 66
    // for spacing comes from a lower bound of 0.001: 0.001 x 65536 + 0.5 = 66.036, cut to 66.
    // Offset 2 is held to 1 and waviness 11 to 10.
    EXPECT_EQ(
        token_hex(compiled("apply_marbling spacing 0 offset 2 pull -20 waviness 11 wavelength 1 phase 0 "
                           "quality 9 vertical\n")),
        token_hex(head(61, 36) + be32(66) + be32(0x10000) + be16(0) + be32(-655359) + be32(10 << 16) +
                  be32(0x10000) + be32(0) + be16(4)));
    // The positive end of pull: 10 x 65536 + 0.5 is cut back to 655360, so the two ends differ in
    // size by one unit. A wavelength and a phase of 0 stay 0, unlike a spacing of 0.
    EXPECT_EQ(token_hex(compiled("apply_marbling spacing 1 offset 0 pull 20 waviness 0 wavelength 0 phase 0 "
                                 "quality 1 vertical\n")),
              token_hex(head(61, 36) + be32(0x10000) + be32(0) + be16(0) + be32(655360) + be32(0) + be32(0) +
                        be32(0) + be16(1)));
}

TEST_F(StoredEffectSettings, EveryValueIsDescribedUnderItsOwnName) {
    // Kept apart from the table because three glass tokens share these rows. Each row gives the
    // byte offset and length of a value in the token, so the jump from 12 to 18 is where normalize
    // is passed over. Limits of 16.16 values are in 16.16 as well: 65536 to 1310720 for the
    // samples means 1 to 20.
    const std::vector<std::string> glass_rows = {
        "kind 6 at 8 length 4 ref 19 3 low -65536 high 262144 real 0 0 'Distortion Amount'",
        "kind 4 at 12 length 2 ref 111 6 low 0 high 0 real 0 0 'Height Source'",
        "kind 8 at 18 length 2 ref 608 1 low 65536 high 1310720 real 0 0 'Samples'",
        "kind 2 at 20 length 2 ref 0 0 low 0 high 0 real 0 0 'Inverted'",
        "kind 6 at 22 length 4 ref 320 5 low 0 high 411776 real 0 0 'Direction'",
        "kind 4 at 26 length 2 ref 11 2 low 0 high 0 real 0 0 'Glass Quality'",
        "kind 6 at 28 length 4 ref 318 2 low 0 high 3276800 real 0 0 'Softness'",
        "kind 4 at 32 length 2 ref 10 2 low 0 high 0 real 0 0 'Glass Map'",
        "kind 2 at 34 length 2 ref 0 0 low 0 high 0 real 0 0 'Behind'"};
    // The limits in a row are the ones described for the value and need not equal those of the
    // compiler: marbling's spacing is described from 256, yet compiles down to 66, and its pull is
    // described from 0, yet compiles down to -655359.
    struct describe_case {
        bytes token;
        std::vector<std::string> rows;
    } cases[] = {
        {kMarblingToken,
         {"kind 6 at 8 length 4 ref 205 3 low 256 high 65536 real 0 0 'Spacing'",
          "kind 6 at 12 length 4 ref 206 3 low 0 high 65536 real 0 0 'Offset'",
          "kind 3 at 16 length 2 ref 207 2 low 0 high 0 real 0 0 'Vertical'",
          "kind 6 at 18 length 4 ref 209 3 low 0 high 655360 real 0 0 'Pull'",
          "kind 6 at 22 length 4 ref 210 3 low 0 high 655360 real 0 0 'Waviness'",
          "kind 6 at 26 length 4 ref 211 3 low 0 high 65536 real 0 0 'Wavelength'",
          "kind 6 at 30 length 4 ref 212 3 low 0 high 65536 real 0 0 'Phase'",
          "kind 5 at 34 length 2 ref 1 4 low 0 high 0 real 0 0 'Quality'"}},
        // Quick warp's values have names of their own, not the marbling's.
        {kQuickWarpToken,
         {"kind 3 at 8 length 2 ref 601 5 low 0 high 0 real 0 0 'Warp type 0'",
          "kind 6 at 10 length 4 ref 606 3 low 65536 high 0 real 0 0 'Warp Power'",
          "kind 6 at 14 length 4 ref 607 3 low 65536 high 0 real 0 0 'Angle Factor'"}},
        // Normalize (at 14) is read but not described; the shorter forms describe what they hold.
        {kGlassToken, glass_rows},
        {head(63, 34) + bytes(kGlassToken.begin() + 8, kGlassToken.end() - 2),
         std::vector<std::string>(glass_rows.begin(), glass_rows.end() - 1)},
        {head(63, 20) + bytes(kGlassToken.begin() + 8, kGlassToken.begin() + 20),
         std::vector<std::string>(glass_rows.begin(), glass_rows.begin() + 3)},
        {kCustomTileToken,
         {"kind 4 at 8 length 2 ref 527 5 low 0 high 0 real 0 0 'Tile Lines'",
          "kind 15 at 10 length 4 ref 414 0 low 0 high 0 real 0 0 'Grout Color'",
          "kind 5 at 14 length 2 ref 0 1 low 0 high 0 real 0 0 'Use Grout'",
          "kind 5 at 16 length 2 ref 1 20 low 0 high 0 real 0 0 'Blur Radius'",
          "kind 5 at 18 length 2 ref 0 5 low 0 high 0 real 0 0 'Blur Passes'",
          "kind 5 at 20 length 2 ref 1 20 low 0 high 0 real 0 0 'Thickness'",
          "kind 5 at 22 length 2 ref 2 100 low 0 high 0 real 0 0 'Brick Width'",
          "kind 5 at 24 length 2 ref 2 100 low 0 high 0 real 0 0 'Brick Height'",
          "kind 6 at 26 length 4 ref 55 1 low 0 high 11796480 real 0 0 'Angle'",
          "kind 6 at 30 length 4 ref 231 2 low 65536 high 6553600 real 0 0 'Scale'",
          "kind 5 at 34 length 2 ref 1 255 low 0 high 0 real 0 0 'Threshold'"}},
        // The count as 1..255 and each value as 0..1 in 2.30, whatever compile takes.
        {kImageWarpToken,
         {"kind 5 at 8 length 2 ref 1 255 low 0 high 0 real 0 0 'Fields'",
          "kind 3 at 10 length 2 ref 149 3 low 0 high 0 real 0 0 'Field type 0'",
          "kind 12 at 12 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'X'",
          "kind 12 at 16 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Y'",
          "kind 12 at 20 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Horizontal Offset'",
          "kind 12 at 24 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Vertical Offset'",
          "kind 12 at 28 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Radius'",
          "kind 3 at 32 length 2 ref 149 3 low 0 high 0 real 0 0 'Field type 0'",
          "kind 12 at 34 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'X'",
          "kind 12 at 38 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Y'",
          "kind 12 at 42 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Horizontal Offset'",
          "kind 12 at 46 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Vertical Offset'",
          "kind 12 at 50 length 4 ref 0 0 low 0 high 1073741824 real 0 0 'Radius'"}},
        // The bias only; the size and the data are not offered.
        {kPathBlurToken, {"kind 7 at 8 length 12 ref 134 0 low 0 high 65536 real 0 0 'Bias'"}},
        {kVideoLegalToken, {"kind 4 at 8 length 2 ref 124 2 low 0 high 0 real 0 0 'Video System'"}},
    };
    // The token's hexadecimal serves as the trace, since the rows have no names and three of them
    // belong to the same command.
    for (const describe_case& k : cases) {
        SCOPED_TRACE(token_hex(k.token));
        EXPECT_EQ(described(k.token), k.rows);
    }
}

TEST_F(StoredEffectSettings, PlayingStoresTheSettingsAndNothingElse) {
    // The seven commands are compiled into one script and played in one go, so the checks below
    // also show that no command disturbs what an earlier one stored.
    const int16_t script =
        scripts_.compile(std::string(kMarblingLine) + kQuickWarpLine + kGlassLine + kCustomTileLine +
                         kImageWarpLines + kPathBlurLines + kVideoLegalLine);
    ASSERT_GE(script, 0);
    ASSERT_TRUE(scripts_.play(script));
    // Marbling keeps its reals in 16.16 just as the token has them, whereas quick warp and the
    // warp fields turn theirs into floating point.
    EXPECT_EQ(marbling_settings.spacing, 0x8000);
    EXPECT_EQ(marbling_settings.offset, 0x4000);
    EXPECT_EQ(marbling_settings.horizontal, 1);
    EXPECT_EQ(marbling_settings.pull, 0x20000);
    EXPECT_EQ(marbling_settings.waviness, 0x30000);
    EXPECT_EQ(marbling_settings.wavelength, 0x2000);
    EXPECT_EQ(marbling_settings.phase, 0xC000);
    EXPECT_EQ(marbling_settings.quality, 2);
    EXPECT_EQ(quick_warp_settings.type, 3);
    // Exact comparison is sound here because 2.5 and 0.5 have exact binary forms, in 16.16 as in
    // floating point.
    EXPECT_EQ(quick_warp_settings.power, 2.5);
    EXPECT_EQ(quick_warp_settings.angle_factor, 0.5);
    EXPECT_EQ(glass_distortion_settings.scale, 2.0f);
    EXPECT_EQ(glass_distortion_settings.using_source, 3);
    EXPECT_EQ(glass_distortion_settings.normalize, -1.5f);
    EXPECT_EQ(glass_distortion_settings.nsamples, 10);
    EXPECT_EQ(glass_distortion_settings.inv, 1);
    EXPECT_EQ(glass_distortion_settings.direc, 0x18000);
    EXPECT_EQ(glass_distortion_settings.quality, 2);
    EXPECT_EQ(glass_distortion_settings.soften, 0x28000);
    EXPECT_EQ(glass_distortion_settings.map, 2);
    EXPECT_EQ(glass_distortion_settings.behind, 1);
    // The sizes and counts are kept as 16.16.
    EXPECT_EQ(custom_tile_settings.using_source, 3);
    EXPECT_EQ(custom_tile_settings.grout_colour, 0x0A141Eu);
    EXPECT_EQ(custom_tile_settings.use_grout, 1);
    // The token holds a plain 3; storing shifts it up by 16 bits. A reader of this record that
    // expected the token's integers would be off by a factor of 65536.
    EXPECT_EQ(custom_tile_settings.blur_radius, 3 << 16);
    EXPECT_EQ(custom_tile_settings.blur_passes, 2 << 16);
    EXPECT_EQ(custom_tile_settings.thickness, 4 << 16);
    EXPECT_EQ(custom_tile_settings.brick_width, 50 << 16);
    EXPECT_EQ(custom_tile_settings.brick_height, 25 << 16);
    EXPECT_EQ(custom_tile_settings.angle, 45 << 16);
    EXPECT_EQ(custom_tile_settings.scale, 10 << 16);
    EXPECT_EQ(custom_tile_settings.threshold, 128 << 16);
    // A fatal check, because the lines after it follow the list's pointers and would take the list
    // head for a field if the list were empty.
    ASSERT_EQ(list_count(&warp_field_list), 2u);
    // The cast works because a field record begins with its list links, so a pointer to the link
    // is a pointer to the record.
    const auto* first = reinterpret_cast<const vector_field*>(warp_field_list.next);
    EXPECT_EQ(first->type, 1);
    EXPECT_EQ(first->x, 0.5);
    EXPECT_EQ(first->y, 0.25);
    EXPECT_EQ(first->dx, -0.125);
    EXPECT_EQ(first->dy, 0.0);
    EXPECT_EQ(first->radius, 0.75);
    // The squares and inverses are worked out when the field is stored, not read from the token.
    // 0.75 x 0.75 = 0.5625 is exact in binary, and the inverses are compared with the same
    // divisions, so no tolerance is needed.
    EXPECT_EQ(first->radius_squared, 0.5625);
    EXPECT_EQ(first->inverse_radius, 1 / 0.75);
    EXPECT_EQ(first->inverse_radius_squared, 1 / 0.5625);
    // A radius of 0 is taken; its inverses are infinite.
    const vector_field* second = first->next;
    EXPECT_EQ(second->type, 2);
    EXPECT_EQ(second->x, -1.0);
    EXPECT_EQ(second->dy, -2.0);
    EXPECT_EQ(second->radius, 0.0);
    EXPECT_TRUE(std::isinf(second->inverse_radius));
    EXPECT_TRUE(std::isinf(second->inverse_radius_squared));
    // The list is circular: the last field points back to the head, so a walk must stop at the
    // head's address and not at null.
    EXPECT_EQ(second->next, reinterpret_cast<const vector_field*>(&warp_field_list));
    EXPECT_EQ(path_blur_state.bias, 0.5);
    // Two points from 16 bytes of data, 8 bytes to a point. The check is fatal so that the points
    // are read only when the count is right.
    ASSERT_EQ(path_blur_state.point_count, 2);
    EXPECT_EQ(path_blur_state.points[0].x, 0x10000);
    EXPECT_EQ(path_blur_state.points[0].y, 0x20000);
    // Read as a signed value, 0xFFFF0000 is -65536, or -1 in 16.16; the cast keeps both sides of
    // the comparison signed.
    EXPECT_EQ(path_blur_state.points[1].x, int32_t(0xFFFF0000));
    EXPECT_EQ(path_blur_state.points[1].y, 0x30000);
    EXPECT_EQ(video_legal_settings.system, 2);
    // The picture is not touched and no undo step is made.
    EXPECT_TRUE(list_is_empty(&doc_->undo_list));

    // A new warp field replaces the list; a count of 0 empties it.
    ASSERT_TRUE(play_raw(head(113, 32) + be16(1) + be16(0) + be32(0) + be32(0) + be32(0) + be32(0) +
                         be32(0x40000000)));
    // One field and not three: playing replaces the two fields stored above instead of adding to
    // them. The radius 0x40000000 is 1.0 in 2.30, which tells the new field from the old ones.
    ASSERT_EQ(list_count(&warp_field_list), 1u);
    EXPECT_EQ(reinterpret_cast<const vector_field*>(warp_field_list.next)->radius, 1.0);
    ASSERT_TRUE(play_raw(head(113, 10) + be16(0)));
    EXPECT_TRUE(list_is_empty(&warp_field_list));
    // Any direction but 0 combs horizontally.
    bytes marbling = kMarblingToken;
    // The 16-bit direction becomes 0x0100, whose low byte is 0. Code that looked only at the low
    // byte, or compared with 1, would comb vertically; the stored setting is 1 and not 256.
    marbling[16] = 0x01, marbling[17] = 0x00;
    ASSERT_TRUE(play_raw(marbling));
    EXPECT_EQ(marbling_settings.horizontal, 1);
    // With both bytes 0 the setting has to return to 0, which also shows that playing writes it
    // anew over the 1 left by the token before.
    marbling[16] = 0, marbling[17] = 0;
    ASSERT_TRUE(play_raw(marbling));
    EXPECT_EQ(marbling_settings.horizontal, 0);
}

// A played path blur records its token again, so that a script recorded while it plays keeps it.
TEST_F(StoredEffectSettings, PlayedPathBlurIsRecordedAgain) {
    bytes recorded;
    ASSERT_TRUE(scripts_.play_line(kPathBlurLines, &recorded));
    EXPECT_EQ(token_hex(recorded), token_hex(kPathBlurToken));
    // The counterpart: this command stores its setting but records nothing. The vector still holds
    // the path blur's bytes on the way in, so an empty result also requires that play_line
    // replaced them.
    ASSERT_TRUE(scripts_.play_line(kVideoLegalLine, &recorded));
    EXPECT_TRUE(recorded.empty());
}

// The older forms of glass distortion: a 20-byte token takes the stroke driver's angle as its direction
// and the larger map for 20 samples (printed, it shows map 1); a 34-byte token has behind 0.
TEST_F(StoredEffectSettings, OlderGlassTokensFillTheirMissingSettings) {
    // An angle no other token here uses, so finding it in direc shows that it came from the stroke
    // driver.
    stroke_driver.engine_value = 0x12345;
    // Set to 1 first, because a 0 found afterwards would prove nothing if it had been there
    // already.
    glass_distortion_settings.behind = 1;
    const bytes first = head(63, 20) + f32(3) + be16(2) + f32(1) + be16(20);
    ASSERT_TRUE(play_raw(first));
    EXPECT_EQ(glass_distortion_settings.scale, 3.0f);
    EXPECT_EQ(glass_distortion_settings.nsamples, 20);
    EXPECT_EQ(glass_distortion_settings.direc, 0x12345);
    EXPECT_EQ(glass_distortion_settings.map, 2);
    EXPECT_EQ(glass_distortion_settings.inv, 0);
    EXPECT_EQ(glass_distortion_settings.quality, 1);
    EXPECT_EQ(glass_distortion_settings.soften, 0);
    EXPECT_EQ(glass_distortion_settings.behind, 0);
    // One sample fewer and the map is 1 again, which places the switch to the larger map exactly
    // at 20.
    ASSERT_TRUE(play_raw(head(63, 20) + f32(3) + be16(2) + f32(1) + be16(19)));
    EXPECT_EQ(glass_distortion_settings.map, 1);

    glass_distortion_settings.behind = 1;
    // The 36-byte token without its last two bytes, those of behind, under a header that gives the
    // new length: 8 + 26 = 34.
    const bytes second = head(63, 34) + bytes(kGlassToken.begin() + 8, kGlassToken.end() - 2);
    ASSERT_TRUE(play_raw(second));
    // This form carries its own direction, so the token's 1.5 is stored although the stroke driver
    // still holds 0x12345.
    EXPECT_EQ(glass_distortion_settings.direc, 0x18000);
    EXPECT_EQ(glass_distortion_settings.map, 2);
    EXPECT_EQ(glass_distortion_settings.behind, 0);

    // Printing works from the token alone. The first form therefore shows direc 0, although
    // playing the same token took the stroke driver's angle; compiled again, the printed text
    // gives a full token with a direction of 0.
    struct printed_case {
        bytes token;
        std::string printed;
    } printed[] = {
        {first, "glass_distortion scale    3.00000 using 2 normalize    1.00000 nsamples "
                "20\t\t\t\t\t\t\t\t\t\t inv 0 "
                "direc  0.0000 quality 1 soften     0.00 map 1 behind 0\n"},
        {second,
         "glass_distortion scale    2.00000 using 3 normalize   -1.50000 nsamples 10\t\t\t\t\t\t\t\t\t\t inv "
         "1 direc  1.5000 quality 2 soften     2.50 map 2 behind 0\n"},
    };
    for (const printed_case& k : printed) {
        // The tokens are stored raw, since compiling would give the full 36-byte form; the number
        // is freed at once for the next row.
        stored_scripts::store_raw(scripts_.ref, 901, k.token);
        EXPECT_EQ(scripts_.printed(901), k.printed);
        stored_scripts::remove_stored(scripts_.ref, 901);
    }
}

TEST_F(StoredEffectSettings, BadTokensAreRefusedAndChangeNothing) {
    // A warp field list to keep.
    ASSERT_TRUE(play_raw(kImageWarpToken));
    // Fills the records with a pattern, padding included, so that even a single field written
    // before a token is refused shows up. The fill has to come after the image warp was played and
    // before the snapshots are taken.
    std::memset(static_cast<void*>(&marbling_settings), 0x5A, sizeof marbling_settings);
    std::memset(static_cast<void*>(&quick_warp_settings), 0x5A, sizeof quick_warp_settings);
    std::memset(static_cast<void*>(&glass_distortion_settings), 0x5A, sizeof glass_distortion_settings);
    std::memset(static_cast<void*>(&custom_tile_settings), 0x5A, sizeof custom_tile_settings);
    std::memset(static_cast<void*>(&path_blur_state), 0x5A, sizeof path_blur_state);
    std::memset(static_cast<void*>(&video_legal_settings), 0x5A, sizeof video_legal_settings);
    // The function pointer reads a record afresh at each call, while before holds the bytes from
    // the start; the lambdas capture nothing, which is what lets them convert to plain function
    // pointers.
    struct kept_record {
        const char* name;
        bytes (*now)();
        bytes before;
    } records[] = {
        {"marbling", [] { return raw(marbling_settings); }, {}},
        {"quick warp", [] { return raw(quick_warp_settings); }, {}},
        {"glass distortion", [] { return raw(glass_distortion_settings); }, {}},
        {"custom tile", [] { return raw(custom_tile_settings); }, {}},
        {"path blur", [] { return raw(path_blur_state); }, {}},
        {"video legal", [] { return raw(video_legal_settings); }, {}},
    };
    // Taken only now, after the fills, so that before holds the pattern and not the settings of an
    // earlier command.
    for (kept_record& r : records)
        r.before = r.now();
    // Collects the names of all changed records into one message instead of stopping at the first.
    // The list check inside is fatal, but it leaves only this lambda, so the calling loop goes on
    // to the next token.
    auto unchanged = [&] {
        std::string changed;
        for (const kept_record& r : records)
            if (r.now() != r.before) changed += std::string(" ") + r.name;
        EXPECT_EQ(changed, "");
        ASSERT_EQ(list_count(&warp_field_list), 2u);
        // The radius of the first field from kImageWarpToken. It tells the list that was there
        // from another of the same length.
        EXPECT_EQ(reinterpret_cast<const vector_field*>(warp_field_list.next)->radius, 0.75);
    };

    // Cut anywhere after its header, every token fails; cut in its header, it is no token at all.
    for (const bytes& token : {kMarblingToken, kQuickWarpToken, kGlassToken, kCustomTileToken,
                               kImageWarpToken, kPathBlurToken, kVideoLegalToken}) {
        // Each token is tried at lengths from 1 up to one byte short of whole, with the header
        // still giving the full length.
        for (size_t n = 1; n < token.size(); ++n) {
            SCOPED_TRACE(token_hex(token) + " cut at " + std::to_string(n));
            const bool played = play_raw(bytes(token.begin(), token.begin() + long(n)));
            // A token shorter than its 8-byte header is still played, but its result is not
            // judged; the check after the loops covers what it may have changed.
            if (n >= 8) {
                EXPECT_FALSE(played);
            }
        }
    }
    // One check covers all the cuts together, as no step in the loops restores a record; a change
    // made by any of them would still be visible here.
    unchanged();

    // Takes the token by value and overwrites bytes in the copy, so the constants stay whole. The
    // length does not change, which keeps the header right and leaves the patched value as the
    // reason for the refusal; the value must fit between at and the token's end.
    auto with = [](bytes token, size_t at, const bytes& value) {
        std::copy(value.begin(), value.end(), token.begin() + long(at));
        return token;
    };
    // A NaN compares false with both bounds, so a check written as "below low or above high" would
    // let it through; the rows for scale, normalize and bias test for that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Many rows lie one unit outside what is accepted: spacing 65 where 66 compiles, pull 655361
    // where 655360 does. Rows that lengthen or shorten a token build a new header with a matching
    // length, so that it is the form or the count that is wrong. The image warp of 256 fields, for
    // instance, carries all 10 + 22 x 256 bytes and fails on its count alone.
    struct refused_case {
        const char* what;
        bytes token;
    } refused[] = {
        {"marbling spacing below 0.001", with(kMarblingToken, 8, be32(65))},
        {"marbling pull above 10", with(kMarblingToken, 18, be32(655361))},
        {"marbling quality 5", with(kMarblingToken, 34, be16(5))},
        {"marbling token too long",
         head(61, 38) + bytes(kMarblingToken.begin() + 8, kMarblingToken.end()) + be16(0)},
        {"quick warp type 5", with(kQuickWarpToken, 8, be16(5))},
        {"quick warp power 0", with(kQuickWarpToken, 10, be32(0))},
        {"quick warp angle factor above 20", with(kQuickWarpToken, 14, be32((20 << 16) + 1))},
        {"glass length of no form",
         head(63, 22) + bytes(kGlassToken.begin() + 8, kGlassToken.begin() + 20) + be16(0)},
        {"glass scale not a number", with(kGlassToken, 8, f32(nan))},
        {"glass scale below 0.0999", with(kGlassToken, 8, f32(0.05f))},
        {"glass using 7", with(kGlassToken, 12, be16(7))},
        {"glass normalize not a number", with(kGlassToken, 14, f32(nan))},
        {"glass nsamples 0", with(kGlassToken, 18, be16(0))},
        {"glass inv 2", with(kGlassToken, 20, be16(2))},
        {"glass direc above two pi", with(kGlassToken, 22, be32(411777))},
        {"glass soften negative", with(kGlassToken, 28, be32(-1))},
        {"glass map 3", with(kGlassToken, 32, be16(3))},
        {"glass behind 2", with(kGlassToken, 34, be16(2))},
        {"glass first form nsamples 21", head(63, 20) + f32(3) + be16(2) + f32(1) + be16(21)},
        {"custom tile using 43", with(kCustomTileToken, 8, be16(43))},
        {"custom tile colour past 24 bits", with(kCustomTileToken, 10, be32(0x01000000))},
        {"custom tile use_grout 2", with(kCustomTileToken, 14, be16(2))},
        {"custom tile brick_width 1", with(kCustomTileToken, 22, be16(1))},
        {"custom tile angle above 180", with(kCustomTileToken, 26, be32((180 << 16) + 1))},
        {"custom tile threshold 0", with(kCustomTileToken, 34, be16(0))},
        {"image warp count beyond its length", with(kImageWarpToken, 8, be16(3))},
        {"image warp negative count", head(113, 10) + be16(-1)},
        {"image warp count 256", head(113, 10 + 22 * 256) + be16(256) + bytes(22 * 256, 0)},
        {"image warp type 256", with(kImageWarpToken, 32, be16(256))},
        {"image warp x below -1", with(kImageWarpToken, 34, be32(-0x40000001))},
        {"image warp negative radius", with(kImageWarpToken, 50, be32(-1))},
        {"path blur bias above 1", with(kPathBlurToken, 8, ext(1.5))},
        {"path blur bias not a number", with(kPathBlurToken, 8, ext(std::nan("")))},
        {"path blur size not its length", with(kPathBlurToken, 20, be32(8))},
        {"path blur negative size", head(259, 24) + ext(0.5) + be32(-8)},
        {"path blur data not whole points", head(259, 36) + ext(0.5) + be32(12) + counting(12)},
        {"path blur data past 500 points", head(259, 4032) + ext(0.5) + be32(4008) + counting(4008)},
        {"video system 3", with(kVideoLegalToken, 8, be16(3))},
        {"video system 0", with(kVideoLegalToken, 8, be16(0))},
        {"video legal token too long", head(66, 12) + be16(1) + be16(0)},
    };
    // Here the records are checked after each token, so a change is reported under the name of the
    // row that caused it.
    for (const refused_case& k : refused) {
        SCOPED_TRACE(k.what);
        EXPECT_FALSE(play_raw(k.token));
        unchanged();
    }
}

// A record the warp field needs that cannot be had fails the token with message 11 and leaves the list
// as it was, whole.
TEST_F(StoredEffectSettings, AWarpFieldWithoutMemoryLeavesTheListWhole) {
    // Starts from a list of one field with radius 1.0. The token played under refusal would make
    // two fields, the first with radius 0.75, so old and new lists differ in count and in content.
    ASSERT_TRUE(play_raw(head(113, 32) + be16(1) + be16(0) + be32(0) + be32(0) + be32(0) + be32(0) +
                         be32(0x40000000)));
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/stored_effect_settings_messages.rsr";
    // Stored once outside the loop, so that the refusals fall on playing and not on storing the
    // script.
    stored_scripts::store_raw(scripts_.ref, 902, kImageWarpToken);
    int refused = 0;
    // Each round lets the refusal come one allocation later, so the failure moves through the
    // play; 40 is only a limit in case no round succeeds.
    for (int32_t n = 1; n < 40; ++n) {
        bool ok = true;
        // The helper returns the number of the message shown while the lambda ran, or 0 for none.
        // The countdown is set and cleared inside, right around the play, so that the helper's own
        // work before and after it is not refused memory.
        const int shown = numbered_messages::shown_by(strings, [&] {
            set_memory_fail_countdown(n);
            ok = scripts_.play(902);
            set_memory_fail_countdown(0);
        });
        // The first successful play ends the loop. It has replaced the list, so the checks below
        // for the old field would no longer hold.
        if (ok) break;
        // A refusal may also fail the play without a message, which is accepted; the list is
        // examined only in the rounds that show the out-of-memory message.
        EXPECT_TRUE(shown == 0 || shown == message_out_of_memory) << n << ": " << shown;
        if (shown == message_out_of_memory) {
            ++refused;
            ASSERT_EQ(list_count(&warp_field_list), 1u);
            EXPECT_EQ(reinterpret_cast<const vector_field*>(warp_field_list.next)->radius, 1.0);
        }
    }
    // At least one round must have reached that message, or the list checks above would not have
    // run at all.
    EXPECT_GT(refused, 0);
    stored_scripts::remove_stored(scripts_.ref, 902);
}

} // namespace stored_effect_settings_test
