#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "docwindow/docwindow.h"
#include "docwindow/openfile.h"
#include "docwindow/treeclipboard.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "platform/text.h"
#include "platform/units.h"
#include "textview/rtfcolor.h"

#include <QApplication>
#include <QDir>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QStatusBar>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

// Resources of a static library are linked only when something names them.
static void InitMainWindowResources() { Q_INIT_RESOURCE(mainwindow); }

namespace {
frmMDIMain* g_instance = nullptr;
}

CoolBand& CoolBar::Band(int index)
{
    if (index < 1 || index > m_bands.size())
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return m_bands[index - 1];
}

const CoolBand& CoolBar::Band(int index) const
{
    if (index < 1 || index > m_bands.size())
        throw AppError::FromNumber(ErrNo::ElementNotFound);
    return m_bands[index - 1];
}

frmMDIMain* frmMDIMain::Instance() { return g_instance; }

frmMDIMain& frmMDIMain::Current()
{
    if (!g_instance)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *g_instance;
}

frmMDIMain::frmMDIMain(QWidget* parent) : QMainWindow(parent)
{
    InitMainWindowResources();
    g_instance = this;
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(QStringLiteral("Quillnode"));
    setWindowIcon(ApplicationIcon());

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    m_mdiArea->setBackground(QApplication::palette().brush(QPalette::Dark));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &frmMDIMain::OnSubWindowActivated);

    // The views ask for commands by id (core/commands.h).
    SetCommandRunner([this](Cmd id, int16_t viewCode, AfterStep after) { RunCommand(id, viewCode, after); });

    BuildStatusBar();
    BuildMenus();
    RunShortcutsBeforeActivation();
    BuildToolbars();
    BuildAddressBar();
    BuildCoolBar();

    SetDialogParent(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow*) { OnFocusWindowChanged(); });

    // The client area is 10,470 by 7,635 twips when the window first shows.
    resize(TwipsToPixelsX(10470), TwipsToPixelsY(7635) + menuBar()->sizeHint().height());
}

frmMDIMain::~frmMDIMain()
{
    // The widgets' own destructors still close the document windows and move
    // the activation and the focus: the main window is no longer there to
    // hear of it.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
    if (g_instance == this) {
        g_instance = nullptr;
        SetCommandRunner({});
    }
    if (DialogParent() == this)
        SetDialogParent(nullptr);
}

QString frmMDIMain::PanelLabelText(int panel) const { return m_panels[panel - 1]->text(); }

namespace {

// A status bar panel's height: one line of its font inside its frame.
int PanelHeight(const QLabel& panel)
{
    const QMargins margins = panel.contentsMargins();
    return panel.fontMetrics().height() + margins.top() + margins.bottom() + 2 * panel.margin();
}

}  // namespace

void frmMDIMain::BuildStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(true);
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setTextFormat(Qt::PlainText);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setText(ShownOnOneLine(StatusBar1().PanelText(i + 1)));
    }
    // Panel 1 takes what panel 2 leaves, never under 1,440 twips; panel 2
    // fits its text, never under 1,500. Both are one line of their font
    // high whatever they show (several lines, or Chinese or Japanese drawn
    // with a fallback font of taller lines): a status bar that grew would
    // resize a maximised window, whose tree then takes the focus, and the
    // list's editor that has just put its text in panel 1 would close.
    m_panels[0]->setFixedHeight(PanelHeight(*m_panels[0]));
    m_panels[0]->setMinimumWidth(TwipsToPixelsX(1440));
    m_statusBar->addWidget(m_panels[0], 1);
    m_statusBar->addPermanentWidget(m_panels[1], 0);
    setStatusBar(m_statusBar);
    FitPanelTwo();
    connect(&StatusBar1(), &StatusBarModel::PanelChanged, this, [this](int panel, const QString& text) {
        if (panel < 1 || panel > 2)
            return;
        m_panels[panel - 1]->setText(ShownOnOneLine(text));
        if (panel == 2)
            FitPanelTwo();
    });
}

// Panel 2 has a fixed size, made anew only when its text needs another
// width: a label of a fixed size redraws itself alone when its text changes
// (the caret's place at every key), where one that may grow has the whole
// status bar laid out and redrawn.
void frmMDIMain::FitPanelTwo()
{
    QLabel* panel = m_panels[1];
    const QSize wanted(std::max(TwipsToPixelsX(1500), panel->sizeHint().width()), PanelHeight(*panel));
    if (panel->minimumSize() != wanted || panel->maximumSize() != wanted)
        panel->setFixedSize(wanted);
}

