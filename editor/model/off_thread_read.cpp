/*
 * Words the progress text for ReadOffThread and, once the user cancels, wakes readers of each
 * listed pipe.
 */
#include "model/off_thread_read.h"

#include "platform/native_file.h"

std::string ReadingText(const std::string& fileName)
{
    return "Reading " + DisplayName(PathFromUtf8(fileName).filename()) + "\xE2\x80\xA6";
}

void WakeReadsWaitingForPipes(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        WakeReaderOfPipe(PathFromUtf8(file));
}
