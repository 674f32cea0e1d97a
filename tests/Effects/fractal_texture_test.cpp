// The fractal texture: FFTW's transforms behind fft_1d and fft_2d against a direct DFT and back again; the
// generator's outputs tile, differ from run to run and repeat from the same generator state; sizes that
// are not powers of two from 64 to 2048 refused before anything is made; the new document; the
// "make_fractal_texture" lines and tokens, the older 46-byte token, damaged tokens; and the dialog driven
// by injected input, written as effects/dialog-fractal-texture.png with the three outputs beside it in
// effects/fractal-texture-outputs.png.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "DocumentWindows/document_window_open.h"
#include "Effects/effect_runner.h"
#include "Effects/fourier_transforms.h"
#include "Effects/fractal_texture.h"
#include "Effects/fractal_texture_dialog.h"
#include "FileFormats/document_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "support/damaged_bytes.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/window_png.h"

namespace fractal_texture_test {

using cplx = std::complex<double>;

// Values of a small fixed sequence, -1..1, for the transforms' inputs.
std::vector<complex_float> test_signal(size_t count, uint32_t seed) {
    std::vector<complex_float> out(count);
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return float(int32_t(s >> 8) - (1 << 23)) / float(1 << 23);
    };
    for (complex_float& c : out) {
        c.re = next();
        c.im = next();
    }
    return out;
}

// The transform by its definition: sign -1 for the forward transform, +1 for the inverse, scaled by
// 1/sqrt(N) along each axis.
std::vector<cplx> direct_dft_2d(const std::vector<complex_float>& in, int n, int rows, int sign) {
    std::vector<cplx> out(in.size());
    const double pi = 3.14159265358979323846;
    for (int v = 0; v < rows; ++v)
        for (int u = 0; u < n; ++u) {
            cplx sum = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < n; ++x) {
                    const double t = sign * 2 * pi * (double(u) * x / n + double(v) * y / rows);
                    sum += cplx(in[size_t(y * n + x)].re, in[size_t(y * n + x)].im) *
                           cplx(std::cos(t), std::sin(t));
                }
            out[size_t(v * n + u)] = sum / std::sqrt(double(n) * rows);
        }
    return out;
}

double largest_difference(const complex_float* got, const std::vector<cplx>& want) {
    double most = 0;
    for (size_t i = 0; i < want.size(); ++i)
        most = std::max({most, std::abs(got[i].re - want[i].real()), std::abs(got[i].im - want[i].imag())});
    return most;
}

// A block FFTW allocates: aligned as its plans like, or one element on (another alignment).
struct fftw_elements {
    explicit fftw_elements(size_t count, bool aligned)
        : block(static_cast<complex_float*>(fftwf_malloc(sizeof(complex_float) * (count + 1)))),
          data(aligned ? block : block + 1) {}
    ~fftw_elements() { fftwf_free(block); }
    complex_float* block;
    complex_float* data;
};

struct transform_case {
    const char* name;
    int n;
    bool two_d;
    int16_t direction;
    bool aligned;
};

constexpr transform_case kTransforms[] = {
    {"1-D 2 forward", 2, false, 1, true},
    {"1-D 8 inverse", 8, false, 0, true},
    {"1-D 16 forward", 16, false, 1, false},
    {"1-D 64 inverse", 64, false, 0, false},
    {"2-D 2 forward", 2, true, 1, true},
    {"2-D 4 inverse", 4, true, 0, true},
    {"2-D 8 forward", 8, true, 1, false},
    {"2-D 16 inverse", 16, true, 0, true},
    {"2-D 16 inverse, unaligned", 16, true, 0, false},
};

TEST(FourierTransforms, EachTransformIsTheDirectDftScaled) {
    for (const transform_case& t : kTransforms) {
        SCOPED_TRACE(t.name);
        const int rows = t.two_d ? t.n : 1;
        const size_t count = size_t(t.n) * size_t(rows);
        const std::vector<complex_float> in = test_signal(count, uint32_t(t.n * 31 + t.direction));
        fftw_elements e(count, t.aligned);
        std::copy(in.begin(), in.end(), e.data);
        // Twice: the second call runs the kept plan.
        for (int run = 0; run < 2; ++run) {
            std::copy(in.begin(), in.end(), e.data);
            ASSERT_TRUE(t.two_d ? fft_2d(e.data, t.n, t.direction, true) : fft_1d(e.data, t.n, t.direction));
            const std::vector<cplx> want = direct_dft_2d(in, t.n, rows, t.direction == 0 ? 1 : -1);
            EXPECT_LT(largest_difference(e.data, want), 2e-6 * std::sqrt(double(count)));
        }
    }
}

