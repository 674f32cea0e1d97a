#include "EditOps/cubic_weights.h"

#include <new>

namespace {
float (*g_table)[4] = nullptr;
} // namespace

const float (*cubic_weight_table())[4] {
    if (g_table) return g_table;
    g_table = new (std::nothrow) float[kCubicWeightEntries][4];
    if (g_table == nullptr) return nullptr;
    for (int i = 0; i < kCubicWeightEntries; ++i) {
        const double e = i / 4096.0;
        g_table[i][0] = static_cast<float>(-e * (e - 1) * (e - 2) / 6);
        g_table[i][1] = static_cast<float>((e + 1) * (e - 1) * (e - 2) / 2);
        g_table[i][2] = static_cast<float>(-(e + 1) * e * (e - 2) / 2);
        g_table[i][3] = static_cast<float>((e + 1) * e * (e - 1) / 6);
    }
    return g_table;
}
