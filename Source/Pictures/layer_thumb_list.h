#pragma once
// The Layers list's drawing: one row per layer of the list walk (top-most first, into open groups),
// then the canvas row; each row shows its selection, the eye column, the thumbnail (and the layer
// mask's) indented by the layer's depth, and the name.
#include <cstdint>

#include "Pictures/thumb_list_drawing.h"

struct canvas;
struct channel_entry;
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

    // A click at point (local to port) in the list rectangle: the eye column shows or hides (dragged
    // across rows), the lock square locks, a group's thumbnail opens or closes it, Shift extends the
    // selection, a double click opens the layer's attributes dialog, and a press dragged to another row
    // moves the layer there as one undo step. 1 when the point lay in the list (and a document exists).
    int16_t Click(GrafPtr port, const Rect& list, Point point, uint32_t message, uint16_t modifiers);
    // The name of the row under point (the canvas row's label for the canvas); false for none.
    bool GetItemText(const Rect& list, Point point, unsigned char* out);

    // The thumbnail square of a layer at depth in a row, and the mask thumbnail's right of it.
    Rect thumbnail_rect(int16_t depth, const Rect& row);
    Rect mask_thumbnail_rect(int16_t depth, const Rect& row);
    // Each true when the point hit its zone and the change was made.
    bool toggle_group_open_at(picture* layer, int16_t depth, const Rect& row, Point point);
    bool toggle_lock_at(picture* layer, const Rect& row, Point point);
    // Waits for the release and shows or hides every row from the pressed one to the release row whose
    // state was the pressed item's.
    bool track_visibility_clicks(picture* item, int16_t row, const Rect& row_rect, Point point,
                                 const Rect& list);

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
    // Draws one row again with the watercolour icon replaced by icon (the drying pass's animation).
    void draw_row_with_wet_icon(GrafPtr port, const Rect& list, int16_t icon, int16_t row);
    // A press on a selected layer's thumbnails chooses what is edited: its layer thumbnail while its layer
    // mask is the current channel gives the canvas's first channel back, its mask thumbnail while it is
    // not makes the layer-mask channel current. True when the current channel changed.
    bool choose_channel_at(picture* layer, int16_t depth, const Rect& row, Point point);
    // One step of a drag's auto-scroll: a point above the list scrolls it up a row (when not at the top),
    // one below it scrolls down a row (while rows lie past the last visible one). True when it scrolled.
    bool autoscroll_drag_step(const Rect& list, Point point);

  private:
    int16_t list_height_ = -1;
    int16_t icon_override_ = -1;
};

// The layer at a row of the list walk of the current canvas and its depth (1 at the top level);
// null when the row is past the layers.
picture* layer_row_with_depth(int16_t row, int16_t* depth);

// The first layer-mask entry of the canvas's channel list, or null.
channel_entry* find_layer_mask_channel(canvas* c);

// The height in pixels of the Layers list as last drawn (0 before it was).
int16_t layer_list_height();
// With the scroll position above 0 and fewer items than fill the list from there, scrolls back so the
// last row ends the list, and redraws it.
void clamp_layer_list_scroll();
// Scrolls the list so that the current layer's row is visible; true when the scroll position changed.
bool center_layer_list_on_current();
// The list's scroll bar: minimum 0, maximum the item count, value the scroll position, page the visible
// rows (all 0 without a document); and a new value applied (clamped) as the document's scroll position.
void layer_list_scroll_info(int16_t* minimum, int16_t* maximum, int16_t* value, int16_t* page);
void set_layer_list_scroll(int16_t value);
// One press on a part of the list's scroll bar (20 up arrow, 21 down arrow, 22 page up, 23 page down):
// the scroll position moves by one row or a page (the visible rows less one while that is below half the
// item count, else half the item count, at least 2), held to 0 .. item count. The new position.
int16_t scroll_layer_list_by_part(int16_t part);
// While set (around the deselection of a list click) the layer controls are not refreshed.
extern bool layer_list_busy;

// Brings the Layers list up to date: scroll clamped, list redrawn, the layer position fields refreshed,
// element 411 disabled.
void refresh_layers_palette();
