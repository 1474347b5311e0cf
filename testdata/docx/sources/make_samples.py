#!/usr/bin/env python3
"""Writes the sample documents testdata/docx/report.docx and notes.docx.

Every part is WordprocessingML written out here by hand, so the samples hold
exactly the markup listed below and nothing a converter would add. The
archives are deterministic: entries in a fixed order, one fixed timestamp,
deflate level 9. Run from anywhere:

    python3 testdata/docx/sources/make_samples.py

report.docx: headings, body text with strong and emphasis character styles,
a footnote, a two-level numbered list and a bullet list, a quotation, three
sections (portrait, landscape, portrait) with a header and a footer holding
a PAGE field, a table with a repeated header row, a vertical and a
horizontal merge and cell shading, and a table nested in a table cell.

notes.docx: a title, a numbered agenda with lettered sub-items and a
footnote, a hyperlink, a comment, a tracked insertion and deletion, a
bookmark with a REF field to it, a block quotation, a nested bullet list,
a run in a monospaced font, a table with a right-aligned column and a
caption numbered by a SEQ field.
"""

import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
CT_MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml."
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
NS = f'xmlns:w="{W}" xmlns:r="{R}"'


# ---------------------------------------------------------------- runs and paragraphs

def run(text, style=None, bold=False, italic=False, font=None, props=""):
    rpr = ""
    if style:
        rpr += f'<w:rStyle w:val="{style}"/>'
    if font:
        rpr += f'<w:rFonts w:ascii="{font}" w:hAnsi="{font}" w:cs="{font}"/>'
    if bold:
        rpr += "<w:b/>"
    if italic:
        rpr += "<w:i/>"
    rpr += props
    rpr = f"<w:rPr>{rpr}</w:rPr>" if rpr else ""
    space = ' xml:space="preserve"' if text != text.strip() else ""
    return f"<w:r>{rpr}<w:t{space}>{escape(text)}</w:t></w:r>"


def para(style, *content, num=None, props="", sect=""):
    ppr = f'<w:pStyle w:val="{style}"/>' if style else ""
    if num:
        ppr += f'<w:numPr><w:ilvl w:val="{num[1]}"/><w:numId w:val="{num[0]}"/></w:numPr>'
    ppr += props + sect
    ppr = f"<w:pPr>{ppr}</w:pPr>" if ppr else ""
    body = "".join(run(c) if isinstance(c, str) else c[0] for c in content)
    return f"<w:p>{ppr}{body}</w:p>"


def raw(xml):
    """Markup placed in a paragraph as it is."""
    return (xml,)


def styled(text, **properties):
    """A run with properties, placed in a paragraph."""
    return raw(run(text, **properties))


def complex_field(instruction, result):
    return raw('<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
               f'<w:r><w:instrText xml:space="preserve"> {escape(instruction)} </w:instrText></w:r>'
               '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
               f"{run(result)}"
               '<w:r><w:fldChar w:fldCharType="end"/></w:r>')


def footnote_reference(note_id):
    return raw(f'<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr>'
               f'<w:footnoteReference w:id="{note_id}"/></w:r>')


# ---------------------------------------------------------------- tables

def cell(width, *blocks, span=None, vmerge=None, fill=None):
    tcpr = f'<w:tcW w:w="{width}" w:type="dxa"/>'
    if span:
        tcpr += f'<w:gridSpan w:val="{span}"/>'
    if vmerge == "restart":
        tcpr += '<w:vMerge w:val="restart"/>'
    elif vmerge == "continue":
        tcpr += "<w:vMerge/>"
    if fill:
        tcpr += f'<w:shd w:val="clear" w:color="auto" w:fill="{fill}"/>'
    return f"<w:tc><w:tcPr>{tcpr}</w:tcPr>{''.join(blocks)}</w:tc>"


def row(*cells, header=False):
    trpr = "<w:trPr><w:tblHeader/></w:trPr>" if header else ""
    return f"<w:tr>{trpr}{''.join(cells)}</w:tr>"


def table(widths, *rows, style="TableGrid", jc=None):
    tblpr = f'<w:tblStyle w:val="{style}"/><w:tblW w:w="{sum(widths)}" w:type="dxa"/>'
    if jc:
        tblpr += f'<w:jc w:val="{jc}"/>'
    tblpr += '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" ' \
             'w:noHBand="0" w:noVBand="1"/>'
    grid = "".join(f'<w:gridCol w:w="{w}"/>' for w in widths)
    return f"<w:tbl><w:tblPr>{tblpr}</w:tblPr><w:tblGrid>{grid}</w:tblGrid>{''.join(rows)}</w:tbl>"


