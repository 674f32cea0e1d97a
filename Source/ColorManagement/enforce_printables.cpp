#include "ColorManagement/enforce_printables.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Base/command_guids.h"
#include "Base/opcode_flags.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr uint16_t kEnforcePrintablesOpcode = 10;
// Effects > Tonal Control > Printable Colors: its entry of the GUID command table and its named command.
constexpr int16_t kEnforcePrintablesEntry = 483, kEnforcePrintablesNamed = 259;
constexpr int16_t kEnforcePrintablesDialog = 104, kPreviewItem = 3;
constexpr int16_t kEnforcePrintablesUndo = 10;
constexpr int16_t kMessages = 1, kSeparationSetName = 190, kProgressTitle = 191;
constexpr int16_t kOutOfMemory = 11;
// The conversions take signed 16-bit counts: a row goes through them in pieces.
constexpr int32_t kPiece = 4096;

struct enforce_printables_params {
    uint8_t unused = 0;
};
enforce_printables_params enforce_printables_kept;

struct enforce_printables_state {
    uint8_t loaded_here = 0;
    uint32_t converted[kPiece];
};

// The separation set named by string 190 is loaded for the run unless it is loaded already; out of
// memory (error 11) when it cannot be had.
bool prepare_enforce_printables(const effect_area_call&, void** state) {
    auto* s = new (std::nothrow) enforce_printables_state;
    if (s == nullptr) {
        report_error(kOutOfMemory);
        return false;
    }
    Str255 name{};
    get_indexed_pstring(name, kMessages, kSeparationSetName);
    if (!ensure_separation_tables(name, &s->loaded_here)) {
        delete s;
        report_error(kOutOfMemory);
        return false;
    }
    *state = s;
    return true;
}

void release_enforce_printables(void* state) {
    auto* s = static_cast<enforce_printables_state*>(state);
    if (s != nullptr && s->loaded_here) free_color_tables();
    delete s;
}

// 32-bit pixels, top byte the mask value, then red, green, blue: to inks and back, the top byte kept.
bool enforce_printables_row(const effect_row_call& call) {
    auto* s = static_cast<enforce_printables_state*>(call.state);
    const uint32_t* in = call.rows[0];
    for (int32_t at = 0; at < call.width; at += kPiece) {
        const auto n = int16_t(std::min(kPiece, call.width - at));
        rgb_to_cmyk_pixels(in + at, s->converted, n);
        cmyk_to_rgb_pixels(s->converted, s->converted, n);
        for (int16_t i = 0; i < n; ++i)
            call.out[at + i] = (in[at + i] & 0xFF000000u) | (s->converted[i] & 0x00FFFFFFu);
    }
    return true;
}

} // namespace

const effect_declaration enforce_printables_effect{
    .guid = kGuidTonalControlPrintableColors,
    .catalogue_position = kEnforcePrintablesEntry,
    .named_command = kEnforcePrintablesNamed,
    .opcode = kEnforcePrintablesOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "enforce_printables",
    .dialog = kEnforcePrintablesDialog,
    .preview_item = kPreviewItem,
    .target = effect_target::layer_pixels,
    .undo_command = kEnforcePrintablesUndo,
    .progress_title = kProgressTitle,
    .last_effect = true,
    .needs_document = true,
    .kept = &enforce_printables_kept,
    .params_size = sizeof(enforce_printables_params),
    .form = effect_engine_form::rows,
    .prepare = prepare_enforce_printables,
    .release = release_enforce_printables,
    .rows = enforce_printables_row,
    .colour_only = true,
};
