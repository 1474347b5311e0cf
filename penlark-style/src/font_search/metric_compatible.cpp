#include "font_search/metric_compatible.hpp"

#include <array>
#include <utility>

#include "font_source/environment.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::style {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kMetricTwins = {{
    {"Calibri", "Carlito"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};

}  // namespace

bool is_metric_compatible_family(std::string_view a, std::string_view b) {
  using platform::text::equals_ascii_case_insensitive;
  a = trim_white_space(a);
  b = trim_white_space(b);
  if (equals_ascii_case_insensitive(a, b)) return true;
  for (const auto& [x, y] : kMetricTwins)
    if ((equals_ascii_case_insensitive(a, x) && equals_ascii_case_insensitive(b, y)) ||
        (equals_ascii_case_insensitive(a, y) && equals_ascii_case_insensitive(b, x)))
      return true;
  return false;
}

FamilySubstitution classify_family_substitution(std::string_view requested, std::string_view shown) {
  return {is_metric_compatible_family(requested, shown) ? SubstitutionTag::SubstitutedMetric
                                                        : SubstitutionTag::SubstitutedLoose,
          std::string(requested), std::string(shown)};
}

}  // namespace penlark::style
