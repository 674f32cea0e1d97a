#include "Brushes/engine_handoff.h"

#include "Brushes/brush_variant.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_records.h"

namespace {
// The engine keeps both records, so they live for the whole run.
GessaryGlobalContext g_context{};
GessaryGlobalFunctions g_functions{};
} // namespace

void build_engine_context() {
    g_context.slot[ctx_current_variant] = &current_variant;
    g_context.slot[ctx_built_variant] = &built_variant;
    g_functions.notify_brush_lab_variant_changed = notify_brush_lab_variant_changed;
    DYInit(g_context, g_functions);
}

bool start_brush_engine() {
    return Daubery_brush_init(RIP_instance());
}

void notify_brush_lab_variant_changed() {}

const GessaryGlobalContext& engine_context() {
    return g_context;
}
const GessaryGlobalFunctions& engine_functions() {
    return g_functions;
}
