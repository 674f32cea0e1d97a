#pragma once
// The picture show: a modal dialog that shows the JPEG pictures of the folder beside the program one at a
// time, changing about every ten seconds, and remembers in the preferences which one comes next.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

// Pictures are 397 rows of 600 pixels; others are left out.
constexpr int16_t kPictureShowRows = 397, kPictureShowColumns = 600;
// Ticks a picture stays before the next.
constexpr int32_t kPictureShowTicks = 610;

extern int32_t picture_show_index;
extern int32_t picture_show_start_tick;
extern int32_t picture_show_button_delay;

// The folder the pictures come from: beside the program, ending with a separator.
std::string picture_show_folder();
// Loads the "jpg" files of the folder that have the pictures' size, in the folder's order; the count.
int32_t load_picture_show(const std::string& folder);
int32_t picture_show_count();
void free_picture_show();
// The index after the current one, round to the first.
int32_t next_picture_show_index(int32_t index, int32_t count);

// Runs the dialog; true when closed with item 1 (the caller then opens the main help page).
bool run_picture_show();
// The timing at tick now: starts it, makes the second button active after its delay, and moves to the
// next picture (true) once the picture has stayed its time.
bool picture_show_tick(WindowPtr dialog, int32_t now);
void draw_picture_show_item(WindowPtr dialog, int16_t item);
