#pragma once
// Scrolling lists of named items with thumbnails drawn inside a palette rectangle: one column of rows
// with names, or a grid of thumbnails. A click selects, a double click and a drag out of the palette
// window are handed to the subclass, and the view mode is kept in the preferences file.
#include <cstdint>
#include <vector>

#include "Controls/paletted_buddy.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"

struct pixmap32;

class CListItem {
  public:
    virtual ~CListItem() = default;
    unsigned char name[256]{}; // length-prefixed
    Handle data = nullptr;     // the thumbnail (a pixel_handle) or the subclass's handle; freed by subclasses
};

constexpr int16_t kListViewRows = 1;          // one column of rows with names
constexpr int16_t kListViewGrid = 2;          // a grid of thumbnails
constexpr ResType kViewModeType = 0x50525453; // 'PRTS'
// Pixels at the right of the rectangle that the scroll bar takes.
constexpr int16_t kListScrollBarWidth = 11;

class CListBuddy : public CPalettedBuddy {
  public:
    CListBuddy();
    ~CListBuddy() override;

    bool Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks, uint16_t modifiers) override;
    void Draw(GrafPtr* port, const Rect* rect) override;
    bool GetItemText(const Rect* rect, Point local, StringPtr out) override;

    // Refills the items (subclasses) and scrolls the current item into view.
    virtual void Reload();
    virtual void SelectionChanged() {}
    virtual void SetFirstRow(int16_t row) { first_row = row; }
    virtual void GetScrollInfo(int16_t* minimum, int16_t* maximum, int16_t* value, int16_t* page);
    virtual void DrawItem(pixmap32* header, int16_t item, GrafPtr* port, const Rect* rect, bool selected,
                          Rect* out_cell);
    virtual bool SetViewMode(int16_t mode);
    virtual Handle GetCurrentItemData();
    virtual void LoadViewMode();
    virtual void SaveViewMode();
    virtual int16_t DefaultViewMode() { return kListViewGrid; }
    // The outline's size while an item is dragged out; false (no outline) in the base.
    virtual bool GetDragSize(int16_t* height, int16_t* width);
    // An item was released outside the palette window, at a screen point.
    virtual void DropOutside(Point screen) { (void)screen; }
    virtual void DoubleClick() {}
    virtual int16_t ContextClick(event_record* event, int16_t flag);

    // The item number (from 1) under a local point of rect; may lie outside 1..count, which callers reject.
    int16_t ItemAt(const Rect* rect, Point local) const;
    int16_t Count() const { return int16_t(items.size()); }
    int16_t Current() const { return current; }
    int16_t FirstRow() const { return first_row; }
    int16_t Columns() const { return columns; }
    int16_t ViewMode() const { return view_mode; }
    int16_t CellSize() const { return cell_size; }
    int16_t VisibleRows() const { return visible_rows; }
    const CListItem* Item(int16_t n) const;

  protected:
    // The first row that shows the current item (as Reload scrolls).
    int16_t FirstRowForCurrent() const;

    uint32_t last_click_time = 0;
    Point last_click_point{16000, 16000};
    std::vector<CListItem*> items;
    int16_t drag_height = -1, drag_width = -1;
    int16_t view_mode_id = 0;
    int16_t first_row = 0;
    int16_t visible_rows = 0;
    int16_t current = 0;
    int16_t columns = 1;
    int16_t view_mode = kListViewGrid;
    int16_t cell_size = 35;
};
