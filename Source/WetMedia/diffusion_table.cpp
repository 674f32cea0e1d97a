/*
 * Defines the shared table pointer and count, starting as null and 0.
 */
#include "WetMedia/diffusion_table.h"

int16_t* diffusion_table = nullptr;
int16_t diffusion_table_count = 0;
