#pragma once
// The Layers list's drawing: one row per layer of the list walk (top-most first, into open groups),
// then the canvas row; each row shows its selection, the eye column, the thumbnail (and the layer
// mask's) indented by the layer's depth, and the name.
#include <cstdint>

#include "Pictures/thumb_list_drawing.h"

struct canvas;
struct picture;

class CFloThumbList : public CThumbListGessary {
  public:
    // Row height: the layer thumbnail size plus 6.
    int16_t CellHeight() override;
    // The current canvas's first visible row.
    int16_t FirstVisible() override;
    // Rows of the list walk plus the canvas row; 0 without a canvas.
    int16_t ItemCount() override;
    // True when a row's thumbnails must be rebuilt (always for a missing item or cache, never for a
    // group).
    bool NeedsDraw(int16_t row) override;
    // 0 without a canvas.
    int16_t DrawItem(int16_t row, Point top_left, Point bottom_right, GrafPtr port) override;
    // Keeps the scroll position from leaving empty rows at the bottom.
    void SetVisibleHeight(int16_t pixels) override;

    // The rectangle of a row in a list whose top-left is given.
    Rect RowRect(int16_t row, Point top_left, Point bottom_right);

    // Icon 130 in the 14 x 14 square whose bottom-right corner is 2 pixels inside the row's; the width
    // used: 14 when drawn, 0 when flag is clear.
    static int16_t draw_lock_mark(const Rect& row, bool flag, GrafPtr port);
    // The icon of the layer's kind with its top-left at (left, top); nothing for a null layer or a kind
    // without an icon.
    void draw_layer_kind_icon(const picture* layer, int16_t left, int16_t top, GrafPtr port);
    // Two diagonals across rect in 0xFF8080: the mark of a switched-off layer mask.
    static void draw_disabled_mask_cross(const Rect& rect);
    // The icon shown for a layer's kind (-1 for none); a watercolour layer shows the icon override when
    // one is set.
    int16_t layer_kind_icon(const picture* layer) const;
    // The icon a watercolour layer shows instead of its own (-1: its own).
    void set_icon_override(int16_t icon) { icon_override_ = icon; }

  private:
    int16_t list_height_ = -1;
    int16_t icon_override_ = -1;
};

// The layer at a row of the list walk of the current canvas and its depth (1 at the top level);
// null when the row is past the layers.
picture* layer_row_with_depth(int16_t row, int16_t* depth);

// True when the layer's layer mask is the canvas's current channel (an entry of kind 4 holding it).
bool layer_mask_is_current_channel(const canvas* c, const picture* layer);

// The height in pixels of the Layers list as last drawn (0 before it was).
int16_t layer_list_height();
// With the scroll position above 0 and fewer items than fill the list from there, scrolls back so the
// last row ends the list, and redraws it.
void clamp_layer_list_scroll();
// Brings the Layers list up to date: scroll clamped, list redrawn, the layer position fields refreshed,
// element 411 disabled.
void refresh_layers_palette();
