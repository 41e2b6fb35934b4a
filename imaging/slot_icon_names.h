#pragma once

// Which icons of a freedesktop icon theme stand for each slot, most fitting first. Data, easy to
// change: a theme is searched for each name in turn, and the first it has is taken.

#include "skin_strip.h"

#include <array>
#include <string_view>

struct TSlotIconNames {
    int number;
    std::array<std::string_view, 4> names;  // unused places are empty
};

constexpr std::array<TSlotIconNames, kSlotCount> kSlotIconNames {{
    {0, {"document-new"}},
    {1, {"document-open", "folder-open"}},
    {2, {"bookmark-new", "emblem-favorite", "starred", "user-bookmarks"}},
    {3, {"document-properties"}},
    {4, {"document-print", "printer"}},
    {5, {"mail-send", "mail-message-new", "mail-unread"}},
    {6, {"list-add", "archive-insert", "document-new"}},
    {7, {"archive-extract", "extract-archive", "document-save-as", "go-down"}},
    {8, {"edit-delete", "user-trash"}},
    {9, {"document-preview", "zoom-original", "edit-find"}},
    {10, {"security-high", "security-medium", "dialog-password"}},
    {11, {"emblem-ok", "dialog-ok", "emblem-default", "object-select"}},
    {12, {"application-x-executable", "system-run"}},
    {13, {"document-export", "go-jump", "document-send"}},
    {14, {"system-software-install", "package-install", "system-software-update"}},
    {15, {"edit-cut"}},
    {16, {"help-contents", "help-browser", "help-about"}},
    {17, {"application-exit", "window-close", "system-log-out"}},
}};
