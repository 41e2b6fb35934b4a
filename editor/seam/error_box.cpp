/*
 * Turns exceptions into error box wording and shows it through TDialogs. File errors are told
 * apart by their dynamic type and get extra lines beneath the message; others show their message
 * alone.
 */
#include "seam/error_box.h"

#include "app_info.h"
#include "seam/file_error.h"

#include <cctype>

std::string ErrorBoxText(const std::string& message)
{
    // Compared as unsigned, the last byte of a non-ASCII UTF-8 letter is above "." and gets a full
    // stop; as a signed char it would be negative and get none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

std::string FileProblemText(const std::string& fileName, const std::string& detail)
{
    std::string text = "File: " + fileName;
    if (!detail.empty()) {
        std::string sentence = detail;
        sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
        text += "\n" + ErrorBoxText(sentence);
    }
    return text;
}

void ShowException(TDialogs& dialogs, const std::exception& error)
{
    if (const auto* problem = dynamic_cast<const EFileProblem*>(&error)) {
        const std::string advice = problem->Advice().empty() ? std::string() : "\n" + problem->Advice();
        dialogs.messageBox(ErrorBoxText(problem->Text()), kApplicationTitle,
                           FileProblemText(problem->FileName(), problem->Detail()) + advice);
        return;
    }
    dialogs.messageBox(ErrorBoxText(error.what()), kApplicationTitle);
}

void ShowUnknownException(TDialogs& dialogs)
{
    dialogs.messageBox(ErrorBoxText("An unexpected error occurred"), kApplicationTitle);
}
