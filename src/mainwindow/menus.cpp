// The main window's menu tree and its five toolbars. A menu item is a
// QAction named after its control; a toolbar button is a QAction of its own
// named "<toolbar>_<key>", carrying the properties "Key" and "Image", its
// tooltip shown as plain text.

#include "mainwindow/frmmdimain.h"

#include "core/docform.h"
#include "docwindow/docwindow.h"
#include "mainwindow/commandtable.h"
#include "mainwindow/menuflags.h"
#include "platform/urltext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

// Files a menu item or a menu's own action in three places: by name for MenuItem, in the list that
// the whole reset and the shortcut filter walk, and by id for Action. Toolbar buttons and
// drop-down entries do not come through here; they are entered by id only, so the reset reaches
// buttons through their toolbars.
void frmMDIMain::RegisterMenuControl(QAction* action, const CommandRow& row)
{
    const QString name = QString::fromLatin1(row.name);
    action->setObjectName(name);
    m_menuByName.insert(name, action);
    m_menuControls.append(action);
    m_actions[std::size_t(row.id)] = action;
}

QAction* frmMDIMain::Action(Cmd id) const { return m_actions[std::size_t(id)]; }

void frmMDIMain::ConnectCommand(QAction* action, const CommandRow& row)
{
    // Separators, menus and the disabled "(none)" run nothing.
    if (!row.run && !row.runAt && !row.construct && row.kind != CommandKind::Button && row.kind != CommandKind::Entry)
        return;
    // The lambda keeps the id rather than the row and looks the row up again when the command
    // runs.
    const Cmd id = row.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
}

// The common path of menu items, toolbar buttons and drop-down entries. The order matters: the
// view code is set first because BeforeCommand reads it, open editors are dealt with before the
// handler runs, and tree changes are followed only after it, when the caller asks for that.
void frmMDIMain::RunCommand(Cmd id, int16_t viewCode, AfterStep after)
{
    // The previous code comes back on every way out, an exception included, so a command run from
    // within another does not leave its code behind.
    QScopedValueRollback code(m_commandViewCode, viewCode);
    BeforeCommand(id);
    RunHandler(CommandRowOf(id));
    if (after == AfterStep::FollowTreeChanges)
        AfterCommand();
}

void frmMDIMain::RunHandler(const CommandRow& row)
{
    // The first column filled in decides: a plain handler, then one taking the row's index, then a
    // schema construct's name. Only a row with none of these reports its key.
    if (row.run) {
        (this->*row.run)();
    } else if (row.runAt) {
        (this->*row.runAt)(row.index);
    } else if (row.construct) {
        NewSchemaStuff(QString::fromLatin1(row.construct));
    } else if (row.kind == CommandKind::Button || row.kind == CommandKind::Entry) {
        // A button reports its key to its toolbar's handler, an entry its
        // key to its button's.
        if (const auto handler = CommandRowOf(row.in).runKey)
            (this->*handler)(row.Key());
    }
}

int16_t frmMDIMain::CommandViewCode(const DocWindow& window) const
{
    // A code given to RunCommand wins over the window's own; kNone means that none was given.
    return m_commandViewCode != PopupContext::kNone ? m_commandViewCode : window.miPopupContext;
}

// Decides what happens to an edit in progress. If the command may act on an editor and the
// window's editor accepts it, the editor stays open for the command to work in; otherwise open
// editors are committed first, so that the command does not run beside an unfinished edit.
void frmMDIMain::BeforeCommand(Cmd id)
{
    auto* w = ActiveWindow();
    if (!w)
        return;
    const EditorUse use = CommandRowOf(id).onTheEditor;
    if (use != EditorUse::None && w->EditorTakesCommand(CommandViewCode(*w), use == EditorUse::Insertion))
        return;
    w->CommitOpenEditors();
}

void frmMDIMain::AfterCommand()
{
    // The active window is asked for again, since the command may have opened, closed or changed
    // it.
    if (auto* w = ActiveWindow())
        w->FollowTreeChanges();
}

