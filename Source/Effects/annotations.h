#pragma once
// Annotations: labels of sampled points, kept in a picture's annotation list (the canvas and pixel
// layers own them), and their stored form, one 40-byte record per annotation in list order: source y,
// source x, dest y, dest x (16-bit, memory order here; the 'ANNO' resource stores them big-endian) and the
// first 32 bytes of the text.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

struct annotation {
    annotation* next;
    annotation* prev;
    int16_t source_y, source_x;
    int16_t dest_y, dest_x;
    char text[34]; // zero-terminated colour name, "*" added when the colour is not exact
};

constexpr int32_t kAnnotationRecordSize = 40;

// A movable block of count x 40 bytes in the stored layout, or null when memory is short or there is
// nothing to store.
Handle pack_annotations(const picture* owner);
// Appends one node per whole 40-byte record of the block; stops quietly when a node cannot be had.
void unpack_annotations(picture* owner, Handle block);
// Appends a copy of every annotation of source to destination's list; stops quietly when a node cannot
// be had, keeping those appended.
void copy_annotations(picture* destination, const picture* source);
// The same between two list heads (a head not yet made is made).
void copy_annotation_list(list_node* destination, const list_node* source);
// Moves both points of every annotation as the picture is resized from old to new height and width.
void scale_annotations(picture* owner, int16_t old_height, int16_t old_width, int16_t new_height,
                       int16_t new_width);
// Moves every annotation of the picture by dh columns and dv rows, both its points.
void offset_annotations(picture* owner, int16_t dh, int16_t dv);
