// View tracing: the canvas tile combined with the same tile of one to four other pictures into the
// view buffer, every step-th pixel, with whole-pixel shifts, masks and additions.
#include "GessaryRIPLib/GessaryRIPLib.h"

namespace {

// Each of the four bytes halved, its lowest bit dropped.
inline uint32_t half(uint32_t x) {
    return (x >> 1) & 0x7F7F7F7Fu;
}

// Walks the area and writes combine(t[0..kTiles-1]) for each sampled pixel. 32-bit pixels, all four
// bytes alike; tiles 1 onwards arrive pre-scaled so no byte of a sum carries.
template <int kTiles>
void trace_view(ITile* const* tiles, uint32_t* out, short src_advance, short out_stride, short step,
                const Rect* area) {
    if (step < 1) return; // a zero step would divide by zero
    const short rows = static_cast<short>((area->bottom - area->top) / step);
    const short columns = static_cast<short>((area->right - area->left) / step);
    if (rows <= 0) return;
    const uint32_t* src[kTiles];
    for (int k = 0; k < kTiles; ++k)
        src[k] = tiles[k]->GetData() + area->left + kRipTileSide * area->top;
    uint32_t* row_out = out + area->left / step + (area->top / step) * out_stride;
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < columns; ++j) {
            const int at = j * step;
            uint32_t v = half(src[0][at]);
            if constexpr (kTiles == 2) {
                v += half(src[1][at]);
            } else {
                for (int k = 1; k < kTiles; ++k)
                    v += src[k][at];
            }
            row_out[j] = v;
        }
        for (int k = 0; k < kTiles; ++k)
            src[k] += src_advance;
        row_out += out_stride;
    }
}

void trace_view_2(ITile* t0, ITile* t1, ITile*, ITile*, ITile*, uint32_t* out, short src_advance,
                  short out_stride, short step, Rect* area) {
    ITile* tiles[] = {t0, t1};
    trace_view<2>(tiles, out, src_advance, out_stride, step, area);
}

void trace_view_3(ITile* t0, ITile* t1, ITile* t2, ITile*, ITile*, uint32_t* out, short src_advance,
                  short out_stride, short step, Rect* area) {
    ITile* tiles[] = {t0, t1, t2};
    trace_view<3>(tiles, out, src_advance, out_stride, step, area);
}

void trace_view_4(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile*, uint32_t* out, short src_advance,
                  short out_stride, short step, Rect* area) {
    ITile* tiles[] = {t0, t1, t2, t3};
    trace_view<4>(tiles, out, src_advance, out_stride, step, area);
}

void trace_view_5(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* out, short src_advance,
                  short out_stride, short step, Rect* area) {
    ITile* tiles[] = {t0, t1, t2, t3, t4};
    trace_view<5>(tiles, out, src_advance, out_stride, step, area);
}

} // namespace

view_tracing_proc IRIP::get_view_tracing(short type) {
    switch (type) {
    case 2:
        return trace_view_2;
    case 3:
        return trace_view_3;
    case 4:
        return trace_view_4;
    case 5:
        return trace_view_5;
    default:
        return nullptr;
    }
}
