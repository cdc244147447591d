"""Word shapes that grow a story rather than a table, for bench/lookup_shapes.py:

write_text_boxes(path, n)      a .docx of n paragraphs, each anchoring a text box of one short paragraph, written
                               as Word writes one: a DrawingML shape in markup-compatibility choice, with its
                               VML twin as the fallback
write_long_paragraph(path, n)  a .docx whose body is one paragraph of n MB of text, in runs of about 300
                               characters taking turns plain and bold, as Word splits a paragraph edited a while
write_long_run(path, n)        the same paragraph as a single run of n MB of text

Each writes a package of its own whose main part declares the namespaces Word declares beside a text box.
"""
import zipfile

DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
RELATIONSHIP_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WORD_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml"
# The namespaces Word declares on a document that holds a text box.
NAMESPACES = " ".join([
    'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"',
    f'xmlns:r="{RELATIONSHIP_TYPE}"',
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"',
    'xmlns:o="urn:schemas-microsoft-com:office:office"',
    'xmlns:v="urn:schemas-microsoft-com:vml"',
    'xmlns:w10="urn:schemas-microsoft-com:office:word"',
    'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"',
    'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"',
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"',
    'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"',
    'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"',
    'mc:Ignorable="w14 wp14"',
])
# Word declares the text box's VML type once, in the first fallback that uses it.
SHAPE_TYPE = ('<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
              '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>')
SENTENCE = "The quick brown fox jumps over the lazy dog while the text box beside it keeps its own words. "


def write_package(path, body):
    """A .docx whose main part holds BODY, and nothing else."""
    relationships = (f'{DECLARATION}<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                     f'Type="{RELATIONSHIP_TYPE}/officeDocument" Target="word/document.xml"/></Relationships>')
    types = (f'{DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             f'<Override PartName="/word/document.xml" ContentType="{WORD_TYPE}.document.main+xml"/></Types>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("[Content_Types].xml", types)
        package.writestr("_rels/.rels", relationships)
        package.writestr("word/_rels/document.xml.rels", f'{DECLARATION}<Relationships xmlns="{PACKAGE}"/>')
        package.writestr("word/document.xml",
                         f'{DECLARATION}<w:document {NAMESPACES}><w:body>{body}</w:body></w:document>')


def box_content(i):
    return f'<w:txbxContent><w:p><w:r><w:t>Text box {i}</w:t></w:r></w:p></w:txbxContent>'


def drawing(i):
    """The DrawingML text box Word writes as the choice for readers that know shapes."""
    return ('<w:drawing><wp:anchor distT="45720" distB="45720" distL="114300" distR="114300" simplePos="0" '
            f'relativeHeight="{251659264 + i}" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>3200400</wp:posOffset>'
            '</wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>'
            '<wp:extent cx="1828800" cy="457200"/><wp:effectExtent l="0" t="0" r="0" b="0"/>'
            f'<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="{i + 1}" name="Text Box {i + 1}"/>'
            '<wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
            '<wps:cNvSpPr txBox="1"><a:spLocks noChangeArrowheads="1"/></wps:cNvSpPr><wps:spPr bwMode="auto">'
            '<a:xfrm><a:off x="0" y="0"/><a:ext cx="1828800" cy="457200"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill>'
            '<a:ln w="9525"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:miter lim="800000"/></a:ln>'
            f'</wps:spPr><wps:txbx>{box_content(i)}</wps:txbx><wps:bodyPr rot="0" vert="horz" wrap="square" '
            'lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="t" anchorCtr="0"><a:spAutoFit/>'
            '</wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>')


def fallback(i):
    """The VML twin Word writes for readers that know no shapes."""
    return (f'<w:pict>{SHAPE_TYPE if i == 0 else ""}<v:shape id="Text Box {i + 1}" o:spid="_x0000_s{1026 + i}" '
            'type="#_x0000_t202" style="position:absolute;margin-left:252pt;margin-top:0;width:2in;height:36pt;'
            f'z-index:{251659264 + i};visibility:visible;mso-wrap-style:square;mso-width-percent:0;'
            'mso-height-percent:200;mso-wrap-distance-left:9pt;mso-wrap-distance-top:3.6pt;'
            'mso-wrap-distance-right:9pt;mso-wrap-distance-bottom:3.6pt;mso-position-horizontal:absolute;'
            'mso-position-horizontal-relative:text;mso-position-vertical:absolute;'
            'mso-position-vertical-relative:text;mso-width-percent:0;mso-height-percent:200;'
            'mso-width-relative:margin;mso-height-relative:margin;v-text-anchor:top">'
            f'<v:textbox style="mso-fit-shape-to-text:t">{box_content(i)}</v:textbox>'
            '<w10:wrap type="square"/></v:shape></w:pict>')


def write_text_boxes(path, n):
    body = "".join(f'<w:p><w:r><w:t xml:space="preserve">Paragraph {i} with a box </w:t></w:r><w:r>'
                   f'<mc:AlternateContent><mc:Choice Requires="wps">{drawing(i)}</mc:Choice>'
                   f'<mc:Fallback>{fallback(i)}</mc:Fallback></mc:AlternateContent></w:r></w:p>'
                   for i in range(n))
    write_package(path, body)


def text_of(size):
    """SIZE characters of sentences, cut anywhere."""
    return (SENTENCE * (size // len(SENTENCE) + 1))[:size]


def write_long_paragraph(path, n):
    run = 300
    plain = f'<w:r><w:t xml:space="preserve">{text_of(run)}</w:t></w:r>'
    bold = f'<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">{text_of(run)}</w:t></w:r>'
    pairs = n * 1_000_000 // (2 * run)
    write_package(path, f'<w:p>{(plain + bold) * pairs}</w:p>')


def write_long_run(path, n):
    write_package(path, f'<w:p><w:r><w:t xml:space="preserve">{text_of(n * 1_000_000)}</w:t></w:r></w:p>')
