/*
 * Looks up icon names in a theme cache held as raw bytes: a hash table whose buckets start chains
 * of records. The constructor checks the header and both tables and sets valid_ last; Images then
 * walks one chain and returns folder numbers with kinds, from which Kinds picks a folder. Offsets
 * from the file are followed only through Read16, Read32, Text and TextIs, which check bounds, so
 * damage ends in a short or empty answer. The folder names are views into bytes_, which must
 * therefore not change afterwards.
 */
#include "model/icon_theme_cache.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kMajorVersion = 1;
// Ends a chain, and stands in a bucket that has none.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
// Three 32-bit offsets: the next record, the name and the image list.
constexpr std::size_t kIconBytes = 12;
constexpr std::size_t kImageBytes = 8;

}  // namespace

TIconThemeCache::TIconThemeCache(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes))
{
    std::uint16_t major = 0;
    std::uint32_t hashAt = 0, foldersAt = 0, folderCount = 0;
    // The order matters, since each offset is read before it is followed. Reading both counts also
    // proves that four bytes lie at each offset, so the subtractions below cannot wrap. No buckets
    // would mean a division by zero in Images.
    if (bytes_.size() > kMaxBytes || !Read16(0, major) || major != kMajorVersion || !Read32(4, hashAt) ||
        !Read32(8, foldersAt) || !Read32(foldersAt, folderCount) || !Read32(hashAt, buckets_) || buckets_ == 0)
        return;
    // Both tables must fit: a count larger than the file is a damaged one.
    if (folderCount > kMaxFolders || folderCount > (bytes_.size() - foldersAt - 4) / 4 ||
        buckets_ > (bytes_.size() - hashAt - 4) / 4)
        return;
    bucketsAt_ = hashAt + 4;
    folders_.reserve(folderCount);
    for (std::uint32_t at = 0; at < folderCount; ++at) {
        std::uint32_t nameAt = 0;
        std::string_view name;
        if (!Read32(foldersAt + 4 + 4 * std::size_t(at), nameAt) || !Text(nameAt, kMaxFolderNameBytes, name)) {
            // Images name folders by number, so leaving out one bad name would shift those after
            // it; the whole cache is given up instead.
            folders_.clear();
            return;
        }
        folders_.push_back(name);
    }
    valid_ = true;
}

std::uint32_t TIconThemeCache::NameHash(std::string_view name)
{
    std::uint32_t hash = 0;
    // The shift and subtraction multiply by 31, wrapping at 32 bits: "ab" gives 97 * 31 + 98 =
    // 3105.
    for (char c : name)
        hash = (hash << 5) - hash + std::uint8_t(c);
    return hash;
}

bool TIconThemeCache::Answers(std::string_view name)
{
    // Below 0x80 a byte has the same value as a signed or an unsigned char, so the hash comes out
    // alike whichever the cache was written with.
    return name.size() <= kMaxIconNameBytes &&
        std::all_of(name.begin(), name.end(), [](char c) { return std::uint8_t(c) < 0x80; });
}

std::vector<TIconThemeCache::TImage> TIconThemeCache::Images(std::string_view name) const
{
    std::vector<TImage> found;
    if (!valid_ || !Answers(name))
        return found;
    std::uint32_t icon = kNone;
    if (!Read32(bucketsAt_ + 4 * std::size_t(NameHash(name) % buckets_), icon))
        return found;
    // Brent's way of finding a loop: a marker left every power of two steps, which the walk meets
    // again only if the chain comes round. No memory grows with the chain.
    std::uint32_t marker = icon;
    // The marker moves after 1, 2, 4… steps. In a chain A, B, A it moves to B after the first
    // step, and the third step meets it there.
    std::size_t power = 1, sinceMarker = 0;
    // Records that do not overlap cannot outnumber the file's size over 12, so 1200 bytes give a
    // limit of 100.
    const std::size_t maxSteps = std::min(kMaxChainSteps, bytes_.size() / kIconBytes);
    for (std::size_t step = 0; icon != kNone && step <= maxSteps; ++step) {
        std::uint32_t next = 0, nameAt = 0, imagesAt = 0, images = 0;
        if (!Read32(icon, next) || !Read32(std::size_t(icon) + 4, nameAt) || !Read32(std::size_t(icon) + 8, imagesAt))
            return found;
        // Different names can share a bucket, so the text decides, not the hash.
        if (TextIs(nameAt, name)) {
            // An icon is in each folder once, so a list longer than the folders is damage.
            if (!Read32(imagesAt, images) || images > folders_.size() ||
                images > (bytes_.size() - imagesAt - 4) / kImageBytes)
                return found;
            for (std::uint32_t image = 0; image < images; ++image) {
                TImage read {};
                const std::size_t at = std::size_t(imagesAt) + 4 + kImageBytes * image;
                if (!Read16(at, read.folder) || !Read16(at + 2, read.kinds))
                    return {};
                // Other flag bits are dropped; an image left with neither kind is still listed,
                // with 0.
                read.kinds &= kSvg | kPng;
                // This check lets Kinds index folders_ without one of its own.
                if (read.folder < folders_.size())
                    found.push_back(read);
            }
            return found;
        }
        icon = next;
        if (icon == marker)
            return found;
        if (++sinceMarker == power) {
            marker = icon;
            power *= 2;
            sinceMarker = 0;
        }
    }
    return found;
}

std::uint16_t TIconThemeCache::Kinds(std::string_view name, std::string_view folder) const
{
    for (const TImage& image : Images(name))
        if (folders_[image.folder] == folder)
            return image.kinds;
    // 0 also answers for a cache that is not valid and a name Answers turns down.
    return 0;
}

bool TIconThemeCache::Read16(std::size_t at, std::uint16_t& value) const
{
    // The offset is compared first, so that the subtraction cannot wrap; adding to a huge offset
    // could.
    if (at > bytes_.size() || bytes_.size() - at < 2)
        return false;
    // The high byte comes first: 1, 2 reads as 258.
    value = std::uint16_t(bytes_[at] << 8 | bytes_[at + 1]);
    return true;
}

bool TIconThemeCache::Read32(std::size_t at, std::uint32_t& value) const
{
    if (at > bytes_.size() || bytes_.size() - at < 4)
        return false;
    // Widened before the shift, since a byte of 0x80 or more moved up 24 places would not fit an
    // int.
    value = std::uint32_t(bytes_[at]) << 24 | std::uint32_t(bytes_[at + 1]) << 16 | std::uint32_t(bytes_[at + 2]) << 8 |
        std::uint32_t(bytes_[at + 3]);
    return true;
}

bool TIconThemeCache::Text(std::size_t at, std::size_t maxBytes, std::string_view& text) const
{
    if (at >= bytes_.size())
        return false;
    // One byte more than the limit, so that a text of exactly maxBytes still has its closing zero
    // found.
    const std::size_t room = std::min(bytes_.size() - at, maxBytes + 1);
    const void* end = std::memchr(bytes_.data() + at, 0, room);
    if (!end)
        return false;
    text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + at),
                            std::size_t(static_cast<const std::uint8_t*>(end) - (bytes_.data() + at)));
    return true;
}

// The byte after the name must exist and be zero, so "edit" does not match a stored "edit-copy".
bool TIconThemeCache::TextIs(std::size_t at, std::string_view name) const
{
    // An empty view may hold no pointer at all, which memcmp may not be given.
    return at < bytes_.size() && bytes_.size() - at > name.size() && bytes_[at + name.size()] == 0 &&
        (name.empty() || std::memcmp(bytes_.data() + at, name.data(), name.size()) == 0);
}
