/*
 * Holds the tracing state, starting switched off with an even mix.
 */
#include "DocumentWindows/tracing_paper.h"

uint8_t tracing_paper_on = 0;
float tracing_opacity = 0.5f;
