// The document window's layout and splitters: the widths of the left panel,
// the bar and the right panel from iLeftPanelWidth; what each panel holds;
// and the drags of the window's bars, which show a ghost bar that follows
// the pointer and apply the new place when the button is released.
// Positions and sizes are twips, relative to the control's container.

#include "docwindow/docwindow.h"

#include "docwindow/browserview.h"
#include "docwindow/frmxmledit.h"
#include "listview/listview.h"
#include "platform/splitbar.h"
#include "platform/text.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "schema/compactview.h"
#include "schema/schemaview.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeView>
#include <cmath>
#include <functional>

namespace {

// One step of a layout that goes on when a step fails.
template <class F>
void Step(F&& body)
{
    try {
        body();
    } catch (...) {
    }
}

// Runs the owner's handler whenever the watched control changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

// A control's Visible property, whatever its containers show.
bool IsVisibleProperty(const QWidget* w) { return !w->isHidden(); }

}  // namespace

void DocWindow::ConnectLayoutEvents()
{
    pctLeft->installEventFilter(new ResizeWatcher(pctLeft, [this] { pctLeft_Resize(); }));
    pctRight->installEventFilter(new ResizeWatcher(pctRight, [this] { pctRight_Resize(); }));
    pctSplit->MouseDown = [this](int16_t b, int16_t s, float x, float y) { pctSplit_MouseDown(b, s, x, y); };
    pctSplit->MouseMove = [this](int16_t b, int16_t s, float x, float y) { pctSplit_MouseMove(b, s, x, y); };
    pctSplit->MouseUp = [this](int16_t b, int16_t s, float x, float y) { pctSplit_MouseUp(b, s, x, y); };
}

void DocWindow::SetPathBoxDesignHeight(double twips)
{
    // The design height, unless the box's font or the tabs that share its
    // band need more.
    int pixels = TwipsToPixelsY(twips);
    pixels = std::max({pixels, txtXPath->sizeHint().height(), tbsXML->sizeHint().height()});
    txtXPath->resize(txtXPath->width(), pixels);
}

// ------------------------------------------------------------ the panels

void DocWindow::SetVSplitPosition()
{
    try {
        // The client area's width: the right panel ends at its right edge.
        const double W = TwWidth(this);
        const double H = TwHeight(this);
        if (iLeftPanelWidth < 0)
            iLeftPanelWidth = 0;
        if (W - 150 < iLeftPanelWidth)
            iLeftPanelWidth = W > 150 ? CLng(W - 150) : 0;
        // Side by side from the left, each the client area's height.
        SetTwGeometry(pctLeft, 0, 0, iLeftPanelWidth, H);
        const double L = TwWidth(pctLeft);
        SetTwGeometry(pctSplit, L, 0, 60, H);
        const double S = TwWidth(pctSplit);
        SetTwGeometry(pctRight, L + S, 0, L + S < W ? W - L - S : 0, H);
        SetTableViewOutlook();
    } catch (...) {
        ReportFailure("SetVSplitPosition");
    }
}

void frmXMLEdit::SetLeftPanelPosition()
{
    QTreeView* tv = tvXMLView;
    Step([&] {
        SetTwLeft(tv, 0);
        SetTwTop(tv, 0);
    });
    Step([&] { SetTwLeft(chtAna, 0); });
    Step([&] { SetTwLeft(txtXPath, 0); });
    Step([&] { SetTwLeft(pctLHSplit, 0); });
    for (QWidget* w : {static_cast<QWidget*>(tv), static_cast<QWidget*>(chtAna), static_cast<QWidget*>(pctLHSplit),
                       static_cast<QWidget*>(txtXPath)})
        Step([&] { SetTwWidth(w, TwWidth(pctLeft)); });
    if (IsVisibleProperty(chtAna)) {
        Step([&] { SetTwHeight(tv, TwTop(pctLHSplit)); });
        Step([&] { SetTwTop(chtAna, TwTop(pctLHSplit) + TwHeight(pctLHSplit)); });
        Step([&] {
            SetTwHeight(chtAna,
                        std::fabs(TwHeight(pctLeft) - TwHeight(tv) - TwHeight(pctLHSplit) - TwHeight(txtXPath)));
        });
        Step([&] { SetTwTop(txtXPath, TwTop(chtAna) + TwHeight(chtAna)); });
    } else {
        Step([&] {
            const double panel = TwHeight(pctLeft);
            const double box = TwHeight(txtXPath);
            SetTwHeight(tv, panel > box ? panel - box : 0);
        });
        Step([&] { SetTwTop(txtXPath, TwHeight(tv)); });
    }
}

