#pragma once
// Automatic playback: the kept stroke painted again and again at random places inside the operation area,
// until a click or a counted number of times, as one undo step; auto-painting varies each copy's
// pressure, length and direction at random and paints with a smaller brush. The "auto_playback" script
// command replays a counted run.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Strokes/autopaint_playback.h"
#include "Strokes/stroke_records.h"

struct canvas;
struct picture;
struct script_session;
struct script_token;

constexpr uint16_t opcode_auto_playback = 72;
// A counted run paints at least one and at most this many strokes.
constexpr int32_t kMostAutoPlaybackStrokes = 1000000000;

// One placement's variation of the parked kept points into the working list (count points).
void randomize_kept_stroke(autopaint_playback_settings* settings, const BrushSavePnt* saved,
                           BrushSavePnt* working, int16_t count);
// Paints the kept stroke at random places of area (canvas coordinates) on target as one undo step: until
// a click (not counted) or count times (counted, held to 1 .. kMostAutoPlaybackStrokes), stopping early at
// the abort key or a replay that fails. changed receives the area every painted pixel lies in. The number
// of strokes painted.
int32_t auto_playback_strokes(canvas* c, picture* target, const Rect& area, Rect* changed, bool counted,
                              int32_t count);
void record_auto_playback(int32_t count);
void run_auto_playback(bool counted, int32_t count);
// The Auto-Painting palette's play button: a varied run with a smaller brush until a click.
void auto_paint_play(autopaint_playback_settings* settings);

bool auto_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
