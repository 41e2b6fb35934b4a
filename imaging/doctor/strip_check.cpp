/*
 * Runs both icon tests over a strip in parallel, each worker copying one icon at a time into a
 * bitmap it reuses.
 */
#include "doctor/strip_check.h"

#include "doctor/contrast.h"
#include "shared_among_cores.h"
#include "skin_strip.h"

std::vector<TIconCheck> CheckStripIcons(const TBitmap& strip, TColor face)
{
    const int count = StripIconCount(strip);
    // Sized before the work is shared out, so workers fill elements by index and finishing order
    // does not matter.
    std::vector<TIconCheck> checks(static_cast<std::size_t>(count));
    ShareAmongCores(count, kLeastIconsAThread, [&](int first, int last) {
        // This thread's own, kept from icon to icon.
        TIconInspector inspector;
        TContrastMeter contrast(face);
        TBitmap icon;
        for (int index = first; index < last; ++index) {
            CopyStripIcon(strip, index, icon);
            checks[std::size_t(index)] = {inspector.Inspect(icon), contrast.LowContrast(icon)};
        }
    });
    return checks;
}
