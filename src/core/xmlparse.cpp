#include "core/xmlparse.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/viewcodes.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/textcodec.h"
#include "platform/textpane.h"

#include <QRegularExpression>
#include <QSet>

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
        RethrowIfCancel();
        const AppError e = CurrentError();
        if (e.Number() != ErrNo::ObjectNotSet && e.Number() != 429)
            ReportError(e, QStringLiteral("mXMLEdit.LoadXMLDocFromString"));
    }
}

QString LastErrorText() { return goParseError ? ParseErrorText(*goParseError) : QString(); }

// The report of the pending parse error that status panel 1 was given ("" for
// none).
QString g_errorInPanel;

void ShowErrorInPanel(const QString& report)
{
    StatusBar1().SetPanelText(1, report);
    g_errorInPanel = report;
}

// Why a value with a raw double quote is refused.
const QString kRawQuoteReason = QStringLiteral("Unescaped '\"' not allowed in attributes values: type it as &quot;");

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
    // A byte that was not read shows as the replacement character, which
    // every font draws (its stand-in has no glyph).
    for (qsizetype at = FirstStandIn(QStringView(out)); at >= 0; at = FirstStandIn(QStringView(out)))
        out.replace(at, 2, QChar(QChar::ReplacementCharacter));
    if (from > 0)
        out.prepend(QStringLiteral("..."));
    if (from + length < text.size())
        out += QStringLiteral("...");
    return out;
}

}  // namespace

void ForgetParseError()
{
    goParseError.reset();
    if (!g_errorInPanel.isEmpty() && StatusBar1().PanelText(1) == g_errorInPanel)
        StatusBar1().SetPanelText(1, QString());
    g_errorInPanel.clear();
}

namespace {

// A failed parse: the error kept in goParseError and shown, in a message
// box, or quietly with a beep and in status panel 1.
void FailParse(const XmlParseError& error, bool quiet)
{
    QString message;
    Step([&] {
        goParseError = std::make_shared<const XmlParseError>(error);
        message = GetXMLParseErrorString(*goParseError);
    });
    if (!quiet) {
        Step([&] { MsgBox(message, vbCritical | vbOKOnly, QStringLiteral("This is not valid XML")); });
    } else {
        Step([&] { Beep(); });
        Step([&] { ShowErrorInPanel(QString(message).replace(kCrLf, QStringLiteral("--"))); });
    }
}

// LoadXMLDocFromString with the parse of its own.
template <typename Parse>
bool LoadWith(bool empty, XmlDocument& doc, bool quiet, Parse&& parse)
{
    if (empty)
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
    // A stream that stopped for the document's tree: no error of the text.
    if (doc.StreamNeedsTree())
        return false;
    FailParse(doc.ParseError(), quiet);
    return false;
}

}  // namespace

bool LoadXMLDocFromString(const QString& text, XmlDocument& doc, bool quiet)
{
    return LoadWith(text.isEmpty(), doc, quiet, [&] { return doc.LoadXml(text); });
}

bool LoadXMLDocStreamed(const QString& text, XmlDocument& doc, XmlStreamSink& sink, bool quiet)
{
    return LoadWith(text.isEmpty(), doc, quiet, [&] { return doc.StreamXml(text, sink); });
}

bool LoadXMLDocStreamed(const DocumentText& text, XmlDocument& doc, XmlStreamSink& sink, bool quiet)
{
    if (!text.isUtf8)
        return LoadXMLDocStreamed(text.text, doc, sink, quiet);
    return LoadWith(text.utf8.isEmpty(), doc, quiet, [&] { return doc.StreamXmlUtf8(text.utf8, sink); });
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
        if (form && form->SelectedTabKey() == TabKey::kText)
            PointToErrorPos(error);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@GetXMLParseErrorString"));
    }
    return result;
}

