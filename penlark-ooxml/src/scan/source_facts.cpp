// The source facts pass: one visitor over the tokenizer's events that fills a
// SourceFacts record. Element names are classified once per start tag (by
// length, then bytes); everything else works on that tag and on the parent's
// stack entry, so the cost per event stays flat whatever the part holds.

#include "penlark-ooxml/scan/source_facts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <variant>

#include "penlark-ooxml/xml/xml_readers.hpp"
#include "scan/analysis_text.hpp"
#include "scan/local_name_table.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;
using analysis_text::trim_white_space;

constexpr std::string_view kFindingPart = "word/document.xml";

enum class Tag : std::uint8_t {
  other,
  // Revision markup, recorded only in the WordprocessingML main namespace.
  ins,
  del,
  move_to,
  cell_del,
  cell_ins,
  move_from,
  p_pr_change,
  r_pr_change,
  cell_merge,
  tr_pr_change,
  tc_pr_change,
  tbl_pr_change,
  sect_pr_change,
  tbl_grid_change,
  move_to_range_end,
  numbering_change,
  move_from_range_end,
  move_to_range_start,
  move_from_range_start,
  // Notable in any namespace.
  pict,
  anchor,
  inline_,
  object,
  comment,
  drawing,
  control,
  fld_char,
  ole_object,
  fld_simple,
  instr_text,
  comment_range_end,
  comment_reference,
  comment_range_start,
  // Facts only.
  num,
  abstract_num,
  lvl,
  lvl_override,
  abstract_num_id,
  start_override,
  footnote_pr,
  endnote_pr,
  num_fmt,
  num_start,
  footnote,
  endnote,
  num_restart,
  sect_pr,
  pg_num_type,
  pg_sz,
  pg_mar,
  cols,
  override_,
  bookmark_start,
  header_reference,
  footer_reference,
  footnote_reference,
  endnote_reference,
  num_id,
};

constexpr bool is_revision_tag(Tag tag) { return tag >= Tag::ins && tag <= Tag::move_from_range_start; }
constexpr bool is_notable_tag(Tag tag) { return tag >= Tag::pict && tag <= Tag::comment_range_start; }

using Named = NamedTag<Tag>;

constexpr LocalNameTable kTags(std::array{
    Named{"ins", Tag::ins},
    Named{"del", Tag::del},
    Named{"moveTo", Tag::move_to},
    Named{"cellDel", Tag::cell_del},
    Named{"cellIns", Tag::cell_ins},
    Named{"moveFrom", Tag::move_from},
    Named{"pPrChange", Tag::p_pr_change},
    Named{"rPrChange", Tag::r_pr_change},
    Named{"cellMerge", Tag::cell_merge},
    Named{"trPrChange", Tag::tr_pr_change},
    Named{"tcPrChange", Tag::tc_pr_change},
    Named{"tblPrChange", Tag::tbl_pr_change},
    Named{"sectPrChange", Tag::sect_pr_change},
    Named{"tblGridChange", Tag::tbl_grid_change},
    Named{"moveToRangeEnd", Tag::move_to_range_end},
    Named{"numberingChange", Tag::numbering_change},
    Named{"moveFromRangeEnd", Tag::move_from_range_end},
    Named{"moveToRangeStart", Tag::move_to_range_start},
    Named{"moveFromRangeStart", Tag::move_from_range_start},
    Named{"pict", Tag::pict},
    Named{"anchor", Tag::anchor},
    Named{"inline", Tag::inline_},
    Named{"object", Tag::object},
    Named{"comment", Tag::comment},
    Named{"drawing", Tag::drawing},
    Named{"control", Tag::control},
    Named{"fldChar", Tag::fld_char},
    Named{"OLEObject", Tag::ole_object},
    Named{"fldSimple", Tag::fld_simple},
    Named{"instrText", Tag::instr_text},
    Named{"commentRangeEnd", Tag::comment_range_end},
    Named{"commentReference", Tag::comment_reference},
    Named{"commentRangeStart", Tag::comment_range_start},
    Named{"num", Tag::num},
    Named{"abstractNum", Tag::abstract_num},
    Named{"lvl", Tag::lvl},
    Named{"lvlOverride", Tag::lvl_override},
    Named{"abstractNumId", Tag::abstract_num_id},
    Named{"startOverride", Tag::start_override},
    Named{"footnotePr", Tag::footnote_pr},
    Named{"endnotePr", Tag::endnote_pr},
    Named{"numFmt", Tag::num_fmt},
    Named{"numStart", Tag::num_start},
    Named{"footnote", Tag::footnote},
    Named{"endnote", Tag::endnote},
    Named{"numRestart", Tag::num_restart},
    Named{"sectPr", Tag::sect_pr},
    Named{"pgNumType", Tag::pg_num_type},
    Named{"pgSz", Tag::pg_sz},
    Named{"pgMar", Tag::pg_mar},
    Named{"cols", Tag::cols},
    Named{"Override", Tag::override_},
    Named{"bookmarkStart", Tag::bookmark_start},
    Named{"headerReference", Tag::header_reference},
    Named{"footerReference", Tag::footer_reference},
    Named{"footnoteReference", Tag::footnote_reference},
    Named{"endnoteReference", Tag::endnote_reference},
    Named{"numId", Tag::num_id},
});

