#pragma once
// The dither ring as row loops read it: a local cursor taken from the one dither data object and put
// back when the row is done, so that the ring advances by one value per blended pixel.
#include <cstdint>

#include "GessaryRIPLib/RIPCombine.h"

class DitherRing {
  public:
    DitherRing() {
        data_ = random_data_instance();
        if (data_ != nullptr && data_->ring_ != nullptr) {
            start_ = data_->ring_;
            end_ = data_->ring_end_;
            cursor_ = data_->ring_cursor_;
        } else {
            // Without a ring every blend rounds with a fixed half.
            data_ = nullptr;
            start_ = cursor_ = const_cast<int32_t*>(&kHalf);
            end_ = start_ + 1;
        }
    }
    ~DitherRing() {
        if (data_ != nullptr) data_->ring_cursor_ = cursor_;
    }
    DitherRing(const DitherRing&) = delete;
    DitherRing& operator=(const DitherRing&) = delete;

    int32_t next() {
        int32_t v = *cursor_++;
        if (cursor_ == end_) cursor_ = start_;
        return v;
    }

    // For vector loops: the next n values in order (n at most the ring's size).
    int32_t* cursor() const { return cursor_; }
    int32_t* start() const { return start_; }
    int32_t* end() const { return end_; }
    void set_cursor(int32_t* p) { cursor_ = p; }

  private:
    static constexpr int32_t kHalf = 16384;
    RIPRandomData* data_;
    int32_t* start_;
    int32_t* cursor_;
    int32_t* end_;
};

// dst's three channels moved towards target's by w with the rounding offset r (0..32767); top byte 0.
// Each channel: d + ((r + (w >> 1) * (t - d)) >> 15), the shift flooring.
inline uint32_t dither_mix(uint32_t dst, uint32_t target, uint32_t w, int32_t r) {
    int32_t half = static_cast<int32_t>(w >> 1);
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t d = (dst >> shift) & 0xFF;
        int32_t t = (target >> shift) & 0xFF;
        int32_t c = d + ((r + half * (t - d)) >> 15);
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}
