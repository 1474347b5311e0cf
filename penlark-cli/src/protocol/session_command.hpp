#pragma once
// The requests of the session protocol: one JSON object per request, its
// command named by the member "cmd" (44 names, compared byte for byte), its
// arguments the other members. Argument records skip members they do not
// know, the request's "id" among them; commands without arguments accept any
// object and an empty array. Commands whose arguments this build does not
// read yet decode to `UnbuiltCommand` and are refused by the session.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "platform/json/decode.hpp"
#include "platform/json/json.hpp"
#include "platform/json/record.hpp"

namespace penlark::cli {

// The 44 command names in declaration order (the order of the
// unknown-variant message).
inline constexpr std::array<std::string_view, 44> kSessionCommandNames{
    "ping",
    "open",
    "print",
    "print-summary",
    "print-window",
    "print-delta",
    "compatibility-inspect",
    "vba-inspect",
    "vba-plan",
    "vba-preview",
    "vba-trust",
    "vba-document-event",
    "vba-commit",
    "report",
    "review",
    "style",
    "model",
    "model-hash",
    "spelling-check",
    "compose",
    "compose-delta",
    "paginate",
    "track-revisions-state",
    "simple-field-inventory",
    "mutate",
    "apply-text-transaction",
    "propose",
    "commit-proposal",
    "apply-concurrent-text-transaction",
    "note-operation-order",
    "note-operation-baseline",
    "note-tracked-revision-range",
    "set-selection",
    "apply-composition",
    "commit-snapshot",
    "commit-structural-snapshot",
    "squash-history",
    "undo",
    "redo",
    "save",
    "save-checkpoint",
    "snapshot-checkpoint",
    "status",
    "shutdown",
};

// The variant names, as decoding messages give them ("SessionCommand::Open").
inline constexpr std::array<std::string_view, 44> kSessionCommandRecordNames{
    "Ping",
    "Open",
    "Print",
    "PrintSummary",
    "PrintWindow",
    "PrintDelta",
    "CompatibilityInspect",
    "VbaInspect",
    "VbaPlan",
    "VbaPreview",
    "VbaTrust",
    "VbaDocumentEvent",
    "VbaCommit",
    "Report",
    "Review",
    "Style",
    "Model",
    "ModelHash",
    "SpellingCheck",
    "Compose",
    "ComposeDelta",
    "Paginate",
    "TrackRevisionsState",
    "SimpleFieldInventory",
    "Mutate",
    "ApplyTextTransaction",
    "Propose",
    "CommitProposal",
    "ApplyConcurrentTextTransaction",
    "NoteOperationOrder",
    "NoteOperationBaseline",
    "NoteTrackedRevisionRange",
    "SetSelection",
    "ApplyComposition",
    "CommitSnapshot",
    "CommitStructuralSnapshot",
    "SquashHistory",
    "Undo",
    "Redo",
    "Save",
    "SaveCheckpoint",
    "SnapshotCheckpoint",
    "Status",
    "Shutdown",
};

struct PingCommand {};
struct OpenCommand {
  std::string path;
  platform::json::TextFromAny document_id;  // a string, else none
};
struct ReportCommand {};
struct ModelCommand {};
struct ModelHashCommand {};
struct TrackRevisionsStateCommand {};
struct SaveCommand {
  platform::json::TextFromAny path;  // a string, else none
  bool rebase_package_baseline = false;
};
struct StatusCommand {};
struct ShutdownCommand {};
// A command whose arguments this build does not read; I is its index.
template <std::size_t I>
struct UnbuiltCommand {};

struct SessionCommand
    : std::variant<PingCommand, OpenCommand, UnbuiltCommand<2>, UnbuiltCommand<3>, UnbuiltCommand<4>,
                   UnbuiltCommand<5>, UnbuiltCommand<6>, UnbuiltCommand<7>, UnbuiltCommand<8>, UnbuiltCommand<9>,
                   UnbuiltCommand<10>, UnbuiltCommand<11>, UnbuiltCommand<12>, ReportCommand, UnbuiltCommand<14>,
                   UnbuiltCommand<15>, ModelCommand, ModelHashCommand, UnbuiltCommand<18>, UnbuiltCommand<19>,
                   UnbuiltCommand<20>, UnbuiltCommand<21>, TrackRevisionsStateCommand, UnbuiltCommand<23>,
                   UnbuiltCommand<24>, UnbuiltCommand<25>, UnbuiltCommand<26>, UnbuiltCommand<27>,
                   UnbuiltCommand<28>, UnbuiltCommand<29>, UnbuiltCommand<30>, UnbuiltCommand<31>,
                   UnbuiltCommand<32>, UnbuiltCommand<33>, UnbuiltCommand<34>, UnbuiltCommand<35>,
                   UnbuiltCommand<36>, UnbuiltCommand<37>, UnbuiltCommand<38>, SaveCommand, UnbuiltCommand<40>,
                   UnbuiltCommand<41>, StatusCommand, ShutdownCommand> {
  using variant::variant;
};

// The command of one request object (or of the array form: the name first,
// then the arguments in order). The decoder's message is for diagnostics;
// the session answers with its own texts.
platform::json::Decoded<SessionCommand> decode_session_command(const platform::json::Value& request);

}  // namespace penlark::cli
