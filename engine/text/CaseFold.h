#pragma once
// Lower-casing for term and name comparisons, independent of the device's culture: simple
// case folding of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic; other characters
// (and invalid UTF-8 bytes) pass through unchanged.

#include <string>
#include <string_view>

namespace engine::text {

std::string FoldCase(std::string_view utf8);
// Leading and trailing ASCII white space removed.
std::string_view Trim(std::string_view text);

} // namespace engine::text
