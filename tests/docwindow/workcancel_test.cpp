// Opening a large document is long work: cancelled in the read or in the
// parse it makes no window and leaves the program as it was; closing the main
// window meanwhile cancels it and then closes; finished under the progress
// dialog it opens what an open opens; a very large one shows its progress
// from the start.

#include "support/progressdriver.h"
#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/openfile.h"
#include "platform/longwork.h"
#include "platform/textpane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// About 1.4 MB in 30,000 items: read in pieces, parsed in hundreds of reads.
QString WriteLargeDocument()
{
    QByteArray out = "<?xml version=\"1.0\"?>\r\n<list>\r\n";
    for (int i = 0; i < 30000; ++i)
        out += "\t<item n=\"" + QByteArray::number(i) + "\">text of item " + QByteArray::number(i) + "</item>\r\n";
    out += "</list>";
    const QString path = TestDir() + QStringLiteral("/large.xml");
    WriteFile(path, out);
    return path;
}

int WindowCount(frmMDIMain& main) { return int(main.MdiArea()->subWindowList().size()); }

// Every menu item of the menu bar with its state, and the recent files shown.
QStringList MenuState(frmMDIMain& main)
{
    QStringList state;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            state << a->text() + (a->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off")) +
                         (a->isVisible() ? QString() : QStringLiteral(" hidden"));
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    walk(main.menuBar()->actions());
    state << main.cmbAddress->currentText();
    return state;
}

}  // namespace

TEST(OpenCancelled, InTheReadOrTheParseNoWindowIsMadeAndTheOtherStaysAsItWas)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = WriteLargeDocument();
    DocWindow* other = OpenTestWindow(false, TestDir() + QStringLiteral("/other.xml"), QStringLiteral("<a>x</a>"));
    RunPending();
    const QStringList menus = MenuState(main);
    const QString otherText = other->rtxtXML->Text();
    const QString otherTree = DumpTree(other->tvXML);
    const int32_t serial = lNodeKeySerial;

    for (const char* part : {"Reading", "Loading the document"}) {
        SCOPED_TRACE(part);
        ProgressDriver driver;
        driver.CancelAt(QString::fromLatin1(part), 500);
        Responder().File(path);
        main.mnuFileOpen_Click();
        RunPending();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_EQ(WindowCount(main), 1);
        EXPECT_EQ(ActiveForm(), other);
        EXPECT_EQ(MenuState(main), menus);
        EXPECT_EQ(other->rtxtXML->Text(), otherText);
        EXPECT_EQ(DumpTree(other->tvXML), otherTree);
        EXPECT_EQ(Responder().MessageTexts(), QStringList());
    }

    // Finished under the dialog, with the events let through at every step,
    // the open gives what an open gives.
    QString whole;
    {
        lNodeKeySerial = serial;
        ProgressDriver driver;
        Responder().File(path);
        main.mnuFileOpen_Click();
        RunPending();
        EXPECT_GE(driver.Shown(), 1);
        auto* w = dynamic_cast<DocWindow*>(ActiveForm());
        ASSERT_TRUE(w && w != other);
        EXPECT_EQ(w->Tag, path);
        whole = w->rtxtXML->Text() + DumpTree(w->tvXML);
        CloseQuietly(*w);
    }
    lNodeKeySerial = serial;
    DocWindow* plain = nullptr;
    OpenFile(path, plain);
    RunPending();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rtxtXML->Text() + DumpTree(plain->tvXML), whole);
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// The window manager's close while the dialog shows: the open is cancelled,
// then the main window closes.
TEST(OpenCancelled, ClosingTheMainWindowCancelsTheOpenAndThenCloses)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = WriteLargeDocument();
    ProgressDriver driver;
    driver.At(QStringLiteral("Loading the document"), 300, [&main] { main.close(); });
    DocWindow* none = nullptr;
    OpenFile(path, none);
    EXPECT_TRUE(driver.Pressed());
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(WindowCount(main), 0);
    EXPECT_TRUE(main.isVisible());
    RunPending();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// A document of 64 MiB or more takes seconds to open: its progress shows at
// the first piece read, without the second's wait (a program started on it
// would show a window unpainted meanwhile). Cancelled there, it opens nothing.
TEST(OpenLarge, ADocumentOf64MiBShowsItsProgressFromItsFirstPieceRead)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/big.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(64) << 20));  // zeros, made at once
    }
    // The dialog's label and bar when it first shows how far the work is;
    // Cancel is pressed then.
    struct FirstShow : QObject {
        QString label;
        int value = -1;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* dialog = qobject_cast<QProgressDialog*>(o);
            auto* bar = dialog ? dialog->findChild<QProgressBar*>(QStringLiteral("barProgress")) : nullptr;
            if (e->type() != QEvent::Show || !bar)
                return false;
            connect(bar, &QProgressBar::valueChanged, this, [this, dialog](int v) {
                if (!label.isEmpty())
                    return;
                label = dialog->labelText();
                value = v;
                if (auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancelWork")))
                    SendClick(cancel, cancel->rect().center());
            });
            return false;
        }
    } first;
    qApp->installEventFilter(&first);
    DocWindow* w = nullptr;
    OpenFile(path, w);
    qApp->removeEventFilter(&first);
    RunPending();
    EXPECT_EQ(first.label, QStringLiteral("Reading big.xml ..."));
    EXPECT_GE(first.value, 0);
    EXPECT_LE(first.value, 1000 / 64);  // thousandths: the first of 64 pieces
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(WindowCount(holder.main()), 0);
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}
