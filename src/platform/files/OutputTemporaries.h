#pragma once

#include <QString>
#include <chrono>

// The temporary files that outputs are written to beside their targets.
//
// Each is named ".<target name>.<16 hex digits>.tomekeep-tmp", so the program
// knows its own and touches no other file; a SQLite writer may add its
// "-journal", "-wal" and "-shm" files to that name. While its writer lives,
// the file carries the writer's claim: an open-file-description lock on one
// byte far past any data (no SQLite lock comes near it). The kernel drops the
// lock when the writer ends, however it ends, and it holds across processes,
// so no running Tomekeep ever loses a file it is still writing, and a killed
// one leaves nothing that the next write to the folder does not remove.
namespace OutputTemporaries {
// A temporary with no claim on it is stale once unchanged this long. The
// writer claims its file right after creating it; the wait only covers that
// moment, with a wide margin.
constexpr std::chrono::seconds UnclaimedAge{10};
// Where the file system keeps no locks, nothing tells a live writer from a
// dead one but time: no export or backup takes anywhere near a day, and every
// write changes the file.
constexpr std::chrono::hours UnknownClaimAge{24};

// A new name for a temporary beside the target (absolute).
QString NewName(const QString& target);

// Claims the newly created temporary open on the descriptor for its writer,
// until the descriptor is closed. False when the file system keeps no locks.
bool Claim(int descriptor);

// True while a living writer holds its claim on the temporary.
bool IsClaimed(const QString& temporary);
// Removes the temporary with the files a SQLite writer left beside it.
void Remove(const QString& temporary) noexcept;

// Removes the temporaries in the folder whose writers are gone, with their
// SQLite companions. Best effort: what cannot be removed stays for later.
void RemoveStale(const QString& folder);
} // namespace OutputTemporaries
