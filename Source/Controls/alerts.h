#pragma once
// Alerts of the program: error messages of string list 1, start-up messages, plain texts. Parameter texts
// replace ^0 to ^3 in the message. While alerts are silenced they only beep.
#include <cstdint>

// The string list of the messages below; it also holds texts that are not messages (titles, prompts,
// default names).
constexpr int16_t kMessageList = 1;

// Messages of string list 1 that more than one subsystem reports, named after what they say. A message
// that one file alone reports keeps its number there.
enum ErrorMessage : int16_t {
    message_out_of_memory = 11,          // not enough memory to complete the operation
    message_too_many_files = 18,         // too many files are open
    message_file_not_opened = 19,        // the file could not be opened (for writing)
    message_write_incomplete = 20,       // the document could not be written completely (full disk)
    message_file_not_created = 21,       // the file could not be created
    message_no_memory_for_document = 73, // not enough memory to make the document
    message_no_memory_for_undo = 249,    // not enough memory to remember this step for Undo
    message_support_file_missing = 251,  // the support file "^0^3" could not be opened
    message_no_stroke_target = 606,      // the current layer or channel takes no stroke
};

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
