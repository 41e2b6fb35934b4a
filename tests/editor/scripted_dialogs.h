#pragma once

#include "dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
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
    };

    // The next file dialog returns this path; nullopt cancels it.
    void choose(std::optional<std::string> path) { answers.push_back(std::move(path)); }

    bool execute(TFileDialog& dialog) override
    {
        asked.push_back({dialog.Kind, dialog.Filter, dialog.Title, dialog.FileName});
        if (answers.empty()) {
            ADD_FAILURE() << "a file dialog was shown that the script does not answer: " << dialog.Title;
            return false;
        }
        const std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return false;
        dialog.FileName = *answer;
        return true;
    }
    void messageBox(const std::string& text, const std::string& title) override { messages.push_back({text, title}); }
    void openUrl(const std::string& address) override { urls.push_back(address); }

    std::deque<std::optional<std::string>> answers;
    std::vector<Asked> asked;
    std::vector<Message> messages;
    std::vector<std::string> urls;
};
