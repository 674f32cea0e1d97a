#include "Commands/menu_item_states.h"

#include <string>

#include "AppShell/floating_windows.h"
#include "AppShell/menu_item_texts.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "Brushes/brush_commands.h"
#include "Brushes/clone_source_use.h"
#include "BrushLab/brush_tracker.h"
#include "Commands/command_conditions.h"
#include "Controls/alerts.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "DocumentWindows/ruler_guide_item_texts.h"
#include "Effects/annotation_display.h"
#include "FileFormats/frame_stack_operations.h"
#include "Palettes/palette_toggles.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_recording.h"
#include "Selections/selection_marquee_text.h"
#include "Shapes/shape_marquee.h"
#include "Text/text_layer.h"

namespace {

// How one term of a rule reads the answer of its group's condition (1 yes, 0 no, 2 no verdict).
enum term_test : uint8_t {
    kHolds,  // not 0: no verdict counts as yes
    kNot,    // 0
    kNotOne, // not 1: no verdict never disables
    kIsOne,  // 1
};

struct rule_term {
    int16_t group;
    term_test test;
};

enum mark_kind : uint8_t {
    kNoMark,              // the mark stays as it is
    kMarkWhen,            // marked when the group's condition holds (not 0)
    kMarkValue,           // the mark flag is the condition's answer itself (0, 1 or 2)
    kMarkUnlessNoVerdict, // set on 1, cleared on 0, left alone on 2
};

struct rule_mark {
    mark_kind kind;
    int16_t group;
};

constexpr int kMostTerms = 8;

// Writes an item's text into a buffer that starts empty, or leaves it empty.
using item_text_producer = void (*)(StringPtr out);

enum text_timing : uint8_t {
    kTextAlways,
    kTextWhenEnabled,
};

struct condition_rule {
    const char* guid;
    rule_mark mark;
    bool also_while_modal;
    int8_t term_count;           // 0: the rule leaves the enabled state to the default frame
    rule_term terms[kMostTerms]; // enabled when all of them hold
    item_text_producer text = nullptr;
    text_timing text_when = kTextAlways;
};

// The lock item's text: the unlock text while the current layer refuses edits, the lock text while it
// does not or no document is open; the canvas itself current has no text.
void floater_lock_text(StringPtr out) {
    if (!current_canvas) {
        get_indexed_pstring63(out, 400, 43);
        return;
    }
    layer_lock_item_text(out);
}

void layer_mask_enable_text(StringPtr out) {
    layer_mask_item_text(out, nullptr);
}

void script_recording_text(StringPtr out) {
    get_indexed_pstring63(out, kMessageList, script_recording ? 338 : 337);
}

void brush_lab_text(StringPtr out) {
    get_indexed_pstring63(out, 166, 56);
}

// The rules of the commands whose state is a conjunction of command conditions (with a mark or a text
// for some), by GUID.
constexpr condition_rule kConditionRules[] = {
    {kGuidLayersDeleteLayer,
     {kNoMark, 0},
     false,
     3,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Delete Floater
    {kGuidLayersDrop,
     {kNoMark, 0},
     false,
     3,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Drop
    {kGuidLayersDropLayerWithMask,
     {kNoMark, 0},
     false,
     3,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Drop Floater With Mask
    {kGuidTonalControlAdjustColors,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Adjust Colors
    {kGuidTonalControlAdjustSelectedColors,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Adjust Selected Colors
    {kGuidTonalControlVideoLegalColors,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Video Legal Colors
    {kGuidTonalControlPosterizeUsingColorSet,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Posterize Using Color Set
    {kGuidSurfaceControlApplyScreen,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Screen
    {kGuidTonalControlColorOverlay,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Color Overlay
    {kGuidSurfaceControlDyeConcentration,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Dye Concentration
    {kGuidSurfaceControlImageWarp,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Image Warp
    {kGuidFocusSuperSoften,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Super Soften
    {kGuidEsotericaApplyMarbling,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Marbling
    {kGuidEsotericaGridPaper,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Grid Paper
    {kGuidEsotericaGrowth,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Growth
    {kGuidTonalControlBrightnessContrast,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Brightness/Contrast
    {kGuidTonalControlCorrectColors,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Correct Colors
    {kGuidObjectsAutoMask,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Auto Mask
    {kGuidTonalControlEqualize,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Equalize
    {kGuidTonalControlNegative,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Negative
    {kGuidSurfaceControlExpressInImage,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Express In Image
    {kGuidTonalControlPosterize,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Posterize
    {kGuidSurfaceControlExpressTexture,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Express Texture
    {kGuidFocusCameraMotionBlur,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Camera Motion Blur
    {kGuidFocusDepthOfField,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Depth Of Field
    {kGuidFocusGlassDistortion,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Glass Distortion
    {kGuidFocusMotionBlur,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Motion Blur
    {kGuidFocusSharpen,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Sharpen
    {kGuidFocusSoften,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Soften
    {kGuidFocusZoomBlur,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Zoom Blur
    {kGuidEsotericaHighpass,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Highpass
    {kGuidMasksColorMask,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Color Mask
    {kGuidOrientationCommitTransform,
     {kNoMark, 0},
     false,
     3,
     {{command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_pixel_layer_with_margins, kHolds}}}, // Commit Transform
    {kGuidOrientationSetTransform,
     {kNoMark, 0},
     false,
     3,
     {{command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne},
      {command_group_pixel_layer_with_margins, kHolds}}}, // Set Transform
    {kGuidSelectLoadSelection,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_load_selection, kHolds}}},            // Load Selection
    {kGuidSelectInvertSelect, {kNoMark, 0}, false, 1, {{command_group_selection, kHolds}}},  // Invert Select
    {kGuidSelectDeselect, {kNoMark, 0}, false, 1, {{command_group_selection, kHolds}}},      // Deselect
    {kGuidSelectFeatherSelect, {kNoMark, 0}, false, 1, {{command_group_selection, kHolds}}}, // Feather Select
    {kGuidCanvasResize,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kNotOne}}}, // Resize
    {kGuidFileGetInfo,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kNotOne}}}, // Get Info
    {kGuidColorAddCurrentColorToColorSet,
     {kNoMark, 0},
     false,
     1,
     {{command_group_color_set_locked, kNot}}}, // Add Current Color To Color Set
    {kGuidMasksClearMask,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Clear Mask
    {kGuidMasksDuplicateMask,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Duplicate Mask
    {kGuidMasksInvertMask,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Invert Mask
    {kGuidMasksFeatherMask,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_mask_channel_current, kHolds}}}, // Feather Mask
    {kGuidEditPaste,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_clipboard_picture, kHolds}}}, // Paste Normal
    {kGuidEditPasteInPlace,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_clipboard_picture, kHolds}}}, // Paste In Place
    {kGuidLayersCollapseLayerGroup,
     {kNoMark, 0},
     false,
     4,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_groups_selected, kHolds},
      {command_group_collapsible_group, kHolds}}}, // Collapse Floater Group
    {kGuidObjectsArtisticEffect,
     {kNoMark, 0},
     false,
     6,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_clone_method_or_colour, kHolds},
      {command_group_stored_dab, kNot}}}, //
    {kGuidLayersSelectAllLayers,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_document_has_layers, kHolds}}}, // Select All Floaters
    {kGuidViewZoomIn, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},     // Zoom In
    {kGuidViewZoomOut, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},    // Zoom Out
    {kGuidViewZoomToFit, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},  // Zoom To Fit Screen
    {kGuidFileClose, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},      // Close
    {kGuidLayersNewLayer, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, // New Floater
    {kGuidFilePrint, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},      // Print
    {kGuidFileSaveAs, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},     // Save As File
    {kGuidSelectAll, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},      // Select All
    {kGuidWetLayersWetPaint, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, // Wet Paint
    {kGuidWetLayersNewLiquidInkLayer,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Liquid Ink Layer
    {kGuidWetLayersLiftCanvasToWatercolorLayer,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Lift Canvas To Watercolor Layer
    {kGuidViewGridOptions, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},  // Grid Options
    {kGuidViewRulerOptions, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, // Ruler Options
    {kGuidCanvasAnnotate, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},   // Annotate
    {kGuidFilePlace, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},        // Place File
    {kGuidCanvasSurfaceLighting,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Impasto Lighting
    {kGuidCanvasSetPaperColor, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, // Set Paper Color
    {kGuidSelectAutoSelect, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},    // Auto Select
    {kGuidSelectColorSelect, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},   // Color Select
    {kGuidMasksNewMask, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},        // New Mask
    {kGuidNozzlesAddNozzleToLibrary,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Add Nozzle To Library
    {kGuidPatternsCapturePattern,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // Capture Pattern
    {kGuidPatternsDefinePattern,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}},                                              // Define Pattern
    {kGuidFileClone, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},      // Clone
    {kGuidFileQuickClone, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {kGuidFileCloseAll, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},   // Close All
    {kGuidColorSetsMakeImageColorSet,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Swatch Set from Image / Make Image Color Set
    {kGuidColorSetsMakeLayerColorSet,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}}, // New Swatch Set from Layer / Make Layer Color Set
    {kGuidCanvasDocumentPreview, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},  //
    {kGuidFileCloseWindow, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},        // Close
    {kGuidRotateCanvas180Degrees, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {kGuidRotateCanvas90DegreesCounterClockwise,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}}},                                                                //
    {kGuidRotateCanvas90DegreesClockwise, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},   //
    {kGuidRotateCanvasArbitrary, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},            //
    {kGuidRotateCanvasFlipCanvasHorizontal, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {kGuidRotateCanvasFlipCanvasVertical, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},   //
    {kGuidFileCloneSourceFile, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},              //
    {kGuidSelectFloatCopy, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},                  //
    {kGuidMovieFirstPoint,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}}, //
    {kGuidMovieLastPoint,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}}, //
    {kGuidMoviePreviousPoint,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}}, //
    {kGuidMovieNextPoint,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frame_stack, kIsOne}}},                  //
    {kGuidSelectDelete, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},            //
    {kGuidLayersClearLayerContent, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}}, //
    {kGuidNudgeLeftX10, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},            //
    {kGuidNudgeRightX10, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},           //
    {kGuidNudgeUpX10, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},              //
    {kGuidNudgeDownX10, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},            //
    {kGuidNudgeLeft, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},               //
    {kGuidNudgeRight, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},              //
    {kGuidNudgeUp, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},                 //
    {kGuidNudgeDown, {kNoMark, 0}, false, 1, {{command_group_document, kHolds}}},               //
    {kGuidViewSnapToGuides,
     {kMarkWhen, command_group_snap_to_guides},
     false,
     1,
     {{command_group_guides_made, kHolds}}}, // Toggle Snap To Guides
    {kGuidShapesJoinEndpoints,
     {kNoMark, 0},
     false,
     1,
     {{command_group_join_endpoints, kHolds}}},                                     // Join Endpoints
    {kGuidBuildBrush, {kNoMark, 0}, false, 1, {{command_group_brush_built, kNot}}}, // Build Brush
    {kGuidEditCopy,
     {kNoMark, 0},
     false,
     2,
     {{command_group_several_selected, kNot}, {command_group_selection_or_layer, kHolds}}}, // Copy
    {kGuidEditCut,
     {kNoMark, 0},
     false,
     3,
     {{command_group_several_selected, kNot},
      {command_group_selection_or_layer, kHolds},
      {command_group_one_pixel_layer_unselected, kNotOne}}}, // Cut
    {kGuidCanvasDry,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_wet_paint, kHolds}}}, // Dry Canvas
    {kGuidWetLayersDiffuseDigitalWatercolor,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_wet_paint, kHolds}}}, // Diffuse Digital Watercolor
    {kGuidShapesDuplicateShape,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_any_shape, kHolds},
      {command_group_shapes_only, kHolds}}}, // Duplicate Shape
    {kGuidEditFade,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds}, {command_group_undo, kHolds}, {command_group_fade, kHolds}}}, // Fade
    {kGuidFill,
     {kNoMark, 0},
     false,
     3,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_groups_selected, kNotOne}}}, // Fill
    {kGuidLayersGroupLayers,
     {kNoMark, 0},
     false,
     4,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_pixel_layer_in_pixel_layer, kNot},
      {command_group_current_layer, kHolds},
      {command_group_no_open_group, kHolds}}}, // Group Floaters
    {kGuidLayersUngroupLayers,
     {kNoMark, 0},
     false,
     4,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_groups_selected, kHolds},
      {command_group_no_open_group, kHolds}}}, // Ungroup Floaters
    {kGuidEditRedo,
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_redo, kHolds}}}, // Redo
    {kGuidEditUndo,
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_undo, kHolds}}}, // Undo
    {kGuidSelectReselect,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_reselect_possible, kHolds}}},     // Reselect
    {kGuidFileSave, {kNoMark, 0}, false, 1, {{command_group_document_changed, kHolds}}}, // Save File
    {kGuidViewScreenMode,
     {kMarkWhen, command_group_screen_mode},
     true,
     1,
     {{command_group_document, kHolds}}}, // Toggle Screen Mode
    {kGuidShapesAveragePoints,
     {kNoMark, 0},
     true,
     1,
     {{command_group_average_points, kHolds}}}, // Average Points
    {kGuidShapesMakeCompound,
     {kNoMark, 0},
     true,
     1,
     {{command_group_make_compound, kHolds}}}, // Make Compound
    {kGuidShapesReleaseCompound,
     {kNoMark, 0},
     true,
     1,
     {{command_group_release_compound, kHolds}}}, // Release Compound
    {kGuidLayersConvertToLayer,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_any_shape, kHolds},
      {command_group_shapes_only, kHolds}}}, // Convert To Floater
    {kGuidSelectConvertToSelection,
     {kNoMark, 0},
     true,
     1,
     {{command_group_convert_to_selection, kHolds}}},                           // Convert To Selection
    {kGuidShapesBlend, {kNoMark, 0}, true, 1, {{command_group_blend, kHolds}}}, // Blend
    {kGuidShapesSetShapeAttributes,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_any_shape, kHolds}}}, // Set Shape Attributes
    {kGuidPapersCaptureTexture,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selection, kHolds},
      {command_group_rectangular_selection, kHolds}}}, // Capture Texture
    {kGuidGradientsCaptureGrad,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selection, kHolds},
      {command_group_rectangular_selection, kHolds}}}, // Capture Grad
    {kGuidBrushesCaptureDab,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selection, kHolds},
      {command_group_rectangular_selection, kHolds}}},                                    // Capture Brush
    {kGuidGradientsSaveGrad, {kNoMark, 0}, false, 1, {{command_group_always, kHolds}}},   // Save Grad
    {kGuidWeavesSaveWeave, {kNoMark, 0}, false, 1, {{command_group_weave_made, kHolds}}}, // Save Weave
    {kGuidLayersDropAllLayers,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_document_unlocked, kHolds},
      {command_group_document_has_layers, kHolds}}}, // Drop All Floaters
    {kGuidLayersDeselectAllLayers,
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}}}, // Deselect All Floaters
    {kGuidLayersDuplicateLayer,
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}}}, // Duplicate Layer
    {kGuidLayersLayerAttributes,
     {kNoMark, 0},
     false,
     3,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_current_layer, kHolds}}}, // Floater Attributes
    {kGuidLayersPluginLayerOption,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_plugin_floater_option, kHolds}}}, // Plugin Floater Option
    {kGuidLayersConvertToDefaultLayer,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_convertible_to_default_layer, kHolds}}}, // Convert To Default Layer
    {kGuidLayersRevertToOriginal,
     {kNoMark, 0},
     false,
     5,
     {{command_group_document, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_plugin_layer, kHolds},
      {command_group_plugin_layer_revertible, kHolds},
      {command_group_current_plugin_loaded, kHolds}}}, // Revert To Original
    {kGuidWetLayersWetEntireWatercolorLayer,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_watercolor_layer, kHolds}}}, // Wet Entire Watercolor Layer
    {kGuidWetLayersDryWatercolorLayer,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_watercolor_layer, kHolds}}}, // Dry Watercolor Layer
    {kGuidLayersConvertTextToShapes,
     {kNoMark, 0},
     false,
     5,
     {{command_group_document, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_text_layer, kHolds},
      {command_group_text_attributes, kNotOne}}}, // Convert Text To Shapes
    {kGuidScriptsOpenScript, {kNoMark, 0}, false, 1, {{command_group_script_list_open, kNot}}}, // Open Script
    {kGuidScriptsCloseScript,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_list_open, kHolds}}}, // Close Script
    {kGuidScriptsSelectAllScriptListItems,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_list_open, kHolds}}}, // Select All Script List Items
    {kGuidScriptsCutScriptListItem,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Cut Script List Item
    {kGuidScriptsCopyScriptListItem,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Copy Script List Item
    {kGuidScriptsClearScriptListItem,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Clear Script List Item
    {kGuidScriptsDeselectScriptListItem,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_item_selected, kHolds}}}, // Deselect Script List Item
    {kGuidScriptsPasteScriptListItem,
     {kNoMark, 0},
     false,
     1,
     {{command_group_script_clipboard, kHolds}}}, // Paste Script List Item
    {kGuidStrokesRecordStroke,
     {kNoMark, 0},
     false,
     1,
     {{command_group_layer_editable, kHolds}}}, // Record Stroke
    {kGuidStrokesPlaybackStroke,
     {kMarkWhen, command_group_stroke_playback},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_kept_stroke, kHolds}}}, // Toggle Playback Stroke
    {kGuidStrokesAutoPlayback,
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_kept_stroke, kHolds}}},         // Auto Playback
    {kGuidStrokesSaveStroke, {kNoMark, 0}, false, 1, {{command_group_kept_stroke, kHolds}}}, // Save Stroke
    {kGuidViewSnapToGrid,
     {kMarkWhen, command_group_snap_to_grid},
     false,
     1,
     {{command_group_grid_shown, kHolds}}}, // Toggle Snap To Grid
    {kGuidViewSnapToRulers,
     {kMarkWhen, command_group_snap_to_rulers},
     false,
     1,
     {{command_group_rulers_made, kHolds}}}, // Toggle Snap To Rulers
    {kGuidFileRevert,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document_changed, kHolds}, {command_group_saved_to_file, kHolds}}}, // Revert
    {kGuidSelectWidenSelection,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Widen Selection
    {kGuidSelectContractSelection,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Contract Selection
    {kGuidSelectSmoothSelection,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Smooth Selection
    {kGuidSelectBorderSelection,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_frisket_selected, kHolds}}}, // Border Selection
    {kGuidEditPasteIntoNewImage,
     {kNoMark, 0},
     false,
     1,
     {{command_group_clipboard_picture, kHolds}}}, // Paste In New Image
    {kGuidEditClear,
     {kNoMark, 0},
     false,
     7,
     {{command_group_several_selected, kNot},
      {command_group_selection_or_layer, kHolds},
      {command_group_one_pixel_layer_unselected, kNotOne},
      {command_group_pixel_layer_with_margins, kNot},
      {command_group_plugin_layer, kNotOne},
      {command_group_text_layer, kNotOne},
      {command_group_any_shape, kNotOne}}}, // Clear
    {kGuidInvokeCurrentPluginFloater,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_in_session, kHolds},
      {command_group_groups_selected, kHolds},
      {command_group_current_plugin_invocable, kHolds},
      {command_group_current_plugin_loaded, kHolds}}}, // Invoke Current Plugin Floater
    {kGuidCommitPluginFloater,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_current_layer, kHolds},
      {command_group_plugin_layer, kHolds},
      {command_group_current_plugin_loaded, kHolds}}}, // Commit Plugin Floater
    {kGuidLayersSendToBack,
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater To Back
    {kGuidLayersBringToFront,
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater To Front
    {kGuidLayersSendBackward,
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater Back One Layer
    {kGuidLayersBringForward,
     {kNoMark, 0},
     false,
     2,
     {{command_group_selected_layers_unlocked, kHolds},
      {command_group_current_layer, kHolds}}}, // Move Floater Forwards One Layer
    {kGuidLayerMaskNewLayerMask,
     {kNoMark, 0},
     false,
     1,
     {{command_group_layer_mask_new, kNot}}}, // Layer Mask New
    {kGuidLayerMaskNewMaskFromTransparency,
     {kNoMark, 0},
     false,
     1,
     {{command_group_layer_mask_from_transparency, kNot}}}, // Layer Mask New From Transparency
    {kGuidLayerMaskApplyLayerMask,
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}}}, // Layer Mask Apply
    {kGuidLayerMaskDeleteLayerMask,
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}}}, // Layer Mask Delete
    {kGuidLayerMaskAttributes,
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}}}, // Layer Mask Attributes
    {kGuidOrientationRotate,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_selected_of_one_kind, kHolds}}}, // Rotate
    {kGuidOrientationScale,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_selected_of_one_kind, kHolds}}}, // Scale
    {kGuidOrientationDistort,
     {kNoMark, 0},
     false,
     5,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_selected_of_one_kind, kHolds},
      {command_group_shapes_only, kHolds}}}, // Distort
    {kGuidOrientationFlipHorizontal,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_selected_of_one_kind, kHolds}}}, // Flip Horizontal
    {kGuidOrientationFlipVertical,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_selected_layers_unlocked, kHolds},
      {command_group_selected_of_one_kind, kHolds}}}, // Flip Vertical
    {kGuidOrientationFreeTransform,
     {kNoMark, 0},
     false,
     8,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_current_layer, kHolds},
      {command_group_groups_selected, kNotOne},
      {command_group_pixel_layer_with_margins, kNot},
      {command_group_plugin_layer, kNotOne},
      {command_group_text_layer, kNotOne},
      {command_group_any_shape, kNotOne}}}, // Free Transform
    {kGuidSurfaceControlApplyLighting,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Lighting
    {kGuidSurfaceControlApplySurfaceTexture,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Apply Surface
                                                             // Texture
    {kGuidSurfaceControlQuickWarp,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Quick Warp
    {kGuidSurfaceControlWoodcut,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Woodcut
    {kGuidSurfaceControlDistress,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Distress
    {kGuidTonalControlSpotColor,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Spot Color
    {kGuidSurfaceControlSketch,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Sketch
    {kGuidEsotericaBlobs,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_layer_mask_channel_current, kNotOne}}}, // Blobs
    {kGuidEsotericaAutoBrushwork,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_mask_channel_current, kNotOne},
      {command_group_current_layer, kNot},
      {command_group_clone_method_or_colour, kHolds},
      {command_group_stored_dab, kNot}}}, // Auto Brushwork
    {kGuidEsotericaCustomTile,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne}}}, // Custom Tile
    {kGuidEsotericaPopArtFill,
     {kNoMark, 0},
     false,
     4,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne}}}, // Pop Art Fill
    {kGuidEsotericaMaze,
     {kNoMark, 0},
     false,
     5,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_irregular_selection, kNotOne},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne}}}, // Maze
    {kGuidEsotericaPlaceElements,
     {kNoMark, 0},
     false,
     6,
     {{command_group_fpu_or_shared_session, kHolds},
      {command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_mask_channel_current, kNotOne},
      {command_group_groups_selected, kNotOne},
      {command_group_stored_dab, kNotOne}}}, // Place Elements
    {kGuidObjectsCreateDropShadow,
     {kNoMark, 0},
     false,
     6,
     {{command_group_layer_editable, kHolds},
      {command_group_several_selected, kNot},
      {command_group_pixel_layer_in_pixel_layer, kNot},
      {command_group_pixel_layer_with_children, kNot},
      {command_group_current_layer, kHolds},
      {command_group_text_layer, kNotOne}}}, // Create Drop Shadow
    {kGuidObjectsAlign, {kNoMark, 0}, false, 1, {{command_group_several_selected, kHolds}}}, // Align
    {kGuidCanvasSize,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kNotOne},
      {command_group_current_layer, kNot}}}, // Canvas Size
    {kGuidEsotericaMakeMosaic,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_current_layer, kNot}}}, // Make Mosaic
    {kGuidEsotericaMakeTesselation,
     {kNoMark, 0},
     false,
     2,
     {{command_group_layer_editable, kHolds}, {command_group_current_layer, kNot}}}, // Make Tesselation
    {kGuidCanvasClearImpasto,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_impasto_depth, kHolds}}}, // Clear Impasto
    {kGuidCanvasOutputPreviewOptions,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds},
      {command_group_output_preview_plugin, kHolds}}}, // Output Preview Options
    {kGuidSelectStrokeSelection,
     {kNoMark, 0},
     false,
     3,
     {{command_group_layer_editable, kHolds},
      {command_group_frisket_selected, kHolds},
      {command_group_selection_on_one_pixel_layer, kHolds}}}, // Stroke Selection
    {kGuidSelectConvertSelectionToPath,
     {kNoMark, 0},
     false,
     2,
     {{command_group_selection, kHolds},
      {command_group_no_frisket_selected, kHolds}}}, // Convert Selection to Path
    {kGuidSelectConvertSelectionToShape,
     {kNoMark, 0},
     false,
     2,
     {{command_group_selection, kHolds},
      {command_group_new_document_mode, kNotOne}}}, // Convert Selection to Shape
    {kGuidSelectSaveSelection,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_selection, kHolds}}}, // Save Selection
    {kGuidMasksDeleteMask,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_mask_channel_current, kHolds},
      {command_group_transparency_channel_current, kNotOne}}}, // Delete Mask
    {kGuidNozzlesMakeNozzleFromGroup,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_in_session, kNot},
      {command_group_document_has_layers, kHolds},
      {command_group_groups_selected, kNotOne}}}, // Make Nozzle From Group
    {kGuidNozzlesMakeNozzleFromMovie,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Make Nozzle From Movie
    {kGuidMovieAddFrames,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Add Frames
    {kGuidMovieDeleteFrames,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Delete Frames
    {kGuidMovieEraseFrames,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Erase Frames
    {kGuidMovieGoToFrame,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Go To Frame
    {kGuidMovieInsertMovie,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Insert Movie
    {kGuidMovieApplyScriptToMovie,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Apply Script To Movie
    {kGuidMovieSetGrainPosition,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Set Grain Position
    {kGuidMovieSetMovieCloneSource,
     {kNoMark, 0},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Set Movie Clone Source
    {kGuidPatternsMakeFractalPattern,
     {kNoMark, 0},
     false,
     1,
     {{command_group_new_document_mode, kNot}}}, // Make Fractal Pattern
    {kGuidPatternsCheckOutPattern,
     {kNoMark, 0},
     false,
     1,
     {{command_group_new_document_mode, kNot}}}, // Check Out Pattern
    {kGuidPatternsAddImageToLibrary,
     {kNoMark, 0},
     false,
     1,
     {{command_group_wrap_around, kHolds}}}, // Add Image To Library
    {kGuidMovieClearNewFrames,
     {kMarkUnlessNoVerdict, command_group_clear_new_frames},
     false,
     3,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot}}}, // Toggle Clear New Frames
    {kGuidMovieApplyBrushStrokeToMovie,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_frame_stack, kHolds},
      {command_group_in_session, kNot},
      {command_group_kept_stroke, kHolds}}}, // Apply Brush Stroke To Movie
    {kGuidMasksMaskAttributes,
     {kNoMark, 0},
     false,
     4,
     {{command_group_document, kHolds},
      {command_group_mask_channels, kHolds},
      {command_group_mask_channel_current, kHolds},
      {command_group_transparency_channel_current, kNotOne}}}, // Mask Attributes
    {kGuidBrushesUseCloneColor,
     {kMarkWhen, command_group_use_clone_color},
     false,
     0,
     {}}, // Toggle Use Clone Color
    {kGuidToggleAutoBuildBrush,
     {kMarkWhen, command_group_auto_build_brush},
     false,
     0,
     {}}, // Toggle Auto Build Brush
    {kGuidStrokesUseStrokeData,
     {kMarkWhen, command_group_use_stroke_data},
     false,
     0,
     {}},                                                                            // Toggle Use Stroke Data
    {kGuidInfoActual, {kMarkValue, command_group_info_actual}, true, 0, {}},         // Info Actual
    {kGuidInfoPercentage, {kMarkValue, command_group_info_percentage}, true, 0, {}}, // Info Percentage
    {kGuidInfoHex, {kMarkValue, command_group_info_hex}, true, 0, {}},               // Info Hex
    {kGuidInfoCanvasPreview,
     {kMarkValue, command_group_info_canvas_preview},
     true,
     0,
     {}}, // Info Canvas Preview
    {kGuidInfoLayoutPreview,
     {kMarkValue, command_group_info_layout_preview},
     true,
     0,
     {}},                                                                              // Info Layout Preview
    {kGuidColorSetsShowGrid, {kMarkValue, command_group_color_set_grid}, true, 0, {}}, // Show Grid
    {kGuidColorSetsDisplayName, {kMarkValue, command_group_color_set_names}, true, 0, {}}, // Display Name
    // Rules that also give the item a text.
    {kGuidLayersDisplayLayerMarquee,
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}},
     display_floater_marquee_item_text}, // Toggle Display Floater Marquee
    {kGuidSelectShapeMarquee,
     {kNoMark, 0},
     false,
     2,
     {{command_group_document, kHolds}, {command_group_any_shape, kHolds}},
     shape_menu_item_text}, // Toggle Shape Marquee
    {kGuidCanvasTracingPaper,
     {kNoMark, 0},
     true,
     1,
     {{command_group_tracing_paper, kHolds}},
     tracing_paper_item_text}, // Canvas Toggle Tracing Paper
    {kGuidViewShowGrid, {kNoMark, 0}, true, 1, {{command_group_document, kHolds}}, grid_item_text}, // Toggle
                                                                                                    // Grid
    {kGuidViewShowGuides,
     {kNoMark, 0},
     true,
     1,
     {{command_group_guides_made, kHolds}},
     guides_item_text}, // Toggle Guides
    {kGuidViewShowRulers,
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     rulers_item_text}, // Toggle Rulers
    {kGuidSelectSelectionMarquee,
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     selection_marquee_item_text}, // Toggle Selection Marquee
    {kGuidViewVanishingPointGuides,
     {kNoMark, 0},
     true,
     1,
     {{command_group_document, kHolds}},
     perspective_grid_item_text}, // Toggle Perspective Grid
    {kGuidLayersLayerLock,
     {kNoMark, 0},
     false,
     1,
     {{command_group_current_layer, kHolds}},
     floater_lock_text,
     kTextWhenEnabled}, // Toggle Floater Lock
    {kGuidCanvasShowAnnotations,
     {kNoMark, 0},
     false,
     1,
     {{command_group_document, kHolds}},
     annotations_item_text}, // Toggle Annotations
    {kGuidLayerMaskEnableLayerMask,
     {kNoMark, 0},
     false,
     1,
     {{command_group_no_layer_mask, kNot}},
     layer_mask_enable_text},                                                         // Layer Mask Enable
    {kGuidWindowHidePalettes, {kNoMark, 0}, true, 0, {}, floating_windows_menu_text}, // Toggle Palettes
    {kGuidWindowToolbox, {kNoMark, 0}, true, 0, {}, tools_palette_item_text},         // Toggle Tools Palette
    {kGuidWindowPropertyBar, {kNoMark, 0}, true, 0, {}, controls_palette_item_text},  // Toggle Controls
                                                                                      // Palette
    {kGuidWindowBrushSelector, {kNoMark, 0}, true, 0, {}, brushes_palette_item_text}, // Toggle Brushes
                                                                                      // Palette
    {kGuidColorHSVRGBSquare, {kNoMark, 0}, true, 0, {}, hsv_square_item_text},        // Toggle HSV
                                                                                      // RGB Square
    {kGuidCanvasShowImpasto, {kNoMark, 0}, true, 0, {}, impasto_item_text},           // Canvas Toggle
                                                                                      // Impasto
    {kGuidInfoColorInfoHSV, {kNoMark, 0}, true, 0, {}, color_info_item_text},         // Toggle Color
                                                                                      // Info HSV
    {kGuidBrushesBrushLab, {kNoMark, 0}, true, 0, {}, brush_lab_text},                // Brush Lab
    {kGuidScriptsRecordScript, {kNoMark, 0}, true, 0, {}, script_recording_text},
    // The program has no selection or image list views, and the tracker list's control gives no item
    // text: these items take only the common frame.
    {kGuidSelectionsList, {kNoMark, 0}, true, 0, {}},          // Selection List Mode
    {kGuidSelectionsThumbnails, {kNoMark, 0}, true, 0, {}},    // Selection Thumb Mode
    {kGuidImagesList, {kNoMark, 0}, true, 0, {}},              // Image List Mode
    {kGuidImagesThumbnails, {kNoMark, 0}, true, 0, {}},        // Image Thumb Mode
    {kGuidBrushTrackerVariantLock, {kNoMark, 0}, true, 0, {}}, // Tracker Lock Selected
};

struct palette_toggle_row {
    const char* guid;
    int16_t palette_number;
};

// The palette each show/hide item names.
constexpr palette_toggle_row kPaletteToggles[] = {
    {kGuidColorPalettesColorWheel, 124},           // Toggle Color Wheel
    {kGuidColorPalettesMixer, 125},                // Toggle Mixer
    {kGuidColorPalettesSwatches, 126},             // Toggle Swatches
    {kGuidColorPalettesColorInfo, 127},            // Toggle Color Info
    {kGuidColorPalettesColorSets, 128},            //
    {kGuidColorPalettesColorSchemes, 129},         //
    {kGuidBrushControlPalettesBrushControls, 130}, //
    {kGuidBrushControlPalettesGeneral, 131},       //
    {kGuidBrushControlPalettesSize, 132},          //
    {kGuidBrushControlPalettesSpacing, 133},       //
    {kGuidBrushControlPalettesAngle, 134},         //
    {kGuidBrushControlPalettesBristle, 135},       //
    {kGuidBrushControlPalettesWell, 136},          //
    {kGuidBrushControlPalettesRake, 137},          //
    {kGuidBrushControlPalettesRandom, 138},        //
    {kGuidBrushControlPalettesMouse, 139},         //
    {kGuidBrushControlPalettesCloning, 140},       //
    {kGuidBrushControlPalettesImpasto, 141},       //
    {kGuidBrushControlPalettesWater, 142},         //
    {kGuidBrushControlPalettesLiquidInk, 143},     //
    {kGuidBrushControlPalettesArtistsOils, 144},   //
    {kGuidColorPalettesColorVariability, 145},     // Toggle Color Variability
    {kGuidColorPalettesColorExpression, 146},      // Toggle Color Expression
    {kGuidWindowLayers, 147},                      // Toggle Layers
    {kGuidWindowChannels, 148},                    // Toggle Channels
    {kGuidWindowInfo, 149},                        // Toggle Info
    {kGuidWindowBrushTracker, 150},                // Toggle Tracker Palette
    {kGuidLibraryPalettesPapers, 151},             // Toggle Papers
    {kGuidLibraryPalettesGradients, 152},          // Toggle Gradients
    {kGuidLibraryPalettesPatterns, 153},           // Toggle Patterns
    {kGuidLibraryPalettesWeaves, 154},             // Toggle Weaves
    {kGuidLibraryPalettesImages, 155},             // Toggle Image Portfolio
    {kGuidLibraryPalettesSelections, 156},         // Toggle Selection Portfolio
    {kGuidWindowText, 157},                        // Toggle Text
    {kGuidWindowScripts, 158},                     // Toggle Scripts
    {kGuidWindowUnderpainting, 159},               // Toggle Underpainting
    {kGuidWindowAutoPaintingOptions, 160},         //
    {kGuidWindowQuickGuide, 161},                  // Toggle Quick Guide
    {kGuidWindowAutoPainting, 162},                // Toggle Auto-Painting
};

bool term_holds(rule_term term, int16_t answer) {
    switch (term.test) {
    case kHolds:
        return answer != 0;
    case kNot:
        return answer == 0;
    case kNotOne:
        return answer != 1;
    case kIsOne:
        return answer == 1;
    }
    return false;
}

const condition_rule* rule_of(const std::string& guid) {
    for (const condition_rule& rule : kConditionRules)
        if (guid == rule.guid) return &rule;
    return nullptr;
}

// Steps shared by every procedure: the default state, then whether the rule goes on (an inactive record
// stops, and so does the modal state unless the rule applies then too).
bool common_frame(menu_item_record* record, bool also_while_modal) {
    apply_menu_item_state(record);
    if (!record || !record->active) return false;
    return also_while_modal || !g_app.menus_modal;
}

void run_remembered_effect_state(menu_item_record* record, const std::string& remembered) {
    apply_menu_item_state(record);
    if (!record || !record->active) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const command_text_entry* text_entry = find_command_entry_by_guid(remembered);
    if (!text_entry) return;
    // A GUID the shortcut manager does not know has no record to hand on: the item keeps the default
    // state and its own text.
    const uint32_t reference = command_item_reference(find_command_by_guid(remembered));
    if (reference == 0) return;
    menu_item_record effect{record->active, record->menu_id, record->item, reference};
    update_command_by_guid(&effect);
    Str255 text{};
    get_indexed_pstring(text, static_cast<int16_t>(text_entry->string_list_id),
                        static_cast<int16_t>(text_entry->string_index));
    if (text[0] > 63) text[0] = 63; // the item's text buffer holds 63 characters
    if (text[0]) set_menu_item_text(menu, record->item, text);
    show_menu_item_shortcut(menu, record->item, guid_of_record(record));
}

} // namespace

void condition_rule_state(menu_item_record* record) {
    const condition_rule* rule = rule_of(guid_of_record(record));
    if (!common_frame(record, rule && rule->also_while_modal) || !rule) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    // Every condition of the rule is asked once, whatever the earlier answers.
    bool enabled = true;
    for (int i = 0; i < rule->term_count; ++i)
        enabled = term_holds(rule->terms[i], command_condition(rule->terms[i].group)) && enabled;
    const int16_t mark_answer = rule->mark.kind == kNoMark ? 0 : command_condition(rule->mark.group);
    if (rule->term_count > 0) {
        if (enabled)
            enable_menu_item(menu, record->item);
        else
            disable_menu_item(menu, record->item);
    }
    switch (rule->mark.kind) {
    case kNoMark:
        break;
    case kMarkWhen:
        check_menu_item(menu, record->item, mark_answer != 0 ? 1 : 0);
        break;
    case kMarkValue:
        check_menu_item(menu, record->item, static_cast<uint8_t>(mark_answer));
        break;
    case kMarkUnlessNoVerdict:
        if (mark_answer != kNoVerdict) check_menu_item(menu, record->item, mark_answer == 1 ? 1 : 0);
        break;
    }
    if (rule->text && (rule->text_when == kTextAlways || enabled)) {
        // The producer may write nothing: then the item keeps its text.
        Str255 text{};
        rule->text(text);
        if (text[0] > 63) text[0] = 63;
        if (text[0]) set_menu_item_text(menu, record->item, text);
    }
}

void tracker_mode_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    const std::string guid = guid_of_record(record);
    static constexpr struct {
        const char* guid;
        int16_t mode;
    } kModes[] = {
        {kGuidBrushTrackerList, 1},       // Tracker List Mode
        {kGuidBrushTrackerThumbnails, 2}, // Tracker Thumb Mode
        {kGuidBrushTrackerStrokeMode, 3}, // Tracker Stroke Mode
    };
    for (const auto& m : kModes)
        if (guid == m.guid)
            check_menu_item(get_menu_by_id(record->menu_id), record->item,
                            tracker_display_mode() == m.mode ? 1 : 0);
}

