// A command given by its key while the compact list's value editor holds a
// string that its commit refuses, on a desktop as the user has it: the gate
// commits the editor first, so the refusal's box shows (its words kept) and
// the editor closes with the cell as it was. Also when the key reaches the
// main window before the platform has told that the window is active again
// (the moment after another window had the activation): the key is still
// the menus' shortcut, not a key typed into the editor.

#include "support/testsupport.h"
#include "support/realboxes.h"
#include "support/windowhelper.h"

#include "listview/listeditors.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "schema/compactview.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

ListItem RowNamed(ListControl& list, const QString& name)
{
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == name)
            return list.Item(i);
    return {};
}

}  // namespace

TEST(CommandOverOpenEditor, ARefusedCommitOfTheCompactValueEditorIsToldBeforeTheCommand)
{
    const QString source = QStringLiteral("/usr/share/xml/xmltooling/xmldsig-core-schema.xsd");
    const QString refusal = QStringLiteral(
        "This is not valid attributes|ErrorCode:41\r\nFilePos:19\r\nLine:1\r\nLinePos:19\r\n"
        "Reason:Specification mandates value for attribute QUJD9\r\nSrcText:<SignedInfo QUJD9 />\r\nUrl:");
    const struct {
        const char* road;
        bool activationPending;  // another window had the activation, the platform not yet told of its return
    } cases[] = {
        {"F8 in the active window", false},
        {"F8 before the activation is told", true},
    };

    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the window manager activates the main window";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        DocWindow* w = OpenCopy(source);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("compactview"));
        CompactView& cv = *w->SchemaCompactView();
        ListControl& list = *cv.lvRes;
        const ListItem row = RowNamed(list, QStringLiteral("SignedInfo"));
        ASSERT_TRUE(row);
        const QString shown = row.SubItem(ListColumn::Value);
        ASSERT_EQ(S(shown), "Id=\"\" ");
        ClickItem(list.ReportView(), list.IndexOf(row));
        ChooseMenuItem(main, "mnuEditValue");
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(cv.txtResLv));
        QTest::keyClick(cv.txtResLv, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cv.txtResLv, QStringLiteral("QUJD9"));
        ASSERT_EQ(S(cv.txtResLv->Text()), "QUJD9");
        const QString text = w->rtxtXML->Text();
        const QString sample = Node(cv.tvRes, QStringLiteral("SignedInfo")).Tag();
        {
            RealBoxes real;
            QWidget other;
            if (c.activationPending) {
                other.setWindowTitle(QStringLiteral("another window"));
                other.resize(200, 100);
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                // The key reaches the main window's platform window, as the
                // display server hands it over once that has the keyboard.
                QTest::keyClick(main.windowHandle(), Qt::Key_F8);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !real.texts.isEmpty(); }))
                << "no box: the value editor is " << (cv.txtResLv->isHidden() ? "closed" : "open, holding ")
                << S(cv.txtResLv->Text());
            RunPending();
            ASSERT_EQ(real.titles.size(), 1) << S(real.texts.join(QStringLiteral("||")));
            EXPECT_EQ(S(real.titles[0] + QLatin1Char('|') + real.texts[0]), S(refusal));
        }
        EXPECT_TRUE(cv.txtResLv->isHidden());
        EXPECT_EQ(S(Node(cv.tvRes, QStringLiteral("SignedInfo")).Tag()), S(sample));
        EXPECT_TRUE(w->rtxtXML->Text() == text) << "the schema's text changed";
        CloseQuietly(*w);
    }
}
