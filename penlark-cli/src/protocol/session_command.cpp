// The key tables of the session requests.

#include "protocol/session_command.hpp"

namespace json = platform::json;

namespace platform::json {

#define PENLARK_UNIT_COMMAND(Type)                          \
  template <>                                               \
  struct RecordTraits<penlark::cli::Type> {                 \
    static constexpr std::string_view name = #Type;         \
    static constexpr auto fields = Fields{};            \
    static constexpr bool unit = true;                      \
  };
PENLARK_UNIT_COMMAND(PingCommand)
PENLARK_UNIT_COMMAND(ReportCommand)
PENLARK_UNIT_COMMAND(ModelCommand)
PENLARK_UNIT_COMMAND(ModelHashCommand)
PENLARK_UNIT_COMMAND(TrackRevisionsStateCommand)
PENLARK_UNIT_COMMAND(StatusCommand)
PENLARK_UNIT_COMMAND(ShutdownCommand)
#undef PENLARK_UNIT_COMMAND

template <std::size_t I>
struct RecordTraits<penlark::cli::UnbuiltCommand<I>> {
  static constexpr std::string_view name = "UnbuiltCommand";
  static constexpr auto fields = Fields{};
  static constexpr bool unit = true;
};

template <>
struct RecordTraits<penlark::cli::OpenCommand> {
  using R = penlark::cli::OpenCommand;
  static constexpr std::string_view name = "Open";
  static constexpr auto fields = Fields{field("path", &R::path), field("document_id", &R::document_id)};
};

template <>
struct RecordTraits<penlark::cli::SaveCommand> {
  using R = penlark::cli::SaveCommand;
  static constexpr std::string_view name = "Save";
  static constexpr auto fields = Fields{field("path", &R::path),
                                            field("rebase_package_baseline", &R::rebase_package_baseline).defaulted()};
};

template <>
struct VariantTraits<penlark::cli::SessionCommand> {
  static constexpr std::string_view name = "SessionCommand";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "cmd";
  static constexpr auto names = penlark::cli::kSessionCommandNames;
  static constexpr auto record_names = penlark::cli::kSessionCommandRecordNames;
};

}  // namespace platform::json

namespace penlark::cli {

namespace {

template <class T>
constexpr bool is_unbuilt = false;
template <std::size_t I>
constexpr bool is_unbuilt<UnbuiltCommand<I>> = true;

}  // namespace

json::Decoded<SessionCommand> decode_session_command(const json::Value& request) {
  auto command = json::decode_from_value<SessionCommand>(request);
  if (!command) return command;
  const bool unbuilt =
      std::visit([](const auto& alternative) { return is_unbuilt<std::decay_t<decltype(alternative)>>; },
                 static_cast<const SessionCommand::variant&>(*command));
  if (unbuilt)
    return std::unexpected(json::DecodeError(
        "the arguments of `" + std::string(kSessionCommandNames[command->index()]) + "` are not read by this build"));
  return command;
}

}  // namespace penlark::cli
