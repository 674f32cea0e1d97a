#pragma once
// The shared drawing base of the thumbnail lists (layers and channels): cell frames, thumbnail cells,
// cell texts and backgrounds, and the drawing of every visible row of a list into a port.
#include <cstdint>

#include "Pictures/thumb_list_clicks.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_types.h"

struct pixmap32;

// The system highlight and highlight-text colours as 0x00RRGGBB.
uint32_t list_highlight_color();
uint32_t list_highlight_text_color();

class CThumbListGessary {
  public:
    virtual ~CThumbListGessary() = default;

    // Draws the rows from the first visible one into rect of port; rows past the last item are white.
    void Draw(GrafPtr port, const Rect& rect);
    // Draws only the rows whose items say they changed.
    void RedrawChanged(GrafPtr port, const Rect& rect);
    bool IsDoubleClick(Point point, int16_t item) { return is_double_click(last_click_, point, item); }

    virtual int16_t CellHeight() = 0;
    virtual int16_t FirstVisible() = 0;
    virtual int16_t ItemCount() = 0;
    virtual bool NeedsDraw(int16_t item);
    // One row of the list whose rectangle runs from top_left to bottom_right; 1 when it drew.
    virtual int16_t DrawItem(int16_t item, Point top_left, Point bottom_right, GrafPtr port) = 0;
    virtual void SetVisibleHeight(int16_t pixels) = 0;

    // A cell frame in 0x808080 (painted with fill, else framed); pressed, two inner frames in 0x020202
    // (sunken), otherwise a light and a dark edge (raised); with fill the inside is painted in the
    // highlight colour (selected) or white. Ends with the fore colour black.
    static void DrawCellFrame(Rect rect, bool selected, bool pressed, bool fill);
    // The eye box: 19 pixels wide at the left of rect, from one pixel below its top (a filled cell frame,
    // not pressed), holding icon 128 (flag set) or 129 two pixels in, its top at rect's
    // vertical middle minus 6.
    static void DrawExpander(const Rect& rect, bool selected, bool flag);
    // A frame of a + 2 pixels in 0x404040 at top_left with its inside 0x787878, and the pixel map
    // unscaled, centred in the a x a square.
    static void DrawThumbnailCell(const pixmap32* map, int16_t a, Point top_left, GrafPtr port);
    // Size 6, left-aligned, in the highlight-text colour when selected, else black.
    static void DrawCellText(ConstStringPtr text, bool selected, const Rect& rect);
    // The rectangle painted in the highlight colour (selected) or white.
    static void DrawCellBackground(bool selected, const Rect& rect);

  protected:
    bool changed_only() const { return changed_only_; }

  private:
    thumb_list_click last_click_;
    bool changed_only_ = false;
};
