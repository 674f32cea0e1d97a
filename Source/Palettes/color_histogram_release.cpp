/*
 * Releases the shared colour histogram; a second call finds null and frees nothing.
 */
#include "Palettes/color_histogram_release.h"

#include "FileFormats/color_histogram.h"
#include "Platform/DAR32_14/dar_memory.h"

void free_color_histogram() {
    if (color_histogram) free_ptr(reinterpret_cast<Ptr>(color_histogram));
    color_histogram = nullptr;
}