QAction* frmMDIMain::MenuItem(const QString& name) const { return m_menuByName.value(name, nullptr); }

QAction* frmMDIMain::mnuFileMRU(int index) const { return Action(RecentFileItem(index)); }

QAction* frmMDIMain::mnuViewChart(int index) const { return Action(ChartTypeItem(index)); }

// Makes the menus in one pass over the command table. A menu's row must come before the rows
// placed in it: a submenu needs its parent to exist already, and an item whose menu is not found
// is passed over.
void frmMDIMain::BuildMenus()
{
    QHash<Cmd, QMenu*> menus;
    for (const CommandRow& row : CommandRows()) {
        if (row.kind == CommandKind::Menu) {
            QMenu* menu = new QMenu(QString::fromLatin1(row.caption), this);
            menu->setObjectName(QString::fromLatin1(row.name));
            if (row.in == Cmd::None)
                menuBar()->addMenu(menu);
            else
                menus.value(row.in)->addMenu(menu);
            // The menu's own action is registered like an item, so the state procedures can switch
            // a whole menu on or off by its id.
            RegisterMenuControl(menu->menuAction(), row);
            // The pop-up menu has its place in the bar but never shows there.
            menu->menuAction()->setVisible(!row.hidden);
            menus.insert(row.id, menu);
            continue;
        }
        // Toolbars' buttons and entries are left to BuildToolbars.
        if (row.kind != CommandKind::Item && row.kind != CommandKind::Separator)
            continue;
        QMenu* menu = menus.value(row.in, nullptr);
        if (!menu)
            continue;  // a toolbar's separator
        QAction* action = new QAction(this);
        if (row.kind == CommandKind::Separator) {
            action->setSeparator(true);
        } else {
            action->setText(QString::fromLatin1(row.caption));
            // Key_unknown in the table stands for no shortcut.
            if (row.shortcut.key() != Qt::Key_unknown)
                action->setShortcut(QKeySequence(row.shortcut));
        }
        menu->addAction(action);
        RegisterMenuControl(action, row);
        if (row.hidden)
            action->setVisible(false);
        // The flag goes through SetEnabledFlag because an item may be hidden and disabled at once,
        // and Qt alone would not keep the two apart.
        if (row.disabled)
            SetEnabledFlag(action, false);
        ConnectCommand(action, row);
    }
    mnuFile = menus.value(Cmd::mnuFile);
    mnuEdit = menus.value(Cmd::mnuEdit);
    mnuXML = menus.value(Cmd::mnuXML);
    mnuPopup = menus.value(Cmd::mnuPopup);
    mnuSchema = menus.value(Cmd::mnuSchema);
    mnuXSD = menus.value(Cmd::mnuXSD);
    mnuView = menus.value(Cmd::mnuView);
    mnuTVChartType = menus.value(Cmd::mnuTVChartType);
    mnuTool = menus.value(Cmd::mnuTool);
    mnuTSS = menus.value(Cmd::mnuTSS);
    mnuWindow = menus.value(Cmd::mnuWindow);
    mnuHelp = menus.value(Cmd::mnuHelp);
    // The list is made anew at each opening, so nothing has to keep it up to date as windows open,
    // close or change caption.
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMDIMain::FillWindowList);
}

// The open document windows below the Window menu's own items, by caption,
// the active one checked; choosing one activates it.
void frmMDIMain::FillWindowList()
{
    for (QAction* a : m_windowListActions) {
        // Removal takes the entry out of the menu at once; the deletion waits for the event loop,
        // in case the action is still handling its signal.
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    // Creation order keeps a window's number steady when another window is activated; stacking
    // order would not.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    QAction* bar = mnuWindow->addSeparator();
    m_windowListActions.append(bar);
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QString caption = RemoveUrlCredentials(w->windowTitle());
        // Doubled, an ampersand in a caption shows as itself instead of marking a mnemonic.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine windows get their digit as mnemonic: the third, "a.xml", reads "&3
        // a.xml". From the tenth on the caption stands alone, since one key cannot name a
        // two-digit number.
        QAction* a = mnuWindow->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(w == m_mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdiArea->setActiveSubWindow(w); });
        m_windowListActions.append(a);
    }
}

