// The wet media's start-up steps.
#include "WetMedia/wet_media_startup.h"

#include "WetMedia/mixer_pickup.h"

// "Use Pick-up Color" starts on: the start-up runs its command once.
void init_color_mixer() {
    toggle_use_pickup_command();
}
