#pragma once
// Main document texts and body indexes for the windowed body reader tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "penlark-ooxml/read/builder/body_window.hpp"

namespace penlark::ooxml::body_window_fixture {

inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A main document whose body holds `body`; `root_declarations` are written on
// the root after the w namespace, `before_body` between the root and the body.
inline std::string document(std::string_view body, std::string_view root_declarations = "",
                            std::string_view before_body = "") {
  return "<w:document xmlns:w=\"" + std::string(kMainNs) + "\"" + std::string(root_declarations) + ">" +
         std::string(before_body) + "<w:body>" + std::string(body) + "</w:body></w:document>";
}

inline std::string paragraph(std::string_view text) {
  return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}

// The index of a text that must index; an empty one (and a failure) otherwise.
inline StreamingBodyIndex index_of(std::string_view text) {
  auto index = build_streaming_body_index(text);
  EXPECT_TRUE(index) << index.error().message();
  return index ? std::move(*index) : StreamingBodyIndex{};
}

}  // namespace penlark::ooxml::body_window_fixture
