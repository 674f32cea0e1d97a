/*
 * Shows the session's light in the user interface through an installed setter, then tells an
 * installed follower.
 */
#include "Network/session_lights.h"

namespace {
session_light_setter light_setter = nullptr;
void (*state_follower)() = nullptr;
} // namespace

void set_session_state_follower(void (*follower)()) {
    state_follower = follower;
}

void set_session_light_setter(session_light_setter setter) {
    light_setter = setter;
}

void refresh_session_lights(session_light light) {
    // Until a setter is installed the follower is not called either, whatever light is passed.
    if (light_setter == nullptr) return;
    light_setter(kRedLightElement, light == light_red);
    light_setter(kGreenLightElement, light == light_green);
    light_setter(kYellowLightElement, light == light_yellow);
    if (state_follower != nullptr) state_follower();
}
