#include "model/theme_lookup.h"

#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

// A theme "child" that inherits "parent", under one search path; folders listed out of size order.
class ThemeLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write("child/index.theme",
              "[Icon Theme]\nInherits=parent\nDirectories=96x96/a,16x16/a,48x48/a,24x24/a,64x64/a\n"
              "[96x96/a]\nSize=96\n[16x16/a]\nSize=16\n[48x48/a]\nSize=48\n[24x24/a]\nSize=24\n"
              "[64x64/a]\nSize=64\n");
        Write("parent/index.theme", "[Icon Theme]\nDirectories=32x32/a\n[32x32/a]\nSize=32\nType=Fixed\n");
    }
    void Write(const std::string& file, const std::string& text)
    {
        std::filesystem::create_directories((dir / file).parent_path());
        WriteBytes(dir / file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    QString Found(const std::vector<QString>& names)
    {
        const std::optional<TThemeLookup::TFound> found =
            TThemeLookup("child", {QString::fromStdString(dir.path().string())}).Find(names, 32);
        if (!found)
            return "none";
        return found->name + ": " + found->file.mid(qsizetype(dir.path().string().size()) + 1);
    }

    TempDir dir;
};

}  // namespace

TEST_F(ThemeLookup, TheSmallestSizeAboveElseTheLargestWhateverTheIndexOrder)
{
    Write("child/96x96/a/up.png", "");
    Write("child/64x64/a/up.png", "");
    Write("child/48x48/a/up.png", "");
    Write("child/16x16/a/down.png", "");
    Write("child/24x24/a/down.png", "");
    EXPECT_EQ(Found({"up"}), "up: child/48x48/a/up.png");
    EXPECT_EQ(Found({"down"}), "down: child/24x24/a/down.png");
    EXPECT_EQ(Found({"nowhere"}), "none");
}

TEST_F(ThemeLookup, EachThemeIsAskedForAllTheNamesBeforeItsParent)
{
    Write("parent/32x32/a/first.png", "");
    Write("child/96x96/a/second.svg", "");
    EXPECT_EQ(Found({"first", "second"}), "second: child/96x96/a/second.svg")
        << "the theme's own icon for a later name comes before the parent's for an earlier one";
    EXPECT_EQ(Found({"first"}), "first: parent/32x32/a/first.png");
}
