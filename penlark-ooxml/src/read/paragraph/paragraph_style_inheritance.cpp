// Paragraph style inheritance: numbering, alignment, borders (per edge) and
// shading that the paragraph does not state itself come from the effective
// values of its paragraph style, each copy named in one marker. What the
// paragraph states directly is never overwritten.

#include <algorithm>

#include <fmt/format.h>

#include "read/paragraph/paragraph_reading.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"

namespace penlark::ooxml::detail {
namespace {

// Heading styles keep their own alignment: a style id that, lower-cased and
// without spaces, hyphens and underscores, contains "heading".
bool is_heading_style_id(std::string_view style_id) {
  std::string normalized;
  for (char c : style_id) {
    if (c == ' ' || c == '-' || c == '_') continue;
    normalized += platform::text::ascii_lower(c);
  }
  return normalized.find("heading") != std::string::npos;
}

void inherit_from_style(ParagraphReading& reading, std::string_view style_id) {
  model::DocumentParagraph& record = reading.record;
  const ModelBuildContext& context = reading.context;

  if (!record.numbering_ref && !reading.left_list) {
    if (const auto it = context.paragraph_style_numbering.find(style_id); it != context.paragraph_style_numbering.end()) {
      record.numbering_ref = it->second;
      reading.mark("paragraph-style-numbering-applied",
                   "paragraph numbering is inherited from the effective paragraph style numPr chain so D3/D5 render "
                   "the list marker; this matches Word applying ListBullet/ListNumber style numbering to paragraphs "
                   "without a direct <w:numPr>");
    }
  }

  if (!record.alignment_mode && !is_heading_style_id(style_id)) {
    if (const auto it = context.paragraph_style_alignment.find(style_id); it != context.paragraph_style_alignment.end()) {
      record.alignment_mode = it->second;
      reading.mark("paragraph-style-alignment-applied",
                   "paragraph alignment is inherited from the effective paragraph style jc chain so the editable copy "
                   "keeps the authored alignment");
    }
  }

  if (const auto it = context.paragraph_style_borders.find(style_id); it != context.paragraph_style_borders.end()) {
    const std::size_t own = record.borders.size();
    for (const auto& border : it->second) {
      const auto own_end = record.borders.begin() + static_cast<std::ptrdiff_t>(own);
      const bool stated = std::any_of(record.borders.begin(), own_end, [&](const auto& b) { return b.edge == border.edge; });
      if (!stated) record.borders.push_back(border);
    }
    if (record.borders.size() > own) {
      reading.mark("paragraph-style-borders-applied",
                   "paragraph borders are inherited from the effective paragraph style pBdr chain for D5 border draw "
                   "ops; inheritance is per edge, so a direct pBdr with one side keeps the other sides of the style");
    }
  }

  if (!record.fill_color_rgb) {
    if (const auto it = context.paragraph_style_shading.find(style_id); it != context.paragraph_style_shading.end()) {
      record.fill_color_rgb = it->second;
      reading.mark("paragraph-style-shading-applied",
                   "paragraph shading fill is inherited from the effective paragraph style shd chain so a "
                   "style-shaded banner paints its background band instead of rendering style-white text on the bare "
                   "page");
    }
  }
}

}  // namespace

void apply_paragraph_style_inheritance(ParagraphReading& reading) {
  const model::DocumentParagraph& record = reading.record;
  std::optional<std::string> style_id;
  if (record.style_ref) {
    style_id = record.style_ref->style_id;
  } else {
    style_id = reading.context.default_paragraph_style_id;
  }
  if (style_id) inherit_from_style(reading, *style_id);
  if (reading.frame_alignment) {
    reading.mark("paragraph-alignment-taken-from-frame",
                 fmt::format("paragraph has no w:jc of its own; alignment_mode={} comes from w:framePr/@w:xAlign, not "
                             "from paragraph justification",
                             *reading.frame_alignment));
  }
}

}  // namespace penlark::ooxml::detail
