#pragma once
// The native document file: a chain of image records (the canvas first, then every layer of a
// depth-first walk of the layer tree, a layer mask record right after its layer) with big-endian headers,
// coded or raw row sections and resource chunks. The constants here describe that layout; the reader and
// the writer share them.
#include <cstdint>

#include "FileFormats/image_record.h"

// Record versions. Sections 3 and up are read only from records of 0x21000 or later; depth sections and
// pixel layers as parents only when the canvas record is 0x22000 or later.
constexpr uint32_t kNativeVersionSections = 0x22000;
constexpr uint32_t kNativeVersionPlain = 0x20000;
constexpr uint32_t kNativeVersionSectionTable = 0x21000;
// The versions a canvas record of this format can carry: a first header outside them is no document.
constexpr uint32_t kNativeVersionOldest = 0x10000;
constexpr uint32_t kNativeVersionNewest = 0x2FFFF;

// Record flag bits beyond those of image_record.h.
constexpr uint16_t kRecordWetOrWaterColor = 0x0008;
constexpr uint16_t kRecordLiquidInk = 0x0020;
constexpr uint16_t kRecordLayerMask = 0x0040;
constexpr uint16_t kRecordTextLayer = 0x0080;
constexpr uint16_t kRecordLayer = 0x0100;
constexpr uint16_t kRecordSelected = 0x0200;
constexpr uint16_t kRecordLayerOption1 = 0x0400;
constexpr uint16_t kRecordSelectionLimit = 0x0800;
constexpr uint16_t kRecordSelectionOption2 = 0x1000;
constexpr uint16_t kRecordLayerOption2 = 0x2000;
constexpr uint16_t kRecordPluginLayer = 0x8000;

// Pixel kinds of sections.
constexpr int16_t kNativeKindGrey = 0;
constexpr int16_t kNativeKindImage = 7;
constexpr int16_t kNativeKindMask = 8;
constexpr int16_t kNativeKindDepth = 9;

// Section numbers: image, second plane, wet plane, then the mask channels; after the masks one unused
// index and the depth plane.
constexpr int16_t kSectionImage = 0;
constexpr int16_t kSectionSecond = 1;
constexpr int16_t kSectionWet = 2;
constexpr int16_t kSectionFirstMask = 3;
inline int16_t native_section_count(int16_t masks, bool depth) {
    return static_cast<int16_t>(masks + (depth ? 6 : 5));
}
inline int16_t native_depth_section(int16_t masks) {
    return static_cast<int16_t>(masks + 4);
}

constexpr int16_t kNativeLevels = 256;
constexpr uint32_t kCanvasAttributeBits = 0x3FE66666; // the float 1.8
constexpr int kNativeMaxNesting = 32;

// Resource chunk types the reader and writer handle themselves.
constexpr uint32_t kChunkMask = 0x4D41534B;        // 'MASK'
constexpr uint32_t kChunkLayer = 0x49504152;       // 'IPAR'
constexpr uint32_t kChunkNote = 0x4E4F5445;        // 'NOTE'
constexpr uint32_t kChunkLiquid = 0x4C495052;      // 'LIPR'
constexpr uint32_t kChunkText = 0x54455854;        // 'TEXT'
constexpr uint32_t kChunkTextDepth = 0x5458474C;   // 'TXGL'
constexpr uint32_t kChunkPluginLayer = 0x5047464C; // 'PGFL'
constexpr uint32_t kChunkWaterColor = 0x5754434C;  // 'WTCL'

constexpr int32_t kMaskChunkSize = 104;
constexpr int32_t kLayerChunkSize = 544;
constexpr int32_t kNoteChunkSize = 256;

// 'MASK' payload offsets.
constexpr int kMaskOptionA = 0; // 0: the section holds the inverse of the mask's values
constexpr int kMaskOptionB = 1;
constexpr int kMaskValue16 = 2;
constexpr int kMaskValue32 = 4;
constexpr int kMaskName = 40;

// 'IPAR' payload offsets.
constexpr int kLayerTag = 0;
constexpr int kLayerSelected = 8;
constexpr int kLayerTransformMode = 10;
constexpr int kLayerCompositeMethod = 12;
constexpr int kLayerTransformOption = 14;
constexpr int kLayerTransformCount = 18;
constexpr int kLayerDepth = 28;
constexpr int kLayerOpacity = 30;
constexpr int kLayerName = 32;
constexpr int kLayerTransformPosition = 288; // two i32, left in memory (little-endian) order
constexpr int kLayerTransformValues = 296;   // eight i32, then two more at 328
constexpr int kLayerFlags = 336;
constexpr int kLayerOptionValue = 346;
constexpr int kLayerNameMax = 32;
constexpr int16_t kLayerCompositeMax = 25;
constexpr int16_t kLayerOptionMax = 3;

// Layer mask records: the attribute word is a float holding the fill byte, + 256 for the mask's first
// flag, + 512 for its second.
constexpr int32_t kLayerMaskFlag1 = 256;
constexpr int32_t kLayerMaskFlag2 = 512;

// Messages of string list 1 the reader and writer report.
constexpr int16_t kMessageDamaged = 17;
constexpr int16_t kMessageBadPixelKind = 210;
constexpr int16_t kMessageNoShapeOrText = 548;
constexpr int16_t kMessageNoPlugin = 564;
constexpr int16_t kDialogDropContent = 2290;

struct canvas;
struct picture;
struct file_spec_record;

// The document resources of the canvas record and the extra chunks of layers ('ANNO', 'FSKT', the paper
// colour, notes of the canvas, rulers, guides, mosaic, lighting) belong to the document-resources code,
// which installs these. Unset entries are skipped.
struct native_resource_hooks {
    // Reads the canvas's document resources from record 0; false when the user cancelled (the read fails).
    bool (*read_document)(canvas* document, const file_spec_record& spec, image_record* record0,
                          bool keep_paths_and_guides, bool ask_about_paths, bool reuse_answer);
    // Writes the canvas's document resource chunks into record 0 (record null: only the thumbnail).
    void (*write_document)(canvas* document, image_record* record0);
    // A layer's own extra chunks after its 'IPAR': annotations, friskets. flags are the record's flags.
    void (*read_layer)(canvas* document, picture* layer, image_record* record, uint16_t flags);
    void (*write_layer)(canvas* document, picture* layer, image_record* record);
};
extern native_resource_hooks native_document_hooks;
