#pragma once
// "enforce_video_legal": the script command that carries the video system the picture's colours are to be
// kept legal for. Playing a token stores it; nothing applies it.
#include <cstdint>

struct script_session;
struct script_token;

// The video system: an item of menu 124, 1 or 2.
struct video_legal_settings_record {
    int16_t system = 1;
};
extern video_legal_settings_record video_legal_settings;

bool enforce_video_legal_script_handler(int16_t mode, script_session* session, script_token* token,
                                        void* context, int32_t alias);
