#pragma once
// What the session tells the user: a numbered message of string list 1 (527: a node fell silent; 11: out
// of memory) or a text. Alerts belong to the user interface above this folder, so the shell installs
// both; before it does, nothing is shown.
#include <cstdint>

constexpr int16_t kSessionSilentMessage = 527;
constexpr int16_t kSessionOutOfMemoryMessage = 11;

struct session_notice_hooks {
    int32_t (*message)(int16_t n) = nullptr;
    int32_t (*text)(const char* text) = nullptr;
};

void set_session_notice_hooks(const session_notice_hooks& hooks);
void session_notice_message(int16_t n);
void session_notice_text(const char* text);
