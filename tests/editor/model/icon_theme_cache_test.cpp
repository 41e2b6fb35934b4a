#include "model/icon_theme_cache.h"
#include "model/theme_lookup.h"

#include "files.h"
#include "temp_dir.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A theme of three folders, cached by GTK's own writer.
class IconThemeCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        writer = QStandardPaths::findExecutable("gtk-update-icon-cache");
        if (writer.isEmpty())
            GTEST_SKIP() << "gtk-update-icon-cache is not installed";
        Write(theme / "index.theme",
              "[Icon Theme]\nName=Cached\nDirectories=32x32/a,48x48/a,scalable/a\n"
              "[32x32/a]\nSize=32\n[48x48/a]\nSize=48\n[scalable/a]\nSize=32\nType=Scalable\n");
        for (const char* file : {"32x32/a/edit-cut.png", "48x48/a/edit-cut.png", "scalable/a/edit-cut.svg",
                                 "48x48/a/list-add.png", "scalable/a/list-add.svg", "48x48/a/z.png"})
            Write(theme / file, "");
    }
    bool MakeCache()
    {
        return QProcess::execute(writer, {"--quiet", "--force", QString::fromStdString(theme.string())}) == 0;
    }
    TIconThemeCache ReadCache() { return TIconThemeCache(ReadBytes(theme / "icon-theme.cache")); }

    QString writer;
    TempDir dir;
    std::filesystem::path theme = dir / "cached";
};

}  // namespace

TEST_F(IconThemeCache, AnswersAsTheFoldersDo)
{
    ASSERT_TRUE(MakeCache());
    const TIconThemeCache cache = ReadCache();
    ASSERT_TRUE(cache.Valid());
    for (const std::string folder : {"32x32/a", "48x48/a", "scalable/a"})
        for (const std::string name : {"edit-cut", "list-add", "z", "edit", "missing"}) {
            const auto has = [&](const char* suffix) {
                return std::filesystem::exists(theme / folder / (name + suffix));
            };
            const std::uint16_t kinds =
                (has(".png") ? TIconThemeCache::kPng : 0) | (has(".svg") ? TIconThemeCache::kSvg : 0);
            EXPECT_EQ(cache.Kinds(name, folder), kinds) << folder << "/" << name;
        }
}

TEST_F(IconThemeCache, AStaleCacheGivesWayToTheFolders)
{
    ASSERT_TRUE(MakeCache());
    const auto lookup = [&] {
        const auto found = TThemeLookup("cached", {QString::fromStdString(dir.path().string())}).Find({"added"}, 32);
        return found ? found->file.endsWith("48x48/a/added.png") : false;
    };
    // An icon the cache does not know of: the cache is used while it is newer than its folders.
    Write(theme / "48x48/a/added.png", "");
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const char* folder : {"", "32x32/a", "48x48/a", "scalable/a"})
        std::filesystem::last_write_time(theme / folder, now - std::chrono::hours(2));
    std::filesystem::last_write_time(theme / "icon-theme.cache", now - std::chrono::hours(1));
    EXPECT_FALSE(lookup()) << "the fresh cache answers, and it knows no such icon";
    std::filesystem::last_write_time(theme / "48x48/a", now);
    EXPECT_TRUE(lookup()) << "a folder newer than the cache is listed";
}

#ifndef _WIN32
TEST(IconThemeCacheFile, APipeNamedAsTheCacheIsPassedOver)
{
    // Opening a pipe for reading waits for a writer that never comes: the lookup lists instead.
    TempDir dir;
    Write(dir / "piped" / "index.theme", "[Icon Theme]\nDirectories=32x32/a\n[32x32/a]\nSize=32\n");
    Write(dir / "piped" / "32x32/a/edit-cut.png", "");
    ASSERT_EQ(mkfifo((dir / "piped" / "icon-theme.cache").c_str(), 0600), 0);
    const auto found = TThemeLookup("piped", {QString::fromStdString(dir.path().string())}).Find({"edit-cut"}, 32);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->file.endsWith("32x32/a/edit-cut.png"));
}
#endif

// A cache of one folder and one icon, made by hand, to damage one field at a time.
TEST(IconThemeCacheDamage, ADamagedCacheAnswersNothingAndEnds)
{
    const std::vector<std::uint8_t> good = {
        0,    1,    0,    0,    0,   0,   0,   12,
        0,    0,    0,
        48,  // version 1.0, hash at 12, folders at 48
        0,    0,    0,    1,    0,   0,   0,
        20,  // 1 bucket, its icon at 20
        0xFF, 0xFF, 0xFF, 0xFF, 0,   0,   0,   32,
        0,    0,    0,
        36,  // no next icon, name at 32, images at 36
        'x',  0,    0,
        0,  // "x"
        0,    0,    0,    1,    0,   0,   0,   TIconThemeCache::kPng,
        0,    0,    0,
        0,  // 1 image: folder 0, a PNG
        0,    0,    0,    1,    0,   0,   0,
        56,  // 1 folder, its name at 56
        '3',  '2',  'x',  '3',  '2', '/', 'a', 0,
    };
    ASSERT_EQ(TIconThemeCache(good).Kinds("x", "32x32/a"), TIconThemeCache::kPng);
    struct TCase {
        const char* damage;
        std::size_t offset;
        std::uint8_t value;
        bool valid;
    };
    const TCase cases[] = {
        {"major version 2", 1, 2, false},
        {"hash table past the end", 7, 200, false},
        {"folder list past the end", 11, 200, false},
        {"more buckets than the file holds", 14, 0x10, false},
        {"more folders than the file holds", 50, 0x10, false},
        {"folder name past the end", 55, 200, false},
        {"folder name without its end", 63, '!', false},
        {"bucket's icon past the end", 19, 200, true},
        {"icon's name past the end", 31, 200, true},
        {"more images than the file holds", 38, 0x10, true},
        {"image of a folder not listed", 41, 7, true},
        {"icon chained to itself", 23, 20, true},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.damage == std::string("icon chained to itself"))
            std::fill(bytes.begin() + 20, bytes.begin() + 23, 0);
        bytes[c.offset] = c.value;
        const TIconThemeCache cache(bytes);
        EXPECT_EQ(cache.Valid(), c.valid) << c.damage;
        if (c.damage == std::string("icon chained to itself")) {
            EXPECT_EQ(cache.Kinds("x", "32x32/a"), TIconThemeCache::kPng) << "the name is still found";
            EXPECT_EQ(cache.Kinds("y", "32x32/a"), 0) << "and a search past it ends";
        } else {
            EXPECT_EQ(cache.Kinds("x", "32x32/a"), 0) << c.damage;
        }
    }
    EXPECT_FALSE(TIconThemeCache({}).Valid());
}
