/*
 * Holds the one shared stroke state, null and off at startup.
 */
#include "Strokes/stroke_context.h"

picture* stroke_target = nullptr;
canvas* stroke_document = nullptr;
channel_entry* stroke_channel = nullptr;
uint8_t pickup_underlying_active = 0;
uint8_t pickup_whiten_active = 0;
