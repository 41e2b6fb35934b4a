/*
 * Words the pixel limit for error messages, taking the number from kMaxPicturePixels.
 */
#include "errors.h"

#include "picture_limits.h"

std::string TooManyPixels()
{
    // 16777216 with a comma every three digits.
    const std::string digits = std::to_string(kMaxPicturePixels);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // With 8 digits, commas fall at 2 and 5, where 6 and 3 remain.
        if (at > 0 && (digits.size() - at) % 3 == 0)
            grouped += ',';
        grouped += digits[at];
    }
    return "it has more than " + grouped + " pixels, the most this program reads";
}
