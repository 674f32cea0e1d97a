#pragma once
// Whether Tracing Paper can show the clone source under a document.

struct picture;

// For the picture (null: the current document): always in a movie document; otherwise only with clone
// type 0 or 1, a clone source other than the document and no clone offset, of the document's size (any
// size for the brush lab's canvas), and not the current pattern.
bool clone_source_usable(picture* target);
