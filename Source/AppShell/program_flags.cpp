#include "AppShell/program_flags.h"

uint16_t program_flags = 0;