# ---------------------------------------------------------------- sections

A4_PORTRAIT = '<w:pgSz w:w="11906" w:h="16838"/>' \
              '<w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="567" ' \
              'w:footer="567" w:gutter="0"/>'
A4_LANDSCAPE = '<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>' \
               '<w:pgMar w:top="720" w:right="1080" w:bottom="720" w:left="1080" w:header="567" ' \
               'w:footer="567" w:gutter="0"/>'


def section(page, header_rid=None, footer_rid=None, kind=None):
    refs = ""
    if header_rid:
        refs += f'<w:headerReference w:type="default" r:id="{header_rid}"/>'
    if footer_rid:
        refs += f'<w:footerReference w:type="default" r:id="{footer_rid}"/>'
    kind_xml = f'<w:type w:val="{kind}"/>' if kind else ""
    return f'<w:sectPr>{refs}{kind_xml}{page}<w:cols w:space="708"/><w:docGrid w:linePitch="360"/></w:sectPr>'


def document(body, final_section):
    return f"{DECL}<w:document {NS}><w:body>{body}{final_section}</w:body></w:document>"


# ---------------------------------------------------------------- shared parts

def style(kind, style_id, name, body="", based_on=None, next_style=None, default=False, extra=""):
    attrs = f' w:type="{kind}" w:styleId="{style_id}"' + (' w:default="1"' if default else "")
    xml = f'<w:style{attrs}><w:name w:val="{name}"/>'
    if based_on:
        xml += f'<w:basedOn w:val="{based_on}"/>'
    if next_style:
        xml += f'<w:next w:val="{next_style}"/>'
    return xml + extra + body + "</w:style>"


def styles_xml(body_font, extra_styles=""):
    fonts = f'<w:rFonts w:ascii="{body_font}" w:eastAsia="{body_font}" w:hAnsi="{body_font}" w:cs="{body_font}"/>'
    heading_fonts = '<w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans" w:cs="Liberation Sans"/>'
    border = 'w:val="single" w:sz="4" w:space="0" w:color="000000"'
    grid_borders = "".join(f"<w:{edge} {border}/>" for edge in ("top", "left", "bottom", "right", "insideH",
                                                               "insideV"))
    return (
        f"{DECL}<w:styles {NS}>"
        f"<w:docDefaults><w:rPrDefault><w:rPr>{fonts}<w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>"
        '<w:lang w:val="en-GB" w:eastAsia="en-GB" w:bidi="ar-SA"/></w:rPr></w:rPrDefault>'
        '<w:pPrDefault><w:pPr><w:spacing w:after="120" w:line="264" w:lineRule="auto"/></w:pPr></w:pPrDefault>'
        "</w:docDefaults>"
        + style("paragraph", "Normal", "Normal", default=True, extra="<w:qFormat/>")
        + style("character", "DefaultParagraphFont", "Default Paragraph Font", default=True,
                extra="<w:uiPriority w:val=\"1\"/><w:semiHidden/>")
        + style("table", "TableNormal", "Normal Table", default=True,
                body='<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>'
                     '<w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/>'
                     '<w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr>')
        + style("numbering", "NoList", "No List", default=True)
        + style("paragraph", "Heading1", "heading 1", based_on="Normal", next_style="BodyText",
                body=f'<w:pPr><w:keepNext/><w:spacing w:before="360" w:after="120"/><w:outlineLvl w:val="0"/>'
                     f'</w:pPr><w:rPr>{heading_fonts}<w:b/><w:sz w:val="32"/><w:szCs w:val="32"/></w:rPr>',
                extra="<w:qFormat/>")
        + style("paragraph", "Heading2", "heading 2", based_on="Heading1", next_style="BodyText",
                body='<w:pPr><w:spacing w:before="240" w:after="120"/><w:outlineLvl w:val="1"/></w:pPr>'
                     '<w:rPr><w:sz w:val="26"/><w:szCs w:val="26"/></w:rPr>',
                extra="<w:qFormat/>")
        + style("paragraph", "BodyText", "Body Text", based_on="Normal",
                body='<w:pPr><w:spacing w:after="140" w:line="276" w:lineRule="auto"/></w:pPr>')
        + style("paragraph", "ListParagraph", "List Paragraph", based_on="BodyText",
                body='<w:pPr><w:spacing w:after="60"/><w:ind w:left="720"/><w:contextualSpacing/></w:pPr>')
        + style("paragraph", "Quote", "Quote", based_on="BodyText",
                body='<w:pPr><w:ind w:left="567" w:right="567"/><w:jc w:val="center"/></w:pPr>'
                     '<w:rPr><w:i/><w:color w:val="404040"/></w:rPr>')
        + style("paragraph", "TableHeading", "Table Heading", based_on="Normal",
                body='<w:pPr><w:spacing w:after="0"/></w:pPr><w:rPr><w:b/></w:rPr>')
        + style("paragraph", "TableContents", "Table Contents", based_on="Normal",
                body='<w:pPr><w:spacing w:after="0"/></w:pPr>')
        + style("paragraph", "Header", "header", based_on="Normal",
                body='<w:pPr><w:tabs><w:tab w:val="center" w:pos="4819"/><w:tab w:val="right" w:pos="9638"/>'
                     '</w:tabs><w:spacing w:after="0"/><w:jc w:val="center"/></w:pPr>')
        + style("paragraph", "Footer", "footer", based_on="Header")
        + style("paragraph", "FootnoteText", "footnote text", based_on="Normal",
                body='<w:pPr><w:spacing w:after="0"/></w:pPr><w:rPr><w:sz w:val="18"/></w:rPr>')
        + style("character", "FootnoteReference", "footnote reference", based_on="DefaultParagraphFont",
                body='<w:rPr><w:vertAlign w:val="superscript"/></w:rPr>')
        + style("character", "Strong", "Strong", based_on="DefaultParagraphFont", body="<w:rPr><w:b/></w:rPr>")
        + style("character", "Emphasis", "Emphasis", based_on="DefaultParagraphFont", body="<w:rPr><w:i/></w:rPr>")
        + style("table", "TableGrid", "Table Grid", based_on="TableNormal",
                body=f"<w:tblPr><w:tblBorders>{grid_borders}</w:tblBorders></w:tblPr>")
        + extra_styles
        + "</w:styles>"
    )


