// The publishing tool against a web server held in memory: the site found by
// its comment, its name or its binding, the server without one, the web
// list, a new and an existing web with their virtual directories, the root
// web, refused web names, the backup install's folder copy, and the way back
// to the connection dialog. This system's own side finds no server.

#include "fakewebserver.h"

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/globals.h"
#include "exchange/frmconnectwebserver.h"
#include "exchange/frmpublish.h"
#include "exchange/publish.h"
#include "mainwindow/tools.h"
#include "platform/statusbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tests compare the message whole, line breaks and question mark included, so a change of the
// wording in the tool must be repeated here.
const QString kQuestion = QStringLiteral(
    "Web server could not be contacted?\r\nDo you want to do the backup web install?\r\n\r\n"
    "You can re-run setup and redo this step later when the web server is up.");

// The log of the directories a web "w" gets on the local machine, new or there already.
QStringList Directories(const QString& w, bool made)
{
    const QString web = QStringLiteral("IIS://localhost/W3SVC/1/Root/") + w;
    QStringList log;
    // Only a web whose directories are missing gets the four create entries. With the seven
    // entries below, a new web logs eleven lines and an existing one seven. The lists are compared
    // in order, so the sequence of the tool's calls is checked too.
    if (made)
        log << "create " + web << "create " + web + "/post" << "create " + web + "/post/cpshost.dll"
            << "create " + web + "/LoginNT.asp";
    const QString login = web + "/LoginNT.asp";
    // Each object's properties are put first and then stored by its own setinfo. The post folder
    // gets two puts before its single setinfo.
    return log << "put " + web + "/post/cpshost.dll accessflags=517" << "setinfo " + web + "/post/cpshost.dll"
               << "put " + login + " authflags=4" << "setinfo " + login << "put " + web + "/post accesswrite=true"
               << "put " + web + "/post accessflags=3" << "setinfo " + web + "/post";
}

class Publishing : public ::testing::Test {
protected:
    MainWindowHolder holder;
    QString site;  // the folder of the document published

    void SetUp() override
    {
        // The blank in the folder's name takes a path with a space through publishing and copying
        // in each test of this fixture.
        site = TestDir() + QStringLiteral("/my site");
        QDir().mkpath(site + QStringLiteral("/img"));
        WriteFile(site + QStringLiteral("/doc.xml"), "<a/>");
        WriteFile(site + QStringLiteral("/img/logo.txt"), "logo");
        // The folder published comes from the document that is open, so opening site/doc.xml is
        // what makes gsPublishFolder equal to site.
        OpenTestWindow(false, site + QStringLiteral("/doc.xml"), QStringLiteral("<a/>"));
    }

    // The hidden Tool menu item's command: the server typed in the
    // connection dialog, the publishing dialog worked by `publish`, then the
    // answers `then` scripts.
    void Run(const QString& server, const std::function<void(frmPublish&)>& publish,
             const std::function<void(ScriptedResponder&)>& then = {})
    {
        // The answers are queued before the command starts, in the order the tool will ask:
        // connection dialog, publishing dialog, then message boxes and inputs. The cast to a
        // reference throws if a different dialog comes up, so a changed order cannot pass
        // unnoticed.
        Responder().Form([server](QDialog& d) {
            auto& f = dynamic_cast<frmConnectWebServer&>(d);
            f.cmbServer->setEditText(server);
            f.OKButton->click();
            return f.result();
        });
        // With a null `publish` no publishing dialog is scripted, for runs that are expected to
        // end at the connection dialog.
        if (publish)
            Responder().Form([publish](QDialog& d) {
                publish(dynamic_cast<frmPublish&>(d));
                return d.result();
            });
        if (then)
            then(Responder());
        holder.main().mnuTPtoWS_Click();
        RunPending();
    }
    // Gives back a function that can be handed to Run or called on a dialog already open. The name
    // is captured by value because the function is used after this call has returned.
    static std::function<void(frmPublish&)> NewWeb(const QString& name)
    {
        return [name](frmPublish& f) {
            // The click is needed because the dialog opens on the existing webs once a web has
            // been published before.
            f.optNew->click();
            f.txtNew->setText(name);
            f.OKButton->click();
        };
    }
};

}  // namespace

