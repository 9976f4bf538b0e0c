#pragma once
// A document's text through the program's own road, without a window: parse,
// build the tree, write the text from the tree, parse that text again, and
// compare what the two parses hold. Shared by the tests and the fuzz targets
// (which do not link GoogleTest).

#include "platform/xmldom.h"

#include <QByteArray>
#include <QString>

struct RoundTrip {
    bool accepted = false;       // the first parse succeeded
    XmlParseError error;         // why it did not
    QString regenerated;         // the text written from the tree
    bool reparsed = false;       // the regenerated text parsed
    XmlParseError reparseError;  // why it did not
    QString difference;          // where the two parses differ; "" when they hold the same
};

// Runs the road for one text. The key serial starts again from 0 for each
// text, so that any number of runs can be made.
RoundTrip RunRoundTrip(const QString& text);

// The road of a file's bytes opened in a window: read as the document's text
// (its own UTF-8 bytes where they stand for it), loaded into the window's
// tree as it is parsed (an XML window's, or with `schema` a schema
// window's), and the text written from the tree as the window writes it.
// `accepted` tells whether the open took the text; `difference` also names
// an open that judges the text otherwise than its parse does. The key
// serial starts again from 0.
RoundTrip RunOpenRoad(const QByteArray& bytes, bool schema);

// The first place where the two documents differ in content: the declaration,
// the document type, elements and their attributes (values in their parts),
// text (white space only text is no node, except where xml:space says
// "preserve"), CDATA sections, entity references, comments and processing
// instructions. "" when they hold the same.
QString ContentDifference(const XmlDocument& a, const XmlDocument& b);
