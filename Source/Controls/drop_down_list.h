#pragma once
// Drop-down selectors: a closed control drawn in a palette (the current item's thumbnail and an arrow)
// that opens a scrolling list of every item, as names with thumbnails or as a grid of thumbnails, in the
// program's one shared drop-down window. The base keeps the items, the list's geometry, drawing, hit
// testing, tooltips and the layout stored in the preferences file; each subclass supplies its items and
// what a choice does.
#include <cstdint>
#include <vector>

#include "Controls/alpha_blit.h"
#include "Controls/window_record.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_types.h"

class CCustomPalCommand;

// Anything the shared drop-down window can show. The shell forwards the window's events to it: update,
// a press (Hover, then Click), idle time over it (Hover), activation, and keys while it is visible.
class CSelectorWindow : public window_object {
  public:
    ~CSelectorWindow() override = default;
    virtual void Update(event_record* event);
    virtual void Click(event_record* event);
    // True when the key was consumed.
    virtual bool KeyDown(event_record* event);
    virtual void Hover(event_record* event);
    virtual void Activate(event_record* event);

    // window_object: the shell's record of the shared window calls these.
    int32_t update(event_record* event) override;
    int32_t click(event_record* event) override;
    int32_t key(event_record* event) override;
    int32_t mouse(event_record* event) override;
    int32_t activate(event_record* event) override;
};

// Styles of the open list.
constexpr int32_t kDropDownListStyle = 1;    // names with thumbnails
constexpr int32_t kDropDownGridStyle = 2;    // a grid of thumbnails
constexpr int32_t kDropDownPictureStyle = 3; // thumbnails without names, one column

// The layout stored in the preferences file as resource 'DDSS' under the control's layout id.
struct dropdown_layout {
    int32_t style;
    Rect view;
};
constexpr int32_t kDropDownLayoutSize = 12;
constexpr ResType kDropDownLayoutType = 0x44445353; // 'DDSS'
constexpr int16_t kNoDropDownLayout = 1;

// The list definition through which the layer draws the cells.
constexpr int16_t kDropDownListDefinition = 1011;

class CDropDownListControl : public CSelectorWindow {
  public:
    // One item: a 30 by 30 thumbnail (a pixel_handle, may be null; owned) and a length-prefixed name.
    class CellInfo {
      public:
        CellInfo() = default;
        // Takes the thumbnail; copies the name (null for none).
        CellInfo(pixel_handle thumbnail, ConstStringPtr name);
        virtual ~CellInfo();
        // A copy with its own copy of the thumbnail; null when memory is short.
        virtual CellInfo* Clone() const;

        pixel_handle thumbnail = nullptr;
        unsigned char name[256]{};

        CellInfo(const CellInfo&) = delete;
        CellInfo& operator=(const CellInfo&) = delete;
    };

    CDropDownListControl(const Rect& closed, GrafPtr owner, int32_t kind_menu, int16_t rows);
    explicit CDropDownListControl(int16_t rows);
    ~CDropDownListControl() override;

    void Update(event_record* event) override;
    void Click(event_record* event) override;
    // Escape closes the open list and chooses nothing.
    bool KeyDown(event_record* event) override;
    void Hover(event_record* event) override;
    void Activate(event_record* event) override;

    // Opens the list below the control whose corners are given in screen coordinates.
    virtual void Popup(Point top_left, Point bottom_right, event_record* event);
    virtual void BuildList(WindowPtr window);
    virtual void DrawClosed();
    // button: the picture-button look of a selector on the toolbox.
    virtual void Draw(GrafPtr port, const Rect* rect, bool button);
    virtual void DrawAt(GrafPtr* port, const Rect* rect);
    virtual void ItemChosen();
    virtual void DrawCell(bool selected, const Rect* cell_rect, Point cell);
    virtual void LoadItems();
    // A command that applies item n, for a button of a custom palette; null in the base.
    virtual CCustomPalCommand* NewCommand(int16_t n);
    virtual void InitDefaults();
    virtual void Reset();
    // 0 keeps the current style. The style now in force (see the source for the cases).
    virtual int32_t SetStyle(int32_t style);

    void ShowPopup(Point top_left, Point bottom_right);
    pixel_handle GetItemData(int16_t n) const;
    const unsigned char* GetItemName(int16_t n) const;
    bool SelectItemByName(ConstStringPtr name);
    bool SetCurrentItem(int16_t n);
    // The item under a point of the shared window, or -1.
    int16_t ItemAtPoint(Point p) const;
    void LoadLayout();
    void ApplyLayout(const dropdown_layout& layout);
    void SaveLayout() const;
    void GetLayout(dropdown_layout* out) const;
    // Applies the item made current by SelectItemByName or SetCurrentItem.
    void CommitChoice() { ItemChosen(); }

    int16_t Count() const { return count; }
    int16_t Current() const { return current; }
    int32_t Style() const { return style; }
    bool IsOpen() const { return open; }
    ListHandle List() const { return list; }
    int16_t Rows() const { return rows; }
    int16_t Columns() const { return columns; }
    const Rect& View() const { return view; }
    const Rect& ClosedRect() const { return closed; }
    void SetLayoutId(int16_t id) { layout_id = id; }
    int16_t LayoutId() const { return layout_id; }

    // Appends an item, taking the record; false (the record deleted) when the array cannot grow.
    bool AppendItem(CellInfo* item);
    // Deletes every item record and empties the array (the count is left to the caller).
    void DeleteItems();
    // Frees the list this control left in the shared window, if it is there.
    void FreeList();

  protected:
    Handle list_definition = nullptr;
    WindowPtr popup_window = nullptr;
    int16_t rows = 0, columns = 0;
    Rect view{};
    int16_t cell_height = 0, cell_width = 0;
    ListHandle list = nullptr;
    int16_t count = 0;
    int16_t current = 0;
    int32_t kind_menu = 0;
    int16_t kind_value = 0;
    int32_t style = kDropDownListStyle;
    Rect closed{};
    GrafPtr owner_port = nullptr;
    bool open = false;
    int16_t grid_cell_width = 35, grid_cell_height = 35;
    int16_t list_cell_width = 175, list_cell_height = 21;
    int16_t grid_rows = 4, grid_columns = 5;
    int16_t list_rows = 5, list_columns = 1;
    int16_t layout_id = kNoDropDownLayout;
    int32_t kind_number = 0;
    std::vector<CellInfo*> items;

    // The list is rebuilt in this style: cell size, view, rows and columns (the SetStyle rebuild).
    void RebuildList(int16_t new_rows, int16_t new_columns, Point cell_size, int32_t new_style);
    // Shows the name of the item under the event's point as a tooltip of the shared window.
    void ShowItemTooltip(event_record* event);

  private:
    void Construct(int16_t rows);
};

// The list definition procedure of every drop-down list: draws a cell through its control.
void drop_down_list_proc(int16_t message, bool selected, const Rect* cell_rect, Point cell,
                         int16_t data_offset, int16_t data_length, void* list);

// Draws the part src of a thumbnail (a pixel_handle) scaled into dest of the current port, through the
// 32-bit pixel map header; nothing for a null, short or damaged block.
struct pixmap32;
void draw_thumbnail(pixmap32* header, pixel_handle thumbnail, const Rect& src, const Rect& dest);

// The system colour (COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, ...) as 0x00RRGGBB.
uint32_t system_color_rgb(int index);
