#pragma once

#include "seam/dialogs.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Whether the user gave up waiting: work that can stop early looks at it.
using TCancelFlag = std::atomic<bool>;

// "Reading skin.bmp…", for the progress window.
std::string ReadingText(const std::string& fileName);

// Lets a read of any of `files` that waits for a named pipe's writer go on to its end.
void WakeReadsWaitingForPipes(const std::vector<std::string>& files);

// Reads a user's files off the GUI thread, so that a named pipe, a hung network folder or a slow
// artwork reader never freezes the window (TDialogs::waitFor), which names the first of `files`.
// Returns what `read` made, or nothing when the user cancelled; what `read` raises is raised here.
// A read cancelled runs on to its end unwatched, holding only what it was given, and what it makes
// is dropped; one waiting for a pipe's writer is woken, so that no thread waits for ever.
template <typename T>
std::optional<T> ReadOffThread(TDialogs& dialogs, const std::vector<std::string>& files,
                               std::function<T(const TCancelFlag&)> read)
{
    struct TShared {
        std::optional<T> result;
        std::exception_ptr error;
        TCancelFlag cancelled {false};
        std::atomic<bool> done {false};
    };
    auto shared = std::make_shared<TShared>();
    std::thread([shared, read = std::move(read)] {
        try {
            shared->result.emplace(read(shared->cancelled));
        } catch (...) {
            shared->error = std::current_exception();
        }
        shared->done.store(true, std::memory_order_release);
    }).detach();
    if (!dialogs.waitFor(
            ReadingText(files.empty() ? std::string() : files.front()),
            [shared] { return shared->done.load(std::memory_order_acquire); },
            [shared, &files] {
                shared->cancelled = true;
                WakeReadsWaitingForPipes(files);
            }))
        return std::nullopt;
    if (shared->error)
        std::rethrow_exception(shared->error);
    return std::move(shared->result);
}
