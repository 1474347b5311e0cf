#pragma once
// The owner tag of the canonical editing session: the one text that every
// history state, receipt and session history report names as "owner".
// Clients compare it as an opaque text.

#include <string_view>

namespace penlark::model {

inline constexpr std::string_view kCanonicalHistoryOwner = "canonical_editing_session";

}  // namespace penlark::model
