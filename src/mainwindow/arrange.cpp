#include "mainwindow/arrange.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The windows that show, in stacking order (the back one first).
QList<QMdiSubWindow*> Shown(QMdiArea* area)
{
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder))
        if (!w->isHidden())
            shown.append(w);
    return shown;
}

// A title bar's height: how far a window's content stands below its top.
int TitleHeight(QMdiSubWindow* w)
{
    if (QWidget* content = w->widget())
        return std::max(1, content->mapTo(w, QPoint(0, 0)).y());
    return std::max(1, w->height() - w->minimumSizeHint().height());
}

// The area the open windows take: all of it, less a row of icons at the
// bottom while windows are minimised.
QRect OpenArea(QMdiArea* area, const QList<QMdiSubWindow*>& minimised)
{
    QRect rect = area->viewport()->rect();
    if (!minimised.isEmpty()) {
        const int icon = minimised.first()->height();
        if (rect.height() - icon > icon)
            rect.setHeight(rect.height() - icon);
    }
    return rect;
}

void Cascade(const QList<QMdiSubWindow*>& windows, const QRect& rect)
{
    if (windows.isEmpty())
        return;
    const int step = TitleHeight(windows.first());
    const int stagger = std::max(1, rect.height() / (3 * step));
    const int width = std::max(1, rect.width() - stagger * step);
    const int height = std::max(1, rect.height() - stagger * step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const int offset = step * int(i % (stagger + 1));
        windows[i]->setGeometry(rect.left() + offset, rect.top() + offset, width, height);
    }
}

// Bands of k windows: rows across the area (horizontal) or columns down it.
void Tile(const QList<QMdiSubWindow*>& windows, const QRect& rect, bool horizontal)
{
    const int n = int(windows.size());
    if (n == 0)
        return;
    const int k = std::max(1, int(std::sqrt(double(n))));
    const int bands = n / k;
    const int across = horizontal ? rect.height() : rect.width();
    const int along = horizontal ? rect.width() : rect.height();
    int next = 0;
    for (int band = 0; band < bands; ++band) {
        const int count = band == bands - 1 ? n - next : k;
        const int bandStart = band * (across / bands);
        const int bandSize = band == bands - 1 ? across - bandStart : across / bands;
        for (int j = 0; j < count; ++j, ++next) {
            const int start = j * (along / count);
            const int size = j == count - 1 ? along - start : along / count;
            QRect r = horizontal ? QRect(start, bandStart, size, bandSize) : QRect(bandStart, start, bandSize, size);
            windows[next]->setGeometry(r.translated(rect.topLeft()));
        }
    }
}

void ArrangeIcons(const QList<QMdiSubWindow*>& icons, const QRect& rect)
{
    int x = rect.left();
    int bottom = rect.bottom() + 1;
    for (QMdiSubWindow* w : icons) {
        const QSize size = w->size();
        if (x > rect.left() && x + size.width() > rect.right() + 1) {
            x = rect.left();
            bottom -= size.height();
        }
        w->move(x, bottom - size.height());
        x += size.width();
    }
}

}  // namespace

void ArrangeSubWindows(QMdiArea* area, int mode)
{
    // A window given a new size takes the focus into its tree, which makes it
    // the active one and brings it to the front: the window that was active
    // stays so, and the windows keep their order front to back.
    QMdiSubWindow* active = area->activeSubWindow();
    const QList<QMdiSubWindow*> stacking = Shown(area);
    QList<QMdiSubWindow*> open;
    QList<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* w : stacking) {
        if (w->isMinimized()) {
            minimised.append(w);
        } else {
            if (w->isMaximized() && mode != 3)
                w->showNormal();
            open.append(w);
        }
    }
    const QRect rect = OpenArea(area, minimised);
    switch (mode) {
    case 0:
        Cascade(open, rect);
        break;
    case 1:
    case 2: {
        QList<QMdiSubWindow*> frontFirst(open.rbegin(), open.rend());
        Tile(frontFirst, rect, mode == 1);
        break;
    }
    case 3:
        ArrangeIcons(minimised, area->viewport()->rect());
        break;
    default:
        break;
    }
    if (active && area->activeSubWindow() != active)
        area->setActiveSubWindow(active);
    for (QMdiSubWindow* w : stacking)
        w->raise();
}
