// WordprocessingML fragments written from lists.

#include "penlark-ooxml/xml/fragment_writers.hpp"

#include <fmt/format.h>

#include "penlark-ooxml/xml/attribute_values.hpp"
#include "platform/xml/escape.hpp"

namespace penlark::ooxml {
namespace {

using platform::xml::append_escaped_all_five;
using platform::xml::append_escaped_attribute;

// Calls `each` for every piece of `text` between LFs, empty ones included.
template <class Each>
void for_each_line(std::string_view text, Each each) {
  while (true) {
    const std::size_t lf = text.find('\n');
    each(text.substr(0, lf));
    if (lf == std::string_view::npos) return;
    text.remove_prefix(lf + 1);
  }
}

}  // namespace

std::string render_tab_stops_xml(std::span<const TabStopXml> tab_stops) {
  std::string out;
  for (const TabStopXml& tab : tab_stops) {
    out += "<w:tab w:val=\"";
    append_escaped_all_five(out, tab.alignment);
    out += "\" w:leader=\"";
    append_escaped_all_five(out, tab.leader == "middle-dot" ? "middleDot" : tab.leader);
    out += fmt::format("\" w:pos=\"{}\"/>", tab.position_twips);
  }
  return out;
}

std::string render_list_items_xml(std::span<const ListItemXml> items) {
  std::string out;
  for (const ListItemXml& item : items) {
    out += "<w:listItem w:displayText=\"";
    append_escaped_attribute(out, item.display_text);
    out += "\" w:value=\"";
    append_escaped_attribute(out, item.value);
    out += "\"/>";
  }
  return out;
}

std::string render_attributes_xml(const platform::xml::XmlDocument& document, platform::xml::NodeId element) {
  std::string out;
  for (const auto attribute : document.attributes(element)) {
    out += ' ';
    if (attribute.namespace_uri == kWordprocessingMainNamespace) {
      out += "w:";
    } else if (!attribute.namespace_uri.empty()) {
      out += attribute.prefix;
      out += ':';
    }
    out += attribute.local;
    out += "=\"";
    append_escaped_all_five(out, attribute.value);
    out += '"';
  }
  return out;
}

std::optional<std::string_view> find_w_attribute_raw_value(std::string_view source, std::string_view local) {
  const std::string pattern = fmt::format("w:{}=\"", local);
  const std::size_t at = source.find(pattern);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + pattern.size();
  const std::size_t end = source.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return source.substr(start, end - start);
}

std::string render_present_attributes_xml(std::string_view source, std::span<const std::string_view> names) {
  std::string out;
  for (const std::string_view name : names) {
    auto value = find_w_attribute_raw_value(source, name);
    if (!value) continue;
    out += fmt::format(" w:{}=\"", name);
    append_escaped_all_five(out, *value);
    out += '"';
  }
  return out;
}

std::string render_text_runs_with_breaks(std::string_view text, std::string_view prefix) {
  std::string out;
  bool first = true;
  for_each_line(text, [&](std::string_view line) {
    if (!first) out += fmt::format("<{0}r><{0}br/></{0}r>", prefix);
    first = false;
    out += fmt::format("<{0}r><{0}t xml:space=\"preserve\">", prefix);
    platform::xml::append_escaped_text(out, line);
    out += fmt::format("</{0}t></{0}r>", prefix);
  });
  return out;
}

std::string render_single_run_paragraph_xml(std::string_view prefix, std::string_view text,
                                            std::optional<std::string_view> paragraph_properties,
                                            std::optional<std::string_view> run_properties) {
  std::string out = fmt::format("<{}p>", prefix);
  if (paragraph_properties) out += *paragraph_properties;
  if (!text.empty()) {
    out += fmt::format("<{}r>", prefix);
    if (run_properties) out += *run_properties;
    out += fmt::format("<{}t xml:space=\"preserve\">", prefix);
    platform::xml::append_escaped_text(out, text);
    out += fmt::format("</{0}t></{0}r>", prefix);
  }
  out += fmt::format("</{}p>", prefix);
  return out;
}

std::string render_table_text_paragraphs(std::span<const std::vector<std::string>> rows, std::string_view separator,
                                         std::string_view prefix) {
  std::string out;
  for (const auto& cells : rows) {
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) joined += separator;
      joined += cells[i];
    }
    out += render_single_run_paragraph_xml(prefix, joined);
  }
  return out;
}

std::string render_line_paragraphs(std::string_view text, std::string_view prefix,
                                   std::optional<std::string_view> paragraph_properties,
                                   std::optional<std::string_view> run_properties) {
  std::string out;
  for_each_line(text, [&](std::string_view line) {
    out += render_single_run_paragraph_xml(prefix, line, paragraph_properties, run_properties);
  });
  return out;
}

}  // namespace penlark::ooxml