Tag classify(std::string_view name) { return kTags.find(name, Tag::other); }

// Attribute lookups.
const xml::XmlStreamAttribute* wordprocessing_attribute(std::span<const xml::XmlStreamAttribute> attributes,
                                                        std::string_view local) {
  const xml::XmlStreamAttribute* unqualified = nullptr;
  for (const xml::XmlStreamAttribute& attribute : attributes) {
    if (attribute.local != local) continue;
    if (!attribute.namespace_uri) {
      if (!unqualified) unqualified = &attribute;
    } else if (*attribute.namespace_uri == kWordprocessingMainNamespace) {
      return &attribute;
    }
  }
  return unqualified;
}
const xml::XmlStreamAttribute* unqualified_attribute(std::span<const xml::XmlStreamAttribute> attributes,
                                                     std::string_view local) {
  for (const xml::XmlStreamAttribute& attribute : attributes)
    if (attribute.local == local && !attribute.namespace_uri) return &attribute;
  return nullptr;
}
const xml::XmlStreamAttribute* any_attribute(std::span<const xml::XmlStreamAttribute> attributes,
                                             std::string_view local) {
  for (const xml::XmlStreamAttribute& attribute : attributes)
    if (attribute.local == local) return &attribute;
  return nullptr;
}
std::optional<std::string_view> value_of(const xml::XmlStreamAttribute* attribute) {
  return attribute ? std::optional(attribute->value) : std::nullopt;
}
// Inserts without allocating when the text is already there.
bool insert_text(TextSet& set, std::string_view text) {
  auto at = set.lower_bound(text);
  if (at != set.end() && *at == text) return false;
  set.emplace_hint(at, text);
  return true;
}

std::string replaced_and_trimmed(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(trim_white_space(text));
  std::string replaced = replace_predefined_entities(text);
  return std::string(trim_white_space(replaced));
}

bool is_note_restart_value(std::string_view value) {
  return value == "continuous" || value == "eachSect" || value == "eachPage";
}

struct NumericTest {
  Tag tag;
  std::string_view code;
  std::span<const std::string_view> attributes;
};
constexpr std::array<std::string_view, 2> kPageSizeAttributes{"w", "h"};
constexpr std::array<std::string_view, 7> kPageMarginAttributes{"top",    "right",  "bottom", "left",
                                                                "header", "footer", "gutter"};
constexpr std::array<std::string_view, 2> kColumnAttributes{"num", "space"};
constexpr std::array<std::string_view, 1> kPageNumberingAttributes{"start"};

const NumericTest* numeric_test_of(Tag tag) {
  static const std::array<NumericTest, 4> tests{
      NumericTest{Tag::pg_sz, "section-properties-invalid", kPageSizeAttributes},
      NumericTest{Tag::pg_mar, "section-properties-invalid", kPageMarginAttributes},
      NumericTest{Tag::cols, "section-columns-invalid", kColumnAttributes},
      NumericTest{Tag::pg_num_type, "section-page-numbering-invalid", kPageNumberingAttributes},
  };
  for (const NumericTest& test : tests)
    if (test.tag == tag) return &test;
  return nullptr;
}

