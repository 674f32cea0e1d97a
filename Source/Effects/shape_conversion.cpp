#include "Effects/shape_conversion.h"

int16_t convert_to_selection_possible() {
    return 0;
}
