// The GUID command catalogue, a row per entry of the program's GUID command table in table order: the
// test fails when rows and table differ. Each row says what choosing the command does with no document
// open and no tool in hand: it runs (with its change), its guard stops it, its handler does nothing, or it
// is refused because the subsystem that owns its work is not built yet (nothing changes). The closing note
// counts the outcomes.
#include <array>
#include <iostream>
#include <map>
#include <optional>

#include "AppShell/brush_engine_options.h"
#include "Base/general_prefs.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Commands/catalogue_tools_brushes.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Color/current_color_set.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_colors.h"
#include "Effects/effect_dialogs.h"
#include "Effects/grid_line_colors.h"
#include "Palettes/info_palette_modes.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/thumbnails.h"
#include "command_test_support.h"
#include "support/saved_globals.h"

namespace {

using namespace commandtest;

// runs: the command does its work; guarded: its guard stops it in this state; inert: an entry whose
// handler does nothing; refused: the owner of its work is not built yet.
enum class outcome { runs, guarded, inert, refused };

struct catalogue_row {
    const char* guid;
    int32_t command_id;
    outcome expected;
    // A run that ends the program is checked in a process of its own (startup_menus_test.cpp); one that
    // waits in a modal dialog or a file chooser for the user is left to the tests that answer it.
    bool in_own_process;
};

const catalogue_row kCatalogue[] = {
    {kGuidToolsBrush, kNoNamedCommand, outcome::runs, false},                   // 0
    {kGuidToolsRubberStamp, kNoNamedCommand, outcome::runs, false},             // 1
    {kGuidToolsCloner, kNoNamedCommand, outcome::runs, false},                  // 2
    {kGuidToolsEraser, kNoNamedCommand, outcome::runs, false},                  // 3
    {kGuidShapeEditTool, kNoNamedCommand, outcome::refused, false},             // 4
    {kGuidToolsCrop, kNoNamedCommand, outcome::refused, false},                 // 5
    {kGuidDocumentsNextDocument, kNoNamedCommand, outcome::guarded, false},     // 6
    {kGuidLayersDeleteLayer, 98, outcome::refused, false},                      // 7 Delete Floater
    {kGuidWindowHidePalettes, 574, outcome::runs, false},                       // 8 Toggle Palettes
    {kGuidDocumentsPreviousDocument, kNoNamedCommand, outcome::guarded, false}, // 9
    {kGuidBrushesAlignToPath, 725, outcome::runs, false},                       // 10 Toggle Align to Path
    {kGuidGradientsEditGrad, 123, outcome::inert, false},                       // 11 Edit Grad
    {kGuidTonalControlAdjustColors, 10, outcome::inert, false},                 // 12 Adjust Colors
    {kGuidTonalControlAdjustSelectedColors, 13, outcome::inert, false},         // 13 Adjust Selected Colors
    {kGuidTonalControlBrightnessContrast, 32, outcome::runs, false},            // 14 Brightness/Contrast
    {kGuidOrientationCommitTransform, 71, outcome::inert, false},               // 15 Commit Transform
    {kGuidSelectLoadSelection, 184, outcome::guarded, false},                   // 16 Load Selection
    {kGuidLayersDisplayLayerMarquee, 540, outcome::runs, false}, // 17 Toggle Display Floater Marquee
    {kGuidSelectInvertSelect, 170, outcome::refused, false},     // 18 Invert Select
    {kGuidTonalControlCorrectColors, 84, outcome::inert, false}, // 19 Correct Colors
    {kGuidReserved1, kNoNamedCommand, outcome::inert, false},    // 20
    {kGuidObjectsAutoMask, 24, outcome::inert, false},           // 21 Auto Mask
    {kGuidLayersSelectParentGroup, kNoNamedCommand, outcome::guarded, false}, // 22
    {kGuidCanvasPlayFrameStack, kNoNamedCommand, outcome::guarded, false},    // 23
    {kGuidCanvasResize, 271, outcome::guarded, false},                        // 24 Resize
    {kGuidSelectShapeMarquee, 585, outcome::guarded, false},                  // 25 Toggle Shape Marquee
    {kGuidColorAddCurrentColorToColorSet, 5, outcome::inert, false},      // 26 Add Current Color To Color Set
    {kGuidMasksClearMask, 58, outcome::guarded, false},                   // 27 Clear Mask
    {kGuidEditPaste, 241, outcome::refused, false},                       // 28 Paste Normal
    {kGuidEditPasteInPlace, 698, outcome::inert, false},                  // 29 Paste In Place
    {kGuidFileCloseAll, kNoNamedCommand, outcome::guarded, false},        // 30
    {kGuidLayersCollapseLayerGroup, 66, outcome::guarded, false},         // 31 Collapse Floater Group
    {kGuidBrushesUseCloneColor, 597, outcome::runs, false},               // 32 Toggle Use Clone Color
    {kGuidBrushesUsePickUpColor, 724, outcome::refused, false},           // 33 Toggle Use Pick-up Color
    {kGuidObjectsArtisticEffect, 23, outcome::runs, false},               // 34
    {kGuidLayersSelectAllLayers, 297, outcome::guarded, false},           // 35 Select All Floaters
    {kGuidSelectNone, kNoNamedCommand, outcome::guarded, false},          // 36
    {kGuidViewZoomIn, 622, outcome::guarded, false},                      // 37 Zoom In
    {kGuidViewZoomOut, 623, outcome::guarded, false},                     // 38 Zoom Out
    {kGuidViewZoomToFit, 624, outcome::guarded, false},                   // 39 Zoom To Fit Screen
    {kGuidViewSnapToGuides, 588, outcome::guarded, false},                // 40 Toggle Snap To Guides
    {kGuidEffectsLastEffect, 178, outcome::runs, false},                  // 41 Last Effect
    {kGuidNoOperation, kNoNamedCommand, outcome::inert, false},           // 42
    {kGuidToolsDropper, kNoNamedCommand, outcome::refused, false},        // 43
    {kGuidToolsRotatePage, kNoNamedCommand, outcome::refused, false},     // 44
    {kGuidToolsLayerAdjuster, kNoNamedCommand, outcome::refused, false},  // 45
    {kGuidToolsGrabber, kNoNamedCommand, outcome::refused, false},        // 46
    {kGuidToolsShapeSelection, kNoNamedCommand, outcome::refused, false}, // 47
    {kGuidReserved2, kNoNamedCommand, outcome::inert, false},             // 48
    {kGuidWindowMemoryInfo, kNoNamedCommand, outcome::runs, false},       // 49
    {kGuidReserved3, kNoNamedCommand, outcome::inert, false},             // 50
    {kGuidShapesJoinEndpoints, 177, outcome::guarded, false},               // 51 Join Endpoints
    {kGuidToolsPaintBucket, kNoNamedCommand, outcome::refused, false},    // 52
    {kGuidToolsLasso, kNoNamedCommand, outcome::refused, false},          // 53
    {kGuidToolsMagnifier, kNoNamedCommand, outcome::refused, false},      // 54
    {kGuidReserved4, kNoNamedCommand, outcome::inert, false},             // 55
    {kGuidReserved5, kNoNamedCommand, outcome::inert, false},             // 56
    {kGuidToolsOvalSelection, kNoNamedCommand, outcome::refused, false},  // 57
    {kGuidReserved6, kNoNamedCommand, outcome::inert, false},             // 58
    {kGuidReserved7, kNoNamedCommand, outcome::inert, false},             // 59
    {kGuidToolsRectangularSelection, kNoNamedCommand, outcome::refused, false}, // 60
    {kGuidToolsSelectionAdjuster, kNoNamedCommand, outcome::refused, false},    // 61
    {kGuidKeyModeOption, kNoNamedCommand, outcome::guarded, false},             // 62
    {kGuidToolsText, kNoNamedCommand, outcome::refused, false},                 // 63
    {kGuidToolsBrushNoStrokeMarker, kNoNamedCommand, outcome::runs, false},     // 64
    {kGuidReserved8, kNoNamedCommand, outcome::inert, false},                   // 65
    {kGuidReserved9, kNoNamedCommand, outcome::inert, false},                   // 66
    {kGuidColorSwapColors, 517, outcome::runs, false},                          // 67 Swap Colors
    {kGuidReserved10, kNoNamedCommand, outcome::inert, false},                  // 68
    {kGuidReserved11, kNoNamedCommand, outcome::inert, false},                  // 69
    {kGuidReserved12, kNoNamedCommand, outcome::inert, false},                  // 70
    {kGuidBuildBrush, 37, outcome::runs, false},                                // 71 Build Brush
    {kGuidFileNew, 218, outcome::refused, true},                                // 72 New File
    {kGuidBrushesBrushLab, 651, outcome::refused, false},                       // 73 Brush Lab
    {kGuidFlipToolKeyMode, kNoNamedCommand, outcome::runs, false},              // 74
    {kGuidCanvasTracingPaper, 594, outcome::guarded, false},                 // 75 Canvas Toggle Tracing Paper
    {kGuidFillClear, 56, outcome::guarded, false},                           // 76 Clear Current Canvas
    {kGuidFileClose, 63, outcome::guarded, false},                           // 77 Close
    {kGuidEditCopy, 80, outcome::refused, false},                            // 78 Copy
    {kGuidEditCut, 90, outcome::refused, false},                             // 79 Cut
    {kGuidSelectDeselect, 103, outcome::guarded, false},                     // 80 Deselect
    {kGuidCanvasDry, 117, outcome::guarded, false},                          // 81 Dry Canvas
    {kGuidShapesDuplicateShape, 121, outcome::guarded, false},               // 82 Duplicate Shape
    {kGuidTonalControlEqualize, 126, outcome::runs, false},                  // 83 Equalize
    {kGuidEditFade, 131, outcome::refused, false},                           // 84 Fade
    {kGuidFill, 134, outcome::runs, false},                                  // 85 Fill
    {kGuidPreferencesGeneral, 143, outcome::refused, false},                 // 86 General Prefs
    {kGuidLayersGroupLayers, 151, outcome::guarded, false},                  // 87 Group Floaters
    {kGuidLayersUngroupLayers, 610, outcome::guarded, false},                // 88 Ungroup Floaters
    {kGuidNozzlesLoadNozzle, 183, outcome::inert, false},                    // 89 Load Nozzle
    {kGuidTonalControlNegative, 213, outcome::inert, false},                 // 90 Negative
    {kGuidLayersNewLayer, 219, outcome::guarded, false},                     // 91 New Floater
    {kGuidFileOpen, 228, outcome::refused, true},                            // 92 Open File
    {kGuidFilePageSetup, 238, outcome::refused, false},                      // 93 Page Setup
    {kGuidFilePrint, 239, outcome::guarded, false},                          // 94 Print
    {kGuidEditRedo, 266, outcome::guarded, false},                           // 95 Redo
    {kGuidEditUndo, 608, outcome::guarded, false},                           // 96 Undo
    {kGuidSelectReselect, 269, outcome::guarded, false},                     // 97 Reselect
    {kGuidFileSave, 280, outcome::guarded, false},                           // 98 Save File
    {kGuidFileSaveAs, 281, outcome::guarded, false},                         // 99 Save As File
    {kGuidFileEditInPhotoProgram, kNoNamedCommand, outcome::guarded, false}, // 100
    {kGuidCloneSourceMenu, kNoNamedCommand, outcome::inert, false},          // 101
    {kGuidBrushesSaveVariant, 291, outcome::inert, false},                   // 102 Save Variant
    {kGuidSelectAll, 296, outcome::refused, false},                          // 103 Select All
    {kGuidShapesSetShapeAttributes, 462, outcome::guarded, false},           // 104 Set Shape Attributes
    {kGuidViewShowGrid, 557, outcome::refused, false},                       // 105 Toggle Grid
    {kGuidViewShowGuides, 558, outcome::guarded, false},                     // 106 Toggle Guides
    {kGuidViewShowRulers, 580, outcome::guarded, false},                     // 107 Toggle Rulers
    {kGuidViewScreenMode, 581, outcome::refused, false},                     // 108 Toggle Screen Mode
    {kGuidSelectSelectionMarquee, 583, outcome::inert, false},               // 109 Toggle Selection Marquee
    {kGuidColorPalettesColorWheel, 653, outcome::refused, false},            // 110 Toggle Color Wheel
    {kGuidColorPalettesMixer, 654, outcome::inert, false},                   // 111 Toggle Mixer
    {kGuidColorPalettesSwatches, 655, outcome::inert, false},                // 112 Toggle Swatches
    {kGuidWindowLayers, 659, outcome::refused, false},                       // 113 Toggle Layers
    {kGuidWindowUnderpainting, 736, outcome::refused, false},                // 114 Toggle Underpainting
    {kGuidWindowAutoPainting, 741, outcome::refused, false},                 // 115 Toggle Auto-Painting
    {kGuidWindowChannels, 660, outcome::guarded, false},                     // 116 Toggle Channels: no palettes
    {kGuidWindowInfo, 661, outcome::guarded, false},                         // 117 Toggle Info: no palettes
    {kGuidLibraryPalettesGradients, 663, outcome::inert, false},             // 118 Toggle Gradients
    {kGuidLibraryPalettesPatterns, 664, outcome::inert, false},              // 119 Toggle Patterns
    {kGuidWindowText, 668, outcome::inert, false},                           // 120 Toggle Text
    {kGuidWindowQuickGuide, 564, outcome::refused, false},                   // 121 Toggle Quick Guide
    {kGuidShapesAveragePoints, 28, outcome::guarded, false},                   // 122 Average Points
    {kGuidShapesMakeCompound, 185, outcome::guarded, false},                   // 123 Make Compound
    {kGuidShapesReleaseCompound, 267, outcome::guarded, false},                // 124 Release Compound
    {kGuidShapesSetDuplicateTransform, 385, outcome::inert, false},          // 125 Set Duplicate Transform
    {kGuidLayersConvertToLayer, 78, outcome::guarded, false},                // 126 Convert To Floater
    {kGuidSelectConvertToSelection, 79, outcome::guarded, false},            // 127 Convert To Selection
    {kGuidShapesBlend, 29, outcome::guarded, false},                         // 128 Blend
    {kGuidColorStandardColors, 510, outcome::runs, false},                   // 129 Standard Colors
    {kGuidColorCompactColors, 72, outcome::runs, false},                     // 130 Compact Colors
    {kGuidPapersCaptureTexture, 49, outcome::refused, false},                // 131 Capture Texture
    {kGuidPapersMakePaperTexture, 193, outcome::refused, false},             // 132 Make Paper Texture
    {kGuidPapersInvertPaper, 563, outcome::refused, false},                  // 133
    {kGuidMoversPaperMover, 240, outcome::inert, false},                     // 134 Paper Mover
    {kGuidPapersOpenLibrary, 231, outcome::refused, false},                  // 135 Open Paper Library
    {kGuidGradientsCaptureGrad, 47, outcome::refused, false},                // 136 Capture Grad
    {kGuidSurfaceControlExpressInImage, 129, outcome::refused, false},       // 137 Express In Image
    {kGuidGradientsSaveGrad, 284, outcome::inert, false},                    // 138 Save Grad
    {kGuidMoversGradientMover, 148, outcome::inert, false},                  // 139 Grad Mover
    {kGuidGradientsOpenLibrary, 229, outcome::refused, false},               // 140 Open Grad Library
    {kGuidViewVanishingPointGuides, 628, outcome::guarded, false},           // 141 Toggle Perspective Grid
    {kGuidWeavesGetWeaveColorSet, 144, outcome::refused, false},             // 142 Get Weave Color Set
    {kGuidWeavesPutColorSetInWeave, 260, outcome::refused, false},           // 143 Put Color Set In Weave
    {kGuidWeavesEditWeave, 125, outcome::refused, false},                    // 144 Edit Weave
    {kGuidWeavesSaveWeave, 292, outcome::refused, false},                    // 145 Save Weave
    {kGuidMoversWeaveMover, 615, outcome::inert, false},                     // 146 Weave Mover
    {kGuidWeavesOpenLibrary, 236, outcome::refused, false},                  // 147 Open Weaving Library
    {kGuidToggleAutoBuildBrush, 522, outcome::runs, false},                  // 148 Toggle Auto Build Brush
    {kGuidBrushesCaptureDab, 46, outcome::refused, false},                   // 149 Capture Brush
    {kGuidBrushesSaveBrush, 282, outcome::refused, false},                   // 150 Save Brush
    {kGuidBrushLibraryImportBrushLibrary, 161, outcome::refused, false},     // 151 Import Brush Library
    {kGuidWetLayersWetPaint, 617, outcome::inert, false},                    // 152 Wet Paint
    {kGuidWetLayersNewLiquidInkLayer, 220, outcome::inert, false},           // 153 New Liquid Ink Layer
    {kGuidThumbnailsNoThumbnails, 690, outcome::runs, false},                // 154 Thumbnail Mode Floaters No
    {kGuidThumbnailsSmallThumbnails, 691, outcome::runs, false},     // 155 Thumbnail Mode Floaters Small
    {kGuidThumbnailsMediumThumbnails, 692, outcome::runs, false},    // 156 Thumbnail Mode Floaters Medium
    {kGuidThumbnailsLargeThumbnails, 693, outcome::runs, false},     // 157 Thumbnail Mode Floaters Large
    {kGuidLayersDrop, 113, outcome::guarded, false},                 // 158 Drop
    {kGuidLayersDropAllLayers, 114, outcome::inert, false},          // 159 Drop All Floaters
    {kGuidLayersDeselectAllLayers, 104, outcome::guarded, false},    // 160 Deselect All Floaters
    {kGuidLayersLayerLock, 556, outcome::inert, false},              // 161 Toggle Floater Lock
    {kGuidLayersDropLayerWithMask, 115, outcome::inert, false},      // 162 Drop Floater With Mask
    {kGuidLayersLayerAttributes, 140, outcome::inert, false},        // 163 Floater Attributes
    {kGuidLayersPluginLayerOption, 253, outcome::guarded, false},    // 164 Plugin Floater Option
    {kGuidLayersConvertToDefaultLayer, 77, outcome::refused, false}, // 165 Convert To Default Layer
    {kGuidLayersRevertToOriginal, 275, outcome::refused, false},     // 166 Revert To Original
    {kGuidWetLayersLiftCanvasToWatercolorLayer, 179, outcome::inert,
     false}, // 167 Lift Canvas To Watercolor Layer
    {kGuidWetLayersWetEntireWatercolorLayer, 616, outcome::inert, false}, // 168 Wet Entire Watercolor Layer
    {kGuidWetLayersDryWatercolorLayer, 118, outcome::inert, false},       // 169 Dry Watercolor Layer
    {kGuidWetLayersDiffuseDigitalWatercolor, 719, outcome::guarded, false}, // 170 Diffuse Digital Watercolor
    {kGuidLayersConvertTextToShapes, 76, outcome::refused, false},        // 171 Convert Text To Shapes
    {kGuidScriptsPlaybackScript, 249, outcome::refused, true},            // 172 Playback Script
    {kGuidScriptsScriptOptions, 295, outcome::refused, true},             // 173 Script Options
    {kGuidScriptsNewScript, 223, outcome::refused, false},                // 174 New Script
    {kGuidScriptsOpenScript, 234, outcome::refused, false},               // 175 Open Script
    {kGuidScriptsCloseScript, 65, outcome::runs, false},                  // 176 Close Script
    {kGuidScriptsCutScriptListItem, 91, outcome::refused, false},         // 177 Cut Script List Item
    {kGuidScriptsCopyScriptListItem, 81, outcome::refused, false},        // 178 Copy Script List Item
    {kGuidScriptsPasteScriptListItem, 243, outcome::refused, false},      // 179 Paste Script List Item
    {kGuidScriptsClearScriptListItem, 60, outcome::refused, false},       // 180 Clear Script List Item
    {kGuidScriptsSelectAllScriptListItems, 298, outcome::refused, false}, // 181 Select All Script List Items
    {kGuidScriptsDeselectScriptListItem, 105, outcome::refused, false},   // 182 Deselect Script List Item
    {kGuidScriptsScriptMover, 294, outcome::inert, false},                // 183 Script Mover
    {kGuidBrushesSaveBuiltVariant, 283, outcome::inert, false},           // 184 Save Built Variant
    {kGuidBrushesDeleteVariant, 101, outcome::refused, false},            // 185 Delete Variant
    {kGuidBrushesCopyVariant, 83, outcome::refused, false},               // 186 Copy Variant
    {kGuidStrokesRecordStroke, 265, outcome::refused, false},             // 187 Record Stroke
    {kGuidStrokesPlaybackStroke, 576, outcome::inert, false},             // 188 Toggle Playback Stroke
    {kGuidStrokesAutoPlayback, 26, outcome::refused, false},              // 189 Auto Playback
    {kGuidStrokesSaveStroke, 289, outcome::refused, false},               // 190 Save Stroke
    {kGuidStrokesUseStrokeData, 598, outcome::runs, false},               // 191 Toggle Use Stroke Data
    {kGuidViewSnapToGrid, 587, outcome::inert, false},                    // 192 Toggle Snap To Grid
    {kGuidViewGridOptions, 149, outcome::inert, false},                   // 193 Grid Options
    {kGuidViewSnapToRulers, 589, outcome::guarded, false},                // 194 Toggle Snap To Rulers
    {kGuidViewRulerOptions, 278, outcome::inert, false},                  // 195 Ruler Options
    {kGuidCanvasShowAnnotations, 520, outcome::inert, false},             // 196 Toggle Annotations
    {kGuidCanvasAnnotate, 16, outcome::inert, false},                     // 197 Annotate
    {kGuidBrushesNewLook, 221, outcome::refused, false},                  // 198 New Look
    {kGuidMoversLookMover, 34, outcome::inert, false},                    // 199 Brush Look Mover
    {kGuidFilePlace, 248, outcome::refused, false},                       // 200 Place File
    {kGuidFileRevert, 274, outcome::guarded, false},                      // 201 Revert
    {kGuidFileGetInfo, 145, outcome::inert, false},                       // 202 Get Info
    {kGuidSelectWidenSelection, 618, outcome::inert, false},              // 203 Widen Selection
    {kGuidSelectContractSelection, 73, outcome::inert, false},            // 204 Contract Selection
    {kGuidSelectSmoothSelection, 507, outcome::inert, false},             // 205 Smooth Selection
    {kGuidSelectBorderSelection, 31, outcome::inert, false},              // 206 Border Selection
    {kGuidEditPasteIntoNewImage, 242, outcome::refused, false},           // 207 Paste In New Image
    {kGuidEditClear, 55, outcome::refused, false},                        // 208 Clear
    {kGuidInvokeCurrentPluginFloater, 174, outcome::guarded, false},      // 209 Invoke Current Plugin Floater
    {kGuidCommitPluginFloater, 70, outcome::guarded, false},              // 210 Commit Plugin Floater
    {kGuidPreferencesBrushTracking, 36, outcome::refused, false},         // 211 Brush Tracking Prefs
    {kGuidPreferencesFunctionKeys, 142, outcome::inert, false},           // 212 Function Keys
    {kGuidPreferencesSavePreferences, 643, outcome::inert, false},        // 213 Save Prefs
    {kGuidPreferencesPalettes, 645, outcome::inert, false},               // 214 Palettes Prefs
    {kGuidPreferencesMemoryScratch, 646, outcome::refused, false},        // 215 Memory Prefs
    {kGuidPreferencesWindows, 619, outcome::inert, false},                // 216 Windows Prefs
    {kGuidPreferencesUndo, 609, outcome::inert, false},                   // 217 Undo Prefs
    {kGuidPreferencesShapes, 497, outcome::inert, false},                 // 218 Shapes Prefs
    {kGuidPreferencesInternet, 168, outcome::inert, false},               // 219 Internet Prefs
    {kGuidLayersDuplicateLayer, 119, outcome::guarded, false},            // 220 Duplicate Layer: no document
    {kGuidLayersSendToBack, 206, outcome::inert, false},                  // 221 Move Floater To Back
    {kGuidLayersBringToFront, 207, outcome::inert, false},                // 222 Move Floater To Front
    {kGuidLayersSendBackward, 204, outcome::inert, false},                // 223 Move Floater Back One Layer
    {kGuidLayersBringForward, 205, outcome::inert, false},    // 224 Move Floater Forwards One Layer
    {kGuidLayerMaskNewLayerMask, 684, outcome::guarded, false}, // 225 Layer Mask New: no document
    {kGuidLayerMaskNewMaskFromTransparency, 685, outcome::guarded,
     false},                                                         // 226 Layer Mask New From Transparency
    {kGuidLayerMaskEnableLayerMask, 686, outcome::guarded, false},   // 227 Layer Mask Enable
    {kGuidLayerMaskApplyLayerMask, 687, outcome::guarded, false},    // 228 Layer Mask Apply
    {kGuidLayerMaskDeleteLayerMask, 688, outcome::guarded, false},   // 229 Layer Mask Delete
    {kGuidOrientationRotate, 277, outcome::runs, false},             // 230 Rotate
    {kGuidOrientationScale, 293, outcome::runs, false},              // 231 Scale
    {kGuidOrientationDistort, 107, outcome::inert, false},           // 232 Distort
    {kGuidOrientationFlipHorizontal, 136, outcome::runs, false},     // 233 Flip Horizontal
    {kGuidOrientationFlipVertical, 137, outcome::runs, false},       // 234 Flip Vertical
    {kGuidOrientationFreeTransform, 141, outcome::inert, false},     // 235 Free Transform
    {kGuidOrientationSetTransform, 484, outcome::inert, false},      // 236 Set Transform
    {kGuidTonalControlPosterize, 256, outcome::inert, false},        // 237 Posterize
    {kGuidTonalControlVideoLegalColors, 613, outcome::inert, false}, // 238 Video Legal Colors
    {kGuidTonalControlPosterizeUsingColorSet, 257, outcome::inert, false}, // 239 Posterize Using Color Set
    {kGuidSurfaceControlApplyLighting, 18, outcome::runs, false},          // 240 Apply Lighting
    {kGuidSurfaceControlApplyScreen, 20, outcome::inert, false},           // 241 Apply Screen
    {kGuidSurfaceControlApplySurfaceTexture, 22, outcome::runs, false},    // 242 Apply Surface Texture
    {kGuidApplyQuickClone, 738, outcome::refused, false},                  // 243 Apply Quick Clone
    {kGuidResetUnderpainting, 739, outcome::refused, false},               // 244 Reset Underpainting
    {kGuidApplyUnderpainting, 740, outcome::refused, false},               // 245 Apply Underpainting
    {kGuidTonalControlColorOverlay, 68, outcome::inert, false},            // 246 Color Overlay
    {kGuidSurfaceControlDyeConcentration, 122, outcome::inert, false},     // 247 Dye Concentration
    {kGuidSurfaceControlExpressTexture, 130, outcome::runs, false},        // 248 Express Texture
    {kGuidSurfaceControlImageWarp, 159, outcome::inert, false},            // 249 Image Warp
    {kGuidMoreHelp, 261, outcome::refused, false},                         // 250 More Help
    {kGuidSurfaceControlQuickWarp, 262, outcome::inert, false},            // 251 Quick Warp
    {kGuidSurfaceControlWoodcut, 620, outcome::runs, false},               // 252 Woodcut
    {kGuidSurfaceControlDistress, 108, outcome::inert, false},             // 253 Distress
    {kGuidTonalControlSpotColor, 509, outcome::inert, false},              // 254 Spot Color
    {kGuidSurfaceControlSketch, 644, outcome::runs, false},                // 255 Sketch
    {kGuidFocusCameraMotionBlur, 39, outcome::inert, false},               // 256 Camera Motion Blur
    {kGuidFocusDepthOfField, 102, outcome::inert, false},                  // 257 Depth Of Field
    {kGuidFocusGlassDistortion, 147, outcome::inert, false},               // 258 Glass Distortion
    {kGuidFocusMotionBlur, 203, outcome::inert, false},                    // 259 Motion Blur
    {kGuidFocusSharpen, 498, outcome::runs, false},                        // 260 Sharpen
    {kGuidFocusSoften, 508, outcome::runs, false},                         // 261 Soften
    {kGuidFocusSuperSoften, 516, outcome::inert, false},                   // 262 Super Soften
    {kGuidFocusZoomBlur, 621, outcome::inert, false},                      // 263 Zoom Blur
    {kGuidEsotericaApplyMarbling, 19, outcome::inert, false},              // 264 Apply Marbling
    {kGuidEsotericaAutoBrushwork, 27, outcome::runs, false},               // 265 Auto Brushwork
    {kGuidEsotericaBlobs, 30, outcome::inert, false},                      // 266 Blobs
    {kGuidEsotericaCustomTile, 87, outcome::inert, false},                 // 267 Custom Tile
    {kGuidEsotericaGridPaper, 150, outcome::inert, false},                 // 268 Grid Paper
    {kGuidEsotericaGrowth, 153, outcome::inert, false},                    // 269 Growth
    {kGuidEsotericaHighpass, 158, outcome::inert, false},                  // 270 Highpass
    {kGuidEsotericaMaze, 198, outcome::inert, false},                      // 271 Maze
    {kGuidEsotericaPlaceElements, 247, outcome::inert, false},             // 272 Place Elements
    {kGuidEsotericaPopArtFill, 255, outcome::inert, false},                // 273 Pop Art Fill
    {kGuidObjectsCreateDropShadow, 85, outcome::inert, false},             // 274 Create Drop Shadow
    {kGuidObjectsAlign, 14, outcome::guarded, false},                        // 275 Align
    {kGuidCanvasSize, 45, outcome::refused, false},                        // 276 Canvas Size
    {kGuidEsotericaMakeMosaic, 190, outcome::inert, false},                // 277 Make Mosaic
    {kGuidEsotericaMakeTesselation, 196, outcome::inert, false},           // 278 Make Tesselation
    {kGuidCanvasSurfaceLighting, 160, outcome::inert, false},              // 279 Impasto Lighting
    {kGuidCanvasClearImpasto, 57, outcome::inert, false},                  // 280 Clear Impasto
    {kGuidCanvasTracingPaperCanvas, 602, outcome::guarded, false},         // 281 Tracing Paper
    {kGuidCanvasSetPaperColor, 446, outcome::guarded, false},              // 282 Set Paper Color
    {kGuidCanvasOutputPreviewOptions, 237, outcome::inert, false},         // 283 Output Preview Options
    {kGuidSelectFloat, 138, outcome::refused, false},                      // 284 Float
    {kGuidSelectStrokeSelection, 514, outcome::inert, false},              // 285 Stroke Selection
    {kGuidSelectFeatherSelect, 133, outcome::refused, false},              // 286 Feather Select
    {kGuidSelectAutoSelect, 25, outcome::inert, false},                    // 287 Auto Select
    {kGuidSelectColorSelect, 69, outcome::inert, false},                   // 288 Color Select
    {kGuidSelectConvertSelectionToPath, 74, outcome::guarded, false},      // 289 Convert Selection to Path
    {kGuidSelectConvertSelectionToShape, 75, outcome::guarded, false},     // 290 Convert Selection to Shape
    {kGuidSelectSaveSelection, 288, outcome::guarded, false},              // 291 Save Selection
    {kGuidMasksNewMask, 222, outcome::guarded, false},                     // 292 New Mask
    {kGuidMasksColorMask, 67, outcome::refused, false},                    // 293 Color Mask
    {kGuidMasksDuplicateMask, 120, outcome::guarded, false},               // 294 Duplicate Mask
    {kGuidMasksDeleteMask, 100, outcome::guarded, false},                  // 295 Delete Mask
    {kGuidMasksInvertMask, 169, outcome::guarded, false},                  // 296 Invert Mask
    {kGuidMasksFeatherMask, 132, outcome::refused, false},                 // 297 Feather Mask
    {kGuidLayerMaskAttributes, 689, outcome::guarded, false},              // 298 Layer Mask Attributes
    {kGuidChannelsNoThumbnails, 694, outcome::runs, false},                // 299 Thumbnail Mode Masks No
    {kGuidChannelsSmallThumbnails, 695, outcome::runs, false},             // 300 Thumbnail Mode Masks Small
    {kGuidChannelsMediumThumbnails, 696, outcome::runs, false},            // 301 Thumbnail Mode Masks Medium
    {kGuidChannelsLargeThumbnails, 697, outcome::runs, false},             // 302 Thumbnail Mode Masks Large
    {kGuidNozzlesMakeNozzleFromGroup, 191, outcome::guarded, false},       // 303 Make Nozzle From Group
    {kGuidNozzlesMakeNozzleFromMovie, 192, outcome::refused, false},       // 304 Make Nozzle From Movie
    {kGuidNozzlesAddNozzleToLibrary, 8, outcome::refused, false},          // 305 Add Nozzle To Library
    {kGuidNozzlesCheckOutNozzle, 51, outcome::refused, false},             // 306 Check Out Nozzle
    {kGuidMoversNozzleMover, 224, outcome::inert, false},                  // 307 Nozzle Mover
    {kGuidNozzlesSetNozzleScale, 433, outcome::refused, false},            // 308 Set Nozzle Scale
    {kGuidPatternsCapturePattern, 48, outcome::refused, false},            // 309 Capture Pattern
    {kGuidPatternsDefinePattern, 96, outcome::refused, false},             // 310 Define Pattern
    {kGuidPatternsMakeFractalPattern, 186, outcome::refused, false},       // 311 Make Fractal Pattern
    {kGuidPatternsAddImageToLibrary, 7, outcome::refused, false},          // 312 Add Image To Library
    {kGuidPatternsCheckOutPattern, 52, outcome::refused, false},           // 313 Check Out Pattern
    {kGuidMoversPatternMover, 245, outcome::inert, false},                 // 314 Pattern Mover
    {kGuidPatternsOpenLibrary, 232, outcome::refused, false},              // 315 Open Pattern Library
    {kGuidMovieAddFrames, 6, outcome::inert, false},                       // 316 Add Frames
    {kGuidMovieDeleteFrames, 99, outcome::inert, false},                   // 317 Delete Frames
    {kGuidMovieEraseFrames, 127, outcome::inert, false},                   // 318 Erase Frames
    {kGuidMovieGoToFrame, 146, outcome::inert, false},                     // 319 Go To Frame
    {kGuidMovieClearNewFrames, 528, outcome::inert, false},                // 320 Toggle Clear New Frames
    {kGuidMovieInsertMovie, 166, outcome::inert, false},                   // 321 Insert Movie
    {kGuidMovieApplyScriptToMovie, 21, outcome::inert, false},             // 322 Apply Script To Movie
    {kGuidMovieApplyBrushStrokeToMovie, 17, outcome::inert, false},        // 323 Apply Brush Stroke To Movie
    {kGuidMovieSetGrainPosition, 409, outcome::inert, false},              // 324 Set Grain Position
    {kGuidMovieSetMovieCloneSource, 427, outcome::inert, false},           // 325 Set Movie Clone Source
    {kGuidWindowToolbox, 593, outcome::guarded, false},                    // 326 Toggle Tools Palette
    {kGuidWindowPropertyBar, 533, outcome::guarded, false},                // 327 Toggle Controls Palette
    {kGuidWindowBrushSelector, 526, outcome::guarded, false},              // 328 Toggle Brushes Palette
    {kGuidColorPalettesColorInfo, 656, outcome::inert, false},             // 329 Toggle Color Info
    {kGuidColorPalettesColorSets, kNoNamedCommand, outcome::refused, false},            // 330
    {kGuidColorPalettesColorSchemes, kNoNamedCommand, outcome::refused, false},         // 331
    {kGuidBrushControlPalettesBrushControls, kNoNamedCommand, outcome::guarded, false}, // 332 no palettes
    {kGuidBrushControlPalettesGeneral, kNoNamedCommand, outcome::guarded, false},       // 333 no palettes
    {kGuidBrushControlPalettesSize, kNoNamedCommand, outcome::guarded, false},          // 334 no palettes
    {kGuidBrushControlPalettesSpacing, kNoNamedCommand, outcome::guarded, false},       // 335 no palettes
    {kGuidBrushControlPalettesAngle, kNoNamedCommand, outcome::guarded, false},         // 336 no palettes
    {kGuidBrushControlPalettesBristle, kNoNamedCommand, outcome::guarded, false},       // 337 no palettes
    {kGuidBrushControlPalettesWell, kNoNamedCommand, outcome::guarded, false},          // 338 no palettes
    {kGuidBrushControlPalettesRake, kNoNamedCommand, outcome::guarded, false},          // 339 no palettes
    {kGuidBrushControlPalettesRandom, kNoNamedCommand, outcome::guarded, false},        // 340 no palettes
    {kGuidBrushControlPalettesMouse, kNoNamedCommand, outcome::guarded, false},         // 341 no palettes
    {kGuidBrushControlPalettesCloning, kNoNamedCommand, outcome::guarded, false},       // 342 no palettes
    {kGuidBrushControlPalettesImpasto, kNoNamedCommand, outcome::guarded, false},       // 343 no palettes
    {kGuidBrushControlPalettesWater, kNoNamedCommand, outcome::guarded, false},         // 344 no palettes
    {kGuidBrushControlPalettesLiquidInk, kNoNamedCommand, outcome::guarded, false},     // 345 no palettes
    {kGuidBrushControlPalettesArtistsOils, kNoNamedCommand, outcome::guarded, false},   // 346 no palettes
    {kGuidColorPalettesColorVariability, 657, outcome::inert, false},       // 347 Toggle Color Variability
    {kGuidColorPalettesColorExpression, 658, outcome::inert, false},        // 348 Toggle Color Expression
    {kGuidLibraryPalettesPapers, 662, outcome::inert, false},               // 349 Toggle Papers
    {kGuidLibraryPalettesWeaves, 665, outcome::inert, false},               // 350 Toggle Weaves
    {kGuidLibraryPalettesImages, 666, outcome::inert, false},               // 351 Toggle Image Portfolio
    {kGuidLibraryPalettesSelections, 667, outcome::guarded, false},         // 352 Toggle Selection Portfolio: no palettes
    {kGuidWindowScripts, 669, outcome::refused, false},                     // 353 Toggle Scripts
    {kGuidWindowBrushTracker, 652, outcome::inert, false},                  // 354 Toggle Tracker Palette
    {kGuidWindowAutoPaintingOptions, 728, outcome::refused, false},         // 355
    {kGuidFileClone, 61, outcome::refused, false},                          // 356 Clone
    {kGuidFileQuickClone, 62, outcome::refused, false},                     // 357
    {kGuidAcquire, 607, outcome::refused, false},                           // 358 TWAIN Acquire
    {kGuidAcquireSelectSource, 299, outcome::refused, false},               // 359 Select TWAIN Source
    {kGuidWindowsPrefs, 619, outcome::inert, false},                        // 360 Windows Prefs
    {kGuidCustomPaletteOrganizer, 86, outcome::inert, false},               // 361 Custom Palette Organizer
    {kGuidWindowTearOffMenu, 518, outcome::refused, false},                 // 362 Tear Off Menu
    {kGuidArrangePalettesSaveLayout, 287, outcome::inert, false},           // 363 Save Palette Layout
    {kGuidArrangePalettesDeleteLayout, 268, outcome::inert, false},         // 364 Remove Palette Layout
    {kGuidCleanUpPalettes, 54, outcome::guarded, false},                    // 365 Clean Up Palettes
    {kGuidOpenScriptLibrary, 235, outcome::refused, true},                  // 366 Open Script Library
    {kGuidMoversPathMover, 244, outcome::inert, false},                     // 367 Path Mover
    {kGuidSelectionsOpenLibrary, 709, outcome::refused, false},             // 368 Open Selection Library
    {kGuidColorHSVRGBSquare, 559, outcome::inert, false},                   // 369 Toggle HSV RGB Square
    {kGuidScriptsRecordScript, 264, outcome::runs, true},                   // 370 (tests/Acceptance)
    {kGuidBrushLibraryRestoreDefaultVariant, 272, outcome::refused, false}, // 371 Restore Default Variant
    {kGuidEffects2ndLastEffect, 2, outcome::runs, false},                   // 372 2nd Last Effect
    {kGuidMoversLayerMover, 139, outcome::inert, false},                    // 373 Floater Mover
    {kGuidImagesOpenLibrary, 710, outcome::refused, false},                 // 374 Open Image Library
    {kGuidBrushTrackerClearSelected, 604, outcome::inert, false},           // 375 Tracker Clear Selected
    {kGuidBrushTrackerClearAll, 603, outcome::inert, false},                // 376 Tracker Clear All
    {kGuidBrushTrackerSaveVariant, 605, outcome::inert, false},             // 377 Tracker Save Variant
    {kGuidColorSetsNewEmptySwatchSet, 217, outcome::inert, false}, // 378 New Color Set / New Empty Swatch Set
    {kGuidColorSetsMakeImageColorSet, 187, outcome::inert,
     false}, // 379 New Swatch Set from Image / Make Image Color Set
    {kGuidColorSetsMakeLayerColorSet, 188, outcome::inert,
     false}, // 380 New Swatch Set from Layer / Make Layer Color Set
    {kGuidColorSetsMakeSelectionColorSet, 195, outcome::inert,
     false}, // 381 New Swatch Set from Selection / Make Selection Color Set
    {kGuidMixerNewSwatchSetFromMixer, 189, outcome::refused, false}, // 382 New Swatch Set from Mixer
    {kGuidColorSetsOpenSwatchSet, 227, outcome::refused, false},   // 383 Open Color Set / Open Swatch Set...
    {kGuidColorSetsAppendSwatchSet, 722, outcome::refused, false}, // 384 Append Swatch Set...
    {kGuidColorSetsSaveSwatchSet, 290, outcome::refused, false},   // 385 Save Swatch Set...
    {kGuidLaunchGradients, 714, outcome::inert, false},            // 386 Launch Gradients
    {kGuidLaunchPapers, 715, outcome::inert, false},               // 387 Launch Papers
    {kGuidLaunchPatterns, 716, outcome::inert, false},             // 388 Launch Patterns
    {kGuidLaunchWeaves, 717, outcome::inert, false},               // 389 Launch Weaves
    {kGuidOpenBrushLooksLibrary, 226, outcome::refused, false},    // 390 Open Brush Looks Library
    {kGuidOpenNozzleLibrary, 230, outcome::refused, false},        // 391 Open Nozzle Library
    {kGuidInfoActual, 670, outcome::runs, false},                  // 392 Info Actual
    {kGuidInfoPercentage, 671, outcome::runs, false},              // 393 Info Percentage
    {kGuidInfoHex, 672, outcome::runs, false},                     // 394 Info Hex
    {kGuidInfoCanvasPreview, 699, outcome::runs, false},           // 395 Info Canvas Preview
    {kGuidInfoLayoutPreview, 700, outcome::runs, false},           // 396 Info Layout Preview
    {kGuidBrushLibraryOpenBrushLibrary, 225, outcome::refused, false}, // 397 Open Brush Library
    {kGuidBrushLibraryRestoreAllDefaultVariants, 273, outcome::refused,
     false},                                                // 398 Restore All Default Variants
    {kGuidCanvasShowImpasto, 560, outcome::guarded, false}, // 399 Canvas Toggle Impasto
    {kGuidCanvasDocumentPreview, kNoNamedCommand, outcome::refused, false}, // 400
    {kGuidMixerAddSwatchToColorSet, 9, outcome::refused, false},            // 401 Add Swatch to Color Set...
    {kGuidMixerLoadMixerColors, 180, outcome::refused, false},              // 402 Load Mixer Colors...
    {kGuidMixerSaveMixerColors, 285, outcome::refused, false},              // 403 Save Mixer Colors...
    {kGuidMixerToolOption, 515, outcome::refused, false},                   // 404
    {kGuidMixerResetMixerColors, 270, outcome::refused, false},             // 405 Reset Mixer Colors
    {kGuidMixerOpenScratchPad, 181, outcome::refused, false},               // 406 Open Scratch Pad...
    {kGuidMixerSaveScratchPad, 286, outcome::refused, false},               // 407 Save Scratch Pad...
    {kGuidMixerClearScratchPad, 199, outcome::refused, false}, // 408 Mixer Palette Clear / Clear Scratch Pad
    {kGuidMixerChangeMixerBackground, 50, outcome::refused, false}, // 409 Change Mixer Background...
    {kGuidColorSetsShowGrid, 53, outcome::runs, false},             // 410 Show Grid
    {kGuidColorSetsDisplayName, 106, outcome::runs, false},         // 411 Display Name
    {kGuidColorSetsFindSwatch, 135, outcome::refused, false},       // 412 Find Color / Find Swatch...
    {kGuidColorSetsSaved, 356, outcome::refused, false},            // 413 Saved
    {kGuidColorSetsHLS, 354, outcome::refused, false},              // 414 HLS
    {kGuidColorSetsLHS, 355, outcome::refused, false},              // 415 LHS
    {kGuidColorSetsSHL, 357, outcome::refused, false},              // 416 SHL
    {kGuidColorSets8X8Pixels, 3, outcome::runs, false},             // 417 8 x 8 Pixels
    {kGuidColorSets8X16Pixels, 4, outcome::runs, false},            // 418 8 x 16 Pixels
    {kGuidColorSets16X16Pixels, 0, outcome::runs, false},           // 419 16 x 16 Pixels
    {kGuidColorSets24X24Pixels, 1, outcome::runs, false},           // 420 24 x 24 Pixels
    {kGuidColorSetsCustomize, 88, outcome::refused, false},         // 421 Customize...
    {kGuidInfoColorInfoHSV, 529, outcome::inert, false},            // 422 Toggle Color Info HSV
    {kGuidMasksMaskAttributes, 197, outcome::guarded, false},       // 423 Mask Attributes
    {kGuidSelectionsList, 647, outcome::inert, false},              // 424 Selection List Mode
    {kGuidSelectionsThumbnails, 648, outcome::inert, false},        // 425 Selection Thumb Mode
    {kGuidImagesList, 649, outcome::inert, false},                  // 426 Image List Mode
    {kGuidImagesThumbnails, 650, outcome::inert, false},            // 427 Image Thumb Mode
    {kGuidBrushTrackerList, 711, outcome::inert, false},            // 428 Tracker List Mode
    {kGuidBrushTrackerThumbnails, 713, outcome::inert, false},      // 429 Tracker Thumb Mode
    {kGuidBrushTrackerStrokeMode, 712, outcome::inert, false},      // 430 Tracker Stroke Mode
    {kGuidBrushTrackerVariantLock, 726, outcome::inert,
     false},                                              // 431 Tracker Lock Selected / Toggle Variant Lock
    {kGuidOpenRecent, 233, outcome::refused, false},      // 432 Open Recent
    {kGuidSetCurrentImage, 366, outcome::guarded, false}, // 433 Set Current Image
    {kGuidToggleCustomPalette, 536, outcome::guarded, false},            // 434 Toggle Custom Palette
    {kGuidFileIterativeSave, kNoNamedCommand, outcome::guarded, false},  // 435
    {kGuidViewActualSize, kNoNamedCommand, outcome::guarded, false},     // 436
    {kGuidSharedOption, kNoNamedCommand, outcome::runs, false},          // 437
    {kGuidScriptsInsertPause, kNoNamedCommand, outcome::refused, false}, // 438
    {kGuidBrushesLargerBrush, kNoNamedCommand, outcome::runs, false},    // 439
    {kGuidBrushesSmallerBrush, kNoNamedCommand, outcome::runs, false},   // 440
    {kGuidOpacity10, kNoNamedCommand, outcome::guarded, false},          // 441
    {kGuidOpacity20, kNoNamedCommand, outcome::guarded, false},          // 442
    {kGuidOpacity30, kNoNamedCommand, outcome::guarded, false},          // 443
    {kGuidOpacity40, kNoNamedCommand, outcome::guarded, false},          // 444
    {kGuidOpacity50, kNoNamedCommand, outcome::guarded, false},          // 445
    {kGuidOpacity60, kNoNamedCommand, outcome::guarded, false},          // 446
    {kGuidOpacity70, kNoNamedCommand, outcome::guarded, false},          // 447
    {kGuidOpacity80, kNoNamedCommand, outcome::guarded, false},          // 448
    {kGuidOpacity90, kNoNamedCommand, outcome::guarded, false},          // 449
    {kGuidOpacity100, kNoNamedCommand, outcome::guarded, false},         // 450
    {kGuidBrushLabCanvasNone, 42, outcome::guarded, false},              // 451 Canvas None
    {kGuidBrushLabCanvasColor, 41, outcome::guarded, false},             // 452 Canvas Color
    {kGuidBrushLabCanvasCheckeredBox, 40, outcome::guarded, false},      // 453 Canvas Checkered Box
    {kGuidBrushLabCanvasPattern, 43, outcome::guarded, false},           // 454 Canvas Pattern
    {kGuidBrushLabCanvasSelectColor, 44, outcome::guarded, false},       // 455 Canvas Select Color
    {kGuidSetBrushLabBackgroundImage, 683, outcome::guarded, false},     // 456 Set BrushLab Background Image
    {kGuidFileCloseWindow, 63, outcome::guarded, false},                 // 457 Close
    {kGuidRotateCanvas180Degrees, kNoNamedCommand, outcome::guarded, false},                // 458
    {kGuidRotateCanvas90DegreesCounterClockwise, kNoNamedCommand, outcome::guarded, false}, // 459
    {kGuidRotateCanvas90DegreesClockwise, kNoNamedCommand, outcome::guarded, false},        // 460
    {kGuidRotateCanvasArbitrary, kNoNamedCommand, outcome::guarded, false},                 // 461
    {kGuidRotateCanvasFlipCanvasHorizontal, kNoNamedCommand, outcome::guarded, false},      // 462
    {kGuidRotateCanvasFlipCanvasVertical, kNoNamedCommand, outcome::guarded, false},        // 463
    {kGuidFileCloneSourceFile, kNoNamedCommand, outcome::refused, false},                   // 464
    {kGuidSelectFloatCopy, kNoNamedCommand, outcome::refused, false},                       // 465
    {kGuidMovieFirstPoint, kNoNamedCommand, outcome::guarded, false},                       // 466
    {kGuidMovieLastPoint, kNoNamedCommand, outcome::guarded, false},                        // 467
    {kGuidMoviePreviousPoint, kNoNamedCommand, outcome::guarded, false},                    // 468
    {kGuidMovieNextPoint, kNoNamedCommand, outcome::guarded, false},                        // 469
    {kGuidSelectDelete, kNoNamedCommand, outcome::guarded, false},                          // 470
    {kGuidLayersClearLayerContent, kNoNamedCommand, outcome::refused, false},               // 471
    {kGuidNudgeLeftX10, kNoNamedCommand, outcome::guarded, false},                          // 472
    {kGuidNudgeRightX10, kNoNamedCommand, outcome::guarded, false},                         // 473
    {kGuidNudgeUpX10, kNoNamedCommand, outcome::guarded, false},                            // 474
    {kGuidNudgeDownX10, kNoNamedCommand, outcome::guarded, false},                          // 475
    {kGuidNudgeLeft, kNoNamedCommand, outcome::guarded, false},                             // 476
    {kGuidNudgeRight, kNoNamedCommand, outcome::guarded, false},                            // 477
    {kGuidNudgeUp, kNoNamedCommand, outcome::guarded, false},                               // 478
    {kGuidNudgeDown, kNoNamedCommand, outcome::guarded, false},                             // 479
    {kGuidClonerHardEdge, 729, outcome::refused, false}, // cloner: no tools palette
    {kGuidClonerSoftEdge, 730, outcome::refused, false}, // cloner: no tools palette
    {kGuidFileQuit, 263, outcome::runs, true},           // Quit
    {kGuidTonalControlPrintableColors, 259, outcome::guarded, false}, // 483, added: Printable Colors
    {kGuidWindowNetwork, kNoNamedCommand, outcome::runs, false},      // 484, added: Window > Network
};

class GuidCatalogue : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        saved_table_.emplace(&guid_command_table());
        // The commands that run change brush settings, the tool, the view and colour settings; later
        // tests find them as they were.
        kept_.keep(current_variant, general_prefs, tool_key_mode, align_to_path_toggle, auto_build_brush,
                   use_stroke_data, brush_draw_style, current_tool_kind, floater_show_marquee,
                   color_set_show_grid, color_set_display_names, snap_to_grid_on, info_unit_mode,
                   info_preview_mode, g_color_set.square_width, g_color_set.square_height);
        current_tool_kind = tool_kind_none;
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        saved_colours_ = {primary_color(), secondary_color()};
        saved_thumbs_ = get_thumb_list_settings();
    }
    void TearDown() override {
        kept_.put_back();
        // So do the effects and colour commands.
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        set_primary_and_secondary_colors(saved_colours_[0], saved_colours_[1]);
        get_thumb_list_settings().layer_size = saved_thumbs_.layer_size;
        get_thumb_list_settings().mask_size = saved_thumbs_.mask_size;
        saved_table_.reset();
        CommandTest::TearDown();
    }
    std::optional<ScopedGuidCommandTable> saved_table_;
    saved_globals kept_;
    std::string saved_last_, saved_second_;
    std::array<uint32_t, 2> saved_colours_{};
    CThumbListSettings saved_thumbs_;
};

