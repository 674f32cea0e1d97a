#pragma once
// The welcome screen shown at start when no document was opened.
#include <cstdint>

void show_welcome_dialog(int32_t page, int32_t flag);
void close_welcome_dialog();
bool welcome_dialog_shown();
// Copies the welcome pages into the user's folder when they are not there yet.
void install_welcome_folder();
