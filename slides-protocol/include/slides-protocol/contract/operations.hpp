#pragma once
// The fixed vocabulary of the deck operation protocol: 131 operation names,
// each with its flags, in the order the handshake publishes them, and the 66
// refusal codes. Names are matched whole, byte for byte.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "platform/json/json.hpp"
#include "slides-model/document/session_document.hpp"

namespace q7::protocol {

struct OperationInfo {
  std::string_view name;
  bool writes = true;      // accepts expectedRevision; published as kind "write"
  bool replicable = true;  // published only
  bool batchable = true;   // may be a step of history_batch
};

std::span<const OperationInfo> deck_operations();
std::span<const std::string_view> refusal_codes();

const OperationInfo* find_operation(std::string_view name);
bool is_known_operation(std::string_view name);
// The lookup the deck model is handed.
std::optional<model::OperationFlags> operation_flags(std::string_view name);

// {"batchable", "expectsRevision", "kind", "name", "replicable"}.
platform::json::Value operation_info_to_json(const OperationInfo& info);
// {"implemented", "kind", "operations", "protocol", "refusalCodes"}.
platform::json::Object build_deck_protocol_descriptor(std::span<const std::string_view> implemented);
// The names whose branch does the operation's work, in table order.
std::span<const std::string_view> implemented_operation_names();

}  // namespace q7::protocol
