#pragma once
// The critical section shared by the networked session's receive side and the reader that follows the
// live library recording.
#include <mutex>

std::recursive_mutex& network_critical_section();
