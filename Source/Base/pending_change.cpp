/*
 * Stores two callbacks and runs them on request; a null one, the initial state of both, makes its
 * request do nothing.
 */
#include "Base/pending_change.h"

namespace {
void (*g_end)() = nullptr;
void (*g_cancel)() = nullptr;
} // namespace

void set_pending_change_hooks(void (*end)(), void (*cancel)()) {
    g_end = end;
    g_cancel = cancel;
}

void end_pending_change() {
    if (g_end != nullptr) g_end();
}

void cancel_pending_change() {
    if (g_cancel != nullptr) g_cancel();
}
