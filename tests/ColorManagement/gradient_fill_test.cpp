// The current gradient: its evaluation into the ramp (kinds, orders, the records it refuses), the angle of
// a vector in each quadrant, and each fill type under each order against a per-pixel reference in floating
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Color/current_colors.h"
#include "ColorManagement/express_in_image.h"
#include "ColorManagement/gradient_fill.h"
#include "ColorManagement/gradient_record.h"
#include "Platform/DAR32_14/dar_events.h"

namespace {

// Builds gradient records byte by byte, makes them the shared current_gradient, and checks the
// ramp and the pixels that come of them. A record is laid out by header or colour_list, use
// installs it and marks it changed, and a prepare call for a rectangle, mask or layer then comes
// before colour_at or gradient_row reads pixels. The last test compares whole fills with a
// floating-point model that chains reference_position, reference_order and reference_channel.
// current_gradient outlives a test, so the fixture clears its record afterwards.
constexpr int32_t kOne = 0x10000;
constexpr int32_t kPi = 205888; // 16.16

// The count is written as given and is not tied to size, so a test can make a record that claims
// more colours than it holds. The default 32 bytes are the fixed part alone, with no room for a
// colour.
std::vector<uint8_t> header(int16_t kind, int16_t type, int16_t count, int16_t order, int32_t angle = 0,
                            int32_t spirality = kOne, size_t size = 32) {
    std::vector<uint8_t> r(size, 0);
    put_gradient_field16(r, 0, kind);
    put_gradient_field16(r, 2, type);
    put_gradient_field16(r, 4, count);
    put_gradient_field16(r, 6, order);
    put_gradient_field32(r, 8, angle);
    put_gradient_field32(r, 12, spirality);
    return r;
}

std::vector<uint8_t> colour_list(const std::vector<uint32_t>& colours, int16_t type = 0, int16_t order = 0,
                                 int32_t angle = 0, int32_t spirality = kOne) {
    // Colours follow the 32-byte fixed part, four bytes apiece: three colours make 44 bytes, with
    // entries at 32, 36 and 40.
    std::vector<uint8_t> r =
        header(2, type, int16_t(colours.size()), order, angle, spirality, 32 + 4 * colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
        put_gradient_field32(r, 32 + 4 * i, int32_t(colours[i]));
    return r;
}

// The record becomes the current gradient as choosing it makes it.
void use(const std::vector<uint8_t>& r) {
    // Type, angle and spirality live both in the record and beside it, so they are set together; a
    // test that replaced the record alone would leave the old type and angle in force. The changed
    // flag tells the next build that the ramp is out of date.
    current_gradient.record = r;
    current_gradient.type = gradient_field16(r, 2);
    current_gradient.angle = gradient_field32(r, 8);
    current_gradient.spirality = gradient_field32(r, 12);
    current_gradient.changed = true;
}

// Takes the column first, then the row, and asks for a row one pixel long. The fill must have been
// prepared already, as the position of a pixel depends on the prepared area.
uint32_t colour_at(int32_t x, int32_t y) {
    uint32_t c = 0;
    gradient_row(&c, x, y, 1);
    return c;
}

class GradientFill : public ::testing::Test {
  protected:
    void TearDown() override { current_gradient.record.clear(); }
};

TEST_F(GradientFill, TheRampHoldsPositionsZeroToOneInItsFirst4097Entries) {
    use(colour_list({0x000000, 0xFFFFFF}));
    build_gradient_ramp();
    const std::vector<uint32_t>& ramp = current_gradient.ramp;
    ASSERT_EQ(ramp.size(), size_t(8192));
    EXPECT_EQ(ramp[0], 0x000000u);
    // Index 2048 is position 0.5; 255 x 0.5 = 127.5 is cut to 127, not rounded up to 0x80.
    EXPECT_EQ(ramp[2048], 0x7F7F7Fu) << std::hex << ramp[2048];
    EXPECT_EQ(ramp[4096], 0xFFFFFFu);
    // The entries past 4096 repeat the end colour, so an index that runs over 1.0 still reads the
    // last colour.
    for (size_t i = 4097; i < ramp.size(); ++i)
        ASSERT_EQ(ramp[i], 0xFFFFFFu) << i;
    EXPECT_FALSE(current_gradient.changed) << "a build clears the changed flag";
    EXPECT_TRUE(current_gradient.ramp_rebuilt);
}

TEST_F(GradientFill, EachOrderReadsTheGradientWhereItSays) {
    // A ramp of 0..255 in red over 0..1, so a colour tells its position.
    const struct {
        // A row says that evaluating position at under this order gives the colour that order 0
        // has at reads. Order 1 at 0xC000 (0.75) folds back to 2 - 1.5 = 0.5, which is 0x8000;
        // order 2 there is in its second run, 1.5 - 1 = 0.5. The reversed orders subtract from
        // 0xFFFF, so order 3 at 0x10000 reads -1.
        int16_t order;
        int32_t at, reads;
    } rows[] = {
        {0, 0x8000, 0x8000}, {1, 0xC000, 0x8000}, {1, 0x4000, 0x8000}, {2, 0xC000, 0x8000},
        {2, 0x4000, 0x8000}, {3, 0, 0xFFFF},      {3, 0x10000, -1},    {4, 0xC000, 0xFFFF - 0x8000},
        {5, 0xC000, 0x7FFF}, {4, 0, 0xFFFF},
    };
    for (const auto& r : rows) {
        use(colour_list({0x000000, 0xFF0000}, 0, r.order));
        // Taken before the next use call, which replaces the record with its order 0 twin.
        const uint32_t c = evaluate_gradient(r.at);
        use(colour_list({0x000000, 0xFF0000}));
        EXPECT_EQ(c, evaluate_gradient(r.reads)) << "order " << r.order << " at " << std::hex << r.at;
    }
}

TEST_F(GradientFill, ARecordThatCannotHoldItsColoursIsRefused) {
    const struct {
        const char* what;
        // Kind 2 needs a positive count whose colours fit: five colours take 32 + 20 = 52 bytes,
        // so 48 are refused. Kind 1 has a count of -1 and is accepted with 40 bytes, room for two
        // colours after the fixed part, but not with 32.
        std::vector<uint8_t> record;
        bool valid;
    } rows[] = {
        {"two colours", colour_list({1, 2}), true},
        {"one colour", colour_list({0x123456}), true},
        {"no colour", header(2, 0, 0, 0), false},
        {"a negative count", header(2, 0, -3, 0, 0, kOne, 64), false},
        {"a count beyond the record", header(2, 0, 5, 0, 0, kOne, 32 + 4 * 4), false},
        {"a count far beyond the record", header(2, 0, 32767, 0, 0, kOne, 40), false},
        {"a header cut short", std::vector<uint8_t>(20, 0), false},
        {"the current colours", header(1, 0, -1, 0, 0, 0, 40), true},
        {"the current colours without them", header(1, 0, -1, 0), false},
        {"an unknown kind", header(7, 0, 2, 0, 0, kOne, 40), false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(gradient_record_valid(r.record), r.valid) << r.what;
    // Evaluating a record that lies about its count reads nothing beyond it.
    use(header(2, 0, 30000, 0, 0, kOne, 40));
    build_gradient_ramp();
    EXPECT_EQ(current_gradient.ramp.size(), size_t(8192));
}

TEST_F(GradientFill, AGradientOfTheCurrentColoursFollowsThem) {
    set_primary_and_secondary_colors(0xFF0000, 0x0000FF);
    use(header(1, 0, -1, 0, 0, 0, 40));
    build_gradient_ramp();
    // Position 0 is the secondary colour and position 1 the primary.
    EXPECT_EQ(current_gradient.ramp[0], 0x0000FFu);
    EXPECT_EQ(current_gradient.ramp[4096], 0xFF0000u);
    build_gradient_ramp();
    EXPECT_FALSE(current_gradient.changed);
    // No use call follows, so nothing in the test marks the gradient changed: the next build has
    // to pick up the new colours by itself.
    set_primary_and_secondary_colors(0x00FF00, 0x000000);
    build_gradient_ramp();
    EXPECT_EQ(current_gradient.ramp[4096], 0x00FF00u) << "a colour change rebuilds the ramp";
    EXPECT_EQ(current_gradient.ramp[0], 0x000000u);
}

TEST_F(GradientFill, AnglesTurnClockwiseOnTheScreen) {
    const struct {
        // The vertical part comes first, as in atan2. A full turn is 0x10000, and rows grow
        // downward, so {5, 0} points down and is a quarter turn, 0x4000. The null vector has no
        // direction and gives 0.
        int32_t dy, dx;
        uint16_t turn;
    } cases[] = {{0, 5, 0},        {5, 0, 0x4000},  {0, -5, 0x8000}, {-5, 0, 0xC000}, {5, 5, 0x2000},
                 {-5, -5, 0xA000}, {-5, 5, 0xE000}, {5, -5, 0x6000}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(vector_angle(c.dy, c.dx), c.turn) << c.dy << "," << c.dx;
}

TEST_F(GradientFill, ALinearFillRunsFromEdgeToEdge) {
    use(colour_list({0x000000, 0xFF0000}));
    // Rect is top, left, bottom, right: this one is 101 columns wide and 10 rows high.
    prepare_gradient_fill(Rect{0, 0, 10, 101});
    EXPECT_EQ(colour_at(0, 5), 0x000000u);
    // The last column is 100/101 of the way.
    EXPECT_NEAR(int(colour_at(100, 5) >> 16), 255 * 100 / 101, 1);
    use(colour_list({0x000000, 0xFF0000}, 0, 0, kPi / 2));
    prepare_gradient_fill(Rect{0, 0, 101, 10});
    EXPECT_EQ(colour_at(5, 0), 0xFF0000u) << "downward the sine is negated: the top row is 1.0";
    // Row 100 is 1/101 of the way, about 2.5 of 255.
    EXPECT_LE(colour_at(5, 100) >> 16, 3u);
    use(colour_list({0x000000, 0xFF0000}, 2));
    prepare_gradient_fill(Rect{0, 0, 100, 100});
    EXPECT_EQ(colour_at(50, 50), 0x000000u) << "radial: the centre is 0";
    EXPECT_GE(colour_at(0, 0) >> 16, 254u) << "and the farthest corner 1.0";
}

TEST_F(GradientFill, AMaskedFillRunsOverTheMasksExtentOnly) {
    // Columns 20..39 set in every row of a 100 x 4 rectangle.
    const int32_t stride = 13;
    std::vector<uint8_t> mask(size_t(stride) * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 20; x < 40; ++x)
            mask[size_t(y * stride + x / 8)] |= uint8_t(0x80 >> (x & 7));
    use(colour_list({0x000000, 0xFF0000}));
    // Position 0 is at column 20 and 1.0 would be at column 40, just past the mask, so column 39
    // is at 19/20. Run over the whole rectangle, column 20 would already show a fifth of the red.
    prepare_gradient_fill_for_mask(Rect{0, 0, 4, 100}, mask.data(), stride);
    EXPECT_EQ(colour_at(20, 1), 0x000000u);
    EXPECT_NEAR(int(colour_at(39, 1) >> 16), 255 * 19 / 20, 1);
    // The layer form: the opaque pixels of rows 10..19 of columns 0..49 are 60..79.
    prepare_gradient_fill_for_layer(
        Rect{10, 0, 20, 50}, [](int32_t, int32_t left, int32_t count, uint32_t* out) {
            // A top byte of zero marks a covered pixel here, so the extent found is columns 30 to
            // 39.
            for (int32_t i = 0; i < count; ++i)
                out[i] = left + i >= 30 && left + i < 40 ? 0x00000000u : 0xFF000000u;
        });
    EXPECT_EQ(colour_at(30, 12), 0x000000u);
    // In this form the last covered column reaches 1.0 exactly, where the mask form above leaves
    // its last column one step short.
    EXPECT_EQ(colour_at(39, 12), 0xFF0000u);
}

TEST_F(GradientFill, TheSquareDrawsOnlyOnItsTwoSizes) {
    use(colour_list({0x000000, 0xFF0000}, 2));
    // A colour the gradient cannot give, so a pixel that was written shows.
    std::vector<uint32_t> block(64 * 64, 0xABCDEFu);
    draw_gradient_square(block.data(), 64, 48);
    EXPECT_EQ(block[0], 0xABCDEFu) << "64 x 48 is no size the square draws";
    draw_gradient_square(block.data(), 64, 64);
    EXPECT_EQ(block[0], 0xFF0000u) << "a corner reaches 1.0";
    EXPECT_EQ(block[32 * 64 + 32], 0x000000u);
    std::vector<uint32_t> strip(128, 0);
    draw_gradient_strip(strip.data(), 128, 1);
    EXPECT_EQ(strip[0], 0u);
    // The strip runs from left to right although the record's type is radial: column 64 of 128 is
    // 0.5, cut to 0x7F.
    EXPECT_EQ(strip[64], 0x7F0000u);
}

// While the document's output preview is on, the palette's strip and square show the colours as the
// output gives them: both go through the installed road once, whole; an icon's square never does, nor does a
// square of a size that draws nothing.
TEST_F(GradientFill, TheStripAndSquareShowTheOutputTheIconDoesNot) {
    // Static, so that the callback can count without capturing anything.
    static int calls = 0;
    static int32_t last_count = 0;
    set_gradient_output_preview([](uint32_t* pixels, int32_t count) {
        ++calls;
        last_count = count;
        // Inverting makes the callback's work plain: the black centre turns white.
        for (int32_t i = 0; i < count; ++i)
            pixels[i] ^= 0xFFFFFFu;
        return true;
    });
    use(colour_list({0x000000, 0xFF0000}, 2));
    std::vector<uint32_t> block(64 * 64, 0xABCDEFu);
    draw_gradient_square(block.data(), 64, 48);
    EXPECT_EQ(calls, 0);
    draw_gradient_square(block.data(), 64, 64);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last_count, 64 * 64);
    EXPECT_EQ(block[32 * 64 + 32], 0xFFFFFFu) << "the centre's black as the output shows it";
    draw_gradient_square(block.data(), 64, 32);
    EXPECT_EQ(last_count, 64 * 32);
    // This call paints the square without the preview, so the count stays at the 2 reached by the
    // 64 x 64 and 64 x 32 squares.
    render_gradient_square(block.data(), 64, 64);
    EXPECT_EQ(calls, 2) << "an icon keeps the gradient's own colours";
    EXPECT_EQ(block[32 * 64 + 32], 0x000000u);
    std::vector<uint32_t> strip(3 * 100, 0);
    draw_gradient_strip(strip.data(), 100, 3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(last_count, 300);
    // Pixel 200 is the first of the third row, position 0: the one call covered the three rows
    // together.
    EXPECT_EQ(strip[200], 0xFFFFFFu);
    // The callback is global and would go on inverting the strips and squares of later tests.
    set_gradient_output_preview(nullptr);
    draw_gradient_strip(strip.data(), 100, 3);
    EXPECT_EQ(strip[200], 0x000000u);
}

// Express In Image's dialog: a gradient changed while it is up (from the palette, or the colours of a
// gradient of the current colours) is made into the ramp at the next event, and the preview is told once;
// the event itself is left to the dialog.
TEST_F(GradientFill, ExpressInImagesDialogFollowsAChangedGradient) {
    const effect_dialog_hooks& hooks = express_in_image_effect.hooks;
    ASSERT_NE(hooks.opened, nullptr);
    ASSERT_NE(hooks.event, nullptr);
    use(colour_list({0x000000, 0xFF0000}));
    build_gradient_ramp();
    express_in_image_params params;
    // The build above left ramp_rebuilt set; opening takes it down, so the first event does not
    // report a ramp the preview already shows.
    hooks.opened(nullptr, &params);
    EXPECT_FALSE(current_gradient.ramp_rebuilt) << "the preview as it opens shows the ramp";
    event_record idle{};
    int16_t item = -1;
    EXPECT_FALSE(hooks.event(nullptr, &idle, &item, &params));
    EXPECT_EQ(current_gradient.ramp[4096], 0xFF0000u);
    use(colour_list({0x000000, 0x00FF00}));
    // The changed flag left by use is what this event acts on: it builds the ramp, tells the
    // preview and takes both flags down. The false result leaves the event for the dialog.
    EXPECT_FALSE(hooks.event(nullptr, &idle, &item, &params));
    EXPECT_EQ(current_gradient.ramp[4096], 0x00FF00u) << "the ramp is the new gradient's";
    EXPECT_FALSE(current_gradient.ramp_rebuilt) << "and the preview has been told";
    EXPECT_FALSE(current_gradient.changed);
}

// The reference: the position of each type in floating point, the order, and the colour list's blend.
double reference_position(int16_t type, double x, double y, const Rect& r, double angle, double spirality) {
    const double ch = (r.left + r.right) / 2, cv = (r.top + r.bottom) / 2;
    // The pixel is projected on the gradient's direction and scaled between the lowest and highest
    // corner. For 120 x 80 at 30 degrees the corners give about 0, 103.9, -40 and 63.9, so the top
    // left corner stands at 40 / 143.9 = 0.28.
    if (type == 0) {
        auto along = [&](double px, double py) {
            return (px - r.left) * std::cos(angle) - (py - r.top) * std::sin(angle);
        };
        const double c[4] = {along(r.left, r.top), along(r.right, r.top), along(r.left, r.bottom),
                             along(r.right, r.bottom)};
        const double lo = std::min(std::min(c[0], c[1]), std::min(c[2], c[3]));
        const double hi = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
        return (along(x, y) - lo) / (hi - lo);
    }
    auto dist = [&](double px, double py) { return std::hypot(px - ch, py - cv); };
    // The farthest corner is distance 1.0: for 120 x 80 that is hypot(60, 40), about 72.1 pixels.
    const double most = std::max(std::max(dist(r.left, r.top), dist(r.right, r.top)),
                                 std::max(dist(r.left, r.bottom), dist(r.right, r.bottom)));
    double turn = std::atan2(y - cv, x - ch) / (2 * M_PI);
    turn += angle / (2 * M_PI);
    if (type == 2) return std::min(1.0, dist(x, y) / most);
    // Type 3 is the angular position of type 1 wound further with distance: a spirality of 1.5
    // adds one and a half turns at the farthest corner.
    if (type == 3) turn += spirality * dist(x, y) / most;
    // Wraps into 0 up to 1, negative turns too: -0.25 becomes 0.75.
    return turn - std::floor(turn);
}

// mirror goes up and comes back, twice runs up two times. They agree in the first half and part in
// the second: 0.6 gives 0.8 mirrored and 0.2 repeated.
double reference_order(double a, int16_t order) {
    auto mirror = [](double v) { return v * 2 >= 1 ? 2 - 2 * v : 2 * v; };
    auto twice = [](double v) { return v * 2 >= 1 ? 2 * v - 1 : 2 * v; };
    switch (order) {
    case 1:
        return mirror(a);
    case 2:
        return twice(a);
    case 3:
        return 1 - a;
    case 4:
        return 1 - mirror(a);
    case 5:
        return 1 - twice(a);
    default:
        return a;
    }
}

double reference_channel(const std::vector<uint32_t>& colours, double t, int shift) {
    // The colours are evenly spaced, with one interval fewer than colours. With three, 0.75
    // becomes 1.5: halfway from the second to the third, so red between 255 and 64 is 159.5.
    t = std::clamp(t, 0.0, 1.0) * double(colours.size() - 1);
    const size_t k = std::min(size_t(t), colours.size() - 1);
    const double a = (colours[k] >> shift) & 0xFF;
    // At exactly 1.0, or with a single colour, there is no next colour to blend with.
    if (k + 1 >= colours.size()) return a;
    return a + (double((colours[k + 1] >> shift) & 0xFF) - a) * (t - double(k));
}

TEST_F(GradientFill, EveryTypeUnderEveryOrderMatchesAPerPixelReference) {
    const std::vector<uint32_t> colours = {0x200000, 0xFF8000, 0x40FFC0};
    const Rect area{3, 7, 83, 127}; // 120 x 80, off the origin
    // Neither value is a round case: 30 degrees makes both sine and cosine count, and one and a
    // half turns put the spiral's seam inside the area.
    const int32_t angle = kPi / 6, spirality = kOne * 3 / 2;
    for (int16_t type = 0; type <= 3; ++type)
        for (int16_t order = 0; order <= 5; ++order) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " order " << order);
            use(colour_list(colours, type, order, angle, spirality));
            prepare_gradient_fill(area);
            int far = 0, pixels = 0;
            double total = 0;
            std::vector<uint32_t> row(size_t(area.right - area.left));
            for (int32_t y = area.top; y < area.bottom; ++y) {
                gradient_row(row.data(), area.left, y, int32_t(row.size()));
                for (int32_t x = area.left; x < area.right; ++x) {
                    const double a =
                        reference_position(type, x, y, area, double(angle) / kOne, double(spirality) / kOne);
                    const double t = reference_order(a, order);
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const double d = std::abs(reference_channel(colours, t, shift) -
                                                  double((row[size_t(x - area.left)] >> shift) & 0xFF));
                        total += d;
                        // far counts channels, three to a pixel, but is held against pixels: 9600
                        // pixels allow fewer than 288 misses among 28800 channel values. The mean
                        // below catches a small error spread over the whole fill, which this count
                        // would let through.
                        far += d > 6;
                    }
                    ++pixels;
                }
            }
            // Only the seams, where the reference and the ramp fall on either side of a jump, differ more.
            EXPECT_LT(far, pixels * 3 / 100) << far << " of " << pixels;
            EXPECT_LT(total / (3.0 * pixels), 1.5);
        }
}

} // namespace
