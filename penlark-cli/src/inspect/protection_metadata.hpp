#pragma once
// The protection facts of two package parts, read without changing them:
// the documentProtection element of the settings part (which password hash
// attributes are present, never their values) and the permission ranges of
// the main document. No password is checked and no user or group resolved.
// Elements are found by local name in any namespace; only the user
// attributes of a range are matched with the WordprocessingML namespace.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.hpp"

namespace penlark::cli {

struct SettingsProtectionRecord {
  bool present = false;
  std::optional<std::string> part_name;
  std::optional<std::string> edit;
  std::optional<bool> enforcement;
  std::optional<bool> formatting;
  std::optional<std::string> crypt_provider_type;
  std::optional<std::string> crypt_algorithm_class;
  std::optional<std::string> crypt_algorithm_type;
  std::optional<std::string> crypt_algorithm_sid;
  bool salt_present = false;
  bool hash_present = false;
  bool legacy_salt_present = false;
  bool legacy_hash_present = false;
  bool salt_value_present = false;
  bool hash_value_present = false;
  bool legacy_password_hash_present = false;
  bool password_metadata_present = false;
  std::optional<std::string> password_metadata_kind;  // kinds joined by "+"
  std::uint64_t raw_attribute_count = 0;
};

struct PermissionRangeRecord {
  std::uint64_t index = 0;  // 1-based
  std::string location;     // "word/document.xml:permStart[{0-based}]"
  std::optional<std::string> id;
  std::optional<std::string> editor_group;
  std::optional<std::string> user;
  std::optional<std::string> column_first;
  std::optional<std::string> column_last;
  bool matching_end_present = false;
};

// The first documentProtection element of the settings text, or the absent
// form. Errors: malformed XML, or half of a hash/salt pair.
std::expected<SettingsProtectionRecord, std::string> read_settings_protection(std::string_view settings_text);
// Every permStart of the document text in document order.
std::expected<std::vector<PermissionRangeRecord>, std::string> read_permission_ranges(std::string_view document_text);
// The number of permEnd elements, with or without an id.
std::expected<std::uint64_t, std::string> count_permission_range_ends(std::string_view document_text);
// True exactly for "true", "on" or "1" after trimming and ASCII lower-casing.
bool parse_protection_flag(std::string_view value);

}  // namespace penlark::cli

namespace platform::json {

template <>
struct RecordTraits<penlark::cli::SettingsProtectionRecord> {
  using T = penlark::cli::SettingsProtectionRecord;
  static constexpr std::string_view name = "SettingsProtectionRecord";
  static constexpr auto fields = Fields{
      field("present", &T::present),
      field("part_name", &T::part_name, Absent::Null),
      field("edit", &T::edit, Absent::Null),
      field("enforcement", &T::enforcement, Absent::Null),
      field("formatting", &T::formatting, Absent::Null),
      field("crypt_provider_type", &T::crypt_provider_type, Absent::Null),
      field("crypt_algorithm_class", &T::crypt_algorithm_class, Absent::Null),
      field("crypt_algorithm_type", &T::crypt_algorithm_type, Absent::Null),
      field("crypt_algorithm_sid", &T::crypt_algorithm_sid, Absent::Null),
      field("salt_present", &T::salt_present),
      field("hash_present", &T::hash_present),
      field("legacy_salt_present", &T::legacy_salt_present),
      field("legacy_hash_present", &T::legacy_hash_present),
      field("salt_value_present", &T::salt_value_present),
      field("hash_value_present", &T::hash_value_present),
      field("legacy_password_hash_present", &T::legacy_password_hash_present),
      field("password_metadata_present", &T::password_metadata_present),
      field("password_metadata_kind", &T::password_metadata_kind, Absent::Null),
      field("raw_attribute_count", &T::raw_attribute_count)};
};

template <>
struct RecordTraits<penlark::cli::PermissionRangeRecord> {
  using T = penlark::cli::PermissionRangeRecord;
  static constexpr std::string_view name = "PermissionRangeRecord";
  static constexpr auto fields = Fields{field("index", &T::index),
                                            field("location", &T::location),
                                            field("id", &T::id, Absent::Null),
                                            field("editor_group", &T::editor_group, Absent::Null),
                                            field("user", &T::user, Absent::Null),
                                            field("column_first", &T::column_first, Absent::Null),
                                            field("column_last", &T::column_last, Absent::Null),
                                            field("matching_end_present", &T::matching_end_present)};
};

}  // namespace platform::json
