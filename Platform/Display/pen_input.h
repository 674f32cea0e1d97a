#pragma once
// Pen readings and the conversion of a pen device's raw valuator values into them. Plain arithmetic, no
// window system: the sdl presenter feeds it what XInput2 reports, the tests feed it tables.
#include <cstdint>

namespace display {

// One reading of a pen: where it points on the screen with sub-pixel precision, whether the tip touches,
// its raw pressure level out of the device's level count (0 levels: the device reports no pressure), the
// tilt (lean from upright, 0..1 at 90 degrees) and the bearing (direction of the lean, a fraction of a
// turn counted from the right towards the top of the screen) when the device reports tilt, and whether
// the eraser end sent it.
struct pen_reading {
    double x = 0, y = 0;
    bool contact = false;
    int32_t pressure_level = 0;
    int32_t pressure_levels = 0;
    bool has_tilt = false;
    float tilt = 0, bearing = 0;
    bool eraser = false;
};

// One valuator of a device: its range, and its resolution (for tilt: counts per radian; 0 when the device
// gives none, and the counts are then degrees).
struct pen_valuator {
    bool present = false;
    double min = 0, max = 0;
    int32_t resolution = 0;
};

// The valuators of a pen device that matter: a pressure valuator makes a device a pen; tilt needs both
// tilt valuators.
struct pen_device_axes {
    pen_valuator pressure, tilt_x, tilt_y;
    bool eraser = false;
};

// The last raw values of each valuator (a device event carries only those that changed).
struct pen_raw_values {
    double pressure = 0, tilt_x = 0, tilt_y = 0;
};

// Pressure levels are counted from the valuator's minimum; ranges wider than 16 bits are scaled into
// 65536 levels. Values outside a valuator's range (or not numbers) are held to its range.
pen_reading pen_from_valuators(const pen_device_axes& axes, const pen_raw_values& raw, double x, double y,
                               bool contact);

} // namespace display
