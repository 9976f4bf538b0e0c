#pragma once
// The publishing tool: the active document's folder copied into a web of a
// web server, and the web's virtual directories prepared. Its dialogs are
// frmConnectWebServer (the server) and frmPublish (the web); its entry is the
// hidden Tool menu item "Publish to Web Server". Progress goes to status
// panel 1.
//
// The server is reached through WebServerAdmin: its administration tree
// (sites, their comments and bindings, directories and their settings) and
// its FrontPage web projects. This system has no such server: the side in use
// by default finds none, so the connection dialog says that it cannot find
// "Default Web Site" and stays open. Tests put a server of their own in its
// place (SetWebServerAdmin).
//
// The backup install copies the folder with std::filesystem (no command
// runs): files overwritten, links copied as links, and every file below the
// destination made writable for its owner afterwards. A destination inside
// the folder being published is refused.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QWidget;

// The server last confirmed in the connection dialog and the web last
// published to: memory only, empty at start, proposed at the next use.
extern QString gsWebServer;
extern QString gsWebName;

// The name that stands for the local machine: the server combo's first
// text, and where the virtual directories are always prepared.
inline const QString kLocalMachine = QStringLiteral("localhost");
inline const QString kDefaultWebSite = QStringLiteral("Default Web Site");
inline const QString kRootWeb = QStringLiteral("<Root Web>");
// Where the backup install proposes to copy the web's folder.
inline const QString kDefaultWwwRoot = QStringLiteral("/var/www/html");

// An object of a server's administration tree, as the tool reads it.
struct WebAdminObject {
    QString path;                // e.g. "IIS://host/W3SVC/1"
    QString name;                // the last part of its path
    QString className;           // "IIsWebServer" for a site, "IIsWebDirectory", ...
    QString serverComment;       // a site's description ("Default Web Site")
    QStringList serverBindings;  // a site's bindings, "address:port:host header"
};

class WebServerAdmin {
public:
    virtual ~WebServerAdmin() = default;
    // The object at an administration path. Each call below raises AppError
    // when the object is not there or cannot be reached (70 when access is
    // denied).
    virtual WebAdminObject GetObject(const QString& path) = 0;
    // The object's children in their order.
    virtual QList<WebAdminObject> Children(const QString& path) = 0;
    // The object's child of that class and name, asked for directly.
    virtual WebAdminObject GetChild(const QString& path, const QString& className, const QString& name) = 0;
    // A new child of that class and name (raises when one of that name exists).
    virtual WebAdminObject Create(const QString& path, const QString& className, const QString& name) = 0;
    // Sets a property of the object; SetInfo saves what was set.
    virtual void Put(const QString& path, const QString& property, const QVariant& value) = 0;
    virtual void SetInfo(const QString& path) = 0;

    // The server's FrontPage web projects: connecting raises when they are
    // not installed or the server does not answer; Item tells whether a web
    // exists, Add whether it was made.
    virtual void ConnectWebProjects(const QString& server) = 0;
    virtual bool WebProjectItem(const QString& web) = 0;
    virtual bool AddWebProject(const QString& web) = 0;
};

// The server side in use (the one that finds no server unless a test set another).
WebServerAdmin& CurrentWebServerAdmin();
// nullptr puts the default side back.
void SetWebServerAdmin(WebServerAdmin* admin);
// gsWebServer, gsWebName and the server side back to their state at start.
void ResetPublishGlobals();

// True when the server has a site "Default Web Site"; otherwise the user is
// told "Unable to find 'Default Web Site' on <server>".
bool CanConnect(const QString& server);
// Fills `names` with the webs offered for "Append with a Existing Web":
// "Default Web Site" when the server has it, then the first site's
// directories but those with a dot, a leading underscore, "Scripts" and
// "Printers"; returns how many.
int GetWebList(const QString& server, QStringList& names);
// Publish gsPublishFolder to a new or an existing web of the server.
void PublishNewWeb(const QString& server, const QString& web);
void PublishToExistWeb(const QString& server, const QString& web);
// The FrontPage web made or found, else (the user agreeing) the folder
// copied under a wwwroot folder the user names; then the virtual directories.
void createWebSite(const QString& server, QString& web, const QString& folder);
// False when the user asks for the backup install. "Default Web Site" (any
// case) becomes "<Root Web>" in `web`.
bool createFPWeb(const QString& server, QString& web, const QString& folder);
// Copies the folder into the destination and makes the copied files
// writable; false when nothing was copied.
bool CopyWeb(const QString& source, const QString& destination);
// The web's directory under the local machine's first site, "post",
// "cpshost.dll" under it and "LoginNT.asp", with their settings.
void CreateVirtualDirs(const QString& web);
// The site of the server whose comment is `name`, or failing that whose first
// binding's address or host header is `name`.
std::optional<WebAdminObject> FindWebServer(const QString& server, const QString& name);
// A binding's three parts: address, port, host header (the last two colons
// separate them, so an IPv6 address keeps its own).
QStringList ParseBinding(const QString& binding);
// Whether the web name can be one folder's name (no "/" or "\", not "." or "..").
bool IsWebFolderName(const QString& web);

// The dialogs' help hooks: they have no effect.
void ShowUIHelp(QWidget& form);
void ShowUIStatusHelp(QWidget& form);
