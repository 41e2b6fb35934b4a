#include "model/overwrite_question.h"

#include "platform/native_file.h"

#include <filesystem>
#include <system_error>

bool MayOverwrite(TDialogs& dialogs, const std::string& fileName, const std::string& ownFile, const std::string& title)
{
    const std::filesystem::path path = PathFromUtf8(fileName);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    // The same file by another spelling (a link, "./") is the skin's own too.
    if (!ownFile.empty() && std::filesystem::equivalent(path, PathFromUtf8(ownFile), error))
        return true;
    const std::string name = DisplayName(path.filename());
    return dialogs.ask(name + " already exists. Do you want to replace it?", title, {"Yes", "No"}) == 0;
}
