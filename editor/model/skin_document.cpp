#include "model/skin_document.h"

#include "skin_source.h"

#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

namespace {

// One change of the skin: the state before and after, exactly.
class TSkinStep final : public QUndoCommand {
public:
    TSkinStep(std::function<void(const TSkinDocument::TState&)> show, TSkinDocument::TState before,
              TSkinDocument::TState after, const QString& text)
        : QUndoCommand(text), show_(std::move(show)), before_(std::move(before)), after_(std::move(after))
    {
    }

    void undo() override { show_(before_); }
    void redo() override
    {
        // The command itself made the first change; pushing the step must not make it again.
        if (std::exchange(first_, false))
            return;
        show_(after_);
    }

private:
    std::function<void(const TSkinDocument::TState&)> show_;
    TSkinDocument::TState before_;
    TSkinDocument::TState after_;
    bool first_ = true;
};

}  // namespace

TSkinDocument::TSkinDocument(TImageList& imageList, TSlotSources& sources, TArtworkSettings& settings,
                             std::function<void()> afterChange)
    : imageList_(imageList), sources_(sources), settings_(settings), afterChange_(std::move(afterChange))
{
}

TSkinDocument::TState TSkinDocument::State() const
{
    return {imageList_.Contents(), sources_.Sources(), settings_};
}

void TSkinDocument::Show(const TState& state)
{
    settings_ = state.settings;
    imageList_.SetContents(state.icons);
    sources_.Restore(state.sources);
    if (afterChange_)
        afterChange_();
}

void TSkinDocument::Track(const std::function<void()>& command, const QString& text)
{
    TState before = State();
    savedAs_.reset();
    sourceSavedAs_.reset();
    auto record = [&] {
        if (TState after = State(); after != before)
            stack_.push(
                new TSkinStep([this](const TState& state) { Show(state); }, std::move(before), std::move(after), text));
        if (savedAs_) {
            stack_.setClean();
            fileName_ = *std::exchange(savedAs_, std::nullopt);
        }
        if (sourceSavedAs_) {
            savedSources_ = sources_.Sources();
            sourceFileName_ = *std::exchange(sourceSavedAs_, std::nullopt);
        }
    };
    try {
        command();
    } catch (...) {
        record();
        throw;
    }
    record();
}

void TSkinDocument::Saved(const std::string& fileName)
{
    savedAs_ = fileName;
}

void TSkinDocument::SourceSaved(const std::string& fileName)
{
    sourceSavedAs_ = fileName;
}

bool TSkinDocument::AlphaUnsaved() const
{
    const std::vector<TRgbaPicture>& sources = sources_.Sources();
    const bool soft = std::any_of(sources.begin(), sources.end(),
                                  [](const TRgbaPicture& source) { return PartlyTransparentPixels(source) > 0; });
    return soft && sources != savedSources_;
}

QString DocumentWindowTitle(const std::string& fileName, const QString& applicationTitle)
{
    if (fileName.empty())
        return applicationTitle;
    return QFileInfo(QString::fromStdString(fileName)).fileName() + "[*] \u2014 " + applicationTitle;
}
