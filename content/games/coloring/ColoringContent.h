#pragma once
// The coloring book's content: the page-selection scene (its first scene), the painting scene,
// and the pages, icons, patterns, stickers and sounds drawn by the content generator.

#include <string>
#include <vector>

#include "content/catalogue/GameCatalogue.h"
#include "engine/kits/coloring/PageConfig.h"

namespace playroom::content {

// The painting scene's content key.
inline constexpr const char* kColoringPaintScene = "coloring_paint";

void RegisterColoringContent(const games::GameEntry& game);

// The book's pages in section order (three sections of four).
const std::vector<engine::coloring::PagePtr>& ColoringPages();

} // namespace playroom::content
