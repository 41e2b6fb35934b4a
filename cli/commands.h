#pragma once

#include "artwork_options.h"
#include "cli_files.h"
#include "report.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// The subcommands of tovrin-skin. Each raises the imaging core's errors, every one naming its file;
// main reports them. A file named "-" is standard input or standard output.

// One line about a BMP file: size, depth, compression, header, row order, cells.
std::string DescribeBmp(const std::filesystem::path& file);
// One line about a PNG: for a skin source its size, cells, partly transparent pixels, the slots
// with dark artwork and the settings it keeps; for other artwork its size and partly transparent
// pixels.
std::string DescribePng(const std::filesystem::path& file);
// A PNG as DescribePng tells it, anything else as a BMP.
std::string Describe(const std::filesystem::path& file);

// Reads any BMP variant and writes it in the one form the editor writes.
void Convert(const std::filesystem::path& input, const std::filesystem::path& output);

// Loads a strip as the editor's Load does and writes each slot as the Save-mode export does.
// Returns the names written, in slot order. Notes a picture that is not one row of whole cells.
// A skin source (a PNG) is split into RGBA PNG icons instead.
std::vector<std::filesystem::path> Split(const std::filesystem::path& strip, const std::filesystem::path& folder,
                                         bool plainNames, const TReport& report);

// Each slot of a skin source as a 32 × 32 RGBA PNG icon in `folder`, named as Split names them;
// of a source with dark artwork, its second row in `folder`/dark the same way.
std::vector<std::filesystem::path> SplitSource(const std::filesystem::path& source, const std::filesystem::path& folder,
                                               bool plainNames);

// The name a slot's icon gets: its number, padded so that names sort in slot order, and its
// caption; plain names have no spaces ("10-Virus-Scan.bmp").
std::string SlotFileName(int slot, int slotCount, bool plainNames = false);

// Builds a strip from 32 × 32 icons in the order given, as importing them slot by slot and
// pressing Save would. PNG icons are flattened by the matte rule first, and scaled to 32 × 32
// when the options say so. Notes a skin of other than the toolbar's 18 icons.
void Compose(const std::filesystem::path& output, const std::vector<std::filesystem::path>& icons,
             const TArtworkOptions& options, const TReport& report);

// Builds a skin source from icons in the order given: PNG icons keep their alpha (scaled to
// 32 × 32 when the options say so), BMP icons are transparent where they are the key colour. The
// file keeps the options' settings, for a later flatten. `darkIcons` are the dark artwork of the
// slots from 0 on, read as the icons are; one whose artwork is its slot's light artwork leaves the
// slot without dark artwork of its own.
void ComposeSource(const std::filesystem::path& output, const std::vector<std::filesystem::path>& icons,
                   const std::vector<std::filesystem::path>& darkIcons, const TArtworkOptions& options,
                   const TReport& report);

// PNG or BMP artwork to a key-colour BMP by the matte rule; of the same size unless the options
// ask for scaling to 32 × 32. The settings a PNG keeps (a skin source's) stand for options not given;
// for the options' dark toolbar a skin source gives its dark artwork and the matte is the dark face.
void Flatten(const std::filesystem::path& input, const std::filesystem::path& output, const TArtworkOptions& options);
