/*
 * Holds the program's table of commands and the handlers that stand between the command line and
 * the functions doing the work. A handler reads its options, checks the number of operands, turns
 * names into paths and calls its function; an empty result asks the caller for the command's help,
 * and bad option text leaves as EUsageError. The table row decides how arguments are sorted before
 * the handler sees them, so an option a handler asks for must be in its row. Other failures pass
 * through the handlers, except in RunInfo, which reports them and goes on.
 */
#include "command_table.h"

#include "artwork_options.h"
#include "commands.h"
#include "doctor_commands.h"
#include "platform/native_file.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace {

// Operands and file options both go through here, so they are read as UTF-8 in the same way.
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

int Fail(const std::string& message)
{
    std::cerr << "tovrin-skin: " << message << "\n";
    return 1;
}

// The words are tried first; other text must be a colour, so a misspelled word is reported as a
// bad RRGGBB for --background.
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
    // Comparing whole texts refuses what std::stoi would let through, such as "+2", "02" or "2x",
    // and leaves it nothing to throw on.
    const std::vector<std::string> allowed = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                              "9", "10", "11", "12", "13", "14", "15", "16"};
    if (std::find(allowed.begin(), allowed.end(), text) == allowed.end())
        throw EUsageError("--scale wants a number from 1 to 16, not '" + text + "'");
    return std::stoi(text);
}

// Matte and threshold stay empty when not given, so that Settings can fall back on what a skin
// source keeps. The toolbar is not read here: compose shares this function and has no --toolbar in
// its row, so asking would break the assertion in Value.
TArtworkOptions ArtworkOptions(const TCommandLine& line)
{
    TArtworkOptions options;
    if (const auto matte = line.Value("--matte"))
        options.matte = ParseColorOption("--matte", *matte);
    if (const auto threshold = line.Value("--threshold"))
        options.threshold = ParseThresholdOption(*threshold);
    options.scale = line.Flag("--scale");
    return options;
}

TToolbar ToolbarOption(const TCommandLine& line)
{
    const std::optional<std::string> toolbar = line.Value("--toolbar");
    return toolbar ? ParseToolbarOption("--toolbar", *toolbar) : TToolbar::Light;
}

// Commands that use this need kStrict in their row, since Flag asserts that the name is known;
// split, compose, defringe, unflatten and preview have it.
TReport Report(const TCommandLine& line)
{
    return {std::cerr, line.Flag("--strict")};
}

// Shared by compose and flatten. The defringe row spells out its own --matte, because its default
// does not depend on a skin source.
const TCliOption kMatte {"--matte", "RRGGBB",
                         "the colour soft edges are blended with (default: what a skin\n"
                         "source keeps, else F0F0F0, the light toolbar; 202020 is dark)"};
const TCliOption kThreshold {"--threshold", "N",
                             "pixels with alpha below N become transparent (default: what a\n"
                             "skin source keeps, else 128)"};
const TCliOption kScaleArtwork {"--scale", nullptr, "scale artwork that is not 32 x 32 to fit, keeping its shape"};
const TCliOption kToolbar {"--toolbar",
                           "light|dark",
                           "the toolbar a skin source is flattened for: its dark artwork and\n"
                           "the dark face 202020 as the matte for dark (default light)",
                           {"light", "dark"}};
const TCliOption kStrict {"--strict", nullptr, "a skin that is not 18 whole 32 x 32 cells is an error, not a note"};

std::optional<int> RunInfo(const TCommandLine& line)
{
    if (line.operands.empty())
        return std::nullopt;
    // One bad file does not stop the rest: of three files with the second unreadable, the first
    // and third are described and the status is 1, which a later success does not reset.
    int status = 0;
    for (const std::string& file : line.operands) {
        try {
            std::cout << Describe(File(file)) << "\n";
        } catch (const std::exception& error) {
            status = Fail(error.what());
        }
    }
    return status;
}

std::optional<int> RunConvert(const TCommandLine& line)
{
    if (line.operands.size() != 2)
        return std::nullopt;
    Convert(File(line.operands[0]), File(line.operands[1]));
    return 0;
}

std::optional<int> RunSplit(const TCommandLine& line)
{
    if (line.operands.size() != 2)
        return std::nullopt;
    Split(File(line.operands[0]), File(line.operands[1]), line.Flag("--plain-names"), Report(line));
    return 0;
}

