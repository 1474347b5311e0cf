// Messages of the editing session's error, the executor error, paragraph
// node keys and the empty-value message.

#include "penlark-model/edit/session_errors.hpp"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/text/utf8.hpp"

namespace penlark::model {
namespace {

constexpr std::array<std::string_view, 6> kEditFailureKindNames{
    "UnsupportedCommand",        "CrossNodeRange",  "UnsupportedSemanticBoundary",
    "InconsistentCanonicalText", "UndoUnavailable", "RedoUnavailable",
};

namespace e = session_edit_error;

// Appends one variant's message; every template is fixed, values go in as
// they are.
struct AppendMessage {
  std::string& out;

  template <class... Args>
  void write(fmt::format_string<Args...> format, Args&&... args) const {
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
  }

  void operator()(const e::EditTransferFailed& v) const {
    write("правку {} не удалось перенести на текущее состояние: {}", request_id_debug_form(v.request_id), v.reason);
  }
  void operator()(const e::RequestIdCollision& v) const { write("request_id collision for {}", v.request_id.value); }
  void operator()(const e::WrongDocument& v) const {
    write("wrong document: expected {}, received {}", v.expected_document_id, v.received_document_id);
  }
  void operator()(const e::WrongSession& v) const {
    write("wrong session: expected {}, received {}", v.expected_session_id, v.received_session_id);
  }
  void operator()(const e::UnknownView& v) const { write("unknown view {}", v.view_id); }
  void operator()(const e::StaleRevision& v) const {
    write("stale revision: expected {}, received {}", v.expected_revision, v.received_revision);
  }
  void operator()(const e::StaleSelectionRevision& v) const {
    write("stale selection revision for {}: expected {}, received {}", v.view_id, v.expected_selection_revision,
          v.received_selection_revision);
  }
  void operator()(const e::RevisionOverflow&) const { out += "revision overflow"; }
  void operator()(const e::SelectionRevisionOverflow& v) const {
    write("selection revision overflow for {}", v.view_id);
  }
  void operator()(const e::UnsupportedStory& v) const { write("unsupported story {}", v.story_id); }
  void operator()(const e::UnknownNode& v) const { write("unknown node {}/{}", v.story_id, v.node_id); }
  void operator()(const e::Utf16OffsetSplitsScalar& v) const {
    write("UTF-16 offset {} splits a scalar in {}/{}", v.utf16_offset, v.story_id, v.node_id);
  }
  void operator()(const e::Utf16OffsetPastEnd& v) const {
    write("UTF-16 offset {} is past the end of {}/{} (node length {})", v.utf16_offset, v.story_id, v.node_id,
          v.node_utf16_length);
  }
  void operator()(const e::DocumentRangeCrossesStories&) const { out += "document range crosses stories"; }
  void operator()(const e::InvalidParagraphMergeBoundary&) const { out += "invalid paragraph merge boundary"; }
  void operator()(const e::CompositionAlreadyActive& v) const {
    write("composition already active for {}", v.view_id);
  }
  void operator()(const e::CompositionNotActive& v) const { write("composition is not active for {}", v.view_id); }
  void operator()(const e::CommandRejected& v) const {
    write("command rejected before acceptance ({}): {}", edit_failure_kind_name(v.error.kind), v.error.message);
  }
  void operator()(const e::CanonicalOwnerFailed& v) const {
    write("accepted request {} failed in canonical owner: {}", v.request_id.value, v.reason);
  }
  void operator()(const e::RecoveryRequired& v) const {
    write("session requires recovery after accepted request {}", v.request_id.value);
  }
};

}  // namespace

std::string_view edit_failure_kind_name(EditFailureKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < kEditFailureKindNames.size() ? kEditFailureKindNames[index] : std::string_view{};
}

ExecutorError make_executor_error(EditFailureKind kind, std::string_view message) {
  return ExecutorError{std::string(message), kind};
}

std::string request_id_debug_form(const RequestId& id) {
  return fmt::format("RequestId({})", platform::text::debug_quoted(id.value));
}

void format_session_edit_error(const SessionEditError& error, std::string& sink) {
  std::visit(AppendMessage{sink}, error);
}

std::string SessionEditError::message() const {
  std::string out;
  format_session_edit_error(*this, out);
  return out;
}

std::string format_paragraph_node_key(std::string identity) {
  identity.insert(0, "paragraph:");
  return identity;
}

void format_empty_value_message(std::string_view name, std::string& sink) {
  sink += name;
  sink += " must not be empty";
}

}  // namespace penlark::model
