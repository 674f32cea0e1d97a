#include "Shapes/shape_command_tests.h"

shape_command_test_results shape_command_tests() {
    return shape_command_test_results{0, 0, 1, 0, 0};
}
