"""The tree's own sources and the headers each one includes, as the include checks read them
(scripts/include-circles.py, scripts/include-layers.py). Only quoted includes count: a header is named
from the top of the tree ("engine/task/CImportTask.h"), so its first folder says where it lies."""
import re

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
# The folders that hold C++ sources, the program's libraries first, then the code that only tests,
# fuzzes or measures them.
LIBRARY_FOLDERS = ("platform", "resources", "foundation", "package", "model", "picture", "engine", "export",
                   "import", "app")
TESTING_FOLDERS = ("tests", "fuzz", "bench")
ENDINGS = (".h", ".cpp")


def source_files(root):
    """Every .h and .cpp under the source folders, as (path, path from the root with '/'), sorted."""
    for folder in LIBRARY_FOLDERS + TESTING_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in ENDINGS and path.is_file():
                yield path, path.relative_to(root).as_posix()


def included_headers(path):
    """The headers the file includes in quotes, in its order."""
    return INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))


def top_folder(name):
    """The first folder of a path from the root ("engine" for "engine/task/CImportTask.h"); "" for none."""
    head, slash, _ = name.partition("/")
    return head if slash else ""
