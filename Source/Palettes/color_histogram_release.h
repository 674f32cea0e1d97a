#pragma once
// Releasing the colour histogram once its counts were read (FileFormats/color_histogram.h).

// Frees the histogram when there is one; the pointer is null afterwards in every case. The total keeps
// its value until the next histogram is made.
void free_color_histogram();
