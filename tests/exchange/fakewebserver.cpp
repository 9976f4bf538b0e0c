/*
 * Objects are kept in a hash under their lower-case path, and a second hash holds each parent's
 * child keys in the order they were added. Reads and changes by path first go through Object,
 * which throws for a denied or missing path, so a failed call leaves no log entry. Create adds to
 * the tree, while Put and SetInfo only write to the log. The FrontPage webs are a separate list
 * that the tree does not affect.
 */
#include "fakewebserver.h"

#include "platform/error.h"

FakeWebServer::FakeWebServer() { SetWebServerAdmin(this); }

FakeWebServer::~FakeWebServer() { SetWebServerAdmin(nullptr); }

FakeWebServer& FakeWebServer::Add(const QString& path, const QString& className, const QString& comment,
                                  const QStringList& bindings)
{
    WebAdminObject o;
    o.path = path;
    o.name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    o.className = className;
    o.serverComment = comment;
    o.serverBindings = bindings;
    const QString key = path.toLower();
    m_objects.insert(key, o);
    m_children[key.left(key.lastIndexOf(QLatin1Char('/')))].append(key);
    return *this;
}

FakeWebServer& FakeWebServer::DefaultInstall(const QString& server, const QString& comment,
                                             const QStringList& bindings)
{
    const QString service = QStringLiteral("IIS://") + server + QStringLiteral("/W3SVC");
    Add(service, QStringLiteral("IIsWebService"));
    Add(service + QStringLiteral("/1"), QStringLiteral("IIsWebServer"), comment, bindings);
    Add(service + QStringLiteral("/1/Root"), QStringLiteral("IIsWebVirtualDir"));
    return *this;
}

const WebAdminObject& FakeWebServer::Object(const QString& path) const
{
    // Entries in denied must be lower case to match. This test comes first, so a denied path
    // reports 70 even when it is not in the tree.
    if (denied.contains(path.toLower()))
        throw AppError(ErrNo::PermissionDenied, QStringLiteral("Access is denied"));
    const auto found = m_objects.constFind(path.toLower());
    if (found == m_objects.constEnd())
        throw AppError(ErrNo::Automation, QStringLiteral("The path '%1' was not found").arg(path));
    return *found;
}

WebAdminObject FakeWebServer::GetObject(const QString& path) { return Object(path); }

QList<WebAdminObject> FakeWebServer::Children(const QString& path)
{
    // Called for its exceptions; without it, a missing path would give an empty list.
    Object(path);
    QList<WebAdminObject> children;
    for (const QString& key : m_children.value(path.toLower()))
        children << m_objects.value(key);
    return children;
}

WebAdminObject FakeWebServer::GetChild(const QString& path, const QString& className, const QString& name)
{
    Object(path);
    const WebAdminObject& child = Object(path + QLatin1Char('/') + name);
    if (child.className != className)
        throw AppError(ErrNo::Automation, QStringLiteral("Not of class %1").arg(className));
    return child;
}

WebAdminObject FakeWebServer::Create(const QString& path, const QString& className, const QString& name)
{
    // Takes the parent's stored spelling, so the new path and the log don't depend on the caller's
    // case.
    const QString parent = Object(path).path;
    const QString full = parent + QLatin1Char('/') + name;
    // Add would replace the object and list its key twice.
    if (m_objects.contains(full.toLower()))
        throw AppError(ErrNo::Automation, QStringLiteral("Cannot create a file when that file already exists."));
    Add(full, className);
    log << QStringLiteral("create ") + full;
    return m_objects.value(full.toLower());
}

void FakeWebServer::Put(const QString& path, const QString& property, const QVariant& value)
{
    log << QStringLiteral("put %1 %2=%3").arg(Object(path).path, property, value.toString());
}

void FakeWebServer::SetInfo(const QString& path) { log << QStringLiteral("setinfo ") + Object(path).path; }

void FakeWebServer::ConnectWebProjects(const QString& server)
{
    if (!webProjects)
        throw AppError(ErrNo::Automation, QStringLiteral("The web server %1 could not be contacted").arg(server));
}

// Unlike paths, web names are compared with regard to case.
bool FakeWebServer::WebProjectItem(const QString& web) { return webs.contains(web); }

bool FakeWebServer::AddWebProject(const QString& web)
{
    if (addRefused)
        return false;
    webs << web;
    log << QStringLiteral("add ") + web;
    return true;
}
