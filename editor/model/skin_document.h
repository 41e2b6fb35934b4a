#pragma once

#include "artwork_icon.h"
#include "skin.h"

#include <QUndoStack>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The skin as a document: every change of the slots (icons and sources) or of the artwork settings
// is one step that can be undone and redone. A step holds the slots before and after it, sharing
// every slot it did not change with the steps beside it, so that a step costs what it changed. The
// step at which the skin was last loaded or saved is its clean state; the sources last opened or
// saved as a skin source are kept apart, since only a source file keeps the artwork's alpha.
class TSkinDocument {
public:
    TSkinDocument(TSkin& skin, TArtworkSettings& settings);

    QUndoStack& Stack() { return stack_; }

    // Runs `command`; whatever it changed, even when it raises part-way, becomes one step named
    // `text`. What the command raises goes on to the caller.
    void Track(const std::function<void()>& command, const QString& text = {});
    // Called by a command when the skin now matches `fileName` on disk: the state it leaves is clean.
    void Saved(const std::string& fileName);
    // Called by a command when the sources now match the skin source `fileName` on disk.
    void SourceSaved(const std::string& fileName);

    bool Modified() const { return !stack_.isClean(); }
    // Whether some slot's artwork has soft edges that no skin source on disk keeps.
    bool AlphaUnsaved() const;
    // The skin file last loaded or saved, UTF-8; empty before either.
    const std::string& FileName() const { return fileName_; }
    // The skin source last opened or saved; empty before either.
    const std::string& SourceFileName() const { return sourceFileName_; }

    // Everything a step gives back.
    struct TState {
        TSkin::TSlotStates slotStates;
        TArtworkSettings settings;
        friend bool operator==(const TState& a, const TState& b)
        {
            return a.settings == b.settings && SameSlots(a.slotStates, b.slotStates);
        }
    };

private:
    TState State() const;
    void Show(const TState& state);

    TSkin& skin_;
    TArtworkSettings& settings_;
    QUndoStack stack_;
    std::string fileName_;
    std::optional<std::string> savedAs_;
    std::string sourceFileName_;
    std::optional<std::string> sourceSavedAs_;
    TSkin::TSlotStates savedSources_;
};

// "myskin.bmp[*] — TITLE" once a skin file is known, for Qt's modified mark; TITLE before.
QString DocumentWindowTitle(const std::string& fileName, const QString& applicationTitle);
