#pragma once
// Whether a document can be cloned into from the current clone source.

struct picture;

// True when the picture (null: the current document) can take clones from the clone source: one exists,
// it is not the document itself, and a document that keeps its full size only needs a source of that size.
bool clone_source_usable(picture* target);
