#pragma once
// Drawing the script list and answering presses on it: rows of the listed script in the list's rectangle,
// each framed, indented by its level, with the disclosure triangle of command and value rows and the value
// text of parameter rows; presses select rows, open and close them and edit values on a double click.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct param_description;
struct script_session;

// The row's text: its name followed by its value as read from the session at the row's position (the
// session's position is restored). Parameter kinds without a shown value give the name alone.
void script_list_row_text(const param_description* row, script_session* session, StringPtr out);

// Draws the list into area of the current port: white, the visible rows, and a separator under the last
// row when the rows do not fill the list.
void draw_script_list_area(const Rect* area);
// The row under a local point of the list's area, -1 when the point hits no row.
int32_t script_list_row_at(const Rect* area, Point local);
// A press at local (in area) with the event's modifiers and time: selection, the triangles and double
// clicks that edit a value. False when the press lies outside area.
bool script_list_press(const Rect* area, Point local, uint16_t modifiers, uint32_t when);
// Forgets the last press, so that the next one is not taken as the second of a double click.
void forget_script_list_press();
