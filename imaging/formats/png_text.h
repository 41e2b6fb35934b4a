#pragma once

#include <string>

// A PNG text chunk (tEXt): a keyword of 1 to 79 Latin-1 characters and its text.
struct TPngText {
    std::string keyword;
    std::string text;
};
