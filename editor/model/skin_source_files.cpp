/*
 * Carries the slots' artwork, with its alpha and its settings, between the skin and a PNG skin
 * source. Opening goes from the dialog through OpenFile, while Save and SaveAs both end in Write.
 * The document is told of a file only after it has been read or written in full, so its record of
 * the source never runs ahead of the disk. Cancelling or refusing a question returns false before
 * anything changes.
 */
#include "model/skin_source_files.h"

#include "formats/skin_source_file.h"
#include "model/file_names.h"
#include "model/off_thread_read.h"
#include "model/overwrite_question.h"
#include "model/window_saves.h"
#include "platform/safe_file.h"
#include "seam/file_error.h"

namespace {

const char* const kSourceFilter = "Skin Sources (RGBA PNG)|*.png";

}  // namespace

TSkinSourceFiles::TSkinSourceFiles(TSkin& skin, TArtworkSettings& settings, TSkinDocument& document, TDialogs& dialogs)
    : skin_(skin), settings_(settings), document_(document), dialogs_(dialogs)
{
    OpenDialog.Title = kOpenSourceTitle;
    OpenDialog.Filter = kSourceFilter;
    SaveDialog.Title = kSaveSourceTitle;
    SaveDialog.Filter = kSourceFilter;
}

bool TSkinSourceFiles::Open()
{
    if (!dialogs_.execute(OpenDialog))
        return false;
    return OpenFile(OpenDialog.FileName);
}

bool TSkinSourceFiles::OpenFile(const std::string& fileName)
{
    OpenDialog.FileName = fileName;
    // The reader holds its own copy of the name and touches neither skin nor settings; both change
    // only after a whole source has come back.
    std::optional<TSkinSourceFile> read =
        ReadOffThread<TSkinSourceFile>(dialogs_, {fileName}, [fileName](const TCancelFlag&) {
            return NamingFile(fileName, [&] { return ReadSkinSource(PathFromUtf8(fileName)); });
        });
    if (!read)
        return false;
    TSkinSourceFile& file = *read;
    // Settled before SetSources, which is handed these settings along with the light artwork.
    settings_ = file.kept.Or(settings_);
    skin_.SetSources(std::move(file.sources), settings_, std::move(file.darkSources));
    dialogs_.closeNotes();
    document_.SourceOpened(fileName);
    return true;
}

bool TSkinSourceFiles::Save()
{
    if (document_.SourceFileName().empty())
        return SaveAs();
    // Its own file: no dialog, whose folder a desktop's native one may choose for itself; but a
    // question where another program has written it since.
    const std::string fileName = document_.SourceFileName();
    if (!MayOverwrite(dialogs_, fileName, document_.SourceFile(), kSaveSourceTitle))
        return false;
    Write(fileName);
    return true;
}

bool TSkinSourceFiles::SaveAs()
{
    // The source's own file once it has one; else beside the skin, named as it is.
    if (!document_.SourceFileName().empty())
        SaveDialog.FileName = document_.SourceFileName();
    else if (!document_.FileName().empty())
        SaveDialog.FileName = ChangeFileExt(document_.FileName(), ".png");
    if (!dialogs_.execute(SaveDialog))
        return false;
    // The question below has to be about the name really written: with "art.bmp" chosen, that is
    // "art.png".
    const std::string fileName = ChangeFileExt(SaveDialog.FileName, ".png");
    if (!MayOverwrite(dialogs_, fileName, document_.SourceFile(), kSaveSourceTitle))
        return false;
    Write(fileName);
    return true;
}

void TSkinSourceFiles::Write(const std::string& fileName)
{
    WriteFileSafely(PathFromUtf8(fileName), EncodeSkinSource(skin_.Sources(), settings_, skin_.DarkSources()),
                    kWindowPipeWithoutReader);
    // Reached only when encoding and writing raised nothing; otherwise the document keeps the
    // source it knew.
    document_.SourceSaved(fileName);
}
