#pragma once
// Paragraph formats in operation parameters: the change "paragraph_format"
// makes, and whole "paragraphs" lists. Failures are messages; the calling
// operation reports them as invalid parameters.

#include <expected>
#include <optional>
#include <string>

#include "platform/json/json.hpp"
#include "slides-model/text/paragraphs.hpp"

namespace q7::model {

// Reads "level", "bullet", "lineSpacing", "spaceBefore" and "spaceAfter" of
// the parameters; other keys are the caller's.
std::expected<ParagraphPatch, std::string> parse_paragraph_patch(const platform::json::Value& params);
// Nothing when the list is acceptable, else the one list message.
std::optional<std::string> validate_paragraph_formats(const platform::json::Value& paragraphs);

}  // namespace q7::model
