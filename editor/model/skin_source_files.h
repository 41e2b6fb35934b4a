#pragma once

#include "artwork_icon.h"
#include "model/skin_document.h"
#include "seam/dialogs.h"
#include "skin.h"

#include <string>

// The title of the skin source's dialogs.
inline constexpr const char* kOpenSourceTitle = "Open Skin Source";
inline constexpr const char* kSaveSourceTitle = "Save Skin Source";

// "Open Source..." and "Save Source...": the slots' artwork with its alpha as one skin source file
// (an RGBA PNG strip that keeps the artwork settings). Load and Save keep to the BMP skin.
class TSkinSourceFiles {
public:
    TSkinSourceFiles(TSkin& skin, TArtworkSettings& settings, TSkinDocument& document, TDialogs& dialogs);

    TFileDialog OpenDialog {TFileDialog::TKind::Open};
    TFileDialog SaveDialog {TFileDialog::TKind::Save};

    // Asks for a skin source and opens it. Returns whether the skin changed.
    bool Open();
    // The skin becomes the source's slots, flattened with the settings it keeps (the current ones
    // for what it does not keep); a file that is no skin source leaves the skin as it was. False
    // when the user gave up waiting for the file.
    bool OpenFile(const std::string& fileName);
    // Writes the skin source to its own file, once it has one (opened or saved), without a
    // question unless another program has written the file since; else as SaveAs. False when the user cancelled. An
    // empty skin has no source to write and raises "Invalid image size".
    bool Save();
    // Asks where and writes the skin source there, which becomes its own file.
    bool SaveAs();

private:
    void Write(const std::string& fileName);

    TSkin& skin_;
    TArtworkSettings& settings_;
    TSkinDocument& document_;
    TDialogs& dialogs_;
};
