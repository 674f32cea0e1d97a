#pragma once
// Palette widgets that show a colour, a picture or what a client draws: the flat colour rectangle (the
// tracks and notch labels of notched sliders), the themed picture button that runs its command (also the
// button of custom palettes, which Shift drags between the cells of its card or out of it), the picture
// button that pops up a menu, and the rectangle drawn and clicked by its element's hosted control or
// procedures.
#include <cstdint>

#include "Controls/alpha_blit.h"
#include "Controls/dialog_items.h"
#include "Palettes/palette_obj.h"

class CPalettedBuddy;

class rect_flat_color_object : public palette_obj {
  public:
    explicit rect_flat_color_object(record_cursor* cursor);
    // Made by code: the colour given, no highlight.
    rect_flat_color_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state,
                           const Rect* r, uint32_t color);
    // Phase 3: its colour, or while its group is lit the highlight colour left of split (all over for
    // -1).
    bool draw(void* target, const Rect& area, int16_t phase) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 138; }

    uint32_t color = 0;           // 0x00RRGGBB
    uint32_t highlight_color = 0; // 0x00RRGGBB
    int16_t split = -1;           // while lit: where the lit part ends; -1 lit all over
    Str63 help_text{};
    Str63 spare_text{};
};

class rect_picture_object : public palette_obj {
  public:
    // From its record: its picture by id, the rollover look when it takes clicks, linked to its command's
    // group and registered under the command's name.
    explicit rect_picture_object(record_cursor* cursor);
    // Made by code (custom palettes): the picture given (owned), id -1, texts empty, not registered.
    rect_picture_object(int16_t id, uint32_t flags, palette_record* palette, const Rect* r,
                        pixel_handle picture);
    ~rect_picture_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 130; }
    void set_picture(int16_t picture_id, bool redraw) override;
    int16_t cursor_for(const event_record& event) override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetState(bool on, bool redraw) override;
    bool HasState() const override { return true; }
    int16_t GetState() const override { return is_on; }
    // The themed state: disabled 4, pressed 3, on and hovered 6, on 5, hovered 2, else 1.
    int16_t theme_state() const;

    pixel_handle picture = nullptr;
    int16_t picture_id = -1;
    Str63 help_text{};
    Str63 command_name{};
    uint8_t disabled = 0;
    uint8_t is_on = 0;
    uint8_t pressed = 0;
    bool linked = false;
};

class rect_picture_menu_object : public palette_obj {
  public:
    // From its record: the menu of the mapped number (none below 1), its picture; a button without a
    // picture has its element's set-up fill the menu.
    explicit rect_picture_menu_object(record_cursor* cursor);
    ~rect_picture_menu_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 132; }
    void offset_by(int16_t dh, int16_t dv) override;
    void resize_by(int16_t dh, int16_t dv) override;
    void set_palette(palette_record* owner) override;
    bool HasIndex() const override { return true; }
    bool HasText() const override { return true; }
    int16_t GetIndex() const override { return int16_t(current - 1); }
    void GetText(StringPtr out) const override;
    void SetValue16(int16_t value, bool redraw) override;

    pixel_handle picture = nullptr;
    int16_t picture_id = -1;
    int16_t designed_menu = -1; // the record's menu number
    popup_item item_record{};
    int16_t current = 0; // the chosen item + 1 (0: none)
    Str63 command_name{};
};

// Menu buttons that found no procedure to fill their menu.
extern int32_t unfilled_picture_menus;

class quickdraw_rect_object : public palette_obj {
  public:
    // From its record: registers under its element and takes the element's hosted control, if any.
    explicit quickdraw_rect_object(record_cursor* cursor);
    ~quickdraw_rect_object() override;
    // Phase 3, clipped to the area: the hosted control draws, else the element's draw procedure.
    bool draw(void* target, const Rect& area, int16_t phase) override;
    // A press in the two bottom rows grows the palette; else the hosted control or the click procedure.
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 258; }
    void resize_by(int16_t dh, int16_t dv) override;

    CPalettedBuddy* buddy = nullptr; // owned
    int16_t handler_mode = -1;
    Str63 help_text{};
    Str63 click_handler_name{};
    Str63 draw_handler_name{};
};

// Grows the palette (or the card holding the widget) from a press at the global point; the palette window
// code sets it.
using palette_grow_proc = void (*)(palette_record* palette, Point press, palette_obj* card);
extern palette_grow_proc grow_palette_from_widget;
