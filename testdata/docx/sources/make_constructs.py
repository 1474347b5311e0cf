#!/usr/bin/env python3
"""Writes testdata/docx/constructs*.docx: documents that put the less common
body markup side by side, so that the model output of every reader can be
checked against recorded digests.

constructs.docx holds content controls around blocks, rows, cells and runs;
tracked insertions, deletions, moves and property changes; a complex field
whose result spans paragraphs and a field nested in a field result; simple
fields, hyperlinks, symbols, tabs and breaks; bookmarks and permission ranges
at body level; markup-compatibility wrappers; a table without a grid and a
table nested three deep; a frame and a drop cap; a paragraph-level section;
a text box; a drawing; smart tags and custom XML; document protection.

constructs-prefix.docx is the same document with the main namespace bound to
the prefix "wx" instead of "w"; constructs-default-ns.docx binds it as the
default namespace of document.xml.

    python3 testdata/docx/sources/make_constructs.py
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_samples import (  # noqa: E402
    A4_LANDSCAPE, A4_PORTRAIT, COMMON_DOCUMENT_RELS, COMMON_OVERRIDES, CT_MAIN, DECL, FONTS, OUT, PACKAGE_RELS,
    W, cell, complex_field, content_types, core_xml, font_table_xml, footnote_reference, footnotes_xml,
    numbering_xml, para, raw, relationships, row, run, section, settings_xml, styled, styles_xml, table, write_docx)

MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS = (f'xmlns:w="{W}" xmlns:r="{R}" xmlns:mc="{MC}" xmlns:w14="{W14}" xmlns:wp="{WP}" xmlns:a="{A}" '
      f'xmlns:v="{V}" mc:Ignorable="w14"')


def sdt(tag, content, alias=None):
    pr = f'<w:sdtPr><w:tag w:val="{tag}"/>' + (f'<w:alias w:val="{alias}"/>' if alias else "") + \
        '<w:id w:val="1234"/></w:sdtPr>'
    return f"<w:sdt>{pr}<w:sdtContent>{content}</w:sdtContent></w:sdt>"


def ins(rid, text, author="Editor"):
    return raw(f'<w:ins w:id="{rid}" w:author="{author}" w:date="2026-12-02T08:00:00Z">{run(text)}</w:ins>')


def dele(rid, text, author="Editor"):
    return raw(f'<w:del w:id="{rid}" w:author="{author}" w:date="2026-12-02T08:00:00Z">'
               f'<w:r><w:delText>{text}</w:delText></w:r></w:del>')


def begin_field(instruction):
    return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
            f'<w:r><w:instrText xml:space="preserve"> {instruction} </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="separate"/></w:r>')


END_FIELD = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'

DRAWING = (
    '<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="914400" cy="457200"/>'
    '<wp:docPr id="1" name="Picture 1"/><a:graphic><a:graphicData '
    'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"/></a:graphic></wp:inline></w:drawing></w:r>')

TEXT_BOX = (
    '<w:r><w:pict><v:shape id="box1" style="width:120pt;height:40pt" type="#_x0000_t202"><v:textbox>'
    '<w:txbxContent>' + para("BodyText", "Words in a box.") + '</w:txbxContent></v:textbox></v:shape>'
    '</w:pict></w:r>')

ALTERNATE = (
    f'<mc:AlternateContent><mc:Choice Requires="w14">{run("chosen text")}</mc:Choice>'
    f'<mc:Fallback>{run("fallback text")}</mc:Fallback></mc:AlternateContent>')


def constructs_body():
    innermost = table([1600], row(cell(1600, para("TableContents", "three deep"))))
    nested = table([2000], row(cell(2000, table([1800], row(cell(1800, innermost))))))
    gridless = ("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>"
                + row(cell(1500, para(None, "a")), cell(2500, para(None, "b")))
                + row(cell(4000, para(None, "wide"), span=2)) + "</w:tbl>")
    sdt_rows = table([3000, 3000],
                     row(cell(3000, para(None, "plain row")), cell(3000, para(None, "two"))),
                     sdt("row", row(cell(3000, para(None, "wrapped row")), cell(3000, para(None, "x")))),
                     row(cell(3000, para(None, "cell wrapped:")),
                         sdt("cell", cell(3000, para(None, "inside")))))
    return [
        para("Heading1", "Constructs", props='<w:pPrChange w:id="90" w:author="Editor" '
             'w:date="2026-12-02T08:00:00Z"><w:pPr><w:pStyle w:val="Heading2"/></w:pPr></w:pPrChange>'),
        raw('<w:bookmarkStart w:id="10" w:name="BodyLevel"/>')[0],
        sdt("block", para("BodyText", "First wrapped paragraph.") + para("BodyText", "Second wrapped."),
            alias="Wrapper"),
        raw('<w:bookmarkEnd w:id="10"/>')[0],
        '<w:permStart w:id="5" w:edGrp="everyone"/>',
        para("BodyText", "Inline ", raw(sdt("inline", run("control"))), " and ",
             raw('<w:smartTag w:uri="urn:x" w:element="place">' + run("Lisbon") + "</w:smartTag>"),
             " and ", raw('<w:customXml w:element="item">' + run("custom") + "</w:customXml>"), "."),
        '<w:permEnd w:id="5"/>',
        para("BodyText", "Kept ", ins(20, "added "), dele(21, "removed "), "text",
             styled(" formatted", bold=True, props='<w:rPrChange w:id="22" w:author="Editor" '
                    'w:date="2026-12-02T08:00:00Z"><w:rPr/></w:rPrChange>'), "."),
        para("BodyText", raw('<w:moveFromRangeStart w:id="30" w:author="Editor" w:date="2026-12-02T08:00:00Z" '
                             'w:name="move1"/><w:moveFrom w:id="31" w:author="Editor" '
                             'w:date="2026-12-02T08:00:00Z">' + run("moved words") + '</w:moveFrom>'
                             '<w:moveFromRangeEnd w:id="30"/>'), " stay here."),
        para("BodyText", "Arrived: ",
             raw('<w:moveToRangeStart w:id="32" w:author="Editor" w:date="2026-12-02T08:00:00Z" w:name="move1"/>'
                 '<w:moveTo w:id="33" w:author="Editor" w:date="2026-12-02T08:00:00Z">' + run("moved words")
                 + '</w:moveTo><w:moveToRangeEnd w:id="32"/>')),
        para("BodyText", raw(begin_field("TOC \\o \"1-3\" \\h")), "Contents line one"),
        para("BodyText", "Contents line two", raw(END_FIELD)),
        para("BodyText", "Outer ", raw(begin_field("IF 1 = 1 \"yes\" \"no\"")), "result with ",
             complex_field("PAGE", "7"), raw(END_FIELD), "."),
        para("BodyText", raw('<w:fldSimple w:instr=" DATE \\@ &quot;yyyy&quot; ">' + run("2026") + "</w:fldSimple>"),
             " ", raw(f'<w:hyperlink w:anchor="BodyLevel" w:history="1">{run("jump")}</w:hyperlink>'),
             raw('<w:r><w:sym w:font="Wingdings" w:char="F0E0"/></w:r><w:r><w:tab/><w:t>tabbed</w:t>'
                 '<w:br w:type="line"/><w:t>next line</w:t><w:cr/><w:softHyphen/><w:noBreakHyphen/></w:r>'),
             raw('<w:proofErr w:type="spellStart"/>'), "speling", raw('<w:proofErr w:type="spellEnd"/>')),
        para("BodyText", raw(ALTERNATE), raw(DRAWING), raw(TEXT_BOX), footnote_reference(1)),
        para("BodyText", "Dropped", props='<w:framePr w:dropCap="drop" w:lines="3" w:wrap="around" '
             'w:vAnchor="text" w:hAnchor="text"/>'),
        para("BodyText", "Framed", props='<w:framePr w:w="2000" w:h="600" w:hSpace="180" w:wrap="around" '
             'w:vAnchor="page" w:hAnchor="margin" w:x="400" w:y="800"/>'),
        para("BodyText", "Landscape section ends here.", sect=section(A4_LANDSCAPE, kind="nextPage")),
        nested,
        gridless,
        sdt_rows,
        sdt("table", table([4000], row(cell(4000, para(None, "table in a control"))))),
        para("BodyText", raw('<w:r><w:br w:type="page"/></w:r>'), "After a page break.",
             raw('<w:r><w:lastRenderedPageBreak/><w:t>rendered</w:t></w:r>')),
        para("ListParagraph", "Listed and ", styled("small caps", props="<w:smallCaps/><w:sz w:val=\"18\"/>"),
             num=(1, 2)),
        para("BodyText", "\u05e9\u05dc\u05d5\u05dd \u043f\u0440\u0438\u0432\u0435\u0442 \u4f60\u597d",
             props="<w:bidi/>"),
    ]


def settings_with_protection():
    base = settings_xml(track_revisions=False)
    return base.replace("</w:settings>",
                        '<w:documentProtection w:edit="readOnly" w:enforcement="1"/>'
                        '<w:evenAndOddHeaders/></w:settings>')


def constructs_parts(document_xml):
    rels = COMMON_DOCUMENT_RELS + [("rId9", "header", "header1.xml", False)]
    header = (f"{DECL}<w:hdr xmlns:w=\"{W}\">" + para("Header", "Header with ", complex_field("PAGE", "1"))
              + "</w:hdr>")
    return [
        ("[Content_Types].xml", content_types(COMMON_OVERRIDES + [("word/header1.xml", CT_MAIN + "header+xml")])),
        ("_rels/.rels", PACKAGE_RELS),
        ("docProps/core.xml", core_xml("Constructs", "Test author", "en-US")),
        ("word/_rels/document.xml.rels", relationships(rels)),
        ("word/document.xml", document_xml),
        ("word/styles.xml", styles_xml("Liberation Serif")),
        ("word/numbering.xml", numbering_xml()),
        ("word/settings.xml", settings_with_protection()),
        ("word/fontTable.xml", font_table_xml(*FONTS)),
        ("word/footnotes.xml", footnotes_xml([(1, "A note with a field "), (2, "Unused note.")])),
        ("word/header1.xml", header),
    ]


def constructs_document():
    final = section(A4_PORTRAIT, header_rid="rId9")
    return f"{DECL}<w:document {NS}><w:body>{''.join(constructs_body())}{final}</w:body></w:document>"


def with_prefix(xml, prefix):
    """The main namespace bound to `prefix` in place of "w"."""
    xml = xml.replace('xmlns:w="', f'xmlns:{prefix}="')
    return re.sub(r'(?<=[<\s/])w:(?=[A-Za-z])', f"{prefix}:", xml)


def with_default_namespace(xml):
    """Elements of the main namespace unprefixed under a default namespace; attributes keep "w:"."""
    xml = re.sub(r'<(/?)w:', r'<\1', xml)
    return xml.replace(f'xmlns:w="{W}"', f'xmlns="{W}" xmlns:w="{W}"', 1)


def main():
    document_xml = constructs_document()
    write_docx(os.path.join(OUT, "constructs.docx"), constructs_parts(document_xml))
    write_docx(os.path.join(OUT, "constructs-prefix.docx"), constructs_parts(with_prefix(document_xml, "wx")))
    write_docx(os.path.join(OUT, "constructs-default-ns.docx"),
               constructs_parts(with_default_namespace(document_xml)))


if __name__ == "__main__":
    main()