TEST(Publish, TheSiteIsFoundByItsCommentItsNameOrItsBinding)
{
    // FindWebServer is given only names and never this object; the fake has to exist before the
    // first search and live until the last.
    FakeWebServer server;
    const QString service = QStringLiteral("IIS://web1/W3SVC");
    // Beside three sites the service holds a Filters entry with the comment "shop". It differs
    // from site 2's "Shop" only in case, so searching for "shop" checks both that case counts and
    // that other classes are passed over.
    server.Add(service, QStringLiteral("IIsWebService"))
        .Add(service + QStringLiteral("/Filters"), QStringLiteral("IIsFilters"), QStringLiteral("shop"))
        .Add(service + QStringLiteral("/1"), QStringLiteral("IIsWebServer"), QStringLiteral("Default Web Site"),
             {QStringLiteral(":80:")})
        .Add(service + QStringLiteral("/2"), QStringLiteral("IIsWebServer"), QStringLiteral("Shop"),
             {QStringLiteral("10.0.0.7:80:shop.example"), QStringLiteral("10.0.0.8:80:")})
        .Add(service + QStringLiteral("/3"), QStringLiteral("IIsWebServer"), QStringLiteral("Six"),
             {QStringLiteral("[fe80::1]:8080:")});
    struct Case {
        const char* name;
        const char* found;  // the site's path, or nothing
    };
    const Case cases[] = {
        {"Default Web Site", "IIS://web1/W3SVC/1"},
        {"2", "IIS://web1/W3SVC/2"},             // its own name
        {"shop.example", "IIS://web1/W3SVC/2"},  // the host header of its first binding
        {"10.0.0.7", "IIS://web1/W3SVC/2"},      // the address
        {"10.0.0.8", nullptr},                   // a second binding does not count
        {"[fe80::1]", "IIS://web1/W3SVC/3"},
        {"shop", nullptr},                       // a comment of another class
        {"default web site", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WebAdminObject> site = FindWebServer(QStringLiteral("web1"), QString::fromLatin1(c.name));
        // A site not found is turned into an empty path, which compares equal to the empty text
        // used for a null `found`.
        EXPECT_EQ(site ? site->path : QString(), QString::fromLatin1(c.found ? c.found : ""));
    }
    // A binding is split at its colons into address, port and host header. Colons inside square
    // brackets belong to the address, and parts that are absent come back as empty strings, so
    // "host" still gives three entries.
    EXPECT_EQ(ParseBinding(QStringLiteral("10.0.0.7:80:shop.example")), QStringList({"10.0.0.7", "80", "shop.example"}));
    EXPECT_EQ(ParseBinding(QStringLiteral("[fe80::1]:8080:")), QStringList({"[fe80::1]", "8080", ""}));
    EXPECT_EQ(ParseBinding(QStringLiteral("host")), QStringList({"host", "", ""}));
    // The searches above that found nothing were silent too; telling the user is left to the
    // caller.
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // A service that refuses access says so; an unknown server says nothing.
    server.denied << service.toLower();
    EXPECT_FALSE(FindWebServer(QStringLiteral("web1"), QStringLiteral("Default Web Site")));
    EXPECT_FALSE(FindWebServer(QStringLiteral("web2"), QStringLiteral("Default Web Site")));
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].text, QStringLiteral("Access is denied.  Please contact your administrator."));
    EXPECT_EQ(Responder().Messages()[0].style, vbCritical);
}

TEST_F(Publishing, WithoutTheSiteTheConnectionDialogStaysOpen)
{
    EXPECT_FALSE(holder.main().MenuItem(QStringLiteral("mnuTPtoWS"))->isVisible());
    // This system's side: no server at all.
    bool closed = true;
    Responder().Form([&closed](QDialog& d) {
        auto& f = dynamic_cast<frmConnectWebServer&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Connect To Web Server"));
        // The proposed server is only text in the edit field: with no earlier use the list behind
        // it has no entries.
        EXPECT_EQ(f.cmbServer->currentText(), QStringLiteral("localhost"));
        EXPECT_EQ(f.cmbServer->count(), 0);
        closed = false;
        // The flag turns false once the dialog is up and true again only when it finishes. It is
        // still false after OK, because the search failed, and true after Cancel.
        QObject::connect(&f, &QDialog::finished, [&closed] { closed = true; });
        f.OKButton->click();
        EXPECT_FALSE(closed);
        f.CancelButton->click();
        return f.result();
    });
    holder.main().mnuTPtoWS_Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(gsPublishFolder, site);
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("Unable to find 'Default Web Site' on localhost")});

    // A server whose sites have other names.
    FakeWebServer server;
    // The server answers, but neither the comment "Intranet" nor the address or host header of its
    // binding matches 'Default Web Site'.
    server.DefaultInstall(QStringLiteral("web1"), QStringLiteral("Intranet"), {QStringLiteral("10.0.0.9:80:intra")});
    Responder().prompts.clear();
    Run(QStringLiteral("web1"), nullptr);
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("Unable to find 'Default Web Site' on web1")});
    EXPECT_TRUE(server.log.isEmpty());
}