TEST(FourierTransforms, ForwardThenInverseGivesTheGridBack) {
    for (int n : {64, 256}) {
        SCOPED_TRACE(n);
        const size_t count = size_t(n) * size_t(n);
        const std::vector<complex_float> in = test_signal(count, uint32_t(n));
        std::vector<complex_float> grid = in; // a vector's own alignment
        ASSERT_TRUE(fft_2d(grid.data(), n, 1, true));
        EXPECT_GT(std::abs(grid[1].re - in[1].re), 1e-4f) << "transformed";
        ASSERT_TRUE(fft_2d(grid.data(), n, 0, true));
        float most = 0;
        for (size_t i = 0; i < count; ++i)
            most = std::max({most, std::abs(grid[i].re - in[i].re), std::abs(grid[i].im - in[i].im)});
        EXPECT_LT(most, 1e-5f);
    }
}

TEST(FourierTransforms, NoElementsOrNoSizeTransformNothing) {
    complex_float one{1, 2};
    EXPECT_FALSE(fft_1d(nullptr, 4, 0));
    EXPECT_FALSE(fft_1d(&one, 0, 0));
    EXPECT_FALSE(fft_2d(&one, -2, 1, true));
    EXPECT_EQ(one.re, 1.0f);
    EXPECT_EQ(one.im, 2.0f);
}

// A texture made quietly into pixels, from a given generator state.
std::vector<uint32_t> texture(fractal_texture_params p, int32_t state, bool* made = nullptr) {
    std::vector<uint32_t> pixels(size_t(p.edge) * size_t(p.edge));
    random_state = state;
    const bool ok = generate_fractal_texture(p, nullptr, true, pixels.data());
    if (made != nullptr) *made = ok;
    return pixels;
}

fractal_texture_params params(int16_t edge, int16_t output, float fs = 1, float softness = 0,
                              float thinness = 1, float angle = 0) {
    return fractal_texture_params{.feature_size = fs,
                                  .angle = angle,
                                  .thinness = thinness,
                                  .softness = softness,
                                  .edge = edge,
                                  .output = output};
}

int channel_sum(uint32_t p) {
    return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
}

// The mean difference between a column and the next (x and x + 1), and between a row and the next, of an
// n x n block of a texture of the given width.
struct seam_measure {
    double across_seam, inside;
};
seam_measure seams_of(const std::vector<uint32_t>& t, int width, int n) {
    auto at = [&](int x, int y) { return channel_sum(t[size_t(y) * size_t(width) + size_t(x)]); };
    double seam = 0, inside = 0;
    for (int i = 0; i < n; ++i) {
        seam += std::abs(at(n - 1, i) - at(0, i)) + std::abs(at(i, n - 1) - at(i, 0));
        for (int j = 0; j + 1 < n; ++j)
            inside += std::abs(at(j, i) - at(j + 1, i)) + std::abs(at(i, j) - at(i, j + 1));
    }
    return {seam / (2.0 * n), inside / (2.0 * n * (n - 1))};
}

class FractalTexture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("fractal_texture")); }
    // A state set by the test is used as it is, never reseeded from the clock on first use.
    void SetUp() override { random_seeded = 1; }
};

struct tiling_case {
    const char* name;
    fractal_texture_params p;
};

// Every output tiles: across the wrap its edges differ no more than neighbouring pixels inside do. A
// block cut out of a larger texture, which has no reason to tile, shows the measure sees a seam.
TEST_F(FractalTexture, EveryOutputTilesSeamlessly) {
    const tiling_case kCases[] = {
        {"height", params(128, fractal_height)},
        {"height and slope", params(128, fractal_height_and_slope)},
        {"slopes", params(128, fractal_slopes)},
        {"height, band and turned stretch", params(128, fractal_height, 0.1f, 0.5f, 0.3f, 0.7f)},
        {"slopes, stretched along the rows", params(128, fractal_slopes, 1, 0.25f, 0.5f, 0)},
    };
    for (const tiling_case& c : kCases) {
        SCOPED_TRACE(c.name);
        bool made = false;
        const std::vector<uint32_t> t = texture(c.p, 12345, &made);
        ASSERT_TRUE(made);
        const seam_measure m = seams_of(t, c.p.edge, c.p.edge);
        EXPECT_GT(m.inside, 0.5) << "the texture has relief";
        EXPECT_LT(m.across_seam, 1.5 * m.inside + 1) << m.across_seam << " against " << m.inside;
    }
    const std::vector<uint32_t> larger = texture(params(256, fractal_height), 777);
    const seam_measure cut = seams_of(larger, 256, 128);
    EXPECT_GT(cut.across_seam, 3 * cut.inside) << "a block cut from a larger texture does not tile";
}

