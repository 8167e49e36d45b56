#pragma once

#include <QVariant>
#include <QVariantList>

class Database;
class QWidget;

// The "Fill In From ISBN" command: asks whether to fill in the shown book
// (when one is shown) or every book with an ISBN that lacks a cover or a
// detail, looks them up under FillInDialog, and tells what was filled in,
// what covers were added, what was not found and what failed, naming the
// failures. Refused while look-ups are turned off. Answers the books
// changed, for the window to show them anew.
QVariantList FillInFromIsbn(Database& library, const QVariant& shownBook, QWidget* parent);