// Makes a button but connects nothing to it: the toolbar's actionTriggered, connected in
// BuildToolbars, runs the command. A connection here as well would run it twice.
QAction* frmMDIMain::AddButton(QToolBar* toolbar, const CommandRow& row)
{
    const QString tooltip = QString::fromLatin1(row.caption);
    const QString picture = QString::fromLatin1(row.picture);
    QAction* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(row.name));
    action->setProperty("Key", row.Key());
    action->setProperty("Image", picture);
    // The caption shows only in the toolbar's overflow menu; "&" stays a character.
    action->setText(QString(tooltip).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setToolTip(tooltip);
    // A picture name that the image list does not know raises an error here, while the toolbars
    // are being built.
    action->setIcon(ImageList1.Icon(picture));
    toolbar->addAction(action);
    // The widget exists only once the action is in the toolbar, so this has to follow addAction.
    if (QWidget* button = toolbar->widgetForAction(action))
        button->installEventFilter(this);
    m_actions[std::size_t(row.id)] = action;
    return action;
}

// Finds a button by its "Key" property within one toolbar; null when the toolbar has no such key.
QAction* frmMDIMain::ToolButton(const QToolBar* toolbar, const QString& key) const
{
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator() && a->property("Key").toString() == key)
            return a;
    return nullptr;
}

// Separators are in this list too.
QList<QAction*> frmMDIMain::ToolButtons(const QToolBar* toolbar) const { return toolbar->actions(); }