TEST_F(FractalTexture, TheSameStateGivesTheSameTextureAndAnotherADifferentOne) {
    for (int16_t output : {fractal_height, fractal_height_and_slope, fractal_slopes}) {
        SCOPED_TRACE(output);
        const std::vector<uint32_t> a = texture(params(64, output), 99);
        EXPECT_EQ(texture(params(64, output), 99), a);
        EXPECT_NE(texture(params(64, output), 100), a);
        // The state is not seeded here: two runs in a row differ.
        random_state = 5;
        std::vector<uint32_t> first(64 * 64), second(64 * 64);
        ASSERT_TRUE(generate_fractal_texture(params(64, output), nullptr, true, first.data()));
        ASSERT_TRUE(generate_fractal_texture(params(64, output), nullptr, true, second.data()));
        EXPECT_NE(first, second);
    }
}

// Height is grey, height and slope keeps green = blue, and every pixel is opaque to the selection.
TEST_F(FractalTexture, EachOutputKindHasItsChannels) {
    const std::vector<uint32_t> grey = texture(params(64, fractal_height), 3);
    const std::vector<uint32_t> sloped = texture(params(64, fractal_height_and_slope), 3);
    const std::vector<uint32_t> slopes = texture(params(64, fractal_slopes), 3);
    bool red_differs = false, blue_differs = false;
    for (size_t i = 0; i < grey.size(); ++i) {
        ASSERT_EQ(grey[i] >> 24, 0xFFu);
        ASSERT_EQ(sloped[i] >> 24, 0xFFu);
        ASSERT_EQ(slopes[i] >> 24, 0xFFu);
        ASSERT_EQ((grey[i] >> 16) & 0xff, grey[i] & 0xff);
        ASSERT_EQ((grey[i] >> 8) & 0xff, grey[i] & 0xff);
        ASSERT_EQ((sloped[i] >> 8) & 0xff, sloped[i] & 0xff);
        ASSERT_EQ(sloped[i] & 0xffff, grey[i] & 0xffff) << "the same state gives the same heights";
        red_differs |= ((sloped[i] >> 16) & 0xff) != (sloped[i] & 0xff);
        blue_differs |= ((slopes[i] >> 8) & 0xff) != (slopes[i] & 0xff);
    }
    EXPECT_TRUE(red_differs);
    EXPECT_TRUE(blue_differs);
    // The heights are normalised: they reach both ends.
    const auto [least, most] = std::minmax_element(
        grey.begin(), grey.end(), [](uint32_t a, uint32_t b) { return (a & 0xff) < (b & 0xff); });
    EXPECT_EQ(*least & 0xff, 0u);
    EXPECT_EQ(*most & 0xff, 255u);
}

// A band that lies beyond every frequency of the grid leaves only the mean: a flat texture, black.
TEST_F(FractalTexture, ABandBeyondTheGridGivesAFlatTexture) {
    for (float fs : {0.001f, 0.0f}) {
        SCOPED_TRACE(fs);
        const std::vector<uint32_t> flat = texture(params(64, fractal_slopes, fs, 1.0f), 8);
        for (uint32_t p : flat)
            ASSERT_EQ(p & 0xffff, 0u) << std::hex << p;
    }
}

// Each size the generator refuses is refused with message 11, before a grid is made.
TEST_F(FractalTexture, SizesOtherThanPowersOfTwoFrom64To2048AreRefused) {
    for (int16_t edge :
         {int16_t(100), int16_t(32), int16_t(4096), int16_t(0), int16_t(-64), int16_t(96), int16_t(63)}) {
        SCOPED_TRACE(edge);
        EXPECT_FALSE(fractal_edge_valid(edge));
        std::vector<uint32_t> pixels(64);
        fractal_texture_params p = params(edge, fractal_height);
        bool made = true;
        const int shown =
            numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/fractal-messages.rsr", [&] {
                made = generate_fractal_texture(p, nullptr, true, pixels.data());
            });
        EXPECT_FALSE(made);
        EXPECT_EQ(shown, message_out_of_memory);
        EXPECT_FALSE(alloc_complex_grid(edge == 100 || edge == 96 || edge == 63 ? edge : 3));
    }
    for (int16_t edge : {int16_t(64), int16_t(128), int16_t(2048)})
        EXPECT_TRUE(fractal_edge_valid(edge)) << edge;
}

