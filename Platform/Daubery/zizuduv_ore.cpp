#include "Platform/Daubery/zizuduv_ore.h"

#include <cstddef>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace {

// Wet paint weight 0..65535 from the wet value's top byte (255 minus wet coverage) and the amount.
uint32_t wet_weight(uint32_t wet, int32_t amount) {
    if (wet == 0) return 0;
    uint32_t cover = 255u - (wet >> 24);
    if (cover == 0 || amount <= 0) return 0;
    uint64_t w =
        static_cast<uint64_t>(cover * 257u) * static_cast<uint32_t>(amount > 0x10000 ? 0x10000 : amount);
    return static_cast<uint32_t>(w >> 16);
}

// Colour channels of p moved towards those of q by w / 65535, rounded; top byte 0.
uint32_t mix_colour(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t a = static_cast<int32_t>((p >> shift) & 0xFF);
        int32_t b = static_cast<int32_t>((q >> shift) & 0xFF);
        int32_t c = a + static_cast<int32_t>((static_cast<int64_t>(b - a) * w + 32767) / 65535);
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

} // namespace

ZizuduvOre::ZizuduvOre(picture* owner, int32_t value) : owner_(owner), value_(value) {}

bool ZizuduvOre::AllDry() const {
    return wet_rect_.bottom <= wet_rect_.top || wet_rect_.right <= wet_rect_.left;
}

// 32-bit pixels: top byte, red, green, blue; the canvas top byte is its selection mask and is kept.
void ZizuduvOre::ApplyWetPaint(uint32_t* pixels, const uint32_t* wet, short count, int32_t amount) const {
    for (short i = 0; i < count; ++i) {
        uint32_t w = wet_weight(wet[i], amount);
        if (w == 0) continue;
        pixels[i] = (pixels[i] & 0xFF000000u) | mix_colour(pixels[i], wet[i], w);
    }
}

// 32-bit pixels: top byte 255 minus coverage, red, green, blue. Wet paint lays over the colour by its
// weight and the coverage grows to at least the wet paint's own.
void ZizuduvOre::ApplyWetPaintLayer(uint32_t* pixels, const uint32_t* wet, short count,
                                    int32_t amount) const {
    for (short i = 0; i < count; ++i) {
        uint32_t w = wet_weight(wet[i], amount);
        if (w == 0) continue;
        uint32_t p = pixels[i];
        uint32_t top = p >> 24;
        uint32_t wet_top = 255u - ((w * 255u + 32767u) / 65535u);
        uint32_t colour = top == 255 ? (wet[i] & 0x00FFFFFFu) : mix_colour(p, wet[i], w);
        pixels[i] = ((top < wet_top ? top : wet_top) << 24) | colour;
    }
}

void ZizuduvOre::Translate(int16_t dx, int16_t dy) {
    if (AllDry()) return;
    wet_rect_.left = static_cast<int16_t>(wet_rect_.left + dx);
    wet_rect_.right = static_cast<int16_t>(wet_rect_.right + dx);
    wet_rect_.top = static_cast<int16_t>(wet_rect_.top + dy);
    wet_rect_.bottom = static_cast<int16_t>(wet_rect_.bottom + dy);
}

void ZizuduvOre::DryAll(picture* target, uint32_t value) {
    (void)target;
    (void)value;
    (void)owner_;
    (void)value_;
    wet_rect_ = Rect{};
}

void ZizuduvOre::ActivateTransparency(picture* target, IPictureDatabase* working) {
    (void)target;
    if (working == nullptr) return;
    const int columns = working->GetXTiles() * kRipTileSide, rows = working->GetYTiles() * kRipTileSide;
    std::vector<uint32_t> row(static_cast<std::size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        working->pb_get(static_cast<short>(y), 0, static_cast<short>(columns), row.data());
        bool changed = false;
        for (uint32_t& v : row)
            if (v == 0) {
                v = 0xFF000000u;
                changed = true;
            }
        if (changed) working->pb_put(static_cast<short>(y), 0, static_cast<short>(columns), row.data());
    }
}
