#pragma once
// The underpainting of the current document: its settings and starting picture, reset and applied.

struct underpainting_record {
    bool active = false; // an underpainting preview is in progress
};

// The program's one underpainting record.
underpainting_record* underpainting();
// The underpainting preview is not built yet: with nothing in progress, neither call changes the
// document, opens an undo step or records a token.
void reset_underpainting(underpainting_record* record);
void apply_underpainting(underpainting_record* record);
