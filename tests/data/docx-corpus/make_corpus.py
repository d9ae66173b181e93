#!/usr/bin/env python3
"""Writes the corpus of damaged and hostile Word packages beside this script, with manifest.tsv.

Question documents, templates and the material library's files are files a teacher can edit, copy or
download. Each file here must either be refused with a WordError naming it (and the reason given in the
manifest) or be read, inserted into a paper and saved as a package that other office software opens.

manifest.tsv: file, expected outcome, what the file holds. Outcomes:
  opens          opens and inserts; the paper passes the package checks
  opens-fault    likewise, and the insertion leaves out a picture, or mends the fields, and says so
  refused TEXT   opening and inserting fail with a WordError whose message holds TEXT
  too-large TEXT opens as a document of its own, but holds more than an inserted (question) document may:
                 inserting fails with a WordError whose message holds TEXT
  part-refused TEXT  opens and inserts whole, but its question's bookmark does not hold whole paragraphs:
                 inserting the question fails with a WordError whose message holds TEXT
  opens-links    opens and inserts; reading drops links to outside files (or fields that fetch one) and
                 names the file once; neither the saved document nor the paper holds any
  parts-damaged TEXT  opens and inserts, but its parts ("Q1", "A1", "R1") do not each stand alone once: a part
                 never ended, or two parts sharing a paragraph (a part started twice runs from its first start
                 to its last end). The question check names the file incomplete with TEXT, and every output
                 leaves the question out
  template-too-large TEXT
                 opens as a document of its own, but holds more than a template may (and so more than a
                 question): reading it as a template fails with a message holding TEXT, inserting it fails

Python 3 standard library only; the output is the same on every run (fixed timestamps, sorted order).
Run it again after changing it and commit the files it writes.
"""

import os
import itertools
import random
import re
import string
import struct
import warnings
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

NAMESPACES = (
    'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
    'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
    'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
    'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office"'
)
DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
MAIN_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"


def png_1x1():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    pixels = zlib.compress(b"\x00\xff\x00\x00", 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def picture(rel_id="rId5", doc_pr=1):
    return (
        '<w:r><w:drawing><wp:inline><wp:extent cx="95250" cy="95250"/><wp:docPr id="%d" name="Picture"/>'
        '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>'
        '<pic:nvPicPr><pic:cNvPr id="0" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
        '<a:blip r:embed="%s"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>'
        '<a:off x="0" y="0"/><a:ext cx="95250" cy="95250"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
        "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"
    ) % (doc_pr, rel_id)


def question_body(question_runs=None):
    """A question document: "Q1" around the question (text, picture, choices in one paragraph), then
    "A1" and "R1"."""
    if question_runs is None:
        question_runs = (
            "<w:r><w:t>QUESTION 題目一</w:t><w:br/></w:r>" + picture() + "<w:r><w:br/><w:t>(1)甲 (2)乙</w:t></w:r>"
        )
    return (
        '<w:p><w:pPr><w:pStyle w:val="Q"/><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
        '<w:bookmarkStart w:id="0" w:name="Q1"/>' + question_runs + "</w:p>"
        '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>ANSWER 答案</w:t></w:r></w:p>'
        '<w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>解析</w:t></w:r></w:p>'
        '<w:p><w:bookmarkEnd w:id="2"/></w:p>'
    )


def document(body):
    return DECLARATION + "<w:document " + NAMESPACES + "><w:body>" + body + "<w:sectPr/></w:body></w:document>"


def relationships(items):
    """Relationships of (id, kind, target, external): a kind is the last segment of an Office Open XML relationship
    type, or a whole type."""
    out = DECLARATION + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    for rel_id, kind, target, external in items:
        mode = ' TargetMode="External"' if external else ""
        kind = kind if "://" in kind else REL + kind
        out += '<Relationship Id="%s" Type="%s" Target="%s"%s/>' % (rel_id, kind, target, mode)
    return out + "</Relationships>"


STYLES = (
    DECLARATION + '<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
    '<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>'
    '<w:style w:type="paragraph" w:styleId="Q"><w:name w:val="Question"/><w:basedOn w:val="a"/>'
    '<w:rPr><w:rFonts w:eastAsiaTheme="minorEastAsia"/></w:rPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="B"><w:name w:val="Boxed"/><w:basedOn w:val="Q"/></w:style>'
    "</w:styles>"
)
NUMBERING = (
    DECLARATION + '<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
    '<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
    '<w:lvlText w:val="%1."/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'
    "</w:numbering>"
)
THEME = (
    DECLARATION + '<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="t">'
    '<a:themeElements><a:fontScheme name="f"><a:majorFont><a:latin typeface="Arial"/><a:ea typeface=""/>'
    '<a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Times New Roman"/>'
    '<a:ea typeface="新細明體"/><a:cs typeface=""/></a:minorFont></a:fontScheme></a:themeElements></a:theme>'
)


def content_types(extra_defaults=()):
    out = DECLARATION + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    defaults = [("rels", "application/vnd.openxmlformats-package.relationships+xml"), ("xml", "application/xml"),
                ("png", "image/png")] + list(extra_defaults)
    for ext, kind in defaults:
        out += '<Default Extension="%s" ContentType="%s"/>' % (ext, kind)
    overrides = [
        ("/word/document.xml", MAIN_TYPE),
        ("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"),
        ("/word/numbering.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"),
        ("/word/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"),
    ]
    for name, kind in overrides:
        out += '<Override PartName="%s" ContentType="%s"/>' % (name, kind)
    return out + "</Types>"


def main_rels(image_target="media/image1.png", theme_target="theme/theme1.xml", styles_target="styles.xml",
              extra=()):
    return relationships([("rId1", "styles", styles_target, False), ("rId2", "numbering", "numbering.xml", False),
                          ("rId3", "theme", theme_target, False), ("rId5", "image", image_target, False)]
                         + list(extra))


def package(**changes):
    """The entries of a good question document, with `changes` (entry name, or CT for the content types,
    -> bytes or str; None removes it)."""
    entries = {
        "[Content_Types].xml": content_types(),
        "_rels/.rels": relationships([("rId1", "officeDocument", "word/document.xml", False)]),
        "word/document.xml": document(question_body()),
        "word/_rels/document.xml.rels": main_rels(),
        "word/styles.xml": STYLES,
        "word/numbering.xml": NUMBERING,
        "word/theme/theme1.xml": THEME,
        "word/media/image1.png": png_1x1(),
    }
    for name, data in changes.items():
        name = "[Content_Types].xml" if name == "CT" else name
        if data is None:
            entries.pop(name, None)
        else:
            entries[name] = data
    return list(entries.items())


def zip_bytes(entries, stored=()):
    """A zip of (name, data) in order, every entry dated 1980-01-01; names listed in `stored` uncompressed."""
    path = os.path.join(HERE, ".tmp.zip")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # duplicate names are written on purpose
        with zipfile.ZipFile(path, "w") as archive:
            for name, data in entries:
                info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
                info.external_attr = 0o644 << 16
                archive.writestr(info, data.encode("utf-8") if isinstance(data, str) else data)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def patch_sizes(data, name, size):
    """Writes `size` as the uncompressed size of entry `name` in its local and central headers."""
    encoded = name.encode()
    out = bytearray(data)
    at = 0
    while True:
        at = out.find(b"PK\x03\x04", at)
        if at < 0:
            break
        length = struct.unpack_from("<H", out, at + 26)[0]
        if bytes(out[at + 30:at + 30 + length]) == encoded:
            struct.pack_into("<I", out, at + 22, size)
        at += 4
    at = 0
    while True:
        at = out.find(b"PK\x01\x02", at)
        if at < 0:
            break
        length = struct.unpack_from("<H", out, at + 28)[0]
        if bytes(out[at + 46:at + 46 + length]) == encoded:
            struct.pack_into("<I", out, at + 24, size)
        at += 4
    return bytes(out)


def nested(open_tags, close_tags, depth, inner):
    return open_tags * depth + inner + close_tags * depth


def corpus():
    """(file name, bytes, outcome, what it holds)"""
    good = zip_bytes(package())
    files = [("good.docx", good, "opens", "a well-formed question document with a picture, styles and numbering")]

    def add(name, entries, outcome, what, stored=()):
        files.append((name, zip_bytes(entries, stored), outcome, what))

    # Relationship targets.
    bad_target = "refused 關聯目標不合法"
    add("rel-root-above.docx", package(**{"_rels/.rels": relationships(
        [("rId1", "officeDocument", "../word/document.xml", False)])}), bad_target,
        "the package's main part above the root")
    for name, target, what in [
        ("rel-image-escape.docx", "../../../etc/passwd", "an image target climbing out of the package"),
        ("rel-image-root.docx", "/", "an image target naming the package root"),
        ("rel-image-dotdot.docx", "..", "an image target resolving to the root"),
        ("rel-image-empty.docx", "", "an empty image target"),
        ("rel-image-file-uri.docx", "file:///etc/passwd", "an internal image target that is a file URI"),
        ("rel-content-types.docx", "../[Content_Types].xml", "an image target naming the content types"),
        ("rel-rels-part.docx", "_rels/document.xml.rels", "an image target naming a relationships part"),
    ]:
        add(name, package(**{"word/_rels/document.xml.rels": main_rels(image_target=target)}),
            bad_target, what)
    add("rel-theme-dotdot.docx", package(**{"word/_rels/document.xml.rels": main_rels(
        theme_target="../../theme/theme1.xml")}), bad_target, "a theme target above the root")
    add("rel-styles-root.docx", package(**{"word/_rels/document.xml.rels": main_rels(styles_target="/")}),
        bad_target, "a styles target naming the package root")
    add("rel-external-file.docx", package(**{
        "word/_rels/document.xml.rels": main_rels(extra=[("rId6", "hyperlink", "file:///etc/passwd", True)]),
        "word/document.xml": document(question_body(
            '<w:hyperlink r:id="rId6"><w:r><w:t>QUESTION link</w:t></w:r></w:hyperlink>'))}),
        "opens", "an external hyperlink to a file URI, which stays external")
    add("rel-image-main-part.docx", package(**{"word/_rels/document.xml.rels": main_rels(
        image_target="document.xml")}), "refused 關聯目標類型不符", "a picture relationship naming the main document")
    add("rel-styles-image.docx", package(**{"word/_rels/document.xml.rels": main_rels(
        styles_target="media/image1.png")}), "refused 關聯目標類型不符", "a styles relationship naming a picture")
    add("rels-malformed.docx", package(**{"word/_rels/document.xml.rels": main_rels()[:-20]}),
        "refused XML 格式錯誤", "relationships that are not well-formed")
    add("rels-wrong-root.docx", package(**{"word/_rels/document.xml.rels": DECLARATION + "<Other/>"}),
        "refused 關聯格式錯誤", "a relationships part whose root is no Relationships")

    # Parts behind relationships.
    add("image-missing.docx", package(**{"word/media/image1.png": None}), "opens-fault",
        "a picture whose image part is missing")
    add("image-unknown-id.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION</w:t></w:r>" + picture("rId99")))}), "opens-fault",
        "a picture naming a relationship that does not exist")
    add("object-missing-embedding.docx", package(**{
        "word/_rels/document.xml.rels": main_rels(extra=[("rId7", "oleObject", "embeddings/ole1.bin", False)]),
        "word/document.xml": document(question_body(
            '<w:r><w:t>QUESTION</w:t></w:r><w:r><w:object><v:shape id="_x0000_i1025" style="width:9pt;height:9pt">'
            '<v:imagedata r:id="rId5" o:title=""/></v:shape><o:OLEObject Type="Embed" ProgID="Equation.3" '
            'ShapeID="_x0000_i1025" DrawAspect="Content" ObjectID="_1" r:id="rId7"/></w:object></w:r>'))}),
        "opens-fault", "an equation object whose embedding is missing")
    add("chart-nested-missing.docx", package(**{
        "CT": content_types([("bin", "application/octet-stream")]),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId8", "chart", "charts/chart1.xml", False)]),
        "word/charts/chart1.xml": DECLARATION + '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/'
                                                'drawingml/2006/chart"/>',
        "word/charts/_rels/chart1.xml.rels": relationships([("rId1", "package", "../embeddings/Book1.xlsx", False)]),
        "word/document.xml": document(question_body(
            '<w:r><w:t>QUESTION</w:t></w:r><w:r><w:drawing><wp:inline><wp:extent cx="9525" cy="9525"/>'
            '<wp:docPr id="4" name="Chart"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/'
            'drawingml/2006/chart"><c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
            'r:id="rId8"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>'))}),
        "opens", "a chart whose embedded workbook is missing (the chart stays, without the data behind it)")
    add("no-main-part.docx", package(**{"word/document.xml": None}), "refused 不是Word文件",
        "the main part is missing")
    add("no-body.docx", package(**{"word/document.xml": DECLARATION + "<w:document " + NAMESPACES + "/>"}),
        "refused 不是Word文件", "a main part without a body")
    add("no-content-types.docx", package(CT=None), "refused 不是Word文件", "no [Content_Types].xml")
    add("part-without-type.docx", package(**{
        "word/extra.bin": b"\x00\x01",
        "word/_rels/document.xml.rels": main_rels(extra=[("rId7", "oleObject", "extra.bin", False)])}),
        "refused 缺少內容類型", "a part that a relationship reaches, whose content type is not declared")
    add("part-unreached-trash.docx", package(**{
        "[trash]/0000.dat": b"\x00\x01",
        "word/document.xml": document(question_body("<w:r><w:t>QUESTION PKGTRASH 題目一</w:t></w:r>"))}), "opens",
        "a part without a content type that nothing reaches, as Word for the web leaves one in [trash]")
    add("part-unreached-owner-file.docx", package(**{
        "~$image.docx": b"\x0bteacher" + b"\x00" * 40,
        "word/document.xml": document(question_body("<w:r><w:t>QUESTION PKGOWNER 題目一</w:t></w:r>"))}), "opens",
        "a stray owner file (~$image.docx) that nothing reaches, without a content type")

    # Checksums and sizes.
    stored = zip_bytes(package(), stored=("word/document.xml",))
    at = stored.find(b"QUESTION")
    flipped = stored[:at] + bytes([stored[at] ^ 0x02]) + stored[at + 1:]
    files.append(("crc-flipped.docx", flipped, "refused 檢查碼不符",
                  "one bit of the question text flipped, the checksum left as it was"))
    files.append(("size-declared-huge.docx", patch_sizes(good, "word/document.xml", 0xFFFFFFF0),
                  "refused 檔案已損毀", "the main part claims 4 GB"))
    add("bomb-ratio.docx", package(**{"CT": content_types([("bin", "application/octet-stream")]),
                                      "word/media/zeros.bin": bytes(16 << 20)}),
        "refused 壓縮比例異常", "an unreferenced part of 16 MB of zeros in 16 KB")
    files.append(("truncated.docx", good[:len(good) // 2], "refused 檔案已損毀", "the first half of a package"))
    files.append(("not-zip.docx", b"plain text, no package", "refused 不是Word文件", "a text file"))
    files.append(("legacy.docx", bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504), "refused 舊版",
                  "a legacy binary Word file named .docx"))

    # Entry names.
    for name, entry, what in [
        ("name-dotdot.docx", "../evil.xml", "an entry above the package"),
        ("name-absolute.docx", "/tmp/evil.xml", "an absolute entry name"),
        ("name-backslash.docx", "word\\evil.xml", "a backslash in an entry name"),
        ("name-empty-segment.docx", "word//evil.xml", "an empty segment in an entry name"),
        ("name-drive.docx", "C:/evil.xml", "a drive letter in an entry name"),
    ]:
        add(name, package() + [(entry, DECLARATION + "<evil/>")], "refused 項目名稱不合法", what)
    add("name-duplicate.docx", package() + [("word/document.xml", document("<w:p/>"))], "refused 檔案已損毀",
        "the main part twice")
    add("name-duplicate-case.docx", package() + [("Word/Document.XML", document("<w:p/>"))],
        "refused 項目名稱重複", "the main part twice, in another case")
    add("name-second-content-types.docx", package() + [("[content_types].xml", content_types())],
        "refused 項目名稱重複", "a second content-types part")

    # XML.
    add("deep-tables.docx", package(**{"word/document.xml": document(nested(
        "<w:tbl><w:tr><w:tc>", "</w:tc></w:tr></w:tbl>", 10000, "<w:p/>") + "<w:p/>")}),
        "refused 巢狀層次", "10,000 nested tables")
    add("deep-content-controls.docx", package(**{"word/document.xml": document(nested(
        "<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", 20000, "<w:p/>"))}),
        "refused 巢狀層次", "20,000 nested content controls")
    add("deep-hyperlinks.docx", package(**{"word/document.xml": document(
        "<w:p>" + nested("<w:hyperlink>", "</w:hyperlink>", 20000, "<w:r><w:t>x</w:t></w:r>") + "</w:p>")}),
        "refused 巢狀層次", "20,000 nested hyperlinks in one paragraph")
    add("deep-styles.docx", package(**{"word/styles.xml": STYLES.replace(
        '<w:rPr><w:rFonts w:eastAsiaTheme="minorEastAsia"/></w:rPr>',
        nested("<w:rPr>", "</w:rPr>", 5000, '<w:rFonts w:eastAsiaTheme="minorEastAsia"/>'))}),
        "refused 巢狀層次", "styles nested 5,000 deep")
    add("dtd.docx", package(**{"word/document.xml": DECLARATION.replace("\r\n", "") +
                               '<!DOCTYPE w:document [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;">]>' +
                               document(question_body("<w:r><w:t>&b;</w:t></w:r>"))[len(DECLARATION):]}),
        "refused 文件類型宣告", "a document type declaration with entities")
    add("namespace-undeclared.docx", package(**{"word/document.xml": document(
        question_body("<w:r><x:t>QUESTION</x:t></w:r>"))}), "refused XML 格式錯誤", "an undeclared prefix")
    add("encoding-big5.docx", package(**{"word/document.xml": document(question_body()).replace(
        'encoding="UTF-8"', 'encoding="Big5"')}), "refused 不支援的編碼", "a main part declared Big5")
    add("utf16.docx", package(**{"word/document.xml": document(question_body()).replace(
        'encoding="UTF-8"', 'encoding="UTF-16"').encode("utf-16")}), "opens", "a main part in UTF-16")
    not_as_declared = "refused 編碼與宣告不符"
    add("utf16-declared-utf8.docx", package(**{"word/document.xml": document(question_body()).encode("utf-16")}),
        not_as_declared, "a main part in UTF-16 that declares UTF-8")
    add("utf16-no-bom-declared-utf8.docx", package(**{
        "word/document.xml": document(question_body()).encode("utf-16-le")}), not_as_declared,
        "a main part in UTF-16 without a byte order mark that declares UTF-8")
    lone = document(question_body("<w:r><w:t>QUESTION @</w:t></w:r>")).replace(
        'encoding="UTF-8"', 'encoding="UTF-16"').encode("utf-16-le")
    add("utf16-lone-surrogate.docx", package(**{"word/document.xml": b"\xff\xfe" + lone.replace(
        "@".encode("utf-16-le"), b"\x00\xd8")}), not_as_declared, "a main part in UTF-16 with a lone surrogate")
    raw_bytes = document(question_body("<w:r><w:t>QUESTION @</w:t></w:r>")).encode("utf-8")
    add("utf8-invalid-byte.docx", package(**{"word/document.xml": raw_bytes.replace(b"@", b"\xff")}),
        not_as_declared, "a byte that is no UTF-8")
    add("utf8-encoded-surrogate.docx", package(**{"word/document.xml": raw_bytes.replace(b"@", b"\xed\xa0\x80")}),
        not_as_declared, "a lone surrogate encoded as UTF-8")

    # Characters XML does not allow.
    add("chars-references.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION A&#1;B&#xFFFE;C&#xD800;D&#0;E&#x1F;F&#65535;G</w:t></w:r>")).replace(
        'w:name="A1"', 'w:name="A&#2;1"')}),
        "opens", "character references to control characters, U+FFFE, U+FFFF and a lone surrogate")
    raw = document(question_body("<w:r><w:t>QUESTION A@B@C@D</w:t></w:r>")).encode("utf-8")
    for replacement in (b"\x01", b"\xef\xbf\xbf", b"\x1f"):
        raw = raw.replace(b"@", replacement, 1)
    add("chars-raw.docx", package(**{"word/document.xml": raw.replace(b"QUESTION", b"QUESTION\x0b")}),
        "opens", "raw control characters and U+FFFF")
    add("chars-styles.docx", package(**{"word/styles.xml": STYLES.replace(
        '<w:name w:val="Question"/>', '<w:name w:val="Ques&#1;tion\x02"/>')}), "opens",
        "a style name with control characters")

    # Styles.
    add("styles-malformed.docx", package(**{"word/styles.xml": STYLES[:-12]}), "refused XML 格式錯誤",
        "styles that are not well-formed")
    add("styles-cycle.docx", package(**{"word/styles.xml": STYLES.replace(
        '<w:basedOn w:val="a"/>', '<w:basedOn w:val="B"/>').replace(
        '<w:name w:val="Normal"/>', '<w:name w:val="Normal"/><w:basedOn w:val="a"/>')}), "opens",
        "styles based on each other in a loop, and one on itself")
    add("styles-duplicate-id.docx", package(**{"word/styles.xml": STYLES.replace(
        "</w:styles>", '<w:style w:type="paragraph" w:styleId="Q"><w:name w:val="Other"/>'
                       '<w:basedOn w:val="B"/></w:style></w:styles>')}), "opens", "two styles of one id")
    add("styles-wrong-root.docx", package(**{"word/styles.xml": DECLARATION + "<other/>"}), "opens",
        "a styles part whose root is no w:styles")
    add("numbering-malformed.docx", package(**{"word/numbering.xml": NUMBERING[:-15]}), "refused XML 格式錯誤",
        "numbering that is not well-formed")

    # Structure the reader must survive.
    add("fields-unbalanced.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t>QUESTION</w:t></w:r>'
        '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
        '<w:r><w:instrText> EQ x </w:instrText></w:r>'))}), "opens-fault", "field characters without their partners")
    begin = '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
    separate = '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
    end = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'
    add("field-begin-without-end.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:t>QUESTION </w:t></w:r>' + begin + '<w:r><w:instrText> QUOTE "x" </w:instrText></w:r>'))}),
        "opens-fault", "a field that begins and never ends")
    add("field-begin-in-alternate-content.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:t>QUESTION </w:t></w:r><w:r><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/'
        'markup-compatibility/2006"><mc:Choice Requires="w14"><w:fldChar w:fldCharType="begin"/></mc:Choice>'
        '<mc:Fallback/></mc:AlternateContent></w:r><w:r><w:instrText> QUOTE "y" </w:instrText></w:r>' + separate +
        '<w:r><w:t>y</w:t></w:r>' + end))}), "opens",
        "a field whose begin lies in the first alternative of alternate content, the rest after it")
    add("field-begin-in-ruby.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:t>QUESTION </w:t></w:r><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val="center"/><w:hps w:val="10"/>'
        '<w:hpsRaise w:val="18"/><w:hpsBaseText w:val="21"/><w:lid w:val="zh-TW"/></w:rubyPr><w:rt><w:r>'
        '<w:t>ㄗˋ</w:t></w:r></w:rt><w:rubyBase>' + begin + '<w:r><w:t>字</w:t></w:r></w:rubyBase></w:ruby></w:r>'
        '<w:r><w:instrText> QUOTE "y" </w:instrText></w:r>' + separate + '<w:r><w:t>y</w:t></w:r>' + end))}),
        "opens-fault", "a field whose begin lies in a ruby's base text, the rest after the ruby")
    add("fields-inner-unclosed.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:t>QUESTION </w:t></w:r>' + begin + '<w:r><w:instrText> IF 1 = 1 </w:instrText></w:r>' + begin +
        '<w:r><w:instrText> QUOTE </w:instrText></w:r>' + begin + '<w:r><w:instrText> PAGE </w:instrText></w:r>' +
        separate + '<w:r><w:t>1</w:t></w:r>' + end))}), "opens-fault", "fields nested in a field left open")
    add("fields-second-separator.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:t>QUESTION </w:t></w:r>' + begin + '<w:r><w:instrText> PAGE </w:instrText></w:r>' + separate +
        '<w:r><w:t>1</w:t></w:r>' + separate + '<w:r><w:t>2</w:t></w:r>' + end +
        '<w:r><w:fldChar w:fldCharType="bogus"/></w:r>'))}), "opens-fault",
        "a field with two separators, and a field character of no known type")
    add("field-unclosed-in-cell.docx", package(**{"word/document.xml": document(
        '<w:p><w:bookmarkStart w:id="0" w:name="Q1"/><w:r><w:t>QUESTION</w:t></w:r></w:p>'
        '<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="100"/><w:gridCol w:w="100"/></w:tblGrid><w:tr>'
        '<w:tc><w:p><w:r><w:t>cell </w:t></w:r>' + begin + '<w:r><w:instrText> PAGE </w:instrText></w:r></w:p></w:tc>'
        '<w:tc><w:p><w:r><w:t>next cell</w:t></w:r>' + end + '</w:p></w:tc></w:tr></w:tbl>'
        '<w:p><w:r><w:t>after the table</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>')}), "opens-fault",
        "a field opened in a table cell and ended in the next")
    add("field-simple-inner-unclosed.docx", package(**{"word/document.xml": document(question_body(
        '<w:r><w:t>QUESTION </w:t></w:r><w:fldSimple w:instr=" QUOTE x ">' + begin +
        '<w:r><w:instrText> PAGE </w:instrText></w:r></w:fldSimple><w:r><w:t> after</w:t></w:r>'))}),
        "opens-fault", "a simple field holding a field that never ends")
    add("bookmarks-unbalanced.docx", package(**{"word/document.xml": document(
        '<w:p><w:bookmarkEnd w:id="9"/><w:bookmarkStart w:id="3" w:name="Open"/>'
        '<w:bookmarkStart w:id="4" w:name=""/><w:bookmarkEnd w:id="4"/>'
        '<w:bookmarkStart w:id="5" w:name="q1"/><w:bookmarkEnd w:id="5"/></w:p>' + question_body())}),
        "opens", "bookmarks without start or end, an empty name, a name twice in another case")
    many = "".join('<w:p><w:bookmarkStart w:id="%d" w:name="B%05d"/><w:r><w:t>%d</w:t></w:r>'
                   '<w:bookmarkEnd w:id="%d"/></w:p>' % (i + 10, i, i, i + 10) for i in range(3000))
    add("bookmarks-many.docx", package(**{"word/document.xml": document(question_body() + many)}), "opens",
        "3,000 bookmarks")
    add("table-cut-by-bookmark.docx", package(**{"word/document.xml": document(
        '<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="100"/></w:tblGrid><w:tr><w:tc><w:p>'
        '<w:bookmarkStart w:id="0" w:name="Q1"/><w:r><w:t>QUESTION cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>'
        '<w:p><w:r><w:t>after</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>')}), "opens",
        "a question bookmark starting in a table and ending after it")

    # Caps on what a document inserted into a paper may hold.
    filler = '<w:p><w:r><w:rPr><w:rFonts w:ascii="%s"/></w:rPr><w:t>x</w:t></w:r></w:p>'
    # Letters drawn at random keep the part below the compression ratio that marks a bomb.
    draw = random.Random(28)
    add("caps-xml-part.docx", package(**{"word/document.xml": document(question_body() + "".join(
        filler % ("".join(draw.choice(string.ascii_lowercase) for _ in range(12)) * 200) for _ in range(2200)))}),
        "too-large XML 超過", "a main part of 5 MB of XML, most of it in formats")
    add("caps-elements.docx", package(**{"word/document.xml": document(
        question_body() + "<w:p><w:r><w:t>x</w:t></w:r></w:p>" * 17000)}), "too-large XML 元素超過",
        "51,000 elements and more")
    add("caps-fields.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION</w:t></w:r>" + (begin + end) * 2001))}), "too-large 功能變數超過", "2,001 fields")
    add("caps-positions.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION " + "x" * 300000 + "</w:t></w:r>"))}), "too-large 文字超過",
        "a question of 300,000 characters")

    # Caps by what a part holds, not by its name: a part read as XML is one whatever it is called or declared
    # as, and every other part (a picture) has a cap of its own. Each large part is letters with a random one
    # every 600, which stays below the compression ratio that marks a bomb and keeps the file small.
    def letters(count, seed):
        draw = random.Random(seed)
        out = bytearray(b"x" * count)
        for at in range(0, count, 600):
            out[at] = ord(draw.choice(string.ascii_lowercase))
        return out.decode()

    def filled_styles(size, seed):
        head = STYLES[:-len("</w:styles>")] + '<w:style w:type="paragraph" w:styleId="F"><w:name w:val="'
        return head + letters(size - len(head) - 30, seed) + '"/></w:style></w:styles>'

    bin_type = [("bin", "application/octet-stream")]
    add("caps-styles-bin.docx", package(**{
        "CT": content_types(bin_type), "word/styles.xml": None, "word/styles.bin": filled_styles(17 << 20, 35),
        "word/_rels/document.xml.rels": main_rels(styles_target="styles.bin")}),
        "template-too-large XML 超過", "styles of 17 MB named styles.bin and declared application/octet-stream")
    fonts = letters(5 << 20, 36)
    add("caps-main-bin.docx", package(**{
        "CT": content_types(bin_type), "_rels/.rels": relationships([("rId1", "officeDocument", "word/document.bin",
                                                                      False)]),
        "word/document.xml": None, "word/_rels/document.xml.rels": None,
        "word/document.bin": document(question_body() + "".join(
            filler % fonts[at:at + 2500] for at in range(0, len(fonts), 2500))),
        "word/_rels/document.bin.rels": main_rels()}),
        "too-large XML 超過", "a main part of 5 MB named document.bin and declared application/octet-stream")
    add("caps-picture.docx", package(**{"word/media/image1.png": png_1x1() + letters(17 << 20, 37).encode()}),
        "template-too-large 圖片或內嵌物件超過", "a picture of 17 MB")
    add("caps-fields-simple.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION</w:t></w:r>" + '<w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple>'
        * 2001))}), "too-large 功能變數超過", "2,001 simple fields")
    files.append(("size-declared-small.docx", patch_sizes(zip_bytes(package(**{
        "CT": content_types(bin_type), "word/media/zeros.bin": bytes(16 << 20)})), "word/media/zeros.bin", 1024),
        "refused 檢查碼不符", "a part of 16 MB of zeros that claims 1 KB"))

    # Caps of a template: far above a question's, each crossed by a document that is small when compressed.
    draw = random.Random(38)
    add("template-elements.docx", package(**{"word/document.xml": document(question_body() + "".join(
        "<w:p/>" * 100 + "<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % draw.choice(string.ascii_lowercase)
        for _ in range(10000)))}), "template-too-large XML 元素超過", "1,040,000 elements and more")
    add("template-positions.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION " + letters(2_000_000, 39) + "</w:t></w:r>"))}), "template-too-large 文字超過",
        "a question of 2,000,000 characters")
    add("template-fields.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION</w:t></w:r>" + "".join((begin + end) * 6 + "<w:r><w:t>%s</w:t></w:r>" %
                                                   draw.choice(string.ascii_lowercase) for _ in range(3400))))}),
        "template-too-large 功能變數超過", "20,400 fields")

    # Question ranges that do not hold whole paragraphs.
    question_end = '<w:bookmarkEnd w:id="0"/>'
    field_from_question = ("<w:r><w:t>QUESTION 題目一</w:t></w:r>" + begin +
                           '<w:r><w:instrText xml:space="preserve"> QUOTE </w:instrText></w:r>' + separate +
                           "<w:r><w:t>甲</w:t></w:r>")
    add("range-field-into-explanation.docx", package(**{"word/document.xml": document(question_body(
        field_from_question).replace("<w:t>解析</w:t></w:r>", "<w:t>解析</w:t></w:r>" + end))}),
        "part-refused 功能變數", "a field from the question into the explanation")
    add("range-field-into-answer.docx", package(**{"word/document.xml": document(question_body(
        field_from_question).replace("<w:t>ANSWER 答案</w:t></w:r>", "<w:t>ANSWER 答案</w:t></w:r>" + end))}),
        "part-refused 功能變數", "a field from the question into the answer")
    add("range-question-mid-paragraph.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION 題目一</w:t></w:r>" + question_end + "<w:r><w:br/><w:t>(1)甲 (2)乙</w:t></w:r>").replace(
        "<w:p>" + question_end, "<w:p>", 1))}), "part-refused 段落中間",
        "a question bookmark that leaves the choices of its paragraph after it")
    add("range-question-before-mark.docx", package(**{"word/document.xml": document(question_body(
        "<w:r><w:t>QUESTION 題目一</w:t><w:br/><w:t>(1)甲 (2)乙</w:t></w:r>" + question_end).replace(
        "<w:p>" + question_end, "<w:p>", 1))}), "opens",
        "a question bookmark that ends just before its paragraph's mark")
    files += part_cases()
    files += link_cases()
    files += nesting_cases()
    files += preview_cases()
    files += overflow_cases()
    files += link_use_cases()
    files += word_shape_cases()
    files += layout_cases()
    files += namespace_cases()
    files += field_cost_cases()
    files += refusal_cases()
    files += fitting_cases()
    files += placement_cases()
    files += theme_cases()
    files += vertical_cases()
    files += vertical_whole_cases()
    files += break_cases()
    files += question_content_cases()
    files += figure_cases()
    files += measure_cases()
    files += canvas_cases()
    files += loose_drawing_cases()
    return files


def preview_cases():
    """A question as Word 2016 writes it with what the review page must show in its place: a group of two text boxes
    anchored beside the stem, a text box anchored beside text (DrawingML with their VML fallback), a table set to
    wrap around text (w:tblpPr) and a group of two text boxes in line. Each floating text is a word of its own."""
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')
    shapetype = ('<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
                 '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>')

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def content(word):
        return ('<w:txbxContent><w:p w14:paraId="5E3C2F01" w14:textId="5E3C2F01"><w:r><w:t xml:space="preserve">'
                '%s 提示</w:t></w:r></w:p></w:txbxContent>' % word)

    def wsp(ident, word, x, cx, cy):
        return (
            '<wps:wsp><wps:cNvPr id="%d" name="文字方塊 %d"/><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm>'
            '<a:off x="%d" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
            '<a:solidFill><a:schemeClr val="lt1"/></a:solidFill><a:ln w="6350"><a:solidFill><a:prstClr val="black"/>'
            '</a:solidFill></a:ln></wps:spPr><wps:style><a:lnRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:lnRef>'
            '<a:fillRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:fillRef><a:effectRef idx="0"><a:scrgbClr r="0" '
            'g="0" b="0"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="dk1"/></a:fontRef></wps:style>'
            '<wps:txbx>%s</wps:txbx><wps:bodyPr rot="0" spcFirstLastPara="0" vertOverflow="overflow" '
            'horzOverflow="overflow" vert="horz" wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" '
            'numCol="1" spcCol="0" rtlCol="0" fromWordArt="0" anchor="t" anchorCtr="0" forceAA="0" compatLnSpc="1">'
            '<a:prstTxWarp prst="textNoShape"><a:avLst/></a:prstTxWarp><a:noAutofit/></wps:bodyPr></wps:wsp>'
        ) % (ident, ident, x, cx, cy, content(word))

    def vml_box(ident, word, left, width, height, style=""):
        return ('<v:shape id="文字方塊 %d" o:spid="_x0000_s10%d" type="#_x0000_t202" style="position:absolute;%s'
                'width:%s;height:%s;visibility:visible;mso-wrap-style:square;v-text-anchor:top" '
                'fillcolor="white [3201]" strokeweight=".5pt"><v:textbox>%s</v:textbox></v:shape>') % (
            ident, ident, ("left:%s;" % left if left else "") + style, width, height, content(word))

    def group(first, second, anchored, doc_pr):
        """Word's group of two text boxes side by side, 3 inches by 0.6 inch, anchored beside the text or in line."""
        cx, cy, half = 2743200, 548640, 1325880
        shapes = (wsp(doc_pr + 1, first, 0, half, cy) + wsp(doc_pr + 2, second, cx - half, half, cy))
        graphic = ('<wp:docPr id="%d" name="群組 %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                   'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"><wpg:wgp><wpg:cNvGrpSpPr/>'
                   '<wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/><a:chOff x="0" y="0"/>'
                   '<a:chExt cx="%d" cy="%d"/></a:xfrm></wpg:grpSpPr>%s</wpg:wgp></a:graphicData></a:graphic>') % (
            doc_pr, doc_pr, cx, cy, cx, cy, shapes)
        if anchored:
            drawing = ('<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
                       'relativeHeight="251661312" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" '
                       'wp14:anchorId="6A1B2C3D" wp14:editId="6A1B2C3E"><wp:simplePos x="0" y="0"/>'
                       '<wp:positionH relativeFrom="column"><wp:posOffset>2743200</wp:posOffset></wp:positionH>'
                       '<wp:positionV relativeFrom="paragraph"><wp:posOffset>-91440</wp:posOffset></wp:positionV>'
                       '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" b="19050"/>'
                       '<wp:wrapSquare wrapText="bothSides"/>%s<wp14:sizeRelH relativeFrom="margin"><wp14:pctWidth>0'
                       '</wp14:pctWidth></wp14:sizeRelH><wp14:sizeRelV relativeFrom="margin"><wp14:pctHeight>0'
                       '</wp14:pctHeight></wp14:sizeRelV></wp:anchor>') % (cx, cy, graphic)
            placed = ("position:absolute;margin-left:216pt;margin-top:-7.2pt;width:216pt;height:43.2pt;"
                      "z-index:251661312;mso-position-horizontal-relative:text;mso-position-vertical-relative:text;"
                      "mso-width-relative:margin;mso-height-relative:margin")
        else:
            drawing = ('<wp:inline distT="0" distB="0" distL="0" distR="0" wp14:anchorId="6A1B2C4D" '
                       'wp14:editId="6A1B2C4E"><wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" '
                       'b="19050"/>%s</wp:inline>') % (cx, cy, graphic)
            placed = ("width:216pt;height:43.2pt;mso-position-horizontal-relative:char;"
                      "mso-position-vertical-relative:line")
        fallback = ('<w:pict><v:group id="群組 %d" o:spid="_x0000_s10%d" style="%s" coordsize="27432,5486">%s%s%s'
                    '%s</v:group></w:pict>') % (
            doc_pr, doc_pr, placed, shapetype, vml_box(doc_pr + 1, first, None, "13258", "5486"),
            vml_box(doc_pr + 2, second, "14174", "13258", "5486"), "" if anchored else "<w10:anchorlock/>")
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wpg"><w:drawing>%s'
                '</w:drawing></mc:Choice><mc:Fallback>%s</mc:Fallback></mc:AlternateContent></w:r>') % (
            drawing, fallback)

    def anchored_box(word, doc_pr):
        """Word's text box anchored to the column beside the text, 2 inches by 0.5 inch."""
        cx, cy = 1828800, 457200
        return (
            '<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
            '<wp:anchor distT="45720" distB="45720" distL="114300" distR="114300" simplePos="0" '
            'relativeHeight="251663360" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" '
            'wp14:anchorId="7B2C3D4E" wp14:editId="7B2C3D4F"><wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="column"><wp:posOffset>3429000</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="paragraph"><wp:posOffset>45720</wp:posOffset></wp:positionV>'
            '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" b="19050"/>'
            '<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="%d" name="文字方塊 %d"/><wp:cNvGraphicFramePr>'
            '<a:graphicFrameLocks/></wp:cNvGraphicFramePr><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">%s</a:graphicData></a:graphic>'
            '<wp14:sizeRelH relativeFrom="margin"><wp14:pctWidth>0</wp14:pctWidth></wp14:sizeRelH><wp14:sizeRelV '
            'relativeFrom="margin"><wp14:pctHeight>0</wp14:pctHeight></wp14:sizeRelV></wp:anchor></w:drawing>'
            '</mc:Choice><mc:Fallback><w:pict>%s</w:pict></mc:Fallback></mc:AlternateContent></w:r>') % (
            cx, cy, doc_pr, doc_pr, wsp(doc_pr, word, 0, cx, cy).replace('<wps:cNvPr id="%d" name="文字方塊 %d"/>'
                                                                        % (doc_pr, doc_pr), ""),
            shapetype + vml_box(doc_pr, word, None, "2in", "36pt",
                                "margin-left:270pt;margin-top:3.6pt;z-index:251663360;"
                                "mso-position-horizontal-relative:text;mso-position-vertical-relative:text;"))

    def cell(word):
        return ('<w:tc><w:tcPr><w:tcW w:w="2400" w:type="dxa"/></w:tcPr><w:p w14:paraId="5E3C2F10" '
                'w14:textId="5E3C2F10"><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p></w:tc>') % word

    floating_table = (
        '<w:tbl><w:tblPr><w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" '
        'w:horzAnchor="margin" w:tblpXSpec="right" w:tblpY="120"/><w:tblW w:w="4800" w:type="dxa"/><w:tblBorders>'
        '<w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:left w:val="single" w:sz="4" w:space="0" '
        'w:color="auto"/><w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:right w:val="single" '
        'w:sz="4" w:space="0" w:color="auto"/><w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
        '<w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:tblBorders><w:tblLook w:val="04A0" '
        'w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr>'
        '<w:tblGrid><w:gridCol w:w="2400"/><w:gridCol w:w="2400"/></w:tblGrid><w:tr w:rsidR="00A1B2C3">'
        + cell("TABLEONE 蘋果") + cell("TABLETWO 3 個") + "</w:tr></w:tbl>")

    def paragraph(ident, body):
        return '<w:p w14:paraId="%s" w14:textId="%s">%s</w:p>' % (ident, ident, body)

    question = (
        paragraph("3C2D1A01", '<w:bookmarkStart w:id="0" w:name="Q1"/>' + text("QUESTION STEMGROUP 看提示和表格，")
                  + group("GROUPONE", "GROUPTWO", True, 10) + text("哪一個是對的？"))
        + paragraph("3C2D1A02", text("想一想：") + anchored_box("BOXONE", 20) + text("先讀提示。"))
        + floating_table
        + paragraph("3C2D1A03", text("(1)甲　(2)乙"))
        + paragraph("3C2D1A04", group("INLINEONE", "INLINETWO", False, 30)))
    body = question + (
        '<w:p w14:paraId="3C2D1A05" w14:textId="3C2D1A05"><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" '
        'w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r></w:p><w:p w14:paraId="3C2D1A06" w14:textId="3C2D1A06">'
        '<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析</w:t></w:r>'
        '</w:p><w:p w14:paraId="3C2D1A07" w14:textId="3C2D1A07"><w:bookmarkEnd w:id="2"/></w:p>')
    xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
    return [("preview-floating-group-table.docx", zip_bytes(package(**{"word/document.xml": xml})), "opens",
             "a question with a group of two text boxes anchored beside its stem, a text box anchored beside text "
             "(with their VML fallback), a table set to wrap around text and a group of two text boxes in line")]


def part_cases():
    """Question documents whose parts are marked twice, never ended, or inside one another."""
    files = []
    body = question_body("<w:r><w:t>QUESTION 題目一</w:t><w:br/><w:t>(1)甲 (2)乙</w:t></w:r>")
    question_end = '<w:bookmarkEnd w:id="0"/>'
    answer = "<w:r><w:t>ANSWER 答案</w:t></w:r>"

    def add(name, changed, outcome, what):
        assert changed != body, name
        files.append((name, zip_bytes(package(**{"word/document.xml": document(changed)})), outcome, what))

    add("parts-question-twice.docx", body.replace(answer, '<w:bookmarkStart w:id="5" w:name="Q1"/>' + answer +
        '<w:bookmarkEnd w:id="5"/>'), "parts-damaged 書籤 Q1 與書籤 A1 重疊",
        "a second question bookmark, of its own id, around the answer's text: the question runs into the answer")
    add("parts-question-twice-same-id.docx", body.replace(
        "<w:t>QUESTION 題目一</w:t><w:br/>", '<w:t>QUESTION 題目一</w:t><w:br/></w:r>'
        '<w:bookmarkStart w:id="0" w:name="Q1"/><w:r>'), "opens",
        "the question bookmark started again with the same id before its end: read from its first start")
    add("parts-question-not-ended.docx", body.replace(question_end, "", 1), "parts-damaged 書籤 Q1 沒有結束",
        "a question bookmark that is never ended")
    add("parts-answer-nested.docx", body.replace(
        "</w:p><w:p>" + question_end, '<w:bookmarkStart w:id="7" w:name="A1"/><w:r><w:br/><w:t>《答案》(2)</w:t></w:r>'
        '<w:bookmarkEnd w:id="7"/></w:p><w:p><w:r><w:t>題目的下一段</w:t></w:r>' + question_end + "</w:p><w:p>", 1)
        .replace('<w:bookmarkStart w:id="1" w:name="A1"/>', "").replace('<w:bookmarkEnd w:id="1"/>', ""),
        "parts-damaged 書籤 Q1 與書籤 A1 重疊", "the answer bookmark nested inside the question's")
    add("parts-answer-in-question-paragraph.docx", body.replace(
        "</w:p><w:p>" + question_end + '<w:bookmarkStart w:id="1" w:name="A1"/>',
        '<w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>' + question_end + "</w:p><w:p>", 1),
        "parts-damaged 書籤 Q1 與書籤 A1 重疊", "the answer bookmark starting inside the question's last paragraph")
    add("parts-explanation-overlaps-answer.docx", body.replace(
        answer + "</w:p><w:p>" + '<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/>',
        answer + '<w:bookmarkStart w:id="2" w:name="R1"/></w:p><w:p><w:bookmarkEnd w:id="1"/>', 1),
        "parts-damaged 書籤 A1 與書籤 R1 重疊", "the explanation bookmark starting inside the answer's paragraph")
    return files


def link_cases():
    """Links to outside files, which Word would fetch when the paper opens, and relationships to parts the
    package lacks: (file name, bytes, outcome, what it holds)."""
    files = []

    def add(name, entries, outcome, what):
        files.append((name, zip_bytes(entries), outcome, what))

    def overrides(*parts):
        return content_types().replace("</Types>", "".join(
            '<Override PartName="/%s" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
            '%s+xml"/>' % part for part in parts) + "</Types>")

    def linked(kind, target, extra=()):
        return {"word/_rels/document.xml.rels": main_rels(extra=[("rId9", kind, target, True)] + list(extra))}

    def question(runs):
        return {"word/document.xml": document(question_body("<w:r><w:t>QUESTION </w:t></w:r>" + runs))}

    begin = '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
    separate = '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
    end = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'

    def instr(code):
        return "<w:r><w:instrText xml:space=\"preserve\">%s</w:instrText></w:r>" % code

    share = "file://server/share/picture.png"
    add("links-picture-linked.docx", package(**linked("image", share), **question(
        picture().replace('r:embed="rId5"', 'r:link="rId9"'))), "opens-links",
        "a picture linked to a file on a network share")
    add("links-picture-linked-embedded.docx", package(**linked("image", share), **question(
        picture().replace('r:embed="rId5"', 'r:embed="rId5" r:link="rId9"'))), "opens-links",
        "a picture linked to a file on a network share and embedded too")
    add("links-picture-prefix.docx", package(**linked("image", "http://example.com/picture.png"), **question(
        picture().replace('<a:blip r:embed="rId5"/>', '<a:blip xmlns:x="http://schemas.openxmlformats.org/'
                          'officeDocument/2006/relationships" x:link="rId9"/>'))), "opens-links",
        "a linked picture whose relationship namespace is bound to another prefix where it is used")
    add("links-picture-vml.docx", package(**linked("image", "http://example.com/picture.png"), **question(
        '<w:r><w:pict><v:shape id="_x0000_i1025" style="width:9pt;height:9pt"><v:imagedata r:id="rId9" '
        'o:title=""/></v:shape></w:pict></w:r>')), "opens-links", "a VML picture linked to a web address")
    add("links-ole.docx", package(**linked("oleObject", "file:///C:/data/book.xlsx"), **question(
        '<w:r><w:object><v:shape id="_x0000_i1025" style="width:9pt;height:9pt"><v:imagedata r:id="rId5" '
        'o:title=""/></v:shape><o:OLEObject Type="Link" ProgID="Excel.Sheet.12" ShapeID="_x0000_i1025" '
        'DrawAspect="Content" r:id="rId9" UpdateMode="Always"><o:LinkType>EnhancedMetaFile</o:LinkType>'
        '</o:OLEObject></w:object></w:r>')), "opens-links", "an OLE link to a workbook, updated on opening")
    add("links-subdoc.docx", package(**linked("subDocument", "file://server/share/chapter.docx"), **{
        "word/document.xml": document(question_body() + '<w:p><w:subDoc r:id="rId9"/></w:p>')}), "opens-links",
        "a sub-document on a network share")
    add("links-altchunk.docx", package(**linked("aFChunk", "http://example.com/page.html"), **{
        "word/document.xml": document(question_body() + '<w:altChunk r:id="rId9"/>')}), "opens-links",
        "a chunk of another document at a web address")
    settings = (DECLARATION + "<w:settings " + NAMESPACES + '><w:attachedTemplate r:id="rId1"/>'
                '<w:mailMerge><w:mainDocumentType w:val="formLetters"/><w:linkToQuery/><w:dataType w:val="native"/>'
                '<w:connectString w:val="x"/><w:query w:val="SELECT * FROM x"/><w:dataSource r:id="rId2"/>'
                "</w:mailMerge></w:settings>")
    add("links-settings.docx", package(**{
        "CT": overrides(("word/settings.xml", "settings")),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "settings", "settings.xml", False)]),
        "word/settings.xml": settings,
        "word/_rels/settings.xml.rels": relationships([
            ("rId1", "attachedTemplate", "http://example.com/template.dotm", True),
            ("rId2", "mailMergeSource", "file://server/share/data.xlsx", True)])}), "opens-links",
        "an attached template at a web address and a mail-merge source on a network share")
    add("links-frames.docx", package(**{
        "CT": overrides(("word/webSettings.xml", "webSettings")),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "webSettings", "webSettings.xml", False)]),
        "word/webSettings.xml": DECLARATION + "<w:webSettings " + NAMESPACES + "><w:frameset><w:frame>"
                                '<w:sourceFileName r:id="rId1"/></w:frame></w:frameset></w:webSettings>',
        "word/_rels/webSettings.xml.rels": relationships([
            ("rId1", "frame", "http://example.com/frame.htm", True)])}), "opens-links", "a frame at a web address")
    add("links-fields.docx", package(**question(
        begin + instr(' INCLUDEPICTURE "http://example.com/p.png" \\d ') + separate +
        "<w:r><w:t>shown picture</w:t></w:r>" + end +
        '<w:fldSimple w:instr=" INCLUDETEXT &quot;file://server/share/t.docx&quot; "><w:r><w:t> included text'
        "</w:t></w:r></w:fldSimple>" + begin + instr(" LINK Excel.Sheet.12 ") + instr('"C:\\\\data\\\\b.xlsx" ') +
        instr("Sheet1!R1C1 \\a ") + separate + "<w:r><w:t> linked cell</w:t></w:r>" + end +
        begin + instr(' DDEAUTO cmd "/c calc" ') + end)), "opens-links",
        "INCLUDEPICTURE, INCLUDETEXT (simple), LINK and DDEAUTO fields, which keep what they show")
    add("links-field-computed.docx", package(**question(
        begin + begin + instr(' QUOTE "INCLUDETEXT" ') + separate + "<w:r><w:t>INCLUDETEXT</w:t></w:r>" + end +
        instr(' "http://example.com/t.docx" ') + separate + "<w:r><w:t>computed result</w:t></w:r>" + end)),
        "opens-links", "a field whose code a nested field makes: INCLUDETEXT from a QUOTE")
    header = (DECLARATION + "<w:hdr " + NAMESPACES + "><w:p>" + begin + instr(' INCLUDEPICTURE "x.png" \\d ') +
              end + picture("rId1", 7).replace('r:embed="rId1"', 'r:link="rId1"') + "</w:p></w:hdr>")
    add("links-header.docx", package(**{
        "CT": overrides(("word/header1.xml", "header")),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "header", "header1.xml", False)]),
        "word/document.xml": document(question_body()).replace(
            "<w:sectPr/>", '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>'),
        "word/header1.xml": header,
        "word/_rels/header1.xml.rels": relationships([("rId1", "image", share, True)])}), "opens-links",
        "a header with an INCLUDEPICTURE field and a linked picture")

    # Relationships to parts the package lacks.
    add("rels-dangling-unused.docx", package(**{"word/_rels/document.xml.rels": main_rels(
        extra=[("rId9", "image", "media/absent.png", False)])}), "opens",
        "an image relationship to a missing part that nothing refers to")
    add("rels-dangling-header.docx", package(**{
        "CT": overrides(("word/header1.xml", "header")),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "header", "header1.xml", False)]),
        "word/document.xml": document(question_body()).replace(
            "<w:sectPr/>", '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>'),
        "word/header1.xml": DECLARATION + "<w:hdr " + NAMESPACES + "><w:p>" + picture("rId1", 7) + "</w:p></w:hdr>",
        "word/_rels/header1.xml.rels": relationships([("rId1", "image", "media/absent.png", False)])}), "opens",
        "a header whose picture's image part is missing")
    add("rels-dangling-header-part.docx", package(**{
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "header", "header1.xml", False)]),
        "word/document.xml": document(question_body()).replace(
            "<w:sectPr/>", '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>')}), "opens",
        "a header reference whose header part is missing")
    return files


def nesting_cases():
    """XML nested far deeper than any document, where the package's reading meets it and where it does not:
    (file name, bytes, outcome, what it holds)."""
    files = []

    def add(name, entries, outcome, what):
        files.append((name, zip_bytes(entries), outcome, what))

    depth = 50000
    bomb = DECLARATION + nested("<a>", "</a>", depth, "x")
    bin_type = [("bin", "application/octet-stream")]
    header_type = ('<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.'
                   'wordprocessingml.header+xml"/></Types>')
    outside = relationships([("rId1", "image", "file:///etc/passwd", True)])
    # Short names keep the part below the size from which the compression ratio marks a bomb.
    add("nesting-bomb-main.docx", package(**{"word/document.xml": document(question_body() + nested(
        "<w:ins>", "</w:ins>", depth, "<w:p/>"))}),
        "refused 巢狀層次", "a main part whose insertions nest 50,000 deep")
    add("nesting-bomb-header.docx", package(**{
        "CT": content_types().replace("</Types>", header_type),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "header", "header1.xml", False)]),
        "word/document.xml": document(question_body()).replace(
            "<w:sectPr/>", '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>'),
        "word/header1.xml": DECLARATION + "<w:hdr " + NAMESPACES + ">" + nested(
            "<w:tbl><w:tr><w:tc>", "</w:tc></w:tr></w:tbl>", depth // 3, "<w:p/>") + "<w:p/></w:hdr>"}),
        "refused 巢狀層次", "a header of tables nested 16,666 deep")
    add("nesting-bomb-unreferenced.docx", package(**{
        "CT": content_types(bin_type), "word/media/deep.bin": bomb, "word/media/_rels/deep.bin.rels": outside}),
        "opens", "a part that nothing refers to, declared application/octet-stream, of XML nested 50,000 deep, "
        "with an outside link in its relationships (left unread)")
    add("nesting-bomb-picture-part.docx", package(**{
        "CT": content_types(bin_type), "word/media/deep.bin": bomb, "word/media/_rels/deep.bin.rels": outside,
        "word/_rels/document.xml.rels": main_rels(extra=[("rId6", "image", "media/deep.bin", False)])}),
        "opens-links", "the same part reached by a picture relationship the document does not use")
    return files


def overflow_cases():
    """A part that holds more than its entry declares, with the checksum of what it declares: only reading past the
    declared size shows it. (file name, bytes, outcome, what it holds)"""
    picture_bytes = png_1x1()
    name = "word/media/image1.png"
    data = bytearray(zip_bytes(package(**{name: picture_bytes + bytes(64 << 10)})))
    encoded = name.encode()
    crc = zlib.crc32(picture_bytes)
    for signature, name_at, length_at, crc_at in ((b"PK\x03\x04", 30, 26, 14), (b"PK\x01\x02", 46, 28, 16)):
        at = data.find(signature)
        while at >= 0:
            length = struct.unpack_from("<H", data, at + length_at)[0]
            if bytes(data[at + name_at:at + name_at + length]) == encoded:
                struct.pack_into("<I", data, at + crc_at, crc)
            at = data.find(signature, at + 4)
    return [("size-declared-prefix.docx", patch_sizes(bytes(data), name, len(picture_bytes)), "refused 檢查碼不符",
             "a picture followed by 64 KB its entry does not declare, with the checksum of the declared bytes")]


def link_use_cases():
    """Outside links by what uses them rather than by their kind, chunks of other documents held in the package,
    fields that fetch in the shapes Word still reads, and part names written in another case or
    percent-encoded: (file name, bytes, outcome, what it holds)."""
    files = []

    def add(name, entries, outcome, what):
        files.append((name, zip_bytes(entries), outcome, what))

    def overrides(*parts, defaults=()):
        return content_types(defaults).replace("</Types>", "".join(
            '<Override PartName="/%s" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
            '%s+xml"/>' % part for part in parts) + "</Types>")

    probe = "file:///tmp/quellon-probe/probe.png"

    def hyperlinked(extra=()):
        return {"word/_rels/document.xml.rels": main_rels(extra=[("rId9", "hyperlink", probe, True)] + list(extra))}

    def question(runs, after=""):
        return {"word/document.xml": document(question_body("<w:r><w:t>QUESTION </w:t></w:r>" + runs) + after)}

    def with_part(kind, part, xml, rels, defaults=()):
        """A question whose main part relates to `part` (WordprocessingML `kind`) holding `xml` with `rels`."""
        return {
            "CT": overrides((part, kind), defaults=defaults),
            "word/_rels/document.xml.rels": main_rels(extra=[("rId9", kind, part[len("word/"):], False)]),
            part: xml,
            "word/_rels/%s.rels" % part[len("word/"):]: relationships(rels),
        }

    def with_header(header_runs, rels, content_type_override=True, header_override="word/header1.xml"):
        entries = {
            "CT": overrides((header_override, "header")) if content_type_override else content_types(),
            "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "header", "header1.xml", False)]),
            "word/document.xml": document(question_body()).replace(
                "<w:sectPr/>", '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>'),
            "word/header1.xml": DECLARATION + "<w:hdr " + NAMESPACES + "><w:p>" + header_runs + "</w:p></w:hdr>",
        }
        if rels:
            entries["word/_rels/header1.xml.rels"] = relationships(rels)
        return entries

    vml = ('<w:r><w:pict><v:shape id="_x0000_i1025" style="width:9pt;height:9pt"><v:imagedata %s '
           'o:title=""/></v:shape></w:pict></w:r>')

    # Relationships of the hyperlink type that something other than a hyperlink uses.
    add("links-hyperlink-picture.docx", package(**hyperlinked(), **question(
        picture().replace('r:embed="rId5"', 'r:link="rId9"'))), "opens-links",
        "a picture linked through a hyperlink relationship to a file")
    # Word links a picture to a bookmark of its own document through a hyperlink relationship to "#name" that is
    # not marked external, from both the drawing's and the picture's properties.
    bookmarked = picture().replace(
        '<wp:docPr id="1" name="Picture"/>', '<wp:docPr id="1" name="Picture"><a:hlinkClick r:id="rId8"/></wp:docPr>'
    ).replace('<pic:cNvPr id="0" name="image1.png"/>',
              '<pic:cNvPr id="0" name="image1.png"><a:hlinkClick r:id="rId8"/></pic:cNvPr>')
    add("links-picture-bookmark.docx", package(**{
        "word/_rels/document.xml.rels": main_rels(extra=[("rId8", "hyperlink", "#_THIS_WEEK_IN", False)])},
        **question(bookmarked, '<w:p><w:bookmarkStart w:id="9" w:name="_THIS_WEEK_IN"/><w:r><w:t>THIS WEEK</w:t>'
                               '</w:r><w:bookmarkEnd w:id="9"/></w:p>')), "opens",
        "a picture that links, when clicked, to a bookmark of its document by a relationship not marked external")
    add("links-hyperlink-vml.docx", package(**hyperlinked(), **question(vml % 'r:id="rId9"')), "opens-links",
        "a VML picture whose relationship is a hyperlink's")
    add("links-hyperlink-header.docx", package(**with_header(
        picture("rId1", 7).replace('r:embed="rId1"', 'r:link="rId1"'), [("rId1", "hyperlink", probe, True)])),
        "opens-links", "a header picture linked through a hyperlink relationship")
    settings = (DECLARATION + "<w:settings " + NAMESPACES + '><w:attachedTemplate r:id="rId1"/>'
                '<w:mailMerge><w:mainDocumentType w:val="formLetters"/><w:linkToQuery/><w:dataType w:val="native"/>'
                '<w:connectString w:val="x"/><w:query w:val="SELECT * FROM x"/><w:dataSource r:id="rId2"/>'
                "</w:mailMerge></w:settings>")
    add("links-hyperlink-settings.docx", package(**with_part("settings", "word/settings.xml", settings, [
        ("rId1", "hyperlink", "http://example.com/template.dotm", True),
        ("rId2", "hyperlink", "file://server/share/data.xlsx", True)])), "opens-links",
        "an attached template and a mail-merge source through hyperlink relationships")
    add("links-hyperlink-frames.docx", package(**with_part(
        "webSettings", "word/webSettings.xml", DECLARATION + "<w:webSettings " + NAMESPACES + "><w:frameset>"
        '<w:frame><w:sourceFileName r:id="rId1"/></w:frame></w:frameset></w:webSettings>',
        [("rId1", "hyperlink", "http://example.com/frame.htm", True)])), "opens-links",
        "a frame through a hyperlink relationship")
    bullets = NUMBERING.replace(
        "<w:abstractNum ", '<w:numPicBullet w:numPicBulletId="0"><w:pict><v:shape id="_x0000_i1026" '
        'style="width:9pt;height:9pt" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:r="http://schemas.openxmlformats'
        '.org/officeDocument/2006/relationships"><v:imagedata r:id="rId1" o:title="" xmlns:o="urn:schemas-microsoft'
        '-com:office:office"/></v:shape></w:pict></w:numPicBullet><w:abstractNum ', 1).replace(
        '<w:lvlText w:val="%1."/>', '<w:lvlText w:val="%1."/><w:lvlPicBulletId w:val="0"/>')
    add("links-hyperlink-bullet.docx", package(**{
        "word/numbering.xml": bullets,
        "word/_rels/numbering.xml.rels": relationships([("rId1", "hyperlink", probe, True)])}), "opens-links",
        "a picture bullet through a hyperlink relationship")
    add("links-hyperlink-clicked.docx", package(**hyperlinked(), **question(
        picture().replace('<wp:docPr id="1" name="Picture"/>', '<wp:docPr id="1" name="Picture"><a:hlinkClick '
                          'r:id="rId9"/></wp:docPr>') +
        '<w:hyperlink r:id="rId9"><w:r><w:t>probe</w:t></w:r></w:hyperlink>')), "opens",
        "a picture and a text that a reader clicks to open a file: both stay")
    add("links-vml-relid.docx", package(**{"word/_rels/document.xml.rels": main_rels(
        extra=[("rId9", "image", "http://example.com/picture.png", True)])}, **question(vml % 'o:relid="rId9"')),
        "opens-links", "a VML picture linked to a web address by o:relid")

    # Chunks of other documents held in the package.
    add("links-altchunk-rtf.docx", package(**{
        "CT": content_types([("rtf", "application/rtf")]),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "aFChunk", "chunk1.rtf", False)]),
        "word/chunk1.rtf": "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"http://example.com/inner.png\"}}}",
        "word/document.xml": document(question_body() + '<w:altChunk r:id="rId9"/>')}), "opens",
        "an RTF chunk of another document held in the package")
    inner = zip_bytes(package(**question(picture().replace('r:embed="rId5"', 'r:link="rId9"')), **{
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "image", "http://example.com/inner.png", True)])}))
    add("links-altchunk-docx.docx", package(**{
        "CT": content_types([("docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document")]),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "aFChunk", "afchunk.docx", False)]),
        "word/afchunk.docx": inner,
        "word/document.xml": document(question_body() + '<w:altChunk r:id="rId9"/>')}), "opens",
        "a .docx chunk held in the package, whose picture is linked to a web address")

    # Fields that fetch, in the shapes Word reads.
    begin = '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
    separate = '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
    end = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'

    def instr(code):
        return "<w:r><w:instrText xml:space=\"preserve\">%s</w:instrText></w:r>" % code

    def field(code, shown):
        return begin + instr(code) + separate + "<w:r><w:t>%s</w:t></w:r>" % shown + end

    add("links-field-header-default.docx", package(**with_header(
        field(' INCLUDEPICTURE "http://example.com/p.png" \\d ', "header picture") +
        field(' INCLUDETEXT "file://server/share/t.docx" ', "header text") +
        begin + instr(' DDEAUTO cmd "/c calc" ') + end, [], content_type_override=False)), "opens-links",
        "a header declared only by the default type of .xml, with INCLUDEPICTURE, INCLUDETEXT and DDEAUTO fields")
    add("links-field-simple-code.docx", package(**question(
        begin + '<w:fldSimple w:instr=" QUOTE INCLUDETEXT "><w:r><w:t>INCLUDETEXT</w:t></w:r></w:fldSimple>' +
        instr(' "http://example.com/t.docx" ') + separate + "<w:r><w:t>computed result</w:t></w:r>" + end)),
        "opens-links", "a field whose code a simple field makes: INCLUDETEXT from a QUOTE")
    add("links-field-glued.docx", package(**question(field('includePicture"file:///tmp/quellon-probe/probe.png"',
                                                           "glued picture"))), "opens-links",
        "an INCLUDEPICTURE field in lower case with its quote glued to the keyword")
    for keyword, code in (("dde", ' DDE cmd "/c calc" '), ("include", ' INCLUDE "file://server/share/t.docx" '),
                          ("import", ' IMPORT "http://example.com/p.wmf" '), ("rd", ' RD "file://server/share/t.docx" '),
                          ("database", ' DATABASE \\d "file://server/share/data.mdb" ')):
        add("links-field-%s.docx" % keyword, package(**question(field(code, "shown " + keyword))), "opens-links",
            "a lone %s field" % keyword.upper())
    add("links-header-field-only.docx", package(**with_header(
        field(' INCLUDEPICTURE "http://example.com/p.png" \\d ', "header picture"), [])), "opens-links",
        "a header whose only outside link is an INCLUDEPICTURE field")

    # Part names written in another case or percent-encoded.
    add("names-target-case.docx", package(**with_header(
        picture("rId1", 7), [("rId1", "image", "Media/IMAGE1.PNG", False)], header_override="word/HEADER1.xml")),
        "opens", "a header picture whose relationship names its part in another case, as does the header's type")
    add("names-target-percent.docx", package(**{"word/_rels/document.xml.rels": main_rels(
        image_target="media/image%31.png")}), "opens", "a picture whose relationship names its part percent-encoded")
    return files


def word_shape_cases():
    """Questions in shapes Microsoft Word writes, whose content a paper must print: table rows in nested content
    controls (a repeating section) and custom XML, smart tags and custom XML with their properties, a SmartArt
    diagram, a picture-bullet list, REF and PAGEREF fields to bookmarks of other parts, symbols between text of one
    format: (file name, bytes, outcome, what it holds)."""
    files = []

    def add(name, entries, what):
        files.append((name, zip_bytes(entries), "opens", what))

    def parts(question):
        """The question's paragraphs as given, then the answer and the explanation, each bookmark ending where the
        next part starts."""
        return (question.replace("<w:p>", '<w:p><w:bookmarkStart w:id="0" w:name="Q1"/>', 1) +
                '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/>'
                "<w:r><w:t>ANSWER 答案</w:t></w:r></w:p>"
                '<w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>解析</w:t></w:r></w:p>'
                '<w:p><w:bookmarkEnd w:id="2"/></w:p>')

    def cell(text):
        return ('<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:tc>'
                % text)

    def control(ident, inner, kind=""):
        return '<w:sdt><w:sdtPr><w:id w:val="%d"/>%s</w:sdtPr><w:sdtContent>%s</w:sdtContent></w:sdt>' % (
            ident, kind, inner)

    def custom(element, inner):
        return ('<w:customXml w:uri="urn:quellon:test" w:element="%s"><w:customXmlPr><w:attr w:name="kind" '
                'w:val="%s"/></w:customXmlPr>%s</w:customXml>' % (element, element, inner))

    # A repeating section: a control for the section around a control for each item, each around a row; rows and
    # cells in custom XML, and a cell in nested cell-level controls.
    w15 = ('xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" '
           'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="w15"')
    table = (
        '<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" '
        'w:color="auto"/><w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:insideH w:val="single" '
        'w:sz="4" w:space="0" w:color="auto"/></w:tblBorders><w:tblLook w:val="04A0"/></w:tblPr><w:tblGrid>'
        '<w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>'
        "<w:tr>" + cell("ROW1A") + cell("ROW1B") + "</w:tr>" +
        control(-1101, control(-1102, "<w:tr>" + cell("ROW2A") + cell("ROW2B") + "</w:tr>",
                               "<w15:repeatingSectionItem/>") +
                control(-1103, "<w:tr>" + cell("ROW3A") + cell("ROW3B") + "</w:tr>", "<w15:repeatingSectionItem/>"),
                '<w:alias w:val="Rows"/><w15:repeatingSection/>') +
        custom("rows", custom("row", "<w:tr>" + control(-1104, control(-1105, cell("ROW4A"))) +
                              custom("cell", cell("ROW4B")) + "</w:tr>")) +
        "</w:tbl>")
    add("word-rows-nested-controls.docx", package(**{"word/document.xml": document(parts(
        "<w:p><w:r><w:t>QUESTION 依表回答</w:t></w:r></w:p>" + table + "<w:p><w:r><w:t>表後</w:t></w:r></w:p>")).replace(
        "<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + w15)}),
        "a table whose rows stand in a repeating section's nested content controls and in custom XML, and a cell in "
        "nested cell-level controls and one in custom XML")

    # Smart tags and custom XML, each with its properties, in a paragraph and around one.
    add("word-smart-tags.docx", package(**{"word/document.xml": document(parts(
        "<w:p><w:r><w:t xml:space=\"preserve\">QUESTION </w:t></w:r>"
        '<w:smartTag w:uri="urn:schemas-microsoft-com:office:smarttags" w:element="PersonName"><w:smartTagPr>'
        '<w:attr w:name="ProductID" w:val="王小明"/></w:smartTagPr><w:r><w:t>王小明</w:t></w:r></w:smartTag>'
        "<w:r><w:t>在</w:t></w:r>"
        '<w:smartTag w:uri="urn:schemas-microsoft-com:office:smarttags" w:element="chsdate"><w:smartTagPr>'
        '<w:attr w:name="Year" w:val="2013"/><w:attr w:name="Month" w:val="3"/><w:attr w:name="Day" w:val="5"/>'
        '<w:attr w:name="IsLunarDate" w:val="False"/><w:attr w:name="IsROCDate" w:val="False"/></w:smartTagPr>'
        "<w:r><w:t>2013年3月5日</w:t></w:r></w:smartTag>" +
        custom("blank", "<w:r><w:t>買了書</w:t></w:r>") + "</w:p>" +
        custom("choices", "<w:p><w:r><w:t>(1)甲 (2)乙</w:t></w:r></w:p>")))}),
        "smart tags with their properties, and custom XML with its properties in a paragraph and around one")

    # A SmartArt diagram: its data, layout, quick style and colours, and the drawing that the data names.
    dgm = ('xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" '
           'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"')
    guid = "{6E0A2C1B-7D3F-4B5A-9C1E-%012d}"

    def point(number, text, kind=""):
        return ('<dgm:pt modelId="%s"%s><dgm:prSet/><dgm:spPr/><dgm:t><a:bodyPr/><a:lstStyle/><a:p>%s</a:p>'
                "</dgm:t></dgm:pt>" % (guid % number, kind,
                                      '<a:r><a:rPr lang="zh-TW"/><a:t>%s</a:t></a:r>' % text if text else
                                      '<a:endParaRPr lang="zh-TW"/>'))

    def transitions(number):
        return (point(number + 10, "", ' type="parTrans" cxnId="%s"' % (guid % (number + 20))) +
                point(number + 11, "", ' type="sibTrans" cxnId="%s"' % (guid % (number + 20))))

    data = (DECLARATION + "<dgm:dataModel " + dgm + "><dgm:ptLst>" +
            point(0, "", ' type="doc"').replace("<dgm:prSet/>", '<dgm:prSet loTypeId="urn:microsoft.com/office/'
                                                 'officeart/2005/8/layout/default" loCatId="list" qsTypeId="urn:'
                                                 'microsoft.com/office/officeart/2005/8/quickstyle/simple1" qsCatId='
                                                 '"simple" csTypeId="urn:microsoft.com/office/officeart/2005/8/colors/'
                                                 'accent1_2" csCatId="accent1" phldr="1"/>') +
            point(1, "DIAGRAM甲") + transitions(1) + point(2, "DIAGRAM乙") + transitions(2) + "</dgm:ptLst><dgm:cxnLst>" +
            "".join('<dgm:cxn modelId="%s" srcId="%s" destId="%s" srcOrd="%d" destOrd="0" parTransId="%s" '
                    'sibTransId="%s"/>' % (guid % (n + 20), guid % 0, guid % n, n - 1, guid % (n + 10),
                                           guid % (n + 11)) for n in (1, 2)) +
            '</dgm:cxnLst><dgm:bg/><dgm:whole/><dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/'
            '2008/diagram"><dsp:dataModelExt xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" '
            'relId="rId13" minVer="http://schemas.openxmlformats.org/drawingml/2006/diagram"/></a:ext></dgm:extLst>'
            "</dgm:dataModel>")
    layout = (DECLARATION + "<dgm:layoutDef " + dgm + ' uniqueId="urn:microsoft.com/office/officeart/2005/8/layout/'
              'default"><dgm:title val=""/><dgm:desc val=""/><dgm:catLst><dgm:cat type="list" pri="400"/>'
              '</dgm:catLst><dgm:layoutNode name="diagram"><dgm:varLst><dgm:dir/><dgm:resizeHandles val="exact"/>'
              '</dgm:varLst><dgm:alg type="snake"><dgm:param type="grDir" val="tL"/><dgm:param type="flowDir" '
              'val="row"/></dgm:alg><dgm:shape xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
              'relationships" r:blip=""><dgm:adjLst/></dgm:shape><dgm:presOf/><dgm:forEach name="Name0" axis="ch" '
              'ptType="node"><dgm:layoutNode name="node"><dgm:alg type="tx"/><dgm:shape type="rect" xmlns:r="http://'
              'schemas.openxmlformats.org/officeDocument/2006/relationships" r:blip=""><dgm:adjLst/></dgm:shape>'
              '<dgm:presOf axis="desOrSelf" ptType="node"/></dgm:layoutNode></dgm:forEach></dgm:layoutNode>'
              "</dgm:layoutDef>")
    scene = '<dgm:scene3d><a:camera prst="orthographicFront"/><a:lightRig rig="threePt" dir="t"/></dgm:scene3d>'
    quick_style = (DECLARATION + "<dgm:styleDef " + dgm + ' uniqueId="urn:microsoft.com/office/officeart/2005/8/'
                   'quickstyle/simple1"><dgm:title val=""/><dgm:desc val=""/><dgm:catLst><dgm:cat type="simple" '
                   'pri="10100"/></dgm:catLst>' + scene + '<dgm:styleLbl name="node1">' + scene +
                   '<dgm:sp3d/><dgm:txPr/><dgm:style><a:lnRef idx="2"><a:scrgbClr r="0" g="0" b="0"/></a:lnRef>'
                   '<a:fillRef idx="1"><a:scrgbClr r="0" g="0" b="0"/></a:fillRef><a:effectRef idx="0"><a:scrgbClr '
                   'r="0" g="0" b="0"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef>'
                   "</dgm:style></dgm:styleLbl></dgm:styleDef>")
    colors = (DECLARATION + "<dgm:colorsDef " + dgm + ' uniqueId="urn:microsoft.com/office/officeart/2005/8/colors/'
              'accent1_2"><dgm:title val=""/><dgm:desc val=""/><dgm:catLst><dgm:cat type="accent1" pri="11200"/>'
              '</dgm:catLst><dgm:styleLbl name="node1"><dgm:fillClrLst meth="repeat"><a:schemeClr val="accent1"/>'
              '</dgm:fillClrLst><dgm:linClrLst meth="repeat"><a:schemeClr val="lt1"/></dgm:linClrLst>'
              '<dgm:effectClrLst/><dgm:txLinClrLst/><dgm:txFillClrLst meth="repeat"><a:schemeClr val="lt1"/>'
              "</dgm:txFillClrLst><dgm:txEffectClrLst/></dgm:styleLbl></dgm:colorsDef>")

    def drawn(number, text, x):
        return ('<dsp:sp modelId="%s"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>'
                '<a:xfrm><a:off x="%d" y="0"/><a:ext cx="1280160" cy="768096"/></a:xfrm><a:prstGeom prst="rect">'
                '<a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4472C4"/></a:solidFill><a:ln w="12700">'
                '<a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:ln></dsp:spPr><dsp:style><a:lnRef idx="2">'
                '<a:scrgbClr r="0" g="0" b="0"/></a:lnRef><a:fillRef idx="1"><a:scrgbClr r="0" g="0" b="0"/>'
                '</a:fillRef><a:effectRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:effectRef><a:fontRef '
                'idx="minor"><a:schemeClr val="lt1"/></a:fontRef></dsp:style><dsp:txBody><a:bodyPr '
                'spcFirstLastPara="0" vert="horz" wrap="square" lIns="60960" tIns="60960" rIns="60960" bIns="60960" '
                'numCol="1" spcCol="1270" anchor="ctr" anchorCtr="0"><a:noAutofit/></a:bodyPr><a:lstStyle/><a:p>'
                '<a:pPr algn="ctr"/><a:r><a:rPr lang="zh-TW" sz="1600" kern="1200"><a:solidFill><a:srgbClr '
                'val="FFFFFF"/></a:solidFill></a:rPr><a:t>%s</a:t></a:r></a:p></dsp:txBody><dsp:txXfrm><a:off x="%d" '
                'y="0"/><a:ext cx="1280160" cy="768096"/></dsp:txXfrm></dsp:sp>' % (guid % number, x, text, x))

    drawing = (DECLARATION + '<dsp:drawing xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" '
               'xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" xmlns:a="http://schemas.'
               'openxmlformats.org/drawingml/2006/main"><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id="0" name=""/>'
               "<dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/>" + drawn(1, "DIAGRAM甲", 0) +
               drawn(2, "DIAGRAM乙", 1408176) + "</dsp:spTree></dsp:drawing>")
    diagram_run = (
        '<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="2688336" cy="768096"/>'
        '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="3" name="資料庫圖表 3"/><wp:cNvGraphicFramePr/>'
        '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram"><dgm:relIds '
        'xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" r:dm="rId9" r:lo="rId10" r:qs="rId11" '
        'r:cs="rId12"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>')
    drawingml = "application/vnd.openxmlformats-officedocument.drawingml."
    diagram_types = content_types().replace("</Types>", "".join(
        '<Override PartName="/word/diagrams/%s" ContentType="%s"/>' % item for item in (
            ("data1.xml", drawingml + "diagramData+xml"), ("layout1.xml", drawingml + "diagramLayout+xml"),
            ("quickStyle1.xml", drawingml + "diagramStyle+xml"), ("colors1.xml", drawingml + "diagramColors+xml"),
            ("drawing1.xml", "application/vnd.ms-office.drawingml.diagramDrawing+xml"))) + "</Types>")
    add("word-smartart.docx", package(**{
        "CT": diagram_types,
        "word/_rels/document.xml.rels": main_rels(extra=[
            ("rId9", "diagramData", "diagrams/data1.xml", False),
            ("rId10", "diagramLayout", "diagrams/layout1.xml", False),
            ("rId11", "diagramQuickStyle", "diagrams/quickStyle1.xml", False),
            ("rId12", "diagramColors", "diagrams/colors1.xml", False),
            ("rId13", "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing", "diagrams/drawing1.xml",
             False)]),
        "word/diagrams/data1.xml": data,
        "word/diagrams/layout1.xml": layout,
        "word/diagrams/quickStyle1.xml": quick_style,
        "word/diagrams/colors1.xml": colors,
        "word/diagrams/drawing1.xml": drawing,
        "word/document.xml": document(parts("<w:p><w:r><w:t>QUESTION 看圖</w:t></w:r></w:p><w:p>" + diagram_run +
                                            "</w:p>"))}),
        "a SmartArt diagram with its data, layout, quick style, colours and the drawing its data names")

    # A list whose bullet is a picture, held by the numbering part.
    bullets = NUMBERING.replace("<w:numbering ", "<w:numbering " + NAMESPACES.replace(
        'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ', "") + " ", 1).replace(
        "<w:abstractNum ",
        '<w:numPicBullet w:numPicBulletId="0"><w:pict><v:shape id="_x0000_i1027" type="#_x0000_t75" '
        'style="width:11.25pt;height:11.25pt" o:bullet="t"><v:imagedata r:id="rId1" o:title="bullet"/></v:shape>'
        "</w:pict></w:numPicBullet><w:abstractNum ", 1).replace(
        '<w:num w:numId="1">',
        '<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="hybridMultilevel"/><w:lvl w:ilvl="0">'
        '<w:start w:val="1"/><w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0b7"/><w:lvlPicBulletId w:val="0"/>'
        '<w:lvlJc w:val="left"/><w:pPr><w:ind w:left="480" w:hanging="480"/></w:pPr><w:rPr><w:rFonts '
        'w:ascii="Symbol" w:hAnsi="Symbol" w:hint="default"/><w:color w:val="auto"/></w:rPr></w:lvl>'
        '</w:abstractNum><w:num w:numId="1">', 1).replace(
        "</w:numbering>", '<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num></w:numbering>')
    listed = ('<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr></w:pPr><w:r><w:t>%s</w:t>'
              "</w:r></w:p>")
    add("word-picture-bullets.docx", package(**{
        "word/numbering.xml": bullets,
        "word/_rels/numbering.xml.rels": relationships([("rId1", "image", "media/image2.png", False)]),
        "word/media/image2.png": png_1x1(),
        "word/document.xml": document(parts("<w:p><w:r><w:t>QUESTION 下列何者正確？</w:t></w:r></w:p>" +
                                            listed % "BULLET甲" + listed % "BULLET乙"))}),
        "a list whose bullet is a picture of the numbering part")

    # REF and PAGEREF fields: to a bookmark of the explanation and of the answer, and to one of the question.
    def field(code, shown):
        return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">%s'
                '</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>%s</w:t></w:r>'
                '<w:r><w:fldChar w:fldCharType="end"/></w:r>' % (code, shown))

    def marked(ident, name, text):
        return ('<w:bookmarkStart w:id="%d" w:name="%s"/><w:r><w:t>%s</w:t></w:r><w:bookmarkEnd w:id="%d"/>'
                % (ident, name, text, ident))

    add("word-ref-fields.docx", package(**{"word/document.xml": document(parts(
        "<w:p><w:r><w:t>QUESTION 如</w:t></w:r>" + field(" REF _Ref500 \\h ", "圖一") + "<w:r><w:t>，見第</w:t></w:r>" +
        field(" PAGEREF _Ref501 \\h ", "1") + "<w:r><w:t>頁；選</w:t></w:r>" + marked(10, "_Ref502", "甲") +
        "<w:r><w:t>或</w:t></w:r>" + field(" REF _Ref502 \\h ", "甲") + "</w:p>").replace(
        "<w:t>ANSWER 答案</w:t></w:r>", "<w:t>ANSWER 答案</w:t></w:r>" + marked(11, "_Ref501", "答")).replace(
        "<w:t>解析</w:t></w:r>", "<w:t>解析</w:t></w:r>" + marked(12, "_Ref500", "圖一")))}),
        "REF and PAGEREF fields to bookmarks of the explanation and the answer, and a REF to one of the question")

    # Symbols between text of one format, each run as Word writes it.
    def run(content):
        return ('<w:r><w:rPr><w:rFonts w:ascii="標楷體" w:eastAsia="標楷體" w:hAnsi="標楷體"/><w:sz w:val="24"/>'
                "</w:rPr>%s</w:r>" % content)

    add("word-symbols.docx", package(**{"word/document.xml": document(parts(
        "<w:p>" + run("<w:t>QUESTION 對的打</w:t>") + run('<w:sym w:font="Wingdings 2" w:char="F050"/>') +
        run("<w:t>，錯的打</w:t>") + run('<w:sym w:font="Wingdings 2" w:char="F04F"/>') + run("<w:t>。SYMSYM</w:t>") +
        run('<w:sym w:font="Symbol" w:char="F070"/>') + run("<w:t>PIQ</w:t>") + "</w:p>"))}),
        "Wingdings 2 and Symbol symbols between text runs of one format")
    return files


def layout_cases():
    """Question documents laid out as Word writes them: a question of several paragraphs (a picture, a table and
    choices on lines of their own, one with an indent of its own in characters), questions opening with a drop cap
    or with a paragraph in a frame, and a table and a picture as wide as Word's A4 page: (file name, bytes, outcome,
    what it holds)."""
    files = []

    def add(name, question, what):
        body = question + (
            '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
            '</w:p><w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
            '</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id="2"/></w:p>')
        files.append((name, zip_bytes(package(**{"word/document.xml": document(body)})), "opens", what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def paragraph(text, properties="", content=""):
        ppr = "<w:pPr>" + properties + "</w:pPr>" if properties else ""
        return "<w:p>" + ppr + content + ("<w:r><w:t>%s</w:t></w:r>" % text if text else "") + "</w:p>"

    def drawing(cx, cy, doc_pr):
        return (
            '<w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">'
            '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="%d" name="圖片 %d"/>'
            '<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect="1"/></wp:cNvGraphicFramePr><a:graphic>'
            '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr>'
            '<pic:cNvPr id="0" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rId5"/>'
            '<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/>'
            '<a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>'
            "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>") % (cx, cy, doc_pr, doc_pr, cx, cy)

    def table(width, cells):
        """Word's table of two columns `width` twips each, with single borders; the right column's text
        right-aligned, so that it shows where the table ends."""
        borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                          for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
        rows = ""
        for left, right in cells:
            rows += "<w:tr>"
            for text, jc in ((left, ""), (right, '<w:jc w:val="right"/>')):
                rows += ('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>' % width
                         + paragraph(text, jc) + "</w:tc>")
            rows += "</w:tr>"
        return ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>' + borders + "</w:tblBorders>"
                '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" '
                'w:noHBand="0" w:noVBand="1"/></w:tblPr><w:tblGrid><w:gridCol w:w="%d"/><w:gridCol w:w="%d"/>'
                "</w:tblGrid>" % (width, width) + rows + "</w:tbl>")

    add("layout-paragraphs.docx",
        paragraph("QUESTION 下圖和下表中共有幾個三角形？", content=start)
        + paragraph("", content=drawing(1080000, 720000, 1))
        + table(1700, [("三角形", "正方形"), ("三個", "兩個")])
        + paragraph("(1)三個") + paragraph("(2)四個", '<w:ind w:leftChars="200" w:left="480"/>')
        + paragraph("(3)五個"),
        "a question of several paragraphs: its stem, a picture paragraph, a table and three choices on lines of "
        "their own, the second indented by two characters")
    add("layout-drop-cap.docx",
        paragraph("小", '<w:keepNext/><w:framePr w:dropCap="drop" w:lines="2" w:wrap="around" w:vAnchor="text" '
                  'w:hAnchor="text"/><w:spacing w:line="720" w:lineRule="exact"/><w:textAlignment w:val="baseline"/>'
                  '<w:rPr><w:position w:val="-9"/><w:sz w:val="65"/></w:rPr>', start).replace(
            "<w:r><w:t>", '<w:r><w:rPr><w:position w:val="-9"/><w:sz w:val="65"/></w:rPr><w:t>')
        + paragraph("明有 26 顆糖，吃掉 8 顆，還剩幾顆？QUESTION (1)18　(2)34　(3)16"),
        "a question whose first paragraph is a drop cap (Word's frame of its first character)")
    add("layout-frame.docx",
        paragraph("提示：先算個位。", '<w:framePr w:w="2835" w:hSpace="180" w:wrap="around" w:vAnchor="text" '
                  'w:hAnchor="margin" w:xAlign="right" w:y="1"/><w:pBdr>' + "".join(
                      '<w:%s w:val="single" w:sz="4" w:space="1" w:color="auto"/>' % side
                      for side in ("top", "left", "bottom", "right")) + "</w:pBdr>", start)
        + paragraph("QUESTION 26 ＋ 33 的答案是多少？(1)69　(2)59　(3)49"),
        "a question whose first paragraph is in a frame at the right margin, before its stem")
    add("layout-wide.docx",
        paragraph("QUESTION 下表是甲、乙兩班的人數，兩班共有多少人？", content=start)
        + table(4153, [("甲班", "乙班"), ("二十五人", "二十七人")])
        + paragraph("", content=drawing(5274310, 1318578, 1))
        + paragraph("(1)五十人　(2)五十二人"),
        "a table of two columns and a picture as wide as the text of Word's A4 page")
    return files


def namespace_cases():
    """Parts that bind the namespaces of Office Open XML to prefixes of their own, or declare more of them than
    anything uses; and lists and styles as Word 2016 and later writes them: (file name, bytes, outcome, what it
    holds). Addresses that would be fetched point at a loopback port, which the tests replace in a copy with the
    port their own server listens on."""
    files = []
    word = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    mc = "http://schemas.openxmlformats.org/markup-compatibility/2006"
    probe = "http://127.0.0.1:39517/"

    def add(name, entries, outcome, what):
        files.append((name, zip_bytes(entries), outcome, what))

    def aliased(xml, prefix):
        """`xml` with WordprocessingML bound to `prefix` instead of w:."""
        xml = xml.replace('xmlns:w="', 'xmlns:%s="' % prefix)
        return re.sub(r"(?<=[<\s/])w:", prefix + ":", xml)

    def overrides(*parts, defaults=()):
        return content_types(defaults).replace("</Types>", "".join(
            '<Override PartName="/%s" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
            '%s+xml"/>' % part for part in parts) + "</Types>")

    begin = '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
    separate = '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
    end = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'

    def field(code, shown):
        return (begin + '<w:r><w:instrText xml:space="preserve">%s</w:instrText></w:r>' % code + separate +
                "<w:r><w:t>%s</w:t></w:r>" % shown + end)

    fetching = (field(' INCLUDEPICTURE "%sfield.png" \\d ' % probe, "shown picture") +
                '<w:fldSimple w:instr=" INCLUDETEXT &quot;%ssimple.docx&quot; "><w:r><w:t> included text</w:t>'
                "</w:r></w:fldSimple>" % probe)

    # WordprocessingML under x:, w: bound to another vocabulary used on a run's properties and listed as ignorable
    # by markup compatibility under a prefix of its own.
    question = aliased(document(question_body(
        '<w:r><w:rPr><w:b w2:mark="1"/></w:rPr><w:t>QUESTION 命名空間 </w:t></w:r>' + fetching)), "x")
    question = question.replace(" w2:mark=", " w:mark=").replace(
        "<x:document ", '<x:document xmlns:w="urn:quellon:test:other" xmlns:compat="%s" compat:Ignorable="w" ' % mc, 1)
    add("ns-question-fields.docx", package(**{"word/document.xml": question}), "opens-links",
        "WordprocessingML bound to x:, with INCLUDEPICTURE and INCLUDETEXT fields (complex and simple) to a loopback "
        "address, and w: bound to another vocabulary that markup compatibility, under compat:, lists as ignorable")

    # A template whose header and body bind WordprocessingML to prefixes of their own and hold fields that fetch.
    header = aliased(DECLARATION + "<w:hdr " + NAMESPACES + "><w:p><w:r><w:t>HEADERTEXT </w:t></w:r>" +
                     field(' INCLUDEPICTURE "%sheader.png" \\d ' % probe, "header picture") + "</w:p></w:hdr>", "h")
    add("ns-template-header.docx", package(**{
        "CT": overrides(("word/header1.xml", "header")),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "header", "header1.xml", False)]),
        "word/document.xml": aliased(document(
            "<w:p><w:r><w:t>QUESTION TEMPLATEBODY </w:t></w:r>" + field(
                ' INCLUDEPICTURE "%sbody.png" \\d ' % probe, "template picture") + "</w:p>").replace(
            "<w:sectPr/>", '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>'), "t"),
        "word/header1.xml": header}), "opens-links",
        "a template whose body (under t:) and header (under h:) hold INCLUDEPICTURE fields to a loopback address")

    add("ns-tracked-changes.docx", package(**{"word/document.xml": aliased(document(question_body(
        "<w:r><w:t>QUESTION 修訂 </w:t></w:r>"
        '<w:del w:id="91" w:author="t" w:date="2024-01-01T00:00:00Z"><w:r><w:delText>DELETEDTEXT</w:delText></w:r>'
        '</w:del><w:ins w:id="92" w:author="t" w:date="2024-01-01T00:00:00Z"><w:r><w:t>INSERTEDTEXT</w:t></w:r>'
        "</w:ins>")), "x")}), "opens", "a deletion and an insertion under x:")

    notes = aliased(DECLARATION + "<w:footnotes " + NAMESPACES + '><w:footnote w:type="separator" w:id="-1"><w:p>'
                    '<w:r><w:separator/></w:r></w:p></w:footnote><w:footnote w:type="continuationSeparator" w:id="0">'
                    '<w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote><w:footnote w:id="1"><w:p><w:r>'
                    "<w:t>FOOTNOTETEXT</w:t></w:r></w:p></w:footnote></w:footnotes>", "f")
    comments = aliased(DECLARATION + "<w:comments " + NAMESPACES + '><w:comment w:id="0" w:author="t" w:initials="t">'
                       "<w:p><w:r><w:t>COMMENTTEXT</w:t></w:r></w:p></w:comment></w:comments>", "k")
    add("ns-notes-comments.docx", package(**{
        "CT": overrides(("word/footnotes.xml", "footnotes"), ("word/comments.xml", "comments")),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "footnotes", "footnotes.xml", False),
                                                         ("rId10", "comments", "comments.xml", False)]),
        "word/footnotes.xml": notes, "word/comments.xml": comments,
        "word/document.xml": aliased(document(question_body(
            '<w:r><w:t>QUESTION 註腳</w:t></w:r><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>'
            '<w:footnoteReference w:id="1"/></w:r><w:commentRangeStart w:id="0"/><w:r><w:t> commented</w:t></w:r>'
            '<w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r>')), "x")}), "opens",
        "a footnote reference and a comment reference under x:, the notes under f: and the comments under k:")

    # A Strict document as Word saves one: every namespace and relationship type under purl.oclc.org, a footnote, an
    # endnote and a picture in the question.
    def strict(xml):
        for transitional, purl in (("schemas.openxmlformats.org/wordprocessingml/2006/main", "wordprocessingml/main"),
                                   ("schemas.openxmlformats.org/officeDocument/2006/relationships",
                                    "officeDocument/relationships"),
                                   ("schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
                                    "drawingml/wordprocessingDrawing"),
                                   ("schemas.openxmlformats.org/drawingml/2006/main", "drawingml/main"),
                                   ("schemas.openxmlformats.org/drawingml/2006/picture", "drawingml/picture")):
            xml = xml.replace("http://" + transitional, "http://purl.oclc.org/ooxml/" + purl)
        return xml

    def strict_notes(kind, text):
        return strict(DECLARATION + "<w:%ss %s><w:%s w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r>"
                      "</w:p></w:%s><w:%s w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
                      "<w:continuationSeparator/></w:r></w:p></w:%s><w:%s w:id=\"1\"><w:p><w:r><w:t>%s</w:t></w:r>"
                      "</w:p></w:%s></w:%ss>" % (kind, NAMESPACES, kind, kind, kind, kind, kind, text, kind, kind))

    add("ns-strict.docx", package(**{
        "CT": overrides(("word/footnotes.xml", "footnotes"), ("word/endnotes.xml", "endnotes")),
        "_rels/.rels": strict(relationships([("rId1", "officeDocument", "word/document.xml", False)])),
        "word/_rels/document.xml.rels": strict(main_rels(extra=[("rId9", "footnotes", "footnotes.xml", False),
                                                                ("rId10", "endnotes", "endnotes.xml", False)])),
        "word/footnotes.xml": strict_notes("footnote", "STRICTFOOTNOTE"),
        "word/endnotes.xml": strict_notes("endnote", "STRICTENDNOTE"),
        "word/styles.xml": strict(STYLES), "word/numbering.xml": strict(NUMBERING), "word/theme/theme1.xml": strict(THEME),
        "word/document.xml": strict(document(question_body(
            '<w:r><w:t>QUESTION 嚴格</w:t></w:r><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>'
            '<w:footnoteReference w:id="1"/></w:r><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>'
            '<w:endnoteReference w:id="1"/></w:r>' + picture())).replace(
            "<w:document ", '<w:document w:conformance="strict" ', 1))}), "opens",
        "a Strict document: its namespaces and relationship types under purl.oclc.org, a footnote, an endnote and a "
        "picture in its question")

    # WordprocessingML as the default namespace, its attributes under q:, relationships under rel:.
    plain = document(question_body("<w:r><w:t>QUESTION 預設 </w:t></w:r>" + fetching + picture()))
    plain = plain.replace('xmlns:w="%s"' % word, 'xmlns="%s" xmlns:q="%s"' % (word, word))
    plain = plain.replace("xmlns:r=", "xmlns:rel=").replace(" r:embed=", " rel:embed=")
    plain = re.sub(r"(?<=<)w:|(?<=</)w:", "", plain)
    plain = re.sub(r"(?<=\s)w:", "q:", plain)
    add("ns-default-namespace.docx", package(**{"word/document.xml": plain}), "opens-links",
        "WordprocessingML as the default namespace (its attributes under q:, relationships under rel:) with fields "
        "that fetch and a picture")

    # Lists and a custom style as Word 2016 and later writes them.
    roots = ('xmlns:wpc="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas" '
             'xmlns:mc="%s" xmlns:o="urn:schemas-microsoft-com:office:office" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
             'xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" xmlns:v="urn:schemas-microsoft-com:vml" '
             'xmlns:w10="urn:schemas-microsoft-com:office:word" xmlns:w="%s" '
             'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
             'xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" '
             'xmlns:w16cex="http://schemas.microsoft.com/office/word/2018/wordml/cex" '
             'xmlns:w16cid="http://schemas.microsoft.com/office/word/2016/wordml/cid" '
             'xmlns:w16="http://schemas.microsoft.com/office/word/2018/wordml" '
             'xmlns:w16du="http://schemas.microsoft.com/office/word/2023/wordml/word16du" '
             'xmlns:w16sdtdh="http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash" '
             'xmlns:w16se="http://schemas.microsoft.com/office/word/2015/wordml/symex" '
             'xmlns:wne="http://schemas.microsoft.com/office/word/2006/wordml" xmlns:ext="urn:quellon:test:extension" '
             'mc:Ignorable="w14 w15 w16se w16cid w16 w16cex w16sdtdh w16du ext"') % (mc, word)
    numbering = (DECLARATION + "<w:numbering " + roots + '><w:abstractNum w:abstractNumId="0" '
                 'w15:restartNumberingAfterBreak="0"><w:nsid w:val="1A2B3C4D"/><w:multiLevelType w:val="hybridMultilevel"/>'
                 '<w:tmpl w:val="0409000F"/><w:lvl w:ilvl="0" w:tplc="0409000F"><w:start w:val="1"/><mc:AlternateContent>'
                 '<mc:Choice Requires="w14"><w:numFmt w:val="custom" w:format="001, 002, 003, ..."/></mc:Choice>'
                 '<mc:Fallback><w:numFmt w:val="decimal"/></mc:Fallback></mc:AlternateContent><w:lvlText w:val="%1."/>'
                 '<w:lvlJc w:val="left"/><w:pPr><w:ind w:left="480" w:hanging="480"/></w:pPr></w:lvl></w:abstractNum>'
                 '<w:num w:numId="1" w16cid:durableId="1538931247"><w:abstractNumId w:val="0"/></w:num></w:numbering>')
    styles = (DECLARATION + "<w:styles " + roots + '><w:docDefaults><w:rPrDefault><w:rPr><w:kern w:val="2"/>'
              '<w14:ligatures w14:val="standardContextual"/></w:rPr></w:rPrDefault></w:docDefaults>'
              '<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>'
              '<w:style w:type="paragraph" w:customStyle="1" w:styleId="Q" ext:mark="1"><w:name w:val="Question365"/>'
              '<w:basedOn w:val="a"/><w:qFormat/><w:rPr><w:color w:val="1F3864"/><w14:textOutline w14:w="9525" '
              'w14:cap="rnd" w14:cmpd="sng" w14:algn="ctr"><w14:solidFill><w14:srgbClr w14:val="000000"/>'
              '</w14:solidFill><w14:prstDash w14:val="solid"/><w14:bevel/></w14:textOutline>'
              '<w14:ligatures w14:val="standardContextual"/></w:rPr></w:style></w:styles>')
    add("ns-word365-lists-styles.docx", package(**{
        "word/numbering.xml": numbering, "word/styles.xml": styles,
        "word/document.xml": document(question_body(
            '<w:r><w:t>QUESTION 清單 </w:t></w:r><w:r><w:rPr><w14:ligatures w14:val="all" '
            'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"/></w:rPr><w:t>(1)甲 (2)乙</w:t></w:r>'))}),
        "opens", "a numbered question in a custom style as Word 365 writes them: w15 and w16cid on the list, w14 "
                 "properties and alternate content in the list level and the style, an extension of no table "
                 "listed as ignorable")

    # As many namespace declarations as the main part of an inserted question may hold (4 MiB of XML), none used.
    cap = 4 << 20
    body = document(question_body("<w:r><w:t>QUESTION 宣告</w:t></w:r>"))
    first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"
    rest = first + "0123456789-."
    taken = {"w", "r", "wp", "a", "pic", "v", "o"}

    def prefixes():
        yield from first
        for length in range(1, 4):
            for head in first:
                for tail in itertools.product(rest, repeat=length):
                    yield head + "".join(tail)

    room = cap - len(body.encode("utf-8"))
    declarations = []
    for prefix in prefixes():
        if prefix in taken or prefix.lower().startswith("xml"):
            continue
        declaration = ' xmlns:%s="u"' % prefix
        if room < len(declaration):
            break
        room -= len(declaration)
        declarations.append(declaration)
    crowded = body.replace("<w:document ", "<w:document" + "".join(declarations) + " ", 1)
    assert len(crowded.encode("utf-8")) <= cap
    add("ns-declarations-at-caps.docx", package(**{"word/document.xml": crowded}), "opens",
        "%d namespace declarations that nothing uses on the root of a question's main part of 4 MiB" %
        len(declarations))

    # A workbook whose SpreadsheetML, relationships and content types stand under prefixes of their own. (Read
    # by the Excel stand-in; as a Word document it is none.)
    sheet_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    types_ns = "http://schemas.openxmlformats.org/package/2006/content-types"
    package_rels = "http://schemas.openxmlformats.org/package/2006/relationships"
    sheet_type = "application/vnd.openxmlformats-officedocument.spreadsheetml."

    def prefixed_relationships(items):
        out = DECLARATION + '<p:Relationships xmlns:p="%s">' % package_rels
        for rel_id, kind, target in items:
            out += '<p:Relationship Id="%s" Type="%s%s" Target="%s"/>' % (rel_id, REL, kind, target)
        return out + "</p:Relationships>"

    workbook = [
        ("[Content_Types].xml", DECLARATION + '<ct:Types xmlns:ct="%s"><ct:Default Extension="rels" ContentType='
         '"application/vnd.openxmlformats-package.relationships+xml"/><ct:Default Extension="xml" ContentType='
         '"application/xml"/><ct:Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
         '<ct:Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/><ct:Override '
         'PartName="/xl/sharedStrings.xml" ContentType="%ssharedStrings+xml"/><ct:Override PartName="/xl/styles.xml" '
         'ContentType="%sstyles+xml"/></ct:Types>' % (types_ns, sheet_type, sheet_type, sheet_type, sheet_type)),
        ("_rels/.rels", prefixed_relationships([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", DECLARATION + '<x:workbook xmlns:x="%s" xmlns:rel="%s"><x:bookViews><x:workbookView '
         'activeTab="0"/></x:bookViews><x:sheets><x:sheet name="表" sheetId="1" rel:id="rId1"/></x:sheets>'
         "</x:workbook>" % (sheet_ns, rel_ns)),
        ("xl/_rels/workbook.xml.rels", prefixed_relationships([
            ("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "sharedStrings", "sharedStrings.xml"),
            ("rId3", "styles", "styles.xml")])),
        ("xl/worksheets/sheet1.xml", DECLARATION + '<x:worksheet xmlns:x="%s" xmlns:mc="%s" xmlns:ac="http://schemas.'
         'microsoft.com/office/spreadsheetml/2009/9/ac" mc:Ignorable="ac"><x:dimension ref="A1:B2"/><x:sheetData>'
         '<x:row r="1" ac:dyDescent="0.25"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="inlineStr"><x:is><x:t>'
         '行內字串</x:t></x:is></x:c></x:row><x:row r="2" ac:dyDescent="0.25"><x:c r="A2"><x:v>12</x:v></x:c></x:row>'
         "</x:sheetData></x:worksheet>" % (sheet_ns, mc)),
        ("xl/sharedStrings.xml", DECLARATION + '<x:sst xmlns:x="%s" count="1" uniqueCount="1"><x:si><x:t>共用字串'
         "</x:t></x:si></x:sst>" % sheet_ns),
        ("xl/styles.xml", DECLARATION + '<x:styleSheet xmlns:x="%s"><x:fonts count="1"><x:font><x:sz val="12"/>'
         '</x:font></x:fonts><x:fills count="2"><x:fill><x:patternFill patternType="none"/></x:fill><x:fill>'
         '<x:patternFill patternType="gray125"/></x:fill></x:fills><x:borders count="1"><x:border/></x:borders>'
         '<x:cellStyleXfs count="1"><x:xf/></x:cellStyleXfs><x:cellXfs count="1"><x:xf/></x:cellXfs>'
         "</x:styleSheet>" % sheet_ns),
    ]
    add("ns-spreadsheet-prefixed.xlsx", workbook, "refused 不是Word文件",
        "a workbook whose SpreadsheetML stands under x:, its relationships under p: and rel:, its content types "
        "under ct:, its rows carrying x14ac under ac: (read by the Excel stand-in; to Word it is no document)")
    return files


def field_cost_cases():
    """Question documents at the caps on inserted documents in the shapes that once cost a run far more than their
    size, and outside addresses that attributes of VML pictures and foreign elements hold: (file name, bytes, outcome,
    what it holds). The addresses name a server on the loopback interface (port 47801), which a test listens on."""
    files = []

    def add(name, entries, outcome, what):
        data = zip_bytes(entries)
        files.append((name, data, outcome, what))
        return data

    cap_elements = 50000
    cap_bytes = 4 << 20

    def elements(xml):
        return len(re.findall(r"<[A-Za-z]", xml))

    # Every part but the content types counts its elements.
    other_elements = sum(elements(data) for name, data in package() if name not in ("word/document.xml", "CT")
                         and isinstance(data, str) and name != "[Content_Types].xml")
    draw = random.Random(46)

    def begin():
        # Spaced at random, so that a part of them compresses as text does, not as a bomb.
        k = draw.randrange(4)
        return "<w:fldChar%sw:fldCharType=\"begin\"%s/>" % (" " * (1 + k), " " * (3 - k))

    def question(runs, declarations=""):
        return document(question_body("<w:r><w:t>QUESTION </w:t></w:r>" + runs)).replace(
            "<w:document " + NAMESPACES, "<w:document " + NAMESPACES + declarations)

    frame = question("<w:r></w:r>")
    count = cap_elements - other_elements - elements(frame)
    unended = question("<w:r>" + "".join(begin() for _ in range(count)) + "</w:r>")
    assert elements(unended) + other_elements == cap_elements and len(unended.encode()) < cap_bytes
    data = add("fields-unended-begins-caps.docx", package(**{"word/document.xml": unended}), "opens-links",
               "one run of %d field begins never separated nor ended, each field's code starting with the next, up "
               "to the cap on elements" % count)
    assert len(data) * 200 > len(unended), "compresses as a bomb"

    coded = "".join(begin() + '<w:instrText xml:space="preserve"> QUOTE </w:instrText>' for _ in range(2000))
    frame = question("<w:r>" + coded + "</w:r>")
    count = cap_elements - other_elements - elements(frame)
    letters = "".join("<w:instrText>%s</w:instrText>" % draw.choice(string.ascii_lowercase) for _ in range(count))
    coded = question("<w:r>" + coded + letters + "</w:r>")
    assert elements(coded) + other_elements == cap_elements
    add("fields-unended-coded-caps.docx", package(**{"word/document.xml": coded}), "opens-fault",
        "one run of 2,000 field begins never separated nor ended, each with a code of its own, up to the cap on "
        "fields, and code up to the cap on elements")

    # Runs of text up to the cap on elements, and declarations that bind the relationships namespace to prefixes of
    # their own up to the cap on bytes.
    frame = question("")
    runs = "".join("<w:r><w:t>%s</w:t></w:r>" % draw.choice(string.ascii_lowercase)
                   for _ in range((cap_elements - other_elements - elements(frame)) // 2))
    declarations = []
    size = len((frame + runs).encode())
    while True:
        one = ' xmlns:n%d="http://schemas.openxmlformats.org/officeDocument/2006/relationships"' % len(declarations)
        if size + len(one) > cap_bytes:
            break
        declarations.append(one)
        size += len(one)
    declared = question(runs, "".join(declarations))
    assert len(declared.encode()) <= cap_bytes and elements(declared) + other_elements <= cap_elements
    add("namespaces-declared-caps.docx", package(**{"word/document.xml": declared}), "opens",
        "%d namespace declarations on the root, each binding the relationships namespace to a prefix of its own, up "
        "to the cap on bytes, and runs of text up to the cap on elements" % len(declarations))

    # Outside addresses in attributes: a VML picture's source (r:href, src, o:href) is fetched; only the hyperlink of
    # a VML shape is clicked.
    server = "http://127.0.0.1:47801/"

    def vml(attributes, shape=""):
        return ('<w:r><w:pict><v:shape id="_x0000_i1025" style="width:9pt;height:9pt"%s><v:imagedata %s o:title=""/>'
                "</v:shape></w:pict></w:r>") % (shape, attributes)

    def hyperlinked(runs):
        return package(**{"word/_rels/document.xml.rels": main_rels(extra=[("rId9", "hyperlink", server + "href.png",
                                                                            True)]),
                          "word/document.xml": question(runs)})

    add("links-vml-href.docx", hyperlinked(vml('r:href="rId9"')), "opens-links",
        "a VML picture whose source is r:href, a relationship of the hyperlink type to a web address")
    add("links-vml-href-embedded.docx", hyperlinked(vml('r:id="rId5" r:href="rId9"')), "opens-links",
        "a VML picture embedded in the package and linked by r:href to a web address: the embedded copy stays")
    add("links-vml-src.docx", package(**{"word/document.xml": question(vml('src="%ssrc.png"' % server))}),
        "opens-links", "a VML picture whose source is a web address in src")
    add("links-vml-original.docx", package(**{"word/document.xml": question(vml(
        'r:id="rId5" o:href="file:///tmp/quellon-probe/probe.png" src="%soriginal.png"' % server))}), "opens-links",
        "a VML picture embedded in the package whose original is a file (o:href) and whose source is a web address "
        "(src): the embedded copy stays")
    add("links-xinclude.docx", package(**{"word/document.xml": question(
        '<xi:include xmlns:xi="http://www.w3.org/2001/XInclude" href="%sinclude.xml"/>' % server)}), "opens-links",
        "a foreign XInclude element that includes a web address")
    add("links-vml-bullet.docx", package(**{"word/numbering.xml": NUMBERING.replace(
        "<w:abstractNum ", '<w:numPicBullet w:numPicBulletId="0"><w:pict><v:shape id="_x0000_i1026" '
        'style="width:9pt;height:9pt" xmlns:v="urn:schemas-microsoft-com:vml"><v:imagedata src="%sbullet.png" '
        'o:title="" xmlns:o="urn:schemas-microsoft-com:office:office"/></v:shape></w:pict></w:numPicBullet>'
        "<w:abstractNum " % server, 1).replace('<w:lvlText w:val="%1."/>',
                                                '<w:lvlText w:val="%1."/><w:lvlPicBulletId w:val="0"/>')}),
        "opens-links", "a picture bullet whose source is a web address in src")
    # Fields whose keyword a curly quote ends, as Word reads it.
    def field(code, shown):
        return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">%s</w:instrText>'
                '</w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>%s</w:t></w:r>'
                '<w:r><w:fldChar w:fldCharType="end"/></w:r>') % (code, shown)

    add("links-field-curly-left.docx", package(**{"word/document.xml": question(field(
        "INCLUDEPICTURE\u201c%scurly.png\u201d" % server, "curly picture"))}), "opens-links",
        "an INCLUDEPICTURE field whose address a left curly quote glues to the keyword")
    add("links-field-curly-right.docx", package(**{"word/document.xml": question(field(
        "INCLUDETEXT\u201d%scurly.docx\u201d" % server, "curly text"))}), "opens-links",
        "an INCLUDETEXT field whose address a right curly quote glues to the keyword")
    add("links-vml-clicked.docx", package(**{"word/document.xml": question(
        vml('r:id="rId5"', ' href="%sclicked.htm"' % server))}), "opens",
        "a VML picture embedded in the package that a reader clicks to open a web address: the address stays")
    return files


def compound_file(entries, clsid=bytes(16)):
    """An OLE compound file as Office writes one: version 3, 512-byte sectors, the streams under 4096 bytes in the
    mini stream. `entries`: (path, bytes) for a stream or (path, None) for a storage, a path a tuple of names,
    each storage before what it holds; `clsid` the class of the object it holds (its root's, as stored)."""
    sector, mini_sector, cutoff = 512, 64, 4096
    end, free, fat_mark, none = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
    nodes = [{"name": "Root Entry", "type": 5, "data": b"", "children": []}]
    index = {(): 0}
    for path, data in entries:
        index[path] = len(nodes)
        nodes.append({"name": path[-1], "type": 1 if data is None else 2, "data": data or b"", "children": []})
        nodes[index[path[:-1]]]["children"].append(index[path])

    def sectors(size, unit=sector):
        return -(-size // unit)

    mini, mini_fat = b"", []
    for node in nodes[1:]:
        if node["type"] == 2 and len(node["data"]) < cutoff:
            count = sectors(len(node["data"]), mini_sector)
            node["start"] = len(mini_fat) if count else end
            mini_fat += [len(mini_fat) + i + 1 for i in range(count - 1)] + [end] * bool(count)
            mini += node["data"].ljust(count * mini_sector, b"\0")
    nodes[0]["data"] = mini
    regular = [nodes[0]] + [n for n in nodes[1:] if n["type"] == 2 and len(n["data"]) >= cutoff]

    dir_count, mini_fat_count = sectors(len(nodes) * 128), sectors(len(mini_fat) * 4)
    others = dir_count + mini_fat_count + sum(sectors(len(n["data"])) for n in regular)
    fat_count = 1
    while fat_count * (sector // 4) < fat_count + others:
        fat_count += 1
    fat = [fat_mark] * fat_count

    def chain(count):
        start = len(fat)
        fat.extend([start + i + 1 for i in range(count - 1)] + [end] * bool(count))
        return start if count else end

    mini_fat_start = chain(mini_fat_count)
    dir_start = chain(dir_count)
    for node in regular:
        node["start"] = chain(sectors(len(node["data"])))
    fat += [free] * (fat_count * (sector // 4) - len(fat))

    # The children of a storage are a tree ordered by name length, then by name in capitals.
    for node in nodes:
        node.update(left=none, right=none, child=none)

    def tree(ids):
        if not ids:
            return none
        middle = len(ids) // 2
        nodes[ids[middle]].update(left=tree(ids[:middle]), right=tree(ids[middle + 1:]))
        return ids[middle]

    for node in nodes:
        node["child"] = tree(sorted(node["children"], key=lambda i: (len(nodes[i]["name"]), nodes[i]["name"].upper())))

    directory = b""
    for node in nodes:
        name = node["name"].encode("utf-16-le")
        stream = node["type"] != 1
        directory += struct.pack("<64sHBBIII16sIQQIQ", name, len(name) + 2, node["type"], 1, node["left"],
                                 node["right"], node["child"], clsid if node is nodes[0] else bytes(16), 0, 0, 0,
                                 node.get("start", end) if stream else 0, len(node["data"]) if stream else 0)
    directory = directory.ljust(dir_count * sector, b"\0")
    for at in range(len(nodes) * 128, len(directory), 128):
        directory = directory[:at + 68] + struct.pack("<III", none, none, none) + directory[at + 80:]

    header = struct.pack("<8s16sHHHHH6sIIIIIIIII", bytes.fromhex("D0CF11E0A1B11AE1"), bytes(16), 0x3E, 3, 0xFFFE, 9,
                         6, bytes(6), 0, fat_count, dir_start, 0, cutoff, mini_fat_start, mini_fat_count, end, 0)
    header += struct.pack("<109I", *(list(range(fat_count)) + [free] * (109 - fat_count)))
    body = struct.pack("<%dI" % len(fat), *fat)
    body += struct.pack("<%dI" % len(mini_fat), *mini_fat).ljust(mini_fat_count * sector, b"\0")
    body += directory
    for node in regular:
        body += node["data"].ljust(sectors(len(node["data"])) * sector, b"\0")
    return header + body


def refusal_cases():
    """Files that are refused for what they are, said as it is: (file name, bytes, outcome, what it holds)."""
    def unicode(text):
        data = text.encode("utf-16-le")
        return struct.pack("<I", len(data)) + data.ljust(-(-len(data) // 4) * 4, b"\0")

    versions = struct.pack("<HHHHHH", 1, 0, 1, 0, 1, 0)
    transform = unicode("{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}") + unicode("Microsoft.Container.EncryptionTransform")
    primary = struct.pack("<II", 8 + len(transform), 1) + transform + versions + struct.pack("<IIII", 0, 0, 0, 4)
    stream_name, space = unicode("EncryptedPackage"), unicode("StrongEncryptionDataSpace")
    encryption = DECLARATION + (
        '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
        'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        '<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
        'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s"/>'
        '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        '<p:encryptedKey spinCount="100000" saltSize="16" blockSize="16" keyBits="256" hashSize="64" '
        'cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s"/>'
        '</keyEncryptor></keyEncryptors></encryption>')
    rng = random.Random(5)
    salts = tuple("%032X" % rng.getrandbits(128) for _ in range(2))
    plain = zip_bytes(package())
    sealed = struct.pack("<Q", len(plain)) + bytes(rng.getrandbits(8) for _ in range(-(-len(plain) // 16) * 16))
    encrypted = compound_file([
        (("\x06DataSpaces",), None),
        (("\x06DataSpaces", "Version"), unicode("Microsoft.Container.DataSpaces") + versions),
        (("\x06DataSpaces", "DataSpaceMap"),
         struct.pack("<IIIII", 8, 1, 12 + len(stream_name) + len(space), 1, 0) + stream_name + space),
        (("\x06DataSpaces", "DataSpaceInfo"), None),
        (("\x06DataSpaces", "DataSpaceInfo", "StrongEncryptionDataSpace"),
         struct.pack("<II", 8, 1) + unicode("StrongEncryptionTransform")),
        (("\x06DataSpaces", "TransformInfo"), None),
        (("\x06DataSpaces", "TransformInfo", "StrongEncryptionTransform"), None),
        (("\x06DataSpaces", "TransformInfo", "StrongEncryptionTransform", "\x06Primary"), primary),
        (("EncryptionInfo",), struct.pack("<HHI", 4, 4, 0x40) + (encryption % salts).encode()),
        (("EncryptedPackage",), sealed),
    ])
    legacy = compound_file([
        (("WordDocument",), bytes.fromhex("ECA5C100") + bytes(4092)),
        (("1Table",), bytes(512)),
        (("\x05SummaryInformation",), bytes(256)),
    ])
    # A question whose only content is a chunk of HTML held in the package, under a title line of the document's.
    html = ('<html><head><meta charset="utf-8"></head><body><p>題目一：下列何者正確？</p><p>(1)甲 (2)乙</p>'
            '</body></html>').encode()
    question_start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'
    chunk_body = question_body().replace(
        question_start + question_body().split(question_start, 1)[1].split("</w:p>", 1)[0],
        question_start).replace('<w:p><w:bookmarkEnd w:id="0"/>', '<w:altChunk r:id="rId9"/><w:p><w:bookmarkEnd w:id="0"/>')
    chunk_question = zip_bytes(package(**{
        "CT": content_types([("htm", "text/html")]),
        "word/_rels/document.xml.rels": main_rels(extra=[("rId9", "aFChunk", "afchunk.htm", False)]),
        "word/afchunk.htm": html,
        "word/document.xml": document('<w:p><w:r><w:t>QUESTION 單元一</w:t></w:r></w:p>' + chunk_body)}))
    # An answer that holds its label and nothing else: the answer paper leaves the label out.
    label_only = zip_bytes(package(**{"word/document.xml": document(question_body().replace(
        "<w:r><w:t>ANSWER 答案</w:t></w:r>", '<w:r><w:t>《答案》</w:t></w:r><w:r><w:t xml:space="preserve">  </w:t></w:r>'))}))
    return [
        ("altchunk-question.docx", chunk_question, "parts-damaged 書籤 Q1 沒有內容",
         "a question whose content is a chunk of HTML held in the package, which only Word converts"),
        ("answer-label-only.docx", label_only, "parts-damaged 書籤 A1 沒有內容",
         "an answer that holds its label 《答案》 and white space, nothing the answer paper prints"),
        ("encrypted.docx", encrypted, "refused 檔案設有密碼保護，請取消密碼後另存為.docx",
         "a question document saved with a password to open it: an encrypted package in a compound file"),
        ("legacy-word.docx", legacy, "refused 不支援舊版Word格式(.doc)",
         "a legacy binary Word file named .docx, with its WordDocument and table streams"),
    ]


def fitting_cases():
    """Question documents as Word 2016 writes them whose tables, indents and pictures a paper of narrow columns must
    fit: a wide table of rows of exact heights, deep indents (hanging, first-line, right, and in a table cell), and
    pictures in a wide table, in a paragraph with a hanging indent, taller than a column of vertical text and taller
    than a page's text: (file name, bytes, outcome, what it holds)."""
    files = []
    ids = iter(range(0x10000001, 0x10010000))

    def add(name, question, what, styles=None):
        body = question + (
            '<w:p>%s<w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
            '</w:p><w:p>%s<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
            '</w:t></w:r></w:p><w:p>%s<w:bookmarkEnd w:id="2"/></w:p>') % ("", "", "")
        body = re.sub(r"<w:p>", lambda m: '<w:p w14:paraId="%08X" w14:textId="77777777" w:rsidR="00A1F2C3" '
                      'w:rsidRDefault="00A1F2C3">' % next(ids), body)
        xml = (DECLARATION + "<w:document " + NAMESPACES + ' xmlns:mc="http://schemas.openxmlformats.org/markup-'
               'compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
               'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
               'mc:Ignorable="w14 wp14"><w:body>' + body + '<w:sectPr w:rsidR="00A1F2C3"><w:pgSz w:w="11906" '
               'w:h="16838"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" w:header="851" '
               'w:footer="992" w:gutter="0"/><w:cols w:space="425"/><w:docGrid w:type="lines" w:linePitch="360"/>'
               "</w:sectPr></w:body></w:document>")
        parts = {"word/document.xml": xml}
        if styles:
            parts["word/styles.xml"] = styles
        files.append((name, zip_bytes(package(**parts)), "opens", what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def run(text):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % text

    def paragraph(text, properties="", content=""):
        ppr = "<w:pPr>" + properties + "</w:pPr>" if properties else ""
        return "<w:p>" + ppr + content + (run(text) if text else "") + "</w:p>"

    def drawing(cx, cy, doc_pr):
        return (
            '<w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0" '
            'wp14:anchorId="%08X" wp14:editId="%08X"><wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" '
            'b="0"/><wp:docPr id="%d" name="圖片 %d"/><wp:cNvGraphicFramePr><a:graphicFrameLocks '
            'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" noChangeAspect="1"/>'
            '</wp:cNvGraphicFramePr><a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
            '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic xmlns:pic="http://'
            'schemas.openxmlformats.org/drawingml/2006/picture"><pic:nvPicPr><pic:cNvPr id="%d" name="image1.png"/>'
            '<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rId5"/><a:stretch><a:fillRect/></a:stretch>'
            '</pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>'
            "</w:drawing></w:r>") % (next(ids), next(ids), cx, cy, doc_pr, doc_pr, doc_pr, cx, cy)

    def table(widths, rows, row_properties=""):
        """Word's table of grid columns `widths` twips, single borders; `rows` of cell contents (paragraphs)."""
        borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                          for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
        out = ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>' +
               borders + '</w:tblBorders><w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" '
               'w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr><w:tblGrid>' +
               "".join('<w:gridCol w:w="%d"/>' % w for w in widths) + "</w:tblGrid>")
        for cells in rows:
            out += '<w:tr w:rsidR="00A1F2C3" w14:paraId="%08X" w14:textId="77777777">' % next(ids)
            out += "<w:trPr>%s</w:trPr>" % row_properties if row_properties else ""
            for width, content in zip(widths, cells):
                out += '<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>%s</w:tc>' % (width, content)
            out += "</w:tr>"
        return out + "</w:tbl>"

    # Eleven rows held to one line each across 10,700 twips; every cell's words are its own.
    rows = [[paragraph(" ".join("r%02dc%d%s" % (r, c, x) for x in "abcd")) for c in (1, 2, 3)]
            for r in range(1, 12)]
    add("fit-exact-rows.docx",
        paragraph("QUESTION 下表每一格都要讀得到。", content=start)
        + table((3567, 3567, 3566), rows, '<w:trHeight w:val="454" w:hRule="exact"/>')
        + paragraph("(1)讀得到　(2)讀不到"),
        "a table of three columns 10,700 twips wide whose eleven rows are of an exact height of one line")
    add("fit-deep-indents.docx",
        paragraph("QUESTION 下面每一段都要排得下。", content=start)
        + paragraph("", '<w:ind w:left="4320" w:hanging="4320"/>', run("(1)") + "<w:r><w:tab/></w:r>"
                    + run("The train passed the bridge before the storm reached the valley."))
        + paragraph("Second the boat crossed the lake after the wind turned east.", '<w:ind w:firstLine="4320"/>')
        + paragraph("Third the plane landed on the field while the crowd waited.",
                    '<w:ind w:left="1440" w:right="2880"/>')
        + table((2000, 2000), [[paragraph("Cell text sits in its box.", '<w:ind w:left="1800"/>'),
                                paragraph("右格")]])
        + paragraph("(2)四個"),
        "deep indents: a hanging indent of 4,320 twips, a first-line indent of 4,320, a left and right indent of "
        "1,440 and 2,880, and a left indent of 1,800 in a table cell of 2,000")
    add("fit-picture-in-table.docx",
        paragraph("QUESTION 下表中的圖是什麼形狀？", content=start)
        + table((4800, 4800), [[paragraph("", content=drawing(2857500, 1428750, 1)), paragraph("圖的說明")]])
        + paragraph("(1)長方形　(2)正方形"),
        "a table of two columns 4,800 twips wide, a picture 4,500 twips wide in its first cell")
    add("fit-picture-hanging.docx",
        paragraph("QUESTION 下圖中有幾個圓？", content=start)
        + paragraph("", '<w:ind w:left="360" w:hanging="360"/>', drawing(5274310, 1318578, 1))
        + paragraph("(1)三個　(2)四個"),
        "a picture as wide as the text of Word's A4 page in a paragraph with a hanging indent of 360 twips")
    add("fit-picture-tall.docx",
        paragraph("QUESTION 下圖的柱子有多高？", content=start)
        + paragraph("", content=drawing(1828800, 8229600, 1))
        + paragraph("(1)九公尺　(2)兩公尺"),
        "a picture 2 inches wide and 9 inches tall, shorter than an A4 page's text and longer than its lines of "
        "vertical text")
    add("fit-picture-taller-than-page.docx",
        paragraph("QUESTION 下圖的塔有多高？", content=start)
        + paragraph("", content=drawing(914400, 12801600, 1))
        + paragraph("(1)十四公尺　(2)一公尺"),
        "a picture 1 inch wide and 14 inches tall, taller than the text of any page")

    def words(key, count=36):
        return " ".join("%s%02d" % (key, n) for n in range(1, count + 1))

    add("fit-negative-indents.docx",
        paragraph("QUESTION 下面每一段都要印在欄中。", content=start)
        + paragraph(words("nl"), '<w:ind w:left="-1980"/>')
        + paragraph(words("nr"), '<w:ind w:right="-1440"/>')
        + paragraph(words("ne"), '<w:ind w:start="-1440" w:end="-900"/>')
        + paragraph(words("nh"), '<w:ind w:left="-600" w:hanging="800"/>')
        + paragraph(words("nf"), '<w:ind w:left="-1000" w:firstLine="400"/>')
        + paragraph(words("big", 30), '<w:ind w:left="2147483647"/>')
        + table((2400, 2400), [[paragraph(words("cl", 12), '<w:ind w:left="-500" w:right="-500"/>'),
                                paragraph(words("cr", 12), '<w:ind w:hanging="600"/>')]]).replace(
            "<w:tblBorders>", '<w:tblInd w:w="-1980" w:type="dxa"/><w:tblBorders>', 1)
        + paragraph("(1)印得到　(2)印不到"),
        "paragraphs indented below zero (left, right, start and end, hanging and first-line), one indented 2^31-1 "
        "twips, and a table of 4,800 twips indented -1,980 whose cells' paragraphs are indented below zero")

    def cell(width, content, properties=""):
        return '<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/>%s</w:tcPr>%s</w:tc>' % (width, properties, content)

    def grid_table(grid, rows):
        """Word's table of grid columns `grid` (None: a column without a width); `rows` of (row properties, cells)."""
        out = ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblLook w:val="04A0"/></w:tblPr><w:tblGrid>'
               + "".join('<w:gridCol w:w="%d"/>' % w if w else "<w:gridCol/>" for w in grid) + "</w:tblGrid>")
        for properties, cells in rows:
            out += '<w:tr w:rsidR="00A1F2C3" w14:paraId="%08X" w14:textId="77777777">' % next(ids)
            out += ("<w:trPr>%s</w:trPr>" % properties if properties else "") + "".join(cells) + "</w:tr>"
        return out + "</w:tbl>"

    deep = '<w:ind w:left="4320"/>'
    files_styles = STYLES.replace("</w:styles>", '<w:style w:type="paragraph" w:styleId="R"><w:name w:val="Right"/>'
                                  '<w:basedOn w:val="a"/><w:pPr><w:ind w:right="3600" w:rightChars="2500"/></w:pPr>'
                                  "</w:style></w:styles>")
    add("fit-cells.docx",
        paragraph("QUESTION 每一格的段落都照自己的格子縮排。", content=start)
        + grid_table((4000, 1000), [
            ('<w:gridBefore w:val="1"/><w:wBefore w:w="4000" w:type="dxa"/>',
             [cell(1000, paragraph("GB gridbefore", deep))]),
            ("", [cell(4000, paragraph("FP first paragraph", deep) + paragraph("last")),
                  cell(1000, paragraph("x"))])])
        + paragraph("")
        + grid_table((500, 4000, 500), [
            ("", [cell(4500, paragraph("SA spanned", deep), '<w:gridSpan w:val="2"/>'),
                  cell(500, paragraph("SB after span", deep))])])
        + paragraph("")
        + grid_table((None, None), [("", [cell(1500, paragraph("NG no grid", deep)), cell(1500, paragraph("y"))])])
        + paragraph("RE the right indent gives way first", '<w:ind w:start="1440" w:end="4320"/>')
        + paragraph("RC the right indent of its style gives way first", '<w:pStyle w:val="R"/><w:ind w:left="1440"/>')
        + paragraph("(1)對　(2)錯"),
        "tables, each after a paragraph of its own as Word keeps them apart, whose cells are fitted by their own width: a row after one grid column left out, a cell spanning two "
        "columns, columns without widths, a cell of two paragraphs; right indents, one by w:end and one of its "
        "style in characters, deeper than half the column", styles=files_styles)

    nested_rows = [[paragraph(words("n%dc%d" % (r, c), 6)) for c in (1, 2)] for r in (1, 2)]
    nested = table((3000, 3000), nested_rows, '<w:trHeight w:val="300" w:hRule="exact"/>')
    pictures = "".join(paragraph("", content=drawing(1800000, 900000, n)) for n in (2, 3))
    add("fit-nested-tables.docx",
        paragraph("QUESTION 表中的表與圖都要排得下。", content=start)
        + table((8000, 8000), [[paragraph("", content=drawing(4572000, 2286000, 1)) + nested
                                + paragraph(""),
                                pictures + table((4000,), [[paragraph("", content=drawing(2540000, 1270000, 4))]])
                                + paragraph("")]])
        + paragraph("(1)排得下　(2)排不下"),
        "a table of 16,000 twips whose first cell begins with a picture of 7,200 twips and holds a table of 6,000 "
        "twips with rows of an exact height, and whose second cell holds two pictures and a table holding a picture")
    add("fit-fifteen-columns.docx",
        paragraph("QUESTION 下表列出十五天的氣溫。", content=start)
        + table((553,) * 15, [[paragraph("第%d天" % c) for c in range(1, 16)],
                              [paragraph("%d度" % (20 + c)) for c in range(1, 16)]])
        + paragraph("(1)第三天　(2)第九天"),
        "a table of fifteen columns as wide as the text of Word's A4 page, a column's text a few characters wide")
    add("fit-nested-fifteen-columns.docx",
        paragraph("QUESTION 下表的右欄列出十五天的氣溫。", content=start)
        + table((4600, 4600), [[paragraph("氣溫"),
                                table((553,) * 15, [[paragraph("%d度" % (20 + c)) for c in range(1, 16)]])
                                + paragraph("")]])
        + paragraph("(1)第三天　(2)第九天"),
        "a table of two columns whose second cell holds a table of fifteen columns as wide as the text of Word's A4 "
        "page")
    return files


def placement_cases():
    """Questions holding what Word places by measure, as Word writes them: text boxes anchored to the margin and to
    the page (DrawingML, with their VML fallback), a VML text box of a document in compatibility mode placed
    against the page, a frame placed against the page and a line that gives no size: (file name, bytes, outcome,
    what it holds). Each question's stem begins with a word of its own, each floating text is a word of its own."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')

    def add(name, question, what):
        body = question + (
            '<w:p w14:paraId="3C1A0F05" w14:textId="3C1A0F05"><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" '
            'w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r></w:p><w:p w14:paraId="3C1A0F06" w14:textId="3C1A0F06">'
            '<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析</w:t></w:r>'
            '</w:p><w:p w14:paraId="3C1A0F07" w14:textId="3C1A0F07"><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        files.append((name, zip_bytes(package(**{"word/document.xml": xml})), "opens", what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def paragraph(ident, content, properties=""):
        ppr = "<w:pPr>" + properties + "</w:pPr>" if properties else ""
        return '<w:p w14:paraId="%s" w14:textId="%s">' % (ident, ident) + ppr + content + "</w:p>"

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def box_content(word):
        return ('<w:txbxContent><w:p w14:paraId="4D2B1E01" w14:textId="4D2B1E01"><w:r><w:t xml:space="preserve">'
                '%s 提示：先算個位，再算十位。</w:t></w:r></w:p></w:txbxContent>' % word)

    def text_box(word, relative, x, y, cx, cy, vml_relative, margin_left, margin_top):
        """Word 2016's text box anchored `relative` to the page or the margin, with its VML fallback."""
        return (
            '<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
            '<wp:anchor distT="45720" distB="45720" distL="114300" distR="114300" simplePos="0" '
            'relativeHeight="251659264" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" '
            'wp14:anchorId="1C2D3E4F" wp14:editId="5A6B7C8D"><wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="%s"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="%s"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
            '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="22860" b="11430"/>'
            '<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="217" name="文字方塊 2"/><wp:cNvGraphicFramePr>'
            '<a:graphicFrameLocks/></wp:cNvGraphicFramePr><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr txBox="1">'
            '<a:spLocks noChangeArrowheads="1"/></wps:cNvSpPr><wps:spPr bwMode="auto"><a:xfrm><a:off x="0" y="0"/>'
            '<a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill>'
            '<a:srgbClr val="FFFFFF"/></a:solidFill><a:ln w="9525"><a:solidFill><a:srgbClr val="000000"/>'
            '</a:solidFill><a:miter lim="800000"/><a:headEnd/><a:tailEnd/></a:ln></wps:spPr><wps:txbx>%s</wps:txbx>'
            '<wps:bodyPr rot="0" vert="horz" wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" '
            'anchor="t" anchorCtr="0"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic>'
            '<wp14:sizeRelH relativeFrom="%s"><wp14:pctWidth>0</wp14:pctWidth></wp14:sizeRelH>'
            '<wp14:sizeRelV relativeFrom="%s"><wp14:pctHeight>0</wp14:pctHeight></wp14:sizeRelV></wp:anchor>'
            '</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" '
            'o:spt="202" path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
            'o:connecttype="rect"/></v:shapetype><v:shape id="文字方塊 2" o:spid="_x0000_s1026" '
            'type="#_x0000_t202" style="position:absolute;margin-left:%gpt;margin-top:%gpt;width:%gpt;height:%gpt;'
            'z-index:251659264;visibility:visible;mso-wrap-style:square;mso-wrap-distance-left:9pt;'
            'mso-wrap-distance-top:3.6pt;mso-wrap-distance-right:9pt;mso-wrap-distance-bottom:3.6pt;'
            'mso-position-horizontal:absolute;mso-position-horizontal-relative:%s;mso-position-vertical:absolute;'
            'mso-position-vertical-relative:%s;mso-width-relative:margin;mso-height-relative:margin;'
            'v-text-anchor:top"><v:textbox>%s</v:textbox><w10:wrap type="square" anchorx="%s"/></v:shape>'
            '</w:pict></mc:Fallback></mc:AlternateContent></w:r>') % (
            relative, x, relative, y, cx, cy, cx, cy, box_content(word), relative, relative,
            margin_left, margin_top, cx / 12700, cy / 12700, vml_relative, vml_relative, box_content(word),
            vml_relative)

    add("placement-box-margin.docx",
        paragraph("2B7C1A01", start + text("QUESTION STEMMARGIN 小明買了 3 枝筆，每枝 12 元，共要付多少元？"))
        + paragraph("2B7C1A02", text_box("FLOATMARGIN", "margin", 3600000, 5400000, 2360930, 720000, "margin",
                                         283.45, 425.2))
        + paragraph("2B7C1A03", text("(1)36 元　(2)15 元　(3)9 元")),
        "a question with a text box of its own paragraph anchored to the margin, low on the page, with its VML "
        "fallback")
    add("placement-box-page.docx",
        paragraph("2B7C1B01", start + text("QUESTION STEMPAGE 一盒蛋有 10 顆，4 盒共有幾顆？"))
        + paragraph("2B7C1B02", text("(1)14 顆　(2)40 顆　(3)6 顆")
                    + text_box("FLOATPAGE", "page", -457200, 8500000, 3240000, 720000, "page", -36, 669.3)
                    + text("(4)16 顆")),
        "a question whose choices hold a text box anchored to the page, starting left of the page's edge, with its "
        "VML fallback")
    add("placement-vml-page.docx",
        paragraph("2B7C1C01", start + text("QUESTION STEMVML 45 比 38 多多少？"))
        + paragraph("2B7C1C02", '<w:r><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                    'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
                    'o:connecttype="rect"/></v:shapetype><v:shape id="_x0000_s1027" type="#_x0000_t202" '
                    'style="position:absolute;margin-left:380pt;margin-top:520pt;width:150pt;height:40pt;'
                    'z-index:251660288;mso-position-horizontal-relative:page;mso-position-vertical-relative:page">'
                    '<v:textbox>' + box_content("FLOATVML") + '</v:textbox><w10:wrap anchorx="page" anchory="page"/>'
                    "</v:shape></w:pict></w:r>")
        + paragraph("2B7C1C03", text("(1)7　(2)17　(3)83")),
        "a question with a VML text box placed against the page, as Word writes it in compatibility mode")
    add("placement-frame-page.docx",
        paragraph("2B7C1D01", start + text("QUESTION STEMFRAME 下面哪一個數最大？"))
        + paragraph("2B7C1D02", text("FRAMEPAGE 想一想：比較百位。"),
                    '<w:framePr w:w="3402" w:hSpace="180" w:wrap="around" w:vAnchor="page" w:hAnchor="page" '
                    'w:x="6500" w:y="4000"/><w:pBdr><w:top w:val="single" w:sz="4" w:space="1" w:color="auto"/>'
                    '<w:left w:val="single" w:sz="4" w:space="4" w:color="auto"/><w:bottom w:val="single" w:sz="4" '
                    'w:space="1" w:color="auto"/><w:right w:val="single" w:sz="4" w:space="4" w:color="auto"/></w:pBdr>')
        + paragraph("2B7C1D03", text("(1)305　(2)350　(3)503")),
        "a question with a bordered frame placed against the page between its stem and its choices")
    add("placement-line.docx",
        paragraph("2B7C1E01", start + text("QUESTION STEMLINE 畫一條 5 公分的線。"))
        + paragraph("2B7C1E02", '<w:r><w:pict><v:line id="_x0000_s1028" style="position:absolute;'
                    'z-index:251661312;mso-position-horizontal-relative:page;mso-position-vertical-relative:page" '
                    'from="90pt,600pt" to="232pt,600pt" strokeweight="1pt"><w10:wrap anchorx="page" anchory="page"/>'
                    "</v:line></w:pict></w:r>" + text("LINEEND")),
        "a question with a VML line placed against the page, which gives its ends rather than a size")
    # A box Word sized once for a line or two, its text grown since: Word shows what the box holds and hides the rest.
    hint = "提示：先算個位，再算十位。"
    long_hint = "提示：" + "先算個位，再算十位，最後把兩個數的和寫在括號裡。" * 10
    vml_overflowing = ('<w:r><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                       'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
                       'o:connecttype="rect"/></v:shapetype><v:shape id="_x0000_s1029" type="#_x0000_t202" '
                       'style="position:absolute;margin-left:0;margin-top:6pt;width:150pt;height:40pt;'
                       'z-index:251662336;mso-position-horizontal-relative:margin;mso-position-vertical-relative:text">'
                       '<v:textbox>' + box_content("OVERVML").replace(hint, long_hint) + '</v:textbox>'
                       '<w10:wrap type="square" anchorx="margin"/></v:shape></w:pict></w:r>')
    add("placement-box-overflowing.docx",
        paragraph("2B7C1G01", start + text("QUESTION STEMOVER 38 加 45 等於多少？"))
        + paragraph("2B7C1G02", text_box("OVERDML", "margin", 0, 0, 2360930, 720000, "margin", 0, 0)
                    .replace(hint, long_hint))
        + paragraph("2B7C1G03", vml_overflowing)
        + paragraph("2B7C1G04", text_box("OVERFITS", "margin", 0, 0, 2360930, 720000, "margin", 0, 0))
        + paragraph("2B7C1G05", text("(1)83　(2)73　(3)713")),
        "a question with three text boxes anchored to the margin: a DrawingML one (with its VML fallback) and a VML "
        "one, each holding ten times the text its size shows, and one whose text fits")

    def cell_table(widths, words, table_properties=""):
        """Word's bordered table of one row, a word to a cell."""
        borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                          for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
        return ('<w:tbl><w:tblPr>' + table_properties + '<w:tblW w:w="0" w:type="auto"/><w:tblBorders>' + borders +
                '</w:tblBorders><w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" '
                'w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr><w:tblGrid>' +
                "".join('<w:gridCol w:w="%d"/>' % w for w in widths) + '</w:tblGrid><w:tr w:rsidR="00A1F2C3">' +
                "".join('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>%s</w:t></w:r></w:p>'
                        '</w:tc>' % (w, word) for w, word in zip(widths, words)) + "</w:tr></w:tbl>")

    add("placement-table-margin.docx",
        paragraph("2B7C1F01", start + text("QUESTION STEMTABLE 下表中哪一天最熱？"))
        + cell_table((2000, 2000), ("FLOATTAB 星期一", "TABCELL 星期二"),
                     '<w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" '
                     'w:horzAnchor="margin" w:tblpXSpec="right" w:tblpY="91"/><w:tblOverlap w:val="never"/>')
        + paragraph("2B7C1F02", text("(1)星期一　(2)星期二")),
        "a question with a floating table anchored to the margin at the right, after its stem")

    def box_anchor(ident, cx, cy, graphic, requires, fallback, x=2743200, y=63500):
        """Word 2016's shape anchored to the column, square wrapping, with its VML fallback."""
        return (
            '<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="%s"><w:drawing>'
            '<wp:anchor distT="45720" distB="45720" distL="114300" distR="114300" simplePos="0" '
            'relativeHeight="25166%04d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" '
            'wp14:anchorId="1C2D%04X" wp14:editId="5A6B%04X"><wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="column"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="paragraph"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
            '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" b="19050"/>'
            '<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="%d" name="物件 %d"/><wp:cNvGraphicFramePr/>'
            '<a:graphic>%s</a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict>%s</w:pict>'
            '</mc:Fallback></mc:AlternateContent></w:r>') % (
            requires, ident, ident, ident, x, y, cx, cy, ident, ident, graphic, fallback)

    def shape(cx, cy, content, x=0, in_group=False):
        """A text box of DrawingML: its frame and its text (w:txbxContent's body)."""
        name = '<wps:cNvPr id="%d" name="文字方塊 %d"/>' % (x // 1000 + 10, x // 1000 + 10) if in_group else ""
        return (
            '<wps:wsp>' + name + '<wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="%d" y="0"/><a:ext cx="%d" '
            'cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFFFF"/>'
            '</a:solidFill><a:ln w="6350"><a:solidFill><a:prstClr val="black"/></a:solidFill></a:ln></wps:spPr>'
            '<wps:txbx><w:txbxContent>%s</w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" '
            'lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0"><a:noAutofit/>'
            '</wps:bodyPr></wps:wsp>') % (x, cx, cy, content)

    def vml_box(cx, cy, content, x=0, absolute=True):
        place = "position:absolute;margin-left:216pt;margin-top:5pt;" if absolute else "left:%dpt;top:0;" % (x / 12700)
        return ('<v:shape id="_x0000_s%d" type="#_x0000_t202" style="%swidth:%gpt;height:%gpt;z-index:251662336;'
                'mso-position-horizontal-relative:text;mso-position-vertical-relative:text" strokeweight=".5pt">'
                '<v:textbox><w:txbxContent>%s</w:txbxContent></v:textbox></v:shape>') % (
                1030 + x // 100000, place, cx / 12700, cy / 12700, content)

    def words(t):
        return '<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % t

    wps_data = '<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">%s</a:graphicData>'
    boxed_table = words("BOXTABLE 看表回答：") + cell_table((1500, 1500), ("BOXCELL 甲", "乙")) + words("")
    add("placement-box-table.docx",
        paragraph("2B7C2001", start + text("QUESTION STEMBOXTABLE 哪一格是甲？")
                  + box_anchor(1, 2286000, 914400, wps_data % shape(2286000, 914400, boxed_table), "wps",
                               vml_box(2286000, 914400, boxed_table)))
        + paragraph("2B7C2002", text("(1)CHOICEONE 左格　(2)右格")),
        "a question whose stem holds a text box anchored to the column, holding a table, followed by its choices")
    group = ('<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"><wpg:wgp '
             'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"><wpg:cNvGrpSpPr/>'
             '<wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2743200" cy="548640"/><a:chOff x="0" y="0"/>'
             '<a:chExt cx="2743200" cy="548640"/></a:xfrm></wpg:grpSpPr>'
             + shape(1280160, 548640, words("GROUPONE 甲隊"), 0, True)
             + shape(1280160, 548640, words("GROUPTWO 乙隊"), 1463040, True) + "</wpg:wgp></a:graphicData>")
    vml_group = ('<v:group id="群組 3" o:spid="_x0000_s1033" style="position:absolute;margin-left:216pt;'
                 'margin-top:5pt;width:216pt;height:43.2pt;z-index:251663360" coordsize="27432,5486">'
                 + vml_box(1280160, 548640, words("GROUPONE 甲隊"), 0, False)
                 + vml_box(1280160, 548640, words("GROUPTWO 乙隊"), 1463040, False) + "</v:group>")
    add("placement-group.docx",
        paragraph("2B7C2101", start + text("QUESTION STEMGROUP 哪一隊先到？"))
        + paragraph("2B7C2102", box_anchor(2, 2743200, 548640, group, "wpg", vml_group))
        + paragraph("2B7C2103", text("(1)甲隊　(2)乙隊")),
        "a question with a group of two text boxes anchored to the column, in a paragraph of its own")
    numbered = '<w:pStyle w:val="ListNumber"/>'
    styles = STYLES.replace("</w:styles>", '<w:style w:type="paragraph" w:styleId="ListNumber"><w:name '
                            'w:val="List Number"/><w:basedOn w:val="a"/><w:pPr><w:numPr><w:numId w:val="1"/>'
                            '</w:numPr><w:ind w:left="360" w:hanging="360"/></w:pPr></w:style></w:styles>')
    xml = document(
        paragraph("2B7C2201", start + text("QUESTION STEMNUMBERED 讀一讀，再回答。"))
        + paragraph("2B7C2202", text("ITEMONE 第一句")
                    + box_anchor(3, 1828800, 457200, wps_data % shape(1828800, 457200, words("NUMBOX 注意")), "wps",
                                 vml_box(1828800, 457200, words("NUMBOX 注意"))), numbered)
        + paragraph("2B7C2203", text("ITEMTWO 第二句"), numbered)
        + '<w:p w14:paraId="3C1A0F05" w14:textId="3C1A0F05"><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" '
        'w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r></w:p><w:p w14:paraId="3C1A0F06" w14:textId="3C1A0F06">'
        '<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析</w:t></w:r>'
        '</w:p><w:p w14:paraId="3C1A0F07" w14:textId="3C1A0F07"><w:bookmarkEnd w:id="2"/></w:p>')
    xml = xml.replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
    files.append(("placement-box-numbered.docx",
                  zip_bytes(package(**{"word/document.xml": xml, "word/styles.xml": styles})), "opens",
                  "a question with a list of two items numbered by their style, the first holding a text box anchored "
                  "to the column"))

    def with_parts(question, answer, explanation):
        """A question document whose question, answer and explanation hold what is given."""
        xml = document(
            question + '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/>' + answer + '</w:p>'
            '<w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/>' + explanation + '</w:p>'
            '<w:p><w:bookmarkEnd w:id="2"/></w:p>')
        return zip_bytes(package(**{"word/document.xml": xml.replace("<w:document " + NAMESPACES,
                                                                     "<w:document " + NAMESPACES + " " + word2010)}))

    line = ('<w:r><w:pict><v:line id="_x0000_s%d" style="position:absolute;z-index:251661312;'
            'mso-position-horizontal-relative:page;mso-position-vertical-relative:page" from="90pt,600pt" '
            'to="232pt,600pt" strokeweight="1pt"><w10:wrap anchorx="page" anchory="page"/></v:line></w:pict></w:r>')
    files.append(("placement-answer-parts.docx", with_parts(
        paragraph("2B7C2301", start + text("QUESTION STEMPARTS 4 加 5 是多少？")),
        text("《答案》(1) ANSWERTEXT") + box_anchor(4, 1828800, 457200,
                                                  wps_data % shape(1828800, 457200, words("FLOATANSWER 九")), "wps",
                                                  vml_box(1828800, 457200, words("FLOATANSWER 九"))) + line % 1040,
        text("《解析》EXPLAINTEXT 4 + 5 = 9") + box_anchor(5, 1828800, 457200,
                                                       wps_data % shape(1828800, 457200, words("FLOATREASON 加")),
                                                       "wps", vml_box(1828800, 457200, words("FLOATREASON 加")))
        + line % 1041), "opens",
        "a question whose answer and explanation each hold a text box anchored to the column beside their text and a "
        "VML line placed against the page, which gives its ends rather than a size"))
    files.append(("placement-group-answer.docx", with_parts(
        paragraph("2B7C2501", start + text("QUESTION STEMGROUPANSWER 哪一隊先到？")),
        text("《答案》(2)") + box_anchor(6, 2743200, 548640, group, "wpg", vml_group),
        text("《解析》EXPLAINGROUP 乙隊先到")), "opens",
        "a question whose answer holds a group of two text boxes anchored to the column beside its text"))
    wide = cell_table((4500, 4500), ("WIDECELL 左", "右"))
    files.append(("placement-vml-wide-table.docx", with_parts(
        paragraph("2B7C2401", start + text("QUESTION STEMWIDE 看表回答。"))
        + paragraph("2B7C2402", '<w:r><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                    'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
                    'o:connecttype="rect"/></v:shapetype><v:shape id="_x0000_s1042" type="#_x0000_t202" '
                    'style="position:absolute;margin-left:0;margin-top:5pt;width:468pt;height:60pt;'
                    'z-index:251664384;mso-position-horizontal-relative:margin;mso-position-vertical-relative:text">'
                    '<v:textbox><w:txbxContent>' + words("WIDEBOX 表") + wide + words("") + '</w:txbxContent>'
                    '</v:textbox><w10:wrap type="topAndBottom" anchorx="margin"/></v:shape></w:pict></w:r>')
        + paragraph("2B7C2403", text("(1)左　(2)右")),
        text("《答案》(1)"), text("《解析》左格")), "opens",
        "a question with a VML text box of a document in compatibility mode as wide as Word's A4 text, holding a "
        "table 9,000 twips wide"))
    # As a fact sheet's side box: a VML text box set in line in a table's one cell, 261.35 points wide, that grows with
    # its text.
    borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                      for side in ("top", "left", "bottom", "right"))
    files.append(("placement-vml-box-in-cell.docx", with_parts(
        paragraph("2B7C2404", start + text("QUESTION STEMCELLBOX 看方塊回答。"))
        + '<w:tbl><w:tblPr><w:tblW w:w="5400" w:type="dxa"/><w:tblBorders>' + borders + '</w:tblBorders><w:tblLook '
        'w:val="04A0"/></w:tblPr><w:tblGrid><w:gridCol w:w="5400"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="5400" '
        'w:type="dxa"/></w:tcPr><w:p><w:r><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
        'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
        'o:connecttype="rect"/></v:shapetype><v:shape id="_x0000_s1025" type="#_x0000_t202" style="text-align:left;'
        'width:261.35pt;height:135pt" fillcolor="#a7cae2" stroked="f"><v:textbox style="mso-fit-shape-to-text:t" '
        'inset="14.4pt,,14.4pt"><w:txbxContent>' + words("CELLBOX FOR MORE INFORMATION")
        + words("For assistance call CELLBOXEND") + '</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>'
        '</w:tc></w:tr></w:tbl>'
        + paragraph("2B7C2405", text("(1)左　(2)右")),
        text("《答案》(1)"), text("《解析》左格")), "opens",
        "a question with a table of one cell 5,400 twips wide holding, set in line, a VML text box 261.35 points wide "
        "that grows with its text, as a fact sheet's side box"))
    zero = ('<w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" '
            'simplePos="0" relativeHeight="251665408" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" '
            'wp14:anchorId="6E7F8091" wp14:editId="6E7F8091"><wp:simplePos x="0" y="0"/><wp:positionH '
            'relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom="paragraph">'
            '<wp:posOffset>114300</wp:posOffset></wp:positionV><wp:extent cx="2743200" cy="0"/><wp:effectExtent '
            'l="0" t="0" r="19050" b="19050"/><wp:wrapNone/><wp:docPr id="6" name="直線接點 6"/><wp:cNvGraphicFramePr/>'
            '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
            '<wps:wsp><wps:cNvCnPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2743200" cy="0"/></a:xfrm>'
            '<a:prstGeom prst="line"><a:avLst/></a:prstGeom><a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/>'
            '</a:solidFill></a:ln></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor>'
            '</w:drawing></w:r>')
    files.append(("placement-zero-height.docx", with_parts(
        paragraph("2B7C2501", start + text("QUESTION STEMZERO 在線上寫出答案：") + zero),
        text("《答案》(1)"), text("《解析》三")), "opens",
        "a question with a straight line anchored to the column, of zero height, as Word draws a line"))
    # Word 2010's vertical straight connector (no width), with the VML line it writes as its fallback.
    down = ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor '
            'distT="0" distB="0" distL="114300" distR="114300" simplePos="0" relativeHeight="251666432" behindDoc="0" '
            'locked="0" layoutInCell="1" allowOverlap="1" wp14:anchorId="6E7F8092" wp14:editId="6E7F8092">'
            '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>800100</wp:posOffset>'
            '</wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>114300</wp:posOffset>'
            '</wp:positionV><wp:extent cx="0" cy="914400"/><wp:effectExtent l="0" t="0" r="19050" b="19050"/>'
            '<wp:wrapNone/><wp:docPr id="7" name="直線接點 7"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvCnPr/>'
            '<wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="914400"/></a:xfrm><a:prstGeom '
            'prst="line"><a:avLst/></a:prstGeom><a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>'
            '</a:ln></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic><wp14:sizeRelH '
            'relativeFrom="margin"><wp14:pctWidth>0</wp14:pctWidth></wp14:sizeRelH><wp14:sizeRelV '
            'relativeFrom="margin"><wp14:pctHeight>0</wp14:pctHeight></wp14:sizeRelV></wp:anchor></w:drawing>'
            '</mc:Choice><mc:Fallback><w:pict><v:line id="直線接點 7" o:spid="_x0000_s1043" style="position:absolute;'
            'z-index:251666432;visibility:visible;mso-wrap-style:square;mso-width-percent:0;mso-height-percent:0;'
            'mso-wrap-distance-left:9pt;mso-wrap-distance-top:0;mso-wrap-distance-right:9pt;'
            'mso-wrap-distance-bottom:0;mso-position-horizontal:absolute;mso-position-horizontal-relative:text;'
            'mso-position-vertical:absolute;mso-position-vertical-relative:text;mso-width-percent:0;'
            'mso-height-percent:0;mso-width-relative:margin;mso-height-relative:margin" from="63pt,9pt" '
            'to="63pt,81pt" strokeweight="1pt"><v:stroke joinstyle="miter"/></v:line></w:pict></mc:Fallback>'
            '</mc:AlternateContent></w:r>')
    files.append(("placement-zero-width.docx", with_parts(
        paragraph("2B7C2701", start + text("QUESTION STEMDOWN 直線的兩邊各寫一個數：") + down + text("DOWNEND")),
        text("《答案》(1)"), text("《解析》三")), "opens",
        "a question with Word's vertical straight line anchored to the column beside its text, of zero width, with "
        "the VML line Word writes as its fallback"))
    unsized = zero.replace('cx="2743200" cy="0"', 'cx="0" cy="0"').replace("直線接點 6", "矩形 6").replace(
        '<wps:cNvCnPr/>', '<wps:cNvSpPr/>').replace('prst="line"', 'prst="rect"')
    files.append(("placement-unsized.docx", with_parts(
        paragraph("2B7C2801", start + text("QUESTION STEMUNSIZED 在框中寫出答案：") + unsized),
        text("《答案》(1)"), text("《解析》三")), "opens",
        "a question with a rectangle anchored to the column whose extent is no size at all, neither wide nor high"))
    files.append(("placement-drop-cap-margin.docx", with_parts(
        paragraph("2B7C2601", start + '<w:r><w:rPr><w:position w:val="-9"/><w:sz w:val="65"/></w:rPr><w:t>甲</w:t>'
                  '</w:r>', '<w:keepNext/><w:framePr w:dropCap="margin" w:lines="2" w:wrap="around" '
                  'w:vAnchor="text" w:hAnchor="page"/><w:spacing w:line="720" w:lineRule="exact"/><w:textAlignment '
                  'w:val="baseline"/><w:rPr><w:position w:val="-9"/><w:sz w:val="65"/></w:rPr>')
        + paragraph("2B7C2602", text("地到乙地有 12 公里，QUESTION STEMDROP 走了 5 公里，還剩幾公里？(1)7　(2)17")),
        text("《答案》(1)"), text("《解析》12 - 5 = 7")), "opens",
        "a question whose first paragraph is a drop cap in the margin (Word's frame of its first character)"))
    return files


def theme_cases():
    """Questions whose colours and fonts come from their document's theme, as Word writes them: Word's default text
    box (filled lt1, lined tx1), Word's default rectangle (filled and lined by its style from accent1, its text lt1)
    beside text coloured by the theme, and a column chart in Word's default style: (file name, bytes, outcome, what
    it holds). The theme is Word's Office theme, its accent 1 a red of its own, so a colour the theme gives cannot
    be taken for another program's default."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')
    theme = (
        DECLARATION + '<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office 佈景主題">'
        '<a:themeElements><a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>'
        '<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="44546A"/></a:dk2>'
        '<a:lt2><a:srgbClr val="E7E6E6"/></a:lt2><a:accent1><a:srgbClr val="C0504D"/></a:accent1>'
        '<a:accent2><a:srgbClr val="ED7D31"/></a:accent2><a:accent3><a:srgbClr val="A5A5A5"/></a:accent3>'
        '<a:accent4><a:srgbClr val="FFC000"/></a:accent4><a:accent5><a:srgbClr val="5B9BD5"/></a:accent5>'
        '<a:accent6><a:srgbClr val="70AD47"/></a:accent6><a:hlink><a:srgbClr val="0563C1"/></a:hlink>'
        '<a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme><a:fontScheme name="Office">'
        '<a:majorFont><a:latin typeface="Calibri Light" panose="020F0302020204030204"/><a:ea typeface=""/>'
        '<a:cs typeface=""/><a:font script="Hant" typeface="新細明體"/></a:majorFont><a:minorFont>'
        '<a:latin typeface="Calibri" panose="020F0502020204030204"/><a:ea typeface=""/><a:cs typeface=""/>'
        '<a:font script="Hant" typeface="新細明體"/></a:minorFont></a:fontScheme><a:fmtScheme name="Office">'
        '<a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:gradFill rotWithShape="1">'
        '<a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:lumMod val="110000"/><a:satMod val="105000"/>'
        '<a:tint val="67000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr">'
        '<a:shade val="94000"/><a:lumMod val="102000"/><a:satMod val="103000"/></a:schemeClr></a:gs></a:gsLst>'
        '<a:lin ang="5400000" scaled="0"/></a:gradFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0">'
        '<a:schemeClr val="phClr"><a:satMod val="103000"/><a:lumMod val="102000"/><a:tint val="94000"/>'
        '</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:lumMod val="99000"/>'
        '<a:satMod val="120000"/><a:shade val="78000"/></a:schemeClr></a:gs></a:gsLst>'
        '<a:lin ang="5400000" scaled="0"/></a:gradFill></a:fillStyleLst><a:lnStyleLst>'
        '<a:ln w="6350" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
        '<a:prstDash val="solid"/><a:miter lim="800000"/></a:ln><a:ln w="12700" cap="flat" cmpd="sng" algn="ctr">'
        '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/><a:miter lim="800000"/>'
        '</a:ln><a:ln w="19050" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/>'
        '</a:solidFill><a:prstDash val="solid"/><a:miter lim="800000"/></a:ln></a:lnStyleLst><a:effectStyleLst>'
        '<a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>'
        '<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill>'
        '<a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"><a:tint val="95000"/>'
        '<a:satMod val="170000"/></a:schemeClr></a:solidFill><a:solidFill><a:schemeClr val="phClr">'
        '<a:shade val="98000"/></a:schemeClr></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements>'
        '<a:objectDefaults/><a:extraClrSchemeLst/></a:theme>')
    settings = (DECLARATION + "<w:settings " + NAMESPACES + '><w:themeFontLang w:val="en-US" w:eastAsia="zh-TW"/>'
                '<w:clrSchemeMapping w:bg1="light1" w:t1="dark1" w:bg2="light2" w:t2="dark2" w:accent1="accent1" '
                'w:accent2="accent2" w:accent3="accent3" w:accent4="accent4" w:accent5="accent5" w:accent6="accent6" '
                'w:hyperlink="hyperlink" w:followedHyperlink="followedHyperlink"/></w:settings>')
    settings_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"

    def add(name, question, what, extra_rels=(), extra_parts=None, overrides=()):
        body = question + (
            '<w:p w14:paraId="5E1A0F05" w14:textId="5E1A0F05"><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" '
            'w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r></w:p><w:p w14:paraId="5E1A0F06" w14:textId="5E1A0F06">'
            '<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析</w:t></w:r>'
            '</w:p><w:p w14:paraId="5E1A0F07" w14:textId="5E1A0F07"><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        types = content_types().replace("</Types>", "".join(
            '<Override PartName="/%s" ContentType="%s"/>' % item
            for item in [("word/settings.xml", settings_type)] + list(overrides)) + "</Types>")
        parts = {"word/document.xml": xml, "word/theme/theme1.xml": theme, "word/settings.xml": settings, "CT": types,
                 "word/_rels/document.xml.rels": main_rels(extra=[("rId4", "settings", "settings.xml", False)]
                                                           + list(extra_rels))}
        parts.update(extra_parts or {})
        files.append((name, zip_bytes(package(**parts)), "opens", what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def paragraph(ident, content):
        return '<w:p w14:paraId="%s" w14:textId="%s">' % (ident, ident) + content + "</w:p>"

    def text(t, properties=""):
        rpr = "<w:rPr>" + properties + "</w:rPr>" if properties else ""
        return '<w:r>' + rpr + '<w:t xml:space="preserve">%s</w:t></w:r>' % t

    def inline_shape(doc_pr, name, cx, cy, shape):
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                '<wp:inline distT="0" distB="0" distL="0" distR="0" wp14:anchorId="6A1B2C%02d" '
                'wp14:editId="6A1B2C%02d"><wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" '
                'b="19050"/><wp:docPr id="%d" name="%s"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">%s</a:graphicData>'
                '</a:graphic></wp:inline></w:drawing></mc:Choice>') % (doc_pr, doc_pr, cx, cy, doc_pr, name, shape)

    def box_text(word, properties=""):
        return ('<wps:txbx><w:txbxContent><w:p w14:paraId="5E2B1E01" w14:textId="5E2B1E01">%s</w:p>'
                '</w:txbxContent></wps:txbx>') % text(word + " 提示：先算個位，再算十位。", properties)

    body_pr = ('<wps:bodyPr rot="0" spcFirstLastPara="0" vertOverflow="overflow" horzOverflow="overflow" vert="horz" '
               'wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" numCol="1" spcCol="0" rtlCol="0" '
               'fromWordArt="0" anchor="%s" anchorCtr="0" forceAA="0" compatLnSpc="1"><a:prstTxWarp prst="textNoShape">'
               '<a:avLst/></a:prstTxWarp><a:noAutofit/></wps:bodyPr>')

    def fallback(shape_type, style, content, vml):
        return ('<mc:Fallback><w:pict><v:shape id="_x0000_s10%02d" type="#_x0000_t%d" style="%s" %s><v:textbox>'
                '<w:txbxContent><w:p>%s</w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>'
                '</mc:AlternateContent></w:r>') % (shape_type % 100, shape_type, style, vml, content)

    # Insert > Text Box > Draw Text Box: filled lt1 and lined tx1 in its shape properties.
    box = ('<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2743200" cy="457200"/>'
           '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="lt1"/>'
           '</a:solidFill><a:ln w="6350"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:ln></wps:spPr>'
           '<wps:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0">'
           '<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>'
           '<a:fontRef idx="minor"><a:schemeClr val="dk1"/></a:fontRef></wps:style>' + box_text("THEMEBOX")
           + body_pr % "t" + '</wps:wsp>')
    add("theme-text-box.docx",
        paragraph("5E1A0F01", start + text("QUESTION THEMESTEM 小明有 23 元，再得到 15 元，共有幾元？"))
        + paragraph("5E1A0F02", inline_shape(1, "文字方塊 1", 2743200, 457200, box)
                    + fallback(202, "width:216pt;height:36pt", text("THEMEBOX 提示：先算個位，再算十位。"),
                               'fillcolor="white [3201]" strokeweight=".5pt"'))
        + paragraph("5E1A0F03", text("(1)38 元　(2)8 元　(3)48 元")),
        "a question holding Word's default text box: filled with the theme's lt1 and lined with its tx1")

    # Insert > Shapes > Rectangle with text: filled and lined by its style from accent1, its text lt1; the stem
    # coloured "accent 1, darker 25%" and set in the theme's minor font.
    rectangle = ('<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2743200" cy="457200"/>'
                 '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr><wps:style><a:lnRef idx="2">'
                 '<a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1">'
                 '<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>'
                 '</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></wps:style>'
                 + box_text("THEMESHAPE") + body_pr % "ctr" + '</wps:wsp>')
    add("theme-shape.docx",
        paragraph("5E1A0F01", start + text("QUESTION THEMESTEM 一盒蛋有 10 顆，4 盒共有幾顆？",
                                            '<w:rFonts w:asciiTheme="majorHAnsi" w:hAnsiTheme="majorHAnsi"/>'
                                            '<w:color w:val="943634" w:themeColor="accent1" w:themeShade="BF"/>'))
        + paragraph("5E1A0F02", inline_shape(2, "矩形 2", 2743200, 457200, rectangle)
                    + fallback(1, "width:216pt;height:36pt;v-text-anchor:middle", text("THEMESHAPE 提示：先算個位，再算十位。"),
                               'fillcolor="#c0504d [3204]" strokecolor="#602826 [1604]" strokeweight="1pt"'))
        + paragraph("5E1A0F03", text("(1)14 顆　(2)40 顆　(3)6 顆",
                                     '<w:color w:val="F2DCDB" w:themeColor="accent1" w:themeTint="33"/>'
                                     '<w:shd w:val="clear" w:color="auto" w:fill="602826" w:themeFill="accent1" '
                                     'w:themeFillShade="80"/>')),
        "a question holding Word's default rectangle with text, filled and lined by its style from the theme's "
        "accent 1, and text coloured and shaded from accent 1 in the theme's major font")

    # Insert > Chart > Clustered Column, Word 2016's default style: every colour a scheme colour.
    def solid(colour, transforms=""):
        return '<a:solidFill><a:schemeClr val="%s">%s</a:schemeClr></a:solidFill>' % (colour, transforms)

    grey = '<a:lumMod val="65000"/><a:lumOff val="35000"/>'
    light = '<a:lumMod val="15000"/><a:lumOff val="85000"/>'
    text_props = ('<c:txPr><a:bodyPr rot="-60000000" spcFirstLastPara="1" vertOverflow="ellipsis" vert="horz" '
                  'wrap="square" anchor="ctr" anchorCtr="1"/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="900" b="0" '
                  'i="0" u="none" strike="noStrike" kern="1200" baseline="0">' + solid("tx1", grey) +
                  '<a:latin typeface="+mn-lt"/><a:ea typeface="+mn-ea"/><a:cs typeface="+mn-cs"/></a:defRPr>'
                  '</a:pPr><a:endParaRPr lang="zh-TW"/></a:p></c:txPr>')
    series = ""
    for index, (name, values) in enumerate([("甲班", (12, 18, 9)), ("乙班", (15, 11, 16))]):
        points = "".join('<c:pt idx="%d"><c:v>%d</c:v></c:pt>' % (i, v) for i, v in enumerate(values))
        categories = "".join('<c:pt idx="%d"><c:v>%s</c:v></c:pt>' % (i, c) for i, c in enumerate(("一月", "二月", "三月")))
        series += ('<c:ser><c:idx val="%d"/><c:order val="%d"/><c:tx><c:strRef><c:f>工作表1!$%s$1</c:f><c:strCache>'
                   '<c:ptCount val="1"/><c:pt idx="0"><c:v>%s</c:v></c:pt></c:strCache></c:strRef></c:tx><c:spPr>'
                   '%s<a:ln><a:noFill/></a:ln><a:effectLst/></c:spPr><c:invertIfNegative val="0"/><c:cat><c:strRef>'
                   '<c:f>工作表1!$A$2:$A$4</c:f><c:strCache><c:ptCount val="3"/>%s</c:strCache></c:strRef></c:cat>'
                   '<c:val><c:numRef><c:f>工作表1!$%s$2:$%s$4</c:f><c:numCache><c:formatCode>General</c:formatCode>'
                   '<c:ptCount val="3"/>%s</c:numCache></c:numRef></c:val></c:ser>') % (
            index, index, "BC"[index], name, solid("accent%d" % (index + 1)), categories, "BC"[index], "BC"[index],
            points)
    axis_line = ('<c:spPr><a:noFill/><a:ln w="9525" cap="flat" cmpd="sng" algn="ctr">' + solid("tx1", light)
                 + '<a:round/></a:ln><a:effectLst/></c:spPr>')
    chart = (
        DECLARATION + '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
        'xmlns:c16r2="http://schemas.microsoft.com/office/drawing/2015/06/chart"><c:date1904 val="0"/>'
        '<c:lang val="zh-TW"/><c:roundedCorners val="0"/><mc:AlternateContent '
        'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice Requires="c14" '
        'xmlns:c14="http://schemas.microsoft.com/office/drawing/2007/8/2/chart"><c14:style val="102"/></mc:Choice>'
        '<mc:Fallback><c:style val="2"/></mc:Fallback></mc:AlternateContent><c:chart><c:autoTitleDeleted val="1"/>'
        '<c:plotArea><c:layout/><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>'
        '<c:varyColors val="0"/>' + series + '<c:dLbls><c:showLegendKey val="0"/><c:showVal val="0"/>'
        '<c:showCatName val="0"/><c:showSerName val="0"/><c:showPercent val="0"/><c:showBubbleSize val="0"/>'
        '</c:dLbls><c:gapWidth val="219"/><c:overlap val="-27"/><c:axId val="500000001"/><c:axId val="500000002"/>'
        '</c:barChart><c:catAx><c:axId val="500000001"/><c:scaling><c:orientation val="minMax"/></c:scaling>'
        '<c:delete val="0"/><c:axPos val="b"/><c:numFmt formatCode="General" sourceLinked="1"/>'
        '<c:majorTickMark val="none"/><c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/>' + axis_line
        + text_props + '<c:crossAx val="500000002"/><c:crosses val="autoZero"/><c:auto val="1"/>'
        '<c:lblAlgn val="ctr"/><c:lblOffset val="100"/><c:noMultiLvlLbl val="0"/></c:catAx><c:valAx>'
        '<c:axId val="500000002"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
        '<c:axPos val="l"/><c:majorGridlines><c:spPr><a:ln w="9525" cap="flat" cmpd="sng" algn="ctr">'
        + solid("tx1", light) + '<a:round/></a:ln><a:effectLst/></c:spPr></c:majorGridlines>'
        '<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="none"/><c:minorTickMark val="none"/>'
        '<c:tickLblPos val="nextTo"/><c:spPr><a:noFill/><a:ln><a:noFill/></a:ln><a:effectLst/></c:spPr>'
        + text_props + '<c:crossAx val="500000001"/><c:crosses val="autoZero"/><c:crossBetween val="between"/>'
        '</c:valAx><c:spPr><a:noFill/><a:ln><a:noFill/></a:ln><a:effectLst/></c:spPr></c:plotArea><c:legend>'
        '<c:legendPos val="b"/><c:overlay val="0"/><c:spPr><a:noFill/><a:ln><a:noFill/></a:ln><a:effectLst/>'
        '</c:spPr>' + text_props + '</c:legend><c:plotVisOnly val="1"/><c:dispBlanksAs val="gap"/></c:chart>'
        '<c:spPr>' + solid("bg1") + '<a:ln w="9525" cap="flat" cmpd="sng" algn="ctr"><a:noFill/><a:round/></a:ln>'
        '<a:effectLst/></c:spPr><c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr>'
        '<a:endParaRPr lang="zh-TW"/></a:p></c:txPr></c:chartSpace>')
    # The chart's colour and style parts, which Word keeps for editing the chart (cut to their first entries).
    chart_colors = (
        DECLARATION + '<cs:colorStyle xmlns:cs="http://schemas.microsoft.com/office/drawing/2012/chartStyle" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" meth="cycle" id="10">'
        '<a:schemeClr val="accent1"/><a:schemeClr val="accent2"/><a:schemeClr val="accent3"/>'
        '<cs:variation/><cs:variation><a:lumMod val="60000"/></cs:variation></cs:colorStyle>')
    chart_style = (
        DECLARATION + '<cs:chartStyle xmlns:cs="http://schemas.microsoft.com/office/drawing/2012/chartStyle" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" id="201"><cs:axisTitle><cs:lnRef idx="0"/>'
        '<cs:fillRef idx="0"/><cs:effectRef idx="0"/><cs:fontRef idx="minor"><a:schemeClr val="tx1">'
        '<a:lumMod val="65000"/><a:lumOff val="35000"/></a:schemeClr></cs:fontRef><cs:defRPr sz="1000" b="1"/>'
        '</cs:axisTitle><cs:dataPoint><cs:lnRef idx="0"/><cs:fillRef idx="1"><cs:styleClr val="auto"/></cs:fillRef>'
        '<cs:effectRef idx="0"/><cs:fontRef idx="minor"><a:schemeClr val="tx1"/></cs:fontRef><cs:spPr>'
        '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></cs:spPr></cs:dataPoint></cs:chartStyle>')
    chart_rels = relationships([
        ("rId2", "http://schemas.microsoft.com/office/2011/relationships/chartColorStyle", "colors1.xml", False),
        ("rId1", "http://schemas.microsoft.com/office/2011/relationships/chartStyle", "style1.xml", False)])
    chart_frame = (
        '<w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0" '
        'wp14:anchorId="7B1C2D01" wp14:editId="7B1C2D01"><wp:extent cx="3200400" cy="1828800"/>'
        '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="3" name="圖表 3"/><wp:cNvGraphicFramePr/>'
        '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">'
        '<c:chart r:id="rId8"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>')
    add("theme-chart.docx",
        paragraph("5E1A0F01", start + text("QUESTION THEMESTEM 下圖是兩班三個月借書的本數，哪一班借得多？"))
        + paragraph("5E1A0F02", chart_frame)
        + paragraph("5E1A0F03", text("(1)甲班　(2)乙班　(3)一樣多")),
        "a question holding a column chart in Word's default style, its series, axes, text and area coloured from "
        "the theme, with the chart's colour and style parts",
        extra_rels=[("rId8", "chart", "charts/chart1.xml", False)],
        extra_parts={"word/charts/chart1.xml": chart, "word/charts/colors1.xml": chart_colors,
                     "word/charts/style1.xml": chart_style, "word/charts/_rels/chart1.xml.rels": chart_rels},
        overrides=[("word/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"),
                   ("word/charts/colors1.xml", "application/vnd.ms-office.chartcolorstyle+xml"),
                   ("word/charts/style1.xml", "application/vnd.ms-office.chartstyle+xml")])

    # Charts in Word's default style as other writers save them: the series, gridlines, axes and areas without
    # properties of their own, drawn from the chart's style and colour parts (all six accents and their variations).
    default_colors = (
        DECLARATION + '<cs:colorStyle xmlns:cs="http://schemas.microsoft.com/office/drawing/2012/chartStyle" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" meth="cycle" id="10">'
        + "".join('<a:schemeClr val="accent%d"/>' % n for n in range(1, 7)) +
        '<cs:variation/><cs:variation><a:lumMod val="60000"/></cs:variation><cs:variation><a:lumMod val="80000"/>'
        '<a:lumOff val="20000"/></cs:variation></cs:colorStyle>')

    def default_style(style_id, data_point):
        line = '<a:ln w="9525" cap="flat" cmpd="sng" algn="ctr">' + solid("tx1", light) + '<a:round/></a:ln>'
        refs = ('<cs:lnRef idx="0"/><cs:fillRef idx="0"/><cs:effectRef idx="0"/><cs:fontRef idx="minor">'
                '<a:schemeClr val="tx1"/></cs:fontRef>')
        return (DECLARATION + '<cs:chartStyle xmlns:cs="http://schemas.microsoft.com/office/drawing/2012/chartStyle" '
                'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" id="%d">' % style_id +
                '<cs:categoryAxis>' + refs + '<cs:spPr><a:noFill/>' + line + '</cs:spPr></cs:categoryAxis>'
                '<cs:chartArea mods="allowNoFillOverride allowNoLineOverride"><cs:lnRef idx="0"/><cs:fillRef idx="0"/>'
                '<cs:effectRef idx="0"/><cs:fontRef idx="minor"><a:schemeClr val="tx1"/></cs:fontRef><cs:spPr>'
                + solid("bg1") + line + '</cs:spPr></cs:chartArea><cs:dataPoint><cs:lnRef idx="0"/>'
                '<cs:fillRef idx="1"><cs:styleClr val="auto"/></cs:fillRef><cs:effectRef idx="0"/>'
                '<cs:fontRef idx="minor"><a:schemeClr val="tx1"/></cs:fontRef><cs:spPr>' + data_point + '</cs:spPr>'
                '</cs:dataPoint><cs:gridlineMajor mods="ignoreCSTransforms">' + refs + '<cs:spPr>' + line +
                '</cs:spPr></cs:gridlineMajor><cs:plotArea mods="allowNoFillOverride allowNoLineOverride">' + refs +
                '</cs:plotArea><cs:valueAxis>' + refs + '<cs:spPr><a:noFill/><a:ln><a:noFill/></a:ln></cs:spPr>'
                '</cs:valueAxis></cs:chartStyle>')

    def categories_of(names):
        return "".join('<c:pt idx="%d"><c:v>%s</c:v></c:pt>' % (i, c) for i, c in enumerate(names))

    def bare_series(index, column, name, names, values, before_cat=""):
        return ('<c:ser><c:idx val="%d"/><c:order val="%d"/><c:tx><c:strRef><c:f>工作表1!$%s$1</c:f><c:strCache>'
                '<c:ptCount val="1"/><c:pt idx="0"><c:v>%s</c:v></c:pt></c:strCache></c:strRef></c:tx>%s<c:cat>'
                '<c:strRef><c:f>工作表1!$A$2:$A$%d</c:f><c:strCache><c:ptCount val="%d"/>%s</c:strCache></c:strRef>'
                '</c:cat><c:val><c:numRef><c:f>工作表1!$%s$2:$%s$%d</c:f><c:numCache><c:formatCode>General'
                '</c:formatCode><c:ptCount val="%d"/>%s</c:numCache></c:numRef></c:val></c:ser>') % (
            index, index, column, name, before_cat, len(names) + 1, len(names), categories_of(names), column, column,
            len(names) + 1, len(values), "".join('<c:pt idx="%d"><c:v>%d</c:v></c:pt>' % (i, v)
                                                 for i, v in enumerate(values)))

    def bare_chart(plot):
        return (DECLARATION + '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
                'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><c:date1904 val="0"/>'
                '<c:lang val="zh-TW"/><c:roundedCorners val="0"/><c:chart><c:autoTitleDeleted val="1"/><c:plotArea>'
                '<c:layout/>' + plot + '</c:plotArea><c:legend><c:legendPos val="b"/><c:overlay val="0"/></c:legend>'
                '<c:plotVisOnly val="1"/><c:dispBlanksAs val="gap"/></c:chart></c:chartSpace>')

    months = ("一月", "二月", "三月")
    column_plot = (
        '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>'
        + bare_series(0, "B", "甲班", months, (12, 18, 9), '<c:invertIfNegative val="0"/>')
        + bare_series(1, "C", "乙班", months, (15, 11, 16), '<c:invertIfNegative val="0"/>')
        + '<c:gapWidth val="219"/><c:overlap val="-27"/><c:axId val="500000001"/><c:axId val="500000002"/>'
        '</c:barChart><c:catAx><c:axId val="500000001"/><c:scaling><c:orientation val="minMax"/></c:scaling>'
        '<c:delete val="0"/><c:axPos val="b"/><c:numFmt formatCode="General" sourceLinked="1"/>'
        '<c:majorTickMark val="none"/><c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/>'
        '<c:crossAx val="500000002"/><c:crosses val="autoZero"/><c:auto val="1"/><c:lblAlgn val="ctr"/>'
        '<c:lblOffset val="100"/><c:noMultiLvlLbl val="0"/></c:catAx><c:valAx><c:axId val="500000002"/><c:scaling>'
        '<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/><c:majorGridlines/>'
        '<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="none"/>'
        '<c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:crossAx val="500000001"/>'
        '<c:crosses val="autoZero"/><c:crossBetween val="between"/></c:valAx>')
    pie_plot = ('<c:pieChart><c:varyColors val="1"/>'
                + bare_series(0, "B", "借書", ("甲班", "乙班", "丙班"), (12, 18, 9))
                + '<c:firstSliceAng val="0"/></c:pieChart>')
    pie_point = solid("phClr") + '<a:ln w="19050"><a:solidFill><a:schemeClr val="lt1"/></a:solidFill></a:ln>'
    for name, plot, style_id, data_point, stem, choices, what in (
            ("theme-chart-default.docx", column_plot, 201, solid("phClr"),
             "下圖是兩班三個月借書的本數，哪一班借得多？", "(1)甲班　(2)乙班　(3)一樣多",
             "a column chart in Word's default style whose two series, gridlines, axes and area have no properties "
             "of their own: the chart's style and colour parts give them, from the theme's accents 1 and 2"),
            ("theme-pie-default.docx", pie_plot, 251, pie_point,
             "下圖是三班借書的本數，哪一班借得最多？", "(1)甲班　(2)乙班　(3)丙班",
             "a pie chart in Word's default style whose series has no properties of its own: its slices vary by "
             "point, each in the next accent that the chart's colour part gives, lined in the theme's light 1")):
        add(name,
            paragraph("5E1A0F01", start + text("QUESTION THEMESTEM " + stem))
            + paragraph("5E1A0F02", chart_frame) + paragraph("5E1A0F03", text(choices)), what,
            extra_rels=[("rId8", "chart", "charts/chart1.xml", False)],
            extra_parts={"word/charts/chart1.xml": bare_chart(plot), "word/charts/colors1.xml": default_colors,
                         "word/charts/style1.xml": default_style(style_id, data_point),
                         "word/charts/_rels/chart1.xml.rels": chart_rels},
            overrides=[("word/charts/chart1.xml",
                        "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"),
                       ("word/charts/colors1.xml", "application/vnd.ms-office.chartcolorstyle+xml"),
                       ("word/charts/style1.xml", "application/vnd.ms-office.chartstyle+xml")])

    # Charts made in Word 2007 (application version 12), whose data labels write only the switches the author turned
    # on: a pie showing its percentages and columns showing their values. Word 2007 takes a switch left out as off;
    # other readers take it so only in a document whose application properties name Office 2007.
    app = (DECLARATION + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
           'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"><Template>Normal.dotm'
           '</Template><TotalTime>3</TotalTime><Pages>1</Pages><Words>20</Words><Characters>120</Characters>'
           '<Application>Microsoft Office Word</Application><DocSecurity>0</DocSecurity><Lines>1</Lines>'
           '<Paragraphs>1</Paragraphs><ScaleCrop>false</ScaleCrop><Company></Company><LinksUpToDate>false'
           '</LinksUpToDate><CharactersWithSpaces>139</CharactersWithSpaces><SharedDoc>false</SharedDoc>'
           '<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>')

    def word2007_chart(plot):
        return (DECLARATION + '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
                'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><c:lang val="zh-TW"/>'
                '<c:style val="2"/><c:chart><c:plotArea><c:layout/>' + plot + '</c:plotArea><c:legend><c:legendPos '
                'val="r"/><c:layout/></c:legend><c:plotVisOnly val="1"/></c:chart><c:txPr><a:bodyPr/><a:lstStyle/>'
                '<a:p><a:pPr><a:defRPr sz="1800"/></a:pPr><a:endParaRPr lang="zh-TW"/></a:p></c:txPr>'
                '</c:chartSpace>')

    percent = '<c:dLbls><c:showPercent val="1"/></c:dLbls>'
    value = '<c:dLbls><c:showVal val="1"/></c:dLbls>'
    pie2007 = ('<c:pieChart><c:varyColors val="1"/>'
               + bare_series(0, "B", "PIESERIES", ("PIEA", "PIEB", "PIEC"), (1370, 1580, 1290), percent)
               + percent + '<c:firstSliceAng val="0"/></c:pieChart>')
    column2007 = (
        '<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>'
        + bare_series(0, "B", "COLSERIESA", ("COLX", "COLY"), (1234, 2345), '<c:invertIfNegative val="0"/>' + value)
        + bare_series(1, "C", "COLSERIESB", ("COLX", "COLY"), (3456, 1567), '<c:invertIfNegative val="0"/>' + value)
        + value + '<c:axId val="600000001"/><c:axId val="600000002"/></c:barChart><c:catAx><c:axId val="600000001"/>'
        '<c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="b"/>'
        '<c:tickLblPos val="nextTo"/>'
        '<c:crossAx val="600000002"/><c:crosses val="autoZero"/><c:auto val="1"/><c:lblAlgn val="ctr"/>'
        '<c:lblOffset val="100"/></c:catAx><c:valAx><c:axId val="600000002"/><c:scaling><c:orientation '
        'val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/><c:majorGridlines/><c:numFmt '
        'formatCode="General" '
        'sourceLinked="1"/><c:tickLblPos val="nextTo"/><c:crossAx val="600000001"/><c:crosses val="autoZero"/>'
        '<c:crossBetween val="between"/></c:valAx>')
    package_rels = relationships([("rId1", "officeDocument", "word/document.xml", False),
                                  ("rId2", "extended-properties", "docProps/app.xml", False)])
    for name, plot, stem, choices, what in (
            ("chart-word2007-pie.docx", pie2007, "下圖是三班借書的本數，哪一班借得最多？", "(1)甲班　(2)乙班　(3)丙班",
             "a pie chart made in Word 2007 showing each slice's percentage, its data labels writing that switch "
             "alone"),
            ("chart-word2007-column.docx", column2007, "下圖是兩班借書的本數，哪一班借得多？", "(1)甲班　(2)乙班",
             "a column chart made in Word 2007 showing each column's value, its data labels writing that switch "
             "alone")):
        add(name,
            paragraph("5E1A0F01", start + text("QUESTION CHARTSTEM " + stem))
            + paragraph("5E1A0F02", chart_frame) + paragraph("5E1A0F03", text(choices)), what,
            extra_rels=[("rId8", "chart", "charts/chart1.xml", False)],
            extra_parts={"word/charts/chart1.xml": word2007_chart(plot), "docProps/app.xml": app,
                         "_rels/.rels": package_rels},
            overrides=[("word/charts/chart1.xml",
                        "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"),
                       ("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml")])

    # The column chart in Word's default style saved as a Strict document: every namespace and relationship type of
    # the document, its theme, its chart and the chart's style and colour parts under purl.oclc.org. Its percentages
    # stay thousandths of a percent, as Word writes them even in Strict files (Strict's own spelling, "75%", is read
    # as well and is tested where parts are made transitional). Its theme is Word 2013's, accent 1 blue, so that its
    # bars cannot be taken for the other charts' on a paper.
    def strict(data):
        xml = data.decode("utf-8")
        for transitional, purl in (("wordprocessingml/2006/main", "wordprocessingml/main"),
                                   ("officeDocument/2006/relationships", "officeDocument/relationships"),
                                   ("drawingml/2006/wordprocessingDrawing", "drawingml/wordprocessingDrawing"),
                                   ("drawingml/2006/picture", "drawingml/picture"),
                                   ("drawingml/2006/chart", "drawingml/chart"), ("drawingml/2006/main", "drawingml/main")):
            xml = xml.replace("http://schemas.openxmlformats.org/" + transitional, "http://purl.oclc.org/ooxml/" + purl)
        return xml.replace("<w:document ", '<w:document w:conformance="strict" ', 1).replace(
            '<a:accent1><a:srgbClr val="C0504D"/>', '<a:accent1><a:srgbClr val="4472C4"/>')

    default_column = zipfile.ZipFile(io.BytesIO(files[-4][1]))
    files.append(("theme-chart-strict.docx", zip_bytes(
        [(info.filename, strict(default_column.read(info)) if info.filename.endswith((".xml", ".rels"))
          and info.filename != "[Content_Types].xml" else default_column.read(info))
         for info in default_column.infolist()]), "opens",
        "the column chart in Word's default style saved as a Strict document, its namespaces and relationship types "
        "under purl.oclc.org, its theme's accent 1 Word 2013's blue"))

    # A pie chart as Word 2007 writes it: no colour or style parts, a title that gives no text of its own (Word shows
    # the series' name), data labels that switch on the percentages alone and leave the other switches out, and the
    # application's properties naming Word 2007.
    word2007_pie = bare_chart(
        '<c:pieChart><c:varyColors val="1"/>'
        + bare_series(0, "B", "人數", ("90-100", "80-89", "70-79", "60-69"), (8, 30, 25, 10),
                      '<c:dLbls><c:showPercent val="1"/></c:dLbls>')
        + '<c:firstSliceAng val="0"/></c:pieChart>').replace(
        '<c:roundedCorners val="0"/><c:chart><c:autoTitleDeleted val="1"/>',
        '<c:style val="2"/><c:chart><c:title><c:layout/></c:title>').replace(
        '<c:legendPos val="b"/><c:overlay val="0"/>', '<c:legendPos val="r"/><c:layout/>')
    app = (DECLARATION + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
           'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"><Template>Normal.dotm'
           '</Template><TotalTime>0</TotalTime><Pages>1</Pages><Application>Microsoft Office Word</Application>'
           '<DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop><Company></Company><LinksUpToDate>false'
           '</LinksUpToDate><SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000'
           '</AppVersion></Properties>')
    add("theme-pie-word2007.docx",
        paragraph("5E1A0F01", start + text("QUESTION PIESTEM 下圖是全班成績的分布，哪一段的人最多？"))
        + paragraph("5E1A0F02", chart_frame) + paragraph("5E1A0F03", text("(1)90-100　(2)80-89　(3)70-79")),
        "a pie chart as Word 2007 writes it: a title without text of its own over its one series, data labels "
        "switching on the percentages and leaving the other switches out, no colour or style parts, and "
        "docProps/app.xml naming Word 12.0000",
        extra_rels=[("rId8", "chart", "charts/chart1.xml", False)],
        extra_parts={"word/charts/chart1.xml": word2007_pie, "docProps/app.xml": app,
                     "_rels/.rels": relationships([
                         ("rId1", "officeDocument", "word/document.xml", False),
                         ("rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                          "extended-properties", "docProps/app.xml", False)])},
        overrides=[("word/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"),
                   ("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml")])

    # The column chart in Word's default style at the size Word inserts a chart (15.24 by 8.89 centimetres, as wide
    # as a page's text), with its title; its months named in Latin letters, so that a paper's other words cannot be
    # taken for them.
    wide_chart = chart.replace('<c:autoTitleDeleted val="1"/>', (
        '<c:title><c:tx><c:rich><a:bodyPr rot="0" spcFirstLastPara="1" vertOverflow="ellipsis" vert="horz" '
        'wrap="square" anchor="ctr" anchorCtr="1"/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="1400" b="0" i="0" '
        'u="none" strike="noStrike" kern="1200" spc="0" baseline="0">' + solid("tx1", grey) + '<a:latin '
        'typeface="+mn-lt"/><a:ea typeface="+mn-ea"/><a:cs typeface="+mn-cs"/></a:defRPr></a:pPr><a:r>'
        '<a:rPr lang="en-US"/><a:t>WIDETITLE</a:t></a:r></a:p></c:rich></c:tx><c:overlay val="0"/></c:title>'
        '<c:autoTitleDeleted val="0"/>'))
    for month, word in (("一月", "WIDEJAN"), ("二月", "WIDEFEB"), ("三月", "WIDEMAR")):
        wide_chart = wide_chart.replace("<c:v>%s</c:v>" % month, "<c:v>%s</c:v>" % word)
    add("theme-chart-wide.docx",
        paragraph("5E1A0F01", start + text("QUESTION WIDESTEM 下圖是兩班三個月借書的本數，哪一班借得多？"))
        + paragraph("5E1A0F02", chart_frame.replace('cx="3200400" cy="1828800"', 'cx="5486400" cy="3200400"'))
        + paragraph("5E1A0F03", text("(1)甲班　(2)乙班　(3)一樣多")),
        "the column chart in Word's default style, 432 by 252 points as Word inserts a chart, with a title of 14 "
        "points, its legend and axes' labels of 9",
        extra_rels=[("rId8", "chart", "charts/chart1.xml", False)],
        extra_parts={"word/charts/chart1.xml": wide_chart, "word/charts/colors1.xml": chart_colors,
                     "word/charts/style1.xml": chart_style, "word/charts/_rels/chart1.xml.rels": chart_rels},
        overrides=[("word/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"),
                   ("word/charts/colors1.xml", "application/vnd.ms-office.chartcolorstyle+xml"),
                   ("word/charts/style1.xml", "application/vnd.ms-office.chartstyle+xml")])

    # Themes that hostile or broken writers leave: fill and line styles holding shapes whose own styles name them
    # back (an entry itself, two entries each other, twelve entries four times the next), and picture fills of the
    # theme's own relationships (one the theme has, one it lacks). Each question holds boxes styled by them.
    def styled_box(word, fill, line, doc_pr):
        shape = ('<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2743200" cy="457200"/>'
                 '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr>' + shape_style(fill, line)
                 + box_text(word) + body_pr % "ctr" + '</wps:wsp>')
        return (inline_shape(doc_pr, "矩形 %d" % doc_pr, 2743200, 457200, shape)
                + fallback(1, "width:216pt;height:36pt;v-text-anchor:middle", text(word + " 提示：先算個位，再算十位。"),
                           'fillcolor="#c0504d [3204]" strokecolor="#602826 [1604]" strokeweight="1pt"'))

    def shape_style(fill, line):
        return ('<wps:style><a:lnRef idx="%d"><a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr>'
                '</a:lnRef><a:fillRef idx="%d"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0">'
                '<a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/>'
                '</a:fontRef></wps:style>') % (line, fill)

    def naming_back(fill, line=0):
        return '<wps:wsp><wps:cNvSpPr/><wps:spPr/>' + shape_style(fill, line) + '<wps:bodyPr/></wps:wsp>'

    def solid_holding(shapes):
        return '<a:solidFill><a:schemeClr val="phClr"/>' + shapes + '</a:solidFill>'

    def with_styles(fills=None, lines=None):
        changed = theme.replace('<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"',
                                '<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"', 1)
        if fills is not None:
            changed = re.sub("<a:fillStyleLst>.*</a:fillStyleLst>", "<a:fillStyleLst>" + fills + "</a:fillStyleLst>",
                             changed)
        if lines is not None:
            changed = re.sub("<a:lnStyleLst>.*</a:lnStyleLst>", "<a:lnStyleLst>" + lines + "</a:lnStyleLst>", changed)
        return changed

    plain_line = '<a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
    hostile = [
        ("theme-loop-self.docx", "THEMESELF", with_styles(
            fills=solid_holding(naming_back(1)) + solid("phClr") + solid("phClr"),
            lines=plain_line + '<a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
            + naming_back(1, 2) + '</a:ln>' + plain_line), {},
         "a theme whose first fill and second line each hold a shape styled by themselves"),
        ("theme-loop-pair.docx", "THEMEPAIR", with_styles(
            fills=solid_holding(naming_back(2)) + solid_holding(naming_back(1)) + solid("phClr")), {},
         "a theme whose first two fills each hold a shape styled by the other"),
        ("theme-loop-fan.docx", "THEMEFAN", with_styles(
            fills="".join(solid_holding(naming_back(n + 1) * 4 if n < 12 else "") for n in range(1, 13))), {},
         "a theme of twelve fills, each holding four shapes styled by the next"),
        ("theme-picture-fill.docx", "THEMEPICTURE", with_styles(
            fills='<a:blipFill rotWithShape="1"><a:blip r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch>'
            '</a:blipFill><a:blipFill><a:blip r:embed="rId42"/><a:tile tx="0" ty="0" sx="100000" sy="100000" '
            'flip="none" algn="tl"/></a:blipFill>' + solid("phClr")),
         {"word/theme/_rels/theme1.xml.rels": relationships([("rId1", "image", "../media/image2.png", False)]),
          "word/media/image2.png": png_1x1()},
         "a theme whose first two fills are pictures: one of the theme's own relationship rId1 (the document's "
         "styles go by that id), one of an id the theme lacks"),
    ]
    for name, word, hostile_theme, parts, what in hostile:
        boxes = styled_box(word, 1, 2, 4) + (styled_box("THEMEMISSING", 2, 2, 5) if "picture" in name else "")
        add(name,
            paragraph("5E1A0F01", start + text("QUESTION THEMESTEM 一盒蛋有 10 顆，4 盒共有幾顆？"))
            + paragraph("5E1A0F02", boxes) + paragraph("5E1A0F03", text("(1)14 顆　(2)40 顆　(3)6 顆")),
            "a question holding boxes styled by " + what, extra_parts=dict({"word/theme/theme1.xml": hostile_theme},
                                                                               **parts))
    return files


def vertical_cases():
    """Questions whose content a vertical paper must print in the question's place, as Word writes them: a table, a
    table without grid widths, a footnote in a table cell, a VML text box, a DrawingML text box, a group of two text
    boxes and an equation: (file name, bytes, outcome, what it holds). Each stem begins with a word of its own and
    every word of the content is one of its own, in Latin letters and digits, so that a printed paper shows where
    each lands."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')

    grid_borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                           for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    # Word's own definitions of its default table style and of "Table Grid", the style it gives each table it
    # inserts.
    table_styles = STYLES.replace("</w:styles>", (
        '<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>'
        '<w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/>'
        '<w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" '
        'w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>'
        '<w:style w:type="table" w:styleId="TableGrid"><w:name w:val="Table Grid"/><w:basedOn w:val="TableNormal"/>'
        '<w:uiPriority w:val="39"/><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:tblPr>'
        '<w:tblBorders>' + grid_borders + '</w:tblBorders></w:tblPr></w:style></w:styles>'))

    def add(name, question, what, **parts):
        parts.setdefault("word/styles.xml", table_styles)
        body = question + (
            '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
            '</w:p><w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
            '</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        files.append((name, zip_bytes(package(**{"word/document.xml": xml}, **parts)), "opens", what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def paragraph(content, properties=""):
        return "<w:p>" + ("<w:pPr>" + properties + "</w:pPr>" if properties else "") + content + "</w:p>"

    def table(rows, width):
        """Word's table in its style "Table Grid", every column `width` twips (0: no widths, as Word writes a table
        pasted from a web page), a cell's content a paragraph's runs, or (its properties, its content)."""
        columns = len(rows[0])
        grid = "".join('<w:gridCol w:w="%d"/>' % width if width else "<w:gridCol/>" for _ in range(columns))
        cell_width = '<w:tcW w:w="%d" w:type="dxa"/>' % width if width else '<w:tcW w:w="0" w:type="auto"/>'
        out = ('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/>'
               '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" '
               'w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr><w:tblGrid>' + grid + "</w:tblGrid>")
        for row in rows:
            out += "<w:tr>"
            for content in row:
                own, content = content if isinstance(content, tuple) else ("", content)
                body = content if content.startswith("<w:tbl>") else paragraph(content)
                out += "<w:tc><w:tcPr>" + cell_width + own + "</w:tcPr>" + body + "</w:tc>"
            out += "</w:tr>"
        return out + "</w:tbl>"

    add("vertical-table.docx",
        paragraph(start + text("QUESTION VSTEMTABLE 下表是四個班的人數，哪一班最多？"))
        + table([[text("CLASS%s" % c) for c in "ABCD"]] + [[text("N%d%d" % (r, c)) for c in range(4)]
                                                          for r in range(1, 6)], 1800)
        + paragraph(text("(1)甲班　(2)乙班　(3)丙班")),
        "a question with a table of four columns and six rows of numbers, with its grid widths")
    add("vertical-table-nogrid.docx",
        paragraph(start + text("QUESTION VSTEMGRID 看表回答問題。"))
        + table([[text("GRIDAONE"), text("GRIDBONE")], [text("GRIDATWO"), text("GRIDBTWO")]], 0)
        + paragraph(text("(1)GRIDCHOICE")),
        "a question with a table of two columns whose grid and cells give no widths")
    add("vertical-grid-style.docx",
        paragraph(start + text("QUESTION VSTEMSTYLE 數一數，哪一格最大？"))
        + table([[text("GS%d%d" % (r, c)) for c in range(1, 4)] for r in range(1, 4)], 1400)
        + paragraph(text("(1)STYLECHOICE")),
        "a question with a table of three rows and three columns in Word's style Table Grid")
    add("vertical-merged.docx",
        paragraph(start + text("QUESTION VSTEMMERGE 看表回答。"))
        + table([[('<w:gridSpan w:val="2"/>', text("MSPAN")), ('<w:vMerge w:val="restart"/>', text("MTOP"))],
                 [text("MATWO"), text("MBTWO"), ("<w:vMerge/>", "")],
                 [text("MATHREE"), text("MBTHREE"), text("MCTHREE")]], 1400)
        .replace('<w:tcW w:w="1400" w:type="dxa"/><w:gridSpan', '<w:tcW w:w="2800" w:type="dxa"/><w:gridSpan')
        + paragraph(text("(1)MERGECHOICE")),
        "a question with a Table Grid table of three rows whose cells are merged across (gridSpan) and down "
        "(vMerge)")
    add("vertical-long-table.docx",
        paragraph(start + text("QUESTION VSTEMLONG 下表是六十天的記錄，哪一天最多？"))
        + table([[text("LONGDAY"), text("LONGCOUNT"), text("LONGNOTE")]]
                + [[text("LD%02d" % r), text("LC%02d" % r), text("LN%02d" % r)] for r in range(1, 60)], 2400)
        + paragraph(text("(1)LONGCHOICE")),
        "a question with a Table Grid table of 60 rows, longer than a vertical paper's page is wide")
    add("vertical-grid-before-huge.docx",
        paragraph(start + text("QUESTION VSTEMBEFORE 看表回答。"))
        + table([[text("GBA1"), text("GBB1"), text("GBC1")], [text("GBB2"), text("GBC2")]], 1400).replace(
            "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"1400\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t xml:space=\"preserve\">"
            "GBB2", "<w:tr><w:trPr><w:gridBefore w:val=\"2147483647\"/><w:wBefore w:w=\"1400\" w:type=\"dxa\"/>"
            "</w:trPr><w:tc><w:tcPr><w:tcW w:w=\"1400\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>"
            "<w:t xml:space=\"preserve\">GBB2")
        + paragraph(text("(1)BEFORECHOICE")),
        "a question with a Table Grid table whose second row leaves out 2^31-1 grid columns before its cells "
        "(w:gridBefore)")
    add("vertical-nested.docx",
        paragraph(start + text("QUESTION VSTEMNEST 看表回答。"))
        + table([[text("OUTA"), text("OUTB")],
                 [text("OUTC"), table([[text("INA"), text("INB")], [text("INC"), text("IND")]], 900)
                  + paragraph("")]], 2000)
        + paragraph(text("(1)NESTCHOICE")),
        "a question with a Table Grid table holding a Table Grid table in a cell")

    def gridless(grid, cell_width, row_words):
        """A Table Grid table of three columns without grid widths: `grid` stands for w:tblGrid (or nothing), each
        cell's width is `cell_width`."""
        out = ('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/></w:tblPr>' + grid)
        for words in row_words:
            out += "<w:tr>" + "".join("<w:tc><w:tcPr>" + cell_width + "</w:tcPr>" + paragraph(text(w)) + "</w:tc>"
                                      for w in words) + "</w:tr>"
        return out + "</w:tbl>"

    add("vertical-gridless.docx",
        paragraph(start + text("QUESTION VSTEMGRIDLESS 看表回答。"))
        + gridless("", '<w:tcW w:w="0" w:type="auto"/>', [["NGA1", "NGB1", "NGC1"], ["NGA2", "NGB2", "NGC2"]])
        + paragraph(text("EMPTYGRID"))
        + gridless("<w:tblGrid/>", '<w:tcW w:w="0" w:type="auto"/>', [["EGA1", "EGB1", "EGC1"], ["EGA2", "EGB2", "EGC2"]])
        + paragraph(text("PERCENT"))
        + gridless("<w:tblGrid><w:gridCol/><w:gridCol/><w:gridCol/></w:tblGrid>", '<w:tcW w:w="1666" w:type="pct"/>',
                   [["PCA1", "PCB1", "PCC1"], ["PCA2", "PCB2", "PCC2"]])
        + paragraph(text("(1)GRIDLESSCHOICE")),
        "a question with three tables of three columns without grid widths: one without a grid, one with an empty "
        "grid, one whose cells are sized in percent")
    notes = (DECLARATION + "<w:footnotes " + NAMESPACES + '><w:footnote w:type="separator" w:id="-1"><w:p><w:r>'
             '<w:separator/></w:r></w:p></w:footnote><w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r>'
             '<w:continuationSeparator/></w:r></w:p></w:footnote><w:footnote w:id="1"><w:p><w:pPr>'
             '<w:pStyle w:val="a"/></w:pPr><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteRef/>'
             '</w:r><w:r><w:t xml:space="preserve"> CELLNOTE 單位是公分。</w:t></w:r></w:p></w:footnote>'
             "</w:footnotes>")
    add("vertical-footnote-cell.docx",
        paragraph(start + text("QUESTION VSTEMNOTE 量一量，哪一條最長？"))
        + table([[text("LINEA"), text("LINEB")],
                 [text("LEN12") + '<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference '
                  'w:id="1"/></w:r>', text("LEN15")]], 2000)
        + paragraph(text("(1)NOTECHOICE")),
        "a question with a table whose cell holds a footnote",
        CT=content_types().replace("</Types>", '<Override PartName="/word/footnotes.xml" ContentType="application/'
                                   'vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"/></Types>'),
        **{"word/_rels/document.xml.rels": main_rels(extra=[("rId9", "footnotes", "footnotes.xml", False)]),
           "word/footnotes.xml": notes})

    def box_paragraph(word):
        return '<w:p><w:r><w:t xml:space="preserve">%s 先算個位。</w:t></w:r></w:p>' % word

    add("vertical-vml-box.docx",
        paragraph(start + text("QUESTION VSTEMVML 45 比 38 多多少？"))
        + paragraph('<w:r><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                    'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
                    'o:connecttype="rect"/></v:shapetype><v:shape id="_x0000_s1027" type="#_x0000_t202" '
                    'style="position:absolute;margin-left:20pt;margin-top:5pt;width:160pt;height:40pt;'
                    'z-index:251660288;mso-position-horizontal-relative:text;mso-position-vertical-relative:text">'
                    '<v:textbox><w:txbxContent>' + box_paragraph("VMLBOX") + '</w:txbxContent></v:textbox>'
                    '<w10:wrap type="square"/></v:shape></w:pict></w:r>')
        + paragraph(text("(1)VMLCHOICE")),
        "a question with a VML text box placed against its paragraph, as Word writes it in compatibility mode")

    def shape(ident, word, x, y, cx, cy):
        """A text box of a group, at (x, y) in the group, `cx` by `cy` EMU."""
        return ('<wps:wsp><wps:cNvPr id="%d" name="文字方塊 %d"/><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm>'
                '<a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
                '</a:prstGeom><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:ln w="6350"><a:solidFill>'
                '<a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr><wps:txbx><w:txbxContent>%s'
                '</w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" lIns="91440" '
                'tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0"><a:noAutofit/></wps:bodyPr>'
                "</wps:wsp>") % (ident, ident, x, y, cx, cy, box_paragraph(word))

    def anchor(graphic_uri, inner, cx, cy, doc_pr, fallback=""):
        """Word 2016's anchor of a shape, in its paragraph, `cx` by `cy` EMU, wrapped square, with its VML
        `fallback` (a w:pict's content) if given."""
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                '<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
                'relativeHeight="251659264" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
                '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>254000'
                '</wp:posOffset></wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>63500'
                '</wp:posOffset></wp:positionV><wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/>'
                '<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="%d" name="物件 %d"/><wp:cNvGraphicFramePr/>'
                '<a:graphic><a:graphicData uri="%s">%s</a:graphicData></a:graphic></wp:anchor></w:drawing>'
                '</mc:Choice>%s</mc:AlternateContent></w:r>') % (
            cx, cy, doc_pr, doc_pr, graphic_uri, inner,
            "<mc:Fallback><w:pict>" + fallback + "</w:pict></mc:Fallback>" if fallback else "")

    add("vertical-drawing-box.docx",
        paragraph(start + text("QUESTION VSTEMDML 一盒蛋有 10 顆，4 盒共有幾顆？"))
        + paragraph(anchor("http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
                           shape(1, "DMLBOX", 0, 0, 2032000, 508000).replace(
                               '<wps:cNvPr id="1" name="文字方塊 1"/>', ""), 2032000, 508000, 1))
        + paragraph(text("(1)DMLCHOICE")),
        "a question with a DrawingML text box anchored to its column and paragraph, 160 by 40 points")
    add("vertical-group.docx",
        paragraph(start + text("QUESTION VSTEMGROUP 兩個提示，選出正確的算式。"))
        + paragraph(anchor("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup",
                           '<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/>'
                           '<a:ext cx="2540000" cy="1270000"/><a:chOff x="0" y="0"/><a:chExt cx="2540000" '
                           'cy="1270000"/></a:xfrm></wpg:grpSpPr>' + shape(2, "GROUPONE", 0, 0, 2540000, 508000)
                           + shape(3, "GROUPTWO", 0, 762000, 2540000, 508000) + "</wpg:wgp>",
                           2540000, 1270000, 4))
        + paragraph(text("(1)GROUPCHOICE")),
        "a question with a group of two text boxes anchored to its column and paragraph, 200 by 100 points")
    # Word's text box holding a table: the box filled and outlined from the theme, its text (a line, the table and
    # the paragraph Word keeps after a table) in the DrawingML shape and again in its VML fallback.
    boxed = (box_paragraph("BOXTABHEAD") + table([[text("TBA1"), text("TBB1")], [text("TBA2"), text("TBB2")]], 1200)
             + "<w:p/>")
    add("vertical-box-table.docx",
        paragraph(start + text("QUESTION VSTEMBOXTAB 看表回答，哪一格是甲？")
                  + anchor("http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
                           '<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext '
                           'cx="2286000" cy="685800"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
                           '<a:solidFill><a:schemeClr val="lt1"/></a:solidFill><a:ln w="6350"><a:solidFill>'
                           '<a:prstClr val="black"/></a:solidFill></a:ln></wps:spPr><wps:style><a:lnRef idx="0">'
                           '<a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/>'
                           '</a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef '
                           'idx="minor"><a:schemeClr val="dk1"/></a:fontRef></wps:style><wps:txbx><w:txbxContent>'
                           + boxed + '</w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" '
                           'lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0">'
                           '<a:noAutofit/></wps:bodyPr></wps:wsp>', 2286000, 685800, 5,
                           '<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                           'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path '
                           'gradientshapeok="t" o:connecttype="rect"/></v:shapetype><v:shape id="文字方塊 5" '
                           'o:spid="_x0000_s1030" type="#_x0000_t202" style="position:absolute;margin-left:20pt;'
                           'margin-top:5pt;width:180pt;height:54pt;z-index:251661312;visibility:visible;'
                           'mso-wrap-style:square;mso-position-horizontal:absolute;'
                           'mso-position-horizontal-relative:text;mso-position-vertical:absolute;'
                           'mso-position-vertical-relative:text" fillcolor="white [3201]" strokeweight=".5pt">'
                           '<v:textbox><w:txbxContent>' + boxed + '</w:txbxContent></v:textbox>'
                           '<w10:wrap type="square"/></v:shape>'))
        + paragraph(text("(1)BOXTABCHOICE 甲　(2)乙")),
        "a question whose stem holds a text box anchored to its column and paragraph, 180 by 54 points, holding a line "
        "and a Table Grid table of two rows and two columns, with its VML fallback")
    # The same box, 374.4 by 90 points, around a table of four columns of 90 points: wider than a column of the
    # two-column papers, whose box and table narrow together.
    wide = (box_paragraph("WIDEBOXHEAD") + table([[text("K%s%d" % (c, r)) for c in "ABCD"] for r in range(1, 4)], 1800)
            + "<w:p/>")
    add("vertical-box-wide-table.docx",
        paragraph(start + text("QUESTION VSTEMWIDEBOX 看表回答，哪一格最大？")
                  + anchor("http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
                           '<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext '
                           'cx="4754880" cy="1143000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
                           '<a:solidFill><a:schemeClr val="lt1"/></a:solidFill><a:ln w="6350"><a:solidFill>'
                           '<a:prstClr val="black"/></a:solidFill></a:ln></wps:spPr><wps:style><a:lnRef idx="0">'
                           '<a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/>'
                           '</a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef '
                           'idx="minor"><a:schemeClr val="dk1"/></a:fontRef></wps:style><wps:txbx><w:txbxContent>'
                           + wide + '</w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" '
                           'lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0">'
                           '<a:noAutofit/></wps:bodyPr></wps:wsp>', 4754880, 1143000, 6,
                           '<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                           'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path '
                           'gradientshapeok="t" o:connecttype="rect"/></v:shapetype><v:shape id="文字方塊 6" '
                           'o:spid="_x0000_s1031" type="#_x0000_t202" style="position:absolute;margin-left:20pt;'
                           'margin-top:5pt;width:374.4pt;height:90pt;z-index:251662336;visibility:visible;'
                           'mso-wrap-style:square;mso-position-horizontal:absolute;'
                           'mso-position-horizontal-relative:text;mso-position-vertical:absolute;'
                           'mso-position-vertical-relative:text" fillcolor="white [3201]" strokeweight=".5pt">'
                           '<v:textbox><w:txbxContent>' + wide + '</w:txbxContent></v:textbox>'
                           '<w10:wrap type="square"/></v:shape>'))
        + paragraph(text("(1)WIDEBOXCHOICE 甲　(2)乙")),
        "a question whose stem holds a text box anchored to its column and paragraph, 374.4 by 90 points, holding a "
        "line and a Table Grid table of three rows and four columns of 90 points, with its VML fallback")
    add("vertical-equation.docx",
        paragraph(start + text("QUESTION VSTEMEQ 算算看："))
        + paragraph('<m:oMathPara><m:oMath><m:f><m:num><m:r><m:t>36</m:t></m:r></m:num><m:den><m:r><m:t>4</m:t>'
                    '</m:r></m:den></m:f><m:r><m:t>+</m:t></m:r><m:r><m:t>25</m:t></m:r><m:r><m:t>=</m:t></m:r>'
                    '<m:r><m:t>?</m:t></m:r></m:oMath></m:oMathPara>')
        + paragraph(text("(1)EQCHOICE")),
        "a question with an equation of its own paragraph, a fraction and a sum, as Word's equation editor writes "
        "it")

    def shaped(grid, rows, table_pr=""):
        """A "Table Grid" table of auto width, its grid widths (twips) `grid`, each row (its w:trPr content, its
        cells' content: the runs of a paragraph, or the paragraphs), `table_pr` after its style."""
        out = ('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/>' + table_pr + '<w:tblW w:w="0" w:type="auto"/>'
               '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" '
               'w:noHBand="0" w:noVBand="1"/></w:tblPr><w:tblGrid>'
               + "".join('<w:gridCol w:w="%d"/>' % w for w in grid) + "</w:tblGrid>")
        for row_pr, cells in rows:
            out += "<w:tr>" + ("<w:trPr>" + row_pr + "</w:trPr>" if row_pr else "")
            for width, body in zip(grid, cells):
                out += ('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>' % width
                        + (body if body.startswith("<w:p>") else paragraph(body)) + "</w:tc>")
            out += "</w:tr>"
        return out + "</w:tbl>"

    def rows_of(prefix, count, columns, row_pr=""):
        return [(row_pr, [text("%s%s%02d" % (prefix, "ABCDEFGH"[c], r)) for c in range(columns)])
                for r in range(1, count + 1)]

    def kind(name, word, table_xml, what):
        add("vertical-%s.docx" % name,
            paragraph(start + text("QUESTION VSTEM%s 看表回答。" % word)) + table_xml
            + paragraph(text("(1)%sCHOICE" % word)), what)

    kind("floating-table", "FLOAT",
         shaped([2400, 2400, 2400], rows_of("FT", 40, 3),
                '<w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" w:horzAnchor="margin" '
                'w:tblpY="120"/><w:tblOverlap w:val="never"/>'),
         "a question with a floating Table Grid table of 40 rows (w:tblpPr) that may not overlap another")
    kind("header-rows", "HEAD",
         shaped([2400, 2400, 2400], [("<w:tblHeader/>", [text("HDA"), text("HDB"), text("HDC")])]
                + rows_of("HR", 50, 3)),
         "a question with a Table Grid table of 51 rows whose first row repeats on each page (w:tblHeader)")
    kind("cant-split", "CANT",
         shaped([3000, 3000], [("<w:cantSplit/>", ["".join(paragraph(text("CSA%02d" % i)) for i in range(1, 41)),
                                                   text("CSB01")])] + rows_of("CR", 3, 2, "<w:cantSplit/>")),
         "a question with a Table Grid table whose rows may not split (w:cantSplit), the first holding 40 "
         "paragraphs in a cell")
    kind("long-cell", "CELL",
         shaped([3000, 3000], [("", ["".join(paragraph(text("LCA%02d" % i)) for i in range(1, 61)), text("LCB01")])]
                + rows_of("LR", 3, 2)),
         "a question with a Table Grid table whose first row's cell holds 60 paragraphs")
    kind("exact-rows", "EXACT",
         shaped([2400, 2400], [('<w:trHeight w:val="16000" w:hRule="exact"/>', [text("EXA01"), text("EXB01")]),
                               ('<w:trHeight w:val="16000"/>', [text("EXA02"), text("EXB02")])]
                + rows_of("ER", 3, 2, '<w:trHeight w:val="400" w:hRule="exact"/>')),
         "a question with a Table Grid table whose rows are 800 points high, exactly and at least, then 20 points "
         "exactly")
    # Word's own definition of its style "Grid Table 4 - Accent 1" (a header row in white bold on accent 1, rows
    # banded in its lightest tint, the first and last column bold), its colours as Word writes them: the theme's
    # colour and the value it resolved to in Word's Office theme.
    def accent(tint=""):
        return 'w:color="%s" w:themeColor="accent1"%s' % ("8EAADB" if tint else "4472C4",
                                                         ' w:themeTint="%s"' % tint if tint else "")
    band = ('<w:tblPr/><w:tcPr><w:shd w:val="clear" w:color="auto" w:fill="D9E2F3" w:themeFill="accent1" '
            'w:themeFillTint="33"/></w:tcPr>')
    grid_table4 = table_styles.replace("</w:styles>", (
        '<w:style w:type="table" w:styleId="GridTable4-Accent1"><w:name w:val="Grid Table 4 Accent 1"/>'
        '<w:basedOn w:val="TableNormal"/><w:uiPriority w:val="49"/><w:pPr><w:spacing w:after="0" w:line="240" '
        'w:lineRule="auto"/></w:pPr><w:tblPr><w:tblStyleRowBandSize w:val="1"/><w:tblStyleColBandSize w:val="1"/>'
        '<w:tblBorders>' + "".join('<w:%s w:val="single" w:sz="4" w:space="0" %s/>' % (side, accent("99"))
                                   for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
        + '</w:tblBorders></w:tblPr><w:tblStylePr w:type="firstRow"><w:rPr><w:b/><w:bCs/><w:color w:val="FFFFFF" '
        'w:themeColor="background1"/></w:rPr><w:tblPr/><w:tcPr><w:tcBorders>'
        + "".join('<w:%s w:val="single" w:sz="4" w:space="0" %s/>' % (side, accent())
                  for side in ("top", "left", "bottom", "right"))
        + '<w:insideH w:val="nil"/><w:insideV w:val="nil"/></w:tcBorders><w:shd w:val="clear" w:color="auto" '
        'w:fill="4472C4" w:themeFill="accent1"/></w:tcPr></w:tblStylePr><w:tblStylePr w:type="lastRow"><w:rPr><w:b/>'
        '<w:bCs/></w:rPr><w:tblPr/><w:tcPr><w:tcBorders><w:top w:val="double" w:sz="4" w:space="0" ' + accent()
        + '/></w:tcBorders></w:tcPr></w:tblStylePr><w:tblStylePr w:type="firstCol"><w:rPr><w:b/><w:bCs/></w:rPr>'
        '</w:tblStylePr><w:tblStylePr w:type="lastCol"><w:rPr><w:b/><w:bCs/></w:rPr></w:tblStylePr>'
        '<w:tblStylePr w:type="band1Vert">' + band + '</w:tblStylePr><w:tblStylePr w:type="band1Horz">' + band
        + '</w:tblStylePr></w:style></w:styles>'))
    # Word's Office theme, whose accent 1 the style's colours were resolved from.
    themed = zipfile.ZipFile(io.BytesIO(dict((n, d) for n, d, _, _ in theme_cases())["theme-text-box.docx"]))
    settings_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"
    add("vertical-grid-table4.docx",
        paragraph(start + text("QUESTION VSTEMBANDS 看表回答：哪一班最多？"))
        + table([[text("HEADA"), text("HEADB"),
                 '<w:r><w:rPr><w:b w:val="0"/><w:bCs w:val="0"/></w:rPr><w:t>HEADC</w:t></w:r>']]
                + [[text("BAND%d%d" % (r, c)) for c in range(1, 4)] for r in range(1, 4)], 1800)
        .replace('"TableGrid"', '"GridTable4-Accent1"')
        + paragraph(text("(1)BANDCHOICE")),
        "a question with a table of four rows and three columns in Word's style Grid Table 4 - Accent 1 (header row, "
        "banded rows, bold first column), one header word set not bold by hand, in Word's Office theme",
        **{"word/styles.xml": grid_table4,
           "word/theme/theme1.xml": themed.read("word/theme/theme1.xml").replace(b"C0504D", b"4472C4"),
           "word/settings.xml": themed.read("word/settings.xml"),
           "CT": content_types().replace("</Types>", '<Override PartName="/word/settings.xml" ContentType="%s"/>'
                                         "</Types>" % settings_type),
           "word/_rels/document.xml.rels": main_rels(extra=[("rId4", "settings", "settings.xml", False)])})

    # Hidden text in tables whose styles say otherwise, each on/off property in another of the spellings Word reads
    # (<w:vanish/>, "1", "true", "on" and "0", "false", "off"): a table style that shows text (w:vanish "0", and
    # w:webHidden "0", which concerns a web page's view alone) over runs hidden by their own property, by their
    # paragraph's style and by their character style; a table style that hides text under runs, paragraphs and
    # characters that show theirs, and a run hidden from a web page's view alone (w:webHidden), which Word prints.
    # Each hidden word begins with HIDDEN, each shown word with SHOWN.
    def styled_paragraph(style, content):
        return paragraph(content, '<w:pStyle w:val="%s"/>' % style)

    def run(word, props):
        return '<w:r><w:rPr>%s</w:rPr><w:t>%s</w:t></w:r>' % (props, word)

    hiding_styles = table_styles.replace("</w:styles>", (
        '<w:style w:type="paragraph" w:styleId="HiddenPara"><w:name w:val="Hidden Paragraph"/>'
        '<w:basedOn w:val="a"/><w:rPr><w:vanish/></w:rPr></w:style>'
        '<w:style w:type="paragraph" w:styleId="ShownPara"><w:name w:val="Shown Paragraph"/>'
        '<w:basedOn w:val="a"/><w:rPr><w:vanish w:val="false"/></w:rPr></w:style>'
        '<w:style w:type="character" w:styleId="HiddenChar"><w:name w:val="Hidden Characters"/>'
        '<w:rPr><w:vanish w:val="on"/></w:rPr></w:style>'
        '<w:style w:type="character" w:styleId="ShownChar"><w:name w:val="Shown Characters"/>'
        '<w:rPr><w:vanish w:val="off"/></w:rPr></w:style>'
        '<w:style w:type="table" w:styleId="ShowingGrid"><w:name w:val="Showing Grid"/>'
        '<w:basedOn w:val="TableGrid"/><w:rPr><w:vanish w:val="0"/><w:webHidden w:val="0"/></w:rPr>'
        '<w:tblPr/></w:style>'
        '<w:style w:type="table" w:styleId="HidingGrid"><w:name w:val="Hiding Grid"/>'
        '<w:basedOn w:val="TableGrid"/><w:rPr><w:vanish w:val="true"/></w:rPr><w:tblPr/></w:style></w:styles>'))
    add("vertical-hidden-styles.docx",
        paragraph(start + text("QUESTION VSTEMHIDE 看表回答。"))
        + shaped([2400, 2400], [
            ("", [run("HIDDENOWNA", "<w:vanish/>"), run("HIDDENOWNB", '<w:vanish w:val="1"/>')]),
            ("", [run("HIDDENOWNC", '<w:vanish w:val="true"/>'), run("HIDDENOWND", '<w:vanish w:val="on"/>')]),
            ("", [styled_paragraph("HiddenPara", text("HIDDENPARA")),
                  run("HIDDENCHAR", '<w:rStyle w:val="HiddenChar"/>') + text("SHOWNBESIDECHAR")])])
        .replace('"TableGrid"', '"ShowingGrid"')
        + paragraph(text("VSTEMHIDETWO"))
        + shaped([2400, 2400], [
            ("", [text("HIDDENBYTABLE"), run("SHOWNOWNA", '<w:vanish w:val="0"/>')]),
            ("", [run("SHOWNOWNB", '<w:vanish w:val="false"/>'), run("SHOWNOWNC", '<w:vanish w:val="off"/>')]),
            ("", [run("SHOWNWEB", '<w:vanish w:val="0"/><w:webHidden/>'), ""]),
            ("", [styled_paragraph("ShownPara", text("SHOWNPARA")),
                  styled_paragraph("HiddenPara", run("SHOWNCHAR", '<w:rStyle w:val="ShownChar"/>'))])])
        .replace('"TableGrid"', '"HidingGrid"')
        + paragraph(text("(1)HIDECHOICE")),
        "a question with two tables of hidden and shown text: a table style showing text over runs hidden by their "
        "own property, their paragraph's style and their character style, and a table style hiding text under runs "
        "shown by theirs, the on/off properties in each spelling Word reads; a run hidden from a web view alone",
        **{"word/styles.xml": hiding_styles})

    # Table styles a teacher does not see that would carry a table's words away: a style's own floating position far
    # down the page; run formatting past anything Word writes (a size of 10^9 half-points, a raise of 10^8, spacing of
    # -2^31 twips, font names of 10 KB); a paragraph style and a character style named as a table's style, which hide
    # their text and float too.
    floating = '<w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="page" w:tblpY="40000"/>'
    long_font = "F" * 10240
    checked_styles = table_styles.replace("</w:styles>", (
        '<w:style w:type="table" w:styleId="FarGrid"><w:name w:val="Far Grid"/><w:basedOn w:val="TableGrid"/>'
        '<w:tblPr>' + floating + '</w:tblPr></w:style>'
        '<w:style w:type="table" w:styleId="HugeGrid"><w:name w:val="Huge Grid"/><w:basedOn w:val="TableGrid"/>'
        '<w:rPr><w:rFonts w:ascii="%s" w:hAnsi="%s" w:eastAsia="%s" w:cs="%s"/><w:spacing w:val="-2147483648"/>'
        '<w:position w:val="100000000"/><w:sz w:val="1000000000"/><w:szCs w:val="1000000000"/></w:rPr>'
        '<w:tblPr/></w:style>' % (long_font, long_font, long_font, long_font)
        + '<w:style w:type="paragraph" w:styleId="NotTablePara"><w:name w:val="Not Table Paragraph"/>'
        '<w:basedOn w:val="a"/><w:rPr><w:vanish/></w:rPr><w:tblPr>' + floating + '</w:tblPr></w:style>'
        '<w:style w:type="character" w:styleId="NotTableChar"><w:name w:val="Not Table Characters"/>'
        '<w:rPr><w:vanish/></w:rPr><w:tblPr>' + floating + '</w:tblPr></w:style></w:styles>'))

    def checked(name, style, word, what):
        add("vertical-style-%s.docx" % name,
            paragraph(start + text("QUESTION VSTEM%s 看表回答。" % word))
            + shaped([2400, 2400], rows_of(word, 3, 2)).replace('"TableGrid"', '"%s"' % style)
            + paragraph(text("(1)%sCHOICE" % word)), what, **{"word/styles.xml": checked_styles})

    checked("far", "FarGrid", "FAR", "a question with a table whose style floats it 40,000 twips down the page")
    checked("huge", "HugeGrid", "HUGE",
            "a question with a table whose style gives its runs a size of 10^9 half-points, a raise of 10^8, "
            "spacing of -2^31 twips and font names of 10 KB")
    checked("paragraph", "NotTablePara", "NOTPARA",
            "a question with a table naming as its style a paragraph style that hides text and floats")
    checked("character", "NotTableChar", "NOTCHAR",
            "a question with a table naming as its style a character style that hides text and floats")

    # Content past what a page holds, turned with a vertical page: rows of heights no page has, a picture 2^40 EMU
    # wide, cells longer than a page, text boxes holding a picture, a box set vertical and a line of 1,000 boxes,
    # boxes placed and sized near 2^63 EMU, and a VML group wider than a page.
    add("vertical-absurd-row-heights.docx",
        paragraph(start + text("QUESTION VSTEMABSURD 看圖回答。"))
        + "".join(shaped([2000, 2000], [('<w:trHeight w:val="%s" w:hRule="%s"/>' % (height, rule),
                                         [text("AH%dR%d%s" % (n, r, c)) for c in "AB"]) for r in (1, 2)])
                  + paragraph("")
                  for n, (height, rule) in enumerate([("9223372036854775808", "exact"),
                                                      ("9223372036854775807", "atLeast"), ("1e400", "exact"),
                                                      ("1e400", "atLeast"), ("abc", "exact"), ("-1e400", "atLeast"),
                                                      ("NaN", "exact")], 1))
        + paragraph(text("(1)ABSURDCHOICE")),
        "a question of seven small Table Grid tables whose rows are written 2^63, 2^63-1, 1e400, abc, -1e400 and NaN "
        "twips high, exactly and at least")

    def in_line_picture(ident, cx, cy):
        """Word's picture in line, `cx` by `cy` EMU, of the package's image."""
        return ('<w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">'
                '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="%d" '
                'name="圖片 %d"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect="1"/></wp:cNvGraphicFramePr>'
                '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>'
                '<pic:nvPicPr><pic:cNvPr id="%d" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
                '<a:blip r:embed="rId5"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>'
                '<a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
                '</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>') % (
            cx, cy, ident, ident, ident, cx, cy)

    add("vertical-huge-picture.docx",
        paragraph(start + text("QUESTION VSTEMHUGE 看圖回答。")) + paragraph(in_line_picture(1, 1 << 40, 457200))
        + paragraph(text("HUGEAFTER")) + paragraph(text("(1)HUGECHOICE")),
        "a question with a picture in line 2^40 EMU wide and half an inch high")

    def sentences(mark, count):
        """A paragraph of `count` sentences of 20 characters, each opening with `mark` and its number."""
        return paragraph(text("".join("%sS%02d一二三四五六七八九十百千萬。" % (mark, s) for s in range(1, count + 1))))

    add("vertical-long-text-cell.docx",
        paragraph(start + text("QUESTION VSTEMTEXT 看圖回答。"))
        + shaped([6000, 2000], [("", ["".join(sentences("P%03d" % p, 20) for p in range(1, 101)),
                                      text("LONGSIDE")])])
        + paragraph(text("(1)TEXTCHOICE")),
        "a question with a Table Grid table whose first cell holds 100 paragraphs of 400 characters (20 sentences "
        "each)")
    def vml_picture(ident, width, height):
        """Word's picture in line `width` by `height` points as Word 2003 writes it: a VML shape of its image."""
        return ('<w:r><w:pict><v:shape id="_x0000_i%d" type="#_x0000_t75" style="width:%spt;height:%spt">'
                '<v:imagedata r:id="rId5" o:title=""/></v:shape></w:pict></w:r>') % (1024 + ident, width, height)

    add("vertical-pictures-cell.docx",
        paragraph(start + text("QUESTION VSTEMPICCELL 看圖回答。"))
        + shaped([5000, 3000], [("", ["".join(
            paragraph(text("PC%03d 算式如下：" % p))
            + paragraph(in_line_picture(200 + p, 1905000, 381000) if p % 2 else vml_picture(p, 150, 30))
            for p in range(1, 13)), text("PICCELLSIDE")])])
        + paragraph(text("(1)PICCELLCHOICE")),
        "a question with a Table Grid table whose first cell holds 12 pictures in line 150 by 30 points (of equations, "
        "say), each in a paragraph after a line of text: every other one in DrawingML, the others in VML as Word 2003 "
        "writes them")
    # Word 2003's frame drawn round a form: an unfilled rectangle anchored to its paragraph, as large as the page's text.
    frame = ('<w:r><w:pict><v:rect id="_x0000_s1026" style="position:absolute;left:0;text-align:left;'
             'margin-left:-9pt;margin-top:0;width:450pt;height:585pt;z-index:251644928" filled="f"/></w:pict></w:r>')
    add("vertical-vml-frame.docx",
        paragraph(start + text("QUESTION VSTEMFRAME 填寫下表。"))
        + paragraph(text("FRAMEBEFORE 一、產品名稱及數量。"))
        + paragraph(frame)
        + "".join(paragraph(text("FR%03d 申請單位填寫欄位，每一欄都要寫清楚。" % p)) for p in range(1, 11))
        + paragraph(text("(1)FRAMECHOICE")),
        "a question whose second paragraph anchors an unfilled VML rectangle 450 by 585 points, a frame round the "
        "form as Word 2003 draws it, followed by ten paragraphs")
    first_column = '<w:tcW w:w="5000" w:type="dxa"/>'
    add("vertical-merged-long-row.docx",
        paragraph(start + text("QUESTION VSTEMMERGE 看圖回答。"))
        + shaped([5000, 3000], [("", ["".join(sentences("M%03d" % p, 10) for p in range(1, 41)), text("MGB1")]),
                                ("", ["", text("MGB2")]), ("", [text("MERGEA3"), text("MGB3")])])
        .replace(first_column + "</w:tcPr>", first_column + '<w:vMerge w:val="restart"/></w:tcPr>', 1)
        .replace(first_column + "</w:tcPr>", first_column + "<w:vMerge/></w:tcPr>", 1)
        + paragraph(text("(1)MERGECHOICE")),
        "a question with a Table Grid table whose first row's first cell starts a merge down the table and holds 40 "
        "paragraphs of 200 characters")

    text_box_type = ('<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
                     'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
                     'o:connecttype="rect"/></v:shapetype>')

    def text_box(ident, cx, cy, content, at=None, vertical=False):
        """Word's text box `cx` by `cy` EMU holding `content` (paragraphs), lined in black on the theme's light 1,
        with its VML fallback: in line, or `at` (x, y) EMU from its column and paragraph with no text wrapping round
        it; its text running down (eaVert) if `vertical`."""
        if at is None:
            placement = '<wp:inline distT="0" distB="0" distL="0" distR="0">'
            vml_place, end = "", "</wp:inline>"
        else:
            placement = ('<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
                         'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
                         '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>%d'
                         '</wp:posOffset></wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>%d'
                         '</wp:posOffset></wp:positionV>') % (251659264 + ident, at[0], at[1])
            vml_place = ("position:absolute;margin-left:0;margin-top:0;mso-position-horizontal-relative:text;"
                         "mso-position-vertical-relative:text;")
            end = "</wp:anchor>"
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>%s'
                '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/>%s<wp:docPr id="%d" '
                'name="文字方塊 %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr '
                'txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom '
                'prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="lt1"/></a:solidFill><a:ln '
                'w="6350"><a:solidFill><a:prstClr val="black"/></a:solidFill></a:ln></wps:spPr><wps:txbx>'
                '<w:txbxContent>%s</w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="%s" wrap="square" '
                'lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0"><a:noAutofit/>'
                '</wps:bodyPr></wps:wsp></a:graphicData></a:graphic>%s</w:drawing></mc:Choice><mc:Fallback>'
                '<w:pict>%s<v:shape id="文字方塊 %d" o:spid="_x0000_s%d" type="#_x0000_t202" style="%swidth:%gpt;'
                'height:%gpt;mso-wrap-style:square;v-text-anchor:top" fillcolor="white [3201]" strokeweight=".5pt">'
                '<v:textbox%s><w:txbxContent>%s</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>'
                '</mc:AlternateContent></w:r>') % (
            placement, cx, cy, "" if at is None else "<wp:wrapNone/>", ident, ident, cx, cy, content,
            "eaVert" if vertical else "horz", end, text_box_type, ident, 1024 + ident, vml_place, cx / 12700,
            cy / 12700, ' style="layout-flow:vertical-ideographic"' if vertical else "", content)

    add("vertical-box-contents.docx",
        paragraph(start + text("QUESTION VSTEMBOXES 看圖回答。"))
        + paragraph(text_box(1, 2540000, 762000, paragraph(in_line_picture(2, 1905000, 381000))
                             + paragraph(text("PICBOX"))))
        + paragraph(text_box(3, 762000, 2540000, paragraph(text("EAVERTBOX"))
                             + paragraph(text_box(4, 508000, 254000, paragraph(text("INNER")))), vertical=True))
        + paragraph(text("(1)BOXESCHOICE")),
        "a question with a text box in line holding a picture wider than high, and a text box set vertical (eaVert) "
        "holding a text box set across, with their VML fallbacks")
    add("vertical-box-line.docx",
        paragraph(start + text("QUESTION VSTEMBOXLINE 看圖回答。"))
        + paragraph("".join(text_box(10 + n, 228600, 228600, paragraph(text("LB%04d" % n))) for n in range(1, 1001)),
                    '<w:rPr><w:lang w:val="fr-FR"/></w:rPr>')
        + paragraph(text("(1)BOXLINECHOICE")),
        "a question with a paragraph of 1,000 text boxes in line, each with its VML fallback, its mark's run French")
    near = 9223372036854775000  # 2^63 less 808 EMU
    add("placement-figure-extreme.docx",
        paragraph(start + text("QUESTION STEMEXTREME 看圖回答。"))
        + paragraph(text("FARTEXT") + text_box(1, 1270000, 508000, paragraph(text("FARBOXA")), at=(near, near))
                    + text_box(2, 1270000, 508000, paragraph(text("FARBOXB")),
                               at=(near - 635000, near - 254000)))
        + paragraph(text_box(3, (1 << 63) - 1, 508000, paragraph(text("WIDEBOXA")), at=(0, 0))
                    + text_box(4, 1270000, (1 << 63) - 1, paragraph(text("TALLBOXB")), at=(635000, 254000)))
        + paragraph(text("(1)EXTREMECHOICE")),
        "two text boxes over one another anchored about 2^63 EMU along and down their column and paragraph, and two "
        "more 2^63-1 EMU wide and high over one another")

    def group_box(ident, left, word):
        """A text box of a VML group, 45,000 by 20,000 of the group's units, `left` along it."""
        return ('<v:shape id="文字方塊 %d" o:spid="_x0000_s%d" type="#_x0000_t202" style="position:absolute;left:%d;'
                'top:0;width:45000;height:20000" fillcolor="white" strokeweight=".5pt"><v:textbox><w:txbxContent>%s'
                '</w:txbxContent></v:textbox></v:shape>') % (ident, 1029 + ident, left, paragraph(text(word)))

    add("vertical-wide-vml-group.docx",
        paragraph(start + text("QUESTION VSTEMWIDEGROUP 看圖回答。"))
        + paragraph('<w:r><w:pict>' + text_box_type + '<v:group id="群組 1" o:spid="_x0000_s1030" '
                    'style="width:1000pt;height:200pt" coordsize="100000,20000">'
                    + group_box(2, 0, "WIDEGROUPA 左邊的盒子") + group_box(3, 55000, "WIDEGROUPB 右邊的盒子")
                    + '</v:group></w:pict></w:r>')
        + paragraph(text("(1)WIDEGROUPCHOICE")),
        "a question with a VML group in line of two text boxes, 1,000 by 200 points")
    # Long content: one paragraph of 5,000 Chinese characters (250 sentences of 20, each opened by a word of its
    # own), a Table Grid table of 200 rows and 40 equations each a paragraph of its own.
    common = ("的一是在不了有和人這中大為上個國我以要他時來用們生到作地於出就分對成會可主發年動同工也能下過子說產種面而方後"
              "多定行學法所民得經十三之進著等部度家電力裡如水化高自二理起小物現實加量都兩體制機當使點從業本去把性好應開它"
              "合還因由其些然前外天政四日那社義事平形相全表間樣與關各重新線內數正心反你明看原又麼利比或但質氣第向道命此變條"
              "只沒結解問意建月公無系軍很情者最立代想已通並提直題黨程展五果料象員革位入常文總次品式活設及管特件長求老頭基資"
              "邊流路級少圖山統接知較將組見計別她手角期根論運農指幾九區強放決西被幹做必戰先回則任取據處")
    sentences = random.Random(69)
    long_text = "".join("LP%03d" % s + "".join(sentences.choice(common) for _ in range(19)) + "。"
                        for s in range(1, 251))
    add("vertical-long-paragraph.docx",
        paragraph(start + text("QUESTION VSTEMPARA 讀一讀下面的短文，再回答問題。"))
        + paragraph(text(long_text))
        + paragraph(text("(1)PARACHOICE 甲　(2)乙")),
        "a question with one paragraph of 5,000 Chinese characters, 250 sentences each opened by a word of its own")
    add("vertical-table-200.docx",
        paragraph(start + text("QUESTION VSTEMTALL 下表是兩百天的記錄，哪一天最多？"))
        + table([[text("TALLDAY"), text("TALLCOUNT"), text("TALLNOTE")]]
                + [[text("TD%03d 這一天天氣晴朗" % r), text("TC%03d 共有三十二人" % r), text("TN%03d 老師說再算一次" % r)]
                   for r in range(1, 200)], 1200)
        + paragraph(text("(1)TALLCHOICE")),
        "a question with a Table Grid table of 200 rows, each cell a word and a few Chinese characters over two or "
        "three lines")

    def display(number):
        """Word's display equation: a fraction, then a sum naming the equation."""
        return ('<m:oMathPara><m:oMath><m:f><m:num><m:r><m:t>%d</m:t></m:r></m:num><m:den><m:r><m:t>4</m:t></m:r>'
                '</m:den></m:f><m:r><m:t>+</m:t></m:r><m:r><m:t>%d</m:t></m:r><m:r><m:t>=</m:t></m:r>'
                '<m:r><m:t>?</m:t></m:r></m:oMath></m:oMathPara>' % (4 * number, 100 + number))
    add("vertical-equations-40.docx",
        paragraph(start + text("QUESTION VSTEMEQS 算算看，下面四十題："))
        + "".join(paragraph(display(n)) for n in range(1, 41))
        + paragraph(text("(1)EQSCHOICE")),
        "a question with 40 display equations, each a paragraph of its own, a fraction and a sum, as Word's equation "
        "editor writes them")

    add("vertical-vml-box-picture.docx",
        paragraph(start + text("QUESTION VSTEMPICBOX 看圖回答。"))
        + paragraph(text("PICBOXBEFORE 圖在下面。"))
        + paragraph('<w:r><w:pict><v:shape id="_x0000_s2050" style="width:451.5pt;height:210pt;'
                    'mso-position-horizontal:absolute;mso-position-horizontal-relative:char;'
                    'mso-position-vertical:absolute;mso-position-vertical-relative:line;mso-width-relative:margin;'
                    'mso-height-relative:margin" coordsize="21600,21600" o:spt="100" adj="0,,0" path="" filled="f" '
                    'stroked="f"><v:stroke joinstyle="round"/><v:formulas/><v:path o:connecttype="segments"/>'
                    '<v:textbox style="mso-fit-shape-to-text:t" inset="0,0,0,0">'
                    '<w:txbxContent>' + paragraph(in_line_picture(2, 4154154, 2667000), '<w:jc w:val="center"/>')
                    + '</w:txbxContent></v:textbox></v:shape></w:pict></w:r>')
        + paragraph(text("PICBOXAFTER 圖在上面。"))
        + paragraph(text("(1)PICBOXCHOICE")),
        "a question with a VML text box in line that fits its size to its text (mso-fit-shape-to-text), holding a "
        "picture, as Word writes a text box it converts from an older document")

    add("vertical-table-pictures.docx",
        paragraph(start + text("QUESTION VSTEMPICTABLE 看圖回答，哪一張圖最大？"))
        + table([[text("PR%03d 第%d組圖" % (r, r)),
                  "".join(in_line_picture(100 + 3 * r + k, 1143000, 254000) for k in range(3))] for r in range(1, 21)],
                2400)
        + paragraph(text("(1)PICTABLECHOICE")),
        "a question with a Table Grid table of 20 rows, each a word and three pictures in line 90 points wide")

    def rule(colour="#a0a0a0", height="1.5pt"):
        """Word's horizontal line (Format, Borders, Horizontal Line): a VML rectangle marked o:hr, as wide as the
        column."""
        return ('<w:r><w:pict><v:rect id="_x0000_i1025" style="width:0;height:%s" o:hralign="center" o:hrstd="t" '
                'o:hr="t" fillcolor="%s" stroked="f"/></w:pict></w:r>' % (height, colour))
    add("vertical-horizontal-rules.docx",
        paragraph(start + text("QUESTION VSTEMRULES 讀一讀，再回答問題。"))
        + paragraph(rule())
        + paragraph(text("RULEA 春天來了，花開了。"))
        + paragraph(rule("#4472c4", "3pt"))
        + paragraph(text("RULEB 夏天到了，天氣很熱。") + rule())
        + table([[text("RULEC 秋天"), rule()],
                 [text("RULEE 四季"),
                  '<w:r><w:pict><v:line id="_x0000_s1048" style="position:absolute;left:0;text-align:left;flip:y;'
                  'z-index:251659264" from="0,0" to="455.4pt,.1pt"/></w:pict></w:r>']], 2000)
        + paragraph('<w:r><w:pict><v:shapetype id="_x0000_t32" coordsize="21600,21600" o:spt="32" o:oned="t" '
                    'path="m,l21600,21600e" filled="f"><v:path arrowok="t" fillok="f" o:connecttype="none"/>'
                    '<o:lock v:ext="edit" shapetype="t"/></v:shapetype><v:shape id="_x0000_s1026" type="#_x0000_t32" '
                    'style="position:absolute;margin-left:83.25pt;margin-top:6pt;width:442.8pt;height:0;'
                    'z-index:251658240" o:connectortype="straight" strokecolor="#1d4f5d" strokeweight="6pt"/>'
                    '</w:pict></w:r>' + text("RULED 冬天下雪了。"))
        + paragraph(text("(1)RULECHOICE 甲　(2)乙")),
        "a question with Word's horizontal lines (VML rectangles marked o:hr): in paragraphs of their own, after a "
        "paragraph's text and in a table cell; a floating straight line across (a VML connector), as Word 2007 "
        "writes them; and a floating VML line drawn from end to end a tenth of a point off level in a table cell, as "
        "Word 2003 writes one")

    def floating(ident, cx, cy, y, graphic):
        """A drawing floating in its paragraph, centred in the column `y` EMU below the paragraph's top, with the
        text above and below it."""
        return ('<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" relativeHeight="%d" '
                'behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
                '<wp:positionH relativeFrom="column"><wp:align>center</wp:align></wp:positionH><wp:positionV '
                'relativeFrom="paragraph"><wp:posOffset>%d</wp:posOffset></wp:positionV><wp:extent cx="%d" cy="%d"/>'
                '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapTopAndBottom/><wp:docPr id="%d" name="圖片 %d"/>'
                '<wp:cNvGraphicFramePr/><a:graphic>%s</a:graphic></wp:anchor>') % (
            251659264 + ident, y, cx, cy, ident, ident, graphic)

    caption = (text("CAPTIONA 圖")
               + '<w:fldSimple w:instr=" SEQ 圖 \\* ARABIC "><w:r><w:t>1</w:t></w:r></w:fldSimple>'
               + text(" 小明從家裡出發，先經過公園，再經過圖書館，最後到達學校，全程一共走了一千二百公尺。"))
    picture = ('<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr>'
               '<pic:cNvPr id="0" name="Picture 1"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rId5"/>'
               '<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext '
               'cx="2165350" cy="854075"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>'
               '</pic:pic></a:graphicData>')
    caption_box = ('<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
                   '<wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2518410" cy="635"/>'
                   '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:prstClr val="white"/>'
                   '</a:solidFill><a:ln><a:noFill/></a:ln></wps:spPr><wps:txbx><w:txbxContent><w:p><w:pPr>'
                   '<w:pStyle w:val="Caption"/></w:pPr>' + caption + '</w:p></w:txbxContent></wps:txbx><wps:bodyPr '
                   'rot="0" vert="horz" wrap="square" lIns="0" tIns="0" rIns="0" bIns="0" anchor="t" anchorCtr="0">'
                   '<a:spAutoFit/></wps:bodyPr></wps:wsp></a:graphicData>')
    caption_fallback = ('<v:shape id="文字方塊 3" o:spid="_x0000_s1027" type="#_x0000_t202" style="position:absolute;'
                        'margin-left:0;margin-top:71.75pt;width:198.3pt;height:.05pt;z-index:251659267;'
                        'mso-position-horizontal:center;mso-position-horizontal-relative:text;'
                        'mso-position-vertical-relative:text" stroked="f"><v:textbox style="mso-fit-shape-to-text:t" '
                        'inset="0,0,0,0"><w:txbxContent><w:p><w:pPr><w:pStyle w:val="Caption"/></w:pPr>' + caption
                        + '</w:p></w:txbxContent></v:textbox><w10:wrap type="topAndBottom"/></v:shape>')
    add("vertical-picture-caption.docx",
        paragraph(start + text("QUESTION VSTEMCAPTION 看圖回答。"))
        + paragraph('<w:r><w:rPr><w:noProof/></w:rPr><w:drawing>' + floating(2, 2165350, 854075, 0, picture)
                    + '</w:drawing></w:r><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                    + floating(3, 2518410, 635, 911225, caption_box) + '</w:drawing></mc:Choice><mc:Fallback><w:pict>'
                    + caption_fallback + '</w:pict></mc:Fallback></mc:AlternateContent></w:r>')
        + paragraph(text("CAPTIONAFTER 圖在上面。"))
        + paragraph(text("(1)CAPTIONCHOICE")),
        "a question with a floating picture and the caption Word inserts under it (References, Insert Caption): a "
        "floating text box that grows with its text, written 635 EMU high, with its VML fallback")

    def percent_row(words, header=""):
        """A row of three cells 16%, 21% and 63% of the table wide (Word's preferred widths in percent)."""
        return ("<w:tr>" + ('<w:trPr><w:tblHeader/></w:trPr>' if header else "")
                + "".join('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="pct"/>%s</w:tcPr>%s</w:tc>' % (width, header,
                                                                                               paragraph(text(word)))
                          for width, word in zip((821, 1035, 3145), words)) + "</w:tr>")
    add("vertical-percent-table.docx",
        paragraph(start + text("QUESTION VSTEMPERCENT 看表回答。"))
        + '<w:tbl><w:tblPr><w:tblW w:w="3659" w:type="pct"/><w:tblBorders>' + grid_borders + '</w:tblBorders>'
        '<w:tblLook w:val="0000" w:firstRow="0" w:lastRow="0" w:firstColumn="0" w:lastColumn="0" w:noHBand="0" '
        'w:noVBand="0"/></w:tblPr><w:tblGrid><w:gridCol w:w="1510"/><w:gridCol w:w="1510"/><w:gridCol w:w="3822"/>'
        '</w:tblGrid>'
        + percent_row(("PCTHEADA", "PCTHEADB", "PCTHEADC"), '<w:shd w:val="clear" w:color="auto" w:fill="606060"/>')
        + percent_row(("PCTA1 甲", "PCTB1 乙", "PCTC1 小明的家到學校有多遠？"))
        + percent_row(("PCTA2 丙", "PCTB2 丁", "PCTC2 小華的家到學校有多遠？")) + "</w:tbl>"
        + paragraph(text("(1)PERCENTCHOICE")),
        "a question with a table 73% of its column wide, its cells 16%, 21% and 63% of it (preferred widths in "
        "percent), its first row a shaded header")

    # A title bar as Word's cover pages draw one: a dark box across the page, its text well in from its left and far
    # from its right (insets of 18 and 108 points), set at the box's foot.
    bar_text = ('<w:p><w:pPr><w:snapToGrid w:val="0"/><w:spacing w:after="240"/></w:pPr><w:r><w:rPr><w:rFonts '
                'w:ascii="Calibri" w:hAnsi="Calibri"/><w:color w:val="ADBDE4"/><w:sz w:val="56"/><w:szCs w:val="56"/>'
                '</w:rPr><w:t>TITLEBAR Binder issue</w:t></w:r></w:p>')
    add("vertical-title-bar.docx",
        paragraph(start + text("QUESTION VSTEMTITLEBAR 讀一讀，再回答問題。"))
        + paragraph('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                    '<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
                    'relativeHeight="251658240" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
                    '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="page"><wp:posOffset>741680'
                    '</wp:posOffset></wp:positionH><wp:positionV relativeFrom="page"><wp:posOffset>4523105'
                    '</wp:posOffset></wp:positionV><wp:extent cx="6026150" cy="639445"/><wp:effectExtent l="0" '
                    't="0" r="0" b="0"/><wp:wrapNone/><wp:docPr id="3" name="Rectangle 3"/><wp:cNvGraphicFramePr/>'
                    '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
                    '<wps:wsp><wps:cNvSpPr><a:spLocks noChangeArrowheads="1"/></wps:cNvSpPr><wps:spPr bwMode="auto">'
                    '<a:xfrm><a:off x="0" y="0"/><a:ext cx="6026150" cy="639445"/></a:xfrm><a:prstGeom prst="rect">'
                    '<a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="000000"><a:alpha val="70000"/></a:srgbClr>'
                    '</a:solidFill><a:ln><a:noFill/></a:ln></wps:spPr><wps:txbx><w:txbxContent>' + bar_text
                    + '</w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" lIns="228600" '
                    'tIns="45720" rIns="1371600" bIns="0" anchor="b" anchorCtr="0" upright="1"><a:noAutofit/>'
                    '</wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>'
                    '<mc:Fallback><w:pict><v:rect id="Rectangle 3" o:spid="_x0000_s1026" style="position:absolute;'
                    'margin-left:58.4pt;margin-top:356.15pt;width:474.5pt;height:50.35pt;z-index:251658240;'
                    'mso-position-horizontal-relative:page;mso-position-vertical-relative:page;v-text-anchor:bottom" '
                    'fillcolor="black" stroked="f"><v:fill opacity="45875f"/><v:textbox inset="18pt,3.6pt,108pt,0">'
                    '<w:txbxContent>' + bar_text + '</w:txbxContent></v:textbox></v:rect></w:pict></mc:Fallback>'
                    '</mc:AlternateContent></w:r>')
        + paragraph(text("TITLEBARAFTER 標題在上面。"))
        + paragraph(text("(1)TITLEBARCHOICE")),
        "a question with a title bar as Word's cover pages draw one: a dark floating box across the page, its text "
        "18 points in from its left and 108 from its right, set at its foot, with its VML fallback")

    def arabic(words):
        """A right-to-left paragraph of Arabic as Word writes one: its runs marked right-to-left in the complex-script
        font Times New Roman, the language Arabic."""
        props = ('<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/>'
                 '<w:rtl/><w:lang w:bidi="ar-SA"/></w:rPr>')
        return paragraph('<w:r>%s<w:t>%s</w:t></w:r>' % (props, words), '<w:bidi/><w:jc w:val="left"/>')
    add("vertical-arabic.docx",
        paragraph(start + text("QUESTION VSTEMARABIC 讀一讀下面的句子。"))
        + arabic("ذهب الولد إلى المدرسة صباحا")
        + arabic("قرأت البنت كتابا جميلا في المكتبة")
        + paragraph(text("ARABICAFTER 這是哪一種文字？"))
        + paragraph(text("(1)ARABICCHOICE 阿拉伯文　(2)英文")),
        "a question with two right-to-left paragraphs of Arabic, their runs in Times New Roman as their complex-script "
        "font")

    # Footnotes as Word writes them: the reference in a run of the style Footnote Reference, the note's paragraph in
    # Footnote Text opening with the note's own mark. Two stand in the cells of a table's header, merged across and
    # down, after a few paragraphs of the question's text.
    def footnote(ident, words):
        return ('<w:footnote w:id="%d"><w:p><w:pPr><w:pStyle w:val="FootnoteText"/></w:pPr><w:r><w:rPr><w:rStyle '
                'w:val="FootnoteReference"/></w:rPr><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> %s</w:t>'
                '</w:r></w:p></w:footnote>') % (ident, words)

    def noted(word, ident):
        return text(word) + ('<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteReference w:id="%d"/>'
                             '</w:r>') % ident

    def cell(width, content, more=""):
        return ('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/>%s<w:vAlign w:val="center"/></w:tcPr><w:p><w:pPr><w:jc '
                'w:val="center"/></w:pPr>%s</w:p></w:tc>') % (width, more, content)
    note_styles = table_styles.replace("</w:styles>", (
        '<w:style w:type="paragraph" w:styleId="FootnoteText"><w:name w:val="footnote text"/><w:basedOn w:val="a"/>'
        '<w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:rPr><w:sz w:val="20"/></w:rPr>'
        '</w:style><w:style w:type="character" w:styleId="FootnoteReference"><w:name w:val="footnote reference"/>'
        '<w:rPr><w:vertAlign w:val="superscript"/></w:rPr></w:style></w:styles>'))
    reading = "Each NOTEPARA%d line of this reading tells how the class measured the garden and drew its plan."
    add("vertical-footnotes.docx",
        paragraph(start + text("QUESTION VSTEMNOTES 讀一讀，再看表回答。"))
        + "".join(paragraph(text(reading % n)) for n in range(1, 9))
        + paragraph(text("NOTETABLE The table gives the beds."))
        + '<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>' + grid_borders + '</w:tblBorders>'
        '<w:tblLook w:val="04A0"/></w:tblPr><w:tblGrid><w:gridCol w:w="3095"/><w:gridCol w:w="3095"/>'
        '<w:gridCol w:w="3096"/></w:tblGrid>'
        '<w:tr>' + cell(3095, noted("NOTEDA", 1), '<w:vMerge w:val="restart"/>')
        + cell(6191, noted("NOTEDB", 2), '<w:gridSpan w:val="2"/>') + '</w:tr>'
        '<w:tr>' + cell(3095, "", "<w:vMerge/>") + cell(3095, text("NOTECELLC")) + cell(3096, text("NOTECELLD"))
        + '</w:tr></w:tbl>'
        + paragraph(text("NOTEAFTER 表在上面。"))
        + paragraph(text("(1)NOTESCHOICE")),
        "a question of eight paragraphs and a table whose merged header cells hold a footnote each, as Word writes "
        "footnotes",
        CT=content_types().replace("</Types>", '<Override PartName="/word/footnotes.xml" ContentType="application/'
                                   'vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"/></Types>'),
        **{"word/_rels/document.xml.rels": main_rels(extra=[("rId9", "footnotes", "footnotes.xml", False)]),
           "word/styles.xml": note_styles,
           "word/footnotes.xml": DECLARATION + "<w:footnotes " + NAMESPACES + '><w:footnote w:type="separator" '
           'w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote><w:footnote w:type="continuationSeparator" '
           'w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>'
           + footnote(1, "NOTEONE Rowspan 跨列。") + footnote(2, "NOTETWO Colspan 跨欄。") + "</w:footnotes>"})
    return files


def wmf_text(width, height, words, size=12):
    """A Windows metafile as Equation Editor 3.0 and MathType draw an equation's picture, `width` by `height` points,
    in twips: each of `words` written in Times New Roman at `size` points, one after another on the baseline."""
    records = []

    def record(function, params):
        records.append(struct.pack("<IH", 3 + len(params) // 2, function) + params)

    twips_w, twips_h = int(width * 20), int(height * 20)
    record(0x020B, struct.pack("<hh", 0, 0))  # SETWINDOWORG
    record(0x020C, struct.pack("<hh", twips_h, twips_w))  # SETWINDOWEXT
    record(0x0102, struct.pack("<H", 1))  # SETBKMODE: transparent
    record(0x0201, struct.pack("<I", 0))  # SETTEXTCOLOR: black
    record(0x012E, struct.pack("<H", 24))  # SETTEXTALIGN: baseline
    face = b"Times New Roman".ljust(32, b"\0")
    record(0x02FB, struct.pack("<hhhhhBBBBBBBB", -size * 20, 0, 0, 0, 400, 0, 0, 0, 0, 4, 0, 2, 0x12) + face)
    record(0x012D, struct.pack("<H", 0))  # SELECTOBJECT
    x = size * 4
    for word in words:
        data = word.encode("latin-1")
        record(0x0A32, struct.pack("<hhHH", int(twips_h * 0.7), x, len(data), 0)  # EXTTEXTOUT
               + data.ljust(len(data) + len(data) % 2, b"\0"))
        x += int(len(data) * size * 0.6 * 20) + size * 10
    record(0x01F0, struct.pack("<H", 0))  # DELETEOBJECT
    records.append(struct.pack("<IH", 3, 0))
    body = b"".join(records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 1, max(len(r) for r in records) // 2, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, twips_w, twips_h, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + body


def equation_object(text):
    """The embedding of an Equation 3.0 object (Microsoft Equation 3.0) of `text`, letters, digits and "=" in one line,
    as Equation Editor writes it: an OLE compound file of the equation's class whose stream "Equation Native" holds the
    equation in MTEF 3 after its 28-byte header."""
    typefaces = {"=": 0x86, "+": 0x86}
    mtef = bytes([3, 1, 1, 3, 10, 0x0A, 0x01])  # MTEF 3 of Equation Editor 3.0 on Windows; full size; a line
    for c in text:
        mtef += bytes([0x12, typefaces.get(c, 0x88 if c.isdigit() else 0x83)]) + struct.pack("<H", ord(c))
    mtef += bytes([0, 0])  # the line's end and the equation's
    native = struct.pack("<HIHIIIII", 28, 0x00020000, 0xC1C7, len(mtef), 0, 0, 0, 0) + mtef

    def counted(text):
        return struct.pack("<I", len(text) + 1) + text.encode("latin-1") + b"\0"
    clsid = bytes.fromhex("02ce020000000000c000000000000046")
    comp_obj = (b"\x01\x00\xfe\xff\x03\x0a\x00\x00\xff\xff\xff\xff" + clsid + counted("Microsoft Equation 3.0")
                + counted("DS Equation") + counted("Equation.3") + struct.pack("<I", 0x71B239F4) + bytes(12))
    return compound_file([(("\x01Ole",), b"\x01\x00\x00\x02" + bytes(16)), (("\x01CompObj",), comp_obj),
                          (("\x03ObjInfo",), b"\x00\x00\x03\x00"), (("Equation Native",), native)], clsid)


def vertical_whole_cases():
    """Questions whose tables, boxes and objects a vertical paper must print whole, as Word and WPS write them: tables
    nested in a cell in percent and floating, a thesis cover of rows that may not split, a text box a line short in
    LibreOffice's faces, Equation 3.0 objects in a lecture's table of exact lines, and a manuscript grid of vertical
    cells: (file name, bytes, outcome, what it holds). Every word of the content is one of its own, so that a printed
    paper shows where each lands."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')
    borders = "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                      for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    styles = STYLES.replace("</w:styles>", (
        '<w:style w:type="table" w:default="1" w:styleId="a1"><w:name w:val="Normal Table"/><w:uiPriority '
        'w:val="99"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar>'
        '<w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right '
        'w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style></w:styles>'))

    def add(name, question, what, **parts):
        parts.setdefault("word/styles.xml", styles)
        body = question + (
            '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
            '</w:p><w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
            '</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        files.append((name, zip_bytes(package(**{"word/document.xml": xml}, **parts)), "opens", what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def text(t, props=""):
        return '<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % ("<w:rPr>" + props + "</w:rPr>" if props else "", t)

    def paragraph(content, properties=""):
        return "<w:p>" + ("<w:pPr>" + properties + "</w:pPr>" if properties else "") + content + "</w:p>"

    def table(grid, rows, table_pr='<w:tblW w:w="0" w:type="auto"/>', cell_width=None):
        """A table bordered as Word's "Table Grid", its grid widths (twips) `grid`, each row (its w:trPr content, its
        cells: a paragraph's runs, the paragraphs and tables they hold, or (its w:tcPr content, its content))."""
        out = ("<w:tbl><w:tblPr>" + table_pr + "<w:tblBorders>" + borders + '</w:tblBorders><w:tblLook w:val="04A0" '
               'w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" w:noHBand="0" w:noVBand="1"/>'
               "</w:tblPr><w:tblGrid>" + "".join('<w:gridCol w:w="%d"/>' % w for w in grid) + "</w:tblGrid>")
        for row_pr, cells in rows:
            out += "<w:tr>" + ("<w:trPr>" + row_pr + "</w:trPr>" if row_pr else "")
            for width, cell in zip(grid, cells):
                own, content = cell if isinstance(cell, tuple) else ("", cell)
                measure = cell_width(width) if cell_width else '<w:tcW w:w="%d" w:type="dxa"/>' % width
                out += ("<w:tc><w:tcPr>" + measure + own + "</w:tcPr>"
                        + (content if content.startswith(("<w:p>", "<w:p ", "<w:tbl>")) else paragraph(content))
                        + "</w:tc>")
            out += "</w:tr>"
        return out + "</w:tbl>"

    # An invoice of two tables side by side in an outer table, each as wide as its cell in percent, as Word writes a
    # table it fits to its window (w:tblW in fiftieths of a percent, its cells in percent too).
    def percent_cell(width):
        return '<w:tcW w:w="%d" w:type="pct"/>' % width

    def items(prefix):
        return table([1150] * 4, [("", [text("%s%s%d" % (prefix, c, r)) for c in "ABCD"]) for r in range(1, 5)],
                     '<w:tblW w:w="5000" w:type="pct"/>', percent_cell) + paragraph("")
    add("vertical-nested-percent.docx",
        paragraph(start + text("QUESTION VSTEMNESTPCT 看發票回答，一共多少元？"))
        + table([4819, 4819], [("", [items("NPL"), items("NPR")]), ("", [text("NPTOTAL"), text("NPSIGN")])],
                '<w:tblW w:w="5000" w:type="pct"/>')
        + paragraph(text("(1)NESTPCTCHOICE")),
        "a question with a table of two cells each holding a table of four rows and four columns whose widths are "
        "written in percent of their cell (w:tblW 5000 pct), as Word writes a table fitted to its window")
    add("vertical-nested-floating.docx",
        paragraph(start + text("QUESTION VSTEMNESTFLOAT 看報告回答。"))
        + table([9638], [("", [paragraph(text("NFHEAD 安全報告"))
                               + table([3000, 3000], [("", [text("NFA%d" % r), text("NFB%d" % r)]) for r in range(1, 5)],
                                       '<w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" '
                                       'w:horzAnchor="margin" w:tblpY="284"/><w:tblOverlap w:val="never"/>'
                                       '<w:tblW w:w="0" w:type="auto"/>')
                               + paragraph(text("NFAFTER 學到的事。"))]),
                         ("", [text("NFLAST")])])
        + paragraph(text("(1)NESTFLOATCHOICE")),
        "a question with a table whose cell holds a floating table of four rows (w:tblpPr on the nested table) between "
        "two paragraphs")

    # A thesis cover as Chinese universities' templates write it: a title, a table of labels, colons and lines to fill
    # in, 12 cm wide, its rows a centimetre high exactly that may not split, and the date under it.
    kai = '<w:rFonts w:ascii="楷体_GB2312" w:eastAsia="楷体_GB2312" w:hint="eastAsia"/><w:sz w:val="32"/>'
    line = '<w:tcBorders><w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:tcBorders>'
    cover_rows = [("姓　　名", "COVERNAME 张三"), ("学科专业", "计算机技术/软件工程"), ("研究方向", "软件工程与数据挖掘"),
                  ("指导教师", "李四 教授"), ("完成日期", "二〇二〇年一月")]
    add("vertical-cover-table.docx",
        paragraph(start + text("QUESTION VSTEMCOVER 看封面回答。"))
        + paragraph(text("硕士学位论文", '<w:rFonts w:eastAsia="黑体" w:hint="eastAsia"/><w:sz w:val="52"/>'),
                    '<w:spacing w:before="480" w:after="480"/><w:jc w:val="center"/>')
        + paragraph(text("COVERTITLE 基于深度学习的图像检索方法研究", '<w:rFonts w:eastAsia="黑体" w:hint="eastAsia"/>'
                         '<w:sz w:val="36"/>'), '<w:spacing w:after="600"/><w:jc w:val="center"/>')
        + table([1985, 284, 4536], [('<w:cantSplit/><w:trHeight w:val="567" w:hRule="exact"/><w:jc w:val="center"/>',
                                     [('<w:vAlign w:val="bottom"/>',
                                       paragraph(text(label, kai), '<w:jc w:val="distribute"/>')),
                                      ('<w:vAlign w:val="bottom"/>', paragraph(text("：", kai))),
                                      (line + '<w:vAlign w:val="bottom"/>',
                                       paragraph(text(value, kai), '<w:jc w:val="center"/>'))])
                                    for label, value in cover_rows],
                '<w:jc w:val="center"/><w:tblW w:w="6805" w:type="dxa"/><w:tblLayout w:type="fixed"/>')
        .replace(borders, "")
        + paragraph(text("二〇二〇年一月", kai), '<w:spacing w:before="600"/><w:jc w:val="center"/>')
        + paragraph(text("(1)COVERCHOICE")),
        "a question holding a thesis cover: a title, a table of five rows of a label, a colon and its value on a line in "
        "三号 楷体, 12 cm wide, its columns 3.5, 0.5 and 8 cm, each row a centimetre high exactly and not to be split "
        "(w:cantSplit), and the date under the table")

    # A text box in line alone in its paragraph, which Word fits to its text (a:spAutoFit) in its own faces: two lines
    # of 12-point text in 31.2 points, where LibreOffice's faces take a little more.
    box_text = ('<w:p><w:r><w:rPr><w:rFonts w:hint="eastAsia"/></w:rPr><w:t xml:space="preserve">BOXA 小明有四十五顆彈珠，'
                '送給弟弟十八顆，還剩幾顆？BOXB</w:t></w:r></w:p>')
    add("vertical-box-short.docx",
        paragraph(start + text("QUESTION VSTEMBOXSHORT 讀一讀，回答問題。"))
        + paragraph('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                    '<wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="2286000" cy="396240"/>'
                    '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="1" name="文字方塊 1"/>'
                    '<wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                    'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr '
                    'txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2286000" cy="396240"/></a:xfrm>'
                    '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFFFF"/>'
                    '</a:solidFill><a:ln w="6350"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>'
                    '</wps:spPr><wps:txbx><w:txbxContent>' + box_text + '</w:txbxContent></wps:txbx><wps:bodyPr '
                    'rot="0" vert="horz" wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" '
                    'anchor="t" anchorCtr="0"><a:spAutoFit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic>'
                    '</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shapetype id="_x0000_t202" '
                    'coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe"><v:stroke '
                    'joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype><v:shape '
                    'id="文字方塊 1" o:spid="_x0000_s1026" type="#_x0000_t202" style="width:180pt;height:31.2pt;'
                    'mso-position-horizontal-relative:char;mso-position-vertical-relative:line" strokeweight=".5pt">'
                    '<v:textbox style="mso-fit-shape-to-text:t"><w:txbxContent>' + box_text + '</w:txbxContent>'
                    '</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>')
        + paragraph(text("(1)BOXSHORTCHOICE")),
        "a question with a DrawingML text box in line alone in its paragraph, 180 by 31.2 points, fitted to its text "
        "(a:spAutoFit) of two lines of 12-point Chinese, with its VML fallback")

    # A lecture's notes as Word 2003 wrote them: a table of a column of text and a column of notes, its paragraphs on
    # lines of an exact height, Equation 3.0 objects in line lowered to their baseline (w:position), each drawn as a
    # Windows metafile of its own words.
    equations = [("EQONE", 119.25, 16.5, -6), ("EQTWO", 93, 15.75, -6), ("EQTHREE", 30, 15.75, -6),
                 ("EQFOUR", 10, 11, -4), ("EQFIVE", 85.5, 13.5, -4), ("EQSIX", 60, 14.25, -4)]
    object_rels, media = [], {}

    def equation(n):
        word, width, height, lowered = equations[n]
        object_rels.extend([("rId%d" % (20 + 2 * n), "image", "media/eq%d.wmf" % (n + 1), False),
                            ("rId%d" % (21 + 2 * n), "oleObject", "embeddings/oleObject%d.bin" % (n + 1), False)])
        media["word/media/eq%d.wmf" % (n + 1)] = wmf_text(width, height, [word, "=", "x%d" % (n + 1)], 11)
        media["word/embeddings/oleObject%d.bin" % (n + 1)] = equation_object("%s=x%d" % (word, n + 1))
        return ('<w:r><w:rPr><w:position w:val="%d"/><w:sz w:val="18"/></w:rPr><w:object w:dxaOrig="%d" '
                'w:dyaOrig="%d"><v:shape id="_x0000_i%d" type="#_x0000_t75" style="width:%gpt;height:%gpt" o:ole="">'
                '<v:imagedata r:id="rId%d" o:title=""/></v:shape><o:OLEObject Type="Embed" ProgID="Equation.3" '
                'ShapeID="_x0000_i%d" DrawAspect="Content" ObjectID="_12515518%02d" r:id="rId%d"/></w:object></w:r>'
                ) % (lowered, width * 20, height * 20, 1025 + n, width, height, 20 + 2 * n, 1025 + n, n, 21 + 2 * n)

    small = '<w:rFonts w:hint="eastAsia"/><w:sz w:val="18"/>'

    def exact(line, content):
        return paragraph(content, '<w:snapToGrid w:val="0"/><w:spacing w:line="%d" w:lineRule="exact"/><w:ind '
                         'w:firstLineChars="200" w:firstLine="360"/><w:jc w:val="both"/>' % line)
    lecture = (exact(340, text("LECONE 教学目的 通过教学，帮助学生较系统地掌握二次型的基础理论与基本方法。", small))
               + exact(340, text("LECTWO 例 1 设数域 F 上二次型", small) + equation(0)
                       + text("的秩是 n-1，且如果存在", small) + equation(1) + text("则结论成立。", small))
               + exact(320, text("LECTHREE 证 令", small) + equation(2) + text("，只需证明", small) + equation(3)
                       + text("．因为它们的秩相等，所以", small) + equation(4) + text("。", small))
               + exact(300, text("LECFOUR 于是", small) + equation(5) + text("，故它们合同。", small)))
    eq_types = content_types([("wmf", "image/x-wmf"), ("bin", "application/vnd.openxmlformats-officedocument.oleObject")])
    add("vertical-equation-objects.docx",
        paragraph(start + text("QUESTION VSTEMEQOBJ 讀講義回答。"))
        + table([6588, 1453], [('<w:trHeight w:val="3000"/>', [lecture, paragraph(text("LECNOTE 注", small))])])
        + paragraph(text("(1)EQOBJCHOICE")),
        "a question with a table of a column of text and a column of notes whose paragraphs stand on lines of an "
        "exact height (15 to 17 points), holding six Equation 3.0 objects in line, 10 to 119 points wide and lowered "
        "to their baseline (w:position), each of its own words, drawn as a Windows metafile",
        CT=eq_types, **{"word/_rels/document.xml.rels": main_rels(extra=object_rels)}, **media)

    # A Japanese manuscript grid: a table of ten columns of nine cells, each a square of 454 twips holding a character
    # whose text runs down its cell (w:textDirection tbRl); the grid reads down each column, from the right.
    manuscript = ["題名サンプル作品　", "　　　　山田太郎　", "春の朝、窓を開ける", "と鳥の声が聞こえた", "。庭の桜も咲き始め",
                  "ていた。　　　　　", "夏休みには海へ行き", "、砂浜で貝殻を拾っ", "た。　　　　　　　", "　　　　　　　　　"]
    mincho = ('<w:rFonts w:ascii="ＭＳ 明朝" w:eastAsia="ＭＳ 明朝" w:hAnsi="ＭＳ 明朝" w:hint="eastAsia"/><w:sz w:val="24"/>'
              '<w:lang w:eastAsia="ja-JP"/>')
    grid_rows = []
    for r in range(9):
        cells = []
        for column in reversed(manuscript):
            c = column[r]
            cells.append(('<w:textDirection w:val="tbRl"/><w:vAlign w:val="center"/>',
                          paragraph(text(c, mincho) if c != "　" else "", '<w:jc w:val="center"/>')))
        grid_rows.append(('<w:trHeight w:val="454" w:hRule="exact"/>', cells))
    add("vertical-manuscript-grid.docx",
        paragraph(start + text("QUESTION VSTEMGRID 讀一讀，回答問題。"))
        + table([454] * 10, grid_rows, '<w:tblW w:w="4540" w:type="dxa"/><w:tblLayout w:type="fixed"/>')
        + paragraph(text("(1)GRIDREADCHOICE")),
        "a question holding a Japanese manuscript grid: a table of ten columns and nine rows of cells 454 twips square, "
        "exactly, each holding a 12-point character that runs down its cell (w:textDirection tbRl), read down each "
        "column from the right")
    return files

def break_cases():
    """Chinese questions that break to a new page, column or section, and keep paragraphs together, as Word and WPS
    write them: (file name, bytes, outcome, what it holds). Each paragraph opens with a word of its own in Latin
    letters and digits, so that a printed paper shows where each lands."""
    files = []
    sentence = "春天來了，小明和同學到公園裡觀察花草樹木，並把看到的東西記錄在筆記本上。"
    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'
    parts = ('<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
             '</w:p><w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
             '</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id="2"/></w:p>')
    # The section of a Chinese document of Word and WPS on A4: a line grid of 18 points.
    section = ('<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" '
               'w:header="851" w:footer="992" w:gutter="0"/><w:cols w:space="425"/><w:docGrid w:type="lines" '
               'w:linePitch="312"/>')

    def add(name, body, what, styles=STYLES):
        xml = DECLARATION + ("<w:document " + NAMESPACES + "><w:body>" + body + parts + "<w:sectPr>" + section
                             + "</w:sectPr></w:body></w:document>")
        files.append((name, zip_bytes(package(**{"word/document.xml": xml, "word/styles.xml": styles})), "opens",
                      what))

    def words(n, sentences=1):
        return ("QUESTION " if n == 1 else "") + "BRK%02d %s" % (n, sentence * sentences)

    # Word: Ctrl+Enter ends the paragraph's text with a page break in a run of its own; the paragraph after it
    # opens with the page Word last laid it out on.
    word = ""
    for n in range(1, 61):
        rendered = "<w:lastRenderedPageBreak/>" if n in (26, 46) else ""
        run = '<w:r><w:rPr><w:rFonts w:hint="eastAsia"/></w:rPr>%s<w:t>%s</w:t></w:r>' % (rendered, words(n))
        if n in (25, 45):
            run += '<w:r><w:br w:type="page"/></w:r>'
        word += "<w:p>" + (start if n == 1 else "") + run + "</w:p>"
    add("vertical-page-breaks.docx", word,
        "a Chinese question of 60 paragraphs with two hard page breaks, each ending a paragraph's text, as Word "
        "writes them")

    # WPS: a page break is a paragraph of its own, its mark and run marked East Asian.
    east_asian = '<w:rPr><w:rFonts w:hint="eastAsia"/><w:lang w:val="en-US" w:eastAsia="zh-CN"/></w:rPr>'
    wps = ""
    for n in range(1, 61):
        wps += ("<w:p>" + (start if n == 1 else "") + "<w:r>" + east_asian + "<w:t>" + words(n) + "</w:t></w:r>"
                "</w:p>")
        if n in (25, 45):
            wps += ("<w:p><w:pPr>" + east_asian + "</w:pPr><w:r>" + east_asian + '<w:br w:type="page"/></w:r>'
                    "</w:p>")
    add("vertical-page-breaks-wps.docx", wps,
        "a Chinese question of 60 paragraphs with two hard page breaks, each a paragraph of its own, as WPS writes "
        "them")

    # Word's Heading 1 keeps with the next paragraph and keeps its lines together; the paragraphs under it are kept
    # together by hand. A next-page section break, a paragraph set to start a page and a column break between text.
    headings = STYLES.replace("</w:styles>", (
        '<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>'
        '<w:next w:val="a"/><w:uiPriority w:val="9"/><w:qFormat/><w:pPr><w:keepNext/><w:keepLines/>'
        '<w:spacing w:before="340" w:after="330" w:line="578" w:lineRule="auto"/><w:outlineLvl w:val="0"/></w:pPr>'
        '<w:rPr><w:b/><w:bCs/><w:kern w:val="44"/><w:sz w:val="44"/><w:szCs w:val="44"/></w:rPr></w:style>'
        "</w:styles>"))
    keeps = ""
    for n in range(1, 41):
        if n % 8 == 1:
            keeps += ('<w:p><w:pPr><w:pStyle w:val="1"/></w:pPr>' + (start if n == 1 else "")
                      + "<w:r><w:t>%sBRKH%02d 第%d節</w:t></w:r></w:p>" % ("QUESTION " if n == 1 else "", n, n // 8 + 1))
        own = "<w:keepLines/>"
        if n == 12:
            own = "<w:pageBreakBefore/>" + own
        if n == 24:
            own += "<w:sectPr>" + section + "</w:sectPr>"
        content = "<w:r><w:t>%s</w:t></w:r>" % words(n, 3)
        if n == 30:
            content = ('<w:r><w:t>%s</w:t></w:r><w:r><w:br w:type="column"/></w:r><w:r><w:t>BRKCOL %s</w:t></w:r>'
                       % (words(n), sentence))
        keeps += "<w:p><w:pPr>" + own + "</w:pPr>" + content + "</w:p>"
    add("vertical-keeps.docx", keeps,
        "a Chinese question of 40 paragraphs kept together under headings in Word's Heading 1 (kept with the next), "
        "with a next-page section break, a paragraph that starts a page and a column break between text",
        styles=headings)
    return files


def question_content_cases():
    """Questions holding content that belongs to their own document, as Word writes it: a table of contents and an
    index (fields), drop caps ending the question and many in a row, and alternate content at run and block level,
    in every order, whose Choice Word reads or not: (file name, bytes, outcome, what it holds). Each question's words
    are its own, in Latin letters, so that a printed paper shows where each lands."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" xmlns:zz="urn:schemas-example-com:future" '
                'mc:Ignorable="w14 wp14"')
    styles = STYLES.replace("</w:styles>", "".join(
        '<w:style w:type="%s" w:styleId="%s"><w:name w:val="%s"/>%s</w:style>' % style for style in [
            ("paragraph", "1", "heading 1", '<w:basedOn w:val="a"/><w:next w:val="a"/><w:qFormat/><w:pPr>'
             '<w:keepNext/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="32"/></w:rPr>'),
            ("paragraph", "TOCHeading", "TOC Heading", '<w:basedOn w:val="1"/><w:next w:val="a"/><w:uiPriority '
             'w:val="39"/><w:unhideWhenUsed/><w:qFormat/><w:pPr><w:outlineLvl w:val="9"/></w:pPr>'),
            ("paragraph", "11", "toc 1", '<w:basedOn w:val="a"/><w:next w:val="a"/><w:autoRedefine/><w:uiPriority '
             'w:val="39"/><w:unhideWhenUsed/>'),
            ("paragraph", "21", "toc 2", '<w:basedOn w:val="a"/><w:next w:val="a"/><w:autoRedefine/><w:uiPriority '
             'w:val="39"/><w:unhideWhenUsed/><w:pPr><w:tabs><w:tab w:val="right" w:leader="dot" w:pos="8296"/>'
             '</w:tabs><w:ind w:left="210"/></w:pPr>'),
            ("paragraph", "12", "index 1", '<w:basedOn w:val="a"/><w:next w:val="a"/><w:autoRedefine/><w:uiPriority '
             'w:val="99"/><w:unhideWhenUsed/><w:pPr><w:ind w:left="240" w:hanging="240"/></w:pPr>'),
            ("paragraph", "a4", "index heading", '<w:basedOn w:val="a"/><w:next w:val="12"/><w:uiPriority '
             'w:val="99"/><w:unhideWhenUsed/><w:rPr><w:b/></w:rPr>'),
            ("character", "a5", "Hyperlink", '<w:uiPriority w:val="99"/><w:unhideWhenUsed/><w:rPr><w:color '
             'w:val="0563C1" w:themeColor="hyperlink"/><w:u w:val="single"/></w:rPr>'),
        ]) + "</w:styles>")

    def add(name, question, what):
        body = question + (
            '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
            '</w:p><w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
            '</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        files.append((name, zip_bytes(package(**{"word/document.xml": xml, "word/styles.xml": styles})), "opens",
                      what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def text(t, properties=""):
        return '<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % (
            "<w:rPr>" + properties + "</w:rPr>" if properties else "", t)

    def paragraph(content, properties=""):
        return "<w:p>" + ("<w:pPr>" + properties + "</w:pPr>" if properties else "") + content + "</w:p>"

    def field(char, properties="<w:rPr><w:noProof/><w:webHidden/></w:rPr>"):
        return '<w:r>%s<w:fldChar w:fldCharType="%s"/></w:r>' % (properties, char)

    def code(instruction, properties="<w:rPr><w:noProof/><w:webHidden/></w:rPr>"):
        return '<w:r>%s<w:instrText xml:space="preserve">%s</w:instrText></w:r>' % (properties, instruction)

    # A table of contents as Word inserts it: its heading, three entries (each a link to its heading with a PAGEREF
    # field showing the page) inside the TOC field, and the three headings it lists. The last entry takes its right tab
    # from its style, as older documents' entries do.
    entries = ""
    for number, (word, bookmark) in enumerate([("FTOCONE", "_Toc501"), ("FTOCTWO", "_Toc502"),
                                               ("FTOCTHREE", "_Toc503")]):
        first = number == 0
        entries += paragraph(
            (field("begin", "") + code(' TOC \\o "1-3" \\h \\z \\u ', "") + field("separate", "") if first else "")
            + '<w:hyperlink w:anchor="%s" w:history="1">' % bookmark
            + text(word, '<w:rStyle w:val="a5"/><w:noProof/>') + '<w:r><w:rPr><w:noProof/><w:webHidden/></w:rPr>'
            '<w:tab/></w:r>' + field("begin") + code(" PAGEREF %s \\h " % bookmark) + field("separate")
            + text("1", "<w:noProof/><w:webHidden/>") + field("end") + "</w:hyperlink>",
            '<w:pStyle w:val="21"/><w:rPr><w:noProof/></w:rPr>' if number == 2 else
            '<w:pStyle w:val="11"/><w:tabs><w:tab w:val="right" w:leader="dot" w:pos="8296"/></w:tabs>'
            '<w:rPr><w:noProof/></w:rPr>')
    headings = "".join(
        paragraph('<w:bookmarkStart w:id="%d" w:name="%s"/>' % (10 + i, bookmark) + text(word)
                  + '<w:bookmarkEnd w:id="%d"/>' % (10 + i), '<w:pStyle w:val="1"/>')
        for i, (word, bookmark) in enumerate([("FTOCONE", "_Toc501"), ("FTOCTWO", "_Toc502"),
                                              ("FTOCTHREE", "_Toc503")]))
    add("field-toc.docx",
        paragraph(start + text("QUESTION FTOCSTEM 讀目錄，回答問題。"))
        + paragraph(text("FTOCHEAD"), '<w:pStyle w:val="TOCHeading"/>') + entries + paragraph(field("end", ""))
        + headings
        + paragraph(text("FTOCLEFT") + "<w:r><w:tab/></w:r>" + text("FTOCTABBED"),
                    '<w:tabs><w:tab w:val="left" w:pos="7200"/></w:tabs>')
        + paragraph(text("(1)FTOCCHOICE")),
        "a question holding a table of contents (the TOC field, its heading, three entries linked to their headings "
        "with PAGEREF fields, the last taking its right tab from its style), the headings it lists and a line whose "
        "left tab stands half a page in")

    # An index as Word inserts it: the words marked with XE fields, the INDEX field in a section of two columns
    # between continuous section breaks, its entries under their letters' headings.
    def mark(word):
        return text(word) + field("begin", "") + code(' XE "%s" ' % word, "") + field("end", "")

    section = ('<w:sectPr><w:type w:val="continuous"/><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" '
               'w:right="1800" w:bottom="1440" w:left="1800" w:header="851" w:footer="992" w:gutter="0"/>%s'
               '<w:docGrid w:type="lines" w:linePitch="360"/></w:sectPr>')
    add("field-index.docx",
        paragraph(start + text("QUESTION FIDXSTEM 看索引，") + mark("FIDXAPPLE") + text(" 和 ") + mark("FIDXBANANA")
                  + text(" 在第幾頁？"), section % '<w:cols w:space="425"/>')
        + paragraph(field("begin", "") + code(' INDEX \\e "\t" \\h "A" \\c "2" \\z "1028" ', "")
                    + field("separate", "") + text("FIDXA"), '<w:pStyle w:val="a4"/><w:keepNext/><w:tabs><w:tab '
                    'w:val="right" w:leader="dot" w:pos="3788"/></w:tabs><w:rPr><w:noProof/></w:rPr>')
        + paragraph(text("FIDXAPPLE", "<w:noProof/>") + '<w:r><w:rPr><w:noProof/></w:rPr><w:tab/><w:t>1</w:t></w:r>',
                    '<w:pStyle w:val="12"/><w:tabs><w:tab w:val="right" w:leader="dot" w:pos="3788"/></w:tabs>'
                    '<w:rPr><w:noProof/></w:rPr>')
        + paragraph(text("FIDXB"), '<w:pStyle w:val="a4"/><w:keepNext/><w:tabs><w:tab w:val="right" '
                    'w:leader="dot" w:pos="3788"/></w:tabs><w:rPr><w:noProof/></w:rPr>')
        + paragraph(text("FIDXBANANA", "<w:noProof/>") + '<w:r><w:rPr><w:noProof/></w:rPr><w:tab/><w:t>1</w:t>'
                    '</w:r>', '<w:pStyle w:val="12"/><w:tabs><w:tab w:val="right" w:leader="dot" w:pos="3788"/>'
                    '</w:tabs><w:rPr><w:noProof/></w:rPr>')
        + paragraph(field("end", ""), section % '<w:cols w:num="2" w:space="720"/>')
        + paragraph(text("(1)FIDXCHOICE")),
        "a question holding an index (XE fields marking two words, the INDEX field in a section of two columns)")

    # Drop caps as Word sets them: a frame of the cap's paragraph, the cap raised to two lines.
    def drop_cap(cap):
        return paragraph(text(cap, '<w:position w:val="-9"/><w:sz w:val="65"/>'),
                         '<w:keepNext/><w:framePr w:dropCap="drop" w:lines="2" w:wrap="around" w:vAnchor="text" '
                         'w:hAnchor="text"/><w:spacing w:line="720" w:lineRule="exact"/><w:textAlignment '
                         'w:val="baseline"/><w:rPr><w:position w:val="-9"/><w:sz w:val="65"/></w:rPr>')

    add("dropcap-last.docx",
        paragraph(start + text("QUESTION DCAPLASTSTEM 下面哪一個字最大？(1)甲　(2)乙")) + drop_cap("Z"),
        "a question whose last paragraph is a drop cap, opening no paragraph of the question")
    add("dropcap-many.docx",
        paragraph(start + text("QUESTION DCAPMANYSTEM 數一數有幾個字？")) + drop_cap("M") * 500
        + paragraph(text(" DCAPMANYEND (1)五百　(2)一千")),
        "a question of 500 drop caps in a row, the last opening the question's last paragraph")

    # Alternate content: a Choice that Word reads (wps) or not (zz) and the Fallback, either first, holding a text
    # box (a DrawingML one in the Choice, a VML one in the Fallback), text or nothing, in a run or among the blocks.
    def dml_box(word):
        return ('<w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="1524000" cy="381000"/>'
                '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="7" name="文字方塊 7"/><wp:cNvGraphicFramePr/>'
                '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
                '<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1524000" '
                'cy="381000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr '
                'val="lt1"/></a:solidFill><a:ln w="6350"><a:solidFill><a:prstClr val="black"/></a:solidFill></a:ln>'
                '</wps:spPr><wps:style><a:lnRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:lnRef><a:fillRef idx="0">'
                '<a:scrgbClr r="0" g="0" b="0"/></a:fillRef><a:effectRef idx="0"><a:scrgbClr r="0" g="0" b="0"/>'
                '</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="dk1"/></a:fontRef></wps:style><wps:txbx>'
                '<w:txbxContent><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr rot="0" '
                'vert="horz" wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" '
                'anchorCtr="0"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:inline>'
                '</w:drawing>') % word

    def vml_box(word):
        return ('<w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,'
                'l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/>'
                '</v:shapetype><v:shape id="文字方塊 7" o:spid="_x0000_s1026" type="#_x0000_t202" style="width:120pt;'
                'height:30pt;mso-wrap-style:square;v-text-anchor:top" fillcolor="white [3201]" strokeweight=".5pt">'
                '<v:textbox><w:txbxContent><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>'
                '</w:pict>') % word

    # Text typed in the Symbol font, as Word keeps it: each character at the font's private-use code (U+F061 an
    # alpha, U+F062 a beta, U+F070 a pi).
    add("symbol-font-text.docx",
        paragraph(start + text("QUESTION SYMSTEM 算一算。"))
        + paragraph(text("SYMA") + text("\uf061\uf062\uf070", '<w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/>')
                    + text("SYMB")),
        "text in the Symbol font at its private-use codes")

    for level in ("run", "block"):
        for requires in ("wps", "zz"):
            for choice in ("empty", "text", "box") if requires == "wps" else ("box",):
                for fallback in ("box", "text") if requires == "zz" or choice == "text" else ("box",):
                    for order in ("choicefirst", "fallbackfirst"):
                        choice_word = "ALTCHOICE" + choice.upper()
                        fallback_word = "ALTFALLBACK" + fallback.upper()
                        if level == "run":
                            inner = {"empty": "", "text": '<w:t>%s</w:t>' % choice_word,
                                     "box": dml_box(choice_word)}[choice]
                            back = {"text": '<w:t>%s</w:t>' % fallback_word, "box": vml_box(fallback_word)}[fallback]
                        else:
                            inner = {"empty": "", "text": paragraph(text(choice_word)),
                                     "box": paragraph("<w:r>" + dml_box(choice_word) + "</w:r>")}[choice]
                            back = {"text": paragraph(text(fallback_word)),
                                    "box": paragraph("<w:r>" + vml_box(fallback_word) + "</w:r>")}[fallback]
                        alternatives = ['<mc:Choice Requires="%s">%s</mc:Choice>' % (requires, inner),
                                        "<mc:Fallback>%s</mc:Fallback>" % back]
                        if order == "fallbackfirst":
                            alternatives.reverse()
                        alternate = "<mc:AlternateContent>" + "".join(alternatives) + "</mc:AlternateContent>"
                        if level == "run":
                            question = paragraph(start + text("QUESTION ALTSTEM 看方塊。")
                                                 + "<w:r>" + alternate + "</w:r>" + text(" ALTAFTER"))
                        else:
                            question = (paragraph(start + text("QUESTION ALTSTEM 看方塊。")) + alternate
                                        + paragraph(text("ALTAFTER")))
                        add("alternate-%s-%s-%s-%s-%s.docx" % (level, requires, choice, fallback, order), question,
                            "alternate content %s: a Choice requiring %s holding %s, a Fallback holding %s, %s"
                            % ("in a run" if level == "run" else "between paragraphs", requires, choice, fallback,
                               order))
    return files


import io
def figure_cases():
    """Questions holding a figure that a teacher drew in Word from several shapes floating over a paragraph: two
    rectangles with a label each, a right arrow from the one to the other and an elbow connector, anchored to the
    column and the paragraph over an empty rectangle standing in line as their backdrop, each shape as Word 2010 and
    later write it, DrawingML with its VML fallback: (file name, bytes, outcome, what it holds). Each label is a word of
    its own."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def style(line_idx, fill_idx, font):
        return ('<wps:style><a:lnRef idx="%d"><a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr>'
                '</a:lnRef><a:fillRef idx="%d"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0">'
                '<a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="%s"/></a:fontRef>'
                '</wps:style>') % (line_idx, fill_idx, font)

    body_pr = ('<wps:bodyPr rot="0" spcFirstLastPara="0" vertOverflow="overflow" horzOverflow="overflow" vert="horz" '
               'wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" numCol="1" spcCol="0" rtlCol="0" '
               'fromWordArt="0" anchor="ctr" anchorCtr="0" forceAA="0" compatLnSpc="1"><a:prstTxWarp '
               'prst="textNoShape"><a:avLst/></a:prstTxWarp><a:noAutofit/></wps:bodyPr>')

    def label(word):
        return ('<w:txbxContent><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t xml:space="preserve">%s</w:t>'
                '</w:r></w:p></w:txbxContent>') % word

    def shape(geometry, cx, cy, word=None, extra_props=""):
        """Word's shape of a preset geometry, coloured by its style from the theme; a rectangle with text holds it. A
        curved connector is drawn upside down (flipped vertically), from the lower left to the upper right."""
        if geometry in ("bentConnector3", "curvedConnector3"):
            flip = ' flipV="1"' if geometry == "curvedConnector3" else ""
            return ('<wps:wsp><wps:cNvCnPr/><wps:spPr><a:xfrm%s><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/>'
                    '</a:xfrm><a:prstGeom prst="%s"><a:avLst/></a:prstGeom><a:ln><a:tailEnd '
                    'type="triangle"/></a:ln></wps:spPr>' % (flip, cx, cy, geometry) + style(1, 0, "tx1")
                    + '<wps:bodyPr/></wps:wsp>')
        content = '<wps:txbx>' + label(word) + '</wps:txbx>' if word else ""
        return ('<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
                '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom>%s</wps:spPr>' % (cx, cy, geometry, extra_props)
                + style(2, 1, "lt1") + content + body_pr + '</wps:wsp>')

    # Word defines a preset's VML shape type where the document first draws the preset.
    shape_types = {
        "rect": "",
        "rightArrow": '<v:shapetype id="_x0000_t13" coordsize="21600,21600" o:spt="13" adj="16200,5400" '
                      'path="m@0,l@0@1,0@1,0@2@0@2@0,21600,21600,10800xe"><v:stroke joinstyle="miter"/><v:formulas>'
                      '<v:f eqn="val #0"/><v:f eqn="val #1"/><v:f eqn="sum height 0 #1"/><v:f eqn="sum 10800 0 #1"/>'
                      '<v:f eqn="sum width 0 #0"/><v:f eqn="prod @4 @3 10800"/><v:f eqn="sum width 0 @5"/>'
                      '</v:formulas><v:path o:connecttype="custom" o:connectlocs="@0,0;0,10800;@0,21600;21600,10800" '
                      'o:connectangles="270,180,90,0" textboxrect="0,@1,@6,@2"/><v:handles><v:h position="#0,#1" '
                      'xrange="0,21600" yrange="0,10800"/></v:handles></v:shapetype>',
        "bentConnector3": '<v:shapetype id="_x0000_t34" coordsize="21600,21600" o:spt="34" o:oned="t" adj="10800" '
                          'path="m,l@0,0@0,21600,21600,21600e" filled="f"><v:stroke joinstyle="miter"/><v:formulas>'
                          '<v:f eqn="val #0"/></v:formulas><v:path arrowok="t" fillok="f" o:connecttype="none"/>'
                          '<v:handles><v:h position="#0,center"/></v:handles><o:lock v:ext="edit" shapetype="t"/>'
                          '</v:shapetype>',
        "curvedConnector3": '<v:shapetype id="_x0000_t38" coordsize="21600,21600" o:spt="38" o:oned="t" '
                            'path="m,c@0,0@1,5400@1,10800@1,16200@2,21600,21600,21600e" filled="f"><v:formulas>'
                            '<v:f eqn="mid #0 0"/><v:f eqn="val #0"/><v:f eqn="mid #0 21600"/></v:formulas><v:path '
                            'arrowok="t" fillok="f" o:connecttype="none"/><v:handles><v:h position="#0,center"/>'
                            '</v:handles><o:lock v:ext="edit" shapetype="t"/></v:shapetype>',
    }

    def fallback(ident, kind, vml_style, cx, cy, word=None):
        """The VML Word writes beside a shape, its colours the theme's as Word saved them."""
        types = {"rect": "", "rightArrow": ' type="#_x0000_t13" adj="18000,5400"',
                 "bentConnector3": ' type="#_x0000_t34" o:connectortype="elbow" adj="10800"',
                 "curvedConnector3": ' type="#_x0000_t38" o:connectortype="curved" adj="10800"'}
        element = "v:rect" if kind == "rect" else "v:shape"
        body = '<v:textbox>' + label(word) + '</v:textbox>' if word else ""
        flip = "flip:y;" if kind == "curvedConnector3" else ""
        if kind in ("bentConnector3", "curvedConnector3"):
            colours = 'strokecolor="#602826 [1604]" strokeweight=".5pt"'
            body = '<v:stroke endarrow="block"/>'
        else:
            colours = 'fillcolor="#c0504d [3204]" strokecolor="#602826 [1604]" strokeweight="2pt"'
        return ('<mc:Fallback><w:pict>%s<%s id="_x0000_s%d" style="%swidth:%gpt;height:%gpt;%smso-wrap-style:square;'
                'v-text-anchor:middle" %s%s>%s</%s></w:pict></mc:Fallback>') % (
            shape_types[kind], element, 1100 + ident, vml_style, cx / 12700, cy / 12700, flip, colours, types[kind],
            body, element)

    def floating(ident, kind, x, y, cx, cy, word=None, behind=False):
        """A shape anchored to the column and the paragraph that no text wraps around, with its VML fallback."""
        name = {"rect": "矩形", "rightArrow": "向右箭號", "bentConnector3": "肘形接點", "curvedConnector3": "弧形接點"}[kind]
        requires = "wps"
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="%s"><w:drawing>'
                '<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
                'relativeHeight="2516%05d" behindDoc="%d" locked="0" layoutInCell="1" allowOverlap="1" '
                'wp14:anchorId="7A1B%04X" wp14:editId="7A1B%04X"><wp:simplePos x="0" y="0"/>'
                '<wp:positionH relativeFrom="column"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
                '<wp:positionV relativeFrom="paragraph"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
                '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" b="19050"/><wp:wrapNone/>'
                '<wp:docPr id="%d" name="%s %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">%s</a:graphicData>'
                '</a:graphic><wp14:sizeRelH relativeFrom="margin"><wp14:pctWidth>0</wp14:pctWidth></wp14:sizeRelH>'
                '<wp14:sizeRelV relativeFrom="margin"><wp14:pctHeight>0</wp14:pctHeight></wp14:sizeRelV>'
                '</wp:anchor></w:drawing></mc:Choice>%s</mc:AlternateContent></w:r>') % (
            requires, 60000 + ident * 1024, 1 if behind else 0, ident, ident, x, y, cx, cy, ident, name, ident,
            shape(kind, cx, cy, word),
            fallback(ident, kind, "position:absolute;margin-left:%gpt;margin-top:%gpt;z-index:%d;%s"
                     "mso-position-horizontal-relative:text;mso-position-vertical-relative:text;"
                     % (x / 12700, y / 12700, (-1 if behind else 1) * (ident + 1), "" if not behind else
                        "mso-wrap-style:none;"), cx, cy, word))

    def backdrop(ident, cx, cy):
        """An empty rectangle standing in line, white and lined, with its VML fallback."""
        props = ('<a:solidFill><a:schemeClr val="bg1"/></a:solidFill><a:ln w="6350"><a:solidFill><a:schemeClr '
                 'val="tx1"/></a:solidFill></a:ln>')
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                '<wp:inline distT="0" distB="0" distL="0" distR="0" wp14:anchorId="7A1B%04X" wp14:editId="7A1B%04X">'
                '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="19050" b="19050"/><wp:docPr id="%d" '
                'name="矩形 %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">%s</a:graphicData>'
                '</a:graphic></wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:rect id="_x0000_s%d" '
                'style="width:%gpt;height:%gpt;mso-position-horizontal-relative:char;'
                'mso-position-vertical-relative:line" fillcolor="white [3212]" strokecolor="black [3213]" '
                'strokeweight=".5pt"><w10:anchorlock/></v:rect></w:pict></mc:Fallback></mc:AlternateContent></w:r>'
                ) % (ident, ident, cx, cy, ident, ident, shape("rect", cx, cy, None, props), 1100 + ident,
                     cx / 12700, cy / 12700)

    def figure(first, a, b, top=0, connector="bentConnector3"):
        """The figure: rectangles labelled `a` and `b`, joined by a right arrow, a connector from the first's foot,
        all over a backdrop 360 by 108 points; `top` EMU down from the paragraph's top, where the backdrop's line
        starts."""
        return (backdrop(first, 4572000, 1371600)
                + floating(first + 1, "rect", 228600, top + 228600, 1143000, 457200, a)
                + floating(first + 2, "rightArrow", 1371600, top + 342900, 1828800, 228600)
                + floating(first + 3, "rect", 3200400, top + 228600, 1143000, 457200, b)
                + floating(first + 4, connector, 800100, top + 685800, 2971800, 457200))

    def add(name, question, answer, what):
        xml = document(
            '<w:p><w:bookmarkStart w:id="0" w:name="Q1"/>' + question + '<w:p><w:bookmarkEnd w:id="0"/>'
            '<w:bookmarkStart w:id="1" w:name="A1"/>' + answer + '</w:p><w:p><w:bookmarkEnd w:id="1"/>'
            '<w:bookmarkStart w:id="2" w:name="R1"/>' + text("《解析》EXPLAINFIGURE 甲先到乙") + '</w:p>'
            '<w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = xml.replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        parts = {name: themed.read(name) for name in ("[Content_Types].xml", "word/_rels/document.xml.rels",
                                                      "word/theme/theme1.xml", "word/settings.xml")}
        parts["word/document.xml"] = xml
        files.append((name, zip_bytes(package(**parts)), "opens", what))

    # The shapes are coloured by the Office theme and settings of the theme cases.
    themed = zipfile.ZipFile(io.BytesIO(dict((n, d) for n, d, _, _ in theme_cases())["theme-text-box.docx"]))
    add("placement-figure.docx",
        text("QUESTION STEMFIGURE 看圖回答：箭號從哪裡指到哪裡？") + "</w:p><w:p>" + figure(1, "FIGA 甲", "FIGB 乙")
        + '</w:p><w:p>' + text("(1)甲到乙　(2)乙到甲") + "</w:p>",
        text("《答案》(1)"),
        "a question whose figure is drawn with a rectangle labelled on each side, a right arrow and an elbow "
        "connector floating over an empty rectangle in line, in a paragraph of its own")
    add("placement-figure-boxes.docx",
        text("QUESTION STEMFIGUREBOXES 看圖回答：哪一格在前？") + "</w:p><w:p>"
        + floating(22, "rect", 0, 0, 1143000, 457200, "FIGA 甲")
        + floating(23, "rect", 1051560, 228600, 2286000, 457200, "FIGB 乙")
        + '</w:p><w:p>' + text("(1)甲　(2)乙") + "</w:p>",
        text("《答案》(1)"),
        "a question whose figure is drawn with two labelled rectangles alone, the second over the first's corner, "
        "floating in a paragraph of their own, together 263 points wide")
    add("placement-figure-answer.docx",
        text("QUESTION STEMFIGUREANSWER 畫出甲到乙的箭號。") + "</w:p>",
        text("《答案》(2) ANSWERFIGURE") + '<w:r><w:br/></w:r>' + figure(11, "ANSA 甲", "ANSB 乙", 165100),
        "a question whose answer draws its figure below its text, after a line break: a rectangle labelled on each "
        "side, a right arrow and an elbow connector floating over an empty rectangle in line")

    # The labels' text is coloured by their rectangles' style (light 1); one run gives its own colour, red.
    own_colour = '<w:r><w:rPr><w:color w:val="FF0000"/></w:rPr><w:t>OWNRED</w:t></w:r>'
    add("placement-figure-own-colour.docx",
        text("QUESTION STEMFIGURECOLOUR 看圖回答：哪一格在前？") + "</w:p><w:p>"
        + floating(26, "rect", 0, 0, 1143000, 457200, "STYLEWHITE").replace(
            '<w:r><w:t xml:space="preserve">STYLEWHITE</w:t></w:r>',
            '<w:r><w:t xml:space="preserve">STYLEWHITE </w:t></w:r>' + own_colour)
        + floating(27, "rect", 1051560, 228600, 2286000, 457200, "FIGB 乙")
        + '</w:p><w:p>' + text("(1)甲　(2)乙") + "</w:p>",
        text("《答案》(1)"),
        "a question whose figure is two labelled rectangles, the second over the first's corner, the first label's "
        "second word in red of its own where the rectangles' style colours their text white")

    def hiding(drawn, shown, hidden):
        """`drawn` whose Choice hides the label's word `hidden` (w:vanish); its VML Fallback prints it."""
        whole = '<w:r><w:t xml:space="preserve">%s %s</w:t></w:r>' % (shown, hidden)
        return drawn.replace(whole, '<w:r><w:t xml:space="preserve">%s </w:t></w:r><w:r><w:rPr><w:vanish/></w:rPr>'
                                    '<w:t>%s</w:t></w:r>' % (shown, hidden), 1)

    add("placement-figure-hidden.docx",
        text("QUESTION STEMFIGUREHIDDEN 看圖回答：哪一格在前？") + "</w:p><w:p>"
        + hiding(floating(24, "rect", 0, 0, 1143000, 457200, "SHOWBOXA HIDDENBOXA"), "SHOWBOXA", "HIDDENBOXA")
        + hiding(floating(25, "rect", 1051560, 228600, 2286000, 457200, "SHOWBOXB HIDDENBOXB"), "SHOWBOXB",
                 "HIDDENBOXB")
        + '</w:p><w:p>' + text("(1)甲　(2)乙") + "</w:p>",
        text("《答案》(1)"),
        "a question whose figure is two labelled rectangles, the second over the first's corner, each text box "
        "hiding a word of its label (w:vanish) that its VML fallback repeats as text")
    add("placement-figure-flipped.docx",
        text("QUESTION STEMFIGUREFLIP 看圖回答：弧線從哪裡畫到哪裡？") + "</w:p><w:p>"
        + figure(31, "FLIPA 甲", "FLIPB 乙", 0, "curvedConnector3") + '</w:p><w:p>' + text("(1)甲到乙　(2)乙到甲")
        + "</w:p>",
        text("《答案》(1)"),
        "a question whose figure is drawn with a rectangle labelled on each side, a right arrow and a curved connector "
        "drawn upside down (flipV) floating over an empty rectangle in line, in a paragraph of its own")
    return files


def measure_cases():
    """Questions whose measures a paper must read as Word reads them, as Word and other libraries write them: a table
    of the whole width in percent, a table of fractional widths, text boxes and a group sized past Word's largest, one
    in a table wider than a vertical column, and sizes that are no size at all: (file name, bytes, outcome, what it
    holds). Every word of the content is one of its own, so that a printed paper shows where each lands."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14"')
    styles = STYLES.replace("</w:styles>", '<w:style w:type="table" w:default="1" w:styleId="a1"><w:name '
                            'w:val="Normal Table"/><w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/>'
                            '<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>'
                            '<w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" '
                            'w:type="dxa"/></w:tblCellMar></w:tblPr></w:style><w:style w:type="table" '
                            'w:styleId="TableGrid"><w:name w:val="Table Grid"/><w:basedOn w:val="a1"/>'
                            '<w:uiPriority w:val="39"/><w:tblPr><w:tblBorders>' + "".join(
                                '<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % side
                                for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
                            + "</w:tblBorders></w:tblPr></w:style></w:styles>")

    def add(name, question, what, outcome="opens"):
        body = question + (
            '<w:p><w:bookmarkEnd w:id="0"/><w:bookmarkStart w:id="1" w:name="A1"/><w:r><w:t>《答案》(2)</w:t></w:r>'
            '</w:p><w:p><w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="R1"/><w:r><w:t>《解析》題目的解析'
            '</w:t></w:r></w:p><w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        files.append((name, zip_bytes(package(**{"word/document.xml": xml, "word/styles.xml": styles})), outcome,
                      what))

    start = '<w:bookmarkStart w:id="0" w:name="Q1"/>'

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def paragraph(content):
        return "<w:p>" + content + "</w:p>"

    def table(rows, widths, table_width='<w:tblW w:w="0" w:type="auto"/>'):
        """Word's table in the Table Grid style, of grid columns `widths` (as written), a cell's content a
        paragraph's runs, or paragraphs."""
        out = ('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/>' + table_width + '<w:tblLook w:val="04A0" '
               'w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" w:noHBand="0" w:noVBand="1"/>'
               "</w:tblPr><w:tblGrid>" + "".join('<w:gridCol w:w="%s"/>' % w for w in widths) + "</w:tblGrid>")
        for row in rows:
            out += "<w:tr>" + "".join(
                '<w:tc><w:tcPr><w:tcW w:w="%s" w:type="dxa"/></w:tcPr>%s</w:tc>'
                % (w, content if content.startswith("<w:p>") else paragraph(content))
                for w, content in zip(widths, row)) + "</w:tr>"
        return out + "</w:tbl>"

    def box_shape(word, cx, cy, x=0, y=0):
        """Word 2016's text box, filled and outlined from the theme, `cx` by `cy` EMU (as written) at (x, y)."""
        return ('<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%s" cy="%s"/>'
                '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="lt1"/>'
                '</a:solidFill><a:ln w="6350"><a:solidFill><a:prstClr val="black"/></a:solidFill></a:ln></wps:spPr>'
                '<wps:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr '
                'val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>'
                '<a:fontRef idx="minor"><a:schemeClr val="dk1"/></a:fontRef></wps:style><wps:txbx><w:txbxContent>'
                '<w:p><w:r><w:t>%s</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr rot="0" vert="horz" '
                'wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0">'
                '<a:noAutofit/></wps:bodyPr></wps:wsp>') % (x, y, cx, cy, word)

    doc_prs = iter(range(1, 100))

    def inline(uri, inner, cx, cy):
        """A shape in line, `cx` by `cy` EMU (as written), as Word 2016 writes it."""
        doc_pr = next(doc_prs)
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                '<wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="%s" cy="%s"/><wp:effectExtent '
                'l="0" t="0" r="0" b="0"/><wp:docPr id="%d" name="文字方塊 %d"/><wp:cNvGraphicFramePr/><a:graphic>'
                '<a:graphicData uri="%s">%s</a:graphicData></a:graphic></wp:inline></w:drawing></mc:Choice>'
                "</mc:AlternateContent></w:r>") % (cx, cy, doc_pr, doc_pr, uri, inner)

    def box(word, cx, cy):
        return inline("http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
                      box_shape(word, cx, cy), cx, cy)

    def group(words, cx, cy):
        """A group of text boxes one above the other, its child extent of 2,540,000 by 508,000 EMU a box."""
        ch_cy = 508000 * len(words)
        inner = ('<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/>'
                 '<a:chOff x="0" y="0"/><a:chExt cx="2540000" cy="%d"/></a:xfrm></wpg:grpSpPr>' % (cx, cy, ch_cy)
                 + "".join(box_shape(word, 2540000, 508000, 0, 508000 * n) for n, word in enumerate(words))
                 + "</wpg:wgp>")
        return inline("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup", inner, cx, cy)

    add("measure-table-percent.docx",
        paragraph(start + text("QUESTION PCTSTEM 下表的寬度寫成百分比。"))
        + table([[text("PCT%s%d" % (c, r)) for c in "ABCD"] for r in (1, 2, 3)], (2076, 2076, 2077, 2077),
                '<w:tblW w:w="5000" w:type="pct"/>')
        + paragraph(text("(1)PCTCHOICE")),
        "a table of four columns in the Table Grid style whose own width is the whole width, 5000 fiftieths of a "
        "percent, its grid Word's A4 text width")
    # As docx4j writes a table of switches: its own width in fiftieths of a percent (70%), indented 1000 twips, its
    # cells' widths in percent of it, a switch in the first cell and its text over several lines in the second. Beside the question's indent
    # it fits the line of every paper as written.
    filler = " ".join(["switch field argument entries"] * 6)
    indented = ('<w:tbl><w:tblPr><w:tblW w:w="3500" w:type="pct"/><w:tblInd w:w="1000" w:type="dxa"/><w:tblBorders>'
                + "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="000000"/>' % side
                          for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
                + '</w:tblBorders><w:tblLook w:val="0480"/></w:tblPr><w:tblGrid><w:gridCol w:w="1107"/><w:gridCol '
                'w:w="6184"/></w:tblGrid>'
                + "".join('<w:tr><w:tc><w:tcPr><w:tcW w:w="759" w:type="pct"/></w:tcPr>%s</w:tc><w:tc><w:tcPr><w:tcW '
                          'w:w="4241" w:type="pct"/></w:tcPr>%s</w:tc></w:tr>'
                          % (paragraph(text("\\%s" % "bpw"[r - 1])), paragraph(text("PINB%d %s PINEND%d" % (r, filler, r))))
                          for r in (1, 2, 3))
                + "</w:tbl>")
    add("measure-table-percent-indented.docx",
        paragraph(start + text("QUESTION PINSTEM 下表縮排，寬度寫成百分比。")) + indented
        + paragraph(text("(1)PINCHOICE")),
        "a table of two columns whose own width is 70% of the text width (3500 fiftieths of a percent), indented "
        "1000 twips, its cells' widths in percent, as docx4j writes it")
    fraction = "1503.3334350585938"
    add("measure-table-fraction.docx",
        paragraph(start + text("QUESTION FRCSTEM 下表的欄寬有小數。"))
        + table([[text("FRC%s%d" % (c, r)) for c in "ABCDEF"] for r in (1, 2)], (fraction,) * 6)
        + paragraph(text("(1)FRCCHOICE")),
        "a table of six columns whose grid and cell widths are fractions of a twip (1503.3334350585938), as a .NET "
        "document library writes them")
    huge = "9223372036854775807"
    add("measure-box-huge.docx",
        paragraph(start + text("QUESTION HUGESTEM 方塊的寬度超過上限。"))
        + paragraph(box("HUGEPARA", huge, 457200))
        + table([[box("HUGECELL", huge, 457200), text("HUGENEXT")]], (4000, 4000))
        + paragraph(group(("HUGEGROUPA", "HUGEGROUPB"), huge, 1016000))
        + paragraph(text("(1)HUGECHOICE")),
        "text boxes and a group in line 2^63-1 EMU wide: in a paragraph, in a cell of a table of two columns of "
        "4,000 twips, and a group of two boxes")
    add("measure-box-cell.docx",
        paragraph(start + text("QUESTION CELLSTEM 表中的方塊。"))
        + table([[box("CELLBOX", 2286000, 457200), text("CELLNEXT")]], (4000, 4000))
        + table([[group(("CELLGROUPA", "CELLGROUPB"), 2286000, 914400), text("GROUPNEXT")]], (4000, 4000))
        + paragraph(text("(1)CELLCHOICE")),
        "a one-line text box of 180 by 36 points and a group of two such boxes in cells of tables of two columns of "
        "4,000 twips, wider than a vertical paper's column")
    add("measure-box-invalid.docx",
        paragraph(start + text("QUESTION BADSTEM 方塊的大小不是數字。"))
        + paragraph(box("NEGBOX", -1, 457200))
        + paragraph(box("EXPBOX", 1828800, "1e400"))
        + paragraph(box("NANBOX", "nan", 457200))
        + paragraph(box("GOODBOX", 1828800, 457200))
        + paragraph(text("(1)BADCHOICE")),
        "text boxes in line whose sizes Word refuses to read (-1, 1e400, nan), and one of a good size", "opens-fault")
    def group_of(shapes, cx, cy, ch_cx, ch_cy):
        """A group in line, `cx` by `cy` EMU, of `shapes` in a child extent of `ch_cx` by `ch_cy`."""
        return inline("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup",
                      '<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/>'
                      '<a:chOff x="0" y="0"/><a:chExt cx="%d" cy="%d"/></a:xfrm></wpg:grpSpPr>%s</wpg:wgp>'
                      % (cx, cy, ch_cx, ch_cy, "".join(shapes)), cx, cy)

    # Word's linked text boxes: the first holds the story (two paragraphs), the second continues it.
    first = box_shape("LINKA", 2286000, 457200).replace("<wps:txbx>", '<wps:txbx id="1">').replace(
        "</w:p></w:txbxContent>", "</w:p><w:p><w:r><w:t>LINKB</w:t></w:r></w:p></w:txbxContent>")
    second = re.sub("<wps:txbx>.*</wps:txbx>", '<wps:linkedTxbx id="1" seq="1"/>',
                    box_shape("", 2286000, 457200, 0, 508000))
    add("measure-group-unsplit.docx",
        paragraph(start + text("QUESTION UNSPLITSTEM 兩組方塊。"))
        + paragraph(group_of((first, second), 2286000, 965200, 2286000, 965200))
        + paragraph(group_of((box_shape("ZEROA", 2286000, 457200), box_shape("ZEROB", 2286000, 457200, 0, 508000)),
                             2286000, 965200, 0, 0))
        + paragraph(text("(1)UNSPLITCHOICE")),
        "two groups in line of two text boxes that cannot be taken apart by their places: linked text boxes (the "
        "second continues the first's text), and a child extent of zero")
    def drawn_group(shapes, cx, cy, words):
        """A group in line of `shapes`, `cx` by `cy` EMU in a child extent of its size, as Word writes a group of
        text boxes: with its VML picture, the boxes' `words` one under the other, for programs that read no groups."""
        boxes = "".join(
            '<v:shape type="#_x0000_t202" style="position:absolute;top:%d;width:%d;height:360" filled="t" '
            'fillcolor="white [3201]" strokeweight=".5pt"><v:textbox><w:txbxContent><w:p><w:r><w:t>%s</w:t></w:r>'
            '</w:p></w:txbxContent></v:textbox></v:shape>' % (400 * n, cx // 635, word) for n, word in enumerate(words))
        fallback = ('<mc:Fallback><w:pict><v:group style="width:%.1fpt;height:%.1fpt" coordsize="%d,%d">%s</v:group>'
                    '</w:pict></mc:Fallback>' % (cx / 12700, cy / 12700, cx // 635, cy // 635, boxes))
        return group_of(shapes, cx, cy, cx, cy).replace("</mc:Choice>", "</mc:Choice>" + fallback)

    arrow = ('<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="508000"/><a:ext cx="1143000" cy="457200"/>'
             '</a:xfrm><a:prstGeom prst="rightArrow"><a:avLst/></a:prstGeom></wps:spPr><wps:style><a:lnRef idx="2">'
             '<a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1"><a:schemeClr '
             'val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef '
             'idx="minor"><a:schemeClr val="lt1"/></a:fontRef></wps:style><wps:bodyPr rtlCol="0" anchor="ctr"/>'
             '</wps:wsp>')
    photo = ('<pic:pic><pic:nvPicPr><pic:cNvPr id="0" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
             '<a:blip r:embed="rId5"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off '
             'x="1143000" y="508000"/><a:ext cx="457200" cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
             '</a:prstGeom></pic:spPr></pic:pic>')
    add("measure-group-whole.docx",
        paragraph(start + text("QUESTION WHOLESTEM 三組方塊。"))
        + paragraph(drawn_group((box_shape("NOOFFA", 2286000, 457200, 0, 508000),
                                 box_shape("NOOFFB", 2286000, 457200).replace('<a:off x="0" y="0"/>', "")),
                                2286000, 965200, ("NOOFFA", "NOOFFB")))
        + paragraph(drawn_group((box_shape("OVERA", 2286000, 457200), box_shape("OVERB", 2286000, 457200, 0, 228600)),
                                2286000, 685800, ("OVERA", "OVERB")))
        + paragraph(drawn_group((box_shape("SHAPEA", 2286000, 457200), arrow, photo), 2286000, 965200, ("SHAPEA",)))
        + paragraph(text("(1)WHOLECHOICE")),
        "three groups in line of text boxes that their places cannot take apart, each with its VML picture: a box "
        "with no place of its own, boxes drawn over one another, and a box with a right arrow and a picture")
    # A text box alone in its paragraph holding tables nested in each other, its deepest run's properties 255 levels
    # down: within the reading cap of 256, but not with the levels a paper adds around a question's content.
    nest = 80
    deep = ('<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="1828800" '
            'cy="457200"/><wp:docPr id="90" name="文字方塊 90"/><a:graphic><a:graphicData uri="http://schemas.'
            'microsoft.com/office/word/2010/wordprocessingShape">'
            + box_shape("DEEPBOX", 1828800, 457200).replace(
                "<w:p><w:r><w:t>DEEPBOX</w:t></w:r></w:p>",
                nested('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/></w:tblPr>'
                       '<w:tblGrid><w:gridCol w:w="1000"/></w:tblGrid><w:tr><w:tc>', "<w:p/></w:tc></w:tr></w:tbl>",
                       nest, "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>DEEPBOX</w:t></w:r></w:p>") + "<w:p/>")
            + "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
    add("measure-deep-box.docx",
        paragraph(start + text("QUESTION DEEPSTEM 方塊中的表一層套一層。")) + paragraph(deep)
        + paragraph(text("(1)DEEPCHOICE")),
        "a text box in line, alone in its paragraph, holding %d tables nested in each other: 255 levels deep" % nest,
        "too-large XML 巢狀層次超過")
    # Chinese text of 44 characters between two Latin words in a text box of one line, 36 points high, written as wide
    # as Word's largest in a cell of 4,000 twips: narrowed to its cell, the box takes the lines its text takes there.
    fish = "鯨鯊鯉鰻鱸鱒鮭鱈鯛鰈鱘鯰鱔鰍鯽鯿鰱鱅鯧鯖鰹鱧"
    add("measure-box-chinese-cell.docx",
        paragraph(start + text("QUESTION CHNSTEM 表中的方塊寫滿中文。"))
        + table([[box("CHNBOXA " + fish + " CHNBOXZ", huge, 457200), text("CHNNEXT")]], (4000, 4000))
        + paragraph(text("(1)CHNCHOICE")),
        "a text box 2^63-1 EMU wide and 36 points high in a cell of a table of two columns of 4,000 twips, holding "
        "44 Chinese characters between two Latin words")
    # A picture of 72 by 36 points beside a text box in one paragraph: the box shares its line, and neither turns.
    add("measure-picture-beside-box.docx",
        paragraph(start + text("QUESTION PICSTEM 圖的旁邊有方塊。"))
        + paragraph(picture().replace('cx="95250" cy="95250"', 'cx="914400" cy="457200"')
                    + box("PICBOX", 1828800, 457200))
        + paragraph(text("(1)PICCHOICE")),
        "a picture of 72 by 36 points beside a text box of 144 by 36 points in one paragraph")
    return files


def canvas_cases():
    """Questions holding a drawing canvas (Word's 繪圖畫布) as Word 2010 and later write it: DrawingML of the canvas
    under a Choice that requires it, and Word's VML group of the canvas (editas="canvas") as its Fallback, which is
    what other office software reads: (file name, bytes, outcome, what it holds). The canvas holds two labelled
    rectangles and an arrow between them; each label is a word of its own."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wpc="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def label(word):
        return ('<w:txbxContent><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t xml:space="preserve">%s</w:t>'
                '</w:r></w:p></w:txbxContent>') % word

    def rectangle(ident, x, y, cx, cy, word):
        return ('<wps:wsp><wps:cNvPr id="%d" name="矩形 %d"/><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="%d" y="%d"/>'
                '<a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/>'
                '<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr>'
                '<wps:txbx>%s</wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" lIns="91440" tIns="45720" '
                'rIns="91440" bIns="45720" anchor="ctr" anchorCtr="0"><a:noAutofit/></wps:bodyPr></wps:wsp>'
                ) % (ident, ident, x, y, cx, cy, label(word))

    def arrow(ident, x, y, cx):
        return ('<wps:wsp><wps:cNvPr id="%d" name="直線單箭頭接點 %d"/><wps:cNvCnPr/><wps:spPr><a:xfrm>'
                '<a:off x="%d" y="%d"/><a:ext cx="%d" cy="0"/></a:xfrm><a:prstGeom prst="straightConnector1">'
                '<a:avLst/></a:prstGeom><a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>'
                '<a:tailEnd type="triangle"/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>') % (ident, ident, x, y, cx)

    def vml_rectangle(ident, x, y, cx, cy, word):
        return ('<v:rect id="矩形 %d" o:spid="_x0000_s%d" style="position:absolute;left:%d;top:%d;width:%d;height:%d;'
                'visibility:visible;mso-wrap-style:square;v-text-anchor:middle" filled="f" strokeweight="1pt">'
                '<v:textbox>%s</v:textbox></v:rect>') % (ident, 1024 + ident, x // 127, y // 127, cx // 127, cy // 127,
                                                          label(word))

    def vml_arrow(ident, x, y, cx):
        return ('<v:shape id="直線單箭頭接點 %d" o:spid="_x0000_s%d" type="#_x0000_t32" style="position:absolute;'
                'left:%d;top:%d;width:%d;height:0;visibility:visible;mso-wrap-style:square" o:connectortype="straight" '
                'strokeweight="1pt"><v:stroke endarrow="block"/></v:shape>') % (ident, 1024 + ident, x // 127, y // 127,
                                                                            cx // 127)

    def canvas(ident, cx, cy, a, b, anchored, fallback_b=None, fallback_a=None, fallback=None):
        """A canvas `cx` by `cy` EMU: floating against the column and the paragraph, square wrapping, or in line; its
        fallback's labels `fallback_a` and `fallback_b` where they differ, or its whole `fallback` where that is no
        VML group of the canvas."""
        shapes = (rectangle(ident + 1, 180000, 180000, 1080000, 540000, a) + arrow(ident + 2, 1260000, 450000, 720000)
                  + rectangle(ident + 3, 1980000, 180000, 1080000, 540000, b))
        vml = (vml_rectangle(ident + 1, 180000, 180000, 1080000, 540000, fallback_a or a)
               + vml_arrow(ident + 2, 1260000, 450000, 720000)
               + vml_rectangle(ident + 3, 1980000, 180000, 1080000, 540000, fallback_b or b))
        graphic = ('<wp:docPr id="%d" name="畫布 %d"/><wp:cNvGraphicFramePr><a:graphicFrameLocks '
                   'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/></wp:cNvGraphicFramePr>'
                   '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:graphicData '
                   'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"><wpc:wpc><wpc:bg/>'
                   '<wpc:whole/>%s</wpc:wpc></a:graphicData></a:graphic>') % (ident, ident, shapes)
        if anchored:
            placement = ('<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
                         'relativeHeight="251659264" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" '
                         'wp14:anchorId="5C0A%04X" wp14:editId="5C0A%04X"><wp:simplePos x="0" y="0"/><wp:positionH '
                         'relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV '
                         'relativeFrom="paragraph"><wp:posOffset>63500</wp:posOffset></wp:positionV><wp:extent '
                         'cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapSquare '
                         'wrapText="bothSides"/>%s<wp14:sizeRelH relativeFrom="margin"><wp14:pctWidth>0'
                         '</wp14:pctWidth></wp14:sizeRelH><wp14:sizeRelV relativeFrom="margin"><wp14:pctHeight>0'
                         '</wp14:pctHeight></wp14:sizeRelV></wp:anchor>') % (ident, ident, cx, cy, graphic)
            group_style = ('position:absolute;margin-left:0;margin-top:5pt;width:%gpt;height:%gpt;z-index:251659264;'
                           'mso-position-horizontal-relative:text;mso-position-vertical-relative:text;'
                           'mso-width-relative:margin;mso-height-relative:margin') % (cx / 12700, cy / 12700)
            wrap = '<w10:wrap type="square"/>'
        else:
            placement = ('<wp:inline distT="0" distB="0" distL="0" distR="0" wp14:anchorId="5C0A%04X" '
                         'wp14:editId="5C0A%04X"><wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" '
                         'b="0"/>%s</wp:inline>') % (ident, ident, cx, cy, graphic)
            group_style = ('width:%gpt;height:%gpt;mso-position-horizontal-relative:char;'
                           'mso-position-vertical-relative:line') % (cx / 12700, cy / 12700)
            wrap = '<w10:anchorlock/>'
        if fallback:
            return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wpc"><w:drawing>%s'
                    '</w:drawing></mc:Choice><mc:Fallback>%s</mc:Fallback></mc:AlternateContent></w:r>') % (
                placement, fallback)
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wpc"><w:drawing>%s'
                '</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shapetype id="_x0000_t75" coordsize="21600,21600" '
                'o:spt="75" o:preferrelative="t" path="m@4@5l@4@11@9@11@9@5xe" filled="f" stroked="f"><v:stroke '
                'joinstyle="miter"/><v:path o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/><o:lock '
                'v:ext="edit" aspectratio="t"/></v:shapetype><v:shapetype id="_x0000_t32" coordsize="21600,21600" '
                'o:spt="32" o:oned="t" path="m,l21600,21600e" filled="f"><v:path arrowok="t" fillok="f" '
                'o:connecttype="none"/><o:lock v:ext="edit" shapetype="t"/></v:shapetype><v:group id="畫布 %d" '
                'o:spid="_x0000_s%d" editas="canvas" style="%s" coordsize="%d,%d"><o:lock v:ext="edit" '
                'aspectratio="t"/><v:shape id="_x0000_s%d" type="#_x0000_t75" style="position:absolute;width:%d;'
                'height:%d;visibility:visible;mso-wrap-style:square"><v:fill o:detectmouseclick="t"/><v:path '
                'o:extrusionok="t" o:connecttype="none"/><o:lock v:ext="edit" text="t"/></v:shape>%s%s</v:group>'
                '</w:pict></mc:Fallback></mc:AlternateContent></w:r>') % (
            placement, ident, 1024 + ident, group_style, cx // 127, cy // 127, 1024 + ident + 10, cx // 127,
            cy // 127, vml, wrap)

    def add(name, question, what, outcome="opens", rels=()):
        body = ('<w:p><w:bookmarkStart w:id="0" w:name="Q1"/>' + question + '</w:p><w:p><w:bookmarkEnd w:id="0"/>'
                '<w:bookmarkStart w:id="1" w:name="A1"/>' + text("《答案》(1)") + '</w:p><w:p><w:bookmarkEnd w:id="1"/>'
                '<w:bookmarkStart w:id="2" w:name="R1"/>' + text("《解析》EXPLAINCANVAS 甲在左") + '</w:p>'
                '<w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        files.append((name, zip_bytes(package(**{"word/document.xml": xml,
                                                 "word/_rels/document.xml.rels": main_rels(extra=rels)})),
                      outcome, what))

    add("canvas-floating.docx",
        text("QUESTION STEMCANVAS 看圖回答：哪一格在左邊？") + "</w:p><w:p>" + canvas(1, 3240000, 900000, "CANVASA 甲",
                                                                             "CANVASB 乙", True)
        + text("(1)甲　(2)乙"),
        "a question whose choices stand beside a drawing canvas floating against the column and the paragraph, square "
        "wrapping, that holds two labelled rectangles and an arrow, with Word's VML group of the canvas as its "
        "fallback")
    add("canvas-in-line.docx",
        text("QUESTION STEMCANVASLINE 看圖回答：哪一格在左邊？") + "</w:p><w:p>"
        + canvas(5, 3240000, 900000, "LINEA 甲", "LINEB 乙", False) + "</w:p><w:p>" + text("(1)甲　(2)乙"),
        "a question whose drawing canvas stands in line in a paragraph of its own, with its VML fallback")
    add("canvas-fallback-other-text.docx",
        text("QUESTION STEMCANVASOTHER 看圖回答：哪一格在左邊？") + "</w:p><w:p>"
        + canvas(9, 3240000, 900000, "OTHERA 甲", "OTHERB 乙", True, "OTHERB") + text("(1)甲　(2)乙"),
        "a question whose floating drawing canvas has a fallback whose second label lacks the word the canvas's own "
        "label ends with, as an older save of the canvas left it")
    add("canvas-fallback-older.docx",
        text("QUESTION STEMCANVASOLDER 看圖回答：哪一格在左邊？") + "</w:p><w:p>"
        + canvas(13, 3240000, 900000, "NEWERA 甲", "NEWERB 乙", True, "OLDERB 乙", "OLDERA 甲") + text("(1)甲　(2)乙"),
        "a question whose floating drawing canvas has a fallback of other labels, an older save's")
    linked_picture = (
        '<w:pict><v:shapetype id="_x0000_t75" coordsize="21600,21600" o:spt="75" o:preferrelative="t" '
        'path="m@4@5l@4@11@9@11@9@5xe" filled="f" stroked="f"><v:stroke joinstyle="miter"/><v:path '
        'o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/><o:lock v:ext="edit" aspectratio="t"/>'
        '</v:shapetype><v:shape id="_x0000_s1040" type="#_x0000_t75" style="position:absolute;margin-left:0;'
        'margin-top:5pt;width:255.1pt;height:70.85pt;z-index:251659264;mso-position-horizontal-relative:text;'
        'mso-position-vertical-relative:text"><v:imagedata r:id="rId9" o:title=""/><w10:wrap type="square"/>'
        '</v:shape></w:pict>')
    add("canvas-fallback-picture.docx",
        text("QUESTION STEMCANVASPICTURE 看圖回答：哪一格在左邊？") + "</w:p><w:p>"
        + canvas(17, 3240000, 900000, "SHOWNA 甲", "SHOWNB 乙", True, fallback=linked_picture) + text("(1)甲　(2)乙"),
        "a question whose floating drawing canvas has a fallback of a picture of it linked from a web address, which "
        "reading drops", "opens-links", [("rId9", "image", "http://example.com/canvas.png", True)])
    return files


def loose_drawing_cases():
    """Questions of science and mathematics exams holding drawings that float apart from their text, each as Word 2010
    and later write them, DrawingML with its VML fallback: a figure drawn from loose shapes, a binding strip down the
    page's margin, and a chart as a .NET library writes it: (file name, bytes, outcome, what it holds)."""
    files = []
    word2010 = ('xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
                'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
                'xmlns:w10="urn:schemas-microsoft-com:office:word" mc:Ignorable="w14 wp14"')
    emu = 12700

    def text(t):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % t

    def floating(ident, x, y, cx, cy, shape, vml, across="column", down="paragraph"):
        """A shape floating at (x, y) points of what it is placed against, `cx` by `cy` points, no text wrapping."""
        return ('<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>'
                '<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" relativeHeight="2516%05d" '
                'behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1" wp14:anchorId="3C4D%04X" '
                'wp14:editId="3C4D%04X"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="%s"><wp:posOffset>%d'
                '</wp:posOffset></wp:positionH><wp:positionV relativeFrom="%s"><wp:posOffset>%d</wp:posOffset>'
                '</wp:positionV><wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
                '<wp:docPr id="%d" name="Shape %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
                'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">%s</a:graphicData>'
                '</a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict>%s</w:pict></mc:Fallback>'
                '</mc:AlternateContent></w:r>') % (
            60000 + ident * 1024, ident, ident, across, round(x * emu), down, round(y * emu), round(cx * emu),
            round(cy * emu), ident, ident, shape, vml)

    def placed(x, y, cx, cy, ident, relative="text"):
        """The style of a VML shape floating as Word writes it beside its DrawingML."""
        return ('position:absolute;margin-left:%gpt;margin-top:%gpt;width:%gpt;height:%gpt;z-index:%d;'
                'visibility:visible;mso-wrap-style:square;mso-wrap-distance-left:9pt;mso-wrap-distance-top:0;'
                'mso-wrap-distance-right:9pt;mso-wrap-distance-bottom:0;mso-position-horizontal:absolute;'
                'mso-position-horizontal-relative:%s;mso-position-vertical:absolute;'
                'mso-position-vertical-relative:%s') % (x, y, cx, cy, ident, relative, relative)

    def stroke(colour):
        return '<a:ln w="25400"><a:solidFill><a:srgbClr val="%s"/></a:solidFill></a:ln>' % colour

    def line(ident, x0, y0, x1, y1, colour):
        """A straight line from (x0, y0) to (x1, y1): DrawingML draws it in its frame, flipped where it runs up or
        left; its VML gives the frame's corners as its ends, flipped alike."""
        x, y, cx, cy = min(x0, x1), min(y0, y1), abs(x1 - x0), abs(y1 - y0)
        flips = (' flipH="1"' if x1 < x0 else "") + (' flipV="1"' if y1 < y0 else "")
        shape = ('<wps:wsp><wps:cNvCnPr/><wps:spPr><a:xfrm%s><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
                 '<a:prstGeom prst="line"><a:avLst/></a:prstGeom>%s</wps:spPr><wps:bodyPr/></wps:wsp>') % (
            flips, cx * emu, cy * emu, stroke(colour))
        vml = ('<v:line id="直接連接線 %d" o:spid="_x0000_s%d" style="position:absolute;%s%sz-index:%d;'
               'visibility:visible;mso-wrap-style:square;mso-position-horizontal:absolute;'
               'mso-position-horizontal-relative:text;mso-position-vertical:absolute;'
               'mso-position-vertical-relative:text" from="%gpt,%gpt" to="%gpt,%gpt" strokecolor="#%s" '
               'strokeweight="2pt"><v:stroke joinstyle="miter"/></v:line>') % (
            ident, 2048 + ident, "flip:x;" if x1 < x0 else "", "flip:y;" if y1 < y0 else "", ident, x, y, x + cx,
            y + cy, colour)
        return floating(ident, x, y, cx, cy, shape, vml)

    def drawn(ident, x, y, cx, cy, colour, geometry, path, coordsize):
        """A shape drawn by a path: DrawingML's `geometry`, Word's VML path `path` in `coordsize`."""
        shape = ('<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>%s'
                 '<a:noFill/>%s</wps:spPr><wps:bodyPr rot="0" vert="horz" wrap="square" anchor="ctr"><a:noAutofit/>'
                 '</wps:bodyPr></wps:wsp>') % (cx * emu, cy * emu, geometry, stroke(colour))
        vml = ('<v:shape id="任意多邊形 %d" o:spid="_x0000_s%d" style="%s;v-text-anchor:middle" coordsize="%s" '
               'o:spt="100" path="%s" filled="f" strokecolor="#%s" strokeweight="2pt"><v:stroke joinstyle="miter"/>'
               '<v:path arrowok="t" o:connecttype="custom"/></v:shape>') % (
            ident, 2048 + ident, placed(x, y, cx, cy, ident), coordsize, path, colour)
        return floating(ident, x, y, cx, cy, shape, vml)

    def pointed(ident, x, y, cx, cy, colour, path, element, points):
        """A shape Word's VML draws through points in what it floats against (a polyline's corners, a curve's ends and
        control points), DrawingML by the same path in its frame."""
        shape = ('<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
                 '<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>'
                 '<a:path w="%d" h="%d">%s</a:path></a:pathLst></a:custGeom><a:noFill/>%s</wps:spPr><wps:bodyPr/>'
                 '</wps:wsp>') % (cx * emu, cy * emu, cx, cy, path, stroke(colour))
        vml = ('<v:%s id="%s %d" o:spid="_x0000_s%d" style="position:absolute;z-index:%d;visibility:visible;'
               'mso-position-horizontal-relative:text;mso-position-vertical-relative:text" %s filled="f" '
               'strokecolor="#%s" strokeweight="2pt"/>') % (element, element, ident, 2048 + ident, ident, points,
                                                          colour)
        return floating(ident, x, y, cx, cy, shape, vml)

    def label(ident, x, y, cx, cy, word):
        """A text box without line or fill holding `word`."""
        content = '<w:txbxContent><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:txbxContent>' % word
        shape = ('<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/>'
                 '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/><a:ln w="6350"><a:noFill/>'
                 '</a:ln></wps:spPr><wps:txbx>%s</wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" lIns="0" '
                 'tIns="0" rIns="0" bIns="0" anchor="t" anchorCtr="0"><a:noAutofit/></wps:bodyPr></wps:wsp>') % (
            cx * emu, cy * emu, content)
        vml = ('<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
               '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>'
               '<v:shape id="文字方塊 %d" o:spid="_x0000_s%d" type="#_x0000_t202" style="%s" filled="f" '
               'stroked="f" strokeweight=".5pt"><v:textbox inset="0,0,0,0">%s</v:textbox></v:shape>') % (
            ident, 2048 + ident, placed(x, y, cx, cy, ident), content)
        return floating(ident, x, y, cx, cy, shape, vml)

    def add(name, question, what, outcome="opens", rels=(), parts=None, overrides=()):
        body = ('<w:p><w:bookmarkStart w:id="0" w:name="Q1"/>' + question + '</w:p><w:p><w:bookmarkEnd w:id="0"/>'
                '<w:bookmarkStart w:id="1" w:name="A1"/>' + text("《答案》(1)") + '</w:p><w:p><w:bookmarkEnd w:id="1"/>'
                '<w:bookmarkStart w:id="2" w:name="R1"/>' + text("《解析》EXPLAINLOOSE") + '</w:p>'
                '<w:p><w:bookmarkEnd w:id="2"/></w:p>')
        xml = document(body).replace("<w:document " + NAMESPACES, "<w:document " + NAMESPACES + " " + word2010)
        entries = {"word/document.xml": xml, "word/_rels/document.xml.rels": main_rels(extra=rels)}
        entries.update(parts or {})
        if overrides:
            entries["CT"] = content_types().replace(
                "</Types>", "".join('<Override PartName="/%s" ContentType="%s"/>' % o for o in overrides)
                + "</Types>")
        files.append((name, zip_bytes(package(**entries)), outcome, what))

    # A wedge on the ground, as a physics exam draws one: each line, the arc and the path in a colour of its own, so
    # that a print shows where each piece lands; the labels at its corners. Every piece touches the ground line, and
    # the apex label the wedge's sides, so that they make one figure.
    figure = (line(1, 0, 100, 160, 100, "FF0000") + line(2, 20, 100, 80, 20, "00A000")
              + line(3, 80, 20, 140, 100, "0000FF")
              + drawn(4, 100, 60, 40, 40, "FF00FF", '<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect '
                      'l="0" t="0" r="r" b="b"/><a:pathLst><a:path w="40" h="40"><a:moveTo><a:pt x="0" y="40"/>'
                      '</a:moveTo><a:lnTo><a:pt x="20" y="0"/></a:lnTo><a:lnTo><a:pt x="40" y="40"/></a:lnTo>'
                      '</a:path></a:pathLst></a:custGeom>', "m,40l20,,40,40e", "40,40")
              + drawn(5, 40, 70, 40, 40, "FF8000", '<a:prstGeom prst="arc"><a:avLst/></a:prstGeom>',
                      "m254000,nsc394279,,508000,113721,508000,254000em254000,nfc394279,,508000,113721,508000,"
                      "254000e", "508000,508000")
              + pointed(9, 0, 60, 15, 40, "00C0C0", '<a:moveTo><a:pt x="0" y="40"/></a:moveTo><a:lnTo><a:pt x="0" '
                        'y="20"/></a:lnTo><a:lnTo><a:pt x="15" y="20"/></a:lnTo><a:lnTo><a:pt x="15" y="0"/></a:lnTo>',
                        "polyline", 'points="0,100pt,0,80pt,15pt,80pt,15pt,60pt"')
              + pointed(10, 150, 60, 30, 40, "800080", '<a:moveTo><a:pt x="0" y="40"/></a:moveTo><a:cubicBezTo>'
                        '<a:pt x="30" y="40"/><a:pt x="0" y="0"/><a:pt x="30" y="0"/></a:cubicBezTo>', "curve",
                        'from="150pt,100pt" control1="180pt,100pt" control2="150pt,60pt" to="180pt,60pt"')
              + label(6, 55, 8, 60, 14, "APEXTOP") + label(7, 0, 95, 60, 14, "LEFTFOOT")
              + label(8, 120, 95, 60, 14, "RIGHTFOOT"))
    add("figure-loose-lines.docx",
        text("QUESTION STEMWEDGE 如圖，斜面上的木塊靜止，求角度。") + figure
        + "".join("<w:r><w:br/></w:r>" for _ in range(9)) + text("(1)30°　(2)45°"),
        "a wedge drawn from loose floating shapes over its question's paragraph: three lines Word's VML draws from "
        "and to points, a polyline and a curve it draws through points, an arc, a path and three labels, each piece "
        "in a colour of its own")

    # A binding strip down the left margin of an exam's page (85 by 680 points), its text turned to read up the
    # page: the school, name and number to fill in, and the line to cut along, dotted down the strip's length.
    strip = ('<w:txbxContent><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>學校：＿＿＿＿＿　STRIPNAME：＿＿＿＿＿'
             '　學號：＿＿＿＿＿</w:t></w:r></w:p><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>%s</w:t></w:r>'
             '</w:p></w:txbxContent>') % "○".join(["…" * 7] + ["…" * 7 + c + "…" * 7 for c in "裝訂線"] + ["…" * 7])
    strip_shape = ('<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1079500" '
                   'cy="8636000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/><a:ln w="6350">'
                   '<a:noFill/></a:ln></wps:spPr><wps:txbx>%s</wps:txbx><wps:bodyPr rot="0" vert="vert270" '
                   'wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="ctr" anchorCtr="0">'
                   '<a:noAutofit/></wps:bodyPr></wps:wsp>') % strip
    strip_vml = ('<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
                 '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>'
                 '<v:shape id="文字方塊 1" o:spid="_x0000_s2049" type="#_x0000_t202" style="%s;v-text-anchor:middle" '
                 'filled="f" stroked="f" strokeweight=".5pt"><v:textbox style="layout-flow:vertical;'
                 'mso-layout-flow-alt:bottom-to-top">%s</v:textbox></v:shape>') % (
        placed(-95, 0, 85, 680, 1, "margin"), strip)
    add("margin-binding-strip.docx",
        floating(1, -95, 0, 85, 680, strip_shape, strip_vml, "margin", "margin")
        + text("QUESTION STEMSTRIP 下列何者是哺乳類？") + "<w:r><w:br/></w:r>" + text("(1)鯨魚　(2)鯊魚　(3)企鵝"),
        "a question whose document holds a binding strip floating down the left margin of the page, a text box of 85 "
        "by 680 points whose text reads up the page")

    # A bar chart as a .NET library writes one: the series' names cached without saying how many points they hold,
    # and the second series' categories saying fewer than they hold.
    def series(index, name, values):
        return ('<c:ser><c:idx val="%d"/><c:order val="%d"/><c:tx><c:strRef><c:f>Sheet1!$%s$1</c:f><c:strCache>'
                '<c:pt idx="0"><c:v>%s</c:v></c:pt></c:strCache></c:strRef></c:tx><c:invertIfNegative val="0"/>'
                '<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$4</c:f><c:strCache><c:ptCount val="%d"/><c:pt idx="0"><c:v>'
                'BARONE</c:v></c:pt><c:pt idx="1"><c:v>BARTWO</c:v></c:pt><c:pt idx="2"><c:v>BARTHREE</c:v></c:pt>'
                '</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Sheet1!$%s$2:$%s$4</c:f><c:numCache>'
                '<c:formatCode>General</c:formatCode><c:ptCount val="3"/>%s</c:numCache></c:numRef></c:val>'
                '</c:ser>') % (index, index, "BC"[index], name, 3 - index, "BC"[index], "BC"[index],
                               "".join('<c:pt idx="%d"><c:v>%d</c:v></c:pt>' % (i, v) for i, v in enumerate(values)))

    chart = (DECLARATION + '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
             'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><c:chart><c:plotArea>'
             '<c:layout/><c:barChart><c:barDir val="bar"/><c:grouping val="clustered"/><c:varyColors val="0"/>'
             + series(0, "NORTHSERIES", (12, 18, 9)) + series(1, "SOUTHSERIES", (15, 11, 16))
             + '<c:axId val="700000001"/><c:axId val="700000002"/></c:barChart><c:catAx><c:axId val="700000001"/>'
             '<c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/>'
             '<c:crossAx val="700000002"/></c:catAx><c:valAx><c:axId val="700000002"/><c:scaling><c:orientation '
             'val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="b"/><c:crossAx val="700000001"/></c:valAx>'
             '</c:plotArea><c:legend><c:legendPos val="r"/></c:legend><c:plotVisOnly val="1"/></c:chart>'
             '</c:chartSpace>')
    frame = ('<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="3200400" '
             'cy="1828800"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="1" name="Chart 1"/>'
             '<wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
             'uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart '
             'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId8"/></a:graphicData>'
             '</a:graphic></wp:inline></w:drawing></w:r>')
    add("chart-name-uncounted.docx",
        text("QUESTION STEMBARS 下圖是兩區三個月的雨量，哪一區雨量多？") + "</w:p><w:p>" + frame + "</w:p><w:p>"
        + text("(1)北區　(2)南區"),
        "a bar chart as a .NET library writes one, the caches of its series' names not saying how many points they "
        "hold, a series' categories saying fewer", rels=[("rId8", "chart", "charts/chart1.xml", False)], parts={"word/charts/chart1.xml": chart},
        overrides=[("word/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml")])
    return files


def main():
    for name in os.listdir(HERE):
        if name.endswith((".docx", ".doc", ".xlsx")) or name == "manifest.tsv":
            os.remove(os.path.join(HERE, name))
    lines = ["file\toutcome\twhat"]
    for name, data, outcome, what in sorted(corpus()):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        lines.append("%s\t%s\t%s" % (name, outcome, what))
    with open(os.path.join(HERE, "manifest.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
