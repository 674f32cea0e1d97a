// The vector forms of the hot dab loops give exactly what their scalar twins give, on rows whose
// lengths fall either side of the vector width and with the extreme values.
#include <algorithm>
#include <utility>
#include <vector>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_methods.h"
#include "Platform/Daubery/dab_profiles.h"
#include "dab_test_support.h"

namespace {

// Scrambles two numbers into one by multiplying, xoring and shifting. Unsigned arithmetic wraps,
// so the result is the same on every run and a failing row can be reproduced. The callers use b to
// pick a stream: for the same i, 1 gives pixels, 2 colours, 3 coverage and 4 the earlier pixels.
uint32_t mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

TEST(DabVector, CoverRowsMatchTheScalarTwin) {
    // The lengths sit around multiples of 4, 8 and 32, so a loop that works in blocks meets rows
    // shorter than a block, exact blocks and rows with a remainder. With n = 1 the single pixel
    // has coverage 0.
    for (int n : {1, 3, 4, 5, 7, 8, 9, 31, 32, 33}) {
        for (bool per_pixel : {false, true}) {
            std::vector<uint32_t> px(static_cast<size_t>(n)), colours(static_cast<size_t>(n));
            std::vector<float> cov(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                // Top bytes 0 and 255 among others; coverage 0, 1 and values between.
                px[static_cast<size_t>(i)] = (i % 3 == 0 ? 0xFF000000u : (i % 3 == 1 ? 0u : 0x7F000000u)) |
                                             (mix(static_cast<uint32_t>(i), 1) & 0xFFFFFF);
                colours[static_cast<size_t>(i)] = mix(static_cast<uint32_t>(i), 2) & 0xFFFFFF;
                cov[static_cast<size_t>(i)] =
                    i % 4 == 0
                        ? 0.0f
                        : (i % 4 == 1
                               ? 1.0f
                               : static_cast<float>(mix(static_cast<uint32_t>(i), 3) % 1000) / 1000.0f);
            }
            const uint32_t* per = per_pixel ? colours.data() : nullptr;
            // Canvas rows and layer rows, each form against its twin.
            using Row = bool (*)(uint32_t*, const float*, uint32_t, const uint32_t*, int);
            // Canvas and layer rows share one signature, so a single loop can check both pairs.
            // The scalar form comes first in each pair, and the unpacking below depends on that
            // order.
            const std::pair<Row, Row> twins[] = {{&cover_rgb_row_scalar, &cover_rgb_row_vector},
                                                 {&cover_layer_row_scalar, &cover_layer_row_vector}};
            for (const auto& [scalar_row, vector_row] : twins) {
                // The row functions write in place, so each form gets its own copy and px stays as
                // the record of the starting pixels.
                std::vector<uint32_t> scalar = px, vector = px;
                bool a = scalar_row(scalar.data(), cov.data(), 0x00123456, per, n);
                bool b = vector_row(vector.data(), cov.data(), 0x00123456, per, n);
                EXPECT_EQ(scalar, vector) << n;
                EXPECT_EQ(a, b) << n;
                // Every fourth pixel has coverage 0 and has to keep its starting value. This is
                // checked against px and not against the twin, so a mistake shared by both forms
                // still shows.
                for (int i = 0; i < n; i += 4)
                    EXPECT_EQ(vector[static_cast<size_t>(i)], px[static_cast<size_t>(i)]);
            }
        }
    }
    // Nothing covered: nothing changes and the answer says so.
    std::vector<uint32_t> px(6, 0xAB123456u);
    std::vector<float> none(6, 0.0f);
    EXPECT_FALSE(cover_rgb_row_vector(px.data(), none.data(), 0, nullptr, 6));
    EXPECT_FALSE(cover_layer_row_vector(px.data(), none.data(), 0, nullptr, 6));
    EXPECT_EQ(px, std::vector<uint32_t>(6, 0xAB123456u));
}

TEST(DabVector, HeldCoverRowsMatchTheScalarTwin) {
    for (int n : {1, 3, 4, 5, 7, 8, 9, 31, 32, 33}) {
        for (bool per_pixel : {false, true}) {
            const size_t count = static_cast<size_t>(n);
            std::vector<uint32_t> px(count), before(count), colours(count);
            std::vector<float> cov(count), held(count);
            for (size_t i = 0; i < count; ++i) {
                const uint32_t k = static_cast<uint32_t>(i);
                // Top bytes 0 and 255 among others, in what is there now and in what was there before.
                px[i] = (i % 3 == 0 ? 0xFF000000u : (i % 3 == 1 ? 0u : 0x7F000000u)) | (mix(k, 1) & 0xFFFFFF);
                // The top byte here repeats every 2 pixels and in px every 3, so six neighbouring
                // pixels hold each pairing of the two. Coverage repeats every 4 and held every 5,
                // which takes 20 pixels to pair up fully; the rows of 31 and more reach that.
                before[i] = (i % 2 == 0 ? 0u : 0xFF000000u) | (mix(k, 4) & 0xFFFFFF);
                colours[i] = mix(k, 2) & 0xFFFFFF;
                cov[i] =
                    i % 4 == 0 ? 0.0f : (i % 4 == 1 ? 1.0f : static_cast<float>(mix(k, 3) % 1000) / 1000.0f);
                // Held below, equal to and above the coverage, and 0 and 1.
                switch (i % 5) {
                case 0:
                    held[i] = 0.0f;
                    break;
                case 1:
                    held[i] = cov[i];
                    break;
                case 2:
                    held[i] = cov[i] * 0.5f;
                    break;
                case 3:
                    // The cap matters where coverage is 1: 1 + 0.25 is held to 1, which makes held
                    // equal to the coverage there and not above it.
                    held[i] = std::min(1.0f, cov[i] + 0.25f);
                    break;
                default:
                    held[i] = 1.0f;
                }
            }
            const uint32_t* per = per_pixel ? colours.data() : nullptr;
            using Row =
                bool (*)(uint32_t*, const uint32_t*, float*, const float*, uint32_t, const uint32_t*, int);
            const std::pair<Row, Row> twins[] = {
                {&cover_rgb_held_row_scalar, &cover_rgb_held_row_vector},
                {&cover_layer_held_row_scalar, &cover_layer_held_row_vector}};
            for (const auto& [scalar_row, vector_row] : twins) {
                std::vector<uint32_t> scalar = px, vector = px;
                std::vector<float> scalar_held = held, vector_held = held;
                bool a = scalar_row(scalar.data(), before.data(), scalar_held.data(), cov.data(), 0x00123456,
                                    per, n);
                bool b = vector_row(vector.data(), before.data(), vector_held.data(), cov.data(), 0x00123456,
                                    per, n);
                EXPECT_EQ(scalar, vector) << n;
                // The floats are compared with no tolerance, so the vector form has to round
                // exactly as the scalar one does.
                EXPECT_EQ(scalar_held, vector_held) << n;
                EXPECT_EQ(a, b) << n;
                bool rose = false;
                for (size_t i = 0; i < count; ++i) {
                    // Only a pixel whose coverage is above what is held changes; held keeps the higher.
                    EXPECT_EQ(vector_held[i], std::max(held[i], std::min(cov[i], 1.0f))) << n << " " << i;
                    // Equal coverage does not count as a rise. Pixel 5 has coverage 1 over held 0
                    // and rises; pixel 1 has 1 over 1 and pixel 4 has 0 under 1, so both must keep
                    // their px value.
                    if (cov[i] > held[i])
                        rose = true;
                    else
                        EXPECT_EQ(vector[i], px[i]) << n << " " << i;
                }
                EXPECT_EQ(b, rose) << n;
            }
        }
    }
}

TEST(DabVector, RadialSpansMatchTheScalarTwin) {
    for (uint32_t profile : {1u, 7u, 10u}) {
        RadialTable tab;
        tab.build(profile, 0.05f);
        // The span starts at index 1 and stops before end, so it runs over 2, 3, 4, 7, 8 or 39
        // entries.
        for (int end : {3, 4, 5, 8, 9, 40}) {
            // A row across the dab and one grazing its rim.
            for (float v : {0.1f, 0.98f}) {
                // The value -1 marks entries that were not written. With 48 entries, index end is
                // still inside the array for the longest span, where end is 40.
                std::vector<float> scalar(48, -1.0f), vector(48, -1.0f);
                radial_span_scalar(tab, -1.1f, v, 0.06f, 0.001f, 1, end, 0.7f, scalar.data());
                radial_span_vector(tab, -1.1f, v, 0.06f, 0.001f, 1, end, 0.7f, vector.data());
                EXPECT_EQ(scalar, vector) << profile << " " << end << " " << v;
                EXPECT_EQ(vector[0], -1.0f); // outside the span nothing is written
                EXPECT_EQ(vector[static_cast<size_t>(end)], -1.0f);
            }
        }
    }
}

} // namespace
