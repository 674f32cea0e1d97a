#pragma once
// Marks the functions the library exports; everything else stays hidden.
#define GESSARY_INTL_EXPORT __attribute__((visibility("default")))
