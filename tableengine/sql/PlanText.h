#pragma once

#include <cstdint>
#include <string>

// The text wrapped at width columns with CR LF: each line broken after the
// last blank, comma, hyphen or line break that fits, never inside single or
// double quotes; blanks at the start of a following line dropped; a CR LF
// in the text ends a line.
std::string WrapPlanText(const std::string& text, std::size_t width);

