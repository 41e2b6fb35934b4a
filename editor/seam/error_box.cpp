#include "seam/error_box.h"

#include "app_info.h"

std::string ErrorBoxText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

void ShowException(TDialogs& dialogs, const std::exception& error)
{
    dialogs.messageBox(ErrorBoxText(error.what()), kApplicationTitle);
}

void ShowUnknownException(TDialogs& dialogs)
{
    dialogs.messageBox(ErrorBoxText("An unexpected error occurred"), kApplicationTitle);
}
