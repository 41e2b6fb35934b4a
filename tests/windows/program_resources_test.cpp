// What Windows shows of the programs: version, descriptions, icon, and the manifest it obeys.
#include "platform/native_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Looks in the string table for language 0409 (US English) and code page 04B0 (1200, Unicode). The
// pointer that comes back lies inside `info`, so the text is copied out. A name that is not there
// gives an empty string, which then fails the caller's comparison.
std::wstring StringValue(const std::vector<char>& info, const wchar_t* name)
{
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return L"";
    return std::wstring(text);
}

TEST(ProgramResources, VersionIconAndManifest)
{
    const std::filesystem::path program = PathFromUtf8(TOVRIN_SKIN_EXE);
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half packs two 16-bit numbers, the more significant in the high word: 2 << 16 is
    // 0x00020000, so 2.0, and the LS half of 0 adds .0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(2) << 16);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, DWORD(2) << 16);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(StringValue(info, L"FileVersion"), L"2.0.0.0");
    EXPECT_EQ(StringValue(info, L"ProductVersion"), L"2.0.0.0");
    EXPECT_EQ(StringValue(info, L"LegalCopyright"),
              L"Copyright (c) 2026 The Tovrin Skin Builder authors. MIT licence.");
    EXPECT_EQ(StringValue(info, L"ProductName"), L"Tovrin Skin Builder");
    EXPECT_EQ(StringValue(info, L"FileDescription"), L"Tovrin Skin Builder command-line tool");
    EXPECT_EQ(StringValue(info, L"OriginalFilename"), L"tovrin-skin.exe");

    // Mapped as data: none of the program's code runs, yet the resource functions accept the
    // handle.
    const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Plain numbers, since the RT_ macros expand to pointers whose character width follows
    // UNICODE, while the calls here are the wide ones.
    constexpr int kGroupIcon = 14;  // RT_GROUP_ICON
    constexpr int kManifest = 24;  // RT_MANIFEST
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(kGroupIcon)), nullptr)
        << "no application icon";
    const HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(kManifest));
    ASSERT_NE(manifest, nullptr) << "no manifest";
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    // Resource data need not end in a zero, so the length comes from SizeofResource. The copy also
    // outlives FreeLibrary.
    const std::string xml(text, SizeofResource(module, manifest));
    for (const char* part :
         {"level=\"asInvoker\"", "PerMonitorV2", "Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    FreeLibrary(module);
}

}  // namespace