TEST_F(Publishing, ANewWebThenTheSameWebAgain)
{
    FakeWebServer server;
    server.DefaultInstall(QStringLiteral("web1"));
    const QString root = QStringLiteral("IIS://web1/W3SVC/1/Root");
    // Of these seven directories only "shop" and "blog" may reach the list. "default web site"
    // must not appear as a second entry beside the fixed "Default Web Site", although its case
    // differs.
    for (const char* name : {"_vti_bin", "Scripts", "Printers", "logs.old", "default web site", "shop", "blog"})
        server.Add(root + QLatin1Char('/') + QLatin1String(name), QStringLiteral("IIsWebVirtualDir"));
    // A second server is needed because the web is added on web1 while its directories are
    // prepared on localhost.
    server.DefaultInstall(QStringLiteral("localhost"));

    Run(QStringLiteral("web1"), [](frmPublish& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Publishing:") + gsCurrentFile + QStringLiteral("  To Web Server"));
        EXPECT_EQ(f.msServer, QStringLiteral("web1"));
        EXPECT_TRUE(f.optNew->isChecked());
        EXPECT_TRUE(f.txtNew->isEnabled());
        EXPECT_FALSE(f.cmbWebList->isEnabled());
        QStringList listed;
        for (int i = 0; i < f.cmbWebList->count(); ++i)
            listed << f.cmbWebList->itemText(i);
        EXPECT_EQ(listed, QStringList({"Default Web Site", "shop", "blog"}));
        EXPECT_EQ(f.cmbWebList->currentText(), QStringLiteral("Default Web Site"));
        NewWeb(QStringLiteral("news"))(f);
    });
    // The web is added first and its directories follow. The single "add" entry shows that "news"
    // was not found among the webs of web1.
    EXPECT_EQ(server.log, QStringList{QStringLiteral("add news")} + Directories(QStringLiteral("news"), true));
    EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("OK"));
    EXPECT_TRUE(Responder().prompts.size() == 2);  // the two dialogs, nothing asked

    // The next use proposes the server and the web of the last one; the
    // web's directories are there now, and are set again.
    server.log.clear();
    // Both dialogs are scripted by hand here, since Run would type a server name over the proposal
    // that is to be checked.
    Responder().Form([](QDialog& d) {
        auto& f = dynamic_cast<frmConnectWebServer&>(d);
        EXPECT_EQ(f.cmbServer->count(), 1);
        EXPECT_EQ(f.cmbServer->currentText(), QStringLiteral("web1"));
        f.OKButton->click();
        return f.result();
    });
    Responder().Form([](QDialog& d) {
        auto& f = dynamic_cast<frmPublish&>(d);
        EXPECT_TRUE(f.optExist->isChecked());
        EXPECT_FALSE(f.txtNew->isEnabled());
        EXPECT_EQ(f.cmbWebList->currentText(), QStringLiteral("news"));
        f.OKButton->click();
        return f.result();
    });
    holder.main().mnuTPtoWS_Click();
    // No "add" and no "create" this time: the web and its directories are found, and only the
    // properties are written again.
    EXPECT_EQ(server.log, Directories(QStringLiteral("news"), false));
    // The "OK" from the first run is gone; when no web had to be added the panel ends up empty.
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
}

