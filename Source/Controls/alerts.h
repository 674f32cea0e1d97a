#pragma once
// Every message the program shows in a modal box: a numbered entry of a string list, a literal text or a
// formatted text becomes the first alert parameter text of alert 6 (or another template), which runs
// through the window layer with the program's alert filter. While alerts are silenced the routines that
// test the flag only beep and answer 1, so that a question takes its first button.
#include <cstdint>

#include "Platform/DAR32_14/dar_alerts.h"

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
    message_script_library_missing = 174, // the script library could not be opened or created
    message_no_memory_for_undo = 249,    // not enough memory to remember this step for Undo
    message_support_file_missing = 251,  // the support file "^0^3" could not be opened
    message_shape_unreadable = 549,      // a stored shape is damaged and cannot be read
    message_no_stroke_target = 606,      // the current layer or channel takes no stroke
};

constexpr int16_t kMessageAlert = 6; // the general message alert: it shows parameter text 0
constexpr int16_t kSecondMessageAlert = 146;
constexpr int16_t kCodeFormatList = 25; // formats of alerts that show a four-character code
constexpr int16_t kFunctionMessageList = 27;
constexpr uint32_t kNotImplemented = 0x21494D50; // '!IMP'

// The results below are the number of the item that ended the alert (1 the first button).
// Message n of string list 1 in alert 6.
int32_t report_error(int16_t n);
// Entry n of string list `list` in alert 6 (9876 at start-up).
int32_t show_message_alert(int16_t list, int16_t n);
// Message n of list 1 in the given alert.
int32_t report_error_with_alert(int16_t n, int16_t alert_id);
int32_t report_error_first_kind(int16_t n);
int32_t report_error_third_kind(int16_t n);
int32_t report_error_alert146(int16_t n);
// A zero-terminated text in alert 6, where the template stands; shown even while alerts are silenced.
int32_t show_text_alert(const char* text);
// Entry `index` of list 25 formatted with the four characters of code (least significant byte first),
// then the detail text when there is one.
int32_t show_code_alert(int16_t index, uint32_t code, const char* detail);
// A plug-in asked for a function the program does not provide: the message names it; answers '!IMP'.
uint32_t report_unimplemented_function(int16_t index, uint32_t code, const char* name);
uint32_t report_unimplemented_callback();
uint32_t return_not_implemented();

void set_alerts_silenced(bool silenced);
bool alerts_silenced();

// Called before a message alert shows, so that a window above the others (the splash screen, which
// installs it while it shows) cannot cover it; null calls nothing.
using before_alert_hook = void (*)();
void set_before_alert_hook(before_alert_hook hook);
