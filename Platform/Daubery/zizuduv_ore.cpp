#include "Platform/Daubery/zizuduv_ore.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/engine_state.h"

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

// The program's plane numbers of the calls by plane: the picture's image and its wet paint.
constexpr int16_t kImagePlane = 0, kWetPaintPlane = 3;

// Wet coverage 0..255 of a wet-paint value; 0 holds nothing.
uint32_t wet_cover(uint32_t wet) {
    return wet == 0 ? 0 : 255u - (wet >> 24);
}

// The [1 2 1] x [1 2 1] mean of the 3 x 3 wet values around column x of the middle row (rows[0..2]), the
// colours weighted by their coverage; edge columns of the area repeated. A mean of no coverage keeps
// the value as it was.
uint32_t spread_value(const uint32_t* const rows[3], int x, int width) {
    static constexpr uint32_t kWeights[3] = {1, 2, 1};
    uint32_t cover = 0;
    uint64_t red = 0, green = 0, blue = 0;
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            const int at = std::clamp(x + dx - 1, 0, width - 1);
            const uint32_t v = rows[dy][at];
            const uint32_t weighted = kWeights[dy] * kWeights[dx] * wet_cover(v);
            cover += weighted;
            red += uint64_t(weighted) * ((v >> 16) & 0xFF);
            green += uint64_t(weighted) * ((v >> 8) & 0xFF);
            blue += uint64_t(weighted) * (v & 0xFF);
        }
    const uint32_t was = rows[1][x];
    if (cover == 0) return was;
    const uint32_t mean = (cover + 8) / 16;
    if (mean == 0) return wet_cover(was) == 0 ? was : 0xFF000000u;
    const uint64_t half = cover / 2;
    const uint32_t colour = uint32_t((red + half) / cover) << 16 | uint32_t((green + half) / cover) << 8 |
                            uint32_t((blue + half) / cover);
    return (255u - mean) << 24 | colour;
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

// Wet-paint values: top byte 255 minus wet coverage, then red, green, blue; 0 holds no paint. The area
// is read whole before any row is written, so every pixel spreads from the paint as it was.
void ZizuduvOre::PostDiffuse(picture* target, canvas* doc, bool preserve) {
    GessaryGlobalFunctions* f = engine_functions();
    if (target == nullptr || AllDry() || f == nullptr || f->describe_dab_target == nullptr ||
        f->get_pixel_run_by_plane == nullptr || f->put_pixel_run_by_plane == nullptr)
        return;
    EngineDabTarget t;
    if (!f->describe_dab_target(target, nullptr, doc, &t)) return;
    const int left = std::max<int>(wet_rect_.left, 0), top = std::max<int>(wet_rect_.top, 0);
    const int right = std::min<int>(wet_rect_.right, t.width),
              bottom = std::min<int>(wet_rect_.bottom, t.height);
    if (left >= right || top >= bottom) return;
    const int width = right - left, height = bottom - top;
    std::vector<uint32_t> wet(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        f->get_pixel_run_by_plane(target, kWetPaintPlane, int16_t(top + y), int16_t(left), int16_t(width),
                                  wet.data() + std::size_t(y) * std::size_t(width));
    // A layer's transparent pixels (top byte 255) are where preserved paint may not spread to.
    const bool keep_transparency = preserve && t.is_layer;
    std::vector<uint32_t> image(keep_transparency ? std::size_t(width) : 0);
    std::vector<uint32_t> out(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const uint32_t* rows[3] = {wet.data() + std::size_t(std::max(y - 1, 0)) * std::size_t(width),
                                   wet.data() + std::size_t(y) * std::size_t(width),
                                   wet.data() +
                                       std::size_t(std::min(y + 1, height - 1)) * std::size_t(width)};
        if (keep_transparency)
            f->get_pixel_run_by_plane(target, kImagePlane, int16_t(top + y), int16_t(left), int16_t(width),
                                      image.data());
        bool changed = false;
        for (int x = 0; x < width; ++x) {
            const uint32_t was = rows[1][x];
            const bool held =
                keep_transparency && wet_cover(was) == 0 && (image[std::size_t(x)] >> 24) == 255;
            out[std::size_t(x)] = held ? was : spread_value(rows, x, width);
            changed |= out[std::size_t(x)] != was;
        }
        if (changed)
            f->put_pixel_run_by_plane(target, kWetPaintPlane, int16_t(top + y), int16_t(left), int16_t(width),
                                      out.data());
    }
    if (doc == nullptr) return;
    const Rect shown{int16_t(top + t.origin_v), int16_t(left + t.origin_h), int16_t(bottom + t.origin_v),
                     int16_t(right + t.origin_h)};
    if (f->invalidate_canvas_rect) f->invalidate_canvas_rect(doc, &shown);
    if (f->mark_document_thumbnails_dirty) f->mark_document_thumbnails_dirty(doc);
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
