#include "Shapes/shape_defaults.h"

shape_defaults_record shape_defaults;