void frmMDIMain::BuildAddressBar()
{
    pctAddress = new QWidget(this);
    pctAddress->setObjectName(QStringLiteral("pctAddress"));
    lbAddress = new QLabel(QStringLiteral("Location:"), pctAddress);
    lbAddress->setObjectName(QStringLiteral("lbAddress"));
    lbAddress->setTextFormat(Qt::PlainText);
    lbAddress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 735 twips wide, or wider where the font needs it to show the whole caption.
    lbAddress->resize(std::max(TwipsToPixelsX(735), lbAddress->sizeHint().width() + 2), TwipsToPixelsY(375));
    cmbAddress = new QComboBox(pctAddress);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setEditable(true);
    cmbAddress->setInsertPolicy(QComboBox::NoInsert);  // the list keeps the order items are added in
    cmbAddress->resize(TwipsToPixelsX(3000), TwipsToPixelsY(315));
    tbNavigate->setParent(pctAddress);
    // Three buttons and a separator fit the toolbar's 1,200 twips.
    tbNavigate->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 0px; spacing: 0px; }"
                                             "QToolButton { padding: 1px; margin: 0px; }"));
    tbNavigate->layout()->setContentsMargins(0, 0, 0, 0);
    tbNavigate->resize(TwipsToPixelsX(1200), TwipsToPixelsY(330));
    pctAddress->setMinimumSize(TwipsToPixelsX(3000) - 16, TwipsToPixelsY(375));
    pctAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pctAddress->installEventFilter(this);
    cmbAddress->installEventFilter(this);  // Enter opens the typed path (the box has the keys)
    ConnectAddressBox();
}

void frmMDIMain::BuildCoolBar()
{
    constexpr int kCoolBarHeight = 1140;  // twips, with its two rows
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();

    struct BandLayout {
        const char* key;
        int minWidth, width;
        bool newRow;
    };
    static const BandLayout layouts[] = {{"fileedit", 2055, 2055, false},
                                 {"commonedit", 3525, 3525, false},
                                 {"listedit", 3195, 3195, false},
                                 {"textedit", 2640, 2640, false},
                                 {"navigate", 3000, 7995, true}};
    QWidget* panes[] = {picFileEdit, picCommonEdit, picListEdit, picTextEdit, pctAddress};
    for (int i = 0; i < 5; ++i) {
        // Until docked, the panes sit on the hidden picture pane.
        if (i < 4)
            panes[i]->setParent(Picture1);
        CoolBand band;
        band.key = QString::fromLatin1(layouts[i].key);
        band.minWidth = layouts[i].minWidth;
        band.minHeight = 360;
        band.width = layouts[i].width;
        band.newRow = layouts[i].newRow;
        band.bar = new QToolBar(this);
        band.bar->setObjectName(QStringLiteral("CoolBar1_") + band.key);
        band.bar->setWindowTitle(band.key);
        band.bar->setFloatable(false);
        // Bands move within the cool bar, which stays across the top.
        band.bar->setAllowedAreas(Qt::TopToolBarArea);
        // Each row takes half of the cool bar's 1,140 twips, which is more
        // than a band's minimum height.
        band.bar->setMinimumSize(TwipsToPixelsX(band.minWidth),
                                 std::max(TwipsToPixelsY(band.minHeight), TwipsToPixelsY(kCoolBarHeight / 2)));
        band.bar->setStyleSheet(QStringLiteral("QToolBar#%1 { border: none; }").arg(band.bar->objectName()));
        if (band.newRow)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, band.bar);
        CoolBar1.m_bands.append(band);
    }
    pctAddress->setParent(Picture1);
}

void frmMDIMain::Add_CoolBar()
{
    try {
        QWidget* panes[] = {picFileEdit, picCommonEdit, picListEdit, picTextEdit, pctAddress};
        for (int i = 0; i < 5; ++i) {
            CoolBand& band = CoolBar1.Band(i + 1);
            QWidget* pane = panes[i];
            pane->setParent(band.bar);
            band.bar->addWidget(pane);
            pane->show();
            // A band is never narrower than its given minimum, nor than its
            // buttons at the size the current style draws them.
            band.bar->setMinimumWidth(std::max(TwipsToPixelsX(band.minWidth), band.bar->sizeHint().width()));
            band.child = pane;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@Add_CoolBar"));
    }
}

void frmMDIMain::pctAddress_Resize()
{
    try {
        lbAddress->move(0, TwipsToPixelsY(60));
        tbNavigate->move(tbNavigate->x(), 0);
        tbNavigate->resize(TwipsToPixelsX(1200), tbNavigate->height());
        const AddressBarGeometry g =
            LayOutAddressBar(PixelsToTwipsX(pctAddress->width()), PixelsToTwipsX(lbAddress->width()));
        cmbAddress->setGeometry(TwipsToPixelsX(g.comboLeft), cmbAddress->y(), TwipsToPixelsX(g.comboWidth),
                                cmbAddress->height());
        tbNavigate->move(cmbAddress->x() + cmbAddress->width(), 0);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@pctAddress_Resize"));
    }
}

bool frmMDIMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pctAddress && event->type() == QEvent::Resize)
        pctAddress_Resize();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && cmbAddress &&
        (watched == cmbAddress || watched == cmbAddress->lineEdit())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only an Enter pressed in the box counts when it is let go: the
        // release of an Enter that closed a message box lands here too, and
        // must not open the text again. A held key opens it once.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) {
                m_addressEnterDown = true;
            } else if (m_addressEnterDown) {
                m_addressEnterDown = false;
                cmbAddress_KeyUp(13, int(key->modifiers()));
            }
        }
    }
    if (event->type() == QEvent::ToolTip) {
        // Toolbar tooltips are plain text, entity names included.
        if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction()) {
            const QString tip = button->defaultAction()->toolTip();
            if (!tip.isEmpty())
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipMarkup(tip), button);
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDIMain::MDIForm_Load()
{
    try {
        gsAppName = QStringLiteral("Quillnode");
        LoadSettings();
        SetRTFColorString();
        QString debug = GetSetting(gsAppName, kAppInternal, QStringLiteral("Debug"));
        if (debug.isEmpty())
            SaveSetting(gsAppName, kAppInternal, QStringLiteral("Debug"), QStringLiteral("0"));
        gbDebug = debug == QLatin1String("1");
        gsFindHistory = QStringList{QString()};
        gsReplaceHistory = QStringList{QString()};
        gsRecentFilesSection = QStringLiteral("Recent Files");
        GetRecentFiles();
        FillCombo();
        gtListClip.assign(1, ListClipItem{});
        goClipSource = nullptr;
        Add_CoolBar();
        DisableAllMenuItem();
        EnableMenuNoForm();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@MDIForm_Load"));
    }
}

