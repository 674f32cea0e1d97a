#include "Platform/Daubery/color_converter.h"

#include <cmath>

int16_t ColorConverter::m_atab[256];
uint8_t ColorConverter::m_dtab[ColorConverter::kDensityEntries];

namespace {

// Builds both tables before any caller can reach them.
struct tables_builder {
    tables_builder() {
        const double range = std::log(256.0);
        for (int v = 0; v < 256; ++v)
            ColorConverter::m_atab[v] = static_cast<int16_t>(
                std::lround(ColorConverter::kAbsorbanceMax * std::log(256.0 / (v + 1)) / range));
        for (int a = 0; a < ColorConverter::kDensityEntries; ++a) {
            // The largest value whose absorbance is not below a: exact on every value m_atab keeps apart.
            int v = 255;
            while (v > 0 && ColorConverter::m_atab[v] < a)
                --v;
            ColorConverter::m_dtab[a] = static_cast<uint8_t>(v);
        }
    }
};

const tables_builder g_builder;

} // namespace
