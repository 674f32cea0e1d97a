#pragma once
// Files dropped on the program's windows.

// Called before the program reads a drop: the layer settles what the drop interrupts.
void layer_prepare_drop();
