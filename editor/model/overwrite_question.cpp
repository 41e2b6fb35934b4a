#include "model/overwrite_question.h"

#include "platform/native_file.h"

#include <filesystem>
#include <system_error>

bool MayOverwrite(TDialogs& dialogs, const std::string& fileName, const TKnownFile& ownFile, const std::string& title)
{
    const std::filesystem::path path = PathFromUtf8(fileName);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    const std::string name = DisplayName(path.filename());
    // The same file by another spelling (a link, "./") is the skin's own too.
    if (!ownFile.name.empty() && std::filesystem::equivalent(path, PathFromUtf8(ownFile.name), error)) {
        // Two editors on one skin, or a paint program on its source: the other's work is not
        // written over unasked, nor by a Return out of habit after the save dialog's.
        if (!ownFile.ChangedSince())
            return true;
        return dialogs.ask(name +
                               " has been changed by another program since it was opened or saved here. Do you "
                               "want to replace it?",
                           title, {"Yes", "No"}, 1) == 0;
    }
    return dialogs.ask(name + " already exists. Do you want to replace it?", title, {"Yes", "No"}) == 0;
}
