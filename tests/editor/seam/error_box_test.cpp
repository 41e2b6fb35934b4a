/*
 * Checks, through a table of messages and expected texts, when the error box text gains a closing
 * full stop.
 */
#include "seam/error_box.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBox, AddsAFullStopAfterLettersAndDigitsOnly)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // Only the last character decides: the file message has a full stop inside yet gains another,
    // while an empty message stays empty.
    const Case cases[] = {
        {"Bitmap image is not valid", "Bitmap image is not valid."},
        {"Stream read error", "Stream read error."},
        {"Cannot open file \"/tmp/a.bmp\". No such file or directory",
         "Cannot open file \"/tmp/a.bmp\". No such file or directory."},
        {"Version 2", "Version 2."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"named \"x\"", "named \"x\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
