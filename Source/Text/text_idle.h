#pragma once
// The text tool's idle work and the font menu.
struct canvas;

// Blinks the text tool's caret on the canvas's text layer.
void text_layer_idle(canvas* c);
// Rebuilds the font menu (the keyboard script changed).
void build_font_menu();