void frmSXMLEdit::SetLeftPanelPosition()
{
    try {
        const double height = TwHeight(pctLeft) - TwHeight(txtXPath);
        SetTwGeometry(tvXMLView, 0, 0, TwWidth(pctLeft), height > 0 ? height : 0);
    } catch (...) {
        ReportFailure("SetLeftPanelPosition");
    }
}

void DocWindow::SetRightPanelPosition()
{
    double h = 0;
    Step([&] { h = TwHeight(txtXPath); });
    // Every view is as tall as the panel less the band of the tabs.
    const auto V = [&] {
        const double panel = TwHeight(pctRight);
        return panel > h ? panel - h : 1.0;
    };
    const auto W = [&] { return TwWidth(pctRight); };
    // The tab strip's tabs show in the band along the bottom, under the views.
    Step([&] { SetTwGeometry(tbsXML, 0, V(), W(), std::max(0.0, TwHeight(pctRight) - V())); });
    Step([&] { SetTwGeometry(listView->ListView1, 0, 0, W() - 75, V()); });
    Step([&] { SetTwGeometry(IE, 0, 0, W() - 75, V()); });
    Step([&] { SetTwGeometry(textView->pctText, 0, 0, W(), V()); });
    Step([&] { SetTwGeometry(tableView->pctTableView, 0, 0, W(), V()); });
    Step([&] {
        QWidget* panel = tableView->pctTableView;
        QWidget* inner = tableView->pctTV;
        const double height = std::max(TwHeight(inner), TwHeight(panel));
        SetTwGeometry(inner, 0, 0, std::fabs(TwWidth(panel) - TwWidth(tableView->vsTableView) - 90), height);
    });
    SetOwnViewPosition(W(), V());
}

void frmXMLEdit::SetOwnViewPosition(double width, double height)
{
    Step([&] { SetTwGeometry(schemaView->txtSchema, 0, 0, width, height); });
}

void frmSXMLEdit::SetOwnViewPosition(double width, double height)
{
    CompactView& s = *compactView;
    QWidget* cv = s.pctCompactView;
    const auto CW = [&] { return TwWidth(cv); };
    const auto CH = [&] { return TwHeight(cv); };
    Step([&] { SetTwGeometry(cv, 0, 0, width, height); });
    Step([&] { SetTwGeometry(s.tvResView, 0, 0, CW() / 3, std::fabs(CH() - TwHeight(txtXPath))); });
    Step([&] {
        SetTwGeometry(s.pctCvSv, TwWidth(s.tvResView), 0, TwWidth(s.pctCvSv), CH());
        s.pctCvSv->show();
        s.pctCvSv->raise();
    });
    Step([&] {
        SetTwLeft(txtXPath, 0);
        SetTwTop(txtXPath, TwHeight(s.tvResView));
        SetTwWidth(txtXPath, TwWidth(s.tvResView));
    });
    Step([&] {
        SetTwGeometry(s.lvRes, TwWidth(s.tvResView), 0, std::fabs(CW() - TwWidth(s.tvResView) - 75),
                      CH() / 5 * 4);
    });
    Step([&] {
        const double top = TwTop(s.lvRes) + TwHeight(s.lvRes);
        SetTwGeometry(s.rtxtSeg, TwLeft(s.lvRes), top, std::fabs(TwWidth(s.lvRes) - 75), CH() - top);
    });
    Step([&] {
        SetTwGeometry(s.pctCvSh, TwLeft(s.rtxtSeg), TwTop(s.rtxtSeg), TwWidth(s.rtxtSeg), TwHeight(s.pctCvSh));
        s.pctCvSh->show();
        s.pctCvSh->raise();
    });
}

