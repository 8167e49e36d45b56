/*
 * Builds a flat tree widget, owned by its parent, whose title column stretches.
 */
#include "windows/BookListTree.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget* MakeBookListTree(QWidget* parent, const QString& name, const QStringList& headings, int titleColumn)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderLabels(headings);
    tree->setRootIsDecorated(false);
    tree->setAllColumnsShowFocus(true);
    // A tree's header stretches its last section by default, which would compete with titleColumn
    // for the spare width.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(titleColumn, QHeaderView::Stretch);
    return tree;
}
