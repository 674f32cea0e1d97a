#pragma once
// The brush lab's stroke preview: a small picture of one stroke of the current variant over a checked
// backdrop, painted by the brush engine through the stroke driver into a canvas of its own; liquid ink and
// watercolour variants paint into a layer of their kind on it, as they would in a document.
#include <cstdint>
#include <vector>

class StrokePreview {
  public:
    // width x height pixels; the resolution and the flag are kept for the lab's own previews.
    StrokePreview(int16_t width, int16_t height, double resolution, int16_t flag);
    // The backdrop: squares of side `square` in the two colours (0x00RRGGBB).
    void SetColors(uint32_t first, uint32_t second, int16_t square);
    // The number of points the stroke is laid with (at least 2).
    int32_t Count() const { return count_; }
    void SetCount(int32_t count);
    // The backdrop, then the stroke: a gentle wave across the preview, pressed hardest in the middle.
    // False, the backdrop alone, while a stroke of the user's runs (the driver serves one stroke at a time)
    // or when the preview's canvas cannot be made.
    bool Draw();
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    // Rows of Width() pixels (0x00RRGGBB).
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

  private:
    void DrawBackdrop();
    int16_t width_, height_;
    uint32_t first_ = 0xFFFFFF, second_ = 0xFFFFFF;
    int16_t square_ = 8;
    int32_t count_;
    std::vector<uint32_t> pixels_;
};

// The kind of layer a variant's strokes need (picture_kind_liquid_ink, picture_kind_water_color) or 0 for
// the canvas itself, as the brush lab converts its target: liquid ink dabs (13 to 17), watercolour dabs
// (18 to 22) and the oldest dab types (below 4) with a watercolour pen (22 to 24).
int16_t stroke_preview_layer_kind(int16_t dab_type, int16_t pen_type);
