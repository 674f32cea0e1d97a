#pragma once
// Keeping the brush engine's dab object in step with the current variant.

// For dab types 4 and above, tells the current dab object that its settings changed, so that its next
// dab takes them; the computed dabs (0 to 3) and a palette without a dab object have nothing to tell.
void notify_dab_change();
// Gives the current dab object the engine's method for the variant's dab type; nothing while the engine
// has made no dab object.
void select_dab_method();
