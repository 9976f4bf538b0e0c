#include "support/mousedrag.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

bool DragMouse(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to)
{
    QWindow* window = source->window()->windowHandle();
    if (!window)
        return false;
    const auto local = [window](QWidget* w, const QPoint& p) { return window->mapFromGlobal(w->mapToGlobal(p)); };
    const QPoint start = local(source, from);
    const QPoint end = local(target, to);
    const QPoint away = start + QPoint(0, QApplication::startDragDistance() + 4);
    // The platform's drag runs an event loop of its own: work run inside it
    // runs one loop deeper than this call.
    const int level = QThread::currentThread()->loopLevel();
    bool dragged = false;
    bool released = false;
    // The rest of the gesture, made once the program's drag has begun (its
    // loop runs the queued work): a move over the target, another onto the
    // point, the release. Until the drag shows, it waits its turn again; a
    // gesture that began no drag is ended by the caller below.
    QPointer<QWindow> held(window);
    auto finish = std::make_shared<std::function<void(int)>>();
    *finish = [&, held, finish](int turnsLeft) {
        if (released || !held)
            return;
        const bool running = QThread::currentThread()->loopLevel() > level;
        if (!running && turnsLeft > 0) {
            QTimer::singleShot(0, qApp, [finish, turnsLeft] {
                if (*finish)
                    (*finish)(turnsLeft - 1);
            });
            return;
        }
        dragged = running;
        released = true;
        QTest::mouseMove(held, end + QPoint(1, 1));
        QTest::mouseMove(held, end);
        QTest::mouseRelease(held, Qt::LeftButton, Qt::NoModifier, end);
    };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTimer::singleShot(0, qApp, [finish] {
        if (*finish)
            (*finish)(3);
    });
    QTest::mouseMove(window, away);
    for (int i = 0; i < 10 && !released; ++i)
        QCoreApplication::processEvents();
    if (!released && held)
        (*finish)(0);
    *finish = nullptr;
    QCoreApplication::processEvents();
    return dragged;
}
