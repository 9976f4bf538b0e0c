#include "core/xmlparse.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textpane.h"

#include <algorithm>
#include <cstdlib>

ParseErrorRef goParseError;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One step of LoadXMLDocFromString: a failure is reported (unless it is an
// object that is not set or a component that cannot be made) and the next
// step runs.
template <typename F>
void Step(F&& f)
{
    try {
        f();
    } catch (...) {
        const AppError e = CurrentError();
        if (e.Number() != ErrNo::ObjectNotSet && e.Number() != 429)
            ReportError(e, QStringLiteral("mXMLEdit.LoadXMLDocFromString"));
    }
}

QString LastErrorText() { return goParseError ? ParseErrorText(*goParseError) : QString(); }

// How much of a document's text a message shows: about a line's worth.
constexpr qsizetype kMessageTextLength = 100;

// A text from the document as a message shows it: control characters (a
// tab, a line break, the bytes of a file that is not text) as blanks, and
// when it is longer than a line's worth, that much around the 0-based
// position `around`, cut with "..." where something was left out.
QString ForMessage(const QString& text, qsizetype around)
{
    qsizetype from = 0;
    qsizetype length = text.size();
    if (length > kMessageTextLength) {
        from = std::clamp<qsizetype>(around - kMessageTextLength / 2, 0, text.size() - kMessageTextLength);
        length = kMessageTextLength;
    }
    QString out = text.mid(from, length);
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    if (from > 0)
        out.prepend(QStringLiteral("..."));
    if (from + length < text.size())
        out += QStringLiteral("...");
    return out;
}

QString Local(const QString& name)
{
    QString prefix;
    return GetPureName(name, prefix);
}

}  // namespace

namespace {

// LoadXMLDocFromString with the parse of its own.
template <typename Parse>
bool LoadWith(const QString& text, XmlDocument& doc, bool quiet, Parse&& parse)
{
    if (text.isEmpty())
        return false;
    bool parsed = false;
    Step([&] {
        doc = XmlDocument();
        parsed = parse();
    });
    if (parsed) {
        Step([&] { StatusBar1().SetPanelText(1, QString()); });
        goParseError.reset();
        return true;
    }
    QString message;
    Step([&] {
        goParseError = std::make_shared<const XmlParseError>(doc.ParseError());
        message = GetXMLParseErrorString(*goParseError);
    });
    if (!quiet) {
        Step([&] { MsgBox(message, vbCritical | vbOKOnly, QStringLiteral("This is not valid XML")); });
    } else {
        Step([&] { Beep(); });
        Step([&] { StatusBar1().SetPanelText(1, QString(message).replace(kCrLf, QStringLiteral("--"))); });
    }
    return false;
}

}  // namespace

bool LoadXMLDocFromString(const QString& text, XmlDocument& doc, bool quiet)
{
    return LoadWith(text, doc, quiet, [&] { return doc.LoadXml(text); });
}

bool LoadXMLDocStreamed(const QString& text, XmlDocument& doc, XmlStreamSink& sink, bool quiet)
{
    return LoadWith(text, doc, quiet, [&] { return doc.StreamXml(text, sink); });
}

QString ParseErrorText(const XmlParseError& e)
{
    return QStringLiteral("ErrorCode:") + QString::number(e.errorCode) + kCrLf +
           QStringLiteral("FilePos:") + QString::number(e.filePos) + kCrLf +
           QStringLiteral("Line:") + QString::number(e.line) + kCrLf +
           QStringLiteral("LinePos:") + QString::number(e.linePos) + kCrLf +
           QStringLiteral("Reason:") + ForMessage(e.reason, 0) + kCrLf +
           QStringLiteral("SrcText:") + ForMessage(e.srcText, e.linePos - 1) + kCrLf +
           QStringLiteral("Url:") + e.url;
}

QString ParseErrorPlace(const XmlParseError& e)
{
    return QStringLiteral("line ") + QString::number(e.line) + QStringLiteral(", column ") +
           QString::number(e.linePos) + QStringLiteral(": ") + ForMessage(e.reason, 0).trimmed();
}

QString GetXMLParseErrorString(const XmlParseError& error)
{
    QString result;
    try {
        result = ParseErrorText(error);
        // With no document window there is no text tab to point into.
        DocForm* form = ActiveForm();
        if (form && form->SelectedTabKey() == QStringLiteral("textview"))
            PointToErrorPos(error);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetXMLParseErrorString"));
    }
    return result;
}

void PointToErrorPos(const XmlParseError& error)
{
    try {
        StatusBar1().SetPanelText(2, QString::number(error.line) + QStringLiteral(" , ") +
                                         QString::number(error.linePos));
        DocForm* form = ActiveForm();
        if (!form)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        const bool second = form->brtxtXML2Focus();
        // The error's line and column, found in the pane: the parsed text may
        // break its lines with LF where the pane has CR LF, so a position in
        // the one is not the same position in the other.
        long start = -1;
        if (const TextPane* pane = second ? form->rtxtXML2 : form->rtxtXML; pane && error.line >= 1) {
            const int lineStart = pane->LineStart(int(error.line - 1));
            if (lineStart >= 0)
                start = lineStart + std::max(0L, error.linePos - 1);
        }
        if (start < 0)
            start = second ? std::labs(error.filePos - 1) : std::max(0L, error.filePos - 1);
        form->SetTextPaneSelection(second ? 2 : 1, start, 1);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@PointToErrorPos"));
    }
}

