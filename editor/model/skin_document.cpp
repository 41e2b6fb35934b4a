#include "model/skin_document.h"

#include <QFileInfo>
#include <QUndoCommand>

#include <utility>

namespace {

// One change of the slot list: the list before and after, exactly.
class TSlotListStep final : public QUndoCommand {
public:
    TSlotListStep(TImageList& imageList, std::function<void()> afterChange, TImageList::TContents before,
                  const QString& text)
        : QUndoCommand(text), imageList_(imageList), afterChange_(std::move(afterChange)), before_(std::move(before)),
          after_(imageList.Contents())
    {
    }

    void undo() override { Show(before_); }
    void redo() override
    {
        // The command itself made the first change; pushing the step must not make it again.
        if (std::exchange(first_, false))
            return;
        Show(after_);
    }

private:
    void Show(const TImageList::TContents& contents)
    {
        imageList_.SetContents(contents);
        if (afterChange_)
            afterChange_();
    }

    TImageList& imageList_;
    std::function<void()> afterChange_;
    TImageList::TContents before_;
    TImageList::TContents after_;
    bool first_ = true;
};

}  // namespace

TSkinDocument::TSkinDocument(TImageList& imageList, std::function<void()> afterChange)
    : imageList_(imageList), afterChange_(std::move(afterChange))
{
}

void TSkinDocument::Track(const std::function<void()>& command, const QString& text)
{
    TImageList::TContents before = imageList_.Contents();
    savedAs_.reset();
    auto record = [&] {
        if (imageList_.Contents() != before)
            stack_.push(new TSlotListStep(imageList_, afterChange_, std::move(before), text));
        if (savedAs_) {
            stack_.setClean();
            fileName_ = *std::exchange(savedAs_, std::nullopt);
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

QString DocumentWindowTitle(const std::string& fileName, const QString& applicationTitle)
{
    if (fileName.empty())
        return applicationTitle;
    return QFileInfo(QString::fromStdString(fileName)).fileName() + "[*] \u2014 " + applicationTitle;
}
