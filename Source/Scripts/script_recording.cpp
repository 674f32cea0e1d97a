/*
 * Holds the one shared recording flag, which starts as zero.
 */
#include "Scripts/script_recording.h"

uint8_t script_recording = 0;
