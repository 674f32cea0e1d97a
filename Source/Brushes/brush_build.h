#pragma once
// When the dab of the current variant has to be built again, and building it.
#include <cstdint>

struct script_session;
struct script_token;

// The engine's dab object of the brush controls, handed to build_brush.
struct BrushDab;
BrushDab* dab_handle();

// A needed build always runs at once while this byte is set.
extern uint8_t auto_build_brush;

// False for the media dab types and the image hose; otherwise whether a dab setting differs from the
// settings of the last build.
bool brush_needs_build();
// Cheap builds run at once; an angle range (or a captured dab without its picture) waits for the user.
bool brush_build_allowed();
// Builds when needed and allowed; answers the engine's result (0 when built or nothing to do).
int16_t build_brush_if_needed();
// Builds now, whatever is allowed; true (1) while a build is still needed after it, else the result of
// build_brush_if_needed.
int16_t build_brush_now();
// Script command "build" (value slot 33, a 16-bit 0): played, builds the dab and records itself again.
bool build_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
// Makes brush_needs_build true until the engine builds again.
void mark_brush_for_rebuild();
