#pragma once

// Every window's design in one list, and the one scale the program draws them at.

#include "window_design.h"

#include <span>

class QFont;

namespace quillrank {

// Every window's design, for the one scale factor of the program.
std::span<const window_design *const> all_window_designs();

// The pixels per twip for this font: at least the design's 1/15, and large enough
// that every caption, in the language of the run, fits its control and every text
// box its text.
double choose_twips_scale(const QFont &font);

} // namespace quillrank
