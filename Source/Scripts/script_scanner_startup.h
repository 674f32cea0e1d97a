#pragma once
// Start-up of the script text scanner.
#include <cstdint>

[[nodiscard]] bool init_script_scanner();
