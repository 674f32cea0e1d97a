/*
 * Both functions have empty bodies, so a call returns at once.
 */
#include "PixelPasses/tone_dialogs.h"

void equalize_dialog(int16_t) {}
void fade_dialog() {}
