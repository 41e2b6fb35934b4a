/*
 * Checks how theme index text is parsed into groups, keys, lists and numbers, and which files are
 * accepted for reading. The first test parses text held in memory and queries it by group and key,
 * with fallbacks for missing or unusable numbers. The second goes through the disk to test the
 * size limit.
 */
#include "model/theme_index.h"

#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

TEST(ThemeIndex, ReadsGroupsKeysAndLists)
{
    const TThemeIndex index("Stray=before any group\n"
                            "# a comment\n"
                            "[Icon Theme]\r\n"
                            "Name = Grün Icons \r\n"
                            "Inherits=parent, ,hicolor,\n"
                            "Name=Second Name\n"
                            "\n"
                            "[48x48/actions]\n"
                            "Size=48\n"
                            "Scale=two\n"
                            "[broken\n"
                            "Size=7\n");
    EXPECT_EQ(index.Text("Icon Theme", "Name"), "Second Name") << "the last of a key given twice";
    EXPECT_EQ(index.List("Icon Theme", "Inherits"), QStringList({"parent", "hicolor"}));
    EXPECT_EQ(index.Text("Icon Theme", "Stray"), "");
    EXPECT_EQ(index.Number("48x48/actions", "Size", 0), 48) << "a group named with a slash is one group";
    EXPECT_EQ(index.Number("48x48/actions", "Scale", 1), 1) << "not a number";
    EXPECT_EQ(index.Number("48x48/actions", "MinSize", 5), 5) << "missing";
    // Size=7 follows the broken header. Had it still counted for 48x48/actions, the last value
    // would win and give 7, so 48 shows the bad header also ends the group before it.
    EXPECT_EQ(index.Number("48x48/actions", "Size", 0), 48) << "a header without its ] starts no group";
    EXPECT_TRUE(index.List("Nope", "Directories").isEmpty());
    EXPECT_EQ(TThemeIndex("[G]\nName=Gr\xC3\xBCn\n").Text("G", "Name"), QString::fromUtf8("Gr\xC3\xBCn"));
}

TEST(ThemeIndex, AFileAboveTheLimitIsNoIndex)
{
    TempDir dir;
    const auto file = dir / "index.theme";
    // The limit is inclusive: exactly kMaxBytes bytes are read, one more is refused.
    std::vector<std::uint8_t> bytes(std::size_t(TThemeIndex::kMaxBytes), '#');
    WriteBytes(file, bytes);
    const QString name = QString::fromStdString(file.string());
    EXPECT_TRUE(TThemeIndex::Readable(name));
    EXPECT_TRUE(TThemeIndex::Read(name).has_value());
    bytes.push_back('#');
    WriteBytes(file, bytes);
    EXPECT_FALSE(TThemeIndex::Readable(name));
    EXPECT_FALSE(TThemeIndex::Read(name).has_value());
    EXPECT_FALSE(TThemeIndex::Read(QString::fromStdString(dir.path().string())).has_value()) << "a folder";
}
