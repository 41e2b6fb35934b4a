#pragma once

// What the artwork reader, the process of its own that runs third-party decoders, sends back:
// kReaderReplyMagic, the width and the height (32 bits each, little-endian), then the pixels as
// straight 8-bit RGBA, rows top to bottom. The side that reads it trusts none of it.

#include "rgba_picture.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr std::array<std::uint8_t, 8> kReaderReplyMagic = {'T', 'V', 'R', 'R', 'G', 'B', 'A', '1'};
constexpr std::size_t kReaderReplyHeaderBytes = kReaderReplyMagic.size() + 8;

std::vector<std::uint8_t> EncodeReaderReply(const TRgbaPicture& picture);

// The picture of a whole reply. Its size is checked against kMaxPicturePixels and against the
// bytes that came before anything is allocated; anything else raises "KIND image could not be
// read: the reader's reply is …".
TRgbaPicture DecodeReaderReply(std::span<const std::uint8_t> reply, const std::string& kind);
