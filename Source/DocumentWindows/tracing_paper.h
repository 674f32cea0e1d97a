#pragma once
// The tracing-paper switch of the document view: while it is on, a frame-stack document shows its
// neighbouring frames faintly under the current one.
#include <cstdint>

extern uint8_t tracing_paper_on;
