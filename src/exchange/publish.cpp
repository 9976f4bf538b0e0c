#include "exchange/publish.h"

#include "core/errorreporter.h"
#include "mainwindow/tools.h"
#include "platform/error.h"
#include "platform/interaction.h"
#include "platform/statusbar.h"
#include "platform/text.h"

#include <QFile>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <system_error>

QString gsWebServer;
QString gsWebName;

namespace {

namespace fs = std::filesystem;

const QString kWebServerClass = QStringLiteral("IIsWebServer");
const QString kWebDirectoryClass = QStringLiteral("IIsWebDirectory");
const QString kToolTitle = QStringLiteral("Publish to Web Server");
const QString kBackupTitle = QStringLiteral("Backup Web Install");
const QString kCopyTitle = QStringLiteral("Step 2. Web Copy");

// This system's side: no web server administration, so every object asked
// for is missing.
class NoWebServerAdmin : public WebServerAdmin {
public:
    WebAdminObject GetObject(const QString&) override { Missing(); }
    QList<WebAdminObject> Children(const QString&) override { Missing(); }
    WebAdminObject GetChild(const QString&, const QString&, const QString&) override { Missing(); }
    WebAdminObject Create(const QString&, const QString&, const QString&) override { Missing(); }
    void Put(const QString&, const QString&, const QVariant&) override { Missing(); }
    void SetInfo(const QString&) override { Missing(); }
    void ConnectWebProjects(const QString&) override { Missing(); }
    bool WebProjectItem(const QString&) override { Missing(); }
    bool AddWebProject(const QString&) override { Missing(); }

private:
    // Being marked as not returning lets the overrides above call it without a return statement,
    // whatever type they declare.
    [[noreturn]] static void Missing()
    {
        throw AppError(ErrNo::Automation, QStringLiteral("No web server administration is available on this system"));
    }
};

NoWebServerAdmin g_noServer;
WebServerAdmin* g_admin = nullptr;

QString ServicePath(const QString& server) { return QStringLiteral("IIS://") + server + QStringLiteral("/W3svc"); }
QString FirstSiteRootPath(const QString& server)
{
    return QStringLiteral("IIS://") + server + QStringLiteral("/W3SVC/1/Root");
}
QString LocalSiteRootPath() { return QStringLiteral("IIS://") + kLocalMachine + QStringLiteral("/W3SVC/1/root"); }

void Status(const QString& text) { StatusBar1().SetPanelText(1, text); }

// encodeName gives the bytes the file system uses for the name, which the path then takes over, so
// names outside ASCII survive.
fs::path FsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// Whether `inner` is `outer` or lies below it (both made absolute, links
// and "." and ".." resolved as far as they exist).
bool Within(const fs::path& inner, const fs::path& outer)
{
    if (outer.empty())
        return false;
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    if (ec)
        return false;
    // Compares part by part, not as text: "/srv/web2" is not within "/srv/web", because "web2"
    // differs from "web". Two equal paths count as within.
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty())
            continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

}  // namespace

WebServerAdmin& CurrentWebServerAdmin() { return g_admin ? *g_admin : g_noServer; }

// Only the pointer is kept and nothing here deletes it, so the object must outlive its use; null
// goes back to the one that throws.
void SetWebServerAdmin(WebServerAdmin* admin) { g_admin = admin; }

void ResetPublishGlobals()
{
    gsWebServer.clear();
    gsWebName.clear();
    g_admin = nullptr;
}

// createWebSite joins the name to the wwwroot path, so it has to stay a single path part:
// "shop.old" passes, while "a/b" and ".." do not. An empty name passes too; frmPublish tests for
// blanks itself.
bool IsWebFolderName(const QString& web)
{
    return !web.contains(QLatin1Char('/')) && !web.contains(QLatin1Char('\\')) && web != QLatin1String(".") &&
           web != QLatin1String("..");
}

void ShowUIHelp(QWidget& form) { (void)form.objectName(); }

void ShowUIStatusHelp(QWidget& form) { (void)form.objectName(); }

QStringList ParseBinding(const QString& binding)
{
    const qsizetype hostColon = binding.lastIndexOf(QLatin1Char(':'));
    if (hostColon < 0)
        return {binding, QString(), QString()};
    // A start of -1 would make lastIndexOf search from the end and find the same colon again, so a
    // colon at position 0 is handled apart: ":80" gives an empty address, "80" and an empty host.
    const qsizetype portColon = hostColon > 0 ? binding.lastIndexOf(QLatin1Char(':'), hostColon - 1) : -1;
    if (portColon < 0)
        return {binding.left(hostColon), binding.mid(hostColon + 1), QString()};
    return {binding.left(portColon), binding.mid(portColon + 1, hostColon - portColon - 1), binding.mid(hostColon + 1)};
}

