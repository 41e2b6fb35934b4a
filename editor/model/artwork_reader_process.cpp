/*
 * Finds the reader program and has it read a file. The folder named through SetArtworkReaderFolder
 * is shared by the whole program and replaces the usual search, so it must be set before the first
 * read that should use it.
 */
#include "model/artwork_reader_process.h"

#include "formats/reader_process.h"
#include "platform/native_file.h"
#include "seam/qt_conversions.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

QString& ReaderFolder()
{
    // Made at the first call, so it is ready even for code that runs during static initialisation.
    static QString folder;
    return folder;
}

}  // namespace

void SetArtworkReaderFolder(const QString& folder)
{
    ReaderFolder() = folder;
}

QString ArtworkReaderProgram()
{
    // A folder once set is the only place searched; a reader missing there gives an empty name.
    if (!ReaderFolder().isEmpty())
        return QStandardPaths::findExecutable(kArtworkReaderName, {ReaderFolder()});
    // Beside the program, as in the build and on Windows, or in the installed helpers' folder.
    const QString here = QCoreApplication::applicationDirPath();
    return QStandardPaths::findExecutable(kArtworkReaderName, {here, here + "/../libexec/tovrin-skin-builder"});
}

TRgbaPicture ReadInReaderProcess(const std::string& fileName, const std::string& kind, int iconSize, int seconds)
{
    const QString program = ArtworkReaderProgram();
    // A reader that was not found goes on as an empty path.
    return ReadInReaderProcess(program.isEmpty() ? std::filesystem::path() : PathFromUtf8(FileNameFromQt(program)),
                               fileName, kind, iconSize, seconds);
}
