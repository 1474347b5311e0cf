// Display texts of the node registry's errors and the body run location
// reader.

#include "penlark-model/address/node_identity.hpp"

#include <fmt/format.h>

#include "records/unsigned_decimal.hpp"

namespace penlark::model {
namespace {

struct MessageOf {
  std::string operator()(const identity_error::BodyRegistryCountMismatch& e) const {
    return fmt::format("body node registry has {} ids for {} paragraphs", e.ids, e.paragraphs);
  }
  std::string operator()(const identity_error::DuplicateNodeId& e) const {
    return fmt::format("duplicate node id {}", e.node_id);
  }
  std::string operator()(const identity_error::UnknownStory& e) const {
    return fmt::format("unknown story {}", e.story_id);
  }
  std::string operator()(const identity_error::UnknownNode& e) const {
    return fmt::format("unknown node {}/{}", e.story_id, e.node_id);
  }
  std::string operator()(const identity_error::UnresolvedParagraph& e) const {
    return fmt::format("stable registry no longer resolves paragraph {}", e.node_id);
  }
  std::string operator()(const identity_error::EmptyParagraphSpan&) const {
    return "paragraph span must not be empty";
  }
  std::string operator()(const identity_error::SpanCrossesSemanticBoundary&) const {
    return "paragraph span crosses a non-paragraph semantic boundary";
  }
  std::string operator()(const identity_error::InconsistentReplacementIdentity&) const {
    return "replacement paragraph node identity is inconsistent";
  }
  std::string operator()(const identity_error::NotBodyParagraph& e) const {
    return fmt::format("node {} is not a body paragraph", e.node_id);
  }
  std::string operator()(const identity_error::ModelHashFailed& e) const {
    return fmt::format("unable to hash canonical model: {}", e.message);
  }
};

}  // namespace

std::string format_identity_error(const IdentityError& error) { return std::visit(MessageOf{}, error); }

std::string IdentityError::message() const { return format_identity_error(*this); }

std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_body_run_location(std::string_view text) {
  constexpr std::string_view kPrefix = "body.block[";
  constexpr std::string_view kRunStep = "].run[";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  const std::string_view rest = text.substr(kPrefix.size());
  // The first "].run[" ends the block index, so the index never holds one.
  const std::size_t step = rest.find(kRunStep);
  if (step == std::string_view::npos) return std::nullopt;
  const std::string_view tail = rest.substr(step + kRunStep.size());
  if (tail.empty() || tail.back() != ']') return std::nullopt;
  const auto block = detail::parse_unsigned_decimal(rest.substr(0, step));
  const auto run = detail::parse_unsigned_decimal(tail.substr(0, tail.size() - 1));
  if (!block || !run) return std::nullopt;
  return std::pair{*block, *run};
}

}  // namespace penlark::model
