#pragma once
// Draws the thin lines of the editing overlays (a text's caret, origin mark and bent frame, the curve a
// text is laid along): one anti-aliased line between target pixels, width 65536 for one pixel, colour
// 0x00RRGGBB, within the clip. The document view hands in its line drawer.
#include <cstdint>

class CPixmap;
struct LongRect;

class overlay_line_painter {
  public:
    virtual void Line(CPixmap& target, const LongRect& clip, float x0, float y0, float x1, float y1, float width,
                      uint32_t colour) = 0;

  protected:
    ~overlay_line_painter() = default;
};
