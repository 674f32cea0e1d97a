#pragma once
// Palette widgets whose look and behaviour the program supplies by name: the program rectangle (drawn
// and clicked through the procedures of its element and command), the scroll bar that asks its element
// for its state, and the pop-up whose menu the element's set-up prepares.
#include <cstdint>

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
    // Draws phase 2 or 3 into the port: the element's draw procedure; without one, a widget without a
    // picture of its own is filled white in phase 2.
    void Draw(GrafPtr port, int16_t phase);
    // A press (its point local to the palette): a double click runs the command's double-click procedure,
    // a single click its click procedure.
    ProgramRectPress Click(const event_record* event);

    Str63 command_name = {}; // length-prefixed
    int16_t picture_id = -1; // -1: no picture of its own

  private:
    bool has_last_press = false;
    uint32_t last_press_when = 0;
    Point last_press_where{};
};

class scroll_bar_object : public palette_obj {
  public:
    scroll_bar_object() : palette_obj(palette_kind_scroll_bar) {}
    // Takes the state from the element's procedure: minimum and value, maximum total - visible and
    // active; without a procedure, or when everything is visible, maximum 0 and inactive.
    void Redraw(bool now) override;
    ControlHandle bar = nullptr; // the layer's scroll bar, the widget's to dispose of
};

class popup_object : public palette_obj {
  public:
    popup_object() : palette_obj(palette_kind_popup) {}
    // After the widget is made: the element's menu set-up runs for a copy, or for a definition without a
    // menu resource.
    void Built(bool as_copy);
    ControlHandle popup = nullptr;
    int16_t menu_id = -1; // the definition's menu resource, -1 for none
};
