/*
 * Holds the one running stroke's shared state; letting go clears only the channel, document and
 * picture pointers, while flags, colours and callbacks stay.
 */
#include "Strokes/stroke_target.h"

stroke_driver_state stroke_driver{};
int16_t stroke_sampling_mode = 0;
picture* stroke_layer = nullptr;
picture* stroke_target_record = nullptr;
uint32_t stroke_loaded_colour = 0;
uint8_t stroke_started = 0;

void forget_stroke_target() {
    stroke_driver.channel = nullptr;
    stroke_driver.document = nullptr;
    stroke_driver.target = nullptr;
    stroke_layer = nullptr;
    stroke_target_record = nullptr;
}
