/*
 * Hands out one process-wide recursive mutex, built on first use.
 */
#include "Network/network_critical_section.h"

std::recursive_mutex& network_critical_section() {
    static std::recursive_mutex section;
    return section;
}
