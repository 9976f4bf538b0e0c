// Closing the main window: File > Exit takes the close box's path.

#include "support/testsupport.h"

#include "mainwindow/frmmdimain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// A stand-in for a document window with unsaved changes: it asks its save
// question when closed and stays open on Cancel.
class ChangedDocument : public QWidget {
public:
    explicit ChangedDocument(const QString& name) { setWindowTitle(name); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        const int answer = MsgBox(QStringLiteral("Save changes to ") + windowTitle() + QStringLiteral("?"),
                                  vbYesNoCancel | vbQuestion);
        if (answer == vbCancel)
            event->ignore();
        else
            event->accept();
    }
};

}  // namespace

TEST(ShutDown, ExitAndCloseBoxAskEachChangedDocument)
{
    enum class Path { Exit, CloseBox };
    for (Path path : {Path::Exit, Path::CloseBox}) {
        SCOPED_TRACE(path == Path::Exit ? "File > Exit" : "close box");
        Responder().prompts.clear();
        frmMDIMain w;
        w.MDIForm_Load();
        for (const char* name : {"/data/a.xml", "/data/b.xml"}) {
            auto* sub = w.MdiArea()->addSubWindow(new ChangedDocument(QString::fromLatin1(name)));
            sub->show();
        }
        w.show();
        QApplication::processEvents();
        auto closeMain = [&] {
            if (path == Path::Exit)
                w.MenuItem(QStringLiteral("mnuFileExit"))->trigger();
            else
                w.close();
            QApplication::processEvents();
        };

        // Cancel at the second document: the program keeps running with it.
        Responder().Button(vbNo).Cancel();
        closeMain();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(w.MdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(Responder().MessageTexts(), (QStringList{QStringLiteral("Save changes to /data/a.xml?"),
                                                            QStringLiteral("Save changes to /data/b.xml?")}));

        // Answering the remaining one closes the main window.
        Responder().Button(vbNo);
        closeMain();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Responder().MessageTexts().size(), 3);
    }
}

TEST(ShutDown, WithoutDocumentsExitClosesAtOnce)
{
    frmMDIMain w;
    w.MDIForm_Load();
    w.show();
    w.MenuItem(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
