/*
 * Checks that ChangeFileExtToBmp gives a chosen path the .bmp ending, replacing what follows the
 * last dot of the file name or appending where there is no dot.
 */
#include "model/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, SavedNamesEndInBmp)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // Only the last extension goes, so skin.old.png keeps its .old; a dot in a folder name is no
    // extension, and a bare trailing dot is not doubled.
    const Case cases[] = {
        {"/home/ann/skin", "/home/ann/skin.bmp"},
        {"/home/ann/skin.BMP", "/home/ann/skin.bmp"},
        {"/home/ann/skin.bmp", "/home/ann/skin.bmp"},
        {"/home/ann/skin.old.png", "/home/ann/skin.old.bmp"},
        {"/home/ann/my.skins/blue", "/home/ann/my.skins/blue.bmp"},
        {"/home/ann/skin.", "/home/ann/skin.bmp"},
        {"skin", "skin.bmp"},
#ifdef _WIN32
        {"C:\\Skins\\my.set\\blue", "C:\\Skins\\my.set\\blue.bmp"},
        {"C:\\Skins\\blue.png", "C:\\Skins\\blue.bmp"},
        {"C:\\Skins\\blue.BMP", "C:\\Skins\\blue.bmp"},
        {"C:/Skins/my.set/blue", "C:/Skins/my.set/blue.bmp"},
        {"\\\\server\\skins.v2\\blue", "\\\\server\\skins.v2\\blue.bmp"},
        {"C:blue", "C:blue.bmp"},
        {"C:.", "C:.bmp"},
#else
        // A backslash is an ordinary character of a file name here.
        {"/home/ann/my.set\\blue", "/home/ann/my.bmp"},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeFileExtToBmp(c.chosen), c.written) << c.chosen;
}

}  // namespace
