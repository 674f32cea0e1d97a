#pragma once
// The commands that describe a script rather than change a picture: when and by whom it was recorded, its
// format and version, how its coordinates relate to the picture it was recorded on, its random seeds, a
// script it plays and a text for the user. The recording control writes most of them at the start and the
// end of a recording.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;
struct script_token;

// The artist name recordings carry: length-prefixed, at most 32 characters; empty until a user sets it.
extern unsigned char current_artist_name[33];

// "playback_session": plays a stored script; never taken from another user of a networked session.
constexpr uint16_t kPlaybackSessionOpcode = 47;

// The most scripts that play nested inside one another.
constexpr int16_t kMostNestedPlaybacks = 12;

bool start_time_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
bool end_time_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);
bool artist_name_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
bool playback_session_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool playback_reference_rectangle_command(int16_t mode, script_session* session, script_token* token,
                                          void* context, int32_t alias);
bool view_rot_angle_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool instruction_string_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);
bool start_random_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool is_gessary_3_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool script_version_number_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias);

// Writers of one complete token into one session; with a null session the reference rectangle, the seeds
// and the version go to every recorder.
void write_start_time(script_session* session);
void write_end_time(script_session* session);
void write_artist_name(script_session* session);
void write_is_gessary_3(script_session* session);
void write_reference_rectangle(script_session* session, const Rect& rect);
// The main generator's seed and the brush controls' generator state.
void write_random_seeds(script_session* session);
void record_random_seeds();
void write_script_version(script_session* session, int16_t version);
void record_script_version(int16_t version);