[[noreturn]] void invariant_violated(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace

std::string replace_predefined_entities(std::string_view text) {
  std::string out(text);
  auto replace_all = [&out](std::string_view from, char to) {
    std::size_t at = out.find(from);
    if (at == std::string::npos) return;
    std::string next;
    next.reserve(out.size());
    std::size_t copied = 0;
    for (; at != std::string::npos; at = out.find(from, at + from.size())) {
      next.append(out, copied, at - copied);
      next.push_back(to);
      copied = at + from.size();
    }
    next.append(out, copied);
    out = std::move(next);
  };
  replace_all("&quot;", '"');
  replace_all("&apos;", '\'');
  replace_all("&lt;", '<');
  replace_all("&gt;", '>');
  replace_all("&amp;", '&');
  return out;
}

bool is_revision_markup_name(std::string_view local_name) { return is_revision_tag(classify(local_name)); }

void copy_note_restart_findings(const FindingSet& findings, FindingSet& target) {
  for (const SourceFinding& finding : findings)
    if (finding.code == "section-footnote-restart-invalid" || finding.code == "section-endnote-restart-invalid")
      target.insert(finding);
}

struct SourceFactsCollector::State {
  enum class ContextKind : std::uint8_t { none, abstract_numbering, numbering_instance, level_override, note_properties };
  struct Context {
    ContextKind kind = ContextKind::none;
    std::size_t index = 0;           // of the fact the context belongs to
    std::size_t override_index = 0;  // level override: of its LevelOverrideFact
  };
  enum class Capture : std::uint8_t { off, waiting, collecting, closed };
  struct Frame {
    Tag tag = Tag::other;
    Capture capture = Capture::off;
    Context context;
    std::uint64_t num_restart_count = 0;
    std::optional<std::string> first_num_restart_value;
    std::uint64_t page_numbering_count = 0;
  };
  struct FieldCapture {
    std::string instruction;
    bool separated = false;
    bool has_text = false;
  };

  SourceFacts facts;
  std::vector<Frame> frames;
  std::string capture_text;  // of the top frame, the only one that can collect
  std::vector<FieldCapture> fields;
  std::vector<std::string> pending_instructions;
  TextSet seen_bookmark_ids;

  void finding(std::string_view code, std::string message) {
    facts.findings.insert(SourceFinding{std::string(code), std::string(kFindingPart), std::move(message)});
  }

  void flush(Frame& frame) {
    if (frame.capture != Capture::collecting) return;
    if (!fields.empty() && !fields.back().separated) {
      fields.back().instruction += capture_text;
      fields.back().has_text = true;
    } else {
      pending_instructions.push_back(replaced_and_trimmed(capture_text));
    }
    capture_text.clear();
  }
  void flush_and_close(Frame& frame) {
    flush(frame);
    if (frame.capture != Capture::off) frame.capture = Capture::closed;
  }

  void text(std::string_view text) {
    if (frames.empty()) return;
    Frame& top = frames.back();
    if (top.capture != Capture::waiting && top.capture != Capture::collecting) return;
    capture_text += text;
    top.capture = Capture::collecting;
  }

  void start(const event::StartElement& element) {
    const std::string_view local = element.name.local;
    const Tag tag = classify(local);
    const auto attributes = element.attributes;
    Frame frame;
    frame.tag = tag;
    frame.capture = tag == Tag::instr_text ? Capture::waiting : Capture::off;

    if (!frames.empty()) {
      Frame& parent = frames.back();
      flush_and_close(parent);
      apply_parent_context(parent, tag, local, attributes, frame);
      if (tag == Tag::num_restart && (parent.tag == Tag::footnote_pr || parent.tag == Tag::endnote_pr)) {
        if (parent.num_restart_count++ == 0)
          parent.first_num_restart_value = owned_text(value_of(wordprocessing_attribute(attributes, "val")));
      } else if (tag == Tag::pg_num_type && parent.tag == Tag::sect_pr) {
        ++parent.page_numbering_count;
      }
    }
    open_contexts(tag, attributes, frame);

    if (tag != Tag::other) {
      if (is_revision_tag(tag)) {
        if (element.name.namespace_uri == kWordprocessingMainNamespace) insert_text(facts.element_names, local);
      } else if (is_notable_tag(tag)) {
        insert_text(facts.element_names, local);
      }
      record_own_facts(tag, local, attributes);
    }
    frames.push_back(std::move(frame));
  }

  void apply_parent_context(const Frame& parent, Tag tag, std::string_view local,
                            std::span<const xml::XmlStreamAttribute> attributes, Frame& child) {
    const Context& context = parent.context;
    switch (context.kind) {
      case ContextKind::none: return;
      case ContextKind::abstract_numbering:
        if (tag == Tag::lvl)
          if (auto ilvl = value_of(wordprocessing_attribute(attributes, "ilvl")))
            insert_text(facts.abstract_numberings[context.index].level_ids, *ilvl);
        return;
      case ContextKind::numbering_instance: {
        NumberingInstanceFact& instance = facts.numbering_instances[context.index];
        if (tag == Tag::lvl_override) {
          instance.level_overrides.push_back({owned_text(value_of(wordprocessing_attribute(attributes, "ilvl"))), {}});
          child.context = {ContextKind::level_override, context.index, instance.level_overrides.size() - 1};
        } else if (tag == Tag::abstract_num_id && !instance.abstract_num_id.declared) {
          instance.abstract_num_id = DeclaredValue::of(value_of(wordprocessing_attribute(attributes, "val")));
        }
        return;
      }
      case ContextKind::level_override: {
        LevelOverrideFact& level =
            facts.numbering_instances[context.index].level_overrides[context.override_index];
        if (tag == Tag::start_override && !level.start_override.declared)
          level.start_override = DeclaredValue::of(value_of(wordprocessing_attribute(attributes, "val")));
        return;
      }
      case ContextKind::note_properties: {
        NotePropertiesFact& properties = facts.note_properties[context.index];
        const bool kind_named = (tag == Tag::footnote && parent.tag == Tag::footnote_pr) ||
                                (tag == Tag::endnote && parent.tag == Tag::endnote_pr);
        if (kind_named || tag == Tag::num_fmt || tag == Tag::num_start) {
          const auto value = value_of(wordprocessing_attribute(attributes, kind_named ? "id" : "val"));
          properties.entries.emplace_back(std::string(local), owned_text(value));
        }
        return;
      }
    }
  }

  void open_contexts(Tag tag, std::span<const xml::XmlStreamAttribute> attributes, Frame& frame) {
    if (tag == Tag::num) {
      if (auto id = value_of(wordprocessing_attribute(attributes, "numId"))) {
        facts.numbering_instances.push_back({std::string(*id), {}, {}});
        frame.context = {ContextKind::numbering_instance, facts.numbering_instances.size() - 1, 0};
      }
    } else if (tag == Tag::abstract_num) {
      if (auto id = value_of(wordprocessing_attribute(attributes, "abstractNumId"))) {
        facts.abstract_numberings.push_back({std::string(*id), {}});
        frame.context = {ContextKind::abstract_numbering, facts.abstract_numberings.size() - 1, 0};
      }
    } else if (tag == Tag::footnote_pr || tag == Tag::endnote_pr) {
      facts.note_properties.push_back({tag == Tag::footnote_pr ? "footnote" : "endnote", {}});
      frame.context = {ContextKind::note_properties, facts.note_properties.size() - 1, 0};
    }
  }

  void record_own_facts(Tag tag, std::string_view local, std::span<const xml::XmlStreamAttribute> attributes) {
    if (const NumericTest* test = numeric_test_of(tag)) {
      for (std::string_view name : test->attributes) {
        auto value = value_of(wordprocessing_attribute(attributes, name));
        if (value && !analysis_text::is_i64_decimal(*value))
          finding(test->code, fmt::format("section property <{}> has non-numeric w:{} value {}", local, name, *value));
      }
      return;
    }
    switch (tag) {
      case Tag::fld_char: {
        auto type = value_of(wordprocessing_attribute(attributes, "fldCharType"));
        if (!type) return;
        if (*type == "begin") {
          fields.emplace_back();
        } else if (*type == "separate") {
          if (!fields.empty()) fields.back().separated = true;
        } else if (*type == "end") {
          if (fields.empty()) return;
          FieldCapture field = std::move(fields.back());
          fields.pop_back();
          if (field.has_text) pending_instructions.push_back(replaced_and_trimmed(field.instruction));
        }
        return;
      }
      case Tag::fld_simple: {
        auto any = value_of(any_attribute(attributes, "instr"));
        if (!any || trim_white_space(*any).empty()) facts.has_simple_field_without_instruction = true;
        if (auto instruction = value_of(wordprocessing_attribute(attributes, "instr")))
          facts.field_instructions.push_back(replaced_and_trimmed(*instruction));
        return;
      }
      case Tag::override_: {
        auto part = value_of(unqualified_attribute(attributes, "PartName"));
        auto type = value_of(unqualified_attribute(attributes, "ContentType"));
        if (part && type) facts.content_type_overrides.emplace(*part, *type);
        return;
      }
      case Tag::footnote:
      case Tag::endnote: {
        auto entry = facts.notes.find(local);
        if (entry == facts.notes.end()) entry = facts.notes.emplace(std::string(local), NoteFacts{}).first;
        NoteFacts& notes = entry->second;
        std::string_view type = value_of(wordprocessing_attribute(attributes, "type")).value_or("normal");
        if (type == "separator") notes.has_separator = true;
        if (type == "continuationSeparator") notes.has_continuation_separator = true;
        if (auto id = value_of(wordprocessing_attribute(attributes, "id"))) {
          if (!insert_text(notes.ids, *id)) insert_text(notes.duplicate_ids, *id);
        } else {
          notes.has_note_without_id = true;
        }
        return;
      }
      case Tag::bookmark_start:
        if (auto name = value_of(wordprocessing_attribute(attributes, "name"))) insert_text(facts.bookmark_names, *name);
        if (auto id = value_of(wordprocessing_attribute(attributes, "id")))
          if (!insert_text(seen_bookmark_ids, *id)) insert_text(facts.duplicate_bookmark_ids, *id);
        return;
      case Tag::header_reference:
      case Tag::footer_reference:
        facts.header_footer_references.emplace(std::string(local),
                                               owned_text(value_of(any_attribute(attributes, "id"))));
        return;
      case Tag::footnote_reference:
      case Tag::endnote_reference: {
        auto entry = facts.note_references.find(local);
        if (entry == facts.note_references.end())
          entry = facts.note_references.emplace(std::string(local), std::vector<std::optional<std::string>>{}).first;
        entry->second.push_back(owned_text(value_of(wordprocessing_attribute(attributes, "id"))));
        return;
      }
      case Tag::num_id:
        if (auto value = value_of(wordprocessing_attribute(attributes, "val")))
          insert_text(facts.referenced_num_ids, *value);
        return;
      default: return;
    }
  }

  std::expected<void, std::string> end() {
    if (frames.empty()) return std::unexpected(std::string("analysis source stack underflow"));
    Frame frame = std::move(frames.back());
    frames.pop_back();
    flush(frame);
    if (frame.tag == Tag::footnote_pr || frame.tag == Tag::endnote_pr) {
      check_note_restart(frame.tag == Tag::footnote_pr ? "footnote" : "endnote", frame);
    } else if (frame.tag == Tag::sect_pr && frame.page_numbering_count >= 2) {
      finding("section-page-numbering-invalid", "section page numbering declares multiple <w:pgNumType> entries");
    }
    return {};
  }

  void check_note_restart(std::string_view kind, const Frame& frame) {
    const std::string code = fmt::format("section-{}-restart-invalid", kind);
    if (frame.num_restart_count >= 2) {
      finding(code, fmt::format("section {} restart declares multiple <w:numRestart> entries", kind));
      return;
    }
    if (frame.num_restart_count == 0) return;
    std::string_view value = frame.first_num_restart_value ? trim_white_space(*frame.first_num_restart_value) : "";
    if (value.empty()) {
      finding(code, fmt::format("section {} restart is missing non-empty w:val on <w:numRestart>", kind));
    } else if (!is_note_restart_value(value)) {
      finding(code, fmt::format("section {} restart has unsupported w:val value {}", kind, value));
    }
  }

  SourceFacts finish() {
    for (FieldCapture& field : fields)
      if (field.has_text) pending_instructions.push_back(replaced_and_trimmed(field.instruction));
    fields.clear();
    for (std::string& instruction : pending_instructions) facts.field_instructions.push_back(std::move(instruction));
    pending_instructions.clear();

    return std::move(facts);
  }
};

SourceFactsCollector::SourceFactsCollector() : state_(std::make_unique<State>()) {}
SourceFactsCollector::~SourceFactsCollector() = default;
SourceFactsCollector::SourceFactsCollector(SourceFactsCollector&&) noexcept = default;
SourceFactsCollector& SourceFactsCollector::operator=(SourceFactsCollector&&) noexcept = default;

std::expected<void, std::string> SourceFactsCollector::on(const xml::XmlStreamEvent& event, const BodyStructure&) {
  using Result = std::expected<void, std::string>;
  State& state = *state_;
  return std::visit(Overloaded{
                        [&](const event::StartElement& start) -> Result {
                          state.start(start);
                          return {};
                        },
                        [&](const event::EndElement&) { return state.end(); },
                        [&](const event::Text& text) -> Result {
                          state.text(text.text);
                          return {};
                        },
                        [&](const event::CommentOrInstruction&) -> Result {
                          if (!state.frames.empty()) state.flush_and_close(state.frames.back());
                          return {};
                        },
                    },
                    event);
}

SourceFacts SourceFactsCollector::finish() { return state_->finish(); }

std::expected<SourceFactsScan, std::string> collect_source_facts(std::string_view text,
                                                                 std::optional<std::string_view> part_name,
                                                                 const BodyScanLimits& scan_limits) {
  const opc::UnpackLimits limits = opc::docx_unpack_limits();
  SourceFactsCollector collector;
  SourceFactsScan scan;
  if (!part_name) {
    BodyScanPass pass({&collector});
    auto scanned = xml::stream_xml_events(text, xml_limits_of(limits), pass);
    if (!scanned) return std::unexpected(std::move(scanned.error()));
    scan.facts = collector.finish();
    return scan;
  }
  // The trackers, then the facts, then the index: one pass, in this order.
  BodyIndexScanState language;
  RevisionGroupScan revisions;
  PermissionRangeTracker permissions{std::string(*part_name), std::string(*part_name), scan_limits};
  auto index = build_body_source_index_with(text, limits, {&language, &revisions, &permissions, &collector});
  if (!index) return std::unexpected(std::move(index.error()));
  scan.facts = collector.finish();
  scan.body_index = std::move(*index);
  scan.revision_groups = build_revision_group_map(collect_revision_group_spans(revisions));
  scan.permission_markers = std::move(permissions).take_events();
  scan.language_facts = finish_streaming_body_index(std::move(language));
  return scan;
}

std::expected<BodyIndexSourceFacts, std::string> collect_body_index_source_facts(std::string_view text,
                                                                                 std::string_view part_name,
                                                                                 const BodyScanLimits& limits) {
  auto scan = collect_source_facts(text, part_name, limits);
  if (!scan) return std::unexpected(std::move(scan.error()));
  // Body-index mode fills all three; their absence is a fault of this file.
  if (!scan->body_index) invariant_violated("body-index mode always returns its index");
  if (!scan->permission_markers) invariant_violated("body-index mode always returns permission markers");
  if (!scan->language_facts) invariant_violated("body-index mode always returns language facts");
  return BodyIndexSourceFacts{
      .facts = std::move(scan->facts),
      .body_index = std::move(*scan->body_index),
      .permission_markers = std::move(*scan->permission_markers),
      .revision_groups = std::move(scan->revision_groups),
      .language_facts = std::move(*scan->language_facts),
  };
}

std::expected<SourceFacts, std::string> collect_analysis_source_facts(std::string_view text) {
  auto scan = collect_source_facts(text, std::nullopt);
  if (!scan) return std::unexpected(std::move(scan.error()));
  return std::move(scan->facts);
}

}  // namespace penlark::ooxml
