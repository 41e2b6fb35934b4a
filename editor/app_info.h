#pragma once

// The program's names, shown in the title bar, the task bar and the error box.
inline constexpr const char* kApplicationTitle = "Tovrin Skin Builder v2.0";
inline constexpr const char* kApplicationName = "tovrin-skin-builder";
inline constexpr const char* kApplicationVersion = TOVRIN_VERSION;
inline constexpr const char* kDesktopFileName = "com.tovrin.SkinBuilder";
inline constexpr const char* kHomePage = "https://www.tovrin.com/";
inline constexpr const char* kCreditLine = "Made by Tovrin \xE2\x80\x94 www.tovrin.com";
