#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "penlark-model/edit/session_errors.hpp"

namespace penlark::model {
namespace {

namespace e = session_edit_error;

TEST(SessionEditErrors, WriteEachVariantsExactMessage) {
  const DocumentRange range{{"body", "p1", 0, PositionAffinity::Downstream},
                            {"header:1", "p2", 3, PositionAffinity::Upstream}};
  struct Case {
    SessionEditError error;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {e::EditTransferFailed{{"r-1"}, "conflict"},
            "правку RequestId(\"r-1\") не удалось перенести на текущее состояние: conflict"},
           {e::EditTransferFailed{{"a\"b\\c\n"}, ""},
            "правку RequestId(\"a\\\"b\\\\c\\n\") не удалось перенести на текущее состояние: "},
           {e::RequestIdCollision{{"r-1"}}, "request_id collision for r-1"},
           {e::WrongDocument{"doc-a", "doc-b"}, "wrong document: expected doc-a, received doc-b"},
           {e::WrongSession{"s1", ""}, "wrong session: expected s1, received "},
           {e::UnknownView{"v9"}, "unknown view v9"},
           {e::UnknownView{""}, "unknown view "},
           {e::StaleRevision{7, 5}, "stale revision: expected 7, received 5"},
           {e::StaleRevision{UINT64_MAX, 0}, "stale revision: expected 18446744073709551615, received 0"},
           {e::StaleSelectionRevision{"v1", 3, 2}, "stale selection revision for v1: expected 3, received 2"},
           {e::RevisionOverflow{}, "revision overflow"},
           {e::SelectionRevisionOverflow{"v1"}, "selection revision overflow for v1"},
           {e::UnsupportedStory{"footnote:3"}, "unsupported story footnote:3"},
           {e::UnknownNode{"body", "p7"}, "unknown node body/p7"},
           {e::Utf16OffsetSplitsScalar{"body", "p1", 0}, "UTF-16 offset 0 splits a scalar in body/p1"},
           {e::Utf16OffsetPastEnd{"body", "p1", 5, 4}, "UTF-16 offset 5 is past the end of body/p1 (node length 4)"},
           {e::Utf16OffsetPastEnd{"s", "n", UINT32_MAX, 0},
            "UTF-16 offset 4294967295 is past the end of s/n (node length 0)"},
           {e::DocumentRangeCrossesStories{range}, "document range crosses stories"},
           {e::InvalidParagraphMergeBoundary{}, "invalid paragraph merge boundary"},
           {e::CompositionAlreadyActive{"v1"}, "composition already active for v1"},
           {e::CompositionNotActive{"v1"}, "composition is not active for v1"},
           {e::CommandRejected{make_executor_error(EditFailureKind::CrossNodeRange, "range spans p1 and p2")},
            "command rejected before acceptance (CrossNodeRange): range spans p1 and p2"},
           {e::CanonicalOwnerFailed{{"r-2"}, "disk full"}, "accepted request r-2 failed in canonical owner: disk full"},
           {e::RecoveryRequired{{"r-3"}}, "session requires recovery after accepted request r-3"},
       }) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.error.message(), c.message);
  }
}

TEST(SessionEditErrors, FormattingAppendsToWhatTheSinkHolds) {
  std::string sink = "error: ";
  format_session_edit_error(e::StaleRevision{7, 5}, sink);
  EXPECT_EQ(sink, "error: stale revision: expected 7, received 5");
}

TEST(ExecutorErrors, KindNamesAndOwnedMessage) {
  struct Case {
    EditFailureKind kind;
    std::string_view name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {EditFailureKind::UnsupportedCommand, "UnsupportedCommand"},
           {EditFailureKind::CrossNodeRange, "CrossNodeRange"},
           {EditFailureKind::UnsupportedSemanticBoundary, "UnsupportedSemanticBoundary"},
           {EditFailureKind::InconsistentCanonicalText, "InconsistentCanonicalText"},
           {EditFailureKind::UndoUnavailable, "UndoUnavailable"},
           {EditFailureKind::RedoUnavailable, "RedoUnavailable"},
       }) {
    EXPECT_EQ(edit_failure_kind_name(c.kind), c.name);
    const std::string prefix = "command rejected before acceptance (" + std::string(c.name) + "): ";
    EXPECT_EQ(SessionEditError(e::CommandRejected{make_executor_error(c.kind, "m")}).message(), prefix + "m");
  }

  std::string message = "no undo step";
  const ExecutorError error = make_executor_error(EditFailureKind::UndoUnavailable, message);
  message.assign("changed");
  EXPECT_EQ(error, (ExecutorError{"no undo step", EditFailureKind::UndoUnavailable}));
}

TEST(SessionTexts, ParagraphNodeKeysAndEmptyValueMessages) {
  EXPECT_EQ(format_paragraph_node_key("7"), "paragraph:7");
  EXPECT_EQ(format_paragraph_node_key("body:p:3"), "paragraph:body:p:3");

  std::string sink;
  format_empty_value_message("document_id", sink);
  EXPECT_EQ(sink, "document_id must not be empty");
  std::string prefixed = "decode: ";
  format_empty_value_message("", prefixed);
  EXPECT_EQ(prefixed, "decode:  must not be empty");
}

}  // namespace
}  // namespace penlark::model
