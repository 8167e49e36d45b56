#pragma once

#include <QStringList>

// Records, while it lives, the calls by which this process stores files and
// renames them, as "fsync <path>" and "rename <from> <to>" lines in call
// order; a file reached through a held folder is named by the folder's
// canonical path. The test executables themselves define fsync, rename and renameat2,
// which the code under test reaches first; each passes the call on to the C
// library unchanged.
class SyncRecorder
{
public:
    SyncRecorder();
    ~SyncRecorder();
    QStringList Calls() const;
};