def abstract_numbering(abstract_id, levels):
    xml = f'<w:abstractNum w:abstractNumId="{abstract_id}"><w:multiLevelType w:val="hybridMultilevel"/>'
    for ilvl, (fmt, text, indent) in enumerate(levels):
        font = '<w:rPr><w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans"/></w:rPr>' \
            if fmt == "bullet" else ""
        xml += (f'<w:lvl w:ilvl="{ilvl}"><w:start w:val="1"/><w:numFmt w:val="{fmt}"/>'
                f'<w:lvlText w:val="{text}"/><w:lvlJc w:val="left"/>'
                f'<w:pPr><w:ind w:left="{indent}" w:hanging="360"/></w:pPr>{font}</w:lvl>')
    return xml + "</w:abstractNum>"


def numbering_xml():
    decimal = [("decimal", "%1.", 720), ("lowerLetter", "%2)", 1440), ("lowerRoman", "%3.", 2160)]
    bullets = [("bullet", "\u2022", 720), ("bullet", "\u2013", 1440), ("bullet", "\u2022", 2160)]
    return (f"{DECL}<w:numbering {NS}>"
            + abstract_numbering(0, decimal)
            + abstract_numbering(1, bullets)
            + '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'
            + '<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>'
            + "</w:numbering>")


def settings_xml(track_revisions=False):
    track = "<w:trackRevisions/>" if track_revisions else ""
    return (f"{DECL}<w:settings {NS}><w:zoom w:percent=\"100\"/>{track}"
            '<w:defaultTabStop w:val="709"/><w:characterSpacingControl w:val="doNotCompress"/>'
            '<w:footnotePr><w:footnote w:id="-1"/><w:footnote w:id="0"/></w:footnotePr>'
            '</w:settings>')


def font_table_xml(*families):
    fonts = "".join(f'<w:font w:name="{family}"><w:charset w:val="00"/><w:family w:val="{kind}"/>'
                    f'<w:pitch w:val="{pitch}"/></w:font>' for family, kind, pitch in families)
    return f"{DECL}<w:fonts {NS}>{fonts}</w:fonts>"


