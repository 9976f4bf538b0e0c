/*
 * Turns twip geometry into pixels for dialogs, then adjusts for the label font and the screen.
 * FitLabelColumn works on pixel positions already set, so it must run after the controls are
 * placed.
 */
#include "mainwindow/dialoglayout.h"

#include "platform/units.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>
#include <QScreen>

void PlaceTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void SetFixedClientTwips(QDialog* dialog, double width, double height)
{
    dialog->setFixedSize(TwipsToPixelsX(width), TwipsToPixelsY(height));
    // Qt hides a visible widget when its flags change, so this belongs before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
}

void FitLabelColumn(std::initializer_list<QLabel*> labels, std::initializer_list<QWidget*> controls)
{
    constexpr int kGap = 4;  // pixels between a label's text and its control
    int room = 0;
    for (const QWidget* c : controls)
        room = room == 0 ? c->x() : std::min(room, c->x());
    int shift = 0;
    for (QLabel* l : labels) {
        const int needed = l->sizeHint().width();
        if (needed > l->width())
            l->resize(needed, l->height());
        // The neediest label decides: at x 10, needing 95, with controls from 100, the shift is 10
        // + 95 + 4 - 100 = 9.
        shift = std::max(shift, l->x() + needed + kGap - room);
    }
    if (shift > 0) {
        for (QWidget* c : controls)
            c->move(c->x() + shift, c->y());
    }
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A second screen's area may start at, say, 1920, hence the added origin.
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}
