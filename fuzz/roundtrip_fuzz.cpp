// Fuzz target: bytes as a document file holds them, through the program's own
// road: decode, parse, build the tree, write the text from the tree, parse
// that text again. An input that parses must come back with the same content;
// anything else (a crash, a sanitizer report, a changed document) is a finding.

#include "support/roundtrip.h"

#include "platform/textcodec.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RoundTrip r = RunRoundTrip(DecodeDocumentBytes(bytes));
    if (!r.accepted)
        return 0;
    if (!r.reparsed) {
        std::fprintf(stderr, "The text written from the tree does not parse: %s (line %ld, column %ld)\n%s\n",
                     qPrintable(r.reparseError.reason), r.reparseError.line, r.reparseError.linePos,
                     qPrintable(r.regenerated));
        std::abort();
    }
    if (!r.difference.isEmpty()) {
        std::fprintf(stderr, "The round trip changed the document: %s\n%s\n", qPrintable(r.difference),
                     qPrintable(r.regenerated));
        std::abort();
    }
    return 0;
}
