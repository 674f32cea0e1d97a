#pragma once
// The brush method as scripts record and replay it: the "method" value (slot 3, the 16-bit pen type).
#include <cstdint>

struct script_session;
struct script_token;

constexpr uint16_t kMethodSlot = 3;

// Whether a pen type names a method: 1 to 37 (the engine's own) or 100 to 200 (brush plug-ins).
bool pen_type_has_method(int32_t pen_type);
// Records the current variant's method: its pen type below 100; a plug-in method is recorded as method 2
// while no brush plug-in is current.
void record_brush_method();

bool method_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
