#pragma once
// The wind direction of watercolour brushes: its script command (opcode 320, the angle as a 32-bit float
// in radians), its text under the wind picture, and following a drag on that picture.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct script_session;
struct layer_port;

// The token of the current wind direction into one session; to every recorder with a null session.
void write_wind_direction(script_session* session);
void record_wind_direction();

// "wind_direction" and a real number of radians from 0 to 2 pi.
bool wind_direction_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t);

// The angle in whole degrees (0 to 359) onto element 362, through the format text of the resources when it
// takes exactly one whole number, else "%d".
void show_wind_direction_text(bool redraw);

// The wind picture as the palette keeps it: its rectangle, then 32-bit pixels row by row whose top byte is
// 0xff where the picture is transparent.
struct wind_picture {
    Rect rect;
    const uint32_t* pixels;
};
// Whether a click at a point of the element (palette coordinates) lands on the picture: inside the
// element and inside the picture's own rectangle, on a pixel that is not transparent.
bool wind_picture_hit(const Rect& element, const wind_picture& picture, Point click);
// The direction from the picture's centre to a point of the element (radians, 0 to 2 pi, y pointing
// down); false within 3 pixels of the centre, where no direction is read.
bool wind_angle_at(const Rect& element, const wind_picture& picture, Point where, float* angle);
// Follows a press on the picture until the button is released, setting the wind direction as it moves
// and recording it once at the end; false (nothing done) when the press misses the picture.
bool track_wind_direction(const Rect& element, const wind_picture& picture, Point click, layer_port* port);
