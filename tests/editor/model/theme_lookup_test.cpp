/*
 * Checks which icon file a lookup picks from index files and icons written under a temporary
 * folder. The first fixture has a fixed child and parent and tests the choice by size and by name;
 * the second builds themes on demand to test inheritance order, passed-over icons, path limits,
 * the cap on themes and stopping. Icon files are empty, since only their paths matter to the
 * results. Lookups are made after the files they need are written, and results are compared as
 * paths relative to the search path.
 */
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
    // Asks for size 32, which no folder of the child has, so the child must choose between larger
    // and smaller ones. The result names both the icon name that matched and its file.
    QString Found(const std::vector<QString>& names)
    {
        const std::optional<TThemeLookup::TFound> found =
            TThemeLookup("child", {QString::fromStdString(dir.path().string())}).Find(names, 32);
        if (!found)
            return "none";
        // The extra 1 drops the separator after the search path.
        return found->name + ": " + found->file.mid(qsizetype(dir.path().string().size()) + 1);
    }

    TempDir dir;
};

}  // namespace

// For size 32, "up" exists at 48, 64 and 96, so 48 wins as the nearest above. "down" exists only
// at 16 and 24, so 24 wins as the largest left. The index lists 96 and 16 first, so taking the
// first match would fail both.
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

namespace {

// Themes under one search path, each an index.theme of one 32 × 32 folder and the parents given.
class ThemeChain : public ::testing::Test {
protected:
    // Writes one group for each comma-separated folder, all of size 32, so that size never decides
    // between themes.
    void Theme(const std::string& id, const std::string& inherits, const std::string& directories = "32x32/a")
    {
        std::string index = "[Icon Theme]\nInherits=" + inherits + "\nDirectories=" + directories + "\n";
        for (const QString& directory : QString::fromStdString(directories).split(','))
            index += "[" + directory.toStdString() + "]\nSize=32\n";
        Write(id + "/index.theme", index);
    }
    void Write(const std::string& file, const std::string& text)
    {
        std::filesystem::create_directories((dir / file).parent_path());
        WriteBytes(dir / file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Builds a new lookup on each call, so files a test wrote since the last call are taken into
    // account.
    TThemeLookup Lookup(const QString& theme) const
    {
        return TThemeLookup(theme, {QString::fromStdString(dir.path().string())});
    }
    QString Found(const QString& theme, const QString& name, const TThemeLookup::TPassedOver& passed = {}) const
    {
        const auto found = Lookup(theme).Find({name}, 32, passed);
        return found ? found->file.mid(qsizetype(dir.path().string().size()) + 1) : "none";
    }

    TempDir dir;
};

}  // namespace

TEST_F(ThemeChain, InheritsIsTakenDepthFirstWithHicolorLast)
{
    // T inherits A and B, A inherits C and hicolor: freedesktop.org's FindIconHelper asks C before B.
    Theme("T", "A,B");
    Theme("A", "C,hicolor");
    Theme("B", "");
    Theme("C", "");
    Theme("hicolor", "");
    // A names hicolor before B is reached, yet hicolor is held back to the end.
    EXPECT_EQ(Lookup("T").Themes(), (QStringList {"T", "A", "C", "B", "hicolor"}));
    Write("B/32x32/a/icon.png", "");
    Write("C/32x32/a/icon.png", "");
    Write("hicolor/32x32/a/icon.png", "");
    EXPECT_EQ(Found("T", "icon"), "C/32x32/a/icon.png");
    // Asked for by itself, hicolor is listed once, not added again as the last resort.
    EXPECT_EQ(Lookup("hicolor").Themes(), QStringList {"hicolor"});
}

TEST_F(ThemeChain, AThemeNotReadableGivesWayToTheSameNameInTheNext)
{
    Theme("T", "A");
    Theme("A", "");
    Write("T/32x32/a/icon.png", "");
    Write("A/32x32/a/icon.png", "");
    const auto first = Lookup("T").Find({"icon"}, 32);
    ASSERT_TRUE(first.has_value());
    // The position in the theme order: 0 is T itself. Together with the name it forms the entry to
    // pass over.
    EXPECT_EQ(first->theme, 0);
    EXPECT_EQ(Found("T", "icon", {{first->theme, first->name}}), "A/32x32/a/icon.png");
}

TEST_F(ThemeChain, FoldersAndParentsStayInsideTheSearchPaths)
{
    // Icons outside the theme's folder that an index might point at.
    Write("outside/32x32/a/icon.png", "");
    Write("T/32x32/a/other.png", "");
    for (const std::string& directories :
         {std::string("../outside/32x32/a"), std::string("32x32/../../outside/32x32/a"),
          std::string("32x32\\..\\..\\outside\\32x32\\a"), (dir / "outside" / "32x32" / "a").string()}) {
        // The valid folder stays in each index, so finding "other" shows that a bad entry is
        // skipped without losing the rest.
        Theme("T", "", "32x32/a," + directories);
        EXPECT_EQ(Found("T", "icon"), "none") << directories;
        EXPECT_EQ(Found("T", "other"), "T/32x32/a/other.png") << directories;
    }
    Theme("T", "../outside,..,/");
    Theme("outside", "");
    // No hicolor here either, as this test writes no index for it.
    EXPECT_EQ(Lookup("T").Themes(), QStringList {"T"});
    // Two dots are refused only as a whole path segment, not as part of a name.
    for (const char* relative : {"32x32/apps", "scalable/actions", "a..b/c", "..a"})
        EXPECT_TRUE(TThemeLookup::InsideTheTheme(relative)) << relative;
    for (const char* relative : {"..", "../a", "a/../..", "/usr/share", "C:/Themes", "a\\..\\.."})
        EXPECT_FALSE(TThemeLookup::InsideTheTheme(relative)) << relative;
}

// The 32 places are t0 to t30, which makes 31, and hicolor, whose place is kept although the chain
// alone would fill them all.
TEST_F(ThemeChain, AtMostThirtyTwoThemesHicolorIncluded)
{
    // A chain of 40 themes, each inheriting the next.
    for (int at = 0; at < 40; ++at)
        Theme("t" + std::to_string(at), "t" + std::to_string(at + 1));
    Theme("hicolor", "");
    const QStringList themes = Lookup("t0").Themes();
    ASSERT_EQ(themes.size(), TThemeLookup::kMaxThemes);
    EXPECT_EQ(themes.back(), "hicolor");
    EXPECT_EQ(themes[TThemeLookup::kMaxThemes - 2], "t30");
}

TEST_F(ThemeChain, AStoppedLookupAnswersNothing)
{
    Theme("T", "");
    Write("T/32x32/a/icon.png", "");
    bool stop = false;
    // The callback reads the flag by reference, and the same lookup is asked twice, so the stop
    // must be checked during Find and not only at construction.
    const TThemeLookup lookup("T", {QString::fromStdString(dir.path().string())}, [&] { return stop; });
    EXPECT_TRUE(lookup.Find({"icon"}, 32).has_value());
    stop = true;
    EXPECT_FALSE(lookup.Find({"icon"}, 32).has_value());
}
