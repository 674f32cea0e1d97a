/*
 * Gives the program's major version as a fixed number, 3.
 */
#include "WetMedia/program_version.h"

int16_t program_major_version() {
    return 3;
}
