#pragma once
// What the session tells the user: a numbered message of string list 1 (527: a node fell silent; 11: out
// of memory), a text, or the progress of a long wait. Alerts and the progress display belong to the user
// interface above this folder, so the shell installs them; before it does, nothing is shown.
#include <cstdint>

constexpr int16_t kSessionSilentMessage = 527;
constexpr int16_t kSessionOutOfMemoryMessage = 11;

struct session_notice_hooks {
    int32_t (*message)(int16_t n) = nullptr;
    int32_t (*text)(const char* text) = nullptr;
    // The progress display of a long wait, titled by message n; the fraction done (0 to 1) answers true
    // when the user asked to stop waiting.
    void (*progress_open)(int16_t n) = nullptr;
    bool (*progress)(double fraction) = nullptr;
    void (*progress_close)() = nullptr;
};

void set_session_notice_hooks(const session_notice_hooks& hooks);
void session_notice_message(int16_t n);
void session_notice_text(const char* text);
void session_progress_open(int16_t n);
bool session_progress(double fraction);
void session_progress_close();
