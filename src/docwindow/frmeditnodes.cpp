// The node editor dialog: its controls and layout, filling the boxes for a
// node, the checks while editing, the four navigation steps, the mode switch,
// the path box, OK and Cancel; and the document window's side of it, the
// values it shows (SetMemberVars) and its openers.

#include "docwindow/frmeditnodes.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "listview/listview.h"
#include "platform/error.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "platform/treemodel.h"
#include "platform/units.h"

#include <QAbstractButton>
#include <QColor>
#include <QPalette>
#include <QSignalBlocker>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <limits>

namespace {

// The client area in twips; a schema window's dialog has no path row.
constexpr int kClientWidth = 8085;
constexpr int kClientHeight = 7275;
constexpr int kXPathHeight = 285;
// The attributes box: its place, and its height beside the text box or alone.
constexpr int kAttrsLeft = 120;
constexpr int kAttrsTop = 960;
constexpr int kAttrsWidth = 7815;
constexpr int kAttrsHeightWithText = 2775;
constexpr int kAttrsHeightAlone = 5795;
// The row of a check's message, below the path row: two lines.
constexpr int kCheckTop = 7260;
constexpr int kCheckHeight = 450;

void PlaceTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// Where the font needs more room than the design gave a label, the label
// widens to its longest caption and the box to its right gives up that room,
// keeping its right edge.
void FitLabel(QLabel* label, const QStringList& captions, QWidget* box)
{
    const QString shown = label->text();
    int need = label->width();
    for (const QString& caption : captions) {
        label->setText(caption);
        need = std::max(need, label->sizeHint().width());
    }
    label->setText(shown);
    const int extra = need - label->width();
    if (extra <= 0)
        return;
    label->resize(need, label->height());
    box->setGeometry(box->x() + extra, box->y(), std::max(0, box->width() - extra), box->height());
}

QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPlainTextEdit* Box(QWidget* parent, const char* name)
{
    auto* b = new QPlainTextEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setTabChangesFocus(true);  // Tab moves on to the next control, as in any dialog
    return b;
}

}  // namespace

// ------------------------------------------------------------ the dialog

