// Least form: the scanner needs no tables of its own yet.
#include "Scripts/script_scanner_startup.h"

bool init_script_scanner() {
    return true;
}
