#pragma once

#include "artwork_icon.h"
#include "model/known_file.h"
#include "skin.h"

#include <QUndoStack>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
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
    // A step made of many changes, as a stroke of the pencil from press to release: whatever
    // changes between the two, commands tracked meanwhile included, becomes one step named `text`.
    void BeginStep();
    void EndStep(const QString& text);
    bool InStep() const { return open_.has_value(); }
    // A change beside the slots that belongs to the step under way, as a flatten shows the
    // preview on the face it is for: Undo calls `undo` once the slots are back, Redo `redo`. It
    // goes with a step that changed nothing, which is no step.
    void Accompany(std::function<void()> undo, std::function<void()> redo);
    using TAccompanying = std::vector<std::pair<std::function<void()>, std::function<void()>>>;
    // Called by a command when the skin now matches `fileName` on disk: the state it leaves is clean.
    // This and the calls below for the files read or written take each file's identity as it is
    // now, which a later save onto it is told from.
    void Saved(const std::string& fileName);
    // Called by a command that wrote something other than the skin over `fileName`, as an icon
    // export: where that was the skin's own file, no file holds the skin as it is any more.
    void Overwritten(const std::string& fileName);
    // Called by a command that loaded the skin from `fileName`: clean as Saved leaves it, and no
    // skin source file stands behind it any more, since the slots are that file's flat pixels; a
    // Save Source would otherwise write them over the artwork's alpha without a question.
    void Loaded(const std::string& fileName);
    // Called by a command that opened the skin source `fileName`: the sources match it, and the
    // skin is that file's alone, since the BMP skin known before holds other icons.
    void SourceOpened(const std::string& fileName);
    // Called by a command when the sources now match the skin source `fileName` on disk.
    void SourceSaved(const std::string& fileName);
    // The files a skin given back after a crash knew, whose changes since are not saved.
    void Recovered(const std::string& fileName, const std::string& sourceFileName);

    bool Modified() const { return !stack_.isClean(); }
    // Whether some slot's artwork has soft edges that no skin source on disk keeps.
    bool AlphaUnsaved() const;
    // Whether some slot has dark artwork of its own that no skin source on disk keeps: the BMP skin
    // holds only the light icons.
    bool DarkArtworkUnsaved() const;
    // Whether the sources differ from those of the skin source file last opened or saved.
    bool SourceModified() const;
    // Whether the BMP skin is a file the user keeps: one was loaded or saved, or no skin source
    // file stands in for it. A skin made from a source file alone is kept as that file.
    bool KeepsBmp() const { return !fileName_.empty() || sourceFileName_.empty(); }
    // Whether the files the title names are behind the skin: the BMP skin, where it is kept, or
    // the skin source file.
    bool UnsavedChanges() const { return (KeepsBmp() && Modified()) || (!sourceFileName_.empty() && SourceModified()); }
    // The skin file last loaded or saved, UTF-8 and absolute, however it was named; empty before
    // either.
    const std::string& FileName() const { return fileName_; }
    // The skin file with its identity as this window last read or wrote it.
    TKnownFile File() const { return Known(fileName_); }
    // The skin source last opened or saved, absolute as FileName; empty before either.
    const std::string& SourceFileName() const { return sourceFileName_; }
    TKnownFile SourceFile() const { return Known(sourceFileName_); }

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
    // The files the document knows, as a step may give them back.
    struct TFiles {
        std::string fileName, sourceFileName;
        TSkin::TSlotStates savedSources;
    };

    // Undo and Redo of a step that opened a file give back the files known before and after it.
    void Opened(TFiles opened);
    void ShowFiles(const TFiles& files);
    // `fileName` as kept, with the identity of the file it names now, just read or written.
    std::string Seen(const std::string& fileName);
    TKnownFile Known(const std::string& fileName) const;
    TState State() const;
    void Show(const TState& state);

    TSkin& skin_;
    TArtworkSettings& settings_;
    std::string fileName_;
    std::optional<std::string> savedAs_;
    std::string sourceFileName_;
    std::optional<std::string> sourceSavedAs_;
    // Each file's identity as this window last read or wrote it, by name. Outside the steps: Undo
    // and Redo give back which files are the skin's, while what is on disk is as last seen.
    std::map<std::string, std::optional<TFileIdentity>> identities_;
    // The files a command that opened one leaves the document with, once its step ends.
    std::optional<TFiles> openedFiles_;
    TSkin::TSlotStates savedSources_;
    // The state before the step under way, what accompanies it, and how many have begun it.
    std::optional<TState> open_;
    TAccompanying accompanying_;
    int depth_ = 0;
    // Last, so that it goes first: its clearing on the way out tells the clean state's watchers,
    // who read the rest.
    QUndoStack stack_;
};

// "myskin.bmp[*] — TITLE" once a skin file is known, for Qt's modified mark, "myskin.png[*] — TITLE"
// for a skin source file alone, "myskin.bmp (source myskin.png)[*] — TITLE" with both; TITLE
// before either.
QString DocumentWindowTitle(const std::string& fileName, const std::string& sourceFileName,
                            const QString& applicationTitle);
