#pragma once

#include <QString>
#include <QTemporaryFile>

// Writes a file beside its target under a temporary name and puts it in the
// target's place only when complete. Until Commit the target is untouched, so
// a failed export neither leaves a broken file nor destroys an older one; an
// uncommitted temporary file goes away with this object.
class ReplacingFile
{
public:
    // Throws OutputError when the target's folder takes no new file.
    explicit ReplacingFile(const QString& target);

    // Where the writer should put the content.
    QString TemporaryPath() const { return temporary_.fileName(); }
    // Replaces the target with the written file; throws OutputError.
    void Commit();

private:
    QString target_;
    QTemporaryFile temporary_;
};
