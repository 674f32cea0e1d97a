#include "DocumentWindows/tracing_paper.h"

uint8_t tracing_paper_on = 0;
