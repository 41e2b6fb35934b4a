// The file behaviour that only Windows has: wide names, share modes, the replace call, attributes
// and the system's own reason texts.
#include "bitmap.h"
#include "errors.h"
#include "platform/byte_source.h"
#include "platform/native_file.h"

#include "files.h"
#include "pictures.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Shares reading, writing and deleting, so that a sharing violation comes from the way the other
// handle was opened, not from this one.
HANDLE OpenShared(const std::filesystem::path& file, DWORD access)
{
    return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Counts files and folders directly inside `folder`, without descending; the `{}` is the end
// iterator.
std::size_t EntryCount(const std::filesystem::path& folder)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(WindowsFiles, UnicodeFolderNamesLoadAndSave)
{
    TempDir dir;
    const std::string folderName = "Skins \u2013 \u00dcn\u00efcode";
    const std::filesystem::path folder = dir.path() / PathFromUtf8(folderName);
    // Checked before anything is saved: a name converted wrongly would be wrong in the same way
    // for saving and loading, and the round trip below would still pass.
    ASSERT_EQ(folder.filename().wstring(), L"Skins \u2013 \u00dcn\u00efcode");
    std::filesystem::create_directory(folder);

    const TBitmap picture = Filled(clFuchsia, 64, 32);
    picture.SaveToFile(folder / "sk\u00efn.bmp");
    TBitmap loaded;
    loaded.LoadFromFile(folder / "sk\u00efn.bmp");
    EXPECT_EQ(Pixels(loaded), Pixels(picture));

    // Messages carry the name as UTF-8, as the rest of the program holds it.
    const std::filesystem::path missing = folder / "missing.bmp";
    try {
        // Has to throw; if it returns, the next line records the failure.
        loaded.LoadFromFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const EFOpenError& error) {
        EXPECT_NE(std::string(error.what()).find(folderName), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + DisplayName(missing) + "\". " + Reason(kNoSuchFile));
    }
}

TEST(WindowsFiles, AFileBeingReadMayBeReadNotWritten)
{
    TempDir dir;
    const auto file = dir / "skin.bmp";
    Filled(RGB(255, 0, 0), 32, 32).SaveToFile(file);
    // Has to stay alive across both opens below, as they probe what it lets others do with the
    // file.
    TFileSource reading(file);

    const HANDLE reader = OpenShared(file, GENERIC_READ);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "another reader was kept out";
    CloseHandle(reader);
    const HANDLE writer = OpenShared(file, GENERIC_WRITE);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "a writer was let in";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}

TEST(WindowsFiles, SavingReplacesTheFileAndKeepsItsAttributes)
{
    TempDir dir;
    const auto file = dir / "skin.bmp";
    // Three bytes are no bitmap, so the load further down can succeed only if the save replaced
    // them.
    WriteBytes(file, {1, 2, 3});
    // Windows sets the archive attribute on newly made files by itself, so the hidden one is the
    // real proof that attributes were carried over.
    constexpr DWORD kMarked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), kMarked));

    const TBitmap picture = Filled(RGB(0, 255, 0), 32, 32);
    picture.SaveToFile(file);
    TBitmap loaded;
    loaded.LoadFromFile(file);
    EXPECT_EQ(Pixels(loaded), Pixels(picture));
    // Masked, so that other attributes the system may set do not matter.
    EXPECT_EQ(GetFileAttributesW(file.c_str()) & kMarked, kMarked);
    EXPECT_EQ(EntryCount(dir.path()), 1u) << "a temporary file was left";
}

