#include "model/recovery.h"

#include "app_info.h"
#include "errors.h"
#include "platform/byte_source.h"
#include "platform/native_file.h"
#include "platform/safe_file.h"
#include "seam/qt_conversions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>

#include <cstring>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kSuffix = ".recovery";
// A recovery file's lock is named after it, and is there while its editor runs, whether or not
// the file is yet.
constexpr const char* kLockSuffix = ".lock";
// The topic of the window's note that the recovery file cannot be written.
constexpr const char* kFailureTopic = "recovery";

TRecoveredSkin SkinOf(const TRecoveryJob& job)
{
    TRecoveredSkin skin;
    for (const auto& slot : job.slotStates) {
        skin.icons.push_back(slot->icon);
        skin.sources.push_back(slot->source);
        skin.darkSources.push_back(slot->darkSource);
    }
    skin.settings = job.settings;
    skin.fileName = job.fileName;
    skin.sourceFileName = job.sourceFileName;
    return skin;
}

std::filesystem::path PathOf(const QString& file)
{
    return PathFromUtf8(FileNameFromQt(file));
}

// The folder for the lock; a folder that cannot be made is said by the writer.
void MakeFolder(const QString& folder)
{
    TSystemError ignored;
    MakeFolders(PathOf(folder), ignored);
}

// A lock as the recovery files have them: held while its editor runs, taken over when that
// editor is gone, however long it ran.
void Prepare(QLockFile& lock)
{
    lock.setStaleLockTime(0);
}

}  // namespace

TRecoveryWriter::TRecoveryWriter(std::filesystem::path file, TReport report)
    : file_(std::move(file)), report_(std::move(report)), thread_([this] { Run(); })
{
}

TRecoveryWriter::~TRecoveryWriter()
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TRecoveryWriter::Keep(TRecoveryJob job)
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        next_.emplace(std::move(job));
    }
    wake_.notify_all();
}

void TRecoveryWriter::Remove()
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        next_.emplace(std::nullopt);
    }
    wake_.notify_all();
}

void TRecoveryWriter::Flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !next_ && !busy_; });
}

void TRecoveryWriter::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_; });
        if (stopping_)
            return;
        const std::optional<TRecoveryJob> job = std::move(*next_);
        next_.reset();
        busy_ = true;
        lock.unlock();
        const bool keeping = job && !job->slotStates.empty();
        std::string failure;
        try {
            if (keeping) {
                // Made here too, so that a folder that cannot be made is said with the system's
                // reason for it, not the file's "No such file or directory" after it.
                TSystemError error;
                if (!MakeFolders(file_.parent_path(), error))
                    throw EFCreateError(DisplayName(file_), error.Message());
                WriteFileSafely(file_, EncodeRecovery(SkinOf(*job)));
            } else {
                std::error_code ignored;
                std::filesystem::remove(file_, ignored);
            }
        } catch (const std::exception& error) {
            // A file that cannot be kept (a full disk) leaves the one before; the work is still in
            // the window, and the window says so.
            failure = error.what();
        }
        if (report_)
            report_(failure);
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

QString RecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery";
}

std::string RecoveryQuestion(const QString& when)
{
    return "Recover the unsaved skin from " + when.toStdString() + "?";
}

std::string RecoveryFailureNote(const QString& folder, const std::string& reason)
{
    std::string because = reason;
    while (!because.empty() && because.back() == '.')
        because.pop_back();
    return "Unsaved changes cannot be kept for recovery after a crash in " +
        FileNameFromQt(QDir::toNativeSeparators(folder)) + ": " + because + ". Save the skin to keep them.";
}

