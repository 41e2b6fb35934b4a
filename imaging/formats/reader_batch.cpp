/*
 * Writes and parses the request lines and the length-prefixed answers of a batch reader.
 */
#include "formats/reader_batch.h"

#include "formats/little_endian.h"

#include <charconv>

std::optional<std::string> EncodeReaderRequest(const TReaderRequest& request)
{
    // The file comes last and may hold spaces, but a space in the format would shift the fields.
    if (request.file.find_first_of("\r\n") != std::string::npos || request.format.find(' ') != std::string::npos)
        return std::nullopt;
    return std::to_string(request.iconSize) + " " + request.format + " " + request.file + "\n";
}

bool ParseReaderRequest(const std::string& line, TReaderRequest& request)
{
    if (line.empty() || line.back() != '\n')
        return false;
    // In "32 svg a b.svg\n" the spaces found are at 2 and 6, so the format is "svg" and the file
    // "a b.svg", without the line break.
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos)
        return false;
    // The number must fill its whole field and be positive. A refused line may leave request
    // partly filled.
    const auto [end, error] = std::from_chars(line.data(), line.data() + first, request.iconSize);
    if (error != std::errc() || end != line.data() + first || request.iconSize <= 0)
        return false;
    request.format = line.substr(first + 1, second - first - 1);
    request.file = line.substr(second + 1, line.size() - second - 2);
    return !request.format.empty() && !request.file.empty();
}

std::vector<std::uint8_t> EncodeReaderAnswer(const TReaderAnswer& answer)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t value : {answer.status, std::uint32_t(answer.bytes.size())})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(std::uint8_t(value >> shift));
    bytes.insert(bytes.end(), answer.bytes.begin(), answer.bytes.end());
    return bytes;
}

// Needs eight bytes in header; the caller has to check length before relying on it.
void DecodeReaderAnswerHeader(std::span<const std::uint8_t> header, std::uint32_t& status, std::uint32_t& length)
{
    status = U32(header, 0);
    length = U32(header, 4);
}
