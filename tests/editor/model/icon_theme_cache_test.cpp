/*
 * Checks that the reader of icon-theme.cache files answers as the folders do, and that damaged or
 * costly caches end in no answer rather than a long search. The fixture's tests have
 * gtk-update-icon-cache write the cache, so the format does not come from the tests themselves.
 * The others lay out the bytes by hand, as big-endian numbers and offsets counted from the start
 * of the file. Those bytes go either straight to TIconThemeCache or onto disk, where TThemeLookup
 * decides between the cache and the folders by their modification times.
 */
#include "model/icon_theme_cache.h"
#include "model/theme_lookup.h"

#include "files.h"
#include "temp_dir.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

void Write(const std::filesystem::path& file, const std::string& text)
{
    // The folders on the way are made here, so a test can name a file in a theme folder that does
    // not exist yet. Empty text gives an empty file, which is enough where only names are looked
    // up.
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A theme of three folders, cached by GTK's own writer.
class IconThemeCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below can rely on
        // `writer` naming a real program.
        writer = QStandardPaths::findExecutable("gtk-update-icon-cache");
        if (writer.isEmpty())
            GTEST_SKIP() << "gtk-update-icon-cache is not installed";
        Write(theme / "index.theme",
              "[Icon Theme]\nName=Cached\nDirectories=32x32/a,48x48/a,scalable/a\n"
              "[32x32/a]\nSize=32\n[48x48/a]\nSize=48\n[scalable/a]\nSize=32\nType=Scalable\n");
        // The icons are spread unevenly on purpose: edit-cut is in all three folders, list-add in
        // two and z in one, so an answer that mixes up folders or suffixes shows.
        for (const char* file : {"32x32/a/edit-cut.png", "48x48/a/edit-cut.png", "scalable/a/edit-cut.svg",
                                 "48x48/a/list-add.png", "scalable/a/list-add.svg", "48x48/a/z.png"})
            Write(theme / file, "");
    }
    bool MakeCache()
    {
        // QProcess::execute gives a negative number when the program cannot start or crashes, so
        // only an exit code of 0 counts as a cache made.
        return QProcess::execute(writer, {"--quiet", "--force", QString::fromStdString(theme.string())}) == 0;
    }
    TIconThemeCache ReadCache() { return TIconThemeCache(ReadBytes(theme / "icon-theme.cache")); }

    QString writer;
    TempDir dir;
    // Must stay declared after `dir`: members are initialised in the order of declaration, and
    // this path is built from the temporary folder's.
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
            // The folders on disk are the reference, so the expected answer is worked out from
            // them and not from a second list. The name "edit" is there because it is only the
            // start of edit-cut and must not match it.
            const auto has = [&](const char* suffix) {
                return std::filesystem::exists(theme / folder / (name + suffix));
            };
            // The kinds are bits that add up within one folder. In 48x48/a, list-add has a PNG
            // alone and gives kPng; a name with neither file gives 0, the same as an unknown name.
            const std::uint16_t kinds =
                (has(".png") ? TIconThemeCache::kPng : 0) | (has(".svg") ? TIconThemeCache::kSvg : 0);
            EXPECT_EQ(cache.Kinds(name, folder), kinds) << folder << "/" << name;
        }
}

TEST_F(IconThemeCache, AStaleCacheGivesWayToTheFolders)
{
    ASSERT_TRUE(MakeCache());
    // Each call makes a new TThemeLookup, so the times set just before it are the ones it sees.
    // Size 32 can still find the 48x48 file, as no other folder has an icon of this name.
    const auto lookup = [&] {
        const auto found = TThemeLookup("cached", {QString::fromStdString(dir.path().string())}).Find({"added"}, 32);
        return found ? found->file.endsWith("48x48/a/added.png") : false;
    };
    // An icon the cache does not know of: the cache is used while it is newer than its folders.
    Write(theme / "48x48/a/added.png", "");
    const auto now = std::filesystem::file_time_type::clock::now();
    // Writing added.png has just touched its folder, so the times are set after that write. The
    // empty name stands for the theme's own folder, which is put back along with the three below
    // it.
    for (const char* folder : {"", "32x32/a", "48x48/a", "scalable/a"})
        std::filesystem::last_write_time(theme / folder, now - std::chrono::hours(2));
    // The order is now folders at two hours ago, cache at one hour ago. Moving one folder to the
    // present, further down, is enough to make the cache stale.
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
    // A reader that opened the pipe would hang here rather than fail an expectation. Finding
    // edit-cut afterwards shows that the folder was listed.
    ASSERT_EQ(mkfifo((dir / "piped" / "icon-theme.cache").c_str(), 0600), 0);
    const auto found = TThemeLookup("piped", {QString::fromStdString(dir.path().string())}).Find({"edit-cut"}, 32);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->file.endsWith("32x32/a/edit-cut.png"));
}
#endif

