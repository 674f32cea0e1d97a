#pragma once
// The "make_shape" script command: a rectangle or ellipse shape layer made in the current document from
// the default shape attributes, as one undo step, recorded again when played.
#include <cstdint>

struct Rect;
struct script_session;
struct script_token;

constexpr int16_t kMakeShapeCommand = 176;

// Writes a make_shape token of the type, rectangle and flags to every recording session.
void record_make_shape(int16_t type, const Rect& rect, int16_t flags);
// Makes the shape (type 101 rectangle or 102 ellipse; other types are held to that range) after the last
// layer of the current document and makes it the current layer; flags are carried into the recorded
// token, the shape takes the defaults' flags. False, with error 249 reported, when it cannot be made.
bool make_shape(int16_t type, const Rect& rect, int16_t flags);

bool make_shape_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
