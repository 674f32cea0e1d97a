#pragma once
// "path_blur": the script command that carries a blur bias and the points of a path. Playing a token
// stores both in the path blur state (and records the token again); no engine reads them yet.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;
struct script_token;

// A point of the path, 16.16.
struct path_blur_point {
    int32_t x, y;
};

constexpr int32_t kPathBlurMostPoints = 500;
// Path data is whole points and no more than the state holds.
constexpr int32_t kPathBlurMostBytes = kPathBlurMostPoints * 8;

struct path_blur_state_record {
    double bias = 0.1;
    path_blur_point points[kPathBlurMostPoints] = {};
    int16_t point_count = 0;
};
extern path_blur_state_record path_blur_state;

// Writes the token of the data block's points and the bias to the session, or with none to every recorder.
void write_path_blur_token(script_session* session, Handle data, double bias);
// The block's points, big-endian 16.16 pairs, into the state (the block is turned to memory order in
// place); false, changing nothing, when it is not whole points or more than the state holds.
bool load_path_points(Handle data);

bool path_blur_script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
