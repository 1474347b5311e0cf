#pragma once
// The main namespace bound three ways, for table tests of scans that must not
// depend on the prefix: written with "w", rebound to the prefix "wx", and as
// the default namespace with attributes keeping "w:" (as
// testdata/docx/constructs-prefix.docx and constructs-default-ns.docx are).

#include <array>
#include <string>
#include <string_view>

namespace penlark::ooxml::main_namespace_fixture {

enum class Binding { PrefixW, PrefixWx, Default };

struct NamedBinding {
  std::string_view name;
  Binding binding;
};
inline constexpr std::array<NamedBinding, 3> kBindings{
    NamedBinding{"prefix w", Binding::PrefixW},
    NamedBinding{"prefix wx", Binding::PrefixWx},
    NamedBinding{"default namespace", Binding::Default},
};

// `xml` written with the main namespace as "w", rewritten for `binding`.
inline std::string rebind(std::string_view xml, Binding binding) {
  if (binding == Binding::PrefixW) return std::string(xml);
  std::string out;
  out.reserve(xml.size() + 16);
  for (std::size_t at = 0; at < xml.size(); ++at) {
    const std::string_view rest = xml.substr(at);
    const bool after_name_start = at > 0 && (xml[at - 1] == '<' || xml[at - 1] == '/' || xml[at - 1] == ' ');
    if (binding == Binding::PrefixWx && rest.starts_with("xmlns:w=")) {
      out += "xmlns:wx=";
      at += 7;
      continue;
    }
    if (binding == Binding::Default && rest.starts_with("xmlns:w=\"")) {
      // Declared twice: once as the default namespace, once for the attributes.
      const std::size_t close = rest.find('"', 9);
      const std::string_view declaration = rest.substr(0, close + 1);
      out.append("xmlns=").append(declaration.substr(8)).append(" ").append(declaration);
      at += declaration.size() - 1;
      continue;
    }
    if (after_name_start && rest.starts_with("w:") && rest.size() > 2 &&
        ((rest[2] >= 'A' && rest[2] <= 'Z') || (rest[2] >= 'a' && rest[2] <= 'z'))) {
      const bool element = xml[at - 1] != ' ';
      if (binding == Binding::PrefixWx) {
        out += "wx:";
        ++at;
        continue;
      }
      if (element) {
        ++at;
        continue;
      }
    }
    out += xml[at];
  }
  return out;
}

}  // namespace penlark::ooxml::main_namespace_fixture
