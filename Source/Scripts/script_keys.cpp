// Least form: no scripts are bound to keys yet.
#include "Scripts/script_keys.h"

void run_script_by_key() {}
