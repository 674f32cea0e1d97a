#pragma once
// The session's three lights, elements 243 "Network Green Light", 245 "Network Red Light" and 246
// "Network Yellow Light": one is on, as the token stands. The elements live in the user interface,
// above this folder, so the shell installs the setter.
#include <cstdint>

#include "Network/session_token.h"

constexpr int16_t kGreenLightElement = 243;
constexpr int16_t kRedLightElement = 245;
constexpr int16_t kYellowLightElement = 246;

using session_light_setter = void (*)(int16_t element, int32_t on);
void set_session_light_setter(session_light_setter setter);
// Sets the three elements from the light (nothing before the shell installs its setter), then has what
// else follows the session's state (the commands' enabling: the Network palette's buttons) brought up to
// date through the follower the shell installs.
void refresh_session_lights(session_light light);
void set_session_state_follower(void (*follower)());
