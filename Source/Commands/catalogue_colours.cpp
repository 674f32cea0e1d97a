// GUID command handlers of colours, libraries, scripts, nozzles and the mixer.
#include "Commands/guid_catalogue.h"

std::span<const catalogue_row> colour_library_catalogue() {
    return {};
}