// Tries the name as the site's own name first, then against each site's comment and first binding.
// An absent site and a failed request both give no value; only a refused permission is told to the
// user.
std::optional<WebAdminObject> FindWebServer(const QString& server, const QString& name)
{
    WebServerAdmin& admin = CurrentWebServerAdmin();
    const QString service = ServicePath(server);
    try {
        // The object itself is not needed; the call shows whether the service answers at all.
        admin.GetObject(service);
    } catch (...) {
        const AppError e = CurrentError();
        if (e.Number() == ErrNo::PermissionDenied)
            MsgBox(e.Description() + QStringLiteral(".  Please contact your administrator."), vbCritical);
        return std::nullopt;
    }
    try {
        const WebAdminObject site = admin.GetChild(service, kWebServerClass, name);
        if (site.className == kWebServerClass)
            return site;
    } catch (...) {
        // Not a site of that name: its comment or bindings may name it.
    }
    QList<WebAdminObject> children;
    try {
        children = admin.Children(service);
    } catch (...) {
        return std::nullopt;
    }
    for (const WebAdminObject& child : children) {
        if (child.className != kWebServerClass)
            continue;
        if (child.serverComment == name)
            return child;
        const QString binding = child.serverBindings.isEmpty() ? QString() : child.serverBindings.front();
        if (binding.isEmpty())
            continue;
        const QStringList parts = ParseBinding(binding);
        // The address or the host name may match; the port in parts[1] is not compared.
        if (parts[0] == name || parts[2] == name)
            return child;
    }
    return std::nullopt;
}

bool CanConnect(const QString& server)
{
    try {
        if (FindWebServer(server, kDefaultWebSite))
            return true;
        MsgBox(QStringLiteral("Unable to find 'Default Web Site' on ") + server, vbOKOnly);
    } catch (...) {
        ReportCurrentError(QStringLiteral("Publish@CanConnect"));
    }
    return false;
}

// Puts the default site first, then the webs below the first site's root. If a request fails
// halfway, the names gathered so far stay in the list and are counted.
int GetWebList(const QString& server, QStringList& names)
{
    names.clear();
    WebServerAdmin& admin = CurrentWebServerAdmin();
    const QString service = ServicePath(server);
    try {
        admin.GetObject(service);
    } catch (...) {
        return 0;
    }
    try {
        for (const WebAdminObject& child : admin.Children(service)) {
            if (child.className == kWebServerClass && child.serverComment == kDefaultWebSite) {
                names << kDefaultWebSite;
                // Stops at the first match, so the default site is listed once even if several
                // sites carry that comment.
                break;
            }
        }
        for (const WebAdminObject& child : admin.Children(FirstSiteRootPath(server))) {
            const QString& web = child.name;
            // Leaves out names with a dot or a leading underscore, two fixed folders, and the
            // default site, which the loop above deals with: "shop" is listed, "_private" and
            // "images.old" are not.
            if (!web.contains(QLatin1Char('.')) && !web.startsWith(QLatin1Char('_')) &&
                web != QLatin1String("Scripts") && web != QLatin1String("Printers") &&
                web.compare(kDefaultWebSite, Qt::CaseInsensitive) != 0)
                names << web;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("Publish@GetWebList"));
    }
    return int(names.size());
}

