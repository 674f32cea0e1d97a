#pragma once
// The suite call through which a plug-in saves the tiles it is about to change into an open undo step.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "PlugIns/basic_suite.h"

struct undo_record;

constexpr int32_t kPluginNoDocument = kSuiteNoDocument;
constexpr int32_t kPluginCannotNow = kSuiteCannotNow;

// Plane kinds a plug-in may name.
constexpr int16_t kPluginPlaneImage = 0;
constexpr int16_t kPluginPlaneFourth = 3;

// Saves every tile of the record's picture that rect (picture coordinates) touches, of the image plane
// (plane kind 0) or the fourth plane (3), into the record's snapshot of that plane, when it has one.
// kPluginNoDocument without a current document, kPluginCannotNow when its undo list is empty (or no
// record is given), else 0.
int32_t save_plugin_layer_undo_tiles(undo_record* r, int16_t plane_kind, const Rect* rect);
