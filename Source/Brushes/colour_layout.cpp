/*
 * Reads and replaces the layout bits inside the preferences' shared option byte.
 */
#include "Brushes/colour_layout.h"

#include "Base/general_prefs.h"

namespace {

constexpr uint8_t kCompactColours = 0x20;

uint8_t layout_bits() {
    return general_prefs.u8(prefs_offset::options) & kPrefsPaletteModeMask;
}

void set_layout_bits(uint8_t bits) {
    // The other option bits are read back and merged in, since writing the layout bits alone would
    // clear the unrelated options in the byte.
    const uint8_t others = general_prefs.u8(prefs_offset::options) & ~kPrefsPaletteModeMask;
    general_prefs.set_u8(prefs_offset::options, static_cast<uint8_t>(others | bits));
}

} // namespace

bool set_standard_colors() {
    if (layout_bits() == 0) return false;
    set_layout_bits(0);
    return true;
}

bool set_compact_colors() {
    if (layout_bits() != 0) return false;
    set_layout_bits(kCompactColours);
    return true;
}
