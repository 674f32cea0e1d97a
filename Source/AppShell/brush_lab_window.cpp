/*
 * Gives callers a brush lab command that returns without effect.
 */
#include "AppShell/brush_lab_window.h"

void open_brush_lab() {}
