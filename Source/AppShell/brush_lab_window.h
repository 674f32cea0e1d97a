#pragma once
// Opening the brush lab: its document window brought forward, or a new brush lab document.

// The brush lab's documents cannot be made yet: nothing opens and nothing changes.
void open_brush_lab();
