#pragma once
// Settings that belong to the whole document, kept as resource chunks of the canvas record of a native
// document: paper colour 'PCOL', annotations 'ANNO', note 'NOTE', wrap-around 'WRAP', rulers 'RULR', guides
// 'GUID', surface lighting 'EIMP' and the mosaic 'MOSA', and on reading the selection paths 'FSKT'. Every
// save also leaves a thumbnail of the document in its folder's thumbnail file.
#include <cstdint>

#include "FileFormats/buffered_stream.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct image_record;

constexpr int32_t kPaperColorChunkSize = 4;
constexpr int32_t kNoteChunkBytes = 256;
constexpr int32_t kWrapChunkSize = 12;

// Stores the thumbnail; with a record being written, also writes the document resource chunks into it
// (each only when there is something to store).
void write_document_resources(canvas* c, image_record* record);

// Restores the settings from record 0 of a native document being read. Missing or damaged chunks keep
// their defaults (paper colour -1, no note, wrap-around off with kind 1). False only when the user
// cancelled the question whether the selection paths become shapes.
bool read_document_resources(canvas* c, const file_spec_record& spec, image_record* record,
                             bool keep_paths_and_guides, bool ask_about_paths, bool reuse_answer);

// A layer's own chunks after its 'IPAR': its annotations ('ANNO', image layers only own them) and its
// friskets ('FSKT' "Friskets") for image, watercolour and liquid ink layers that have any. Reading takes them
// only when the record's flags carry the layer's first option flag, never for a group.
void write_layer_resources(canvas* c, picture* layer, image_record* record);
void read_layer_resources(canvas* c, picture* layer, image_record* record, uint16_t flags);

// Hands the four routines above to the native reader and writer.
void install_document_resource_hooks();

// A 4-byte movable block holding the canvas's paper colour; null without memory.
[[nodiscard]] Handle paper_color_block(const canvas* c);
