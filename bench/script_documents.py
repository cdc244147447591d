"""Generated documents of one script each, of the same size in bytes of document XML.

script_document(path, script, kind, size) writes a .docx (kind "docx") or a Word 2003 XML document (kind
"w2003") whose document XML is exactly SIZE bytes: paragraphs of a plain, a bold and an italic run, each run
stating its language, the words of the script with the spaces, digits and punctuation that its text has
between them. SCRIPTS names the scripts: Latin (English), Cyrillic (Russian), Greek and Chinese (no spaces,
full-width punctuation). The text is drawn from a seeded generator, so two calls write the same document.

Run as a program, it writes every script in both kinds into a folder:
    python3 bench/script_documents.py FOLDER [BYTES]
"""
import os
import random
import sys
import zipfile

# The package parts every generated .docx shares.
from long_docx import CONTENT_TYPES, RELATIONSHIPS

SCRIPTS = ("latin", "cyrillic", "greek", "chinese")
KINDS = ("docx", "w2003")
DEFAULT_SIZE = 2_000_000

W2007 = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W2003 = "http://schemas.microsoft.com/office/word/2003/wordml"

# Letters of each script, the language its runs state, and how its words are put together.
LETTERS = {
    "latin": "abcdefghijklmnopqrstuvwxyz",
    "cyrillic": "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    "greek": "αβγδεζηθικλμνξοπρστυφχψωάέήίόύώ",
    "chinese": "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严",
}
LANGUAGE = {"latin": "en-US", "cyrillic": "ru-RU", "greek": "el-GR", "chinese": "zh-CN"}


def word(rng, script):
    letters = LETTERS[script]
    return "".join(rng.choice(letters) for _ in range(rng.randint(2, 9 if script != "chinese" else 4)))


def sentence(rng, script, n):
    """Words with a number, a comma and a full stop among them, as the script writes them."""
    words = [word(rng, script) for _ in range(rng.randint(6, 14))]
    words.insert(rng.randrange(len(words)), str(1900 + n % 200))
    if script == "chinese":
        middle = len(words) // 2
        return "".join(words[:middle]) + "，" + "".join(words[middle:]) + "。"
    middle = len(words) // 2
    return " ".join(words[:middle]) + ", " + " ".join(words[middle:]) + ". "


def run(script, style, text):
    language = LANGUAGE[script]
    lang = f'<w:lang w:eastAsia="{language}"/>' if script == "chinese" else f'<w:lang w:val="{language}"/>'
    space = ' xml:space="preserve"'
    return f"<w:r><w:rPr>{style}{lang}</w:rPr><w:t{space}>{text}</w:t></w:r>"


def paragraph(rng, kind, script, n):
    return ("<w:p>" + run(script, "", sentence(rng, script, n)) + run(script, "<w:b/>", sentence(rng, script, n))
            + run(script, "<w:i/>", sentence(rng, script, n)) + "</w:p>")


def frame(kind):
    if kind == "docx":
        return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{W2007}"><w:body>',
                "</w:body></w:document>")
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<?mso-application progid="Word.Document"?>\n'
            f'<w:wordDocument xmlns:w="{W2003}"><w:body>', "</w:body></w:wordDocument>")


def document_xml(kind, script, size):
    """The document's XML, exactly SIZE bytes in UTF-8: paragraphs, and a last one filled to the size."""
    rng = random.Random(f"{script}-{kind}")
    head, tail = frame(kind)
    paragraphs, used, n = [], len(head.encode()) + len(tail.encode()), 0
    last_room = len(run(script, "", "").encode()) + len("<w:p></w:p>")
    while True:
        p = paragraph(rng, kind, script, n)
        length = len(p.encode())
        if used + length + last_room + 64 > size:
            break
        paragraphs.append(p)
        used += length
        n += 1
    # The last paragraph takes the bytes left: letters of the script, and ASCII for what a letter cannot fill.
    room = size - used - last_room
    letters = []
    while room > 0:
        letter = rng.choice(LETTERS[script])
        width = len(letter.encode())
        if width > room:
            letter, width = "x", 1
        letters.append(letter)
        room -= width
    paragraphs.append("<w:p>" + run(script, "", "".join(letters)) + "</w:p>")
    xml = head + "".join(paragraphs) + tail
    assert len(xml.encode()) == size, (script, kind, len(xml.encode()), size)
    return xml


def script_document(path, script, kind, size=DEFAULT_SIZE):
    """Writes the document; answers its size in bytes of document XML."""
    xml = document_xml(kind, script, size)
    if kind == "docx":
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("[Content_Types].xml", CONTENT_TYPES)
            z.writestr("_rels/.rels", RELATIONSHIPS)
            z.writestr("word/document.xml", xml)
    else:
        with open(path, "w", encoding="utf-8") as f:
            f.write(xml)
    return len(xml.encode())


def file_name(script, kind):
    return f"{script}.{'docx' if kind == 'docx' else 'xml'}"


if __name__ == "__main__":
    folder = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_SIZE
    os.makedirs(folder, exist_ok=True)
    for kind in KINDS:
        for script in SCRIPTS:
            script_document(os.path.join(folder, file_name(script, kind)), script, kind, size)