QString convertStringToXML(const QString& text)
{
    QString result;
    try {
        result = text;
        // Most texts have nothing to escape: handed back without a copy.
        const auto needsEscape = [](QChar c) {
            return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"')
                || c == QLatin1Char('\'');
        };
        if (std::none_of(text.cbegin(), text.cend(), needsEscape))
            return result;
        // One pass: QString::replace moves the rest of the text again for
        // every 1,024 characters it replaces, most of a second on a large text
        // node with much to escape.
        QString out;
        out.reserve(text.size() + text.size() / 4);
        for (const QChar c : text) {
            switch (c.unicode()) {
            case u'&': out += QLatin1String("&amp;"); break;
            case u'<': out += QLatin1String("&lt;"); break;
            case u'>': out += QLatin1String("&gt;"); break;
            case u'"': out += QLatin1String("&quot;"); break;
            case u'\'': out += QLatin1String("&apos;"); break;
            default: out += c; break;
            }
        }
        result = out;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@convertStringToXML"));
    }
    return result;
}

int16_t GetSelTextType(const QString& text)
{
    int16_t result = 0;
    try {
        if (text.contains(QLatin1Char('<'))) {
            if (ValidateXML(text, true))
                result = 1;
            else if (ValidateXML(QStringLiteral("<temp> ") + text + QStringLiteral(" </temp>"), true))
                result = 100;
            else
                result = -1;
        } else {
            result = ValidateNodeAttributes(text, QStringLiteral("temp"), true) ? 2 : -1;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit.GetSelTextType"));
    }
    return result;
}

bool ValidateXML(const QString& text, bool quiet)
{
    bool result = false;
    try {
        XmlDocument doc;
        result = LoadXMLDocFromString(text, doc, quiet);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateXML"));
    }
    return result;
}

bool ValidateNodeName(const QString& name)
{
    bool result = false;
    try {
        if (name.isEmpty())
            return false;
        if (ValidateXML(QStringLiteral("<") + Local(name) + QStringLiteral("/>"), true))
            return true;
        MsgBox(QStringLiteral("Sample:Abc") + kCrLf +
                   QStringLiteral("XML node name ::= (Letter | '_' | ':') (Letter | Digit | '.' | '-' | '_' | ':' | "
                                  "CombiningChar | Extender)"),
               vbInformation | vbOKOnly, QStringLiteral("XML node name fomula"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeName"));
    }
    return result;
}

bool ValidateNodeAttributeName(const QString& attributeName, const QString& elementName)
{
    bool result = false;
    try {
        if (ValidateXML(QStringLiteral("<") + Local(elementName) + QLatin1Char(' ') + Local(attributeName) +
                            QStringLiteral("=\"\"/>"),
                        true))
            return true;
        MsgBox(LastErrorText(), vbCritical | vbOKOnly, QStringLiteral("This is not a validate attribute name"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeAttributeName"));
    }
    return result;
}

bool ValidateNodeAttributes(const QString& attributes, const QString& elementName, bool showMessage)
{
    bool result = false;
    try {
        if (ValidateXML(QStringLiteral("<") + Local(elementName) + QLatin1Char(' ') + attributes + QStringLiteral(" />"),
                        true))
            return true;
        if (showMessage)
            MsgBox(LastErrorText(), vbCritical | vbOKOnly, QStringLiteral("This is not valid attributes"));
        else
            StatusBar1().SetPanelText(1, LastErrorText());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeAttributes"));
    }
    return result;
}

bool ValidateNodeText(const QString& text, const QString& elementName)
{
    bool result = false;
    try {
        const QString local = Local(elementName);
        if (ValidateXML(QStringLiteral("<") + local + QLatin1Char('>') + text + QStringLiteral("</") + local +
                            QLatin1Char('>'),
                        true))
            return true;
        MsgBox(LastErrorText(), vbCritical | vbOKOnly, QStringLiteral("This is not a validate node text"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeText"));
    }
    return result;
}

bool ValidateNodeAttributeValue(const QString& value, const QString& elementName, const QString& attributeName)
{
    bool result = false;
    try {
        if (ValidateXML(QStringLiteral("<") + Local(elementName) + QLatin1Char(' ') + Local(attributeName) +
                            QStringLiteral("=\"") + value + QStringLiteral("\"/>"),
                        true))
            return true;
        MsgBox(LastErrorText(), vbCritical | vbOKOnly, QStringLiteral("This is not a validate attribute value"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeAttributeValue"));
    }
    return result;
}
