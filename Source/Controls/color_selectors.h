#pragma once
// Colour selectors: drop-down lists whose items are the colours of the current colour set. Closed, a
// swatch of the selector's colour with a drop-down button; open, the set as a grid (or list) of swatches
// with names. Palette widgets host them through CPalettedBuddy; the choice is applied by the subclass.
#include <cstdint>

#include "Color/current_color_set.h"
#include "Controls/drop_down_list.h"
#include "Controls/paletted_buddy.h"

class CColorSelector : public CDropDownListControl, public CPalettedBuddy {
  public:
    CColorSelector();
    ~CColorSelector() override = default;

    using CDropDownListControl::Click;
    using CDropDownListControl::Draw;
    using CPalettedBuddy::Click;
    using CPalettedBuddy::Draw;

    void Hover(event_record* event) override;
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
    void DrawCell(bool selected, const Rect* cell_rect, Point cell) override;
    void LoadItems() override;
    void InitDefaults() override;
    virtual void SetColor(uint32_t color);

    bool Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks, uint16_t modifiers) override;
    void Draw(GrafPtr* port, const Rect* rect) override;
    bool GetItemText(const Rect* rect, Point local, StringPtr out) override;

    uint32_t Color() const { return color; }
    void SetOpen(bool on) { open = on; }

  protected:
    uint32_t color = 0;
};

// Entry n of a colour set block: its colour and its name (length-prefixed, cut to 255 characters), read
// only when the block holds the entry and the whole zero-terminated name; false otherwise.
bool read_color_set_entry(const color_set_block& set, int32_t n, uint32_t* color, unsigned char* name);

// The selector of the paint bucket's "Fill With" widget: a choice becomes the program's current colour.
class CMainColorSelector : public CColorSelector {
  public:
    void ItemChosen() override;
};

// The selectors of palette widgets: each shows the colour of what it stands for, and a choice is applied
// to it and its element redrawn.
class CTextColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};
class CShapeStrokeColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};
class CShapeFillColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};
class CShapeDefaultStrokeColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};
class CShapeDefaultFillColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};
class CGridVerticalColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};
class CGridHorizontalColorSelector : public CColorSelector {
  public:
    void DrawAt(GrafPtr* port, const Rect* rect) override;
    void ItemChosen() override;
};

// The colour selector that a palette widget of that element name shows ("PB Text Color Selector",
// "PB Shape Stroke Color", "PB Shape Fill Color", "PB Default Shape Stroke Color", "PB Default Shape Fill
// Color", "Grid Vertical Color", "Grid Horizontal Color", "Color Bucket Tool"); null for other names or
// when memory is short. The widget owns it.
CColorSelector* new_color_selector_for_element(const char* element_name);
// The one main colour selector, made on first use.
CMainColorSelector* get_main_color_selector();
