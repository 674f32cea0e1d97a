#include "Platform/Daubery/zizuduv_ore.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/wet_paint_dabs.h"
#include "Source/Brushes/brush_variant.h"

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

// Colour channels of p moved towards those of q by w / 65535, rounded to the nearest either way (so
// that a full weight gives q exactly); top byte 0.
uint32_t mix_colour(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t a = static_cast<int32_t>((p >> shift) & 0xFF);
        int32_t b = static_cast<int32_t>((q >> shift) & 0xFF);
        const int64_t moved = static_cast<int64_t>(b - a) * w;
        int32_t c = a + static_cast<int32_t>((moved + (moved < 0 ? -32767 : 32767)) / 65535);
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

// The part of a wet rect that lies in its target, with what the engine knows of the target; the calls by
// plane the wet paint is read and written through.
struct wet_area {
    GessaryGlobalFunctions* f = nullptr;
    EngineDabTarget target;
    int left = 0, top = 0, width = 0, height = 0;

    int16_t row(int y) const { return int16_t(top + y); }
    // The area in document coordinates, redrawn there and the document's thumbnails marked.
    void show(canvas* doc) const {
        if (doc == nullptr) return;
        const Rect shown{int16_t(top + target.origin_v), int16_t(left + target.origin_h),
                         int16_t(top + height + target.origin_v), int16_t(left + width + target.origin_h)};
        if (f->invalidate_canvas_rect) f->invalidate_canvas_rect(doc, &shown);
        if (f->mark_document_thumbnails_dirty) f->mark_document_thumbnails_dirty(doc);
    }
};

// False while the engine has no program to reach the planes through or nothing of wet lies in pic.
bool find_wet_area(picture* pic, canvas* doc, const Rect& wet, wet_area* out) {
    GessaryGlobalFunctions* f = engine_functions();
    if (pic == nullptr || f == nullptr || f->describe_dab_target == nullptr ||
        f->get_pixel_run_by_plane == nullptr || f->put_pixel_run_by_plane == nullptr)
        return false;
    out->f = f;
    if (!f->describe_dab_target(pic, nullptr, doc, &out->target)) return false;
    out->left = std::max<int>(wet.left, 0);
    out->top = std::max<int>(wet.top, 0);
    out->width = std::min<int>(wet.right, out->target.width) - out->left;
    out->height = std::min<int>(wet.bottom, out->target.height) - out->top;
    return out->width > 0 && out->height > 0;
}

// Wet-paint values: top byte 255 minus wet coverage, then red, green, blue; 0 holds no paint. The area
// is read whole before any row is written, so every pixel spreads from the paint as it was.
void spread_once(picture* target, const wet_area& a, bool preserve) {
    const std::size_t width = static_cast<std::size_t>(a.width);
    std::vector<uint32_t> wet(width * static_cast<std::size_t>(a.height));
    for (int y = 0; y < a.height; ++y)
        a.f->get_pixel_run_by_plane(target, kWetPaintPlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                    wet.data() + std::size_t(y) * width);
    // A layer's transparent pixels (top byte 255) are where preserved paint may not spread to.
    const bool keep_transparency = preserve && a.target.is_layer;
    std::vector<uint32_t> image(keep_transparency ? width : 0);
    std::vector<uint32_t> out(width);
    for (int y = 0; y < a.height; ++y) {
        const uint32_t* rows[3] = {wet.data() + std::size_t(std::max(y - 1, 0)) * width,
                                   wet.data() + std::size_t(y) * width,
                                   wet.data() + std::size_t(std::min(y + 1, a.height - 1)) * width};
        if (keep_transparency)
            a.f->get_pixel_run_by_plane(target, kImagePlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                        image.data());
        bool changed = false;
        for (int x = 0; x < a.width; ++x) {
            const uint32_t was = rows[1][x];
            const bool held =
                keep_transparency && wet_cover(was) == 0 && (image[std::size_t(x)] >> 24) == 255;
            out[std::size_t(x)] = held ? was : spread_value(rows, x, a.width);
            changed |= out[std::size_t(x)] != was;
        }
        if (changed)
            a.f->put_pixel_run_by_plane(target, kWetPaintPlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                        out.data());
    }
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

// The paint is laid in as the compositor shows it at that amount, so the picture looks as it did; the
// wet-paint plane is emptied over the area, so no later wet area shows the paint a second time.
void ZizuduvOre::DryAll(picture* target, uint32_t value) {
    (void)owner_;
    (void)value_;
    wet_area a;
    if (!AllDry() && find_wet_area(target, nullptr, wet_rect_, &a)) {
        const int32_t amount = static_cast<int32_t>(std::min<uint32_t>(value, 0x10000));
        const std::size_t n = static_cast<std::size_t>(a.width);
        std::vector<uint32_t> pixels(n), wet(n);
        const std::vector<uint32_t> none(n, 0);
        for (int y = 0; y < a.height; ++y) {
            a.f->get_pixel_run_by_plane(target, kWetPaintPlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                        wet.data());
            a.f->get_pixel_run_by_plane(target, kImagePlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                        pixels.data());
            if (a.target.is_layer)
                ApplyWetPaintLayer(pixels.data(), wet.data(), short(a.width), amount);
            else
                ApplyWetPaint(pixels.data(), wet.data(), short(a.width), amount);
            a.f->put_pixel_run_by_plane(target, kImagePlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                        pixels.data());
            a.f->put_pixel_run_by_plane(target, kWetPaintPlane, a.row(y), int16_t(a.left), int16_t(a.width),
                                        none.data());
        }
        a.show(engine_current_canvas());
    }
    wet_rect_ = Rect{};
}

void ZizuduvOre::PostDiffuse(picture* target, canvas* doc, bool preserve) {
    wet_area a;
    if (AllDry() || !find_wet_area(target, doc, wet_rect_, &a)) return;
    spread_once(target, a, preserve);
    a.show(doc);
}

// The stroke's area grows by one pixel for each step, so that its paint can spread past where the dabs
// laid it; the wet area takes the grown area in.
void ZizuduvOre::ApplyEffects(picture* target, canvas* doc, const Rect& drawn, bool spread, bool show,
                              bool preserve) {
    const BrushVariant* v = engine_current_variant();
    if (AllDry() || !spread || v == nullptr || !pen_type_is_wet_paint(v->pen_type) || rect_is_empty(drawn))
        return;
    int steps = std::clamp<int>(v->post_diffuse, 0, kMostWetPaintSteps);
    if (v->pen_type == pen_wet_paint_diffuse_subtractive) steps += kDiffuseMethodSteps;
    steps = std::min(steps, kMostWetPaintSteps);
    if (steps == 0) return;
    const Rect grown{
        int16_t(std::max(drawn.top - steps, -32768)), int16_t(std::max(drawn.left - steps, -32768)),
        int16_t(std::min(drawn.bottom + steps, 32767)), int16_t(std::min(drawn.right + steps, 32767))};
    wet_area a;
    if (!find_wet_area(target, doc, grown, &a) || a.target.wet_paint_db == nullptr) return;
    // The spreading is part of the stroke: the tiles it may change join the stroke's undo step first.
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0)
        save_dab_tiles_for_undo(a.target.wet_paint_db, a.left, a.top, a.left + a.width, a.top + a.height);
    const Rect area{int16_t(a.top), int16_t(a.left), int16_t(a.top + a.height), int16_t(a.left + a.width)};
    wet_rect_ = rect_union_of_edges(wet_rect_, area);
    for (int i = 0; i < steps; ++i)
        spread_once(target, a, preserve);
    if (show) a.show(doc);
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
