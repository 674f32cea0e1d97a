#pragma once
// Stroke recording and playback: the commands that make the next stroke the kept stroke, switch stroke
// playback mode on and off, and replay the kept stroke at a point.
#include <cstdint>

#include "Base/fixed_point.h"

struct script_session;
struct script_token;

constexpr uint16_t opcode_stroke_record = 68;
constexpr uint16_t opcode_stroke_playback = 69;
constexpr uint16_t opcode_stroke_stop_playback = 70;
constexpr uint16_t opcode_stroke_playback_at = 71;

// Records a replay of the kept stroke at p (picture coordinates, 16.16), centred on its middle or placed by
// its first point, to every recording script.
void record_positioned_playback(const FixedPoint& p, bool centred);

// Script handlers of "stroke_playback x .. y .. [centered]" (71), "stroke_record" (68), "stroke_playback"
// (69) and "stroke_stop_playback" (70).
bool positioned_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias);
bool stroke_record_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
bool stroke_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
bool stroke_stop_playback_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias);
