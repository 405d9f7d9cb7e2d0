#pragma once

#include "TextStep.h"

namespace kerfgen {

// Room for the longest header (dialect 70).
constexpr std::size_t kHeaderSteps = 24;

// The header lines of a dialect; null outside 1 to 76.
const DialectText<kHeaderSteps> *headerText(int dialect);

} // namespace kerfgen
