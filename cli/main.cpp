// tovrin-skin: the imaging core for scripts and build pipelines.
#include "artwork_options.h"
#include "commands.h"
#include "console.h"
#include "doctor_commands.h"
#include "platform/native_file.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = TOVRIN_VERSION;
constexpr const char* kUsage =
    "Usage: tovrin-skin COMMAND ARGUMENTS\n"
    "\n"
    "  info FILE...           describe BMP files: size, depth, compression, header, rows, cells;\n"
    "                         and skin sources (PNG): cells, partly transparent pixels, settings\n"
    "  convert IN OUT         read any BMP variant, write it as 24-bit uncompressed BMP\n"
    "  split STRIP DIR        write each slot of a skin strip as a 32 x 32 icon file in DIR;\n"
    "                         a skin source's slots as RGBA PNG icons\n"
    "  compose OUT ICON...    build a skin strip from 32 x 32 icons, in the order given;\n"
    "                         PNG icons are flattened as flatten does, with its options\n"
    "  compose --source SOURCE.png ICON...\n"
    "                         build a skin source: the icons side by side with their alpha\n"
    "  flatten IN OUT         PNG or BMP artwork with alpha to a key-colour BMP by the matte rule;\n"
    "                         a skin source to its skin, with the settings it keeps\n"
    "  check SKIN...          list fringe, near-key pixels, holes and empty slots; exit 1 if any\n"
    "                         of the kinds --fail-on names, 2 if a skin cannot be read\n"
    "  defringe IN OUT        mend the fringe of every slot over the matte colour\n"
    "  unflatten SKIN SOURCE.png  recover a skin's alpha as a skin source: key colour clear,\n"
    "                         fringe and near-key pixels as the blends with it they are\n"
    "  preview SKIN OUT.png   draw the skin as one toolbar row, to look at or share\n"
    "\n"
    "  A file named - is standard input, or standard output where a file is written.\n"
    "\n"
    "  Options of flatten and compose:\n"
    "  --matte RRGGBB         the colour soft edges are blended with (default: what a skin\n"
    "                         source keeps, else F0F0F0, the light toolbar; 202020 is dark)\n"
    "  --threshold N          pixels with alpha below N become transparent (default: what a\n"
    "                         skin source keeps, else 128)\n"
    "  --scale                scale artwork that is not 32 x 32 to fit, keeping its shape\n"
    "  Options of split and compose:\n"
    "  --strict               a skin that is not 18 whole 32 x 32 cells is an error, not a note\n"
    "  Options of split:\n"
    "  --plain-names          icon names without spaces (10-Virus-Scan.bmp)\n"
    "  Options of check:\n"
    "  --quiet                only the number of findings of each skin\n"
    "  --fail-on KINDS        the kinds that fail, from fringe,near-key,holes,empty, or none\n"
    "                         (default fringe,near-key,empty; the others are notes)\n"
    "  Options of defringe:\n"
    "  --matte RRGGBB         the colour mended edges are blended with (default F0F0F0)\n"
    "  --snap-near-key        make near-key pixels transparent too\n"
    "  Options of preview:\n"
    "  --background light|dark|checker|RRGGBB   what the icons are shown on (default light)\n"
    "  --scale N              magnify N times, 1 to 16 (default 1)\n"
    "\n"
    "  help, -h, --help       show this text; COMMAND --help too\n"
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

bool IsHelp(const std::string& argument)
{
    return argument == "help" || argument == "-h" || argument == "--help";
}

// Takes a flag out of the arguments, wherever it stands; returns whether it was there.
bool TakeFlag(std::vector<std::string>& arguments, const std::string& flag)
{
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end())
        return false;
    arguments.erase(found);
    return true;
}

TPreviewBackground ParseBackground(const std::string& text)
{
    if (text == "light")
        return TPreviewBackground::Light();
    if (text == "dark")
        return TPreviewBackground::Dark();
    if (text == "checker")
        return TPreviewBackground::Checker();
    return TPreviewBackground::Solid(ParseColorOption("--background", text));
}

int ParseScale(const std::string& text)
{
    const std::vector<std::string> allowed = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                              "9", "10", "11", "12", "13", "14", "15", "16"};
    if (std::find(allowed.begin(), allowed.end(), text) == allowed.end())
        throw EUsageError("--scale wants a number from 1 to 16, not '" + text + "'");
    return std::stoi(text);
}

