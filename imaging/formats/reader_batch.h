#pragma once

// How a caller and one artwork reader process talk about a run of files (tovrin-artwork-reader
// --batch). Each request is a line: "ICON_SIZE FORMAT FILE\n", the file's name in UTF-8, with no
// line break in it. Each answer: the status and the length of what follows (32 bits each,
// little-endian), then that many bytes: a reply (reader_reply.h) when it read the file, else the
// reason. The side that reads an answer trusts none of it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::uint32_t kReaderRead = 0;
inline constexpr std::uint32_t kReaderNotValid = 2;
inline constexpr std::uint32_t kReaderOutOfMemory = 3;
inline constexpr std::size_t kReaderAnswerHeaderBytes = 8;

struct TReaderRequest {
    int iconSize = 0;
    std::string format;
    std::string file;
};
// The request's line; nothing for a name that a line cannot carry.
std::optional<std::string> EncodeReaderRequest(const TReaderRequest& request);
bool ParseReaderRequest(const std::string& line, TReaderRequest& request);

struct TReaderAnswer {
    std::uint32_t status = kReaderRead;
    std::vector<std::uint8_t> bytes;
};
std::vector<std::uint8_t> EncodeReaderAnswer(const TReaderAnswer& answer);
// The status and length of an answer's first kReaderAnswerHeaderBytes.
void DecodeReaderAnswerHeader(std::span<const std::uint8_t> header, std::uint32_t& status, std::uint32_t& length);
