#pragma once
// The splash screen's status lines.
#include "Platform/DAR32_14/dar_types.h"

// Passes both length-prefixed texts to the splash screen when one is shown (null or an empty text leaves
// its line unchanged, so a call with neither only redraws); without a splash screen nothing happens.
void splash_screen_status(ConstStringPtr text1, ConstStringPtr text2);
// Shows the splash screen over the frame while start-up runs, and closes it.
void show_splash_screen();
void close_splash_screen();