// The documents the tests make: a window opener of the test's own keeps them, current, without windows.
std::vector<canvas*>& made_documents() {
    static std::vector<canvas*> made;
    return made;
}
bool g_opener_refuses = false;
// Disposes the documents made; none is current afterwards.
void drop_made_documents() {
    for (canvas* c : made_documents())
        dispose_picture(c);
    made_documents().clear();
    current_canvas = nullptr;
}
bool keep_made_document(canvas* c) {
    if (g_opener_refuses) return false;
    made_documents().push_back(c);
    current_canvas = c;
    return true;
}

std::vector<uint32_t> pixels_of(canvas* c) {
    std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * size_t(c->width));
    return out;
}

std::string name_of(const canvas* c) {
    return std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]);
}

// The number of generator steps from one state to another, within a limit (-1 past it).
int64_t steps_between(int32_t from, int32_t to, int64_t limit) {
    int32_t s = from;
    for (int64_t n = 0; n <= limit; ++n) {
        if (s == to) return n;
        s = random_step(s);
    }
    return -1;
}
int32_t state_after(int32_t from, int64_t steps) {
    for (int64_t i = 0; i < steps; ++i)
        from = random_step(from);
    return from;
}

class FractalDocument : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("fractal_document")); }
    void SetUp() override {
        random_seeded = 1;
        kept_.keep(current_canvas, fractal_texture_kept, fractal_document_counter);
        set_alerts_silenced(true);
        ASSERT_NO_FATAL_FAILURE(scripts_.start("fractal_texture"));
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        set_fractal_window_opener(keep_made_document);
        g_opener_refuses = false;
        current_canvas = nullptr;
    }
    void TearDown() override {
        dialog_answers::clear();
        drop_made_documents();
        set_fractal_window_opener(open_document_window);
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        kept_.put_back();
    }
    bool play_line(const std::string& line, std::vector<uint8_t>* recorded) {
        return scripts_.play_line(line, recorded);
    }
    bool play_bytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* recorded) {
        constexpr int16_t kRawId = 30100;
        stored_scripts::store_raw(scripts_.ref, kRawId, bytes);
        bool played = false;
        const int16_t r = scripts_.recorded([&] { played = scripts_.play(kRawId); });
        stored_scripts::remove_stored(scripts_.ref, kRawId);
        if (recorded != nullptr) *recorded = scripts_.bytes_of(r);
        return played;
    }

    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};

// The document is the texture the engine makes from the same state, named with consecutive numbers,
// tiling when painted across its edges.
TEST_F(FractalDocument, TheNewDocumentHoldsTheEnginesTextureAndTiles) {
    fractal_document_counter = 1;
    for (int16_t output : {fractal_height, fractal_height_and_slope, fractal_slopes}) {
        SCOPED_TRACE(output);
        random_state = 4242;
        ASSERT_TRUE(make_fractal_document(64, -1.5f, 0.0f, 1.0f, 0.0f, 1.0f, output));
        ASSERT_EQ(made_documents().size(), size_t(output));
        canvas* c = made_documents().back();
        EXPECT_EQ(current_canvas, c);
        EXPECT_EQ(c->width, 64);
        EXPECT_EQ(c->height, 64);
        EXPECT_EQ(name_of(c), "Untitled-" + std::to_string(output));
        EXPECT_EQ(c->wrap_on, 1);
        EXPECT_EQ(c->wrap_kind, 1);
        EXPECT_EQ(c->selection_active, 0);
        EXPECT_EQ(c->paper_color, new_picture_paper_color());
        EXPECT_EQ(pixels_of(c), texture(params(64, output), 4242));
    }
    // The base colour is the program's default for new documents, whatever it is; white without one.
    set_fractal_base_colour_proc([] { return uint32_t(0x00C0B0A0); });
    ASSERT_TRUE(make_fractal_document(64, -1.5f, 0.0f, 1.0f, 0.0f, 1.0f, fractal_height));
    EXPECT_EQ(made_documents().back()->paper_color, 0x00C0B0A0u);
    set_fractal_base_colour_proc(nullptr);
    ASSERT_TRUE(make_fractal_document(64, -1.5f, 0.0f, 1.0f, 0.0f, 1.0f, fractal_height));
    EXPECT_EQ(made_documents().back()->paper_color, 0x00FFFFFFu);
    set_fractal_base_colour_proc(new_picture_paper_color);
}

