/*
 * Compares a document window before and after a piece is put under one of its elements. The
 * constructor records the text, the undo position, the child count and the number of "xmlns"
 * occurrences; one of the two checks is then called after the edit and measures against that
 * record.
 */
#include "support/piecewatch.h"

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/treetext.h"
#include "docwindow/docwindow.h"
#include "platform/textpane.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

int Children(TreeNode node)
{
    int n = 0;
    for (TreeNode c = node.Child(); c; c = c.Next())
        ++n;
    return n;
}

}  // namespace

QString Unindented(TreeNode node)
{
    QString text = GetTreeNodesXML(node, QStringLiteral("\t"));
    // Drops the tabs that start a line and keeps the line break through the capture:
    // "<a>\n\t<b/>\n</a>" becomes "<a>\n<b/>\n</a>". Tabs further along a line stay.
    static const QRegularExpression indent(QStringLiteral("(^|\\n)\\t+"));
    return text.replace(indent, QStringLiteral("\\1")).trimmed();
}

PieceWatch::PieceWatch(DocWindow* w, TreeNode target, const QString& copied)
    : m_w(w),
      m_targetKey(target.Key()),
      m_children(Children(target)),
      m_copied(copied),
      m_text(w->rtxtXML->Text()),
      m_steps(w->iUndoPointer),
      m_declarations(m_text.count(QStringLiteral("xmlns")))
{
    Responder().prompts.clear();
}

void PieceWatch::ExpectTaken(frmMDIMain& main) const
{
    const QStringList boxes = Responder().MessageTexts();
    EXPECT_TRUE(boxes.isEmpty()) << S(boxes.join(QLatin1Char('\n')));
    // Found again by key, so the check does not lean on a node handle from before the edit.
    const TreeNode target = m_w->tvXML.Find(m_targetKey);
    ASSERT_TRUE(target) << "the target is gone";
    EXPECT_EQ(Children(target), m_children + 1);
    const TreeNode last = target.LastChild();
    ASSERT_TRUE(last);
    EXPECT_EQ(S(Unindented(last)), S(m_copied));
    const QString text = m_w->rtxtXML->Text();
    EXPECT_EQ(text.count(QStringLiteral("xmlns")), m_declarations) << S(text);
    EXPECT_EQ(m_w->iUndoPointer, m_steps + 1);
    // Comes last because it changes the document: the checks above need the piece still in place.
    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_EQ(S(m_w->rtxtXML->Text()), S(m_text));
}

void PieceWatch::ExpectRefused(const QString& reason) const
{
    EXPECT_EQ(S(m_w->rtxtXML->Text()), S(m_text));
    EXPECT_EQ(m_w->iUndoPointer, m_steps);
    const QList<Prompt> boxes = Responder().Messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(S(boxes[0].title), "This is not valid XML");
    EXPECT_TRUE(boxes[0].text.contains(reason)) << S(boxes[0].text);
}