void PointToErrorPos(const XmlParseError& error)
{
    try {
        StatusBar1().SetPanelText(2, QStringLiteral("Ln ") + QString::number(error.line) + QStringLiteral(" , Col ") +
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
        // Two passes over the characters, the first for the size: the text is
        // written once into a string of that size (QString::replace moves
        // the rest of the text again for every 1,024 characters it replaces).
        const auto escaped = [](char16_t c) -> QLatin1StringView {
            switch (c) {
            case u'&': return QLatin1StringView("&amp;");
            case u'<': return QLatin1StringView("&lt;");
            case u'>': return QLatin1StringView("&gt;");
            case u'"': return QLatin1StringView("&quot;");
            case u'\'': return QLatin1StringView("&apos;");
            default: return QLatin1StringView();
            }
        };
        qsizetype size = text.size();
        for (const QChar c : text)
            if (const QLatin1StringView e = escaped(c.unicode()); !e.isEmpty())
                size += e.size() - 1;
        QString out(size, Qt::Uninitialized);
        QChar* d = out.data();
        for (const QChar c : text) {
            const QLatin1StringView e = escaped(c.unicode());
            if (e.isEmpty()) {
                *d++ = c;
            } else {
                for (const char k : e)
                    *d++ = QLatin1Char(k);
            }
        }
        result = std::move(out);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@convertStringToXML"));
    }
    return result;
}

int16_t GetSelTextType(const QString& text, const QString& documentType, TreeNode scope)
{
    int16_t result = 0;
    try {
        if (text.contains(QLatin1Char('<'))) {
            if (ValidateXML(text, true))
                result = 1;
            else if (ValidateXML(documentType + QStringLiteral("<temp") + NamespaceDeclarationsInScope(scope) +
                                     QStringLiteral("> ") + text + QStringLiteral(" </temp>"),
                                 true))
                result = 100;
            else
                result = -1;
        } else {
            // Beside the element's own attributes: its declarations hold.
            result = ValidateNodeAttributes(text, QStringLiteral("temp"), true, scope) ? 2 : -1;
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

namespace {

const QString kNameRuleTitle = QStringLiteral("XML node name fomula");
const QString kNameRuleText =
    QStringLiteral("Sample:Abc") + kCrLf +
    QStringLiteral("XML node name ::= (Letter | '_' | ':') (Letter | Digit | '.' | '-' | '_' | ':' | CombiningChar | "
                   "Extender)");

// A name holds no white space. The trial parse alone would take a name with a
// blank in it for a name and attributes: "a b=\"1\"" parses as <a b="1"/>,
// and the text would then be written with the attribute in the start tag and
// in the end tag.
bool HoldsWhiteSpace(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
}

}  // namespace

bool ValidateNodeName(const QString& name)
{
    bool result = false;
    try {
        if (name.isEmpty())
            return false;
        if (!HoldsWhiteSpace(name) && ValidateXML(QStringLiteral("<") + LocalPart(name) + QStringLiteral("/>"), true))
            return true;
        MsgBox(kNameRuleText, vbInformation | vbOKOnly, kNameRuleTitle);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeName"));
    }
    return result;
}

bool ValidateNodeAttributeName(const QString& attributeName, const QString& elementName)
{
    bool result = false;
    try {
        const QString title = QStringLiteral("This is not a validate attribute name");
        if (HoldsWhiteSpace(attributeName)) {
            MsgBox(kNameRuleText, vbCritical | vbOKOnly, title);
            return false;
        }
        if (ValidateXML(QStringLiteral("<") + LocalPart(elementName) + QLatin1Char(' ') + LocalPart(attributeName) +
                            QStringLiteral("=\"\"/>"),
                        true))
            return true;
        MsgBox(LastErrorText(), vbCritical | vbOKOnly, title);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeAttributeName"));
    }
    return result;
}

bool ValidateNodeAttributes(const QString& attributes, const QString& elementName, bool showMessage, TreeNode scope)
{
    bool result = false;
    try {
        // The prefixes in scope that the attributes do not declare again.
        const QString declarations = NamespaceDeclarationsInScope(scope, attributes);
        if (ValidateXML(QStringLiteral("<") + LocalPart(elementName) + QLatin1Char(' ') + attributes + declarations +
                            QStringLiteral(" />"),
                        true))
            return true;
        if (showMessage)
            MsgBox(LastErrorText(), vbCritical | vbOKOnly, QStringLiteral("This is not valid attributes"));
        else
            ShowErrorInPanel(LastErrorText());
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeAttributes"));
    }
    return result;
}

bool ValidateNodeText(const QString& text, const QString& elementName, TreeNode scope)
{
    bool result = false;
    try {
        const QString local = LocalPart(elementName);
        if (ValidateXML(QStringLiteral("<") + local + NamespaceDeclarationsInScope(scope) + QLatin1Char('>') + text +
                            QStringLiteral("</") + local + QLatin1Char('>'),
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
        const QString opening = QStringLiteral("<") + LocalPart(elementName) + QLatin1Char(' ') + LocalPart(attributeName) +
                                QStringLiteral("=\"");
        const QString fragment = opening + value + QStringLiteral("\"/>");
        // A double quote would end the value where it stands, and what
        // follows it would be read as more attributes of the element (or as
        // one it already has): the value is refused whether or not the rest
        // happens to parse. Typed as "&quot;" it is a quote of the value.
        if (const qsizetype quote = value.indexOf(QLatin1Char('"')); quote >= 0) {
            XmlParseError error;
            error.errorCode = 40;  // libxml2's XML_ERR_ATTRIBUTE_NOT_FINISHED
            error.line = 1;
            error.linePos = long(opening.size() + quote + 1);
            error.filePos = error.linePos;
            error.reason = kRawQuoteReason;
            error.srcText = fragment;
            FailParse(error, true);
        } else if (ValidateXML(fragment, true)) {
            return true;
        }
        MsgBox(LastErrorText(), vbCritical | vbOKOnly, QStringLiteral("This is not a validate attribute value"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@ValidateNodeAttributeValue"));
    }
    return result;
}

QString NamespaceDeclarationsInScope(TreeNode node, const QString& except)
{
    QString result;
    try {
        // Prefixes that `except` declares ("" for the default namespace).
        static const QRegularExpression declaration(QStringLiteral("(?:^|\\s)xmlns(?::([^\\s=]+))?\\s*="));
        QSet<QString> seen;
        for (auto it = declaration.globalMatch(except); it.hasNext();)
            seen.insert(it.next().captured(1));
        for (TreeNode n = node; n && !IsTreeRoot(n); n = n.Parent()) {
            if (GetKeyType(n) != NODE_ELEMENT)
                continue;
            const QString tag = n.Tag();
            if (!tag.contains(QStringLiteral("xmlns")))
                continue;
            QStringList names;
            QStringList values;
            GetAllAttributesNameAndValue(tag, names, values);
            for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
                const QString& name = names[i];
                QString prefix;
                if (name == QStringLiteral("xmlns"))
                    prefix.clear();
                else if (name.startsWith(QStringLiteral("xmlns:")))
                    prefix = name.mid(6);
                else
                    continue;
                if (seen.contains(prefix))
                    continue;  // a nearer declaration of the prefix holds
                seen.insert(prefix);
                result += QLatin1Char(' ') + name + QStringLiteral("=\"") + values[i] + QLatin1Char('"');
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@NamespaceDeclarationsInScope"));
    }
    return result;
}

// ------------------------------------------------------------ checks before an edit

namespace {

CheckVerdict Failed(const QString& title, const QString& text) { return CheckVerdict{title, text}; }

// The parser's reason and place, as a check's message shows them.
QString ReasonOf(const XmlDocument& doc)
{
    const XmlParseError& e = doc.ParseError();
    return ForMessage(e.reason, 0);
}

// A half of a surrogate pair without its other half: no character at all,
// which no encoding can write.
bool LoneSurrogate(const QString& text, QString& what)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            what = QStringLiteral("A half of a surrogate pair (U+%1) stands alone at character %2: it is no character.")
                       .arg(QString::number(c.unicode(), 16).toUpper())
                       .arg(i + 1);
            return true;
        }
    }
    return false;
}

// Parses `text`; a failure gives the verdict with `title` and the parser's reason.
CheckVerdict ParseCheck(const QString& text, const QString& title, XmlDocument& doc)
{
    if (doc.LoadXml(text))
        return {};
    return Failed(title, ReasonOf(doc));
}

CheckVerdict ParseCheck(const QString& text, const QString& title)
{
    XmlDocument doc;
    return ParseCheck(text, title, doc);
}

// The surrogate check first, then the parse.
CheckVerdict CharactersAndParse(const QString& value, const QString& text, const QString& title)
{
    QString what;
    if (LoneSurrogate(value, what))
        return Failed(title, what);
    return ParseCheck(text, title);
}

}  // namespace

CheckVerdict CheckNodeName(const QString& name)
{
    QString what;
    if (name.isEmpty() || HoldsWhiteSpace(name) || LoneSurrogate(name, what))
        return Failed(kNameRuleTitle, kNameRuleText);
    XmlDocument doc;
    if (!doc.LoadXml(QStringLiteral("<") + LocalPart(name) + QStringLiteral("/>")))
        return Failed(kNameRuleTitle, kNameRuleText);
    return {};
}

CheckVerdict CheckElementInPlace(const QString& name, const QString& attributes, const DocumentPlace& place,
                                 const QString& title)
{
    return CharactersAndParse(name + attributes,
                              place.documentType + place.openTags + QLatin1Char('<') + name + QLatin1Char(' ') +
                                  attributes + QStringLiteral(" />") + place.closeTags,
                              title);
}

CheckVerdict CheckEntityReferenceName(const QString& name, const QString& prolog, const QString& title)
{
    return CheckEntityReferenceNames({name}, prolog, title);
}

CheckVerdict CheckEntityReferenceNames(const QStringList& names, const QString& prolog, const QString& title)
{
    return CharactersAndParse(names.join(QString()),
                              prolog + QStringLiteral("<r>&") + names.join(QStringLiteral(";&")) +
                                  QStringLiteral(";</r>"),
                              title);
}

CheckVerdict CheckNodeAttributes(const QString& attributes, const QString& elementName, const QString& documentType,
                                 TreeNode scope)
{
    // The prefixes in scope that the attributes do not declare again.
    return CharactersAndParse(attributes,
                              documentType + QLatin1Char('<') + LocalPart(elementName) + QLatin1Char(' ') + attributes +
                                  NamespaceDeclarationsInScope(scope, attributes) + QStringLiteral(" />"),
                              QStringLiteral("This is not valid attributes"));
}

CheckVerdict CheckNodeAttributeName(const QString& attributeName, const QString& elementName)
{
    if (HoldsWhiteSpace(attributeName))
        return Failed(QStringLiteral("This is not a validate attribute name"), kNameRuleText);
    return CharactersAndParse(attributeName,
                              QLatin1Char('<') + LocalPart(elementName) + QLatin1Char(' ') + LocalPart(attributeName) +
                                  QStringLiteral("=\"\"/>"),
                              QStringLiteral("This is not a validate attribute name"));
}

CheckVerdict CheckNodeAttributeValue(const QString& value, const QString& elementName, const QString& attributeName,
                                     const QString& documentType)
{
    // A double quote would end the value early (as ValidateNodeAttributeValue says).
    if (value.contains(QLatin1Char('"')))
        return Failed(QStringLiteral("This is not a validate attribute value"), kRawQuoteReason);
    return CharactersAndParse(value,
                              documentType + QLatin1Char('<') + LocalPart(elementName) + QLatin1Char(' ') +
                                  LocalPart(attributeName) + QStringLiteral("=\"") + value + QStringLiteral("\"/>"),
                              QStringLiteral("This is not a validate attribute value"));
}

CheckVerdict CheckNodeText(const QString& text, const QString& documentType)
{
    const QString title = QStringLiteral("This is not a validate node text");
    QString what;
    if (LoneSurrogate(text, what))
        return Failed(title, what);
    XmlDocument doc;
    const CheckVerdict parsed =
        ParseCheck(documentType + QStringLiteral("<r>") + text + QStringLiteral("</r>"), title, doc);
    if (!parsed.Passed())
        return parsed;
    // A text holds character data only: markup in it would become nodes of
    // their own when the text is read again.
    for (XmlNode c = doc.DocumentElement().FirstChild(); c; c = c.NextSibling()) {
        const XmlNodeType type = c.NodeType();
        if (type != NODE_TEXT && type != NODE_ENTITY_REFERENCE)
            return Failed(title, QStringLiteral("A text holds no markup: write \"<\" as \"&lt;\" and \"&\" as \"&amp;\"."));
    }
    return {};
}

CheckVerdict CheckNodeValue(XmlNodeType type, const QString& name, const QString& value)
{
    switch (type) {
    case NODE_CDATA_SECTION:
        if (value.contains(QStringLiteral("]]>")))
            return Failed(QStringLiteral("This is not a valid CDATA section"),
                          QStringLiteral("A CDATA section cannot hold \"]]>\", which ends it."));
        return CharactersAndParse(value, QStringLiteral("<r><![CDATA[") + value + QStringLiteral("]]></r>"),
                                  QStringLiteral("This is not a valid CDATA section"));
    case NODE_COMMENT:
        if (value.contains(QStringLiteral("--")) || value.endsWith(QLatin1Char('-')))
            return Failed(QStringLiteral("This is not a valid comment"),
                          QStringLiteral("A comment cannot hold \"--\" or end with \"-\"."));
        return CharactersAndParse(value, QStringLiteral("<r><!--") + value + QStringLiteral("--></r>"),
                                  QStringLiteral("This is not a valid comment"));
    case NODE_PROCESSING_INSTRUCTION:
        if (name.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
            if (value.contains(QStringLiteral("?>")))
                return Failed(QStringLiteral("This is not a valid XML declaration"),
                              QStringLiteral("The declaration cannot hold \"?>\", which ends it."));
            return CharactersAndParse(value, QStringLiteral("<?xml ") + value + QStringLiteral("?><r/>"),
                                      QStringLiteral("This is not a valid XML declaration"));
        }
        if (value.contains(QStringLiteral("?>")))
            return Failed(QStringLiteral("This is not a valid processing instruction"),
                          QStringLiteral("An instruction cannot hold \"?>\", which ends it."));
        return CharactersAndParse(value, QStringLiteral("<r><?") + name + QLatin1Char(' ') + value + QStringLiteral("?></r>"),
                                  QStringLiteral("This is not a valid processing instruction"));
    case NODE_DOCUMENT_TYPE: {
        // Its declaration with an element of its name. A prefixed name
        // ("xs:schema") is the document element's, whose prefix the document
        // declares: the element here declares it too.
        const QString declared = value.section(QRegularExpression(QStringLiteral("[\\s\\[]")), 0, 0,
                                               QString::SectionSkipEmpty);
        const QString prefix = declared.section(QLatin1Char(':'), 0, 0);
        const QString declaration = prefix.size() < declared.size() && !prefix.isEmpty() &&
                                            prefix != QLatin1String("xml")
                                        ? QStringLiteral(" xmlns:") + prefix + QStringLiteral("=\"urn:x\"")
                                        : QString();
        return CharactersAndParse(value,
                                  QStringLiteral("<!DOCTYPE ") + value + QStringLiteral("><") +
                                      (declared.isEmpty() ? QStringLiteral("r") : declared) + declaration +
                                      QStringLiteral("/>"),
                                  QStringLiteral("This is not a valid document type"));
    }
    default:
        return {};
    }
}
