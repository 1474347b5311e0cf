#pragma once
// The layout context: what a session keeps for layout across the documents
// it opens (caches, and the incremental print settings its host chose). It
// holds no cache yet; the settings are kept so that they survive a reopen.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace penlark::layout {

struct LayoutContext {
  // Whether print views may rebuild only what an edit touched.
  bool incremental_print_enabled = false;
  // Optional cases the incremental build may still take ("endnotes").
  std::set<std::string, std::less<>> incremental_print_allow;
  // The last refusal of the incremental build; none after an accepted one.
  std::optional<std::string> incremental_refusal;

  // Paragraphs held by the composition cache.
  std::size_t composed_cache_entries() const { return 0; }
};

// A context with empty caches, incremental printing off and nothing allowed.
inline LayoutContext new_layout_context() { return LayoutContext{}; }

}  // namespace penlark::layout
