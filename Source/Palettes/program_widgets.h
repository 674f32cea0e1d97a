#pragma once
// Palette widgets whose look and behaviour the program supplies by name: the program rectangle (drawn
// and clicked through the procedures of its element and command), the scroll bar that asks its element
// for its state, and the pop-up whose menu the element's set-up prepares.
#include <cstdint>

#include "Controls/alpha_blit.h"
#include "Controls/dialog_items.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"

// What a press on a program rectangle came to.
enum ProgramRectPress : int16_t {
    program_press_not_taken = 0,
    program_press_single = 1,
    program_press_double = 2,
};

// A second press within this many ticks and pixels (each way) of the first is a double click.
constexpr uint32_t kDoubleClickTicks = 15;
constexpr int16_t kDoubleClickSlop = 2;

class rect_program_object : public palette_obj {
  public:
    rect_program_object() : palette_obj(palette_kind_rect_program) {}
    // From its record: a blank block of its size for picture id -1, else that 'P3PC' picture (a missing
    // one is reported with message 11 and leaves the widget unregistered); registers under its element.
    explicit rect_program_object(record_cursor* cursor);
    // Made by code: a blank block of its size, ids -1, enabled, texts empty.
    rect_program_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state,
                        const Rect* r);
    ~rect_program_object() override;
    // Draws phase 2 or 3 into the port: the element's draw procedure; without one, a widget without a
    // picture of its own is filled white in phase 2.
    void Draw(GrafPtr port, int16_t phase);
    // A press (its point local to the palette): a double click runs the command's double-click procedure,
    // a single click its click procedure. A passive picture (mode other than -1) only notes the press.
    ProgramRectPress Click(const event_record* event);

    // Phase 2 puts its block (or white) into the offscreen block, mixed half with what is there when
    // disabled; phase 3 lets the element's procedure draw on the window.
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 264; }
    // Moves (by half the change when both edges follow, the whole when one does); never stretches.
    void resize_by(int16_t dh, int16_t dv) override;
    void RegisterElement(bool add) override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetState(bool on, bool redraw) override;
    void SetValue16(int16_t value, bool redraw) override;
    void SetValue32(int32_t value, bool redraw) override;
    void SetText(ConstStringPtr text, bool redraw) override;

    Str63 command_name = {};       // length-prefixed
    int16_t picture_id = -1;       // -1: no picture of its own
    pixel_handle pixmap = nullptr; // owned when made blank; a resource's handle otherwise
    int16_t picture_mode = -1;     // -1: a live area; otherwise a passive picture that takes no clicks
    uint8_t kept_bytes[3] = {};
    uint8_t disabled = 0;
    Str63 help_text = {};
    Str63 draw_name = {}; // selects the painting procedure
    bool registered = false;
};

class scroll_bar_object : public palette_obj {
  public:
    scroll_bar_object() : palette_obj(palette_kind_scroll_bar) {}
    // From its record: bounds 5 pixels wider on the right; the control is made in the palette's window
    // once it has one (set_palette).
    explicit scroll_bar_object(record_cursor* cursor);
    ~scroll_bar_object() override;
    // Takes the state from the element's procedure: minimum and value, maximum total - visible and
    // active; without a procedure, or when everything is visible, maximum 0 and inactive. A bar whose
    // page is not showing hides its control.
    void Redraw(bool now) override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 132; }
    // The bounds as stored: 5 pixels narrower than read.
    void stored_rects(Rect* bounds, Rect* extent, Rect* alt, Rect* aux) const override;
    static constexpr int16_t kStoredNarrower = 5;
    void offset_by(int16_t dh, int16_t dv) override;
    void show(bool current) override;
    void resize_by(int16_t dh, int16_t dv) override;
    // Makes the control anew in the palette's window with the old one's range and value, hidden.
    void set_palette(palette_record* owner) override;

    ControlHandle bar = nullptr; // the layer's scroll bar, the widget's to dispose of
    int16_t handler_mode = -1;   // -1: clicks go to the element's scroll handler
    Str63 handler_name = {};
    int16_t spare_value = 0;
    bool from_record = false;
};

// A vertical slider with a fixed number of notches: only its knob is drawn by it; the track and the notch
// labels are other widgets it lights through highlight groups while the knob is dragged.
class narrow_slider_object : public palette_obj {
  public:
    explicit narrow_slider_object(record_cursor* cursor);
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 208; }
    bool HasIndex() const override { return true; }
    int16_t GetIndex() const override { return position; }
    void SetValue16(int16_t value, bool redraw) override;
    // The knob's rectangle at the stored position, moved by the drag while dragging (which sets the
    // notch it snaps to).
    Rect knob_rect();

    int16_t reserved_a = -1;
    int16_t position = 0;
    int16_t notch_count = 2;
    int16_t drag_offset = 0;
    int16_t snapped_position = 0;
    int16_t track_group = 0;
    int16_t first_label_group = 0;
    uint8_t dragging = 0;
    uint8_t spare_flag = 0;
    Str63 help_text = {};
    Str63 command_name = {};
};

// The knob of narrow sliders (the interface pictures' knob when loaded) and its size.
extern pixel_handle narrow_knob_picture;
extern int16_t narrow_knob_height, narrow_knob_width;

// A pop-up menu field: a themed box showing the current item's text with a drop-down button at its right
// end and, optionally, its name as a label to its left; a new choice runs its command.
class popup_object : public palette_obj {
  public:
    popup_object() : palette_obj(palette_kind_popup) {}
    // From its record: the menu of the translated id from the menu list (none when it is not there), the
    // first item current, the label's left edge moved to fit the name.
    explicit popup_object(record_cursor* cursor);
    ~popup_object() override;
    // After the widget is made: the element's menu set-up runs for a copy, or for a definition without a
    // menu resource.
    void Built(bool as_copy);
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 220; }
    void offset_by(int16_t dh, int16_t dv) override;
    void resize_by(int16_t dh, int16_t dv) override;
    // Gives the item the palette window's port; once there is a window, a field whose set-up mode is -1
    // has its element's set-up fill its menu (through a hidden pop-up control of the layer holding it).
    void set_palette(palette_record* owner) override;
    void FitContent() override;
    bool HasIndex() const override { return from_record; }
    bool HasText() const override { return from_record; }
    int16_t GetIndex() const override { return int16_t(shown() - 1); }
    void GetText(StringPtr out) const override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetValue16(int16_t value, bool redraw) override;

    ControlHandle popup = nullptr;
    int16_t menu_id = -1; // the definition's menu resource, -1 for none
    popup_item item_record{};
    int16_t current = 1; // the current item from 1; 0 or less: none
    // The item shown: the field's own unless its element bound the value elsewhere (the font menu's
    // pop-ups share the current font entry), so that a choice read back is the one just made.
    int16_t& shown() { return item_record.value ? *item_record.value : current; }
    int16_t shown() const { return item_record.value ? *item_record.value : current; }
    int16_t designed_menu_id = -1;
    int16_t setup_mode = -1;
    uint8_t has_label = 0;
    uint8_t disabled = 0;
    Str63 help_text = {};
    Str63 command_name = {};
    bool from_record = false;
};
