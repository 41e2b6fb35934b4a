/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it recursively
 * when the object goes out of scope.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir()
    {
        std::random_device entropy;
        // The counter tells folders of one process apart, the random number those of processes
        // running side by side.
        path_ = std::filesystem::temp_directory_path() /
            ("tovrin-test-" + std::to_string(entropy()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    static inline std::atomic<int> counter_ {0};
};
