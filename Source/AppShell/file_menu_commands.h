#pragma once
// The Save and Revert commands of the File menu as the shell runs them for the menu and for scripts.
#include <cstdint>

// With flag 1 saves the current document without questions; false when there is none or it was not saved.
bool save_command(int16_t flag);
// With flag 0 asks first (alert 34; answer 1 goes on); reads the current document's file again into it.
// False when there is nothing to revert, the question was declined or the file could not be read.
bool revert_command(int16_t flag);
