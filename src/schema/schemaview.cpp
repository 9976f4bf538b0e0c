#include "schema/schemaview.h"

#include "docwindow/docwindow.h"
#include "platform/splitbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/twipgeometry.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <QWidget>

SchemaView::SchemaView(DocWindow& form, QWidget* parent) : m_form(form)
{
    if (form.IsSchemaWindow()) {
        pctCompactView = new QWidget(parent);
        pctCompactView->setObjectName(QStringLiteral("pctCompactView"));
        tvResView = new QTreeView(pctCompactView);
        tvResView->setObjectName(QStringLiteral("tvRes"));
        tvResView->setHeaderHidden(true);
        tvResModel = new TreeStoreModel(tvRes, tvResView);
        tvResModel->SetImageList(&form.ImageList1);
        tvResView->setModel(tvResModel);
        lvRes = new QTreeView(pctCompactView);
        lvRes->setObjectName(QStringLiteral("lvRes"));
        lvRes->setRootIsDecorated(false);
        lvResItems = new QStandardItemModel(0, 2, lvRes);
        lvRes->setModel(lvResItems);
        rtxtSeg = new TextPane(pctCompactView);
        rtxtSeg->setObjectName(QStringLiteral("rtxtSeg"));
        // Locked to the user; the program's own writes still reach it.
        rtxtSeg->SetLocked(true);
        // The bars: light grey, 30 twips thick.
        pctCvSv = new SplitBar(true, pctCompactView);
        pctCvSv->setObjectName(QStringLiteral("pctCvSv"));
        SetTwWidth(pctCvSv, 30);
        pctCvSh = new SplitBar(false, pctCompactView);
        pctCvSh->setObjectName(QStringLiteral("pctCvSh"));
        SetTwHeight(pctCvSh, 30);
        for (SplitBar* bar : {pctCvSv, pctCvSh}) {
            QPalette grey = bar->palette();
            grey.setColor(QPalette::Window, QColor(192, 192, 192));
            bar->setPalette(grey);
        }
    } else {
        txtSchema = new TextPane(parent);
        txtSchema->setObjectName(QStringLiteral("txtSchema"));
        txtSchema->SetLocked(true);
    }
}

SchemaView::~SchemaView()
{
    // The compact tree's view and model go before the tree they show.
    delete tvResView;
}

void SchemaView::ShowCompactView() {}

void SchemaView::NavToRelatedMainTreeNode(TreeNode) {}
