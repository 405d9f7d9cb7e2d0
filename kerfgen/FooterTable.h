#pragma once

#include "TextStep.h"

namespace kerfgen {

// Room for the longest footer (dialect 70).
constexpr std::size_t kFooterSteps = 10;

// The footer lines of a dialect; null outside 1 to 76.
const DialectText<kFooterSteps> *footerText(int dialect);

} // namespace kerfgen