TEST_F(GuidCatalogue, RowsMatchTheTable) {
    const auto entries = guid_command_table().Entries();
    ASSERT_EQ(entries.size(), std::size(kCatalogue));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].guid, kCatalogue[i].guid);
        EXPECT_EQ(entries[i].command_id, kCatalogue[i].command_id);
        // The item that opens the documents submenu alone carries no handler.
        EXPECT_EQ(entries[i].handler == nullptr, entries[i].guid == kGuidCloneSourceMenu);
    }
}

TEST_F(GuidCatalogue, EachRowWithNoDocument) {
    std::map<outcome, int> counts;
    for (const catalogue_row& row : kCatalogue) {
        SCOPED_TRACE(row.guid);
        ++counts[row.expected];
        if (row.in_own_process) continue;
        canvas* const document = current_canvas;
        const int16_t tool = current_tool_kind;
        event_record event{};
        event.kind = 3;
        menu_item_record record;
        record.active = 1;
        record.menu_id = 1;
        record.item = 1;
        record.value = reinterpret_cast<uintptr_t>(&event);
        run_command_by_guid(row.guid, &record);
        if (row.expected != outcome::runs) {
            EXPECT_EQ(current_canvas, document);
            EXPECT_EQ(current_tool_kind, tool);
        }
    }
    std::cout << "GUID catalogue: " << std::size(kCatalogue) << " entries, " << counts[outcome::runs]
              << " run, " << counts[outcome::guarded] << " guarded, " << counts[outcome::inert] << " inert, "
              << counts[outcome::refused] << " refused\n";
}

} // namespace
