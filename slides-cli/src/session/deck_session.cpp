// Building sessions, their names and keys, and the handshake.

#include "slides-cli/session/deck_session.hpp"

#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "slides-protocol/contract/operations.hpp"

namespace q7::cli {

DeckSession new_deck_session() {
  DeckSession session;
  session.document = model::new_model_state(&protocol::operation_flags, std::nullopt);
  const char* macros = std::getenv("J3OFFICE_MACROS");
  session.macros_enabled = macros && std::string_view(macros) == "on";
  return session;
}

std::string session_document_name(std::string_view file_name) {
  while (!file_name.empty() && file_name.back() == '/') file_name.remove_suffix(1);
  const std::size_t slash = file_name.rfind('/');
  std::string_view last = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return "presentation";
  const std::size_t dot = last.rfind('.');
  if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
  return std::string(last);
}

std::string make_document_key() {
  thread_local std::random_device device;
  auto word = [&] { return (std::uint64_t{device()} << 32) | device(); };
  return fmt::format("doc-{:016x}{:016x}", word(), word());
}

platform::json::Object build_session_handshake(const DeckSession& session) {
  platform::json::Object handshake = protocol::build_deck_protocol_descriptor(protocol::implemented_operation_names());
  if (session.document_key) handshake.set("documentKey", platform::json::Value(*session.document_key));
  return handshake;
}

}  // namespace q7::cli
