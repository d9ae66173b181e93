#pragma once

#include "shell/RangeEntry.h"
#include "shell/TFormMenu2.h"
#include "support/TestContext.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class HotSpot;

/// The range page as the menu sees it: records what the menu asks of it.
class FakeRange : public RangeEntry
{
public:
    FakeRange();

    QWidget& page() override { return m_page; }
    void setComposeMode(const QString& mode) override;
    void initRangeSelection() override;
    QString commandLineArg() const override { return argument; }
    void setFromRemedyFile(bool value) override { fromRemedyFile = value; }
    void remedyOutput() override;

    QString composeMode;
    QString argument;
    bool fromRemedyFile = false;
    int initCount = 0;
    QStringList log;
    /// Runs inside initRangeSelection (while the loading would pump messages).
    std::function<void()> onInit;
    QLabel* image1 = nullptr;
    QLabel* image2Label = nullptr;

private:
    QWidget m_page;
};

/// A menu over a fresh installation: a question bank with the schema and a settings row, the fake range page
/// and a type/score page with its header picture, the scripted messages and the recording launcher.
class MenuFixture : public TestContext
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Points the application folder at a new empty folder `name` (inside a folder of its own, so that its
    /// parent is empty too) and gives it a question bank.
    void newInstallation(const QString& name);
    void setVerEasy(const QString& value);
    void addBook(const QString& subject, const QString& classTerm);
    void runSql(const QString& sql);
    /// A program here: a shell script with the execute bit, at `relativePath` in the application folder.
    void makeProgram(const QString& relativePath);
    void makeFile(const QString& relativePath, const QByteArray& content = "x");

    /// Builds the menu, runs its creation handler and shows it.
    TFormMenu2& openMenu();
    HotSpot* spot(const QString& name) const;
    void click(const QString& name);
    QWidget* panel(const QString& name) const;

    static void noWord();

    FakeRange range;
    QWidget typePage;
    QLabel* typeImage1 = nullptr;
    std::unique_ptr<TFormMenu2> menu;
    int closedCount = 0;
};