TRecovery::TRecovery(TSkinCommands& commands, TDialogs& dialogs, const QString& folder)
    : commands_(commands), dialogs_(dialogs), folder_(folder),
      file_(folder + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + kSuffix), lock_(file_ + kLockSuffix)
{
    MakeFolder(folder_);
    Prepare(lock_);
    lock_.tryLock(0);
    writer_ = std::make_unique<TRecoveryWriter>(PathOf(file_), [this](const std::string& failure) {
        QMetaObject::invokeMethod(
            this, [this, failure] { Reported(failure); }, Qt::QueuedConnection);
    });
    delay_.setSingleShot(true);
    delay_.setInterval(kRecoveryDelayMs);
    connect(&delay_, &QTimer::timeout, this, &TRecovery::Keep);
    connect(&commands_, &TSkinCommands::skinChanged, &delay_, qOverload<>(&QTimer::start));
    connect(&commands_, &TSkinCommands::documentChanged, &delay_, qOverload<>(&QTimer::start));
}

TRecovery::~TRecovery()
{
    // The writer ends first; a file it kept stays for the next start, as after a crash.
    writer_.reset();
}

void TRecovery::Keep()
{
    TSkinDocument& document = commands_.Document();
    // Nothing unsaved, nothing to recover: a crash after a save offers nothing.
    if (!document.UnsavedChanges() && !document.AlphaUnsaved() && !document.DarkArtworkUnsaved()) {
        writer_->Remove();
        return;
    }
    // A folder that could not be made or locked at start (a disk full then, or read-only) is
    // tried again with each change.
    if (!lock_.isLocked()) {
        MakeFolder(folder_);
        lock_.tryLock(0);
    }
    writer_->Keep(
        {commands_.Skin().Slots(), commands_.Artwork().Settings, document.FileName(), document.SourceFileName()});
}

void TRecovery::Reported(const std::string& failure)
{
    if (failure.empty()) {
        if (std::exchange(failureSaid_, false))
            dialogs_.closeLastingNote(kFailureTopic);
        return;
    }
    if (std::exchange(failureSaid_, true))
        return;
    dialogs_.showLastingNote(kFailureTopic, RecoveryFailureNote(folder_, failure), kApplicationTitle);
}

void TRecovery::KeepNow()
{
    delay_.stop();
    Keep();
    writer_->Flush();
}

void TRecovery::Finish()
{
    delay_.stop();
    writer_->Remove();
    writer_->Flush();
    lock_.unlock();
}

void TRecovery::RemoveLeftLocks()
{
    const QString lockPattern = QString("*") + kSuffix + kLockSuffix;
    for (const QFileInfo& info : QDir(folder_).entryInfoList({lockPattern}, QDir::Files)) {
        const QString lockFile = info.absoluteFilePath();
        // A lock beside its file goes once that file is offered; this editor's own stays.
        if (QFile::exists(lockFile.chopped(qsizetype(std::strlen(kLockSuffix)))) ||
            lockFile == QFileInfo(lock_.fileName()).absoluteFilePath())
            continue;
        QLockFile lock(lockFile);
        Prepare(lock);
        // Taken only where its editor is gone; letting it go then removes it.
        if (lock.tryLock(0))
            lock.unlock();
    }
}

bool TRecovery::OfferLeftFiles()
{
    RemoveLeftLocks();
    const QFileInfoList files =
        QDir(folder_).entryInfoList({QString("*") + kSuffix}, QDir::Files, QDir::Time);  // newest first
    for (const QFileInfo& info : files) {
        const QString file = info.absoluteFilePath();
        if (file == QFileInfo(file_).absoluteFilePath())
            continue;
        QLockFile lock(file + kLockSuffix);
        Prepare(lock);
        // Its editor is still running.
        if (!lock.tryLock(0))
            continue;
        TRecoveredSkin skin;
        try {
            TFileSource source(PathOf(file));
            const auto bytes = source.Read(0, std::size_t(source.Size()));
            skin = DecodeRecovery(bytes);
        } catch (const std::exception&) {
            // Nothing in it can be given back.
            QFile::remove(file);
            continue;
        }
        const QString when = QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        switch (dialogs_.ask(RecoveryQuestion(when), kApplicationTitle, {"Recover", "Discard", "Not Now"})) {
        case 0:
            commands_.Recover(skin);
            QFile::remove(file);
            KeepNow();
            return true;
        case 1:
            QFile::remove(file);
            break;
        default:
            break;
        }
    }
    return false;
}