void function_keys_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (current_canvas && current_canvas->is_brush_lab)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void tracing_paper_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const int16_t document = command_condition(command_group_document);
    const int16_t tracing = command_condition(command_group_document_tracing_paper);
    const bool usable = clone_source_usable(nullptr);
    if (usable)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
    check_menu_item(menu, record->item, usable && (document == 0 || tracing == 1) ? 1 : 0);
}

void float_selection_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    const bool selection = command_condition(command_group_selection_on_one_pixel_layer) != 0;
    const picture* layer = current_canvas ? current_canvas->current_layer : nullptr;
    const bool wet =
        layer && (layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink);
    if (selection && !wet)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void clear_state(menu_item_record* record) {
    condition_rule_state(record);
    if (!record || !record->active || g_app.menus_modal) return;
    const canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    if (layer && layer->kind == picture_kind_text && layer->selected && current_tool_kind == tool_kind_text &&
        text_has_selection(as_text(layer)->block))
        enable_menu_item(get_menu_by_id(record->menu_id), record->item);
}

void select_parent_group_state(menu_item_record* record) {
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    const picture* parent = layer ? find_layer_parent(c, layer) : nullptr;
    if (parent && parent != c)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void iterative_save_state(menu_item_record* record) {
    if (record && record->active && !g_app.menus_modal && is_frame_stack_current()) {
        disable_menu_item(get_menu_by_id(record->menu_id), record->item);
        return;
    }
    // Otherwise as Save File: enabled when the document may be saved.
    if (!common_frame(record, false)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (command_condition(command_group_document_changed) != 0)
        enable_menu_item(menu, record->item);
    else
        disable_menu_item(menu, record->item);
}

void document_submenu_state(menu_item_record* record) {
    if (!record || !record->active || g_app.menus_modal) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (current_tool_kind == tool_kind_rubber_stamp)
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

void palette_toggle_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    const std::string guid = guid_of_record(record);
    for (const palette_toggle_row& row : kPaletteToggles) {
        if (guid != row.guid) continue;
        // The producer may write nothing: then the item keeps its text.
        unsigned char text[64] = {0};
        palette_toggle_item_text(row.palette_number, text);
        if (text[0] > 63) text[0] = 63;
        if (text[0]) set_menu_item_text(get_menu_by_id(record->menu_id), record->item, text);
        return;
    }
}

void last_effect_state(menu_item_record* record) {
    run_remembered_effect_state(record, last_effect_guid());
}

void second_last_effect_state(menu_item_record* record) {
    run_remembered_effect_state(record, second_last_effect_guid());
}

void delete_variant_state(menu_item_record* record) {
    if (!common_frame(record, true)) return;
    MenuHandle menu = get_menu_by_id(record->menu_id);
    if (variant_file_missing())
        disable_menu_item(menu, record->item);
    else
        enable_menu_item(menu, record->item);
}

namespace {
void mark_colours_layout(menu_item_record* record, int16_t layout) {
    if (!common_frame(record, true)) return;
    check_menu_item(get_menu_by_id(record->menu_id), record->item, colours_layout() == layout ? 1 : 0);
}
} // namespace

void standard_colors_state(menu_item_record* record) {
    mark_colours_layout(record, 0);
}

void compact_colors_state(menu_item_record* record) {
    mark_colours_layout(record, 1);
}
