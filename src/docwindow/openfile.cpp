#include "docwindow/openfile.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/sources.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/xmldom.h"
#include "platform/textpane.h"

#include <QFileInfo>
#include <QPointer>
#include <optional>

namespace {

// A local document of this size or more takes seconds to open on any
// machine: its progress shows from the start, and with it the main window
// (a window started on such a file would otherwise stay unpainted until the
// progress showed, a second or more later).
constexpr qint64 kLargeDocumentBytes = qint64(64) << 20;

// The name of the window's root node, or the path when its tree is empty: a
// window keeps its own name, whichever window is active meanwhile.
QString RootText(const DocWindow* window, const QString& path)
{
    if (window && window->tvXML.Count() >= 1)
        return window->tvXML.Root().Text();
    return path;
}

// What a reload changes in its window before the document is read into
// it, put back when the reading is cancelled: the window stays as it was.
class ReloadTakeBack {
public:
    explicit ReloadTakeBack(DocWindow& w)
        : m_window(&w), m_tag(w.Tag), m_caption(w.Caption()), m_current(gsCurrentFile), m_stamp(w.mtFileStamp),
          m_lineBreak(w.msFileLineBreak), m_mark(w.mFileMark), m_loaded(w.bLoaded),
          m_openText(w.msOpenText), m_text(w.rtxtXML->Text())
    {
    }
    // Inside the catch block.
    void IfCancelled()
    {
        if (!HandlingCancel() || !m_window)
            return;
        DocWindow& w = *m_window;
        if (w.rtxtXML->Text() != m_text)
            w.SetRichText(m_text);
        w.Tag = m_tag;
        w.SetCaption(m_caption);
        gsCurrentFile = m_current;
        w.mtFileStamp = m_stamp;
        w.msFileLineBreak = m_lineBreak;
        w.mFileMark = m_mark;
        w.msOpenText = m_openText;
        w.bLoaded = m_loaded;
    }

private:
    QPointer<DocWindow> m_window;
    QString m_tag;
    QString m_caption;
    QString m_current;
    FileStamp m_stamp;
    QString m_lineBreak;
    ByteOrderMark m_mark;
    bool m_loaded;
    TextBaseline m_openText;
    QString m_text;
};

// The text read is the one the window shows, but for the line break a save
// ends a file with and the form of the line breaks: what a reload finds in
// the file the window has just saved. False for a window still empty.
bool HoldsWindowText(const DocWindow& window, const DocumentText& read)
{
    if (window.rtxtXML->TextLength() == 0)
        return false;
    const auto normal = [](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text;
    };
    return normal(read.ToString()) == normal(window.rtxtXML->Text());
}

}  // namespace

void DocWindow::LoadDocument(DocumentText&& text, const QString& source)
{
    bLoaded = false;
    const bool named = !Trim(source).isEmpty();
    if (named) {
        // Saves keep the line breaks of the file or URL the text was read
        // from, and a file's byte-order mark.
        msFileLineBreak = DocumentLineBreak(text);
        mFileMark = IsDrivePath(source) ? ByteOrderMarkOf(ReadFileStart(source, 4)) : ByteOrderMark::None;
    }
    // A document read again just after its save (Generate XML by Schema)
    // finds the window's own text in the file: the window keeps its text as
    // it stands, so that reading it back changes nothing and the undo steps
    // still fit it.
    const DocumentText parsed =
        named && HoldsWindowText(*this, text) ? DocumentText(rtxtXML->Text()) : TakeOpenedText(std::move(text));
    const XmlNode root = ParseDocument(parsed, IsDrivePath(source));
    TextParsed();
    ShowNodePath(&StatusBar1());
    ShowSchemaOrDTD(root);
    if (named)
        msOpenText.Take(rtxtXML);
    bLoaded = true;
}

void OpenFile(const QString& path, DocWindow*& window)
{
    // Reading a large document shows its progress and can be cancelled: a
    // new window then goes again (NewXMLFile), a reload leaves its window
    // as it was.
    std::optional<ReloadTakeBack> takeBack;
    if (window)
        takeBack.emplace(*window);
    try {
        const LongWork work;
        // One form of the name from here on: the window's, its root's and
        // the one its saves write to.
        const QString sPath = NormalDocumentName(path);
        const bool schema = GetExtName(sPath).toLower() == QStringLiteral("xsd");
        if (IsDrivePath(sPath) && QFileInfo(sPath).size() >= kLargeDocumentBytes)
            WorkSureToBeLong();
        frmMDIMain& main = frmMDIMain::Current();
        DocumentText text;
        ReadInfo read;
        if (GetData(sPath, text, &read)) {
            if (!window) {
                // A window that shows the file already keeps its own text,
                // and with it the stamp of what it read.
                const bool known = main.HaveSameNameForm(sPath, false, true);
                if (schema)
                    main.NewSXMLFile(text.ToString(), sPath);
                else
                    main.NewXMLFile(std::move(text), sPath);
                window = ActiveWindow();
                if (window && !known && read.stamp.known)
                    window->mtFileStamp = read.stamp;
                return;
            }
            gsCurrentFile = sPath;
            window->SetCaption(sPath);
            window->Tag = sPath;
            if (read.stamp.known)
                window->mtFileStamp = read.stamp;
            window->LoadDocument(std::move(text), sPath);
            return;
        }

        if (window) {
            gsCurrentFile = RootText(window, sPath);
            window->Tag = gsCurrentFile;
            window->SetCaption(gsCurrentFile);
            return;
        }
        // A server that answered with an error status has said so: there is
        // nothing to create in place of its document.
        if (read.refused)
            return;
        QString name = sPath;
        if (!schema && GetExtName(sPath).toLower() != QStringLiteral("xml"))
            name += QStringLiteral(".xml");
        const QString question = schema ? QStringLiteral("Bad file name! Do you want to create new schema file with name: ")
                                        : QStringLiteral("Bad file name! Do you want to create new xml file with name: ");
        if (MsgBox(question + name + QStringLiteral(" ?"), vbYesNo) != vbYes)
            return;
        if (schema)
            main.NewSXMLFile(QString(), name);
        else
            main.NewXMLFile(QString(), name);
        window = ActiveWindow();
        gsCurrentFile = RootText(window, sPath);
        if (window) {
            window->Tag = gsCurrentFile;
            window->SetCaption(gsCurrentFile);
        }
    } catch (...) {
        if (takeBack)
            takeBack->IfCancelled();
        ReportCurrentError(QStringLiteral("mXMLEdit@OpenFile"));
    }
}
