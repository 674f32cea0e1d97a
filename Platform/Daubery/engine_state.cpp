// Keeps the records of DYInit and the tile library of Daubery_brush_init for the whole run.
#include "Platform/Daubery/engine_state.h"

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/color_variability.h"
#include "Platform/Daubery/dab_method_objects.h"
#include "Platform/Daubery/daubery.h"

namespace {
GessaryGlobalContext* g_context = nullptr;
GessaryGlobalFunctions* g_functions = nullptr;
IRIP* g_rip = nullptr;
} // namespace

GessaryGlobalContext* engine_context() {
    return g_context;
}

GessaryGlobalFunctions* engine_functions() {
    return g_functions;
}

IRIP* engine_rip() {
    return g_rip;
}

void engine_state_reset() {
    g_context = nullptr;
    g_functions = nullptr;
    g_rip = nullptr;
}

// The program keeps both records alive for the whole run; the engine keeps their addresses.
void DYInit(GessaryGlobalContext& context, GessaryGlobalFunctions& functions) {
    g_context = &context;
    g_functions = &functions;
    // The colour hooks are in place before any stroke or colour command asks for them.
    install_color_hooks();
    // The program's two pointers to the dab objects are the engine's to fill.
    if (BrushDab** dab = engine_global<BrushDab*>(ctx_current_dab)) *dab = current_brush_dab();
    if (DabMethodObject*** table = engine_global<DabMethodObject**>(ctx_dab_methods))
        *table = dab_method_table();
}

bool Daubery_brush_init(IRIP& rip) {
    g_rip = &rip;
    allocate_brush_buffers();
    return test_brush_buffers_allocated();
}
