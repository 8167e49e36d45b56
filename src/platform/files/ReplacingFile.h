#pragma once

#include <QString>
#include <cstdio>
#include <optional>
#include <sys/types.h>

// The one way every output reaches its file. The content is written to a
// temporary file in a private folder beside the target (OutputTemporaries);
// Commit checks that it was written whole, stores it on the disk, puts it in
// the target's place with one rename and stores the folder's new entry as
// well. Both folders are held open from the start and every step goes
// through them, so that another user who can write into the target's folder
// can neither read the content nor lead the writer into another file. Until then the target is untouched,
// and however the writing ends, or the program, no broken file takes its
// place: an uncommitted temporary goes away with this object, and one left by
// a killed program is removed by the next output to the folder
// (OutputTemporaries).
//
// A new file is created with the permissions the user's umask allows
// (Shared) or for the owner alone (Private); a replaced file keeps its own
// (Shared) or becomes the owner's alone (Private).
//
// Every method that can fail throws OutputError saying what and where.
class ReplacingFile
{
public:
    enum class Access { Shared, Private };

    // Refuses a target that is a folder or a file in use (FilesInUse), and
    // a folder that takes no new file.
    explicit ReplacingFile(const QString& target, Access access = Access::Shared);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The mode the temporary is created with: what the content may be read
    // by from the moment the file exists, never more than the finished file
    // will allow (the kept permissions of the file it replaces, if any),
    // its owner always able to write it while it is written.
    static mode_t TemporaryMode(Access access, const std::optional<mode_t>& keptPermissions);

    const QString& Target() const { return target_; }
    // For writers that open the file by its name: they must report their own
    // failures, and must write into the file there, not replace it. The path
    // leads through the held private folder (OutputTemporaries::PathThrough).
    const QString& TemporaryPath() const { return temporary_; }
    // For writers that take a stream; its failures are found by Commit.
    // Owned by this object.
    std::FILE* Stream();

    // Puts the written file in the target's place.
    void Commit();
    // The same, except that a target which exists by now is kept as it is
    // and the written file dropped: answers false then.
    bool CommitUnlessTargetExists();

private:
    enum class Existing { Replace, Keep };
    bool CommitAs(Existing existing);
    void CheckStream();
    void CheckWritten();
    bool MoveIntoPlace(Existing existing);
    void SyncFolder();
    void CreatePrivateFolder();
    void RemovePrivateFolder() noexcept;
    void Discard() noexcept;
    [[noreturn]] void Fail(const QString& what, int error) const;

    QString target_;
    std::optional<mode_t> keptPermissions_;
    // The target's folder and the private one, held open; the temporary
    // bears the target's name inside the private folder.
    int folder_ = -1;
    QByteArray privateName_;
    int private_ = -1;
    QString temporary_;
    int descriptor_ = -1;
    std::FILE* stream_ = nullptr;
    long streamed_ = 0;
};
