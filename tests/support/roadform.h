#pragma once
// A document window as far as the loaders reach into one: its tree, with the
// window's calls recorded or left out. Shared by the tests and the fuzz
// targets (which do not link GoogleTest).

#include "core/docform.h"
#include "core/nodekeys.h"

#include <QStringList>

class RoadForm : public DocForm, public SchemaForm {
public:
    QString SelectedTabKey() const override { return QStringLiteral("listview"); }
    bool brtxtXML2Focus() const override { return false; }
    void SetTextPaneSelection(int, long, long) override {}
    void SelectTab(const QString&) override {}
    bool TreeChangeTextView() override { return false; }
    SchemaForm* SchemaMembers() override { return this; }
    void SetTreeXMLColor() override {}
    bool HaveElementNodeAtXMLRootLevel() override
    {
        const TreeNode root = tvXML.Root();
        for (TreeNode c = root ? root.Child() : TreeNode(); c; c = c.Next())
            if (GetKeyType(c) == NODE_ELEMENT)
                return true;
        return false;
    }
    bool SaveXMLFile(bool) override
    {
        compiled << QStringLiteral("save");
        return false;
    }
    bool ValidateSchema(const QString& location, const QStringList& namespaces) override
    {
        compiled << location + QLatin1Char(' ') + namespaces.join(QLatin1Char(' '));
        return true;
    }
    bool CompileFollowsSave() const override { return false; }
    void SetmsPrefix(const QString& prefix) override { msPrefix = prefix; }
    QString GetmsPrefix() const override { return msPrefix; }

    QString msPrefix = QStringLiteral("(before)");
    QStringList compiled;  // the saves and compiles a schema window's loader asked for
};
