/* The least work any converter of a .docx does before it converts anything: inflate the document's XML
 * from the package and build its tree once with libxml2, then free both. Timed in a fresh process by
 * bench/speed_vs_physical_limit.sh, it is the floor a conversion of the same document is measured against.
 *   physical_limit PACKAGE [MEMBER]
 * MEMBER defaults to word/document.xml. Exits 0 when the member was read whole and parsed; 1 otherwise. */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>

/* The options a careful reader passes: no network, no size limits of the library's own (the caller
 * decides what is too big), short texts kept inside their nodes, no messages on the terminal. */
#define PHYSICAL_LIMIT_PARSE_OPTIONS \
    (XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_COMPACT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)

/* Reads MEMBER of the open package whole into a new buffer; answers it (free it) and its size in *size,
 * or NULL when the member is missing, larger than a parse can take or shorter than its entry says. */
static char* physical_limit_read_member(unzFile package, const char* member, int* size) {
    if (unzLocateFile(package, member, 1) != UNZ_OK) return NULL;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(package, &info, NULL, 0, NULL, 0, NULL, 0) != UNZ_OK) return NULL;
    /* xmlReadMemory takes an int. */
    if (info.uncompressed_size == 0 || info.uncompressed_size > INT_MAX) return NULL;
    const unsigned length = (unsigned)info.uncompressed_size;
    char* bytes = malloc(length);
    if (bytes == NULL || unzOpenCurrentFile(package) != UNZ_OK) {
        free(bytes);
        return NULL;
    }
    unsigned filled = 0;
    while (filled < length) {
        const int read = unzReadCurrentFile(package, bytes + filled, length - filled);
        if (read <= 0) break;
        filled += (unsigned)read;
    }
    /* unzCloseCurrentFile checks the CRC of what was read in full. */
    if (unzCloseCurrentFile(package) != UNZ_OK || filled != length) {
        free(bytes);
        return NULL;
    }
    *size = (int)length;
    return bytes;
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s PACKAGE [MEMBER]\n", argv[0]);
        return 2;
    }
    const char* member = argc == 3 ? argv[2] : "word/document.xml";
    unzFile package = unzOpen64(argv[1]);
    if (package == NULL) {
        fprintf(stderr, "%s: not a package\n", argv[1]);
        return 1;
    }
    int size = 0;
    char* xml = physical_limit_read_member(package, member, &size);
    unzClose(package);
    if (xml == NULL) {
        fprintf(stderr, "%s: %s could not be read\n", argv[1], member);
        return 1;
    }
    xmlDocPtr document = xmlReadMemory(xml, size, member, NULL, PHYSICAL_LIMIT_PARSE_OPTIONS);
    free(xml);
    if (document == NULL) {
        fprintf(stderr, "%s: %s is not well-formed XML\n", argv[1], member);
        return 1;
    }
    xmlFreeDoc(document);
    xmlCleanupParser();
    return 0;
}

#undef PHYSICAL_LIMIT_PARSE_OPTIONS
