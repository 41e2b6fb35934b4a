#pragma once

#include "formats/recovery_file.h"
#include "model/skin_commands.h"
#include "seam/dialogs.h"
#include "skin.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// How long after a change the skin is kept: changes in a row are kept once.
inline constexpr int kRecoveryDelayMs = 500;

// What is left to keep of the skin: its slots as they stand, the settings and its files.
struct TRecoveryJob {
    TSkin::TSlotStates slotStates;
    TArtworkSettings settings;
    std::string fileName;
    std::string sourceFileName;
};

// Writes recovery files on a thread of its own, by the safe save: the latest skin asked for wins,
// and a removal asked for after it removes the file. After each skin it kept or could not keep,
// and each removal, `report` is called on that thread with the reason it could not keep the skin
// (empty when it did, or there was nothing to keep), before Flush returns.
class TRecoveryWriter {
public:
    using TReport = std::function<void(const std::string& failure)>;
    explicit TRecoveryWriter(std::filesystem::path file, TReport report = {});
    // Ends the write under way, if any; what was asked after it is dropped.
    ~TRecoveryWriter();
    TRecoveryWriter(const TRecoveryWriter&) = delete;
    TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

    void Keep(TRecoveryJob job);
    void Remove();
    // Waits until everything asked is done: for the tests and a clean exit.
    void Flush();

private:
    void Run();

    std::filesystem::path file_;
    TReport report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::optional<TRecoveryJob>> next_;  // a job, or nullopt for a removal
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Keeps the skin with its unsaved changes in the application's data folder shortly after each
// change, so that a crash or a kill loses nothing, and offers at start what an editor that did
// not end cleanly left. Each running editor has its own file, locked while it runs, so that two
// at once never offer each other's.
class TRecovery final : public QObject {
public:
    TRecovery(TSkinCommands& commands, TDialogs& dialogs, const QString& folder);
    ~TRecovery() override;

    // Offers each file left by an editor that is not running, newest first: "Recover the unsaved
    // skin from DATE?" Recover restores it and removes the file, Discard removes it, Not Now keeps
    // it for the next start. Returns whether a skin was recovered. The locks such editors left
    // go, offered or not.
    bool OfferLeftFiles();
    // The window closed as the user asked: this editor's file goes.
    void Finish();
    // Keeps the skin now, not after the delay; waits until it is written.
    void KeepNow();

    QString FileName() const { return file_; }

private:
    void Keep();
    // What the writer said of the last skin it was given: the first failure after one that was
    // kept shows a note, so that the user knows to save; the next keeps are tried anyway. The note
    // closes once a skin is kept again or nothing unsaved is left to keep.
    void Reported(const std::string& failure);
    // An editor ended by a signal (a logout's SIGTERM) or a crash with nothing to keep leaves its
    // lock without a file, which no offer would take away.
    void RemoveLeftLocks();

    TSkinCommands& commands_;
    TDialogs& dialogs_;
    QString folder_;
    QString file_;
    QLockFile lock_;
    QTimer delay_;
    std::unique_ptr<TRecoveryWriter> writer_;
    bool failureSaid_ = false;
};

// The folder recovery files are kept in: the platform's application data folder.
QString RecoveryFolder();
// "Recover the unsaved skin from 19/12/2026 19:10?"
std::string RecoveryQuestion(const QString& when);
// "Unsaved changes cannot be kept for recovery after a crash in FOLDER: REASON. Save the skin to
// keep them."
std::string RecoveryFailureNote(const QString& folder, const std::string& reason);
