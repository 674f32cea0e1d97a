#pragma once
// The shell's side of the preferences and support files at start-up and quit.

// Writes the preferences at quit.
void save_prefs_at_quit();
// Deletes the contents manager at exit.
void free_contents_manager();