TEST_F(Publishing, WebNamesRefusedKeptWithBlanksAndTheRootWeb)
{
    FakeWebServer server;
    server.DefaultInstall(QStringLiteral("localhost"));
    // Blank, or not one folder's name: asked again, the dialog still open.
    Run(QStringLiteral("localhost"), [](frmPublish& f) {
        // The dialog has to be shown first, or isVisible could not tell a dialog still open from
        // one that OK has closed.
        f.show();
        for (const char* name : {"   ", "a/b", "a\\b", ".", ".."}) {
            SCOPED_TRACE(name);
            f.txtNew->setText(QString::fromLatin1(name));
            f.OKButton->click();
            EXPECT_TRUE(f.isVisible());
        }
        f.optExist->click();
        // The name typed into the list of existing webs goes through the same check as a new one.
        f.cmbWebList->setEditText(QStringLiteral("../up"));
        f.OKButton->click();
        EXPECT_TRUE(f.isVisible());
        f.CancelButton->click();
    });
    // Five names in the text field and one in the list make six messages.
    EXPECT_EQ(Responder().MessageTexts(), QStringList(6, QStringLiteral("Please give a Web Name")));
    EXPECT_TRUE(server.log.isEmpty());
    // A refused name must not be remembered, or the next use would propose it.
    EXPECT_TRUE(gsWebName.isEmpty());

    Run(QStringLiteral("localhost"), NewWeb(QStringLiteral(" my web ")));
    // Blanks around a name are kept, though a name of blanks alone is refused. The two spaces
    // after "add" are the log's own and the first one of the name.
    EXPECT_EQ(server.log, QStringList{QStringLiteral("add  my web ")} + Directories(QStringLiteral(" my web "), true));
    EXPECT_EQ(gsWebName, QStringLiteral(" my web "));

    server.log.clear();
    Run(QStringLiteral("localhost"), [](frmPublish& f) {
        // No option is clicked: the web remembered from the run before makes the dialog open on
        // the existing webs. The root web's entry is recognised whatever its case and becomes
        // "<Root Web>" in the log.
        f.cmbWebList->setEditText(QStringLiteral("default WEB site"));
        f.OKButton->click();
    });
    EXPECT_EQ(server.log, QStringList{QStringLiteral("add <Root Web>")} + Directories(QStringLiteral("<Root Web>"), true));
}