std::filesystem::path File(const std::string& argument)
{
    return PathFromUtf8(argument);
}

std::vector<std::filesystem::path> Files(std::vector<std::string>::const_iterator first,
                                         std::vector<std::string>::const_iterator last)
{
    std::vector<std::filesystem::path> files;
    std::transform(first, last, std::back_inserter(files), File);
    return files;
}

int Run(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return UsageError();
    const std::string& command = arguments[0];
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    const std::vector<std::string> known = {"info",  "convert",  "split",   "compose",  "flatten",
                                            "check", "defringe", "preview", "unflatten"};
    if ((IsHelp(command) && rest.empty()) ||
        (std::find(known.begin(), known.end(), command) != known.end() && rest.size() == 1 && IsHelp(rest[0]))) {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version" && rest.empty()) {
        std::cout << kVersion << "\n";
        return 0;
    }
    if (std::find(known.begin(), known.end(), command) == known.end()) {
        std::cerr << "tovrin-skin: unknown command '" << command << "'\n";
        return UsageError();
    }
    if (command == "info" && !rest.empty()) {
        int status = 0;
        for (const std::string& file : rest) {
            try {
                std::cout << Describe(File(file)) << "\n";
            } catch (const std::exception& error) {
                status = Fail(error.what());
            }
        }
        return status;
    }
    if (command == "convert" && rest.size() == 2) {
        Convert(File(rest[0]), File(rest[1]));
        return 0;
    }
    if (command == "check") {
        const bool quiet = TakeFlag(rest, "--quiet");
        const std::optional<std::string> failOn = TakeValue(rest, "--fail-on");
        if (!rest.empty()) {
            const TCheckResult result =
                Check(Files(rest.begin(), rest.end()), quiet, failOn ? ParseFindings(*failOn) : kFailingByDefault,
                      std::cout, std::cerr);
            return result.unreadable ? 2 : result.failing > 0 ? 1 : 0;
        }
    }
    if (command == "defringe") {
        const std::optional<std::string> matte = TakeValue(rest, "--matte");
        const bool snap = TakeFlag(rest, "--snap-near-key");
        if (rest.size() == 2) {
            DefringeSkin(File(rest[0]), File(rest[1]), matte ? ParseColorOption("--matte", *matte) : clBtnFace, snap);
            return 0;
        }
    }
    if (command == "unflatten" && rest.size() == 2) {
        UnflattenSkin(File(rest[0]), File(rest[1]));
        return 0;
    }
    if (command == "preview") {
        const std::optional<std::string> background = TakeValue(rest, "--background");
        const std::optional<std::string> scale = TakeValue(rest, "--scale");
        if (rest.size() == 2) {
            Preview(File(rest[0]), File(rest[1]), ParseBackground(background.value_or("light")),
                    ParseScale(scale.value_or("1")));
            return 0;
        }
    }
    const TReport report {std::cerr, command != "flatten" && TakeFlag(rest, "--strict")};
    if (command == "split") {
        const bool plainNames = TakeFlag(rest, "--plain-names");
        if (rest.size() == 2) {
            Split(File(rest[0]), File(rest[1]), plainNames, report);
            return 0;
        }
    }
    if (command == "compose" || command == "flatten") {
        const std::optional<std::string> source = command == "compose" ? TakeValue(rest, "--source") : std::nullopt;
        const TArtworkOptions options = TakeArtworkOptions(rest);
        if (source && !rest.empty()) {
            ComposeSource(File(*source), Files(rest.begin(), rest.end()), options, report);
            return 0;
        }
        if (command == "compose" && !source && rest.size() >= 2) {
            Compose(File(rest[0]), Files(rest.begin() + 1, rest.end()), options, report);
            return 0;
        }
        if (command == "flatten" && rest.size() == 2) {
            Flatten(File(rest[0]), File(rest[1]), options);
            return 0;
        }
    }
    return UsageError();
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareConsole();
    try {
        return Run(Utf8Arguments(argc, argv));
    } catch (const EUsageError& error) {
        std::cerr << "tovrin-skin: " << error.what() << "\n";
        return UsageError();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
