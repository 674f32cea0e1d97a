#pragma once
// Pen samples from the tablet: tablet reading starts for a click, each packet becomes a sample with
// position, pressure, time, tilt, bearing, wheel and rotation in 16.16 values, the brush's mouse settings
// stand in for what the pen does not report, and raw pressure levels pass through a pressure table shaped
// by the brush tracking values. Also the update callback of modal dialogs.
#include <cstdint>

struct event_record;

struct tablet_reader_state {
    uint8_t pen_up;          // no packets are read until the next begin_tablet_stroke
    int32_t* pressure_table; // 16.16 entry per raw pressure level (at least 2)
    int16_t table_levels;    // level count minus 1 the table was built for; -10 before the first build
};
extern tablet_reader_state tablet_reader;

// Starts tablet reading for a mouse-down whose position is in the current port's local coordinates.
void begin_tablet_stroke(event_record* event);
// True while the pen is down and a packet was read (the outputs are set); false otherwise, outputs
// untouched. x and y are 16.16 global screen coordinates; rotation may be null.
bool read_tablet_point(int32_t* x, int32_t* y, int32_t* pressure, int32_t* time, int32_t* tilt,
                       int32_t* bearing, int32_t* wheel, int32_t* rotation);
bool is_pen_down();
// Rebuilds the pressure table when the tablet's level count changed, or always when forced; nothing
// without a tablet device. A table that cannot be allocated leaves the previous one in use.
void build_pressure_table(uint8_t force);
// A forced rebuild when a tablet is present; once at start-up after the tracking settings are loaded.
void rebuild_pressure_table();
// Called once the brush cursor is set, before the first packet is read.
void tablet_stroke_started();
// Called when the program is asked to quit.
void release_tablet_input();
// Redraws the window an update event names while a modal dialog runs.
void redraw_window_on_update(event_record* event);
