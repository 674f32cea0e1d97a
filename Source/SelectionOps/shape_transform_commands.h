#pragma once
// The shape transform commands: the scale ("adjust_shape_handles"), rotation ("rotate_shapes") and skew
// ("skew_shapes") of the selected shapes that the frame handle drags record; playing one maps the shapes
// as one undo step and records it again.
#include <cstdint>

struct script_session;
struct script_token;

bool adjust_shape_handles_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias);
bool rotate_shapes_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
bool skew_shapes_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
