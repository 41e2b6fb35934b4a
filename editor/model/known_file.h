#pragma once

#include "platform/native_file.h"

#include <optional>
#include <string>

// A file of the skin's (its BMP skin or its source) as the document last read or wrote it, so that
// a save can tell whether another program, or another editor, has written it since.
struct TKnownFile {
    std::string name;  // UTF-8; empty for none
    std::optional<TFileIdentity> identity;

    // Whether the file is there but no longer the one seen: one that is gone has not changed, as
    // writing it again loses nothing.
    bool ChangedSince() const;
};
