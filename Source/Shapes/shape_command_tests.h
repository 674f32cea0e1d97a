#pragma once
// Whether the shape commands can act on the selected shapes.
#include <cstdint>

// Each 1 when its command can act, else 0; the blend test answers 0 when blending is possible.
struct shape_command_test_results {
    int16_t join_endpoints;
    int16_t average_points;
    int16_t blend;
    int16_t make_compound;
    int16_t release_compound;
};

// Shape editing is not built yet: no command can act, and blending is not possible.
shape_command_test_results shape_command_tests();
