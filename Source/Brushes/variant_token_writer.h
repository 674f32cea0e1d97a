#pragma once
// The "variant" command written for the current brush variant, as recordings begin with it.
#include "Brushes/current_variant.h"
