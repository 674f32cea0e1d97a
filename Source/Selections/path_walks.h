#pragma once
// Walks over the selection paths of a document: the marked plain paths as the path commands take them,
// whether anything is marked, marking every path.

struct canvas;
struct frisket;

// Called for each visited plain path.
using frisket_visitor = void (*)(frisket* path, void* context);

// Visits the marked plain paths of the current document, from the last path of its list to the first. An
// unmarked plain path is passed over; a marked group without separate members passes all its members
// (recursively); a group with separate members passes only its own marked members, whether or not it is
// marked itself; an unmarked group without separate members is passed over.
void for_each_frisket(frisket_visitor visitor, void* context);
// Any path of the document marked; a group counts as marked when any of its members is (recursively).
bool canvas_has_marked_paths(const canvas* c);
// Marks every top-level path of the current document and leaves selection drawing on when paths remain.
void mark_all_paths();
