#pragma once

#include <cstdint>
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
// Every offset is checked against the file, and every count, name and chain is bounded by what the
// file can hold and by the limits below, so that a damaged cache answers "not there" in time that
// grows with the file, never with its square. Names are views into the file, never copies.
class TIconThemeCache {
public:
    static constexpr std::uint16_t kSvg = 1 << 1;
    static constexpr std::uint16_t kPng = 1 << 2;
    // A cache above this is no theme's (Breeze's, the largest of Debian's, is a third of a MiB).
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;
    // Breeze lists 114 folders; an image names its folder in 16 bits, so a longer list is damage.
    static constexpr std::size_t kMaxFolders = 4096;
    // A folder's name is a path inside the theme; an icon's name is that of a file, less its suffix.
    static constexpr std::size_t kMaxFolderNameBytes = 4096;
    static constexpr std::size_t kMaxIconNameBytes = 255;
    // The writer sizes its table so that a bucket holds a few icons; a chain longer than this, or
    // one that comes back to an icon it passed, is damage.
    static constexpr std::size_t kMaxChainSteps = 4096;

    explicit TIconThemeCache(std::vector<std::uint8_t> bytes);
    TIconThemeCache(TIconThemeCache&&) = default;
    TIconThemeCache& operator=(TIconThemeCache&&) = default;
    // The folder names are views into the bytes, which a copy would not carry.
    TIconThemeCache(const TIconThemeCache&) = delete;
    TIconThemeCache& operator=(const TIconThemeCache&) = delete;

    // A version this reads, with its folder list and hash table inside the file.
    bool Valid() const { return valid_; }
    // The folders the cache covers, relative to the theme's folder, as views into the cache.
    const std::vector<std::string_view>& Folders() const { return folders_; }

    // One image of an icon: the index of its folder in Folders(), and the kinds (kSvg, kPng) of
    // its files there.
    struct TImage {
        std::uint16_t folder;
        std::uint16_t kinds;
    };
    // The images of `name`, at most one a folder; none where the cache has no such icon. For names
    // in ASCII only, as freedesktop.org's icon names are: GTK's own writer files names with other
    // bytes where its own check of the file does not find them.
    std::vector<TImage> Images(std::string_view name) const;
    // The kinds of the files of `name` in `folder`; 0 where it has none there.
    std::uint16_t Kinds(std::string_view name, std::string_view folder) const;
    static bool Answers(std::string_view name);

    // The hash the writer files names under: h = first byte, then h = 31 h + each next byte, in
    // 32 bits.
    static std::uint32_t NameHash(std::string_view name);

private:
    bool Read16(std::size_t at, std::uint16_t& value) const;
    bool Read32(std::size_t at, std::uint32_t& value) const;
    // The NUL-ended text at `at`, of at most `maxBytes`; false when it does not end by then.
    bool Text(std::size_t at, std::size_t maxBytes, std::string_view& text) const;
    // Whether the NUL-ended text at `at` is `name`, looking at no more bytes than `name` has.
    bool TextIs(std::size_t at, std::string_view name) const;

    std::vector<std::uint8_t> bytes_;
    bool valid_ = false;
    std::vector<std::string_view> folders_;
    std::uint32_t buckets_ = 0;
    std::uint32_t bucketsAt_ = 0;
};
