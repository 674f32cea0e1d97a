#pragma once
// The change flags suite plug-ins are told of: settings the program changed since the plug-in host last
// handed them on. Every folder may set them; the host takes (and clears) them when it tells its plug-ins.
#include <cstdint>

constexpr uint32_t kSuitePrimaryColourRecorded = 0x1, kSuiteSecondaryColourRecorded = 0x2,
                   kSuitePaperChanged = 0x4, kSuiteGradientChanged = 0x8, kSuiteVariantChanged = 0x80;

void report_suite_changes(uint32_t flags);
uint32_t take_suite_changes();
