#include "seam/qt_dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, FiltersAreWrittenTheWayQtShowsThem)
{
    struct Case {
        const char* filter;
        QStringList shown;
    };
    const Case cases[] = {
        {"Bitmap Images|*.bmp", {"Bitmap Images (*.bmp)"}},
        {"Tovrin Toolbar Skins|*.bmp", {"Tovrin Toolbar Skins (*.bmp)"}},
        {"Pictures|*.bmp;*.dib|All files|*", {"Pictures (*.bmp *.dib)", "All files (*)"}},
        {"", {}},
        {"A description without a pattern", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.filter), c.shown) << c.filter;
}

}  // namespace