// A size refused, a canvas that cannot be shown, or a stop: no document is left, nothing is recorded.
TEST_F(FractalDocument, AFailedDocumentLeavesNothingAndRecordsNoToken) {
    std::vector<uint8_t> recorded;
    const int shown =
        numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/fractal-doc-messages.rsr", [&] {
            EXPECT_TRUE(
                play_line("make_fractal_texture edge 100 power -1.5 feature_size 1 softness 0 angle 0 "
                          "thinness 1\n",
                          &recorded));
        });
    EXPECT_EQ(shown, message_out_of_memory);
    EXPECT_TRUE(made_documents().empty());
    EXPECT_TRUE(recorded.empty()) << "no token for a size that is no power of two";

    g_opener_refuses = true;
    EXPECT_TRUE(play_line(
        "make_fractal_texture edge 64 power -1.5 feature_size 1 softness 0 angle 0 thinness 1\n", &recorded));
    EXPECT_TRUE(recorded.empty()) << "no token when the document cannot be shown";
    g_opener_refuses = false;

    // Escape waiting in the queue stops the texture: the canvas goes, the kept settings stay.
    fractal_texture_kept.edge = 256;
    const fractal_texture_settings kept = fractal_texture_kept;
    dialog_input::press_escape();
    bool ran = true;
    const int16_t r = scripts_.recorded([&] {
        fractal_texture_settings s = kept;
        s.edge = 128;
        ran = run_effect(fractal_texture_effect, effect_run::script, &s);
    });
    (void)check_user_abort();
    set_user_abort_latched(false);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(scripts_.bytes_of(r).empty());
    EXPECT_TRUE(made_documents().empty());
    EXPECT_EQ(fractal_texture_kept.edge, 256);
}

struct line_case {
    const char* line;
    bool compiles;
    const char* printed; // what the token prints as; null: the line itself
};

// Lines compile to the 62-byte token, print with the angle in radians as they are read, and compile back
// to the same bytes; values outside what the dialog offers are held to the nearer end; a line without the
// angle and thinness is refused.
TEST_F(FractalDocument, LinesCompilePrintAndCompileBack) {
    const line_case kLines[] = {
        {"make_fractal_texture edge 512 power -1.50000 feature_size  1.00000 softness  0.00000 angle  "
         "0.00000 "
         "thinness  1.00000\n",
         true, nullptr},
        {"make_fractal_texture edge 128 power -2.5 feature_size 0.25 softness 0.5 angle 1.5 thinness 0.3\n",
         true,
         "make_fractal_texture edge 128 power -2.50000 feature_size  0.25000 softness  0.50000 angle  "
         "1.50000 "
         "thinness  0.30000\n"},
        {"make_fractal_texture edge 2048 power 1 feature_size 0 softness 1 angle 6.2832 thinness 0\n", true,
         "make_fractal_texture edge 2048 power  1.00000 feature_size  0.00000 softness  1.00000 angle  "
         "6.28320 "
         "thinness  0.00000\n"},
        {"make_fractal_texture edge 100 power -1 feature_size 1 softness 0 angle 0 thinness 1\n", true,
         "make_fractal_texture edge 100 power -1.00000 feature_size  1.00000 softness  0.00000 angle  "
         "0.00000 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 4096 power -1 feature_size 1 softness 0 angle 0 thinness 1\n", true,
         "make_fractal_texture edge 2048 power -1.00000 feature_size  1.00000 softness  0.00000 angle  "
         "0.00000 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 32 power -1 feature_size 1 softness 0 angle 0 thinness 1\n", true,
         "make_fractal_texture edge 64 power -1.00000 feature_size  1.00000 softness  0.00000 angle  0.00000 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 512 power 1.5 feature_size 1 softness 0 angle 0 thinness 1\n", true,
         "make_fractal_texture edge 512 power  1.00000 feature_size  1.00000 softness  0.00000 angle  "
         "0.00000 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 512 power -1 feature_size 2 softness 0 angle 0 thinness 1\n", true,
         "make_fractal_texture edge 512 power -1.00000 feature_size  1.00000 softness  0.00000 angle  "
         "0.00000 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 512 power -1 feature_size 1 softness 0 angle 7 thinness 1\n", true,
         "make_fractal_texture edge 512 power -1.00000 feature_size  1.00000 softness  0.00000 angle  "
         "6.28320 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 512 power -1 feature_size 1 softness 0 angle 0 thinness 1.5\n", true,
         "make_fractal_texture edge 512 power -1.00000 feature_size  1.00000 softness  0.00000 angle  "
         "0.00000 "
         "thinness  1.00000\n"},
        {"make_fractal_texture edge 512 power -1 feature_size 1 softness 0\n", false, nullptr},
    };
    for (const line_case& c : kLines) {
        SCOPED_TRACE(c.line);
        const int16_t id = stored_scripts::compile(c.line);
        if (!c.compiles) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), 62u);
        EXPECT_EQ(token[0] << 8 | token[1], 146);
        const std::string printed = scripts_.printed(id);
        EXPECT_EQ(printed, c.printed ? c.printed : c.line);
        const int16_t again = stored_scripts::compile(printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
    }
    // The angle is stored as 16.16 radians.
    const std::vector<uint8_t> token = scripts_.bytes_of(stored_scripts::compile(kLines[1].line));
    ASSERT_EQ(token.size(), 62u);
    EXPECT_EQ(uint32_t(token[46]) << 24 | uint32_t(token[47]) << 16 | uint32_t(token[48]) << 8 | token[49],
              uint32_t(1.5 * 65536 + 0.5));
}

