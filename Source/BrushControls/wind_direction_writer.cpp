#include "BrushControls/wind_direction_writer.h"

void write_wind_direction(script_session*) {
    // The wind direction control keeps no value yet: there is nothing to write.
}
