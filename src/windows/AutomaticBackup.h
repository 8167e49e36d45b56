#pragma once

#include "library/LibraryAddress.h"

#include <QObject>
#include <QString>

// The day's automatic backup of the window's library file
// (AutomaticBackups), made on a thread of Qt's pool so that the window never
// waits for it. A failure is told through Failed once: remembered in the
// settings, the same day's failure of that library is not told again, and no
// further backup of it is tried that day.
class AutomaticBackup : public QObject
{
    Q_OBJECT

public:
    explicit AutomaticBackup(QObject* parent);

    // Starts the backup unless backups are off, the library is a server's or
    // a failure was told today; the copy itself is made only when the
    // folder has none of today. Answers whether it started.
    bool Start(const LibraryAddress& library);

signals:
    void Failed(const QString& message);
    // Whether it made a copy, found one of today or failed.
    void Finished();
};
