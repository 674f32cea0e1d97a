#include "Network/session_notices.h"

namespace {
session_notice_hooks notices;
}

void set_session_notice_hooks(const session_notice_hooks& hooks) {
    notices = hooks;
}

void session_notice_message(int16_t n) {
    if (notices.message != nullptr) notices.message(n);
}

void session_notice_text(const char* text) {
    if (notices.text != nullptr) notices.text(text);
}

void session_progress_open(int16_t n) {
    if (notices.progress_open != nullptr) notices.progress_open(n);
}

bool session_progress(double fraction) {
    return notices.progress != nullptr && notices.progress(fraction);
}

void session_progress_close() {
    if (notices.progress_close != nullptr) notices.progress_close();
}