// A cache of one folder and one icon, made by hand, to damage one field at a time.
TEST(IconThemeCacheDamage, ADamagedCacheAnswersNothingAndEnds)
{
    // The file is 64 bytes long, so the value 200 used below as the low byte of an offset always
    // points past its end. The bytes at 40 and 41 are the image's folder number, those at 42 and
    // 43 its kinds.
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
    // The undamaged bytes must give an answer first; otherwise the zeros expected below could come
    // from a mistake in the layout and not from the damage.
    ASSERT_EQ(TIconThemeCache(good).Kinds("x", "32x32/a"), TIconThemeCache::kPng);
    struct TCase {
        const char* damage;
        std::size_t offset;
        std::uint8_t value;
        // Damage to the header, the table sizes or the folder names makes the whole cache invalid.
        // Damage further in, on the way from a bucket to an icon's images, leaves it valid and
        // costs only the answer.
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
        // The next offset is 0xFFFFFFFF in the good bytes, so its three high bytes are cleared
        // first. With 20 as the low byte it then reads 20, the place of the icon itself. The
        // comparison goes through std::string because two char pointers would compare addresses.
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

namespace {

// A cache laid out by hand: the header, then whatever `fill` puts after it, with the tables' places
// given.
struct TCacheBytes {
    // The header's 12 bytes are reserved at once, so every offset handed out by Put32 and PutText
    // is already the final one. Header fills them in when the places of the tables are known.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(12, 0);

    // Appends the value high byte first and returns where it starts, so that an offset not known
    // yet can be put as 0 and set later. For example, 300 becomes 0, 0, 1, 44.
    std::size_t Put32(std::uint32_t value)
    {
        const std::size_t at = bytes.size();
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(std::uint8_t(value >> shift));
        return at;
    }
    std::size_t PutText(const std::string& text)
    {
        const std::size_t at = bytes.size();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
    }
    // Overwrites four bytes that must already be there; it does not lengthen the file.
    void Set32(std::size_t at, std::uint32_t value)
    {
        for (int shift = 24, i = 0; shift >= 0; shift -= 8, ++i)
            bytes[at + std::size_t(i)] = std::uint8_t(value >> shift);
    }
    // Version 1.0, the hash table and the folder list where given.
    void Header(std::size_t hashAt, std::size_t foldersAt)
    {
        bytes[1] = 1;
        Set32(4, std::uint32_t(hashAt));
        Set32(8, std::uint32_t(foldersAt));
    }
};

// One bucket whose chain is `icons` icons long, each pointing at the next, named `name(i)`; the
// last points back to `loopTo` (an index) or ends.
TCacheBytes Chain(std::size_t icons, const std::function<std::string(std::size_t)>& name, int loopTo = -1)
{
    // There must be at least one icon, as the bucket takes the first one's place, and `loopTo`
    // must be below `icons`. The folder list starts at 12 and its name at 20, the hash table is at
    // 28, the image list at 36 and the first icon at 48.
    TCacheBytes cache;
    const std::size_t folders = cache.Put32(1);
    const std::size_t folderName = cache.Put32(0);
    cache.Set32(folderName, std::uint32_t(cache.PutText("32x32/a")));
    const std::size_t hash = cache.Put32(1);
    const std::size_t bucket = cache.Put32(0);
    // All icons share this one image list, so a long chain costs 12 bytes an icon plus its name.
    const std::size_t images = cache.Put32(1);
    cache.Put32(std::uint32_t(TIconThemeCache::kPng));  // folder 0, a PNG
    cache.Put32(0);
    std::vector<std::size_t> at;
    // The records are written first with placeholders, because an icon's next offset is known only
    // once the icon after it has its place. The names follow behind all the records.
    for (std::size_t icon = 0; icon < icons; ++icon) {
        at.push_back(cache.Put32(0xFFFFFFFF));
        cache.Put32(0);
        cache.Put32(std::uint32_t(images));
    }
    for (std::size_t icon = 0; icon < icons; ++icon) {
        if (icon + 1 < icons)
            cache.Set32(at[icon], std::uint32_t(at[icon + 1]));
        else if (loopTo >= 0)
            cache.Set32(at[icon], std::uint32_t(at[std::size_t(loopTo)]));
        cache.Set32(at[icon] + 4, std::uint32_t(cache.PutText(name(icon))));
    }
    cache.Set32(bucket, std::uint32_t(at.front()));
    cache.Header(hash, folders);
    return cache;
}

}  // namespace

// Caches made to cost as much as their size allows: each ends in time that grows with the file, not
// with its square, and holds no copy of a name for each place that names it.
TEST(IconThemeCacheHostile, EveryFolderNamingOneLongName)
{
    const std::string longName(TIconThemeCache::kMaxFolderNameBytes, 'f');
    // The largest number of folders allowed must be read, and half a million must be refused. In
    // the first case the names would take kMaxFolders times kMaxFolderNameBytes if each were
    // copied.
    for (const std::size_t folders : {TIconThemeCache::kMaxFolders, std::size_t(500'000)}) {
        TCacheBytes cache;
        const std::size_t hash = cache.Put32(1);
        cache.Put32(0xFFFFFFFF);
        const std::size_t list = cache.Put32(std::uint32_t(folders));
        const std::size_t firstName = cache.bytes.size();
        cache.bytes.resize(firstName + 4 * folders);
        const std::size_t name = cache.PutText(longName);
        for (std::size_t folder = 0; folder < folders; ++folder)
            cache.Set32(firstName + 4 * folder, std::uint32_t(name));
        cache.Header(hash, list);
        const TIconThemeCache read(cache.bytes);
        if (folders > TIconThemeCache::kMaxFolders) {
            EXPECT_FALSE(read.Valid()) << "more folders than a theme has is damage";
            continue;
        }
        ASSERT_TRUE(read.Valid());
        ASSERT_EQ(read.Folders().size(), folders);
        // Equal text would not prove this, as copies are equal too; the same address does.
        for (std::string_view folder : read.Folders())
            ASSERT_EQ(folder.data(), read.Folders().front().data()) << "each folder is a view of the one name";
        EXPECT_EQ(read.Kinds("edit-cut", longName), 0);
    }
    // A name longer than a path can be is no folder's.
    TCacheBytes tooLong;
    const std::size_t hash = tooLong.Put32(1);
    tooLong.Put32(0xFFFFFFFF);
    const std::size_t list = tooLong.Put32(1);
    const std::size_t nameAt = tooLong.Put32(0);
    // One byte over the limit, while longName above is exactly at it and is accepted.
    tooLong.Set32(nameAt, std::uint32_t(tooLong.PutText(longName + "f")));
    tooLong.Header(hash, list);
    EXPECT_FALSE(TIconThemeCache(tooLong.bytes).Valid());
}

TEST(IconThemeCacheHostile, ChainsThatLoopOrRunLongEnd)
{
    // With a name of 1 MiB in an icon that leads back to itself, comparing or measuring the name
    // anew on every turn would make the search very slow.
    const std::string longName(std::size_t(1) << 20, 'a');
    struct TCase {
        const char* name;
        TCacheBytes cache;
        // Left null where the only name is the long one, and then not looked up.
        const char* found;  // a name the chain holds within reach
        const char* notFound;
    };
    const TCase cases[] = {
        {"an icon chained to itself, with a long name",
         Chain(
             1, [&](std::size_t) { return longName; }, 0),
         nullptr, "document-new"},
        {"a loop back to the chain's start after three icons",
         Chain(
             3, [](std::size_t i) { return "icon-" + std::to_string(i); }, 0),
         "icon-2", "document-new"},
        {"a loop far down a long chain",
         Chain(
             5000, [](std::size_t i) { return "icon-" + std::to_string(i); }, 4000),
         "icon-100", "document-new"},
        {"a chain of 170,000 icons in one bucket",
         Chain(170'000, [](std::size_t i) { return "icon-" + std::to_string(i); }), "icon-10", "icon-169999"},
    };
    // The last case's icon-169999 really is in the chain, yet 0 is expected: it lies beyond the
    // reader's limit on steps. In the loop from 4999 back to 4000, icon-100 comes early enough to
    // be found.
    for (const TCase& c : cases) {
        const TIconThemeCache cache(c.cache.bytes);
        ASSERT_TRUE(cache.Valid()) << c.name;
        if (c.found) {
            EXPECT_EQ(cache.Kinds(c.found, "32x32/a"), TIconThemeCache::kPng) << c.name;
        }
        // Past the chain's limit, a name is not there: the folders are then what answers.
        EXPECT_EQ(cache.Kinds(c.notFound, "32x32/a"), 0) << c.name;
    }
}

TEST(IconThemeCacheHostile, AThemeWithALoopingCacheBuildsItsSkinAtOnce)
{
    TempDir dir;
    const auto theme = dir / "looped";
    Write(theme / "index.theme", "[Icon Theme]\nDirectories=32x32/a\n[32x32/a]\nSize=32\n");
    Write(theme / "32x32/a/edit-cut.png", "");
    const std::string longName(std::size_t(4) << 20, 'a');
    WriteBytes(theme / "icon-theme.cache",
               Chain(
                   1, [&](std::size_t) { return longName; }, 0)
                   .bytes);
    // Newer than its folders, so that it answers for them.
    std::filesystem::last_write_time(theme / "icon-theme.cache",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    // edit-cut.png is on disk, so finding it would mean that the folders were listed. Three names
    // are asked for, so the looping chain has to end for each of them.
    const auto found = TThemeLookup("looped", {QString::fromStdString(dir.path().string())})
                           .Find({"document-new", "edit-copy", "edit-cut"}, 32);
    EXPECT_FALSE(found.has_value()) << "the fresh cache answers, and knows none of them";
}
