/*
 * Saves a skin with its artwork as one block of bytes and restores it. After a format line come
 * four named records, skin, source, icons and artwork, which EncodeRecovery writes and
 * DecodeRecovery takes in the same order. The icons travel as a BMP strip, the artwork in the skin
 * source format. A block that breaks the record layout raises EInvalidGraphic.
 */
#include "formats/recovery_file.h"

#include "errors.h"
#include "formats/bmp_reader.h"
#include "formats/bmp_writer.h"
#include "formats/skin_source_file.h"
#include "platform/byte_source.h"
#include "skin_strip.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kFormatLine = "Tovrin Skin Builder recovery 1\n";

// The byte count lets a record hold any bytes, line breaks included: "a.skn" under "skin" becomes
// "skin 5\na.skn\n".
void PutRecord(std::vector<std::uint8_t>& out, std::string_view name, std::span<const std::uint8_t> bytes)
{
    const std::string head = std::string(name) + " " + std::to_string(bytes.size()) + "\n";
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.push_back('\n');
}

void PutRecord(std::vector<std::uint8_t>& out, std::string_view name, const std::string& text)
{
    PutRecord(out, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Reads the records in order, each checked against what is left of the file.
class TRecords {
public:
    explicit TRecords(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }

    // Returns a view into the file's bytes, not a copy, so those must outlive it. For "skin
    // 5\na.skn\n" the line break is at 6, the digits are "5", the content starts at 7 and at_
    // moves on by 13.
    std::span<const std::uint8_t> Take(std::string_view name)
    {
        const std::string_view rest(reinterpret_cast<const char*>(bytes_.data()) + at_, bytes_.size() - at_);
        const std::size_t end = rest.find('\n');
        // The space is compared too, so a longer name with the same beginning does not match.
        if (end == std::string_view::npos || rest.substr(0, name.size() + 1) != std::string(name) + " ")
            throw EInvalidGraphic();
        std::size_t length = 0;
        const std::string_view digits = rest.substr(name.size() + 1, end - name.size() - 1);
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
        if (error != std::errc() || stop != digits.data() + digits.size() || digits.empty())
            throw EInvalidGraphic();
        const std::size_t start = at_ + end + 1;
        // The order matters: length is compared with what is left before it is subtracted or used
        // as an index, so a huge count cannot wrap round.
        if (length > bytes_.size() - start || bytes_.size() - start - length < 1 || bytes_[start + length] != '\n')
            throw EInvalidGraphic();
        at_ = start + length + 1;
        return bytes_.subspan(start, length);
    }

private:
    std::span<const std::uint8_t> bytes_;
    // Starts past the format line, so that line must be checked before a TRecords is made.
    std::size_t at_ = kFormatLine.size();
};

}  // namespace

std::vector<std::uint8_t> EncodeRecovery(const TRecoveredSkin& skin)
{
    // ComposeStrip works on an image list, so the icons are put into a temporary one first.
    TImageList icons(kIconSize, kIconSize);
    icons.SetContents(skin.icons);
    TBitmap strip;
    ComposeStrip(&strip, &icons, clFuchsia);
    const TFileBytes bmp = EncodeBmp(strip);
    std::vector<std::uint8_t> out(kFormatLine.begin(), kFormatLine.end());
    PutRecord(out, "skin", skin.fileName);
    PutRecord(out, "source", skin.sourceFileName);
    PutRecord(out, "icons", std::span(bmp.data(), bmp.size()));
    PutRecord(out, "artwork", EncodeSkinSource(skin.sources, skin.settings, skin.darkSources));
    return out;
}

TRecoveredSkin DecodeRecovery(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kFormatLine.size() ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), kFormatLine.size()) != kFormatLine)
        throw EInvalidGraphic();
    TRecords records(bytes);
    TRecoveredSkin skin;
    const auto text = [](std::span<const std::uint8_t> part) { return std::string(part.begin(), part.end()); };
    skin.fileName = text(records.Take("skin"));
    skin.sourceFileName = text(records.Take("source"));
    TMemorySource strip(records.Take("icons"));
    TImageList icons(kIconSize, kIconSize);
    // The info is read from the strip first, as DecodeBmp takes it as an argument.
    LoadStrip(icons, DecodeBmp(strip, ReadBmpInfo(strip)));
    skin.icons = icons.Contents();
    TSkinSourceFile artwork = DecodeSkinSource(records.Take("artwork"));
    // Sources and icons must match in number, so a block where they differ is refused before the
    // sources are moved out.
    if (artwork.sources.size() != skin.icons.size())
        throw EInvalidGraphic();
    skin.sources = std::move(artwork.sources);
    skin.darkSources = std::move(artwork.darkSources);
    // Settings the artwork record does not hold fall back to the defaults.
    skin.settings = artwork.kept.Or({});
    return skin;
}
