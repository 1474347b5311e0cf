#pragma once
// The editing session's error with the exact text hosts receive for each
// variant, the edit executor's error it may carry, and the small texts the
// session layers put in their replies: paragraph node keys and the message
// for an empty required value. Formatting appends to a std::string, which
// cannot refuse a write, so it has no failure of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "penlark-model/address/document_address.hpp"

namespace penlark::model {

// Why the edit executor refused a command; written by its enumerator name.
enum class EditFailureKind : std::uint8_t {
  UnsupportedCommand,
  CrossNodeRange,
  UnsupportedSemanticBoundary,
  InconsistentCanonicalText,
  UndoUnavailable,
  RedoUnavailable,
};

// "UnsupportedCommand", "CrossNodeRange", ...
std::string_view edit_failure_kind_name(EditFailureKind kind);

struct ExecutorError {
  std::string message;
  EditFailureKind kind = EditFailureKind::UnsupportedCommand;

  bool operator==(const ExecutorError&) const = default;
};

// The executor error holding `kind` and a copy of `message`.
ExecutorError make_executor_error(EditFailureKind kind, std::string_view message);

// A request identifier; some messages show it in its debug form,
// RequestId("...") with quotes, backslashes and control characters escaped.
struct RequestId {
  std::string value;

  bool operator==(const RequestId&) const = default;
};

std::string request_id_debug_form(const RequestId& id);

namespace session_edit_error {

struct EditTransferFailed {
  RequestId request_id;
  std::string reason;
  bool operator==(const EditTransferFailed&) const = default;
};
struct RequestIdCollision {
  RequestId request_id;
  bool operator==(const RequestIdCollision&) const = default;
};
struct WrongDocument {
  std::string expected_document_id;
  std::string received_document_id;
  bool operator==(const WrongDocument&) const = default;
};
struct WrongSession {
  std::string expected_session_id;
  std::string received_session_id;
  bool operator==(const WrongSession&) const = default;
};
struct UnknownView {
  std::string view_id;
  bool operator==(const UnknownView&) const = default;
};
struct StaleRevision {
  std::uint64_t expected_revision = 0;
  std::uint64_t received_revision = 0;
  bool operator==(const StaleRevision&) const = default;
};
struct StaleSelectionRevision {
  std::string view_id;
  std::uint64_t expected_selection_revision = 0;
  std::uint64_t received_selection_revision = 0;
  bool operator==(const StaleSelectionRevision&) const = default;
};
struct RevisionOverflow {
  bool operator==(const RevisionOverflow&) const = default;
};
struct SelectionRevisionOverflow {
  std::string view_id;
  bool operator==(const SelectionRevisionOverflow&) const = default;
};
struct UnsupportedStory {
  std::string story_id;
  bool operator==(const UnsupportedStory&) const = default;
};
struct UnknownNode {
  std::string story_id;
  std::string node_id;
  bool operator==(const UnknownNode&) const = default;
};
struct Utf16OffsetSplitsScalar {
  std::string story_id;
  std::string node_id;
  std::uint32_t utf16_offset = 0;
  bool operator==(const Utf16OffsetSplitsScalar&) const = default;
};
struct Utf16OffsetPastEnd {
  std::string story_id;
  std::string node_id;
  std::uint32_t utf16_offset = 0;
  std::uint32_t node_utf16_length = 0;
  bool operator==(const Utf16OffsetPastEnd&) const = default;
};
// The range is kept for the caller; the message does not show it.
struct DocumentRangeCrossesStories {
  DocumentRange range;
  bool operator==(const DocumentRangeCrossesStories&) const = default;
};
struct InvalidParagraphMergeBoundary {
  bool operator==(const InvalidParagraphMergeBoundary&) const = default;
};
struct CompositionAlreadyActive {
  std::string view_id;
  bool operator==(const CompositionAlreadyActive&) const = default;
};
struct CompositionNotActive {
  std::string view_id;
  bool operator==(const CompositionNotActive&) const = default;
};
struct CommandRejected {
  ExecutorError error;
  bool operator==(const CommandRejected&) const = default;
};
struct CanonicalOwnerFailed {
  RequestId request_id;
  std::string reason;
  bool operator==(const CanonicalOwnerFailed&) const = default;
};
struct RecoveryRequired {
  RequestId request_id;
  bool operator==(const RecoveryRequired&) const = default;
};

}  // namespace session_edit_error

struct SessionEditError
    : std::variant<session_edit_error::EditTransferFailed, session_edit_error::RequestIdCollision,
                   session_edit_error::WrongDocument, session_edit_error::WrongSession,
                   session_edit_error::UnknownView, session_edit_error::StaleRevision,
                   session_edit_error::StaleSelectionRevision, session_edit_error::RevisionOverflow,
                   session_edit_error::SelectionRevisionOverflow, session_edit_error::UnsupportedStory,
                   session_edit_error::UnknownNode, session_edit_error::Utf16OffsetSplitsScalar,
                   session_edit_error::Utf16OffsetPastEnd, session_edit_error::DocumentRangeCrossesStories,
                   session_edit_error::InvalidParagraphMergeBoundary, session_edit_error::CompositionAlreadyActive,
                   session_edit_error::CompositionNotActive, session_edit_error::CommandRejected,
                   session_edit_error::CanonicalOwnerFailed, session_edit_error::RecoveryRequired> {
  using variant::variant;
  using variant::operator=;

  bool operator==(const SessionEditError&) const = default;

  // The message alone, as format_session_edit_error writes it.
  std::string message() const;
};

// Appends the variant's message to `sink`: no prefix, code or line break.
void format_session_edit_error(const SessionEditError& error, std::string& sink);

// "paragraph:" followed by the paragraph's derived identity, unchanged.
std::string format_paragraph_node_key(std::string identity);

// Appends "<name> must not be empty" to `sink`.
void format_empty_value_message(std::string_view name, std::string& sink);

}  // namespace penlark::model
