#pragma once
// Change keys: short texts naming what a change summary touched ("deck:{m}",
// "order", "slide:{id}", "element:{slide}/{id}", "z:{slide}"), recorded in
// the session's change log and used to judge requests based on an older
// revision.

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.hpp"
#include "slides-cli/session/deck_session.hpp"

namespace q7::cli {

struct ChangeKey {
  std::string key;
  std::optional<std::string> slide_id;
  bool operator==(const ChangeKey&) const = default;
};

std::vector<ChangeKey> derive_change_keys(const platform::json::Value& summary);
void record_change_keys(ChangeLog& log, const platform::json::Value& summary, std::uint64_t revision);
// True when the summary touches something changed after `base`; with the
// order kept, a change of the slide order does not count.
bool change_keys_conflict(const ChangeLog& log, const platform::json::Value& summary, std::uint64_t base,
                          bool order_kept);

}  // namespace q7::cli
