/*
 * Checks starting the editor with arguments, in two ways. The first test calls OpenAtStart on a
 * form in the test process and reads its state, title and recorded dialogs. The second runs the
 * built program and compares its exit status, standard output and standard error.
 */
#include "app_info.h"
#include "form_fixture.h"
#include "program_run.h"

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
    // A cancelled dialog still records what it was offered, which shows the name the form kept
    // from the start.
    dialogs.choose(std::nullopt);
    form.bnLoad->click();
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "skin.bmp").string()) << "as if chosen in the dialog";

    // This form shares the dialogs with the first, so exactly one message also proves that the
    // good load raised none.
    TMainForm other(dialogs);
    other.OpenAtStart((dir / "missing.bmp").string());
    EXPECT_EQ(other.ImageList.Count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
}

// On Windows too, where Qt would put them in a message box for a program without a console.
TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput)
{
    TempDir dir;
    TProgramRun version = RunProgram(TOVRIN_SKIN_BUILDER, {"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    std::erase(version.out, '\r');  // Windows writes text lines with CR LF
    EXPECT_EQ(version.out, std::string(kApplicationName) + " " + kApplicationVersion + "\n");
    const TProgramRun help = RunProgram(TOVRIN_SKIN_BUILDER, {"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--from-theme <NAME>"), std::string::npos) << help.out;
    // A wrong option ends with status 1 and is named on standard error.
    const TProgramRun wrong = RunProgram(TOVRIN_SKIN_BUILDER, {"--no-such-option"}, dir.path());
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("no-such-option"), std::string::npos) << wrong.err;
}

}  // namespace
