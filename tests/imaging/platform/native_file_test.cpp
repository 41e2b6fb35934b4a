/*
 * Checks that a folder's listing gives the names of the plain files directly in it, as UTF-8, and
 * is empty when the path is missing or not a folder.
 */
#include "platform/native_file.h"

#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(NativeFile, AFoldersListingHoldsItsFilesAndNothingElse)
{
    TempDir dir;
    WriteBytes(dir / "a.png", {1});
    WriteBytes(dir.path() / PathFromUtf8("gr\xC3\xBCn.svg"), {2});
    // Named like a picture, so it can be left out by its kind alone.
    std::filesystem::create_directories(dir / "folder.png");
    std::vector<std::string> names = RegularFileNames(dir.path());
    // Folders list their entries in no fixed order.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"a.png", "gr\xC3\xBCn.svg"};
    EXPECT_EQ(names, expected) << "UTF-8 names, no folders, no . or ..";
    EXPECT_TRUE(RegularFileNames(dir / "missing").empty());
    EXPECT_TRUE(RegularFileNames(dir / "a.png").empty()) << "a file is no folder";
}
