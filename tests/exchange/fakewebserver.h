#pragma once
// A web server held in memory for the publishing tests: its administration
// tree by path (paths compared without regard to case, as the server does),
// its FrontPage webs, and a log of what the tool made and saved. Installed
// with SetWebServerAdmin for as long as it lives.

#include "exchange/publish.h"

#include <QHash>
#include <QSet>

class FakeWebServer : public WebServerAdmin {
public:
    FakeWebServer();
    ~FakeWebServer() override;

    // Adds an object (its parent, when it has one in the tree, lists it last).
    FakeWebServer& Add(const QString& path, const QString& className, const QString& comment = {},
                       const QStringList& bindings = {});
    // A server with the service, one site and its root, as a default install has them.
    FakeWebServer& DefaultInstall(const QString& server, const QString& comment = kDefaultWebSite,
                                  const QStringList& bindings = {QStringLiteral(":80:")});

    // Paths whose fetch is refused with 70 (access denied).
    QSet<QString> denied;
    // Whether the FrontPage webs can be reached, and the webs there.
    bool webProjects = true;
    QStringList webs;
    bool addRefused = false;
    // "create <path>", "put <path> <property>=<value>", "setinfo <path>", "add <web>".
    QStringList log;

    WebAdminObject GetObject(const QString& path) override;
    QList<WebAdminObject> Children(const QString& path) override;
    WebAdminObject GetChild(const QString& path, const QString& className, const QString& name) override;
    WebAdminObject Create(const QString& path, const QString& className, const QString& name) override;
    void Put(const QString& path, const QString& property, const QVariant& value) override;
    void SetInfo(const QString& path) override;
    void ConnectWebProjects(const QString& server) override;
    bool WebProjectItem(const QString& web) override;
    bool AddWebProject(const QString& web) override;

private:
    const WebAdminObject& Object(const QString& path) const;
    QHash<QString, WebAdminObject> m_objects;   // by lower-case path
    QHash<QString, QStringList> m_children;     // lower-case path: its children's lower-case paths
};