// The token registers with flags 1 and play flags 9, and describes its values as the script list shows
// them: the edge as a 16-bit range, the reals as real ranges, the angle as a 32-bit range shown in degrees.
TEST_F(FractalDocument, TheTokenRegistersAndDescribesItsValues) {
    const script_opcode_entry* entry = script_opcode_entry_of(146);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->flags, 1);
    EXPECT_EQ(entry->extra_flags, 9);
    const int16_t id = stored_scripts::compile(
        "make_fractal_texture edge 256 power -1.5 feature_size 0.5 softness 0.25 angle 1 thinness 0.5\n");
    ASSERT_GE(id, 0);
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    ASSERT_EQ(token.size(), 62u);
    token[2] |= uint8_t(token_row_opened >> 8);
    constexpr int16_t kOpened = 9311;
    stored_scripts::store_raw(scripts_.ref, kOpened, token);
    const std::vector<param_description> rows = stored_scripts::described_rows(kOpened);
    stored_scripts::remove_stored(scripts_.ref, kOpened);
    ASSERT_EQ(rows.size(), 7u);
    // A 16-bit range carries its ends where the others carry their name and display.
    EXPECT_EQ(rows[1].kind, param_kind_short_range);
    EXPECT_EQ(rows[1].ref, 64);
    EXPECT_EQ(rows[1].ref2, 2048);
    const struct {
        int16_t name, kind, display;
        int32_t low, high;
    } kExpected[] = {
        {126, param_kind_real_range, 0, -3 * 65536, 65536}, {127, param_kind_real_range, 0, 66, 65536},
        {128, param_kind_real_range, 0, 0, 65536},          {186, param_kind_long_range, 5, 0, 0x64880},
        {187, param_kind_real_range, 0, 0, 65536},
    };
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        SCOPED_TRACE(i);
        const param_description& row = rows[i + 2];
        EXPECT_EQ(row.ref, kExpected[i].name);
        EXPECT_EQ(row.kind, kExpected[i].kind);
        EXPECT_EQ(row.ref2, kExpected[i].display);
        EXPECT_NEAR(row.low, kExpected[i].low, 1);
        EXPECT_EQ(row.high, kExpected[i].high);
    }
}

// A played line makes its document with the kept output kind, keeps its values and records its token.
TEST_F(FractalDocument, APlayedLineMakesItsDocumentAndRecordsItself) {
    fractal_texture_kept.output = fractal_slopes;
    const char* line =
        "make_fractal_texture edge 64 power -2 feature_size 0.5 softness 0.25 angle 0.5 thinness 0.5\n";
    const std::vector<uint8_t> token = scripts_.bytes_of(stored_scripts::compile(line));
    std::vector<uint8_t> recorded;
    random_state = 777;
    ASSERT_TRUE(play_line(line, &recorded));
    ASSERT_EQ(made_documents().size(), 1u);
    EXPECT_EQ(recorded, token);
    EXPECT_EQ(fractal_texture_kept.edge, 64);
    EXPECT_EQ(fractal_texture_kept.power, -2.0);
    EXPECT_EQ(fractal_texture_kept.angle, int32_t(0.5 * 65536 + 0.5));
    EXPECT_EQ(fractal_texture_kept.thinness, 0.5);
    EXPECT_EQ(fractal_texture_kept.output, fractal_slopes);
    fractal_texture_params p =
        params(64, fractal_slopes, 0.5f, 0.25f, 0.5f, float(int32_t(0.5 * 65536 + 0.5) / 65536.0));
    p.power = -2.0f;
    EXPECT_EQ(pixels_of(made_documents()[0]), texture(p, 777));
}

