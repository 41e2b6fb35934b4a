#pragma once

#include "artwork_icon.h"

#include <functional>
#include <string>
#include <vector>

// How long work off the GUI thread runs before its progress window shows.
inline constexpr int kProgressDelayMs = 500;

struct TImportPlan;

// What a file dialog remembers between uses, as the commands set and read it. Filter is pairs of a
// description and a pattern, all parts joined by vertical bars ("Bitmap Images|*.bmp").
struct TFileDialog {
    enum class TKind { Open, Save };

    explicit TFileDialog(TKind kind) : Kind(kind) { }

    TKind Kind;
    std::string Filter;
    std::string Title;
    std::string FileName;  // the full path chosen last, UTF-8
    // An open dialog that lets several files be chosen puts them all in Files, FileName the first.
    bool MultiSelect = false;
    std::vector<std::string> Files;
};

// Everything a command may ask of the user or the desktop. The window owns the real one; tests
// answer from a script.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Modal; true with the chosen path in dialog.FileName, false when cancelled.
    virtual bool execute(TFileDialog& dialog) = 0;
    // Modal, with the error icon and one OK button; `informative`, where given, beneath the text.
    virtual void messageBox(const std::string& text, const std::string& title, const std::string& informative = {}) = 0;
    // Modal, with the information icon and one OK button.
    virtual void inform(const std::string& text, const std::string& title) = 0;
    // Not modal: a note with the warning icon that stays beside the window until closed, for what
    // the user should know of a command that did its work.
    virtual void note(const std::string& text, const std::string& title) = 0;
    // Closes the notes still beside the window. Each is about the skin it came with, so whatever
    // puts another skin in that one's place (Load, Clear, Open Source, a theme) closes them.
    virtual void closeNotes() = 0;
    // Not modal, as a note, for a state that lasts rather than a command (a folder that cannot be
    // written): one at a time under each `topic`, whose text a new one replaces, until
    // closeLastingNote or the user closes it. closeNotes leaves it, as it is not about the skin.
    virtual void showLastingNote(const std::string& topic, const std::string& text, const std::string& title) = 0;
    virtual void closeLastingNote(const std::string& topic) = 0;
    // Modal, with the question icon and a button for each caption; returns the index of the one
    // pressed. The last caption is what closing the box or Escape means; Return presses the one of
    // index `defaultButton`.
    virtual int ask(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
                    std::size_t defaultButton = 0) = 0;
    // Modal; true with the colour chosen in `color`, which it starts from, false when cancelled.
    virtual bool chooseColor(TColor& color, const std::string& title) = 0;
    // Modal, with an alpha channel; true with the colour chosen in `colour`, which it starts from,
    // false when cancelled.
    virtual bool chooseRgba(TRgba& colour, const std::string& title) = 0;
    // Modal; true with the icon theme chosen (by its folder name) in `theme` and the toolbar it is
    // for as the matte of `settings`, false when cancelled. The dialog previews each theme's skin
    // on the toolbar chosen, flattened with `settings`. `darkTheme` is the theme the dark artwork
    // is taken from (the theme's dark sibling, where the user keeps it), empty for none.
    virtual bool chooseIconTheme(std::string& theme, TArtworkSettings& settings, std::string& darkTheme) = 0;
    // Modal; true with the user's choice in `settings`, false when cancelled.
    virtual bool editArtworkSettings(TArtworkSettings& settings) = 0;
    // Modal: the import plan as a table (each file's icon, flattened with `settings`, its slot and
    // its fit), which the user may change; true to import as it then stands, false when cancelled.
    virtual bool confirmImportPlan(TImportPlan& plan, const TArtworkSettings& settings) = 0;
    // The shell's "open" on a web address; the outcome is not looked at.
    virtual void openUrl(const std::string& address) = 0;
    // Waits until `done` says so, for work that runs off the GUI thread, with the window drawn
    // and taking no input meanwhile; after kProgressDelayMs a small progress window saying `text`
    // offers Cancel (Escape too), which calls `cancel` and ends the wait. True when `done` said so,
    // false when the user cancelled.
    virtual bool waitFor(const std::string& text, const std::function<bool()>& done,
                         const std::function<void()>& cancel) = 0;
};
