#pragma once
// The one decision every way of ending the program goes through, the shut-down order, and the release of
// the long-lived singletons after the main loop.
#include <cstdint>

struct canvas;

// True when the program will end (the quit flag is then set).
bool request_quit();
// True when closing the canvas may go on (it asks to save a changed document).
bool ask_save_changes(canvas* c);
// The number of the button chosen in a shell alert; 2 when the alert cannot be shown.
int16_t run_shell_alert(int16_t alert_id);
// A termination request (SIGTERM, as a desktop's logout sends it) ends the program at the next pass of the
// main loop as a quit without questions: changed documents are kept as copies under new names, never
// written over their files, and the preferences are written.
void install_terminate_handler();
bool terminate_requested();
void quit_on_terminate();
void create_selector_singletons();
void free_application_singletons();
