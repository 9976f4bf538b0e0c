#pragma once
// A document's text through the program's own road, without a window: parse,
// build the tree, write the text from the tree, parse that text again, and
// compare what the two parses hold. Shared by the conformance test and the
// fuzz target (which does not link GoogleTest).

#include "platform/xmldom.h"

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

// The first place where the two documents differ in content: the declaration,
// the document type, elements and their attributes (values in their parts),
// text (white space only text is no node, except where xml:space says
// "preserve"), CDATA sections, entity references, comments and processing
// instructions. "" when they hold the same.
QString ContentDifference(const XmlDocument& a, const XmlDocument& b);