TEST(WindowsFiles, FailedSavesGiveTheSystemsReasonAndKeepTheFile)
{
    struct Case {
        const char* what;
        int reason;
    };
    // Each round gets a fresh folder and file, so one kind of refusal cannot affect the next.
    for (const Case& c :
         {Case {"read-only", ERROR_ACCESS_DENIED}, Case {"held by a reader", ERROR_SHARING_VIOLATION}}) {
        TempDir dir;
        const auto file = dir / "skin.bmp";
        WriteBytes(file, {1, 2, 3});
        // The expected reason also picks the obstacle: a read-only attribute for access denied, or
        // a handle that shares reading alone for a sharing violation. In the first case the holder
        // stays invalid and is not closed later.
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (c.reason == ERROR_ACCESS_DENIED)
            ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
        else
            holder = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);

        try {
            Filled(RGB(0, 255, 0), 32, 32).SaveToFile(file);
            ADD_FAILURE() << c.what << ": saved";
        } catch (const EFCreateError& error) {
            // The whole message is compared, so the system's reason has to belong to this obstacle
            // and not to some later step of the save.
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create file \"" + DisplayName(file) + "\". " + Reason(c.reason))
                << c.what;
        }
        // Both obstacles go before `dir` is destroyed: an open handle or a read-only file can keep
        // Windows from deleting it, and TempDir would ignore that and leave the folder behind.
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The old bytes must survive: a save that emptied the file before failing would show here.
        EXPECT_EQ(ReadBytes(file), (std::vector<std::uint8_t> {1, 2, 3})) << c.what;
        EXPECT_EQ(EntryCount(dir.path()), 1u) << c.what << ": a temporary file was left";
    }
}

TEST(WindowsFiles, TheSystemsDeviceNamesAreDevices)
{
    TempDir dir;
    WriteBytes(dir / "skin.bmp", {1});
    struct Case {
        std::filesystem::path name;
        bool device;
    };
    for (const Case& c :
         {Case {L"NUL", true}, Case {L"nul", true}, Case {L"NUL.bmp", true}, Case {L"C:\\con.bmp", true},
          Case {dir.path() / L"Aux.png", true}, Case {L"prn", true}, Case {L"COM1", true}, Case {L"lpt9.bmp", true},
          Case {L"\\\\.\\NUL", true}, Case {L"\\\\.\\pipe\\skins", true}, Case {L"null.bmp", false},
          Case {L"console.bmp", false}, Case {L"COM10", false}, Case {dir.path() / L"nul" / L"a.bmp", false},
          Case {L"\\\\?\\" + (dir.path() / L"nul").wstring(), false},
          Case {L"\\\\.\\" + (dir.path() / L"skin.bmp").wstring(), false}, Case {dir.path() / L"skin.bmp", false},
          Case {dir.path(), false}})
        EXPECT_EQ(IsDeviceOrPipe(c.name), c.device) << DisplayName(c.name);
}

TEST(WindowsFiles, ASaveToADeviceNameIsWrittenToTheDevice)
{
    TempDir dir;
    // Two bare names and two inside the test's folder; the latter would show up there if they were
    // taken for ordinary files.
    for (const std::filesystem::path& name :
         {std::filesystem::path(L"NUL"), std::filesystem::path(L"nul"), dir.path() / L"NUL.bmp", dir.path() / L"Nul"}) {
        EXPECT_NO_THROW(Filled(RGB(0, 255, 0), 32, 32).SaveToFile(name)) << DisplayName(name);
        // Expecting zero also catches a temporary file left beside the name.
        EXPECT_EQ(EntryCount(dir.path()), 0u) << DisplayName(name) << ": a file was made";
    }
}

TEST(WindowsFiles, ReasonsAreTheSystemsOwnText)
{
    for (const int code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}) {
        const std::string text = Reason(code);
        EXPECT_FALSE(text.empty()) << code;
        // Windows ends its message texts with a carriage return and line feed, which must be gone
        // before a reason is put into a sentence.
        EXPECT_NE(text.back(), '\n') << code;
        EXPECT_NE(text.back(), '\r') << code;
        EXPECT_EQ(text.find("System error"), std::string::npos) << code << ": " << text;
    }
    // One fixed text for every code would pass the loop above, but not this.
    EXPECT_NE(Reason(ERROR_FILE_NOT_FOUND), Reason(ERROR_ACCESS_DENIED));
}

}  // namespace
