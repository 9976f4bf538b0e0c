/*
 * Drives the compact view as a user would and reads its state back as text that tests can compare.
 * OpenCompact comes first, since the other helpers reach the view through the window it returns. A
 * click helper finds a node or row by caption, turns it into a model index, scrolls that into
 * sight and sends the mouse event to the viewport at the index's centre. Nothing is cached between
 * calls, so each helper sees the view as the last action left it.
 */
#include "compacthelper.h"

#include "support/testsupport.h"

#include "platform/treemodel.h"
#include "platform/units.h"
#include "schema/compactview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

// Captions repeat on purpose, so callers pick one by position: the sample's texts run id, line of
// the first item, line of the second, status, which makes status's "#text" the fourth. The "code"
// of order stands before that of item, so a search by name in document order meets order's first.
const char* const kOrderSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
    "\t<xs:attribute name=\"lang\" type=\"xs:language\"/>\r\n"
    "\t<xs:element name=\"order\">\r\n"
    "\t\t<xs:complexType>\r\n"
    "\t\t\t<xs:sequence>\r\n"
    "\t\t\t\t<xs:element name=\"id\" type=\"xs:int\"/>\r\n"
    "\t\t\t\t<xs:element ref=\"item\"/>\r\n"
    "\t\t\t\t<xs:element ref=\"item\"/>\r\n"
    "\t\t\t\t<xs:element name=\"status\">\r\n"
    "\t\t\t\t\t<xs:simpleType>\r\n"
    "\t\t\t\t\t\t<xs:restriction base=\"xs:string\">\r\n"
    "\t\t\t\t\t\t\t<xs:enumeration value=\"open\"/>\r\n"
    "\t\t\t\t\t\t\t<xs:enumeration value=\"closed\"/>\r\n"
    "\t\t\t\t\t\t</xs:restriction>\r\n"
    "\t\t\t\t\t</xs:simpleType>\r\n"
    "\t\t\t\t</xs:element>\r\n"
    "\t\t\t</xs:sequence>\r\n"
    "\t\t\t<xs:attribute name=\"code\" type=\"xs:string\"/>\r\n"
    "\t\t</xs:complexType>\r\n"
    "\t</xs:element>\r\n"
    "\t<xs:element name=\"item\">\r\n"
    "\t\t<xs:complexType>\r\n"
    "\t\t\t<xs:sequence>\r\n"
    "\t\t\t\t<xs:element name=\"line\" type=\"xs:string\"/>\r\n"
    "\t\t\t</xs:sequence>\r\n"
    "\t\t\t<xs:attribute name=\"code\" type=\"xs:string\"/>\r\n"
    "\t\t\t<xs:attribute ref=\"lang\"/>\r\n"
    "\t\t</xs:complexType>\r\n"
    "\t</xs:element>\r\n"
    "\t<xs:element name=\"unused\" type=\"xs:string\"/>\r\n"
    "</xs:schema>";

frmSXMLEdit* OpenCompact(const QString& text)
{
    const QString path = TestDir() + QStringLiteral("/order.xsd");
    // The file is written before the window opens on the same path and text, so disk and editor
    // start out equal.
    WriteFile(path, text.toUtf8());
    auto* w = OpenSchema(path, text);
    // Large enough for every row and column in sight.
    w->SubWindow()->resize(1400, 900);
    w->resize(1380, 860);
    RunPending();
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    return w;
}

TreeNode Sample(DocWindow* w, const QString& text, int nth) { return Node(w->SchemaCompactView()->tvRes, text, nth); }

void ClickSample(DocWindow* w, TreeNode node, Qt::MouseButton button)
{
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(node);
    QTreeView* view = w->SchemaCompactView()->tvResView;
    // An item below a folded parent has no visible rectangle, so the whole tree is unfolded before
    // the position is taken.
    view->expandAll();
    const QModelIndex index = w->SchemaCompactView()->tvResModel->IndexOf(node);
    // Scrolling must precede visualRect, whose coordinates are the viewport's and shift with the
    // scroll position.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, view->visualRect(index).center());
}

// Rows count from 1 and the first match wins: with order selected, "item" gives the first of its
// two rows. Without a match the result is an empty item, which tests false.
ListItem Row(DocWindow* w, const QString& name)
{
    ListControl& list = *w->SchemaCompactView()->lvRes;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == name)
            return list.Item(i);
    return {};
}

namespace {
QPoint CellCenter(DocWindow* w, const QString& name, int column)
{
    ListControl& list = *w->SchemaCompactView()->lvRes;
    const ListItem row = Row(w, name);
    // Non-fatal because ASSERT_TRUE cannot be used in a function that returns a value.
    EXPECT_TRUE(row) << name.toStdString();
    if (!row)
        return {};
    const QModelIndex index = list.IndexOf(row, column);
    list.ReportView()->scrollTo(index);
    return list.ReportView()->visualRect(index).center();
}
}  // namespace

void ClickRow(DocWindow* w, const QString& name, int column, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QPoint at = CellCenter(w, name, column);
    QTest::mouseClick(w->SchemaCompactView()->lvRes->ReportView()->viewport(), button, modifiers, at);
}

void DoubleClickRow(DocWindow* w, const QString& name, int column)
{
    // Taken once: the first events may refill the list, and the last release then lands on
    // whatever row is now at that point.
    const QPoint at = CellCenter(w, name, column);
    QWidget* viewport = w->SchemaCompactView()->lvRes->ReportView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

void TypeAndEnter(QWidget* editor, const QString& text)
{
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selected text, but an empty string sends no keys, so the old text has to
    // be deleted explicitly.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    RunPending();
}

QWidget* OpenLabelEditor(QWidget* view)
{
    // The search covers all descendants and passes over hidden line edits, so a closed editor that
    // still exists is not returned.
    for (QLineEdit* line : view->findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

QString Rows(DocWindow* w)
{
    ListControl& list = *w->SchemaCompactView()->lvRes;
    QString out;
    for (int i = 1; i <= list.Count(); ++i) {
        const ListItem row = list.Item(i);
        // An icon of another kind prints "?", so it shows up as a difference in the comparison.
        const XmlNodeType icon = row.SmallIcon();
        out += QString(icon == NODE_ELEMENT     ? "E"
                       : icon == NODE_ATTRIBUTE ? "A"
                       : icon == NODE_TEXT      ? "T"
                                                : "?") +
               QLatin1Char(' ') + row.Text();
        // Empty columns leave out their separator too: "E id|2" has no value, "A code=Abc" no
        // text, and a selected row ends as in "T Node Text=Abc*".
        if (!row.SubItem(ListColumn::Value).isEmpty())
            out += QLatin1Char('=') + row.SubItem(ListColumn::Value);
        if (!row.SubItem(ListColumn::Text).isEmpty())
            out += QLatin1Char('|') + row.SubItem(ListColumn::Text);
        if (row.Selected())
            out += QLatin1Char('*');
        out += QLatin1Char('\n');
    }
    return out;
}

QString MainSelection(DocWindow* w)
{
    const TreeNode node = w->tvXML.SelectedItem();
    return node ? DeclName(node) : QString();
}

QString DeclTag(DocWindow* w, const QString& construct, const QString& name)
{
    const TreeNode node = Decl(*w, construct, name);
    // "(none)" keeps a declaration that was not found apart from one whose attribute string is
    // empty.
    return node ? node.Tag() : QStringLiteral("(none)");
}
