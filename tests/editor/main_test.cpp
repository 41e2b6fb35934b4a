#include "app_info.h"
#include "form_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ASkinNamedAtStartLoadsAsLoadWould)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    StripOf(5, 1).SaveToFile(dir / "skin.bmp");
    form.OpenAtStart((dir / "skin.bmp").string());
    EXPECT_EQ(form.ImageList.Count(), 5);
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle(), QString("skin.bmp[*] \u2014 ") + kApplicationTitle);
    dialogs.choose(std::nullopt);
    form.bnLoad->click();
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "skin.bmp").string()) << "as if chosen in the dialog";

    TMainForm other(dialogs);
    other.OpenAtStart((dir / "missing.bmp").string());
    EXPECT_EQ(other.ImageList.Count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
}

}  // namespace