std::optional<int> RunCompose(const TCommandLine& line)
{
    const std::vector<std::string>& files = line.operands;
    // With --source the operands are all icons; without it the first one is the output. "out.bmp
    // a.bmp b.bmp" has two icons, and so has "--source s.png a.bmp b.bmp".
    const std::optional<std::string> source = line.Value("--source");
    const std::vector<std::string> dark = line.Values("--dark");
    const TArtworkOptions options = ArtworkOptions(line);
    // --dark takes every argument after it up to the next option, so its misuses are told apart
    // from a plain wrong count.
    if (line.Given("--dark")) {
        if (!source)
            throw EUsageError("--dark is the dark artwork of a skin source: it needs --source SOURCE.png");
        // An empty `dark` alone could also mean that --dark was not given, hence the Given test
        // around this.
        if (dark.empty())
            throw EUsageError("--dark names no icons: give the dark icons after it, or leave it out");
        // In "--source s.png --dark a.png b.png" both icons go to --dark and no operand is left;
        // without this test the call would end in the help with no reason given.
        if (files.empty())
            throw EUsageError("--dark takes every icon after it: put the skin's icons before --dark");
    }
    if (source && !files.empty()) {
        ComposeSource(File(*source), Files(files.begin(), files.end()), Files(dark.begin(), dark.end()), options,
                      Report(line));
        return 0;
    }
    // Two operands are the least: the output and one icon.
    if (!source && !line.Given("--dark") && files.size() >= 2) {
        Compose(File(files[0]), Files(files.begin() + 1, files.end()), options, Report(line));
        return 0;
    }
    return std::nullopt;
}

std::optional<int> RunFlatten(const TCommandLine& line)
{
    // Options are read before the operands are counted, so a bad value is named even when the
    // count is wrong as well.
    TArtworkOptions options = ArtworkOptions(line);
    options.toolbar = ToolbarOption(line);
    if (line.operands.size() != 2)
        return std::nullopt;
    Flatten(File(line.operands[0]), File(line.operands[1]), options);
    return 0;
}

std::optional<int> RunCheck(const TCommandLine& line)
{
    const std::optional<std::string> failOn = line.Value("--fail-on");
    // --fail-on replaces the default set rather than adding to it.
    const TFindings failing = failOn ? ParseFindings(*failOn) : kFailingByDefault;
    const TToolbar face = ToolbarOption(line);
    if (line.operands.empty())
        return std::nullopt;
    const TCheckResult result = Check(Files(line.operands.begin(), line.operands.end()), line.Flag("--quiet"), failing,
                                      face, std::cout, std::cerr);
    // A skin that cannot be read outranks findings: one unreadable skin and one with failing
    // findings give 2, not 1.
    return result.unreadable ? 2 : result.failing > 0 ? 1 : 0;
}

std::optional<int> RunDefringe(const TCommandLine& line)
{
    const std::optional<std::string> matte = line.Value("--matte");
    // The table's help states this default as F0F0F0, so the two have to change together.
    const TColor over = matte ? ParseColorOption("--matte", *matte) : clBtnFace;
    if (line.operands.size() != 2)
        return std::nullopt;
    DefringeSkin(File(line.operands[0]), File(line.operands[1]), over, line.Flag("--snap-near-key"), Report(line));
    return 0;
}

std::optional<int> RunUnflatten(const TCommandLine& line)
{
    if (line.operands.size() != 2)
        return std::nullopt;
    UnflattenSkin(File(line.operands[0]), File(line.operands[1]), Report(line));
    return 0;
}

std::optional<int> RunPreview(const TCommandLine& line)
{
    // The defaults are texts and go through the same parsers as the user's. --scale has a value in
    // preview's row, unlike the flag of compose and flatten, so it is read with Value.
    const TPreviewBackground background = ParseBackground(line.Value("--background").value_or("light"));
    const int scale = ParseScale(line.Value("--scale").value_or("1"));
    if (line.operands.size() != 2)
        return std::nullopt;
    Preview(File(line.operands[0]), File(line.operands[1]), background, scale, Report(line));
    return 0;
}

}  // namespace

