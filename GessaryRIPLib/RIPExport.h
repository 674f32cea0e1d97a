#pragma once
// Marks what GessaryRIPLib exports; everything else in the library stays hidden.
#define RIP_EXPORT __attribute__((visibility("default")))
