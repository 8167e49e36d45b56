#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

// A flat list of books in a small window (the deleted books, the loans):
// one row a book, the whole row chosen, the title's column taking the room
// the others leave.
QTreeWidget* MakeBookListTree(QWidget* parent, const QString& name, const QStringList& headings, int titleColumn);
