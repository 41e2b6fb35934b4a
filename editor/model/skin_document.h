#pragma once

#include "image_list.h"

#include <QUndoStack>

#include <functional>
#include <optional>
#include <string>

// The skin as a document: every change of the slot list is one step that can be undone and redone,
// and the step at which the skin was last loaded or saved is its clean state.
class TSkinDocument {
public:
    // `afterChange` runs after an undo or a redo has given the list back, as after any command.
    TSkinDocument(TImageList& imageList, std::function<void()> afterChange);

    QUndoStack& Stack() { return stack_; }

    // Runs `command`; whatever it changed in the slot list, even when it raises part-way, becomes
    // one step named `text`. What the command raises goes on to the caller.
    void Track(const std::function<void()>& command, const QString& text = {});
    // Called by a command when the skin now matches `fileName` on disk: the state it leaves is clean.
    void Saved(const std::string& fileName);

    bool Modified() const { return !stack_.isClean(); }
    // The skin file last loaded or saved, UTF-8; empty before either.
    const std::string& FileName() const { return fileName_; }

private:
    TImageList& imageList_;
    std::function<void()> afterChange_;
    QUndoStack stack_;
    std::string fileName_;
    std::optional<std::string> savedAs_;
};

// "myskin.bmp[*] — TITLE" once a skin file is known, for Qt's modified mark; TITLE before.
QString DocumentWindowTitle(const std::string& fileName, const QString& applicationTitle);
