// Fuzz target: bytes as a file holds them, opened as the program opens a
// file: read as the document's text, parsed straight into a window's tree
// (an XML window's and a schema window's), and the text written back from
// the tree. A crash, a sanitizer report, an open that takes a text the parser
// refuses (or refuses one it takes), a text written back that does not parse
// or holds other content than the bytes: each is a finding.

#include "quietapp.h"
#include "support/roundtrip.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool schema : {false, true}) {
        const char* window = schema ? "schema window" : "XML window";
        const RoundTrip r = RunOpenRoad(bytes, schema);
        if (r.accepted && !r.reparsed) {
            std::fprintf(stderr, "%s: the text written from the tree does not parse: %s (line %ld, column %ld)\n%s\n",
                         window, qPrintable(r.reparseError.reason), r.reparseError.line, r.reparseError.linePos,
                         qPrintable(r.regenerated));
            std::abort();
        }
        if (!r.difference.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n%s\n", window, qPrintable(r.difference), qPrintable(r.regenerated));
            std::abort();
        }
    }
    return 0;
}