TEST_F(Publishing, TheBackupInstallCopiesTheFolderAndMakesItWritable)
{
    FakeWebServer server;
    server.DefaultInstall(QStringLiteral("localhost"));
    // Without web projects the tool can neither find nor add the web, so it asks about the backup
    // install and the log gets no "add" entry.
    server.webProjects = false;
    const QString wwwroot = TestDir() + QStringLiteral("/www root");
    QDir().mkpath(wwwroot);
    // The source file is made read-only so that the check below proves the copy was made writable,
    // and was not simply given the permissions of its source.
    QFile::setPermissions(site + QStringLiteral("/img/logo.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    Run(QStringLiteral("localhost"), NewWeb(QStringLiteral("shop")),
        [&](ScriptedResponder& r) { r.Button(vbYes).Text(wwwroot); });
    ASSERT_EQ(Responder().MessageTexts(), QStringList{kQuestion});
    EXPECT_EQ(Responder().Messages()[0].style, vbInformation | vbYesNoCancel);
    // The folder input is not among the message texts, so it is taken from the full list of
    // prompts, where it comes last.
    const Prompt input = Responder().prompts.last();
    EXPECT_EQ(input.kind, Prompt::Kind::Input);
    EXPECT_EQ(input.text, QStringLiteral("Enter the full path to the wwwroot directory"));
    EXPECT_EQ(input.defaultText, QStringLiteral("/var/www/html"));
    EXPECT_EQ(ReadFile(wwwroot + QStringLiteral("/shop/doc.xml")), QByteArray("<a/>"));
    const QString logo = wwwroot + QStringLiteral("/shop/img/logo.txt");
    EXPECT_EQ(ReadFile(logo), QByteArray("logo"));
    EXPECT_TRUE(QFile::permissions(logo) & QFileDevice::WriteOwner);
    EXPECT_EQ(server.log, Directories(QStringLiteral("shop"), true));

    // Again over the copy: files are overwritten.
    WriteFile(site + QStringLiteral("/doc.xml"), "<b/>");
    server.log.clear();
    Responder().prompts.clear();
    // The same folder with a slash at its end must lead to the same target. The directories exist
    // since the first install, hence `false` in the expected log.
    Run(QStringLiteral("localhost"), NewWeb(QStringLiteral("shop")),
        [&](ScriptedResponder& r) { r.Button(vbYes).Text(wwwroot + QLatin1Char('/')); });
    EXPECT_EQ(ReadFile(wwwroot + QStringLiteral("/shop/doc.xml")), QByteArray("<b/>"));
    EXPECT_EQ(server.log, Directories(QStringLiteral("shop"), false));

    // No, Cancel, or no folder given: nothing is copied, the directories
    // are prepared all the same.
    for (int how : {int(vbNo), int(vbCancel), 0}) {
        SCOPED_TRACE(how);
        server.log.clear();
        Responder().prompts.clear();
        Run(QStringLiteral("localhost"), NewWeb(QStringLiteral("blog")), [how](ScriptedResponder& r) {
            if (how == 0)
                r.Button(vbYes).Cancel();
            else
                r.Button(how);
        });
        // The order of the three cases matters: the first one, vbNo, creates the directories of
        // "blog", and the other two find them there.
        EXPECT_EQ(server.log, Directories(QStringLiteral("blog"), how == vbNo));
        EXPECT_FALSE(QFile::exists(wwwroot + QStringLiteral("/blog")));
    }

    // A web project that can be neither found nor made asks too (Yes and No only).
    server.webProjects = true;
    server.addRefused = true;
    Responder().prompts.clear();
    // The directories of "blog" exist from the runs above, yet the question still comes.
    Run(QStringLiteral("localhost"), NewWeb(QStringLiteral("blog")), [](ScriptedResponder& r) { r.Button(vbNo); });
    EXPECT_EQ(Responder().Messages()[0].style, vbInformation | vbYesNo);
}

TEST_F(Publishing, TheCopyRefusesToGoInsideItsOwnFolderAndTellsAFailure)
{
    // Folders are counted along with files, so even an empty folder left behind by a refused copy
    // would change the number.
    const auto files = [](const QString& folder) {
        QStringList all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.toStdString()))
            all << QString::fromStdString(e.path().string());
        return all.size();
    };
    const qsizetype before = files(site);
    // Three targets are refused: a folder directly inside, one that is inside only after "img/.."
    // is resolved, and the folder itself, written once with a slash at its end and once without.
    EXPECT_FALSE(CopyWeb(site, site + QStringLiteral("/web")));
    EXPECT_FALSE(CopyWeb(site, site + QStringLiteral("/img/../web")));
    EXPECT_FALSE(CopyWeb(site + QLatin1Char('/'), site));
    EXPECT_EQ(files(site), before);
    const QStringList told = Responder().MessageTexts();
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], site + QStringLiteral("/web lies inside the folder being published, ") + site +
                           QStringLiteral(": a copy there would copy itself without end. Nothing was copied."));
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("Step 2. Web Copy"));

    // A folder beside it is fine; a folder that is not there is told.
    EXPECT_TRUE(CopyWeb(site, site + QStringLiteral(" copy")));
    EXPECT_EQ(ReadFile(site + QStringLiteral(" copy/img/logo.txt")), QByteArray("logo"));
    EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("OK"));
    Responder().prompts.clear();
    EXPECT_FALSE(CopyWeb(TestDir() + QStringLiteral("/gone"), TestDir() + QStringLiteral("/out")));
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    // Only the start of the message is compared; whatever follows the target is left open.
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The folder ") + TestDir() +
                                                          QStringLiteral("/gone could not be copied to ")));
    // A failed copy leaves the text set at its start in the panel, where a successful one replaces
    // it with "OK".
    EXPECT_EQ(StatusBar1().PanelText(1), QStringLiteral("Try to copy web ..."));
}

TEST_F(Publishing, PreviousBringsTheConnectionDialogBackNotModal)
{
    FakeWebServer server;
    server.DefaultInstall(QStringLiteral("web1"));
    Run(QStringLiteral("web1"), [](frmPublish& f) { f.cmdPre->click(); });
    frmConnectWebServer* again = nullptr;
    // The test holds no pointer to the dialog that came back, so it is looked for among the
    // top-level windows; the visibility check passes over any hidden one of the same class.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmConnectWebServer*>(w); c && c->isVisible())
            again = c;
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isModal());
    EXPECT_EQ(again->cmbServer->currentText(), QStringLiteral("web1"));
    // From there the tool goes on as before.
    Responder().Form([](QDialog& d) {
        NewWeb(QStringLiteral("news"))(dynamic_cast<frmPublish&>(d));
        return d.result();
    });
    again->OKButton->click();
    EXPECT_FALSE(again->isVisible());
    // value(0) gives an empty string for an empty log, so the check fails cleanly when nothing was
    // added.
    EXPECT_EQ(server.log.value(0), QStringLiteral("add news"));
}
