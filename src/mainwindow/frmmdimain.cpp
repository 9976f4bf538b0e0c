#include "mainwindow/frmmdimain.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/interaction.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "platform/units.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace {
frmMDIMain* g_instance = nullptr;
}

frmMDIMain* frmMDIMain::Instance() { return g_instance; }

frmMDIMain::frmMDIMain(QWidget* parent) : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(QStringLiteral("Quillnode"));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setTextFormat(Qt::PlainText);
        m_panels[i]->setText(StatusBar1().PanelText(i + 1));
    }
    m_statusBar->addWidget(m_panels[0], 1);
    m_statusBar->addPermanentWidget(m_panels[1]);
    m_panels[1]->setMinimumWidth(TwipsToPixelsX(1440));
    setStatusBar(m_statusBar);
    connect(&StatusBar1(), &StatusBarModel::PanelChanged, this, [this](int panel, const QString& text) {
        if (panel >= 1 && panel <= 2)
            m_panels[panel - 1]->setText(text);
    });

    SetDialogParent(this);
    resize(TwipsToPixelsX(12000), TwipsToPixelsY(9000));
}

frmMDIMain::~frmMDIMain()
{
    if (g_instance == this)
        g_instance = nullptr;
    if (DialogParent() == this)
        SetDialogParent(nullptr);
}

QString frmMDIMain::PanelLabelText(int panel) const { return m_panels[panel - 1]->text(); }

void frmMDIMain::MDIForm_Load()
{
    try {
        gsAppName = QStringLiteral("Quillnode");
        LoadSettings();
        QString debug = GetSetting(gsAppName, kAppInternal, QStringLiteral("Debug"));
        if (debug.isEmpty()) {
            SaveSetting(gsAppName, kAppInternal, QStringLiteral("Debug"), QStringLiteral("0"));
            debug = QStringLiteral("0");
        }
        gbDebug = debug == QLatin1String("1");
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.MDIForm_Load"));
    }
}
