#pragma once

// What keeps a save whole when its process is killed part-way, or when two processes save the same
// file at once. The safe save (safe_file.h) takes it on both of its roads.
//
// - A lock for each target, in the user's state folder (UserStateFolder()/tovrin-skin-builder/
//   saves), so that saves of one file by this user's programs take turns.
// - A recovery copy of a file written in place, there too, named after the target: the old bytes,
//   and beside them the target's name. It is removed once the new bytes are all written; one that
//   is found later belongs to a save that was killed, and its target, where it differs, gets the
//   old bytes back.
// - Temporaries named for their writer's process id, so that a save into a folder can remove
//   those of its own kind whose writer is gone.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The folder of the save locks and recovery copies; empty when the system names no state folder.
std::filesystem::path SaveStateFolder();

// Holds the save lock of `target` (a name with its links followed) while it lives.
class TSaveLock {
public:
    explicit TSaveLock(const std::filesystem::path& target);
    ~TSaveLock();
    TSaveLock(const TSaveLock&) = delete;
    TSaveLock& operator=(const TSaveLock&) = delete;

private:
    struct TLock;
    std::unique_ptr<TLock> lock_;
};

// The name of a temporary for `target` in its folder, by this process, with `tag` to tell this
// process's apart: ".tovrin-PID-TAG.tmp".
std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned tag);
// Removes from `folder` the temporaries of that kind whose writer no longer runs.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

// Keeps the bytes `target` has now as its recovery copy; raises "Cannot create file …" with the
// reason when the copy cannot be made, since a write in place without it could be torn.
void KeepRecoveryCopy(const std::filesystem::path& target);
// Removes the recovery copy of `target`, whose new bytes are all written.
void DropRecoveryCopy(const std::filesystem::path& target);
// Gives `target` back its old bytes where a killed save left a recovery copy of it and the file
// now differs; true when it did. The caller holds the target's save lock.
bool RestoreInterruptedSave(const std::filesystem::path& target);
// The same for every recovery copy that a killed save left: the names of the files given back.
std::vector<std::string> RestoreInterruptedSaves();
// How a program tells that it gave a file back: "FILE was given back as it was before a save of
// it was interrupted".
std::string RestoredNote(const std::string& fileName);
