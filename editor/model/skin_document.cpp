#include "model/skin_document.h"

#include "platform/native_file.h"
#include "skin_source.h"

#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

using TAccompanying = TSkinDocument::TAccompanying;

// A file name as the document keeps it: absolute, taken against the current folder once, where it
// comes in, so that a save goes back over the file opened however it was named (a command line's
// "sub/skin.bmp") and whatever the current folder is when the save dialog opens or a later start
// recovers the skin.
std::string KeptName(const std::string& fileName)
{
    if (fileName.empty())
        return fileName;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(PathFromUtf8(fileName), error);
    return error ? fileName : DisplayName(path);
}

// One change of the skin: the state before and after, exactly, and what accompanied it.
class TSkinStep final : public QUndoCommand {
public:
    TSkinStep(std::function<void(const TSkinDocument::TState&)> show, TSkinDocument::TState before,
              TSkinDocument::TState after, TAccompanying accompanying, const QString& text)
        : QUndoCommand(text), show_(std::move(show)), before_(std::move(before)), after_(std::move(after)),
          accompanying_(std::move(accompanying))
    {
    }

    void undo() override
    {
        show_(before_);
        for (auto change = accompanying_.rbegin(); change != accompanying_.rend(); ++change)
            change->first();
    }
    void redo() override
    {
        // The command itself made the first change; pushing the step must not make it again.
        if (std::exchange(first_, false))
            return;
        show_(after_);
        for (const auto& change : accompanying_)
            change.second();
    }

private:
    std::function<void(const TSkinDocument::TState&)> show_;
    TSkinDocument::TState before_;
    TSkinDocument::TState after_;
    TAccompanying accompanying_;
    bool first_ = true;
};

}  // namespace

TSkinDocument::TSkinDocument(TSkin& skin, TArtworkSettings& settings) : skin_(skin), settings_(settings)
{
}

TSkinDocument::TState TSkinDocument::State() const
{
    return {skin_.Slots(), settings_};
}

void TSkinDocument::Show(const TState& state)
{
    settings_ = state.settings;
    skin_.Restore(state.slotStates);
}

void TSkinDocument::Track(const std::function<void()>& command, const QString& text)
{
    BeginStep();
    try {
        command();
    } catch (...) {
        EndStep(text);
        throw;
    }
    EndStep(text);
}

void TSkinDocument::BeginStep()
{
    if (depth_++ > 0)
        return;
    open_ = State();
    accompanying_.clear();
    savedAs_.reset();
    sourceSavedAs_.reset();
    openedFiles_.reset();
}

void TSkinDocument::EndStep(const QString& text)
{
    if (--depth_ > 0)
        return;
    TState before = *std::exchange(open_, std::nullopt);
    TAccompanying accompanying = std::exchange(accompanying_, {});
    if (TState after = State(); after != before)
        stack_.push(new TSkinStep([this](const TState& state) { Show(state); }, std::move(before), std::move(after),
                                  std::move(accompanying), text));
    if (savedAs_) {
        stack_.setClean();
        fileName_ = *std::exchange(savedAs_, std::nullopt);
    }
    if (openedFiles_)
        ShowFiles(*std::exchange(openedFiles_, std::nullopt));
    if (sourceSavedAs_) {
        savedSources_ = skin_.Slots();
        sourceFileName_ = *std::exchange(sourceSavedAs_, std::nullopt);
    }
}

void TSkinDocument::Accompany(std::function<void()> undo, std::function<void()> redo)
{
    if (InStep())
        accompanying_.emplace_back(std::move(undo), std::move(redo));
}

void TSkinDocument::Saved(const std::string& fileName)
{
    savedAs_ = Seen(fileName);
}

void TSkinDocument::Overwritten(const std::string& fileName)
{
    // The same file by another spelling (a link, "./") is the same file too.
    const std::filesystem::path path = PathFromUtf8(fileName);
    std::error_code error;
    // This program wrote it: a save over it asks nothing more than whether to replace it.
    for (auto& [name, identity] : identities_)
        if (std::filesystem::equivalent(path, PathFromUtf8(name), error))
            identity = ReadFileIdentity(PathFromUtf8(name));
    if (!fileName_.empty() && std::filesystem::equivalent(path, PathFromUtf8(fileName_), error))
        stack_.resetClean();
}

void TSkinDocument::Loaded(const std::string& fileName)
{
    savedAs_ = Seen(fileName);
    Opened({*savedAs_, {}, {}});
}

void TSkinDocument::SourceOpened(const std::string& fileName)
{
    Opened({{}, Seen(fileName), skin_.Slots()});
}

void TSkinDocument::Opened(TFiles opened)
{
    // Undo gives back the files of the skin it gives back, so that a save never writes that skin
    // over the file opened unasked; Redo the file opened again.
    Accompany([this, before = TFiles {fileName_, sourceFileName_, savedSources_}] { ShowFiles(before); },
              [this, opened] { ShowFiles(opened); });
    openedFiles_ = std::move(opened);
}

void TSkinDocument::ShowFiles(const TFiles& files)
{
    fileName_ = files.fileName;
    sourceFileName_ = files.sourceFileName;
    savedSources_ = files.savedSources;
}

std::string TSkinDocument::Seen(const std::string& fileName)
{
    std::string name = KeptName(fileName);
    if (!name.empty())
        identities_[name] = ReadFileIdentity(PathFromUtf8(name));
    return name;
}

TKnownFile TSkinDocument::Known(const std::string& fileName) const
{
    const auto known = identities_.find(fileName);
    return {fileName, known == identities_.end() ? std::nullopt : known->second};
}

void TSkinDocument::SourceSaved(const std::string& fileName)
{
    sourceSavedAs_ = Seen(fileName);
}

void TSkinDocument::Recovered(const std::string& fileName, const std::string& sourceFileName)
{
    // What the files held at the crash is not known: they are taken as they are now.
    fileName_ = Seen(fileName);
    sourceFileName_ = Seen(sourceFileName);
    savedSources_.clear();
}

bool TSkinDocument::AlphaUnsaved() const
{
    const TSkin::TSlotStates& states = skin_.Slots();
    const bool soft = std::any_of(states.begin(), states.end(), [](const auto& slot) {
        return PartlyTransparentPixels(slot->source) > 0 ||
            (slot->darkSource && PartlyTransparentPixels(*slot->darkSource) > 0);
    });
    return soft && SourceModified();
}

bool TSkinDocument::DarkArtworkUnsaved() const
{
    const TSkin::TSlotStates& states = skin_.Slots();
    const bool dark =
        std::any_of(states.begin(), states.end(), [](const auto& slot) { return slot->darkSource.has_value(); });
    return dark && SourceModified();
}

bool TSkinDocument::SourceModified() const
{
    const TSkin::TSlotStates& states = skin_.Slots();
    const auto sameSource = [](const auto& a, const auto& b) {
        return a == b || (a->source == b->source && a->darkSource == b->darkSource);
    };
    return !std::equal(states.begin(), states.end(), savedSources_.begin(), savedSources_.end(), sameSource);
}

QString DocumentWindowTitle(const std::string& fileName, const std::string& sourceFileName,
                            const QString& applicationTitle)
{
    auto name = [](const std::string& file) { return QFileInfo(QString::fromStdString(file)).fileName(); };
    if (fileName.empty() && sourceFileName.empty())
        return applicationTitle;
    QString names = name(fileName.empty() ? sourceFileName : fileName);
    if (!fileName.empty() && !sourceFileName.empty())
        names += " (source " + name(sourceFileName) + ")";
    return names + "[*] \u2014 " + applicationTitle;
}
