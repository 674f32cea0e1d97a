#pragma once
// The "auto_clone" script command: clone dabs painted over the document's operation area, recorded with
// the value the painting answers so that a recording replays the run.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct script_session;
struct script_token;

constexpr uint16_t opcode_auto_clone = 73;

void record_auto_clone(int32_t value);
// The number of 240-pixel tile rows touched plus one times the tile columns touched plus one, with rect
// (null: the whole picture) clipped to the picture.
int16_t count_tiles_touched(const picture* pic, const Rect* rect);
bool auto_clone_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