void PublishNewWeb(const QString& server, const QString& web)
{
    try {
        Status(QStringLiteral("Start publishing ..."));
        // A copy, because createWebSite takes the name by reference and createFPWeb may replace
        // it; the caller's gsWebName keeps what the user entered.
        QString name = web;
        createWebSite(server, name, gsPublishFolder);
        Status(QStringLiteral("OK"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("Publish@PublishNewWeb"));
    }
}

// Takes the same road as PublishNewWeb, since createFPWeb finds out for itself whether the web
// exists. Only the closing status text differs.
void PublishToExistWeb(const QString& server, const QString& web)
{
    try {
        Status(QStringLiteral("Start publishing ..."));
        QString name = web;
        createWebSite(server, name, gsPublishFolder);
        Status(QString());
    } catch (...) {
        ReportCurrentError(QStringLiteral("Publish@PublishToExistWeb"));
    }
}

void createWebSite(const QString& server, QString& web, const QString& folder)
{
    try {
        if (!createFPWeb(server, web, folder)) {
            // The backup install: the folder copied where the user says; no
            // answer, no copy.
            const QString root = InputBox(QStringLiteral("Enter the full path to the wwwroot directory"), kBackupTitle,
                                          kDefaultWwwRoot);
            // Adds the slash only where it is lacking: "/var/www" and "/var/www/" both lead to
            // "/var/www/shop" for the web "shop".
            if (!root.isEmpty())
                CopyWeb(folder, root.endsWith(QLatin1Char('/')) ? root + web : root + QLatin1Char('/') + web);
        }
        CreateVirtualDirs(web);
    } catch (...) {
        ReportCurrentError(QStringLiteral("Publish@createWebSite"));
    }
}

// The result says whether to skip the folder copy. It is true when the web was found or added, and
// also when the user declines the backup install; false means the user answered Yes to it.
bool createFPWeb(const QString& server, QString& web, const QString& /*folder*/)
{
    Status(QStringLiteral("Try to create web ..."));
    // Changes the caller's variable as well, so the folder copy and CreateVirtualDirs go on with
    // the root web's name.
    if (web.compare(kDefaultWebSite, Qt::CaseInsensitive) == 0)
        web = kRootWeb;
    const QString question = QStringLiteral("Web server could not be contacted?") + QStringLiteral("\r\n") +
                             QStringLiteral("Do you want to do the backup web install?") + QStringLiteral("\r\n\r\n") +
                             QStringLiteral("You can re-run setup and redo this step later when the web server is up.");
    WebServerAdmin& admin = CurrentWebServerAdmin();
    try {
        admin.ConnectWebProjects(server);
    } catch (...) {
        // No and Cancel come to the same here: only Yes leads to the backup copy.
        return MsgBox(question, vbInformation | vbYesNoCancel, kToolTitle) != vbYes;
    }
    bool there = false;
    try {
        // A lookup that throws leaves `there` false, so adding the web is tried next.
        there = admin.WebProjectItem(web);
    } catch (...) {
    }
    if (!there) {
        bool added = false;
        try {
            added = admin.AddWebProject(web);
        } catch (...) {
        }
        if (!added)
            return MsgBox(question, vbInformation | vbYesNo, kToolTitle) != vbYes;
    }
    Status(QStringLiteral("OK"));
    return true;
}

bool CopyWeb(const QString& source, const QString& destination)
{
    Status(QStringLiteral("Try to copy web ..."));
    const fs::path from = FsPath(source);
    const fs::path to = FsPath(destination);
    // A copy into the folder it copies would copy itself without end.
    if (Within(to, from)) {
        MsgBox(destination + QStringLiteral(" lies inside the folder being published, ") + source +
                   QStringLiteral(": a copy there would copy itself without end. Nothing was copied."),
               vbExclamation, kCopyTitle);
        return false;
    }
    std::error_code ec;
    // Files already there are overwritten, and links are copied as links instead of being followed
    // out of the folder. Errors come back in ec, not as exceptions.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
             ec);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
        MsgBox(QStringLiteral("Access was denied to the web directory-it probably already exists"), vbOKOnly, kCopyTitle);
    } else if (ec) {
        // The user learns that the web holds nothing of the folder, and why.
        MsgBox(QStringLiteral("The folder ") + source + QStringLiteral(" could not be copied to ") + destination +
                   QStringLiteral(": ") + QString::fromLocal8Bit(ec.message()) + QLatin1Char('.'),
               vbExclamation, kCopyTitle);
        return false;
    }
    // The copied files writable, as they would be once published; a file
    // that refuses is left as it is.
    for (fs::recursive_directory_iterator it(to, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code for each file: a refusal stored in ec would end the loop and leave
        // the remaining files as they are.
        std::error_code ignored;
        // is_regular_file follows links and so does the change of permissions, so without the
        // second test a link would have its target made writable.
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    Status(QStringLiteral("OK"));
    return true;
}

void CreateVirtualDirs(const QString& web)
{
    WebServerAdmin& admin = CurrentWebServerAdmin();
    const QString root = LocalSiteRootPath();
    try {
        // Without a local site root there is nothing to set up, and the function ends quietly.
        admin.GetObject(root);
    } catch (...) {
        return;
    }
    // Each directory made, or when that fails (it exists, mostly) fetched by its path.
    const auto directory = [&](const QString& parent, const QString& name, const QString& path) -> QString {
        try {
            return admin.Create(parent, kWebDirectoryClass, name).path;
        } catch (...) {
        }
        try {
            return admin.GetObject(path).path;
        } catch (...) {
        }
        // An empty path stands for a directory that could be neither made nor fetched; `set` and
        // `save` throw when they are handed one.
        return QString();
    };
    const QString webPath = root + QLatin1Char('/') + web;
    // Parents come first, because each path returned is the parent for the next step. For the web
    // "shop" this is root/shop, then its post folder and login page, with cpshost.dll below post.
    const QString site = directory(root, web, webPath);
    const QString post = directory(site, QStringLiteral("post"), webPath + QStringLiteral("/post"));
    const QString cpshost = directory(post, QStringLiteral("cpshost.dll"), webPath + QStringLiteral("/post/cpshost.dll"));
    const QString login = directory(site, QStringLiteral("LoginNT.asp"), webPath + QStringLiteral("/loginNT.asp"));
    // From here a failure ends the publishing, reported by the caller.
    const auto set = [&](const QString& path, const char* property, const QVariant& value) {
        // Tested before the request, so that the failure is reported as a missing object and Put
        // is not called with an empty path.
        if (path.isEmpty())
            throw AppError::FromNumber(ErrNo::ObjectRequired);
        admin.Put(path, QString::fromLatin1(property), value);
    };
    const auto save = [&](const QString& path) {
        if (path.isEmpty())
            throw AppError::FromNumber(ErrNo::ObjectRequired);
        admin.SetInfo(path);
    };
    set(cpshost, "accessflags", 517);
    // Each directory is saved before the next is changed, so a failure later on leaves the earlier
    // ones done.
    save(cpshost);
    set(login, "authflags", 4);
    save(login);
    set(post, "accesswrite", true);
    set(post, "accessflags", 3);
    // Both of post's properties are put first and saved with one call.
    save(post);
}