frmEditNodes::frmEditNodes(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEditNodes"));
    setWindowTitle(QStringLiteral("Edit Nodes"));
    setFixedSize(TwipsToPixelsX(kClientWidth), TwipsToPixelsY(kClientHeight + kCheckHeight));

    lNodeName = Label(this, "lNodeName", QStringLiteral("Node Name:"));
    txtNodeName = new QLineEdit(this);
    txtNodeName->setObjectName(QStringLiteral("txtNodeName"));
    txtNodeName->setMaxLength(std::numeric_limits<int>::max());
    cmdUp = ArrowButton(this, "cmdUp", Qt::UpArrow, QStringLiteral("Previous Node"));
    cmdDown = ArrowButton(this, "cmdDown", Qt::DownArrow, QStringLiteral("Next Node"));
    cmdLeft = ArrowButton(this, "cmdLeft", Qt::LeftArrow, QStringLiteral("Up To Parent Node"));
    cmdRight = ArrowButton(this, "cmdRight", Qt::RightArrow, QStringLiteral("Down To Child Nodes"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // No default button: Enter presses nothing.
    for (QPushButton* b : {cmdCancel, cmdOk}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    optTree = new QRadioButton(QStringLiteral("Edit TreeView"), this);
    optTree->setObjectName(QStringLiteral("optTree"));
    optTree->setToolTip(QStringLiteral("Change Context To Tree"));
    optTree->setChecked(true);
    optList = new QRadioButton(QStringLiteral("Edit ListView"), this);
    optList->setObjectName(QStringLiteral("optList"));
    optList->setToolTip(QStringLiteral("Change Context To ListView"));
    lAttrs = Label(this, "lAttrs", QStringLiteral("Attributes:"));
    txtNodeAttrs = Box(this, "txtNodeAttrs");
    lText = Label(this, "lText", QStringLiteral("Node text:"));
    txtNodeText = Box(this, "txtNodeText");
    lXPath = Label(this, "lXPath", QStringLiteral("XPath:"));
    txtXPath = new QLineEdit(this);
    txtXPath->setObjectName(QStringLiteral("txtXPath"));
    txtXPath->setMaxLength(std::numeric_limits<int>::max());
    lCheck = Label(this, "lCheck", QString());
    lCheck->setTextFormat(Qt::PlainText);
    lCheck->setWordWrap(true);
    lCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QPalette palette = lCheck->palette();
        palette.setColor(QPalette::WindowText, QColor(160, 0, 0));
        lCheck->setPalette(palette);
    }

    PlaceTwips(lNodeName, 120, 240, 1095, 255);
    PlaceTwips(txtNodeName, 1320, 240, 2175, 375);
    PlaceTwips(cmdUp, 3600, 240, 300, 300);
    PlaceTwips(cmdDown, 3960, 240, 300, 300);
    PlaceTwips(cmdLeft, 4440, 240, 300, 300);
    PlaceTwips(cmdRight, 4800, 240, 300, 300);
    PlaceTwips(cmdCancel, 5400, 240, 1215, 375);
    PlaceTwips(cmdOk, 6720, 240, 1215, 375);
    PlaceTwips(optTree, 2400, 700, 1455, 255);
    PlaceTwips(optList, 3960, 700, 1695, 255);
    PlaceTwips(lAttrs, 120, 720, 1335, 255);
    PlaceTwips(txtNodeAttrs, kAttrsLeft, kAttrsTop, kAttrsWidth, kAttrsHeightWithText);
    PlaceTwips(lText, 120, 3840, 1095, 255);
    PlaceTwips(txtNodeText, 120, 4080, 7815, 2775);
    PlaceTwips(lXPath, 120, 6960, 495, 255);
    PlaceTwips(txtXPath, 720, 6930, 7215, 285);
    PlaceTwips(lCheck, 120, kCheckTop, 7815, kCheckHeight);
    FitLabel(lNodeName,
             {QStringLiteral("Node Name:"), QStringLiteral("Attribute Name:"), QStringLiteral("File Name:")},
             txtNodeName);
    FitLabel(lXPath, {lXPath->text()}, txtXPath);

    // The tab order of the design.
    const QList<QWidget*> order = {txtNodeName, txtNodeAttrs, txtNodeText, cmdUp,    cmdDown, cmdOk,
                                   cmdCancel,   cmdLeft,      cmdRight,    txtXPath, optTree, optList};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdUp, &QToolButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QToolButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdLeft, &QToolButton::clicked, this, [this] { cmdLeft_Click(); });
    connect(cmdRight, &QToolButton::clicked, this, [this] { cmdRight_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // An option's click is its becoming selected, by the user or by the program.
    connect(optList, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optList_Click();
    });
    connect(optTree, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optTree_Click();
    });
    connect(txtNodeName, &QLineEdit::textChanged, this, [this] { txtNodeName_Change(); });
    connect(txtNodeAttrs, &QPlainTextEdit::textChanged, this, [this] { txtNodeAttrs_Change(); });
    connect(txtNodeText, &QPlainTextEdit::textChanged, this, [this] { txtNodeText_Change(); });

    for (QWidget* w : std::initializer_list<QWidget*>{cmdOk, cmdCancel, cmdUp, cmdDown, cmdLeft, cmdRight,
                                                       txtNodeName, txtNodeAttrs, txtNodeText, txtXPath})
        w->installEventFilter(this);
}

QRect frmEditNodes::TwipsGeometry(const QWidget* control)
{
    const QRect g = control->geometry();
    return QRect(int(PixelsToTwipsX(g.x()) + 0.5), int(PixelsToTwipsY(g.y()) + 0.5),
                 int(PixelsToTwipsX(g.width()) + 0.5), int(PixelsToTwipsY(g.height()) + 0.5));
}

QString frmEditNodes::BoxText(const QPlainTextEdit* box)
{
    // The raw text keeps every character as typed (no-break spaces
    // included); its paragraph breaks are the document's line breaks.
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void frmEditNodes::SetBoxText(QPlainTextEdit* box, const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(plain);
}

DocWindow& frmEditNodes::Window() const
{
    auto* w = ActiveWindow();
    if (!w)
        throw AppError::FromNumber(ErrNo::ObjectNotSet);
    return *w;
}

int frmEditNodes::ShowModal()
{
    Form_Load();
    return ShowModalForm(*this);
}

void frmEditNodes::Form_Load()
{
    try {
        DocWindow& w = Window();
        // With the mode already matching, the option's click only enables
        // Previous and Next.
        if (w.miPopupContext == PopupContext::kList)
            optList->setChecked(true);
        else
            optTree->setChecked(true);
        if (w.IsSchemaWindow()) {
            lXPath->hide();
            txtXPath->hide();
            setFixedSize(TwipsToPixelsX(kClientWidth), TwipsToPixelsY(kClientHeight + kCheckHeight - kXPathHeight));
            PlaceTwips(lCheck, 120, kCheckTop - kXPathHeight, 7815, kCheckHeight);
        }
        ShowCurrentNode();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.Form_Load"));
    }
}

void frmEditNodes::ShowCurrentNode()
{
    try {
        if (!txtXPath->isHidden()) {
            Window().PathBoxNow();
            txtXPath->setText(Window().txtXPath->text());
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.ShowCurrentNode"));
    }
    QWidget* hadFocus = focusWidget();
    try {
        // The boxes take the node's own values, which pass their checks.
        m_filling = true;
        txtNodeName->setText(msNodeName);
        SetBoxText(txtNodeAttrs, msNodeAttrs);
        SetBoxText(txtNodeText, msNodeText);
        m_filling = false;
        m_nameRefused = m_attrsRefused = m_textRefused = false;
        m_nameVerdict = m_attrsVerdict = m_textVerdict = CheckVerdict();
        ShowVerdicts();

        QString nameCaption = QStringLiteral("Node Name:");
        bool nameEnabled = true;
        bool withText = false;
        bool attrsEnabled = true;
        switch (miDisplayType) {
        case NODE_ELEMENT: withText = true; break;
        case NODE_ATTRIBUTE: nameCaption = QStringLiteral("Attribute Name:"); break;
        case NODE_INVALID:
            nameCaption = QStringLiteral("File Name:");
            attrsEnabled = false;
            break;
        default: nameEnabled = false; break;
        }
        lNodeName->setText(nameCaption);
        txtNodeName->setEnabled(nameEnabled);
        lAttrs->setText(withText ? QStringLiteral("Attributes:") : QStringLiteral("Value:"));
        // Without the text box the attributes box takes its place too.
        PlaceTwips(txtNodeAttrs, kAttrsLeft, kAttrsTop, kAttrsWidth,
                   withText ? kAttrsHeightWithText : kAttrsHeightAlone);
        lText->setVisible(withText);
        txtNodeText->setVisible(withText);
        txtNodeAttrs->setEnabled(attrsEnabled);
        // A box that this kind disables or hides hands the focus to one
        // that can be edited, rather than to whatever control comes next.
        const auto usable = [](const QWidget* b) { return b->isEnabled() && !b->isHidden(); };
        if ((hadFocus == txtNodeName || hadFocus == txtNodeAttrs || hadFocus == txtNodeText) && !usable(hadFocus)) {
            for (QWidget* b : {static_cast<QWidget*>(txtNodeAttrs), static_cast<QWidget*>(txtNodeName)}) {
                if (usable(b)) {
                    b->setFocus();
                    break;
                }
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.ShowCurrentNode"));
    }
}

void frmEditNodes::Reload()
{
    DocWindow& w = Window();
    w.SetMemberVars(w.miPopupContext, msNodeName, msNodeAttrs, msNodeText, miDisplayType);
    ShowCurrentNode();
}

// ------------------------------------------------------------ the list's selected item

int frmEditNodes::SelectedRow(const NodeListView& list) { return list.SelectedRow(); }

void frmEditNodes::SelectRow(NodeListView& list, int row)
{
    ListControl& control = *list.ListView1;
    const ListItem item = control.Item(row + 1);
    control.ClearSelection();
    control.SetSelectedItem(item);
    item.EnsureVisible();
}

void frmEditNodes::SetItemText(NodeListView& list, int row, ListColumn column, const QString& text)
{
    ListItem item = list.ListView1->Item(row + 1);
    if (column == ListColumn::Name)
        item.SetText(text);
    else
        item.SetSubItem(column, text);
}

// ------------------------------------------------------------ checks while editing

void frmEditNodes::txtNodeName_Change() { CheckBoxes(txtNodeName); }

void frmEditNodes::txtNodeAttrs_Change() { CheckBoxes(txtNodeAttrs); }

void frmEditNodes::txtNodeAttrs_LostFocus() { CheckBoxes(txtNodeAttrs); }

void frmEditNodes::txtNodeText_Change() { CheckBoxes(txtNodeText); }

TreeNode frmEditNodes::EditedNode(DocWindow& w)
{
    if (w.miPopupContext != PopupContext::kList)
        return w.tvXML.SelectedItem();
    const int row = SelectedRow(*w.listView);
    if (row < 0)
        return {};
    if (w.listView->ItemSmallIcon(row) == NODE_ATTRIBUTE)
        return w.tvXML.SelectedItem();
    return w.tvXML.Find(w.listView->ItemKey(row));
}

void frmEditNodes::CheckBoxes(QWidget* changed)
{
    if (m_filling)
        return;
    const QString procedure = changed == txtNodeName    ? QStringLiteral("frmEditNodes.txtNodeName_Change")
                              : changed == txtNodeText ? QStringLiteral("frmEditNodes.txtNodeText_Change")
                                                       : QStringLiteral("frmEditNodes.txtNodeAttrs_Change");
    try {
        DocWindow& w = Window();
        const QString name = txtNodeName->text();
        const QString attrs = BoxText(txtNodeAttrs);
        const QString text = BoxText(txtNodeText);
        // What the node holds passes: only the user's changes are checked.
        const bool nameChanged = name != msNodeName;
        const bool attrsChanged = attrs != msNodeAttrs;
        const bool textChanged = text != msNodeText;
        CheckVerdict nameVerdict;
        CheckVerdict attrsVerdict;
        CheckVerdict textVerdict;
        const TreeNode node = EditedNode(w);
        switch (miDisplayType) {
        case NODE_ELEMENT: {
            const QString documentType = w.DocumentTypeLine();
            if (nameChanged)
                nameVerdict = CheckNodeName(name);
            if (attrsChanged)
                attrsVerdict = CheckNodeAttributes(attrs, nameVerdict.Passed() ? name : msNodeName, documentType,
                                                   node ? node.Parent() : TreeNode());
            if ((nameChanged && nameVerdict.Passed()) || (attrsChanged && attrsVerdict.Passed())) {
                // Together where the element stands: its prefixes declared,
                // no attribute twice, its references declared.
                const CheckVerdict placed =
                    w.CheckElementEdit(node, nameVerdict.Passed() ? name : msNodeName,
                                       attrsVerdict.Passed() ? attrs : msNodeAttrs,
                                       QStringLiteral("This is not a valid node name"));
                if (!placed.Passed()) {
                    const bool nameTakesIt = nameChanged && nameVerdict.Passed() &&
                                             (!attrsChanged || !attrsVerdict.Passed() || changed != txtNodeAttrs);
                    if (nameTakesIt)
                        nameVerdict = placed;
                    else
                        attrsVerdict = CheckVerdict{QStringLiteral("This is not valid attributes"), placed.text};
                }
            }
            if (textChanged)
                textVerdict = CheckNodeText(text, documentType);
            break;
        }
        case NODE_ATTRIBUTE: {
            // An attribute item of the list: its element is the tree's selection.
            const QString element = node ? node.Text() : QString();
            if (nameChanged)
                nameVerdict = CheckNodeAttributeName(name, element);
            const QString attributeName = nameVerdict.Passed() ? name : msNodeName;
            if (attrsChanged)
                attrsVerdict = CheckNodeAttributeValue(attrs, element, attributeName, w.DocumentTypeLine());
            if (nameChanged && nameVerdict.Passed() && node) {
                // Beside the element's other attributes, where it stands: no
                // second of that name, its prefix declared (also below it,
                // for a declaration renamed).
                QList<AttributePair> others = ReadAttributePairs(node.Tag());
                others.removeIf([this](const AttributePair& p) { return p.name == msNodeName; });
                others << AttributePair{name, QLatin1Char('"'), attrsVerdict.Passed() ? attrs : msNodeAttrs};
                const CheckVerdict placed = w.CheckElementEdit(node, element, WriteAttributePairs(others),
                                                               QStringLiteral("This is not a validate attribute name"));
                if (!placed.Passed())
                    nameVerdict = placed;
            }
            if (attrsChanged && attrsVerdict.Passed() && node && (!nameChanged || !nameVerdict.Passed())) {
                // The value under the attribute's old name, as the save
                // writes it: a namespace declaration's new value binds the
                // prefixes the element and those below it use.
                const CheckVerdict written = w.CheckAttributesWrite(
                    node, WithAttribute(node.Tag(), msNodeName, msNodeName, AttributeValueWithReferences(attrs)),
                    QStringLiteral("This is not valid attributes"));
                if (!written.Passed())
                    attrsVerdict = written;
            }
            break;
        }
        case NODE_TEXT:
            if (attrsChanged)
                attrsVerdict = CheckNodeText(attrs, w.DocumentTypeLine());
            break;
        case NODE_INVALID:
            // The document's name: the rename takes none shorter than two
            // characters, blanks aside, and would drop it without a word.
            if (nameChanged && w.miPopupContext != PopupContext::kList && Trim(name).size() <= 1)
                nameVerdict = CheckVerdict{QStringLiteral("This is not a valid document name"),
                                           QStringLiteral("A document's name has two characters or more.")};
            break;
        default:
            if (attrsChanged)
                attrsVerdict = CheckNodeValue(miDisplayType, msNodeName, attrs);
            break;
        }
        m_nameVerdict = nameVerdict;
        m_attrsVerdict = attrsVerdict;
        m_textVerdict = textVerdict;
        m_nameRefused = !nameVerdict.Passed();
        m_attrsRefused = !attrsVerdict.Passed();
        m_textRefused = !textVerdict.Passed();
        ShowVerdicts();
        // The box just tested keeps the focus while it fails.
        if (changed && ((changed == txtNodeName && m_nameRefused) || (changed == txtNodeAttrs && m_attrsRefused) ||
                        (changed == txtNodeText && m_textRefused)))
            changed->setFocus();
    } catch (...) {
        ReportCurrentError(procedure);
    }
}

void frmEditNodes::ShowVerdicts()
{
    // The first box that fails speaks; the label changes only when its
    // verdict does.
    QString message;
    for (const CheckVerdict* v : {&m_nameVerdict, &m_attrsVerdict, &m_textVerdict}) {
        if (!v->Passed()) {
            message = v->title + QStringLiteral(": ") + QString(v->text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            break;
        }
    }
    if (lCheck->text() != message)
        lCheck->setText(message);
}

void frmEditNodes::CheckAgainstDocument()
{
    // A value already refused, or the node's own, needs no second look.
    if (miDisplayType != NODE_DOCUMENT_TYPE || m_attrsRefused)
        return;
    try {
        const QString declaration = BoxText(txtNodeAttrs);
        if (declaration == msNodeAttrs)
            return;
        const CheckVerdict verdict =
            Window().CheckDocumentTypeEdit(declaration, QStringLiteral("This is not a valid document type"));
        if (verdict.Passed())
            return;
        m_attrsVerdict = verdict;
        m_attrsRefused = true;
        ShowVerdicts();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.CheckAgainstDocument"));
    }
}

bool frmEditNodes::RefusedWhileFailing()
{
    CheckAgainstDocument();
    QWidget* box = m_nameRefused ? static_cast<QWidget*>(txtNodeName)
                   : m_attrsRefused ? static_cast<QWidget*>(txtNodeAttrs)
                   : m_textRefused  ? static_cast<QWidget*>(txtNodeText)
                                    : nullptr;
    if (!box)
        return false;
    // The command the user gave is refused in words: the first failing
    // box's verdict, as the dialog's message row shows it.
    const CheckVerdict& verdict = m_nameRefused ? m_nameVerdict : m_attrsRefused ? m_attrsVerdict : m_textVerdict;
    try {
        MsgBox(verdict.text, vbCritical | vbOKOnly, verdict.title);
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.RefusedWhileFailing"));
    }
    box->setFocus();
    return true;
}

// ------------------------------------------------------------ navigation

void frmEditNodes::cmdDown_Click() { StepAmongSiblings(true); }

void frmEditNodes::cmdUp_Click() { StepAmongSiblings(false); }

void frmEditNodes::StepAmongSiblings(bool forward)
{
    // Next and Previous mirror each other: `ahead` is the button of the
    // direction of the step, `back` the other one.
    QToolButton* ahead = forward ? cmdDown : cmdUp;
    QToolButton* back = forward ? cmdUp : cmdDown;
    try {
        if (miDisplayType == NODE_INVALID)
            return;
        cmdLeft->setEnabled(true);
        cmdRight->setEnabled(true);
        DocWindow& w = Window();
        if (w.miPopupContext == PopupContext::kList) {
            NodeListView& list = *w.listView;
            const int count = list.ItemCount();
            if (count <= 1) {
                cmdUp->setEnabled(false);
                cmdDown->setEnabled(false);
                return;
            }
            const int i = SelectedRow(list) + 1;  // 1-based
            if (i == 0)
                throw AppError::FromNumber(ErrNo::ObjectNotSet);
            const int target = forward ? i + 1 : i - 1;
            if (target < 1 || target > count) {
                back->setEnabled(true);
                ahead->setEnabled(false);
                return;
            }
            if (RefusedWhileFailing())
                return;
            SaveCurrentNode();
            list.ClearListViewSelected();
            SelectRow(list, target - 1);
            Reload();
            // Set either way: a step by Ctrl+arrow while the button was
            // disabled (after a path jump) leaves it true to the new place.
            ahead->setEnabled(forward ? target < count : target > 1);
            back->setEnabled(true);
            return;
        }
        const TreeNode selected = w.tvXML.SelectedItem();
        if (!selected)
            return;
        TreeNode sibling = forward ? selected.Next() : selected.Previous();
        if (!sibling) {
            back->setEnabled(true);
            ahead->setEnabled(false);
            return;
        }
        if (RefusedWhileFailing())
            return;
        SaveCurrentNode();
        sibling.SetSelected(true);
        w.DoTree();
        Reload();
        const TreeNode now = w.tvXML.SelectedItem();
        ahead->setEnabled(bool(forward ? now.Next() : now.Previous()));
        back->setEnabled(true);
    } catch (...) {
        ReportCurrentError(forward ? QStringLiteral("frmEditNode.cmdDown_Click")
                                   : QStringLiteral("frmEditNode.cmdUp_Click"));
    }
}

void frmEditNodes::cmdLeft_Click()
{
    try {
        if (RefusedWhileFailing())
            return;
        SaveCurrentNode();
        if (miDisplayType == NODE_INVALID)
            return;
        cmdUp->setEnabled(true);
        cmdDown->setEnabled(true);
        DocWindow& w = Window();
        const TreeNode selected = w.tvXML.SelectedItem();
        if (!selected)
            throw AppError::FromNumber(ErrNo::ObjectNotSet);
        if (IsTreeRoot(selected)) {
            cmdRight->setEnabled(true);
            cmdLeft->setEnabled(true);
            return;
        }
        selected.Parent().SetSelected(true);
        w.DoTree();
        cmdLeft->setEnabled(!IsTreeRoot(w.tvXML.SelectedItem()));
        cmdRight->setEnabled(true);
        if (w.miPopupContext == PopupContext::kList) {
            // The list now shows the parent's content.
            NodeListView& list = *w.listView;
            if (list.ItemCount() == 0)
                return;
            SelectRow(list, 0);
        }
        cmdUp->setEnabled(true);
        cmdDown->setEnabled(true);
        Reload();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNode.cmdLeft_Click"));
    }
}

void frmEditNodes::cmdRight_Click()
{
    // Each step stands alone: a failing one is reported and the next runs.
    ReportAndGoOn step(QStringLiteral("frmEditNode.cmdRight_Click"));
    if (RefusedWhileFailing())
        return;
    DocWindow* w = ActiveWindow();
    step([&] { SaveCurrentNode(); });
    step([&] {
        cmdUp->setEnabled(true);
        cmdDown->setEnabled(true);
    });
    if (!w) {
        step([] { throw AppError::FromNumber(ErrNo::ObjectNotSet); });
        return;
    }
    if (w->miPopupContext == PopupContext::kList) {
        NodeListView& list = *w->listView;
        const int row = SelectedRow(list);
        if (list.ItemCount() == 0 || row < 0 || list.ItemSmallIcon(row) != NODE_ELEMENT)
            return;
        // An element item carries its tree node's key.
        step([&] { w->tvXML.Item(list.ItemKey(row)).SetSelected(true); });
        step([&] { w->DoTree(); });
        step([&] { cmdLeft->setEnabled(true); });
        // The list now shows the element's own content; an empty one leaves
        // no item selected.
        step([&] {
            if (list.ItemCount() > 0)
                SelectRow(list, 0);
        });
        step([&] {
            cmdUp->setEnabled(true);
            cmdDown->setEnabled(true);
        });
    } else {
        bool moved = false;
        step([&] {
            TreeNode first = w->tvXML.SelectedItem().Child();
            if (!first) {
                cmdLeft->setEnabled(true);
                cmdRight->setEnabled(false);
                return;
            }
            first.SetSelected(true);
            moved = true;
        });
        if (!moved)
            return;
        step([&] { w->DoTree(); });
        step([&] {
            cmdLeft->setEnabled(true);
            cmdUp->setEnabled(true);
            cmdDown->setEnabled(true);
        });
    }
    step([&] { Reload(); });
}

void frmEditNodes::HandleNavKey(int16_t KeyCode, int16_t Shift)
{
    try {
        if ((Shift & kCtrlBit) == 0)
            return;
        switch (KeyCode) {
        case kKeyUp: cmdUp_Click(); break;
        case kKeyDown: cmdDown_Click(); break;
        case kKeyLeft: cmdLeft_Click(); break;
        case kKeyRight: cmdRight_Click(); break;
        default: break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.HandleNavKey"));
    }
}

// ------------------------------------------------------------ mode switch

void frmEditNodes::optList_Click() { SwitchMode(true); }

void frmEditNodes::optTree_Click() { SwitchMode(false); }

void frmEditNodes::SwitchMode(bool toList)
{
    try {
        cmdUp->setEnabled(true);
        cmdDown->setEnabled(true);
        DocWindow& w = Window();
        if ((w.miPopupContext == PopupContext::kList) == toList)
            return;
        if (RefusedWhileFailing()) {
            // The mode stays, and so does its option.
            QRadioButton* stays = toList ? optTree : optList;
            const QSignalBlocker blockTree(optTree);
            const QSignalBlocker blockList(optList);
            stays->setChecked(true);
            return;
        }
        SaveCurrentNode();
        // The list mode shows the list; the tree mode leaves the tab as it is.
        if (toList && w.SelectedTabKey() != TabKey::kList)
            w.SelectTab(TabKey::kList);  // the tab's handler shows the list
        w.miPopupContext = toList ? PopupContext::kList : PopupContext::kTree;
        Reload();
    } catch (...) {
        ReportCurrentError(toList ? QStringLiteral("frmEditNodes.optList_Click")
                                  : QStringLiteral("frmEditNodes.optTree_Click"));
    }
}

// ------------------------------------------------------------ the path box

void frmEditNodes::txtXPath_KeyUp(int16_t KeyCode, int16_t)
{
    if (KeyCode != kKeyEnter)
        return;
    try {
        if (RefusedWhileFailing())
            return;
        SaveCurrentNode();
        DocWindow& w = Window();
        try {
            w.SelectTreeNodeByXPath(txtXPath->text());
        } catch (...) {
            const AppError e = CurrentError();
            if (e.Number() != ErrNo::NoSuchMember)
                ReportError(e, QStringLiteral("frmEditNodes.txtXPath_KeyUp"));
        }
        Reload();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.txtXPath_KeyUp"));
    }
}

void frmEditNodes::txtXPath_DblClick()
{
    try {
        const int start = txtXPath->hasSelectedText() ? txtXPath->selectionStart() : txtXPath->cursorPosition();
        txtXPath->setSelection(start, int(txtXPath->text().size()));
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.txtXPath_DblClick"));
    }
}

// ------------------------------------------------------------ OK, Cancel, keys

void frmEditNodes::cmdOk_Click()
{
    // A value that fails its check keeps the dialog open: nothing typed is
    // dropped without the user seeing why.
    if (RefusedWhileFailing())
        return;
    try {
        SaveCurrentNode();
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmEditNodes.cmdOk_Click"));
    }
    accept();
}

void frmEditNodes::cmdCancel_Click() { reject(); }

void frmEditNodes::keyPressEvent(QKeyEvent* event)
{
    // OK is the dialog's cancel button: Esc saves and closes.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdOk_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmEditNodes::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The shift state an arrow key went down with: Ctrl let go before
        // the arrow still counts.
        auto* e = static_cast<QKeyEvent*>(event);
        const int16_t code = KeyCodeOf(e);
        if (code < kKeyLeft || code > kKeyDown)
            break;
        const int16_t shift = ShiftOf(e->modifiers());
        m_arrowShift[code - kKeyLeft] = shift;
        // A button would take the arrow as a move of the focus; with Ctrl it
        // is a step, and the focus stays.
        if ((shift & kCtrlBit) != 0 && qobject_cast<QAbstractButton*>(watched))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->isAutoRepeat())
            break;
        const int16_t code = KeyCodeOf(e);
        int16_t shift = ShiftOf(e->modifiers());
        if (code >= kKeyLeft && code <= kKeyDown) {
            shift |= m_arrowShift[code - kKeyLeft];
            m_arrowShift[code - kKeyLeft] = 0;
        }
        if (watched == txtXPath)
            txtXPath_KeyUp(code, shift);
        else
            HandleNavKey(code, shift);
        break;
    }
    case QEvent::FocusOut: {
        // Moving to another control of the dialog, not leaving the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtNodeAttrs && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtNodeAttrs_LostFocus();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == txtXPath) {
            // The box selects the word first; the selection then runs on to the end.
            static_cast<QObject*>(txtXPath)->event(event);
            txtXPath_DblClick();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ the window's side

void DocWindow::SetMemberVars(int16_t i_iPopupContext, QString& i_sNodeName, QString& i_sNodeAttrs,
                              QString& i_sNodeText, XmlNodeType& io_iNodeType)
{
    // Every step stands alone: a failing one is reported and the next runs.
    ReportAndGoOn step(QStringLiteral("frmXMLEdit.SetMemberVars"));
    if (i_iPopupContext == PopupContext::kList) {
        NodeListView& list = *listView;
        int row = -1;
        step([&] {
            row = frmEditNodes::SelectedRow(list);
            if (row < 0 && list.ItemCount() > 0) {
                frmEditNodes::SelectRow(list, 0);
                row = 0;
            }
        });
        if (row < 0)
            return;
        XmlNodeType icon = NODE_INVALID;
        step([&] {
            icon = list.ItemSmallIcon(row);
            io_iNodeType = icon;
        });
        step([&] { i_sNodeName = list.ItemText(row, ListColumn::Name); });
        step([&] { i_sNodeAttrs = list.ItemText(row, ListColumn::Value); });
        if (icon == NODE_ELEMENT)
            step([&] { i_sNodeText = list.ItemText(row, ListColumn::Text); });
        return;
    }
    const TreeNode node = tvXML.SelectedItem();
    if (!node) {
        step([] { throw AppError::FromNumber(ErrNo::ObjectNotSet); });
        return;
    }
    XmlNodeType type = NODE_INVALID;
    step([&] {
        type = GetKeyType(node);
        io_iNodeType = type;
    });
    if (type == NODE_ELEMENT) {
        step([&] { i_sNodeName = node.Text(); });
        step([&] { i_sNodeAttrs = node.Tag(); });
        step([&] {
            QString key;
            i_sNodeText = GetFirstNodeText(node, key);
        });
        return;
    }
    step([&] {
        switch (type) {
        case NODE_TEXT: i_sNodeName = QStringLiteral("Node Text"); break;
        case NODE_CDATA_SECTION: i_sNodeName = QStringLiteral("CDATA"); break;
        case NODE_NOTATION: i_sNodeName = QStringLiteral("Notation"); break;
        default: i_sNodeName = node.Text(); break;
        }
    });
    step([&] { i_sNodeAttrs = node.Tag(); });
}

void DocWindow::PopupEditNode(int16_t i_iPopupContext)
{
    // The editor shows and edits the tree: a text still being edited goes
    // into it first, and one that does not parse keeps the editor shut.
    ParsePendingText();
    if (RefuseTreeEdit())
        return;
    // With no node selected (an empty tree) there is nothing to edit, in the
    // tree or in the list, which shows the selected node's content.
    if (!tvXML.SelectedItem())
        return;
    QString name;
    QString attrs;
    QString text;
    XmlNodeType type = NODE_INVALID;
    SetMemberVars(i_iPopupContext, name, attrs, text, type);
    frmEditNodes form(DialogParent());
    form.msNodeName = name;
    form.msNodeAttrs = attrs;
    form.msNodeText = text;
    form.miDisplayType = type;
    form.ShowModal();
}

void DocWindow::tvXML_DblClick()
{
    try {
        if (!tvXML.SelectedItem())
            return;
        miPopupContext = PopupContext::kTree;
        PopupEditNode(miPopupContext);
    } catch (...) {
        ReportFailure("tvXML_DblClick");
    }
}

void DocWindow::ConnectNodeEditor()
{
    // A double click opens the node editor rather than folding the node; the
    // dialog opens once the click's own events are through.
    tvXMLView->setExpandsOnDoubleClick(false);
    connect(tvXMLView, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (tvXMLModel->NodeOf(index))
            QMetaObject::invokeMethod(this, [this] { tvXML_DblClick(); }, Qt::QueuedConnection);
    });
}