def footnotes_xml(notes):
    separators = ('<w:footnote w:type="separator" w:id="-1"><w:p><w:pPr><w:spacing w:after="0"/></w:pPr>'
                  '<w:r><w:separator/></w:r></w:p></w:footnote>'
                  '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:pPr><w:spacing w:after="0"/>'
                  '</w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>')
    body = "".join(f'<w:footnote w:id="{note_id}">'
                   + para("FootnoteText", raw('<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr>'
                                              '<w:footnoteRef/></w:r>'), " " + text)
                   + "</w:footnote>" for note_id, text in notes)
    return f"{DECL}<w:footnotes {NS}>{separators}{body}</w:footnotes>"


def core_xml(title, creator, language):
    return (f"{DECL}<cp:coreProperties "
            'xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            f"<dc:title>{escape(title)}</dc:title><dc:creator>{escape(creator)}</dc:creator>"
            f"<dc:language>{language}</dc:language>"
            '<dcterms:created xsi:type="dcterms:W3CDTF">2026-12-01T09:00:00Z</dcterms:created>'
            '<dcterms:modified xsi:type="dcterms:W3CDTF">2026-12-01T09:00:00Z</dcterms:modified>'
            "</cp:coreProperties>")


def content_types(overrides):
    items = "".join(f'<Override PartName="/{name}" ContentType="{kind}"/>' for name, kind in overrides)
    return (f"{DECL}<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f"{items}</Types>")


def relationships(rels):
    items = "".join(
        f'<Relationship Id="{rid}" Type="{REL if not kind.startswith("http") else ""}{kind}" Target="{escape(target)}"'
        + (' TargetMode="External"' if external else "") + "/>"
        for rid, kind, target, external in rels)
    return f'{DECL}<Relationships xmlns="{PKG_RELS}">{items}</Relationships>'


PACKAGE_RELS = relationships([
    ("rId1", "officeDocument", "word/document.xml", False),
    ("rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
     "docProps/core.xml", False),
])

COMMON_OVERRIDES = [
    ("word/document.xml", CT_MAIN + "document.main+xml"),
    ("word/styles.xml", CT_MAIN + "styles+xml"),
    ("word/numbering.xml", CT_MAIN + "numbering+xml"),
    ("word/settings.xml", CT_MAIN + "settings+xml"),
    ("word/fontTable.xml", CT_MAIN + "fontTable+xml"),
    ("word/footnotes.xml", CT_MAIN + "footnotes+xml"),
    ("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
]

COMMON_DOCUMENT_RELS = [
    ("rId1", "styles", "styles.xml", False),
    ("rId2", "numbering", "numbering.xml", False),
    ("rId3", "settings", "settings.xml", False),
    ("rId4", "fontTable", "fontTable.xml", False),
    ("rId5", "footnotes", "footnotes.xml", False),
]

FONTS = [("Liberation Serif", "roman", "variable"), ("Liberation Sans", "swiss", "variable"),
         ("Liberation Mono", "modern", "fixed")]


# ---------------------------------------------------------------- report.docx

def report_parts():
    body = [
        para("Heading1", "Quarterly field report"),
        para("BodyText", "This report sums up the ", styled("third quarter", style="Strong"),
             " of work at the northern sites. Figures are provisional", footnote_reference(1),
             " and rounded to whole units."),
        para("Heading2", "Goals for the quarter"),
        para("ListParagraph", "Survey the three river crossings.", num=(1, 0)),
        para("ListParagraph", "North ford, before the rains.", num=(1, 1)),
        para("ListParagraph", "Mill bridge and the old weir.", num=(1, 1)),
        para("ListParagraph", "Replace the gauges at station 4.", num=(1, 0)),
        para("ListParagraph", "Train two new volunteers.", num=(1, 0)),
        para("Heading2", "Notes from the sites"),
        para("ListParagraph", "Water levels stayed ", styled("below", style="Emphasis"), " the five-year mean.",
             num=(2, 0)),
        para("ListParagraph", "Access road to station 2 is closed until spring.", num=(2, 0)),
        para("Quote", "\u201cMeasure twice, wade once.\u201d \u2014 site motto",
             sect=section(A4_PORTRAIT, "rId6", "rId7")),
        para("Heading1", "Readings by site"),
        para("BodyText", "Merged cells group the sites by valley and span the summary row."),
        table([2880, 2880, 2880],
              row(cell(2880, para("TableHeading", "Valley"), fill="DDE8F0"),
                  cell(2880, para("TableHeading", "Site"), fill="DDE8F0"),
                  cell(2880, para("TableHeading", "Level (cm)"), fill="DDE8F0"), header=True),
              row(cell(2880, para("TableContents", "Upper"), vmerge="restart"),
                  cell(2880, para("TableContents", "North ford")),
                  cell(2880, para("TableContents", "42", props='<w:jc w:val="right"/>'))),
              row(cell(2880, para("TableContents"), vmerge="continue"),
                  cell(2880, para("TableContents", "Mill bridge")),
                  cell(2880, para("TableContents", "37", props='<w:jc w:val="right"/>'))),
              row(cell(2880, para("TableContents", "Lower")),
                  cell(2880, para("TableContents", "Station 4")),
                  cell(2880, para("TableContents", "55", props='<w:jc w:val="right"/>'))),
              row(cell(5760, para("TableHeading", "Mean"), span=2, fill="DDE8F0"),
                  cell(2880, para("TableContents", "44.7", props='<w:jc w:val="right"/>'), fill="DDE8F0"))),
        para("BodyText", "Crew rota, with the shifts of each crew in a table of its own:"),
        table([2880, 5760],
              row(cell(2880, para("TableContents", "Crew A")),
                  cell(5760,
                       table([2000, 2000],
                             row(cell(2000, para("TableContents", "Mon")), cell(2000, para("TableContents", "Early"))),
                             row(cell(2000, para("TableContents", "Thu")), cell(2000, para("TableContents", "Late")))),
                       para("TableContents", "Swap shifts through the site lead."))),
              row(cell(2880, para("TableContents", "Crew B")),
                  cell(5760, para("TableContents", "Weekends only.")))),
        para("BodyText", "Levels are read at noon.", sect=section(A4_LANDSCAPE, kind="nextPage")),
        para("Heading1", "Next steps"),
        para("BodyText", "The crossing survey resumes in the new year; the gauges are on order."),
    ]
    header = f"{DECL}<w:hdr {NS}>" + para("Header", "Field report \u2014 internal") + "</w:hdr>"
    footer = f"{DECL}<w:ftr {NS}>" + para("Footer", "Page ", complex_field("PAGE", "1")) + "</w:ftr>"
    return [
        ("[Content_Types].xml", content_types(COMMON_OVERRIDES + [
            ("word/header1.xml", CT_MAIN + "header+xml"), ("word/footer1.xml", CT_MAIN + "footer+xml")])),
        ("_rels/.rels", PACKAGE_RELS),
        ("docProps/core.xml", core_xml("Quarterly field report", "Site team", "en-GB")),
        ("word/_rels/document.xml.rels", relationships(COMMON_DOCUMENT_RELS + [
            ("rId6", "header", "header1.xml", False), ("rId7", "footer", "footer1.xml", False)])),
        ("word/document.xml", document("".join(body), section(A4_PORTRAIT, "rId6", "rId7", kind="nextPage"))),
        ("word/styles.xml", styles_xml("Liberation Serif")),
        ("word/numbering.xml", numbering_xml()),
        ("word/settings.xml", settings_xml()),
        ("word/fontTable.xml", font_table_xml(*FONTS)),
        ("word/footnotes.xml", footnotes_xml([(1, "Rounded to whole units; the March figures are estimates.")])),
        ("word/header1.xml", header),
        ("word/footer1.xml", footer),
    ]


# ---------------------------------------------------------------- notes.docx

def notes_parts():
    title_style = style("paragraph", "Title", "Title", based_on="Normal", next_style="BodyText",
                        body='<w:pPr><w:spacing w:after="240"/><w:jc w:val="center"/></w:pPr>'
                             '<w:rPr><w:b/><w:sz w:val="40"/><w:szCs w:val="40"/></w:rPr>',
                        extra="<w:qFormat/>")
    hyperlink_style = style("character", "Hyperlink", "Hyperlink", based_on="DefaultParagraphFont",
                            body='<w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr>')
    caption_style = style("paragraph", "Caption", "caption", based_on="Normal", next_style="BodyText",
                          body='<w:pPr><w:spacing w:before="60" w:after="200"/></w:pPr><w:rPr><w:i/>'
                               '<w:sz w:val="18"/></w:rPr>')
    comment_style = style("character", "CommentReference", "annotation reference", based_on="DefaultParagraphFont",
                          body='<w:rPr><w:sz w:val="16"/></w:rPr>')
    author = 'w:author="Site lead" w:date="2026-12-01T10:00:00Z"'
    body = [
        para("Title", "Meeting notes"),
        para("Heading1", "Agenda"),
        para("ListParagraph", "Budget for the gauges", num=(1, 0)),
        para("ListParagraph", "Quotes from two suppliers", num=(1, 1)),
        para("ListParagraph", "Delivery before March", num=(1, 1)),
        para("ListParagraph", "Volunteer training", footnote_reference(1), num=(1, 0)),
        para("ListParagraph", "Any other business", num=(1, 0)),
        para("Heading1", raw('<w:bookmarkStart w:id="0" w:name="_RefDecisions"/>'), "Decisions",
             raw('<w:bookmarkEnd w:id="0"/>')),
        para("BodyText", "The team agreed to ", styled("order the gauges now", bold=True), " and to ",
             styled("review", italic=True), " the rota in ",
             raw(f'<w:del w:id="11" {author}><w:r><w:delText>December</w:delText></w:r></w:del>'
                 f'<w:ins w:id="12" {author}>{run("January")}</w:ins>'),
             ". See the ",
             raw(f'<w:hyperlink r:id="rId6" w:history="1">{run("survey plan", style="Hyperlink")}</w:hyperlink>'),
             " for the crossings."),
        para("Quote",
             raw('<w:commentRangeStart w:id="0"/>'), "Keep the logbook dry; copy each reading the same day.",
             raw('<w:commentRangeEnd w:id="0"/><w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr>'
                 '<w:commentReference w:id="0"/></w:r>')),
        para("Heading2", "Actions"),
        para("ListParagraph", "Order gauges \u2014 site lead", num=(2, 0)),
        para("ListParagraph", "Book the hall \u2014 secretary", num=(2, 0)),
        para("ListParagraph", "Check the heating", num=(2, 1)),
        para("ListParagraph", "Update ", styled("rota.xlsx", font="Liberation Mono"), " \u2014 everyone", num=(2, 0)),
        para("BodyText", "As agreed under ", complex_field("REF _RefDecisions \\h", "Decisions"), ":"),
        table([3000, 3000, 1500],
              row(cell(3000, para("TableHeading", "Item")), cell(3000, para("TableHeading", "Owner")),
                  cell(1500, para("TableHeading", "Due", props='<w:jc w:val="right"/>')), header=True),
              *[row(cell(3000, para("TableContents", item)), cell(3000, para("TableContents", owner)),
                    cell(1500, para("TableContents", due, props='<w:jc w:val="right"/>')))
                for item, owner, due in [("Gauges", "Site lead", "Jan"), ("Training", "Secretary", "Feb"),
                                         ("Rota", "Everyone", "Mar")]],
              jc="center"),
        para("Caption", "Table ",
             raw('<w:fldSimple w:instr=" SEQ Table \\* ARABIC ">' + run("1") + "</w:fldSimple>"),
             ": Action owners"),
    ]
    comments = (f"{DECL}<w:comments {NS}>"
                '<w:comment w:id="0" w:author="Secretary" w:date="2026-12-01T10:05:00Z" w:initials="S">'
                + para("BodyText", raw('<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr>'
                                       '<w:annotationRef/></w:r>'),
                       " A waterproof logbook is on the shopping list.")
                + "</w:comment></w:comments>")
    return [
        ("[Content_Types].xml", content_types(COMMON_OVERRIDES + [("word/comments.xml", CT_MAIN + "comments+xml")])),
        ("_rels/.rels", PACKAGE_RELS),
        ("docProps/core.xml", core_xml("Meeting notes", "Site team", "en-GB")),
        ("word/_rels/document.xml.rels", relationships(COMMON_DOCUMENT_RELS + [
            ("rId6", "hyperlink", "https://example.org/plan", True),
            ("rId7", "comments", "comments.xml", False)])),
        ("word/document.xml", document("".join(body), section(A4_PORTRAIT))),
        ("word/styles.xml", styles_xml("Liberation Sans", title_style + hyperlink_style + caption_style
                                       + comment_style)),
        ("word/numbering.xml", numbering_xml()),
        ("word/settings.xml", settings_xml(track_revisions=True)),
        ("word/fontTable.xml", font_table_xml(*FONTS)),
        ("word/footnotes.xml", footnotes_xml([(1, "Two sessions, both at station 4.")])),
        ("word/comments.xml", comments),
    ]


# ---------------------------------------------------------------- archives

def write_docx(path, parts):
    with zipfile.ZipFile(path, "w") as archive:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2026, 12, 1, 9, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, text.encode("utf-8"), compresslevel=9)


def main():
    write_docx(os.path.join(OUT, "report.docx"), report_parts())
    write_docx(os.path.join(OUT, "notes.docx"), notes_parts())


if __name__ == "__main__":
    main()
