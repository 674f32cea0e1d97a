#pragma once
// Which suite plug-in converts colours, as the colour settings chose it.
#include <cstdint>

// Its number among the suite plug-ins (from 1); 0 while colour management is off, as it is until the
// colour settings choose a plug-in.
extern int16_t color_plugin_index;
