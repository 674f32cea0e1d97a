#pragma once
// The Mask List of the Channels card: one row per channel entry of the current document (the composite,
// the current layer's layer mask and masks, the document's masks), each with its visibility box, its
// thumbnail and its name. A click picks a channel, a click in its box shows or hides it, a double click on
// a mask opens its attributes and a context press opens the list's menu. The rows, the current channel and
// the scroll position live in the document.
#include <cstdint>

#include "Pictures/thumb_list_drawing.h"

struct channel_entry;

class CMaskThumbList : public CThumbListGessary {
  public:
    // The mask thumbnail size plus 6.
    int16_t CellHeight() override;
    // Brings the channel list in step with the document first; 0 without a document.
    int16_t FirstVisible() override;
    // The document's channel entries; 0 without a document.
    int16_t ItemCount() override;
    // In a thumbnail-only pass: a mask row, a missing row, or the composite row while its thumbnail is
    // not cached at the current size.
    bool NeedsDraw(int16_t row) override;
    int16_t DrawItem(int16_t row, Point top_left, Point bottom_right, GrafPtr port) override;
    // Keeps the scroll position from leaving empty rows below the last entry, and redraws the list.
    void SetVisibleHeight(int16_t pixels) override;

    // A click at point (local to port) in the list rectangle; 1 when it lay in the list and a document
    // exists.
    int16_t Click(GrafPtr port, const Rect& list, Point point, uint32_t when, uint16_t modifiers);
    // The name of the row under point (cut to 32 characters); false for none.
    bool GetRowName(const Rect& list, Point point, unsigned char* name);
    // The rectangle of a row in a list whose top-left is given.
    Rect RowRect(int16_t row, Point top_left, Point bottom_right);
    // The visibility box of a row.
    static Rect VisibilityBox(const Rect& row);

    int16_t list_height() const { return list_height_; }

  private:
    int16_t list_height_ = -1;
};

// The list the Mask List element shows.
CMaskThumbList& mask_list_object();

// The rows the list shows at its height (0 before it was drawn).
int16_t mask_list_visible_rows();
// One step of a press on a part of the scroll bar (20 up arrow, 21 down arrow, 22 page up, 23 page down):
// the scroll position moves by a row or a page (the visible rows less one while that is below half the
// entry count, else half of it, at least 2), held to 0 .. entry count. The new position.
int16_t scroll_mask_list_by_part(int16_t part);
// Puts the scroll position (held to 0 .. entry count) and redraws the list.
void set_mask_list_scroll(int16_t value);
