#pragma once
// The gradient commands that need scripts, files or the canvas: the script commands "gradation",
// "gradation_body", "gradation_options" and "capture_gradation", what choosing a gradient or changing
// its options records, opening a gradient library from the menu, and capturing a gradient from the canvas.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Scripts/script_registry.h"

constexpr uint16_t kGradationOpcode = 107, kGradationBodyOpcode = 166, kGradationOptionsOpcode = 121,
                   kCaptureGradationOpcode = 120;

std::span<const script_command_handler> gradient_script_handlers();
// Installs the recorders the gradient library calls (choice and options).
void install_gradient_recorders();

// "gradation" (and "gradation_body" first, when a networked session's participant lacks the gradient).
void record_gradient_choice(const std::string& library, const std::string& gradient);
void record_gradation_options();

// File > Libraries > Gradients > Open Library...: the chosen file becomes the library; the selector is
// reloaded either way.
void open_gradient_library_command();
// The colours along the operation area's top row (wider than high) or left column as a new gradient of
// that name in the library, which becomes the current gradient. With from_script the name is given and
// no dialog or alert is shown. False when nothing was captured.
bool capture_gradient(std::string name, bool from_script);
// File > Libraries > Gradients > Capture Grad: capture_gradient with the name asked for.
void capture_gradient_command();
// The record as colours of a line of pixels (L colours), keeping the type, order, angle and spirality of
// the current gradient: kind 2, 32 + 4 L bytes.
std::vector<uint8_t> captured_gradient_record(const std::vector<uint32_t>& line);
