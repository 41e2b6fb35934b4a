#pragma once

#include "model/import_plan.h"
#include "seam/dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Answers the commands' questions from a script, as a user would, and records every question.
class ScriptedDialogs final : public TDialogs {
public:
    struct Asked {
        TFileDialog::TKind kind;
        std::string filter;
        std::string title;
        std::string fileNameShown;
    };
    struct Message {
        std::string text;
        std::string title;
        std::string informative = {};
    };

    struct Question {
        std::string text;
        std::string title;
        std::vector<std::string> buttons;
        std::size_t defaultButton = 0;  // what Return presses
    };

    // The next file dialog returns this path; nullopt cancels it.
    void choose(std::optional<std::string> path) { answers.push_back(std::move(path)); }
    // The next multi-selection dialog returns these paths.
    void chooseFiles(std::vector<std::string> paths) { fileLists.push_back(std::move(paths)); }
    // The next question is answered with the button of this caption.
    void reply(std::string caption) { replies.push_back(std::move(caption)); }
    // The next artwork settings dialog is accepted with these; nullopt cancels it.
    void settle(std::optional<TArtworkSettings> settings) { settingsAnswers.push_back(settings); }

    bool execute(TFileDialog& dialog) override
    {
        if (whileShown)
            whileShown();
        asked.push_back({dialog.Kind, dialog.Filter, dialog.Title, dialog.FileName});
        if (dialog.MultiSelect && !fileLists.empty()) {
            dialog.Files = fileLists.front();
            fileLists.pop_front();
            dialog.FileName = dialog.Files.empty() ? std::string() : dialog.Files.front();
            return !dialog.Files.empty();
        }
        if (answers.empty()) {
            ADD_FAILURE() << "a file dialog was shown that the script does not answer: " << dialog.Title;
            return false;
        }
        const std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return false;
        dialog.FileName = *answer;
        dialog.Files = {*answer};
        return true;
    }
    void messageBox(const std::string& text, const std::string& title, const std::string& informative = {}) override
    {
        messages.push_back({text, title, informative});
    }
    void openUrl(const std::string& address) override { urls.push_back(address); }
    // As the window waits: until the work is done, or, as the next of `cancelAfter` says, the user
    // cancels when it has run that many milliseconds.
    bool waitFor(const std::string& text, const std::function<bool()>& done,
                 const std::function<void()>& cancel) override
    {
        waits.push_back(text);
        const int patience = cancelAfter.empty() ? 60000 : cancelAfter.front();
        if (!cancelAfter.empty())
            cancelAfter.pop_front();
        std::function<bool()> when;
        if (!cancelWhen.empty()) {
            when = cancelWhen.front();
            cancelWhen.pop_front();
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
        while (!done()) {
            if (when && when()) {
                cancel();
                return false;
            }
            if (std::chrono::steady_clock::now() > until) {
                if (patience == 60000)
                    ADD_FAILURE() << "the work did not end: " << text;
                cancel();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void inform(const std::string& text, const std::string& title) override { informed.push_back({text, title}); }
    void note(const std::string& text, const std::string& title) override { noted.push_back({text, title}); }
    void closeNotes() override { notesClosed = noted.size(); }
    void showLastingNote(const std::string& topic, const std::string& text, const std::string& title) override
    {
        lastingNotes[topic] = {text, title};
        ++lastingNotesShown;
    }
    void closeLastingNote(const std::string& topic) override { lastingNotes.erase(topic); }
    int ask(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
            std::size_t defaultButton = 0) override
    {
        questions.push_back({text, title, buttons, defaultButton});
        if (replies.empty()) {
            ADD_FAILURE() << "a question was asked that the script does not answer: " << text;
            return int(buttons.size()) - 1;
        }
        const std::string caption = replies.front();
        replies.pop_front();
        for (std::size_t index = 0; index < buttons.size(); ++index)
            if (buttons[index] == caption)
                return int(index);
        ADD_FAILURE() << "the question has no button " << caption << ": " << text;
        return int(buttons.size()) - 1;
    }
    bool chooseColor(TColor& color, const std::string& title) override
    {
        colorTitles.push_back(title);
        if (colors.empty())
            return false;
        color = colors.front();
        colors.pop_front();
        return true;
    }
    bool chooseRgba(TRgba& colour, const std::string& title) override
    {
        colorTitles.push_back(title);
        if (rgbaColours.empty())
            return false;
        colour = rgbaColours.front();
        rgbaColours.pop_front();
        return true;
    }
    bool chooseIconTheme(std::string& theme, TArtworkSettings& settings, std::string& darkTheme) override
    {
        ++themesShown;
        if (themes.empty())
            return false;
        theme = themes.front();
        themes.pop_front();
        darkTheme.clear();
        if (!darkThemes.empty()) {
            darkTheme = darkThemes.front();
            darkThemes.pop_front();
        }
        if (!themeToolbars.empty()) {
            settings.matte = themeToolbars.front();
            themeToolbars.pop_front();
        }
        return true;
    }
    // The plan is recorded, then changed by the next scripted change, if any; none accepts it.
    bool confirmImportPlan(TImportPlan& plan, const TArtworkSettings&) override
    {
        plans.push_back(plan);
        if (planChanges.empty())
            return true;
        const std::function<bool(TImportPlan&)> change = planChanges.front();
        planChanges.pop_front();
        return change(plan);
    }
    bool editArtworkSettings(TArtworkSettings& settings) override
    {
        ++settingsShown;
        if (settingsAnswers.empty() || !settingsAnswers.front()) {
            if (!settingsAnswers.empty())
                settingsAnswers.pop_front();
            return false;
        }
        settings = *settingsAnswers.front();
        settingsAnswers.pop_front();
        return true;
    }

    std::deque<std::optional<std::string>> answers;
    std::deque<std::vector<std::string>> fileLists;
    std::deque<std::string> replies;
    std::deque<std::optional<TArtworkSettings>> settingsAnswers;
    std::vector<Question> questions;
    std::vector<Message> informed;
    std::vector<Message> noted;  // the notes shown beside the window, not modal
    std::size_t notesClosed = 0;  // how many of them are closed, all shown before the last close
    std::map<std::string, Message> lastingNotes;  // the lasting notes beside the window now, by topic
    int lastingNotesShown = 0;  // how many times one was shown or its text replaced
    std::deque<TColor> colors;  // answers to colour dialogs; none left cancels
    std::deque<TRgba> rgbaColours;  // answers to colour dialogs with alpha; none left cancels
    std::vector<std::string> colorTitles;
    std::deque<std::string> themes;  // answers to the icon theme dialog; none left cancels
    std::deque<TColor> themeToolbars;  // the toolbar face chosen with each theme; none left keeps the matte
    std::deque<std::string> darkThemes;  // the dark artwork's theme with each theme; none left takes none
    int themesShown = 0;
    std::vector<TImportPlan> plans;
    std::deque<std::function<bool(TImportPlan&)>> planChanges;  // false cancels the plan
    int settingsShown = 0;
    std::vector<Asked> asked;
    std::vector<Message> messages;
    std::vector<std::string> urls;
    // Runs inside each file dialog, as the event loop of a modal dialog would.
    std::function<void()> whileShown;
    std::vector<std::string> waits;  // what each wait's progress window said
    std::deque<int> cancelAfter;  // milliseconds until the user cancels a wait, one a wait
    std::deque<std::function<bool()>> cancelWhen;  // or what the user waits to see before cancelling
};
