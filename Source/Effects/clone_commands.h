#pragma once
// Cloning documents: a clone of the current document, Quick Clone, and a file opened as the clone source,
// from the menus and from their script commands "clone", "quick_clone" and "clone_open".
#include <cstdint>
#include <span>
#include <string>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct FSSpec;
struct canvas;

// The script opcodes of "clone", "clone_open" and "quick_clone".
constexpr uint16_t kCloneOpcode = 58;
constexpr uint16_t kCloneOpenOpcode = 56;
constexpr uint16_t kQuickCloneOpcode = 336;

// Clone: the front document becomes the clone source and a new document of its size, holding its composite
// with every pixel unselected, opens in front of it; recorded. Nothing without a front document.
void clone_document();
// Quick Clone: as Clone, with the four options: a clear new document in place of the copy, tracing paper
// turned on, the cloning brush chosen, or (without that brush) the clone colour turned on; recorded with
// the options it ran with.
void quick_clone_document(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color);
// The current document becomes the clone source and the file (the open dialog asks when spec is null)
// opens in front of it to paint into; recorded with its name. Nothing without a current document; a
// cancelled dialog or a failed open records nothing (the clone source has changed already). from_script:
// the file is named by a played token. True when a document was opened.
bool clone_open_document(const FSSpec* spec, uint8_t from_script);

// The block the composite is copied through: side x side pixels, the side halved from *side while memory
// is short; null (side 0) when not even one pixel can be had. Free it with free_ptr.
uint32_t* alloc_clone_block_buffer(int16_t* side);

// The source's composite (its visible layers over its own pixels) copied into the clone's image plane, every
// pixel unselected (top byte 0xff), through one block of at most 240 x 240; the tile margins past the picture
// filled. False when no block can be had (the clone then holds part of it).
bool copy_composite_into_clone(canvas* clone, canvas* source);

// The name a played "clone_open" may open: one plain file name, no separator (/, \, :), no "." or "..",
// no control character, not empty.
bool plain_clone_file_name(const unsigned char* name);
// The file name as the "clone_open" line writes it: quoted, with \", \\ and \xHH for quotes, backslashes
// and control characters; and back from the text after the command name (false at a bad escape, an
// unclosed quote or more on the line).
std::string clone_open_quoted_name(const unsigned char* name);
bool read_clone_open_name(char** cursor, unsigned char* out);

// The script commands "clone", "clone_open" and "quick_clone".
std::span<const script_command_handler> clone_script_handlers();
