#pragma once
// The two script commands that frame a recorded brush stroke: "stroke_start" (opcode 1) makes the checks
// and preparations of a brush click before the played points, "stroke_end" (opcode 3) finishes the stroke.
#include <cstdint>

struct script_session;
struct script_token;
struct playback_node;

constexpr uint16_t opcode_stroke_start = 1;
constexpr uint16_t opcode_stroke_end = 3;

bool stroke_start_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool stroke_end_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
// The execute part of stroke_end; also run by the Stop button and the end of recording while the top
// playback has a stroke open.
void finish_played_stroke(playback_node* node);
// A watercolour brush paints only on a watercolour layer (one is made and made current when the current
// layer is another) and only watercolour brushes paint on one; false, after the alert or message, when
// the stroke is refused (a mask channel, no layer could be made, another brush on a watercolour layer).
// A press in the document (pressed) lets any brush paint the watercolour layer's transparency or layer
// mask when that channel is current; a played stroke is refused there too.
bool check_water_color_media(bool pressed = false);
// The same, and a liquid ink brush paints only on a liquid ink layer (one is made and made current when the
// current layer is another; message 625 on a mask or transparency channel) and only liquid ink brushes
// paint on one (message 627, unless the layer's layer mask is the current channel); a wet paint method
// paints no mask or transparency channel (message 643).
bool check_wet_media(bool pressed = false);
