/*
 * Builds the world each menu test runs in. SetUp gives every test an installation on disk: an
 * application folder with a question bank holding the schema and a single settings row. It also
 * gives a registry whose range and type/score pages point at fixture-owned widgets. Helpers edit
 * that bank and create files or runnable scripts under the application folder, then build and show
 * a fresh TFormMenu2 and click its hot spots by object name. The menu is built only by openMenu,
 * so setup helpers that change the bank or folders must run before it for the menu to see their
 * effect.
 */
#include "MenuFixture.h"

#include "common/Database.h"
#include "common/OfficeHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/HotSpot.h"
#include "platform/word/WordApplication.h"
#include "shell/FormRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

FakeRange::FakeRange()
{
    // The menu looks the range page and its pictures up by these object names.
    m_page.setObjectName(QStringLiteral("FormRange"));
    image1 = new QLabel(&m_page);
    image1->setObjectName(QStringLiteral("Image1"));
    image2Label = new QLabel(&m_page);
    image2Label->setObjectName(QStringLiteral("Image2Label"));
}

void FakeRange::setComposeMode(const QString& mode)
{
    composeMode = mode;
    // Every call is appended to log, so tests can check the order of mode, init and remedy calls.
    log << QStringLiteral("mode ") + mode;
}

void FakeRange::initRangeSelection()
{
    ++initCount;
    log << QStringLiteral("init");
    // onInit runs after the count is raised, so a click sent from it already sees one init.
    if (onInit)
        onInit();
}

void FakeRange::remedyOutput() { log << QStringLiteral("remedy"); }

void MenuFixture::SetUp()
{
    TestContext::SetUp();
    newInstallation(QStringLiteral("first"));
    typeImage1 = new QLabel(&typePage);
    typeImage1->setObjectName(QStringLiteral("Image1"));
    // The global registry is cleared before the fixture's pages are registered, so entries from an
    // earlier test cannot leak in.
    Forms() = FormRegistry {};
    Forms().range = &range;
    Forms().typeScorePage = &typePage;
}

void MenuFixture::TearDown()
{
    // The menu is destroyed before the registry is cleared and the Word factory reset, so it never
    // outlives the pages it was given.
    menu.reset();
    Forms() = FormRegistry {};
    SetWordFactory({});
    TestContext::TearDown();
}

void MenuFixture::newInstallation(const QString& name)
{
    // The application folder is root/name/app, so its parent root/name starts empty, which the
    // one-level-up lookups depend on.
    const QString app = QDir(m_root.path()).filePath(name + QStringLiteral("/app"));
    QDir().mkpath(app + QStringLiteral("/database"));
    context().setAppDir(app);
    db::Connection connection(DatabasePath(), db::Connection::Missing::Create);
    connection.open();
    CreateSchema(connection);
    // A single settings row with ver_easy NO; setVerEasy changes it for tests that need the start
    // panel.
    db::Query insert(connection, QStringLiteral("INSERT INTO SelectTxt (ver_easy, scho_grd) VALUES ('NO', '1')"));
    insert.execSql();
}

void MenuFixture::runSql(const QString& sql)
{
    db::Connection connection(DatabasePath());
    db::Query query(connection, sql);
    query.execSql();
}

void MenuFixture::setVerEasy(const QString& value)
{
    db::Connection connection(DatabasePath());
    // There is no WHERE clause, so every settings row is updated.
    db::Query query(connection, QStringLiteral("UPDATE SelectTxt SET ver_easy = :v"));
    query.bind(QStringLiteral(":v"), value);
    query.execSql();
}

void MenuFixture::addBook(const QString& subject, const QString& classTerm)
{
    db::Connection connection(DatabasePath());
    db::Query query(connection,
        QStringLiteral("INSERT INTO CodeBookNum (SCHO_GRD, SUBJ_CODE, CLASS_TERM) VALUES ('1', :subj, :term)"));
    query.bind(QStringLiteral(":subj"), subject);
    query.bind(QStringLiteral(":term"), classTerm);
    query.execSql();
}

void MenuFixture::makeFile(const QString& relativePath, const QByteArray& content)
{
    const QString path = QDir(appDir()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT_TRUE returns from this helper only; the file is left unwritten and the test carries
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void MenuFixture::makeProgram(const QString& relativePath)
{
    makeFile(relativePath, "#!/bin/sh\nexit 0\n");
    // setPermissions replaces the bits; owner read, write and execute make the script runnable.
    QFile(QDir(appDir()).filePath(relativePath)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TFormMenu2& MenuFixture::openMenu()
{
    menu = std::make_unique<TFormMenu2>();
    // The counter is connected before FormCreate, so a closed signal sent during creation is
    // counted too.
    QObject::connect(menu.get(), &TFormMenu2::closed, [this] { ++closedCount; });
    EXPECT_TRUE(menu->FormCreate());
    menu->show();
    // Clicks sent before the window is exposed could be lost, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    return *menu;
}

HotSpot* MenuFixture::spot(const QString& name) const
{
    auto* found = menu->findChild<HotSpot*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void MenuFixture::click(const QString& name)
{
    HotSpot* target = spot(name);
    // Stops the click when the spot is missing or hidden, for example a start-panel entry while
    // the panel is off.
    ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

QWidget* MenuFixture::panel(const QString& name) const { return menu->findChild<QWidget*>(name); }

void MenuFixture::noWord()
{
    // A factory that returns null makes every Word check behave as if Word is not installed.
    SetWordFactory([] { return std::unique_ptr<WordApplication>(); });
}
