#pragma once
// The brush lab's stroke preview: a small picture of one stroke of the current variant over a checked
// backdrop, drawn dab by dab with the engine's dab.
#include <cstdint>
#include <vector>

class StrokePreview {
  public:
    // width x height pixels; the resolution and the flag are kept for the lab's own previews.
    StrokePreview(int16_t width, int16_t height, double resolution, int16_t flag);
    // The backdrop: squares of side `square` in the two colours (0x00RRGGBB).
    void SetColors(uint32_t first, uint32_t second, int16_t square);
    // The number of dabs the stroke is laid with (at least 2).
    int32_t Count() const { return count_; }
    void SetCount(int32_t count);
    // The backdrop, then the stroke: a gentle wave across the preview, thicker in the middle.
    void Draw();
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    // Rows of Width() pixels (0x00RRGGBB).
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

  private:
    int16_t width_, height_;
    uint32_t first_ = 0xFFFFFF, second_ = 0xFFFFFF;
    int16_t square_ = 8;
    int32_t count_;
    std::vector<uint32_t> pixels_;
};
