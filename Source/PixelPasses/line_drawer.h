#pragma once
// Thin anti-aliased line segments with sub-pixel end points, one pixel across, in one solid colour, drawn
// into a 32-bit pixel map within a clip rectangle. Consecutive segments of a polyline share a row or column
// whose coverage is compensated so that it is not painted twice too strongly.
#include <cstdint>

#include "Base/long_rect.h"
#include "Shapes/overlay_line_painter.h"

class CPixmap;

// Both references belong to the caller; nothing is drawn while either is null.
struct line_drawer {
    LongRect* clip;  // columns left to right - 1, rows top to bottom - 1
    CPixmap* target; // 32-bit pixels 0x00RRGGBB; the top byte is kept
};

struct float_segment {
    float x0, y0, x1, y1; // pixels of the target
    float width;          // 1/65536 pixel: 65536.0 is full strength; below only makes the line fainter
    uint32_t colour;      // 0x00RRGGBB
};

void float_buffer_init(line_drawer* drawer);
void raster_float_line(line_drawer* drawer, const float_segment* segment);
// Cohen-Sutherland against the clip widened by 2 pixels; t0 and t1 follow the end points along the
// unclipped segment. False when the segment lies outside.
bool clip_float_segment(const line_drawer* drawer, float* x0, float* y0, float* t0, float* x1, float* y1,
                        float* t1);
// Ordered segments: ys <= ye (steep, one span per row) or xs <= xe (shallow, one span per column).
void raster_steep_line(line_drawer* drawer, float xs, float ys, float xe, float ye, float width,
                       uint32_t colour, bool start_join);
void raster_shallow_line(line_drawer* drawer, float xs, float ys, float xe, float ye, float width,
                         uint32_t colour, bool start_join);
// Moves each colour byte of the pixel toward the colour by coverage / 256 (255 and 256 give the colour).
uint32_t blend_pixel_color(uint32_t colour, uint32_t pixel, int32_t coverage);

// The editing overlays' lines drawn with raster_float_line, the clip taken as given.
class overlay_lines final : public overlay_line_painter {
  public:
    void Line(CPixmap& target, const LongRect& clip, float x0, float y0, float x1, float y1, float width,
              uint32_t colour) override;
};
