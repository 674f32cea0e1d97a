#pragma once
// Keeping the brush engine's dab object in step with the current variant.

// For dab types 4 and above, gives the current dab object's method object its change notice, so that its
// next dab takes the changed settings without the brush being built again (before the engine chose a
// method, the next build does); the computed dabs (0 to 3) and a palette without a dab object have
// nothing to tell.
void notify_dab_change();
// For dab types 4 to 23, gives the current dab object the engine's method object of the dab type (types
// above 23 keep the one it has), hands it the current colour and gives the method its change notice;
// nothing for the computed dabs or while the engine has made no dab object.
void select_dab_method();
