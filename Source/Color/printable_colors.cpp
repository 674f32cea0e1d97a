#include "Color/printable_colors.h"

#include "Controls/alerts.h"

uint8_t printable_colors_only;

namespace {
constexpr int16_t kGamutNotLoaded = 11;
}

void set_printable_colors_only(uint8_t) {
    if (!printable_colors_only) report_error(kGamutNotLoaded);
}
