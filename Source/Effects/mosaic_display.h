#pragma once
// Whether the document window outlines the selected mosaic tiles after its view is drawn (set while the
// mosaic is being worked on).
#include <cstdint>

extern uint8_t mosaic_outlines_shown;
