// Least form: the colour tables keep their built-in values.
#include "Color/colour_startup.h"

bool load_dtab_resources() {
    return true;
}
