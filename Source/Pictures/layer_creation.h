#pragma once
// New empty pixel and watercolour layers over the rectangular selection or the whole document, their
// default names, and the script commands that record and replay their creation.
#include <cstdint>
#include <functional>

#include "Pictures/picture.h"

struct script_session;
struct script_token;

// Both creation commands share this opcode; bit 0 of the token's extra field is set for a watercolour layer.
constexpr int16_t kCreateLayerCommand = 288;

// Gives a new pixel, watercolour or liquid ink layer its numbered default name; other kinds, or no
// current document, keep the name they have.
void name_new_layer(picture* layer);

// Makes a layer over the rectangle of canvas c, inserts it (above the current layer with above_current,
// else on top), notes it in a new undo step, records it and makes it current. Null when no layer picture
// could be made.
picture* create_layer_in_rect(canvas* c, int16_t left, int16_t top, int16_t width, int16_t height,
                              bool watercolour, bool above_current, uint32_t fill);
// A new layer record made by its kind's maker, with its bounds and origin set, added as create_layer_in_rect
// adds one: in one undo step of the command, named, inserted, recorded by record, selected and made current.
void add_new_layer(canvas* c, picture* layer, bool above_current, int16_t undo_command,
                   const std::function<void()>& record);
// The same on the current document over its operation rectangle (with a rectangular selection or a
// current layer) or over the whole document. False, with message 590 shown, when none was made.
bool create_new_layer(bool watercolour, bool above_current, uint32_t fill);

void record_create_layer_token(int16_t left, int16_t top, int16_t width, int16_t height, bool watercolour);
// Script handler of "create_floater" and "create_water_color".
bool create_layer_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