void frmMDIMain::MDIForm_Activate()
{
    try {
        // The command line's document is opened once, at start-up: a later
        // activation (a dialog of the program closing) would bring it to the
        // front again, or open it anew after the user closed it.
        if (CommandLine.isEmpty() || m_commandLineOpened)
            return;
        m_commandLineOpened = true;
        const QString s = CommandLineDocumentPath(CommandLineDocument(CommandLine), QDir::currentPath());
        gsCurrentFile = s;
        OpenCommandLineDocument(s);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain.MDIForm_Activate"));
    }
}

void frmMDIMain::OpenCommandLineDocument(const QString& path)
{
    DocWindow* none = nullptr;
    OpenFile(path, none);
}

void frmMDIMain::MDIForm_Unload(bool& cancel)
{
    try {
        cancel = false;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@MDIForm_Unload"));
    }
}

void frmMDIMain::mnuFileExit_Click()
{
    try {
        // The same path as the close box: every changed document is asked
        // about first, and Cancel in any of them keeps the program running.
        close();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmMDIMain@mnuFileExit_Click"));
    }
}

void frmMDIMain::OnSubWindowActivated(QMdiSubWindow* window)
{
    if (!window) {
        // The area lost the activation to another window, or its last child closed.
        if (m_mdiArea->subWindowList().isEmpty()) {
            m_lastActivated = nullptr;
            SetActiveForm(nullptr);
        }
        return;
    }
    if (window == m_lastActivated)
        return;  // focus came back to the same child: no activation
    m_lastActivated = window;
    auto* form = qobject_cast<DocWindow*>(window->widget());
    SetActiveForm(form);
    if (!form)
        return;
    QPointer<DocWindow> guard(form);
    // A window made by long work (its document being read) is activated
    // once the work has ended.
    AfterWork(this, [guard] {
        if (guard && ActiveForm() == guard.data())
            guard->Form_Activate();
    });
}

bool frmMDIMain::CloseDocumentWindows()
{
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : windows) {
        if (!w->close())
            return false;
    }
    return true;
}

void frmMDIMain::closeEvent(QCloseEvent* event)
{
    // Closing while long work runs cancels the work; the close follows once
    // the work has ended.
    if (WorkRunning()) {
        event->ignore();
        CancelWork();
        AfterWork(this, [this] { close(); });
        return;
    }
    if (!CloseDocumentWindows()) {
        event->ignore();
        return;
    }
    bool cancel = false;
    MDIForm_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmMDIMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // The first activation, which opens the command line's document,
        // follows the load once the window is up and painted: a long open
        // would leave it unpainted until its progress showed. A window not
        // painted within a second (started hidden) does not hold it back.
        m_firstActivationWaits = true;
        QTimer::singleShot(1000, this, [this] { PostFirstActivation(); });
    }
}

void frmMDIMain::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The whole window is painted in this pass; the activation comes after it.
    PostFirstActivation();
}

void frmMDIMain::PostFirstActivation()
{
    if (!m_firstActivationWaits)
        return;
    m_firstActivationWaits = false;
    QMetaObject::invokeMethod(this, &frmMDIMain::MDIForm_Activate, Qt::QueuedConnection);
}

void frmMDIMain::OnFocusWindowChanged()
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return;  // the focus left the program
    QWidget* widget = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == focus) {
            widget = w;
            break;
        }
    }
    if (!widget)
        return;
    if (m_activation.FocusMovedTo(ClassifyWindow(widget, this)))
        MDIForm_Activate();
}
