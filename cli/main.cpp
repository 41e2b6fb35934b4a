// tovrin-skin: the imaging core for scripts and build pipelines.
#include "commands.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = TOVRIN_VERSION;
constexpr const char* kUsage =
    "Usage: tovrin-skin COMMAND ARGUMENTS\n"
    "\n"
    "  info FILE...           describe BMP files: size, depth, compression, header, rows, cells\n"
    "  convert IN OUT         read any BMP variant, write it as 24-bit uncompressed BMP\n"
    "  split STRIP DIR        write each slot of a skin strip as a 32 x 32 icon file in DIR\n"
    "  compose OUT ICON...    build a skin strip from 32 x 32 icons, in the order given\n"
    "\n"
    "  --help                 show this text\n"
    "  --version              show the version\n";

int UsageError()
{
    std::cerr << kUsage;
    return 2;
}

int Fail(const std::string& message)
{
    std::cerr << "tovrin-skin: " << message << "\n";
    return 1;
}

int Run(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return UsageError();
    const std::string& command = arguments[0];
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" && rest.empty()) {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version" && rest.empty()) {
        std::cout << kVersion << "\n";
        return 0;
    }
    if (command == "info" && !rest.empty()) {
        int status = 0;
        for (const std::string& file : rest) {
            try {
                std::cout << DescribeBmp(file) << "\n";
            } catch (const std::exception& error) {
                status = Fail(error.what());
            }
        }
        return status;
    }
    if (command == "convert" && rest.size() == 2) {
        Convert(rest[0], rest[1]);
        return 0;
    }
    if (command == "split" && rest.size() == 2) {
        Split(rest[0], rest[1]);
        return 0;
    }
    if (command == "compose" && rest.size() >= 2) {
        Compose(rest[0], std::vector<std::filesystem::path>(rest.begin() + 1, rest.end()));
        return 0;
    }
    return UsageError();
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
