// The shared argument readers of the command handlers.

#include "core/argument_readers.hpp"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "core/cli_text.hpp"

namespace penlark::cli {
namespace {

// The next argument as UTF-8 text, or the reader's first two messages.
std::optional<std::string> take_utf8_value(RemainingArguments& arguments, CliWriter& error,
                                           std::string_view option) {
  std::optional<std::string> value = arguments.next();
  if (!value) {
    write_error_line(error, fmt::format("missing value for {}", option));
    return std::nullopt;
  }
  if (!text::is_utf8(*value)) {
    write_error_line(error, fmt::format("{} must be valid UTF-8", option));
    return std::nullopt;
  }
  return value;
}

// One pass over the path-and-format grammar, pulling arguments from `next`.
template <class Next>
std::optional<InputPathAndFormat> parse_path_and_format(Next next, CliWriter& error) {
  std::optional<std::string> path;
  ReportFormat format = ReportFormat::Text;
  while (std::optional<std::string> argument = next()) {
    const bool utf8 = text::is_utf8(*argument);
    if (utf8 && *argument == "--format") {
      std::optional<std::string> value = next();
      if (!value) {
        write_error_line(error, "missing value for --format");
        return std::nullopt;
      }
      if (!text::is_utf8(*value)) {
        write_error_line(error, "output format must be valid UTF-8");
        return std::nullopt;
      }
      if (*value == "json") {
        format = ReportFormat::Json;
      } else if (*value == "text") {
        format = ReportFormat::Text;
      } else {
        write_error_line(error, fmt::format("unsupported output format: {}", *value));
        return std::nullopt;
      }
      continue;
    }
    if (utf8 && argument->size() >= 2 && argument->starts_with("--")) {
      write_error_line(error, fmt::format("unsupported option: {}", *argument));
      return std::nullopt;
    }
    if (path) {
      write_error_line(error, "unexpected extra positional argument");
      return std::nullopt;
    }
    path = std::move(*argument);
  }
  if (!path) return std::nullopt;
  return InputPathAndFormat{std::move(*path), format};
}

}  // namespace

std::optional<InputPathAndFormat> parse_input_path_and_format_args(RemainingArguments& arguments, CliWriter& error) {
  return parse_path_and_format([&] { return arguments.next(); }, error);
}

std::optional<InputPathAndFormat> parse_input_path_and_format_args(std::vector<std::string> arguments,
                                                                   CliWriter& error) {
  RemainingArguments remaining(std::move(arguments));
  return parse_input_path_and_format_args(remaining, error);
}

std::optional<std::uint64_t> take_cli_u64_value(RemainingArguments& arguments, CliWriter& error,
                                                std::string_view option, std::string_view noun) {
  auto value = take_utf8_value(arguments, error, option);
  if (!value) return std::nullopt;
  auto parsed = text::parse_unsigned_decimal(*value, std::numeric_limits<std::uint64_t>::max());
  if (!parsed) write_error_line(error, fmt::format("{} must be a valid {}", option, noun));
  return parsed;
}

std::optional<std::uint32_t> take_cli_u32_value(RemainingArguments& arguments, CliWriter& error,
                                                std::string_view option) {
  auto value = take_utf8_value(arguments, error, option);
  if (!value) return std::nullopt;
  auto parsed = text::parse_unsigned_decimal(*value, std::numeric_limits<std::uint32_t>::max());
  if (!parsed) {
    write_error_line(error, fmt::format("{} must be a valid integer", option));
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*parsed);
}

std::optional<std::int32_t> take_cli_i32_integer_value(RemainingArguments& arguments, CliWriter& error,
                                                       std::string_view option) {
  auto value = take_utf8_value(arguments, error, option);
  if (!value) return std::nullopt;
  // The magnitude may reach 2^31 for the negative end of the range.
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 31;
  auto parsed = text::parse_decimal(*value, true, kMaxMagnitude);
  if (!parsed || (!parsed->negative && parsed->magnitude == kMaxMagnitude)) {
    write_error_line(error, fmt::format("{} must be a valid integer", option));
    return std::nullopt;
  }
  const auto magnitude = static_cast<std::int64_t>(parsed->magnitude);
  return static_cast<std::int32_t>(parsed->negative ? -magnitude : magnitude);
}

std::optional<std::string> take_cli_font_family_value(RemainingArguments& arguments, CliWriter& error,
                                                      std::string_view option) {
  auto value = take_utf8_value(arguments, error, option);
  if (!value) return std::nullopt;
  const std::string_view name = text::trim_white_space(*value);
  bool valid = !name.empty() && name.size() <= 128;
  for (std::size_t pos = 0; valid && pos < name.size();) {
    if (text::is_control(platform::text::next_scalar(name, pos))) valid = false;
  }
  if (!valid) {
    write_error_line(error,
               fmt::format("{} requires a valid font family name: 1..128 non-control characters", option));
    return std::nullopt;
  }
  return std::string(name);
}

std::optional<std::uint32_t> take_cli_page_margin_twips_value(RemainingArguments& arguments, CliWriter& error,
                                                              std::string_view option) {
  auto value = take_cli_u32_value(arguments, error, option);
  if (!value) return std::nullopt;
  if (*value > 31680) {
    write_error_line(error, fmt::format("{} supports only Word-range 0..31680 twip page margins", option));
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> parse_next_cli_option_value(RemainingArguments& arguments, CliWriter& error,
                                                       std::string_view option) {
  auto value = take_utf8_value(arguments, error, option);
  if (!value) return std::nullopt;
  std::string normalized = normalize_crlf_to_lf(*value);

  auto acceptable = [](std::string_view t) {
    std::size_t line_feeds = 0;
    for (char c : t) line_feeds += c == '\n';
    if (line_feeds > 2) return false;
    if (t.empty()) return false;
    if (platform::text::count_scalars(t) > 240) return false;
    if (t.front() == '\n' || t.back() == '\n' || t.find("\n\n") != std::string_view::npos) return false;
    if (t.find('\r') != std::string_view::npos) return false;
    for (std::size_t pos = 0; pos < t.size();) {
      const char32_t c = platform::text::next_scalar(t, pos);
      if (c != '\t' && c != '\n' && text::is_control(c)) return false;
    }
    return true;
  };
  if (!acceptable(normalized)) {
    write_error_line(error, fmt::format("{} supports 1..240 characters across 1..3 non-empty LF-separated line(s), with no "
                                  "control characters except tab and LF",
                                  option));
    return std::nullopt;
  }
  return normalized;
}

std::string normalize_crlf_to_lf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace penlark::cli