// An option's fields are given by position: name, value, help, words, valueIsFile, list. In
// compose, --source ends in one true, so it takes a single file; --dark ends in two, so it takes
// files up to the next option. The order of the rows is the order in the usage text and the
// completion.
const TCliProgram& TovrinSkinProgram()
{
    // Built on the first call and kept, so references handed out stay good. It copies the option
    // constants above, which are set up at program start: a static initialiser in another source
    // file must not call this, as it might run before them.
    static const TCliProgram program {
        "tovrin-skin",
        TOVRIN_VERSION,
        {
            {"info",
             {{"FILE...",
               "describe BMP files: size, depth, compression, header, rows, cells;\n"
               "and skin sources (PNG): cells, partly transparent pixels, the\n"
               "slots with dark artwork, settings; other PNG artwork: its size"}},
             {},
             RunInfo},
            {"convert",
             {{"IN OUT",
               "read any BMP variant, write it as OUT's name says: .bmp (and -)\n"
               "a 24-bit uncompressed BMP, .png a PNG"}},
             {},
             RunConvert},
            {"split",
             {{"STRIP DIR",
               "write each slot of a skin strip as a 32 x 32 icon file in DIR;\n"
               "a skin source's slots as RGBA PNG icons, its dark artwork in DIR/dark"}},
             {kStrict, {"--plain-names", nullptr, "icon names without spaces (10-Virus-Scan.bmp)"}},
             RunSplit,
             TOperandKind::FilesThenFolder},
            {"compose",
             {{"OUT ICON...",
               "build a skin strip from 32 x 32 icons, in the order given;\n"
               "PNG icons are flattened as flatten does, with its options"},
              {"--source SOURCE.png ICON... [--dark ICON...]",
               "build a skin source: the icons side by side with their alpha,\n"
               "and the dark toolbar's artwork of the slots from the first on"}},
             {kStrict,
              {"--source", "SOURCE.png", "write a skin source instead of a skin", {}, true},
              {"--dark",
               "ICON...",
               "the slots' artwork for the dark toolbar, slot 0 first; an icon\n"
               "that is the slot's own light one leaves it without",
               {},
               true,
               true},
              kMatte,
              kThreshold,
              kScaleArtwork},
             RunCompose},
            {"flatten",
             {{"IN OUT",
               "PNG or BMP artwork with alpha to a key-colour BMP by the matte rule;\n"
               "a skin source to its skin, with the settings it keeps"}},
             {kMatte, kThreshold, kScaleArtwork, kToolbar},
             RunFlatten},
            {"check",
             {{"SKIN...",
               "list fringe, near-key pixels, holes, empty slots, a file cut short\n"
               "and icons of low contrast against the toolbar; exit 1 if any of\n"
               "the kinds --fail-on names, 2 if a skin cannot be read"}},
             {{"--quiet", nullptr, "only the number of findings of each skin"},
              {"--fail-on",
               "KINDS",
               "the kinds that fail, from fringe,near-key,holes,empty,cut-short,\n"
               "contrast, or none (default all but holes, which are notes)",
               {"fringe", "near-key", "holes", "empty", "cut-short", "contrast", "none"}},
              {"--toolbar",
               "light|dark",
               "the toolbar the skin is for, whose face the icons must stand out\n"
               "from: F0F0F0 or 202020 (default light)",
               {"light", "dark"}}},
             RunCheck},
            {"defringe",
             {{"IN OUT", "mend the fringe of every slot over the matte colour"}},
             {kStrict,
              {"--matte", "RRGGBB", "the colour mended edges are blended with (default F0F0F0)"},
              {"--snap-near-key", nullptr, "make near-key pixels transparent too"}},
             RunDefringe},
            {"unflatten",
             {{"SKIN SOURCE.png",
               "recover a skin's alpha as a skin source: key colour clear,\n"
               "fringe and near-key pixels as the blends with it they are"}},
             {kStrict},
             RunUnflatten},
            {"preview",
             {{"SKIN OUT.png", "draw the skin as one toolbar row, to look at or share"}},
             {kStrict,
              {"--background",
               "light|dark|checker|RRGGBB",
               "what the icons are shown on (default light)",
               {"light", "dark", "checker"}},
              {"--scale", "N", "magnify N times, 1 to 16 (default 1)"}},
             RunPreview},
        },
        "  A file named - is standard input, or standard output where a file is written.\n",
    };
    return program;
}
