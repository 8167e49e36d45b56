#pragma once

#include <QString>
#include <chrono>

// The temporary files that outputs are written to beside their targets.
//
// Each lives in a private folder of its own beside the target (mode 0700,
// named ".<target name>.<16 hex digits>.tomekeep-tmp"), under the target's
// name, with the "-journal", "-wal" and "-shm" files a SQLite writer may add.
// The writer holds that folder open and reaches the file through it, never
// by a name in the target's folder: another user who can write into that
// folder may rename or replace any name there, but cannot enter ours, so no
// writer is ever led into a file it did not create.
//
// While its writer lives, the file carries the writer's claim: an
// open-file-description lock on one byte far past any data (no SQLite lock
// comes near it). The kernel drops the lock when the writer ends, however it
// ends, and it holds across processes, so no running Tomekeep ever loses a
// file it is still writing, and a killed one leaves nothing that the next
// write to the folder does not remove. Earlier versions wrote the temporary
// under that name in the target's folder itself: those are removed alike.
namespace OutputTemporaries {
// A temporary with no claim on it is stale once unchanged this long. The
// writer claims its file right after creating it; the wait only covers that
// moment, with a wide margin.
constexpr std::chrono::seconds UnclaimedAge{10};
// Where the file system keeps no locks, nothing tells a live writer from a
// dead one but time: no export or backup takes anywhere near a day, and every
// write changes the file.
constexpr std::chrono::hours UnknownClaimAge{24};

// A new name for a temporary's private folder beside the target (absolute).
QString NewName(const QString& target);

// A path that reaches name inside the folder open on descriptor, for writers
// that open files by path: it goes through the descriptor, whatever happens
// to the folder's own name meanwhile.
QString PathThrough(int folder, const QString& name);
// True for a path made by PathThrough: one that must be opened as it stands,
// never resolved into the folder's name first.
bool IsPathThroughDescriptor(const QString& path);

// Claims the newly created temporary open on the descriptor for its writer,
// until the descriptor is closed. False when the file system keeps no locks.
bool Claim(int descriptor);

// True while a living writer holds its claim on a file in the temporary's
// private folder.
bool IsClaimed(const QString& temporaryFolder);
// Empties the private folder open on descriptor.
void RemoveContent(int folder) noexcept;

// Removes the temporaries in the folder whose writers are gone, with their
// SQLite companions. Best effort: what cannot be removed stays for later.
void RemoveStale(const QString& folder);
} // namespace OutputTemporaries
