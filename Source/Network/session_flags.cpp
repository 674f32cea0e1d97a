#include "Network/session_flags.h"

uint8_t session_joined = 0;
uint8_t session_shared = 0;