void DocWindow::pctLeft_Resize()
{
    try {
        SetLeftPanelPosition();
    } catch (...) {
        ReportFailure("pctLeft_Resize");
    }
}

void DocWindow::pctRight_Resize()
{
    try {
        SetRightPanelPosition();
    } catch (...) {
        ReportFailure("pctRight_Resize");
    }
}

// ------------------------------------------------------------ drags

void DocWindow::SavePos(float x, float y, QWidget* bar, int32_t offsetX, int32_t offsetY, bool horizontal)
{
    try {
        mbSplitMoving = true;
        mlSplitStartX = CLng(x);
        mlSplitStartY = CLng(y);
        QWidget* ghost = horizontal ? pctMoveH : pctMove;
        SetTwGeometry(ghost, TwLeft(bar) + offsetX, TwTop(bar) + offsetY, TwWidth(bar), TwHeight(bar));
        ghost->show();
        ghost->raise();
    } catch (...) {
        ReportFailure("SavePos");
    }
}

void DocWindow::ClearPos()
{
    try {
        mbSplitMoving = false;
        mlSplitStartX = 0;
        mlSplitStartY = 0;
        pctMove->hide();
        pctMoveH->hide();
    } catch (...) {
        ReportFailure("ClearPos");
    }
}

void DocWindow::pctSplit_MouseDown(int16_t, int16_t, float x, float y)
{
    try {
        SavePos(x, y, pctSplit, 0, 0, false);
    } catch (...) {
        ReportFailure("pctSplit_MouseDown");
    }
}

void DocWindow::pctSplit_MouseMove(int16_t, int16_t, float x, float)
{
    try {
        // The ghost follows the pointer, past the window's edges too.
        if (mbSplitMoving)
            SetTwLeft(pctMove, TwLeft(pctSplit) + (x - mlSplitStartX));
    } catch (...) {
        ReportFailure("pctSplit_MouseMove");
    }
}

void DocWindow::pctSplit_MouseUp(int16_t, int16_t, float x, float)
{
    try {
        iLeftPanelWidth = CLng(TwLeft(pctSplit) + (x - mlSplitStartX));
        SetVSplitPosition();  // keeps the width within the window
        ClearPos();
    } catch (...) {
        ReportFailure("pctSplit_MouseUp");
    }
}

void frmXMLEdit::pctLHSplit_MouseDown(int16_t, int16_t, float x, float y)
{
    try {
        SavePos(x, y, pctLHSplit, CLng(TwLeft(pctLeft)), CLng(TwTop(pctLeft)), true);
    } catch (...) {
        ReportFailure("pctLHSplit_MouseDown");
    }
}

void frmXMLEdit::pctLHSplit_MouseMove(int16_t, int16_t, float, float y)
{
    try {
        if (mbSplitMoving)
            SetTwTop(pctMoveH, TwTop(pctLeft) + TwTop(pctLHSplit) + (y - mlSplitStartY));
    } catch (...) {
        ReportFailure("pctLHSplit_MouseMove");
    }
}

void frmXMLEdit::pctLHSplit_MouseUp(int16_t, int16_t, float, float y)
{
    // A point above the panel's top is mirrored below it; a point below the
    // path box's top changes nothing.
    double t = 0;
    bool refused = false;
    Step([&] {
        t = std::fabs(TwTop(pctLHSplit) + (y - mlSplitStartY));
        refused = t > TwTop(txtXPath);
    });
    if (!refused) {
        Step([&] { SetTwTop(pctLHSplit, t); });
        Step([&] { SetTwHeight(tvXMLView, TwTop(pctLHSplit)); });
        Step([&] { SetTwTop(chtAna, TwTop(pctLHSplit) + TwHeight(pctLHSplit)); });
        Step([&] {
            SetTwHeight(chtAna, std::fabs(TwHeight(pctLeft) - TwHeight(tvXMLView) - TwHeight(pctLHSplit) -
                                          TwHeight(txtXPath)));
        });
    }
    Step([&] { ClearPos(); });
}
