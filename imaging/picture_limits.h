#pragma once

#include <cstddef>
#include <cstdint>

// The caps every reader holds to, so that no file makes the program take unbounded memory.

// The largest picture a reader makes: 64 MiB at four bytes a pixel, room for a strip of
// 16,384 icons or a 4096 × 4096 picture.
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(1) << 24;

// What is read of a stream that has no size (a pipe, standard input): past the largest picture,
// with room for its headers and run-length codes.
constexpr std::size_t kMaxStreamBytes = std::size_t(256) << 20;

// The artwork reader, the process that runs third-party decoders, may take this much memory and
// processor time, and this long in all before it is stopped.
constexpr std::uint64_t kReaderMemoryBytes = std::uint64_t(1) << 30;
constexpr int kReaderCpuSeconds = 10;
constexpr int kReaderWallSeconds = 15;
