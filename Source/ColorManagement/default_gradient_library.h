#pragma once
// Switching back to the default gradient library, which scripts of newer versions ask for before they
// play.

// Opens the default gradient library when the current one is another; nothing while there is only the
// default one.
void restore_default_gradient_library();
