#pragma once
// The tracing-paper switch of the document view: while it is on, a frame-stack document shows its
// neighbouring frames faintly under the current one.
#include <cstdint>

extern uint8_t tracing_paper_on;

// Weight of the tracing source in the mix with the document's own view (0.5 at start).
extern float tracing_opacity;
