#pragma once
// Adding and renaming annotations, their script command "annotation", and their lines in PostScript
// output. An annotation names the colour of the current colour set nearest the composite at its source.
#include <cstdint>
#include <span>
#include <string>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct annotation;
struct canvas;
struct picture;

constexpr uint16_t kAnnotationOpcode = 87;

// The annotation added last and its owner, whose label is drawn inverted; null before the first.
const annotation* current_annotation();
const picture* current_annotation_owner();

// The label of a colour: at most 31 characters of the nearest colour-set name, "*" after it when the
// entry's colour is not the colour exactly (an empty name has no "*").
void annotation_text_for(uint32_t color, char out[34]);

// Adds an annotation to the owner (the canvas or one of its pixel layers) from source to dest, both in
// canvas coordinates, labelled with the composite's colour at the source (held to the picture), and
// records it; false (nothing added) for another owner or when memory is short.
bool add_annotation(canvas* c, picture* owner, Point source, Point dest);
// Gives the annotation the label of the colour, redrawing where it was and where it is.
void rename_annotation(canvas* c, const picture* owner, annotation* a, uint32_t color);
void record_annotation(Point source, Point dest);

// The text as a PostScript string's body: backslash, parentheses and unprintable bytes escaped.
std::string postscript_string_body(const char* text);
// Writes the annotations of pic (the canvas writes the set-up lines first) and of its pixel layers, each
// line through write_line; scale is the output's pixels per picture pixel.
void write_annotations_postscript(canvas* c, const picture* pic, void (*write_line)(const char* line),
                                  double scale, double unused);

std::span<const script_command_handler> annotation_script_handlers();
