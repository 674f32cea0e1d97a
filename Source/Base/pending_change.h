#pragma once
// A change shown on the current document but not yet in its undo list (the underpainting's result). Before
// anything reads or replaces the document (a step opened or committed, a save, a close, a switch to another
// document, the selection kept for Reselect or put back) end keeps it as a step of its own; before an undo
// cancel takes it back. Installed once before the program starts; nothing happens while none is.
void set_pending_change_hooks(void (*end)(), void (*cancel)());
void end_pending_change();
void cancel_pending_change();
