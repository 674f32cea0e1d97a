#pragma once
// The engine's one way to the program's state: the two records kept by DYInit and the tile library
// handed to Daubery_brush_init. Every context slot holds the address of a program global, so a slot
// whose global is itself a pointer (the pictures, the canvas) holds the address of that pointer.
#include <cstdint>

#include "Platform/Daubery/engine_records.h"

class IRIP;
struct BrushVariant;
struct picture;
struct canvas;

// Null before DYInit.
GessaryGlobalContext* engine_context();
GessaryGlobalFunctions* engine_functions();
// Null before Daubery_brush_init.
IRIP* engine_rip();

// The global a slot names, typed; null before DYInit or while the program leaves the slot empty.
template <class T> T* engine_global(EngineContextSlot s) {
    GessaryGlobalContext* c = engine_context();
    return c ? static_cast<T*>(c->slot[s]) : nullptr;
}
// The value of a global that is itself a pointer (slots 55..59); null when unset.
template <class T> T* engine_pointer_global(EngineContextSlot s) {
    T** p = engine_global<T*>(s);
    return p ? *p : nullptr;
}
// A scalar global, or fallback when the slot is empty.
template <class T> T engine_value(EngineContextSlot s, T fallback) {
    T* p = engine_global<T>(s);
    return p ? *p : fallback;
}

inline BrushVariant* engine_current_variant() {
    return engine_global<BrushVariant>(ctx_current_variant);
}
inline BrushVariant* engine_built_variant() {
    return engine_global<BrushVariant>(ctx_built_variant);
}
inline picture* engine_stroke_target() {
    return engine_pointer_global<picture>(ctx_stroke_target);
}
inline picture* engine_stroke_picture() {
    return engine_pointer_global<picture>(ctx_stroke_picture);
}
inline picture* engine_clone_source_picture() {
    return engine_pointer_global<picture>(ctx_clone_source_picture);
}
inline canvas* engine_current_canvas() {
    return engine_pointer_global<canvas>(ctx_current_canvas);
}

// Forgets both records and the tile library (tests start each case afresh).
void engine_state_reset();
