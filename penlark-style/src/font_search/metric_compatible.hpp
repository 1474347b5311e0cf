#pragma once
// Families that draw with the same advance widths, glyph for glyph, so a
// substitute between them keeps every line break.

#include <string>
#include <string_view>

namespace penlark::style {

// Equal after trimming (ASCII case ignored), or one of the declared pairs:
// Calibri/Carlito, Arial/Liberation Sans, Helvetica/Liberation Sans,
// Times New Roman/Liberation Serif, Times/Liberation Serif,
// Courier New/Liberation Mono, Courier/Liberation Mono.
bool is_metric_compatible_family(std::string_view a, std::string_view b);

enum class SubstitutionTag : unsigned char { SubstitutedMetric, SubstitutedLoose };

struct FamilySubstitution {
  SubstitutionTag tag = SubstitutionTag::SubstitutedLoose;
  std::string requested;
  std::string shown;
};

// substituted-metric for metric twins, substituted-loose otherwise; names
// kept untrimmed.
FamilySubstitution classify_family_substitution(std::string_view requested, std::string_view shown);

}  // namespace penlark::style