void frmMDIMain::BuildToolbars()
{
    // Makes a toolbar and, when a pane name is given, a pane holding it, returned through the
    // reference. With an empty name the pane argument is left as it was.
    const auto makeToolbar = [this](Cmd id, QWidget*& pane, const QString& paneName) {
        QToolBar* tb = new QToolBar(this);
        tb->setObjectName(QString::fromLatin1(CommandRowOf(id).name));
        tb->setIconSize(QSize(16, 16));
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setMovable(false);
        tb->setFloatable(false);
        if (!paneName.isEmpty()) {
            pane = new QWidget(this);
            pane->setObjectName(paneName);
            auto* layout = new QHBoxLayout(pane);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(tb);
            // The stretch takes the spare width, which keeps the toolbar at the pane's left edge.
            layout->addStretch(1);
        }
        return tb;
    };
    // tbNavigate gets no pane, but the reference parameter still needs a variable to bind to.
    QWidget* none = nullptr;
    tbFileEdit = makeToolbar(Cmd::tbFileEdit, picFileEdit, QStringLiteral("picFileEdit"));
    tbCommonEdit = makeToolbar(Cmd::tbCommonEdit, picCommonEdit, QStringLiteral("picCommonEdit"));
    tbListEdit = makeToolbar(Cmd::tbListEdit, picListEdit, QStringLiteral("picListEdit"));
    tbTextEdit = makeToolbar(Cmd::tbTextEdit, picTextEdit, QStringLiteral("picTextEdit"));
    tbNavigate = makeToolbar(Cmd::tbNavigate, none, QString());
    const QHash<Cmd, QToolBar*> toolbars = {{Cmd::tbFileEdit, tbFileEdit},
                                            {Cmd::tbCommonEdit, tbCommonEdit},
                                            {Cmd::tbListEdit, tbListEdit},
                                            {Cmd::tbTextEdit, tbTextEdit},
                                            {Cmd::tbNavigate, tbNavigate}};
    // A second pass over the same table. A toolbar button's row must come before its entries,
    // which look the button up by id. A menu's separator finds no toolbar here and is passed over.
    for (const CommandRow& row : CommandRows()) {
        QToolBar* toolbar = toolbars.value(row.in, nullptr);
        if (row.kind == CommandKind::Separator && toolbar) {
            toolbar->addSeparator();
        } else if (row.kind == CommandKind::Button) {
            AddButton(toolbar, row);
        } else if (row.kind == CommandKind::Entry) {
            // A drop-down button's entries: its menu, made with the first.
            QAction* button = Action(row.in);
            QMenu* menu = button->menu();
            if (!menu) {
                menu = new QMenu(this);
                menu->setObjectName(button->objectName() + QStringLiteral("_menu"));
                button->setProperty("Description", button->toolTip());
                button->setMenu(menu);
                QToolBar* toolbar = toolbars.value(CommandRowOf(row.in).in);
                // The button is split in two: its face still runs its own command, and the arrow
                // beside it opens the menu.
                if (auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(button)))
                    tool->setPopupMode(QToolButton::MenuButtonPopup);
            }
            QAction* entry = menu->addAction(QString::fromLatin1(row.caption));
            entry->setObjectName(QString::fromLatin1(row.name));
            entry->setProperty("Key", row.Key());
            m_actions[std::size_t(row.id)] = entry;
            const Cmd id = row.id;
            connect(entry, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    }

    // Each toolbar reports the button clicked; separators raise nothing.
    for (QToolBar* toolbar : toolbars) {
        connect(toolbar, &QToolBar::actionTriggered, this, [this, toolbar](QAction* action) {
            // A drop-down entry has its own event.
            if (action->isSeparator() || !toolbar->actions().contains(action))
                return;
            // The object name leads back to the table row; an action whose name is not a command's
            // does nothing.
            if (const Cmd id = CommandByName(action->objectName()); id != Cmd::None)
                RunCommand(id);
        });
    }
}

namespace {

// The menus' shortcuts for the keys that reach the main window's controls
// while Qt does not count the window active (frmMDIMain::RunShortcutsBeforeActivation).
class ShortcutsBeforeActivation : public QObject {
public:
    // As a child of the main window, the filter is deleted with it.
    explicit ShortcutsBeforeActivation(frmMDIMain& main) : QObject(&main), m_main(main) {}

    // Installed on the application, this sees the events of every object, so it first narrows them
    // down to key presses on the main window's widgets. Returning true swallows the key; false
    // lets it take its usual way.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* control = qobject_cast<QWidget*>(watched);
        // Once the main window is active, Qt runs the shortcuts itself, and acting here too would
        // run a command twice. An open modal dialog or pop-up keeps its keys.
        if (!control || control->window() != &m_main || QApplication::activeWindow() == &m_main ||
            QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // One key with its modifiers, such as Ctrl+S; a shortcut of several key strokes does not
        // match it.
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action : m_main.MenuControls()) {
            if (action->shortcut().isEmpty() || action->shortcut() != pressed || !Reachable(action))
                continue;
            // The control's own key (an editor's Ctrl+C, say) stays its own.
            QKeyEvent claim(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                            ushort(key->count()));
            // A new event starts out accepted. Without this, a control that does not care about
            // the key would seem to claim it.
            claim.ignore();
            QCoreApplication::sendEvent(control, &claim);
            if (claim.isAccepted())
                return false;
            // Triggering the action takes the same way as choosing the item, through RunCommand
            // with its steps before and after.
            action->trigger();
            return true;
        }
        return false;
    }

private:
    // Enabled and shown, in menus that are shown and enabled.
    static bool Reachable(const QAction* action)
    {
        if (!action->isEnabled() || !action->isVisible())
            return false;
        // One hidden or disabled menu among those holding the action is enough to refuse it, so
        // switching off a menu such as mnuSchema also stops the shortcuts of the items directly in
        // it.
        for (QObject* o : action->associatedObjects())
            if (const auto* menu = qobject_cast<const QMenu*>(o))
                if (!menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled())
                    return false;
        return true;
    }

    frmMDIMain& m_main;
};

}  // namespace

void frmMDIMain::RunShortcutsBeforeActivation() { qApp->installEventFilter(new ShortcutsBeforeActivation(*this)); }