// The older token, ending after the softness, plays with the kept angle and thinness and prints them as 0.
TEST_F(FractalDocument, TheOlderTokenWithoutAngleAndThinnessIsRead) {
    std::vector<uint8_t> token =
        scripts_.bytes_of(stored_scripts::compile("make_fractal_texture edge 64 power -1 feature_size 1 "
                                                  "softness 0 angle 1 thinness 0.5\n"));
    ASSERT_EQ(token.size(), 62u);
    token.resize(46);
    token[7] = 46;
    stored_scripts::store_raw(scripts_.ref, 30200, token);
    EXPECT_EQ(scripts_.printed(30200),
              "make_fractal_texture edge 64 power -1.00000 feature_size  1.00000 softness  "
              "0.00000 angle  0.00000 thinness  0.00000\n");
    stored_scripts::remove_stored(scripts_.ref, 30200);
    fractal_texture_kept.angle = 0x8000;
    fractal_texture_kept.thinness = 0.25;
    std::vector<uint8_t> recorded;
    ASSERT_TRUE(play_bytes(token, &recorded));
    ASSERT_EQ(made_documents().size(), 1u);
    EXPECT_EQ(fractal_texture_kept.power, -1.0);
    EXPECT_EQ(fractal_texture_kept.angle, 0x8000);
    EXPECT_EQ(fractal_texture_kept.thinness, 0.25);
    EXPECT_EQ(recorded.size(), 62u) << "a run records the whole token";
}

// Every cut of either token, and a token of another length, is refused and makes nothing; a token changed
// at seeded places is played or refused, and a refused one makes nothing.
TEST_F(FractalDocument, DamagedTokensAreRefusedWithoutHarm) {
    const std::vector<uint8_t> good = scripts_.bytes_of(stored_scripts::compile(
        "make_fractal_texture edge 64 power -1 feature_size 1 softness 0 angle 0 thinness 1\n"));
    ASSERT_EQ(good.size(), 62u);
    std::vector<uint8_t> older(good.begin(), good.begin() + 46);
    older[7] = 46;
    const std::vector<const std::vector<uint8_t>*> wholes{&good, &older};
    for (const std::vector<uint8_t>* whole : wholes) {
        for (const damaged_bytes::copy& bad : damaged_bytes::cuts_and_changes(*whole, 40, 6211, 2)) {
            SCOPED_TRACE(bad.what + " of " + std::to_string(whole->size()));
            const fractal_texture_settings kept = fractal_texture_kept;
            const size_t before = made_documents().size();
            const bool played = play_bytes(bad.bytes, nullptr);
            if (bad.bytes.size() < whole->size()) {
                EXPECT_EQ(made_documents().size(), before) << "a cut token makes nothing";
                EXPECT_EQ(std::memcmp(&kept, &fractal_texture_kept, sizeof kept), 0);
            } else if (!played) {
                EXPECT_EQ(made_documents().size(), before);
            }
            drop_made_documents();
            fractal_texture_kept = kept;
        }
    }
    // A length between the two forms is neither.
    std::vector<uint8_t> between = good;
    between.resize(54);
    between[7] = 54;
    EXPECT_FALSE(play_bytes(between, nullptr));
    EXPECT_TRUE(made_documents().empty());
}

// The dialog driven as a user does: the size buttons, a slider moved, the output kind picked. Each
// preview is a new 128 x 128 texture, so the generator's steps count the previews made: the size button
// makes none, the slider and the pop-up each make more. OK makes the document the engine makes from the
// state it started at with the settings chosen; Cancel makes nothing and keeps the settings.
constexpr int16_t kDialog = 64, kPowerSlider = 4, kSize128 = 9, kSize256 = 10, kOutputPopup = 15;
constexpr int64_t kPreviewSteps = 128 * 128;

struct dialog_case {
    const char* name;
    void (*answer)(WindowPtr);
    bool makes_document;
    bool more_previews; // than the dialog's own first drawing makes
};

void click_slider_at(WindowPtr d, int16_t item, double fraction) {
    const Rect box = dialog_item_box(d, item);
    dialog_input::click_at(
        d, Point{int16_t((box.top + box.bottom) / 2), int16_t(box.left + (box.right - box.left) * fraction)});
}

