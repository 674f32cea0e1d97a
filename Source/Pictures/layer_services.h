#pragma once
// The layer services that the shell's start-up and idle work call.
#include "Pictures/layer_pictures.h"
