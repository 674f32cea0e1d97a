#pragma once
// Combine procs, dither data and view-tracing procs of the library.
//
// Pixels are 32 bits: top byte, red, green, blue from the high byte down. In a source row the top
// byte is inverted coverage (0 covered, 255 empty); in a destination row it is whatever the caller
// makes it (a selection mask for the canvas, inverted coverage for a layer).
#include <cstdint>

#include "GessaryRIPLib/RIPExport.h"

class ITile;
struct Rect;

// Changes dst[0..count-1] in place from src[0..count-1]; a count of 0 or less does nothing.
using combine_proc = void (*)(uint32_t* dst, uint32_t* src, short count);

// Combines one area of up to five tiles into a view buffer, taking every step-th pixel.
using view_tracing_proc = void (*)(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* out,
                                   short src_advance, short out_stride, short step, Rect* area);

// The dither data: a ring of 191 values in 5461..27306 (out of 32768) and two tables of the same
// values scaled down for callers that dither four or eight 16-bit lanes at a time.
class RIP_EXPORT IRandomData {
  public:
    // The cursor becomes p, or the table's end when p is not below the end.
    virtual void SetTable4Cursor(int16_t* p) = 0;
    virtual void SetTable8Cursor(int16_t* p) = 0;
    // which: 0 start, 1 end, 2 cursor; null for any other value.
    virtual int16_t* GetTable4(int which) = 0;
    virtual int16_t* GetTable8(int which) = 0;
    // The value at the ring's cursor; the cursor moves on and wraps after the last value.
    virtual int32_t NextValue() = 0;
    virtual ~IRandomData();
};

class RIP_EXPORT RIPRandomData : public IRandomData {
  public:
    static constexpr int kRingSize = 191;

    RIPRandomData();
    ~RIPRandomData() override;
    RIPRandomData(const RIPRandomData&) = delete;
    RIPRandomData& operator=(const RIPRandomData&) = delete;

    void SetTable4Cursor(int16_t* p) override;
    void SetTable8Cursor(int16_t* p) override;
    int16_t* GetTable4(int which) override;
    int16_t* GetTable8(int which) override;
    int32_t NextValue() override;

    // True when the ring could be made (without it the blends round with a fixed half).
    bool has_ring() const { return ring_ != nullptr; }

  private:
    // Row loops read the ring through this, without a virtual call per pixel.
    friend class DitherRing;

    void build_random_tables();

    int32_t* ring_ = nullptr;
    int32_t* ring_cursor_ = nullptr;
    int32_t* ring_end_ = nullptr;
    int16_t* table4_ = nullptr;
    int16_t* table4_cursor_ = nullptr;
    int16_t* table4_end_ = nullptr;
    int16_t* table8_ = nullptr;
    int16_t* table8_cursor_ = nullptr;
    int16_t* table8_end_ = nullptr;
    void* table4_block_ = nullptr;
    void* table8_block_ = nullptr;
};

// The one dither data object, made on first use (its ring drawn from the library's own generator);
// never null.
RIP_EXPORT RIPRandomData* random_data_instance();

// The normal method's procs for direct calls: at full opacity, and at IRIP::float_combine_opacity.
// mask_flat weighs by the source's coverage; mask_norm also by the destination's top byte;
// mask_inv also by 255 minus it.
RIP_EXPORT void RIP_fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count);
RIP_EXPORT void RIP_fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count);
RIP_EXPORT void RIP_fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count);
RIP_EXPORT void RIP_fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count);
RIP_EXPORT void RIP_fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count);
RIP_EXPORT void RIP_fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count);

// Per-pixel routines shared by the procs.
// dst's colour moved towards target's by w (0..65535), rounded by the next ring value; top byte 0.
RIP_EXPORT uint32_t dither_blend(uint32_t dst, uint32_t target, uint16_t w);
// Packed hue << 24 | saturation << 16 | value << 8 | the pixel's top byte; blue is hue 0, red 85,
// green 171. The reverse takes the packed low byte back to the top byte.
RIP_EXPORT uint32_t rgb_to_hsv(uint32_t pixel);
RIP_EXPORT uint32_t hsv_to_rgb(uint32_t packed);
// Packed hue << 24 | saturation << 16 | lightness << 8 | the pixel's top byte.
RIP_EXPORT uint32_t rgb_to_hls(uint32_t pixel);
RIP_EXPORT uint32_t hls_to_rgb(uint32_t packed);
// Each channel through the absorbance and density tables: Dn[A[d] + ((A[s] * w) >> 16)]; top byte 0.
RIP_EXPORT uint32_t absorb_blend(uint32_t dst, uint32_t src, uint16_t w);
// Float pixel form: alpha = 1 - top / 255, channels premultiplied, all in 0..1.
RIP_EXPORT void unpack_float_pixel(uint32_t pixel, float& alpha, float& red, float& green, float& blue);
RIP_EXPORT uint32_t pack_float_pixel(float alpha, float red, float green, float blue);
RIP_EXPORT void scale_float_pixel(float factor, float& alpha, float& red, float& green, float& blue);
