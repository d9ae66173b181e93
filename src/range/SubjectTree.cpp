/*
 * Builds the subject tree of the range page and holds the node helpers that the range code shares.
 * Every node keeps its code under Qt::UserRole, where nodeData reads it back, so callers compare
 * codes rather than captions. LoadSubjectTree reads the bank's level and asks for the level's
 * subjects. It sorts them by a fixed order key and adds one top-level node per subject, with that
 * subject's books as children when a source tree is given.
 */
#include "range/SubjectTree.h"

#include "common/Database.h"
#include "platform/db/DbError.h"
#include "range/RangeQueries.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace
{

/// The order key of a subject (level "1" or empty; every subject is 99 at other levels).
int subjectOrder(const QString& code, const QString& level)
{
    // The key is the position in this table plus one: "CH" is 1, "MA" is 7, and a code not listed
    // is 99.
    static const char* const order[] = {"CH", "EN", "EVL", "EAP", "ENZ", "ESZ", "MA", "SO", "NA", "PE", "HE", "LI"};
    if (level == QLatin1String("1") || level.isEmpty()) {
        for (int i = 0; i < int(std::size(order)); ++i) {
            if (code == QLatin1String(order[i]))
                return i + 1;
        }
    }
    return 99;
}

} // namespace

namespace RangeTrees
{

QString nodeData(const QTreeWidgetItem* node)
{
    return node->data(0, Qt::UserRole).toString();
}

QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& caption, const QString& data)
{
    // The item has no parent until it is added below; the parent or the tree then holds it.
    auto* node = new QTreeWidgetItem(QStringList{caption});
    node->setData(0, Qt::UserRole, data);
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    return node;
}

std::vector<QTreeWidgetItem*> allNodes(QTreeWidget* tree)
{
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes.push_back(*it);
    return nodes;
}

void expandDeep(QTreeWidgetItem* node)
{
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandDeep(node->child(i));
}

} // namespace RangeTrees

bool LoadSubjectTree(db::Connection& connection, QTreeWidget* subjectTree, QTreeWidget* sourceTree, QString& level)
{
    // The order table follows the level passed in, before the bank's level is read.
    const QString orderLevel = level;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every return, including the early return after a failed
    // level query.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    subjectTree->clear();
    if (sourceTree)
        sourceTree->clear();
    try {
        // When the level query yields nothing, level keeps the value the caller passed in.
        if (const auto bankLevel = RangeQueries::schoolLevel(connection))
            level = *bankLevel;
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
        return false;
    }
    std::vector<SubjectRow> subjects;
    try {
        // A failed subject query is reported but is not fatal: subjects stays empty, the tree
        // stays empty and the function still returns true.
        subjects = RangeQueries::subjects(connection, level);
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
    }
    // stable_sort keeps the query's order among equal keys, so the unlisted subjects (all 99) stay
    // as the query returned them, after the listed ones.
    std::stable_sort(subjects.begin(), subjects.end(), [&](const SubjectRow& a, const SubjectRow& b) {
        return subjectOrder(a.code, orderLevel) < subjectOrder(b.code, orderLevel);
    });
    for (const SubjectRow& subject : subjects) {
        QTreeWidgetItem* node = RangeTrees::addNode(subjectTree, nullptr, subject.name, subject.code);
        // Without a source tree only subject nodes are added, with no book children.
        if (!sourceTree)
            continue;
        try {
            for (const BookRow& book : RangeQueries::books(connection, level, subject.code))
                RangeTrees::addNode(subjectTree, node, book.name, book.classTerm);
        } catch (const db::DbError& error) {
            ShowQueryFailure(error);
        }
    }
    if (sourceTree)
        RangeTrees::addNode(sourceTree, nullptr, QStringLiteral("題庫題目"), QStringLiteral("0"));
    // A bank without a qualifying subject leaves the tree empty.
    if (QTreeWidgetItem* first = subjectTree->topLevelItem(0))
        first->setExpanded(true);
    return true;
}
