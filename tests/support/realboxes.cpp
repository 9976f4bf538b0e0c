/*
 * Takes the test responder away for its lifetime and polls every 10 ms for an active modal message
 * box to answer.
 */
#include "support/realboxes.h"

#include "support/testsupport.h"

#include "platform/interaction.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

RealBoxes::RealBoxes(bool enterHeld) : m_enterHeld(enterHeld)
{
    SetResponder(nullptr);
    QObject::connect(&m_look, &QTimer::timeout, [this] { Answer(); });
    m_look.start(10);
}

RealBoxes::~RealBoxes() { SetResponder(&Responder()); }

void RealBoxes::Answer()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == m_answered || !box->isActiveWindow())
        return;
    // Noted before the key goes in, so that later ticks pass over a box that is still closing.
    m_answered = box;
    titles << box->windowTitle();
    texts << box->text();
    if (m_enterHeld)
        QTest::keyRelease(box->windowHandle(), Qt::Key_Return);
    QTest::keyPress(box->windowHandle(), Qt::Key_Return);
}