TEST_F(FractalDocument, TheDialogPreviewsAndMakesTheDocumentOrNothing) {
    static int64_t first_drawing = -1;
    const dialog_case kCases[] = {
        {"cancelled at once", [](WindowPtr) { dialog_input::press_escape(); }, false, false},
        {"a size chosen, cancelled",
         [](WindowPtr d) {
             dialog_input::click_item(d, kSize256);
             dialog_input::press_escape();
         },
         false, false},
        {"the power moved, cancelled",
         [](WindowPtr d) {
             click_slider_at(d, kPowerSlider, 0.45);
             dialog_input::press_escape();
         },
         false, true},
        {"128, the power moved and slopes picked, OK",
         [](WindowPtr d) {
             dialog_input::click_item(d, kSize128);
             click_slider_at(d, kPowerSlider, 0.45);
             dialog_input::pick_popup_row(d, kOutputPopup, 3);
             dialog_input::press_return();
         },
         true, true},
    };
    for (const dialog_case& c : kCases) {
        SCOPED_TRACE(c.name);
        fractal_texture_kept = fractal_texture_settings{};
        fractal_texture_kept.edge = 512;
        const fractal_texture_settings before = fractal_texture_kept;
        const int32_t start = 31337;
        random_state = start;
        dialog_answers::when_shown(kDialog, c.answer);
        const int16_t r = scripts_.recorded([] { fractal_texture_dialog(false); });
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << "the dialog was shown";
        const std::vector<uint8_t> recorded = scripts_.bytes_of(r);
        const int64_t steps = steps_between(start, random_state, 40 * kPreviewSteps + 512 * 512);
        ASSERT_GE(steps, 0);
        if (!c.makes_document) {
            EXPECT_TRUE(made_documents().empty());
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(std::memcmp(&before, &fractal_texture_kept, sizeof before), 0)
                << "Cancel keeps the settings";
            ASSERT_EQ(steps % kPreviewSteps, 0);
            const int64_t previews = steps / kPreviewSteps;
            EXPECT_GE(previews, 1);
            if (first_drawing < 0) first_drawing = previews;
            if (c.more_previews) {
                EXPECT_GT(previews, first_drawing);
            } else {
                EXPECT_EQ(previews, first_drawing);
            }
            continue;
        }
        ASSERT_EQ(made_documents().size(), 1u);
        canvas* doc = made_documents()[0];
        EXPECT_EQ(doc->width, 128);
        EXPECT_EQ(fractal_texture_kept.edge, 128);
        EXPECT_EQ(fractal_texture_kept.output, fractal_slopes);
        EXPECT_NE(fractal_texture_kept.power, -1.5) << "the slider moved the power";
        EXPECT_GE(fractal_texture_kept.power, -3.0);
        EXPECT_LE(fractal_texture_kept.power, 1.0);
        EXPECT_EQ(recorded.size(), 62u);
        // The document's 128 x 128 draws came last.
        const int64_t previews = (steps - 128 * 128) / kPreviewSteps;
        EXPECT_GT(previews, first_drawing);
        fractal_texture_params p = params(128, fractal_slopes);
        p.power = float(fractal_texture_kept.power);
        EXPECT_EQ(pixels_of(doc), texture(p, state_after(start, previews * kPreviewSteps)));
        drop_made_documents();
    }
}

// The dialog as it opens on the height and slope output, for a person to look at, with the three
// outputs of one state beside it.
TEST_F(FractalDocument, TheDialogAndTheThreeOutputsAreWrittenForAPerson) {
    fractal_texture_kept.output = fractal_height_and_slope;
    static std::string written;
    dialog_answers::when_shown(kDialog, [](WindowPtr d) {
        dialog_input::draw_pending_updates();
        written = window_png::write_window(d, "effects", "dialog-fractal-texture.png");
        dialog_input::press_escape();
    });
    fractal_texture_dialog(false);
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(std::filesystem::exists(written));

    constexpr int kEdge = 256, kGap = 8;
    std::vector<uint32_t> sheet(size_t(3 * kEdge + 4 * kGap) * (kEdge + 2 * kGap), 0xFFFFFFFFu);
    const int width = 3 * kEdge + 4 * kGap;
    for (int16_t output : {fractal_height, fractal_height_and_slope, fractal_slopes}) {
        const std::vector<uint32_t> t = texture(params(kEdge, output, 1, 0, 1, 0), 2026);
        const int left = kGap + (output - 1) * (kEdge + kGap);
        for (int y = 0; y < kEdge; ++y)
            std::copy_n(t.begin() + y * kEdge, kEdge, sheet.begin() + (y + kGap) * width + left);
    }
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/fractal-texture-outputs.png", sheet.data(), width,
                                        kEdge + 2 * kGap, width));
}

} // namespace fractal_texture_test
