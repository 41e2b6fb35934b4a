#include "model/icon_theme_cache.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kMajorVersion = 1;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kIconBytes = 12;
constexpr std::size_t kImageBytes = 8;

}  // namespace

TIconThemeCache::TIconThemeCache(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes))
{
    std::uint16_t major = 0;
    std::uint32_t hashAt = 0, foldersAt = 0, folderCount = 0;
    if (bytes_.size() > kMaxBytes || !Read16(0, major) || major != kMajorVersion || !Read32(4, hashAt) ||
        !Read32(8, foldersAt) || !Read32(foldersAt, folderCount) || !Read32(hashAt, buckets_) || buckets_ == 0)
        return;
    // Both tables must fit: a count larger than the file is a damaged one.
    if (folderCount > (bytes_.size() - foldersAt - 4) / 4 || buckets_ > (bytes_.size() - hashAt - 4) / 4)
        return;
    bucketsAt_ = hashAt + 4;
    for (std::uint32_t at = 0; at < folderCount; ++at) {
        std::uint32_t nameAt = 0;
        std::string_view name;
        if (!Read32(foldersAt + 4 + 4 * std::size_t(at), nameAt) || !Text(nameAt, name))
            return;
        folders_.emplace_back(name);
    }
    valid_ = true;
}

std::uint32_t TIconThemeCache::NameHash(std::string_view name)
{
    std::uint32_t hash = 0;
    for (char c : name)
        hash = (hash << 5) - hash + std::uint8_t(c);
    return hash;
}

bool TIconThemeCache::Answers(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return std::uint8_t(c) < 0x80; });
}

std::uint16_t TIconThemeCache::Kinds(std::string_view name, std::string_view folder) const
{
    if (!valid_ || !Answers(name))
        return 0;
    std::uint32_t icon = kNone;
    if (!Read32(bucketsAt_ + 4 * std::size_t(NameHash(name) % buckets_), icon))
        return 0;
    for (std::size_t step = 0; icon != kNone && step <= bytes_.size() / kIconBytes; ++step) {
        std::uint32_t next = 0, nameAt = 0, imagesAt = 0, images = 0;
        std::string_view iconName;
        if (!Read32(icon, next) || !Read32(std::size_t(icon) + 4, nameAt) || !Read32(std::size_t(icon) + 8, imagesAt) ||
            !Text(nameAt, iconName))
            return 0;
        if (iconName == name) {
            if (!Read32(imagesAt, images) || images > (bytes_.size() - imagesAt - 4) / kImageBytes)
                return 0;
            for (std::uint32_t image = 0; image < images; ++image) {
                std::uint16_t folderIndex = 0, kinds = 0;
                const std::size_t at = std::size_t(imagesAt) + 4 + kImageBytes * image;
                if (!Read16(at, folderIndex) || !Read16(at + 2, kinds))
                    return 0;
                if (folderIndex < folders_.size() && folders_[folderIndex] == folder)
                    return kinds & (kSvg | kPng);
            }
            return 0;
        }
        icon = next;
    }
    return 0;
}

bool TIconThemeCache::Read16(std::size_t at, std::uint16_t& value) const
{
    if (at > bytes_.size() || bytes_.size() - at < 2)
        return false;
    value = std::uint16_t(bytes_[at] << 8 | bytes_[at + 1]);
    return true;
}

bool TIconThemeCache::Read32(std::size_t at, std::uint32_t& value) const
{
    if (at > bytes_.size() || bytes_.size() - at < 4)
        return false;
    value = std::uint32_t(bytes_[at]) << 24 | std::uint32_t(bytes_[at + 1]) << 16 | std::uint32_t(bytes_[at + 2]) << 8 |
        std::uint32_t(bytes_[at + 3]);
    return true;
}

bool TIconThemeCache::Text(std::size_t at, std::string_view& text) const
{
    if (at >= bytes_.size())
        return false;
    const void* end = std::memchr(bytes_.data() + at, 0, bytes_.size() - at);
    if (!end)
        return false;
    text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + at),
                            std::size_t(static_cast<const std::uint8_t*>(end) - (bytes_.data() + at)));
    return true;
}
