/*
 * Defines the session's shared flags, which start out as no session.
 */
#include "Network/session_flags.h"

uint16_t session_state = kSessionIdle;
uint8_t session_joined = 0;
uint8_t session_shared = 0;
uint8_t close_all_flag = 0;
