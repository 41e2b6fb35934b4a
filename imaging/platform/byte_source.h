#pragma once

#include "platform/native_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Where a decoder's bytes come from: a file or a block of memory, read through one interface.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to `count` bytes from `offset`, fewer at the end of the source. The view lasts until the
    // next call.
    virtual std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count) = 0;
};

class TMemorySource final : public TByteSource {
public:
    explicit TMemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }
    std::uint64_t Size() const override { return bytes_.size(); }
    std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// All of a stream that has no size, up to kMaxStreamBytes; raises "Stream read error" when the
// stream fails.
std::vector<std::uint8_t> ReadWholeStream(std::FILE* stream);

// Opens the file at construction ("Cannot open file …" when it cannot) and reads only what is asked.
// What is not a regular file (a pipe, standard input) is read whole at once, up to kMaxStreamBytes.
class TFileSource final : public TByteSource {
public:
    explicit TFileSource(const std::filesystem::path& fileName);
    ~TFileSource() override;
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count) override;

private:
    void ReadStream();

    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> stream_;
    bool streamed_ = false;
};
