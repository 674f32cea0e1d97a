#pragma once
// Alerts of the program: error messages of string list 1, start-up messages, plain texts. Parameter texts
// replace ^0 to ^3 in the message. While alerts are silenced they only beep.
#include <cstdint>

// Shows message n of string list 1.
void report_error(int16_t n);
// Shows message n of string list `list` (9876 at start-up).
void show_message_alert(int16_t list, int16_t n);
// Shows a zero-terminated text.
void show_text_alert(const char* text);
// The four parameter texts (length-prefixed; null leaves a text empty).
void set_param_texts(const unsigned char* p0, const unsigned char* p1, const unsigned char* p2,
                     const unsigned char* p3);
void set_alerts_silenced(bool silenced);
bool alerts_silenced();
