#include "Platform/DAR32_14/dar_drop.h"

// The layer holds no press or drag across the system's drop message, so there is nothing to settle.
void layer_prepare_drop() {}
