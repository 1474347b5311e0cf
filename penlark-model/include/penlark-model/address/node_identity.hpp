#pragma once
// The errors of the stable node registry, with the one-line display text that
// the executor and payload builders embed in their own messages, and the
// reader of a run location inside a top-level body paragraph.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace penlark::model {

namespace identity_error {

// The body story holds a different number of node ids than the model has
// top-level body paragraphs.
struct BodyRegistryCountMismatch {
  std::uint64_t ids = 0;
  std::uint64_t paragraphs = 0;
  bool operator==(const BodyRegistryCountMismatch&) const = default;
};
struct DuplicateNodeId {
  std::string node_id;
  bool operator==(const DuplicateNodeId&) const = default;
};
struct UnknownStory {
  std::string story_id;
  bool operator==(const UnknownStory&) const = default;
};
struct UnknownNode {
  std::string story_id;
  std::string node_id;
  bool operator==(const UnknownNode&) const = default;
};
// A node id the registry held no longer resolves to a paragraph.
struct UnresolvedParagraph {
  std::string node_id;
  bool operator==(const UnresolvedParagraph&) const = default;
};
struct EmptyParagraphSpan {
  bool operator==(const EmptyParagraphSpan&) const = default;
};
struct SpanCrossesSemanticBoundary {
  bool operator==(const SpanCrossesSemanticBoundary&) const = default;
};
struct InconsistentReplacementIdentity {
  bool operator==(const InconsistentReplacementIdentity&) const = default;
};
struct NotBodyParagraph {
  std::string node_id;
  bool operator==(const NotBodyParagraph&) const = default;
};
// Hashing the canonical model failed; `message` is that failure's text.
struct ModelHashFailed {
  std::string message;
  bool operator==(const ModelHashFailed&) const = default;
};

}  // namespace identity_error

struct IdentityError
    : std::variant<identity_error::BodyRegistryCountMismatch, identity_error::DuplicateNodeId,
                   identity_error::UnknownStory, identity_error::UnknownNode, identity_error::UnresolvedParagraph,
                   identity_error::EmptyParagraphSpan, identity_error::SpanCrossesSemanticBoundary,
                   identity_error::InconsistentReplacementIdentity, identity_error::NotBodyParagraph,
                   identity_error::ModelHashFailed> {
  using variant::variant;
  using variant::operator=;

  bool operator==(const IdentityError&) const = default;

  // The display text: format_identity_error(*this).
  std::string message() const;
};

// One line, no trailing newline; ids and messages are inserted unquoted, so
// the text is for display and is not parsed back.
std::string format_identity_error(const IdentityError& error);

// (block, run) of a location written "body.block[" block "].run[" run "]";
// none for anything else.
std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_body_run_location(std::string_view text);

}  // namespace penlark::model
