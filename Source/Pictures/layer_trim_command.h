#pragma once
// The Trim command for the current layer and its script command.
#include <cstdint>

struct script_session;
struct script_token;

constexpr int16_t kTrimCommand = 134;

// With a current layer that is not a shape layer: opens an undo step for the trim (message 249 when it
// cannot be had, and nothing is trimmed), trims the layer and records the trim. trim_current_layer is
// declared with the layer commands that palette controls run by name.
bool trim_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
