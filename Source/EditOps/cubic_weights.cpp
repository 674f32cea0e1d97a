/*
 * Builds two lookup tables of four-point interpolation weights, one in floats and one in 16-bit
 * fixed point, and hands out pointers to them. The accessors return null until
 * build_resample_tables has filled their table.
 */
#include "EditOps/cubic_weights.h"

#include "Platform/DAR32_14/dar_memory.h"

namespace {

float (*g_float_table)[4] = nullptr;
int16_t (*g_table)[4] = nullptr;

// The weights of the nodes -1, 0, 1, 2 at x.
void lagrange_weights(double x, double w[4]) {
    w[0] = -x * (x - 1) * (x - 2) / 6;
    w[1] = (x + 1) * (x - 1) * (x - 2) / 2;
    w[2] = -(x + 1) * x * (x - 2) / 2;
    w[3] = (x + 1) * x * (x - 1) / 6;
}

} // namespace

bool build_resample_tables() {
    if (g_float_table == nullptr) {
        auto* t = reinterpret_cast<float(*)[4]>(alloc_ptr(int32_t(sizeof(float[4]) * kCubicWeightEntries)));
        if (t == nullptr) return false;
        for (int i = 0; i < kCubicWeightEntries; ++i) {
            double w[4];
            lagrange_weights(i / 4096.0, w);
            for (int k = 0; k < 4; ++k)
                t[i][k] = static_cast<float>(w[k]);
        }
        // The pointer is set only after the table is full. If the second allocation fails, this
        // table stays and a later call builds just the other.
        g_float_table = t;
    }
    if (g_table == nullptr) {
        auto* t = reinterpret_cast<int16_t(*)[4]>(alloc_ptr(int32_t(sizeof(int16_t[4]) * 256)));
        if (t == nullptr) return false;
        for (int i = 0; i < 256; ++i) {
            double w[4];
            lagrange_weights(i / 256.0, w);
            const auto w0 = int16_t(8192 * w[0]), w1 = int16_t(8192 * w[1]), w2 = int16_t(8192 * w[2]);
            t[i][0] = w0;
            t[i][1] = w1;
            t[i][2] = w2;
            // Taking the rest keeps the sum at exactly 8192 despite truncation. At i = 128 the
            // four are -512, 4608, 4608 and -512.
            t[i][3] = int16_t(8192 - w0 - w1 - w2);
        }
        g_table = t;
    }
    return true;
}

const float (*cubic_weights_float())[4] {
    return g_float_table;
}

const int16_t (*cubic_weights())[4] {
    return g_table;
}
