#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The icon-theme.cache that gtk-update-icon-cache writes beside a theme's index.theme: for each
// icon name, which of the theme's folders hold it and as which kinds of file. Reading it is one
// file instead of a listing of every folder. Big-endian throughout:
//   header      u16 major version (1), u16 minor, u32 hash table offset, u32 folder list offset
//   folder list u32 count, then a u32 offset of each folder's name (NUL-ended, relative)
//   hash table  u32 bucket count, then a u32 offset of each bucket's first icon (all ones: none)
//   icon        u32 offset of the next icon in the bucket, u32 offset of its name,
//               u32 offset of its image list
//   image list  u32 count, then for each: u16 folder index, u16 kinds, u32 image data offset
// Every offset is checked against the file, and a bucket's chain is followed at most as many
// steps as the file has room for icons, so a damaged cache answers "not there" and ends.
class TIconThemeCache {
public:
    static constexpr std::uint16_t kSvg = 1 << 1;
    static constexpr std::uint16_t kPng = 1 << 2;
    // A cache above this is no theme's (Breeze's, the largest of Debian's, is a third of a MiB).
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    explicit TIconThemeCache(std::vector<std::uint8_t> bytes);

    // A version this reads, with its folder list and hash table inside the file.
    bool Valid() const { return valid_; }
    // The folders the cache covers, relative to the theme's folder.
    const std::vector<std::string>& Folders() const { return folders_; }
    // The kinds (kSvg, kPng) of the files of `name` in `folder`; 0 where it has none there. For
    // names in ASCII only, as freedesktop.org's icon names are: GTK's own writer files names with
    // other bytes where its own check of the file does not find them.
    std::uint16_t Kinds(std::string_view name, std::string_view folder) const;
    static bool Answers(std::string_view name);

    // The hash the writer files names under: h = first byte, then h = 31 h + each next byte, in
    // 32 bits.
    static std::uint32_t NameHash(std::string_view name);

private:
    bool Read16(std::size_t at, std::uint16_t& value) const;
    bool Read32(std::size_t at, std::uint32_t& value) const;
    // The NUL-ended text at `at`; false when it does not end inside the file.
    bool Text(std::size_t at, std::string_view& text) const;

    std::vector<std::uint8_t> bytes_;
    bool valid_ = false;
    std::vector<std::string> folders_;
    std::uint32_t buckets_ = 0;
    std::uint32_t bucketsAt_ = 0;
};
