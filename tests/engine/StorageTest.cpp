// The data folder: a failed or interrupted write never costs the previous content, appends add
// whole pieces only, and file names cannot leave the folder.
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace kolbrisk::engine {
namespace {

namespace fs = std::filesystem;

// Storage is built from folder.Path(), so folder has to be declared first; it is then also
// destroyed last.
class StorageTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    Storage storage{folder.Path()};
};

TEST_F(StorageTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    // The first content is longer than the second, so writing over it in place without cutting it
    // off would leave a visible tail.
    ASSERT_TRUE(storage.Write("a.txt", "first, longer content"));
    ASSERT_TRUE(storage.Write("a.txt", "second"));

    EXPECT_EQ(folder.Contents("a.txt"), "second");
    EXPECT_EQ(storage.Read("a.txt"), "second");
    EXPECT_FALSE(fs::exists(storage.TempPathOf("a.txt")));
}

TEST_F(StorageTest, WriteThatBreaksOffHalfWayKeepsThePreviousContent) {
    ASSERT_TRUE(storage.Write("save.json", "previous"));
    {
        // Up to 64 bytes fit, so the 1000-byte write can begin but not finish. The braces end the
        // limit before the results are checked.
        test::FileSizeLimit limit(64);
        EXPECT_FALSE(storage.Write("save.json", std::string(1000, 'x')));
    }
    EXPECT_EQ(folder.Contents("save.json"), "previous");
    EXPECT_FALSE(fs::exists(storage.TempPathOf("save.json")));
}

TEST_F(StorageTest, WriteThatCannotStageKeepsThePreviousContent) {
    ASSERT_TRUE(storage.Write("save.json", "previous"));
    // A directory at the temporary's path keeps a regular file from being opened there, so the
    // write fails before the real file is touched.
    fs::create_directory(storage.TempPathOf("save.json"));

    EXPECT_FALSE(storage.Write("save.json", "new"));
    EXPECT_EQ(folder.Contents("save.json"), "previous");
}

TEST_F(StorageTest, StaleTemporaryFromAnInterruptedWriteChangesNothing) {
    ASSERT_TRUE(storage.Write("save.json", "previous"));
    // What a crash between staging and renaming leaves: a longer, half-written temporary.
    folder.Put("save.json.tmp", "{\"half\":[1,2,3,4,5,6,7,8,9");

    // Reading goes by the real name alone; a leftover temporary is neither preferred nor merged.
    EXPECT_EQ(storage.Read("save.json"), "previous");
    ASSERT_TRUE(storage.Write("save.json", "next"));
    // The leftover was longer than "next", so the exact match also shows that staging starts from
    // an empty temporary and not over old bytes.
    EXPECT_EQ(folder.Contents("save.json"), "next");
    EXPECT_FALSE(fs::exists(storage.TempPathOf("save.json")));
}

TEST_F(StorageTest, AppendCreatesTheFileAndGainsWholeLinesOnly) {
    ASSERT_TRUE(storage.Append("lines.txt", "one\n"));
    ASSERT_TRUE(storage.Append("lines.txt", "two\n"));
    {
        // The file already holds 8 bytes ("one\ntwo\n"), which leaves room for 8 of the 39 in the
        // next line. A partial append is thus possible and has to be undone.
        test::FileSizeLimit limit(16);
        EXPECT_FALSE(storage.Append("lines.txt", "a line too long to fit under the limit\n"));
    }
    // The new line must follow directly after "two\n"; any bytes left from the failed append would
    // show up between them.
    ASSERT_TRUE(storage.Append("lines.txt", "three\n"));

    EXPECT_EQ(folder.Contents("lines.txt"), "one\ntwo\nthree\n");
}

TEST_F(StorageTest, ReadGivesNoneForMissingFoldersAndOversizedFiles) {
    // One byte over the limit of 100 used below. The limit is inclusive: 100 gives no content at
    // all, not a shortened one, and 101 gives the whole file.
    folder.Put("big.txt", std::string(101, 'b'));
    fs::create_directory(folder.Path() / "sub");

    EXPECT_EQ(storage.Read("missing.txt"), std::nullopt);
    EXPECT_EQ(storage.Read("sub"), std::nullopt);
    EXPECT_EQ(storage.Read("big.txt", 100), std::nullopt);
    EXPECT_EQ(storage.Read("big.txt", 101), std::string(101, 'b'));
    // Missing and empty are different answers: no value here, an empty string once the file
    // exists.
    EXPECT_EQ(storage.Read("empty.txt"), std::nullopt);
    folder.Put("empty.txt", "");
    EXPECT_EQ(storage.Read("empty.txt"), "");
}

TEST_F(StorageTest, DeleteIsTrueOnceTheFileIsGone) {
    ASSERT_TRUE(storage.Write("a.txt", "x"));

    EXPECT_TRUE(storage.Delete("a.txt"));
    EXPECT_FALSE(storage.Exists("a.txt"));
    // The result tells whether the file is absent afterwards, not whether this call removed it, so
    // deleting twice succeeds twice.
    EXPECT_TRUE(storage.Delete("a.txt"));
}

// The browser build copies the folder to lasting storage on this signal: a change it misses is a
// change a reload loses, and a failed write must not pass for one.
TEST_F(StorageTest, EveryChangeAndNoFailureIsAnnounced) {
    int changes = 0;
    storage.SetOnChanged([&changes] { ++changes; });

    ASSERT_TRUE(storage.Write("save.json", "a"));
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(storage.Append("log.txt", "line\n"));
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(storage.Delete("save.json"));
    EXPECT_EQ(changes, 3);
    ASSERT_TRUE(storage.Delete("save.json"));  // already gone: nothing changed
    EXPECT_EQ(changes, 3);

    // Blocks staging with a directory again, this time to show that a failed write leaves the
    // count at 3.
    fs::create_directory(storage.TempPathOf("prefs.json"));
    EXPECT_FALSE(storage.Write("prefs.json", "x"));
    EXPECT_EQ(changes, 3);
}

TEST(StorageFolderTest, UnusableFolderReportsEveryFailure) {
    test::TempFolder folder;
    folder.Put("file", "not a folder");
    // A folder path running through a regular file cannot be created, even by root.
    Storage storage(folder.Path() / "file" / "data");

    // The constructor did not throw for the unusable folder. The trouble shows in each call
    // instead, as false or as no value.
    EXPECT_FALSE(storage.Write("a.txt", "x"));
    EXPECT_FALSE(storage.Append("a.txt", "x"));
    EXPECT_EQ(storage.Read("a.txt"), std::nullopt);
    EXPECT_FALSE(storage.Exists("a.txt"));
}

TEST(StorageFolderTest, CreatesAMissingFolder) {
    test::TempFolder folder;
    Storage storage(folder.Path() / "a" / "b");

    // Checked before the first write: the constructor creates the folder, including the missing
    // level above it.
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a" / "b"));
    EXPECT_TRUE(storage.Write("x.txt", "x"));
}

TEST(StorageFolderTest, FolderDeletedWhileRunningIsCreatedAgainByTheNextWrite) {
    test::TempFolder folder;
    Storage storage(folder.Path() / "data");
    ASSERT_TRUE(storage.Write("a.txt", "old"));
    // Takes the folder away behind the back of a Storage that has already used it.
    fs::remove_all(folder.Path() / "data");

    EXPECT_EQ(storage.Read("a.txt"), std::nullopt);
    EXPECT_TRUE(storage.Write("a.txt", "new"));
    EXPECT_EQ(storage.Read("a.txt"), "new");
    // Removed a second time so that Append has to create the folder by itself and cannot rely on
    // the Write above.
    fs::remove_all(folder.Path() / "data");
    EXPECT_TRUE(storage.Append("b.txt", "line\n"));
    EXPECT_EQ(storage.Read("b.txt"), "line\n");
}

TEST_F(StorageTest, NamesThatAreNotPlainFileNamesThrow) {
    // Covers the empty name, both dot entries, absolute and relative paths and either kind of
    // slash. A bad name throws, unlike a failed disk operation, which comes back as false or no
    // value.
    for (const char* name : {"", ".", "..", "a/b", "/etc/passwd", "../up", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(storage.PathOf(name), std::invalid_argument);
        EXPECT_THROW(storage.Read(name), std::invalid_argument);
        EXPECT_THROW(storage.Write(name, "x"), std::invalid_argument);
        EXPECT_THROW(storage.Append(name, "x"), std::invalid_argument);
        EXPECT_THROW(storage.Delete(name), std::invalid_argument);
    }
    // The explicit length of 3 keeps the NUL and the "b" in the name; converted from a plain
    // literal, the view would stop after "a".
    EXPECT_THROW(storage.PathOf(std::string_view("a\0b", 3)), std::invalid_argument);
    // Dots are refused only when they are the whole name, as "." and "..", so a leading dot or two
    // in the middle are accepted.
    EXPECT_EQ(storage.PathOf(".hidden..name"), folder.Path() / ".hidden..name");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Passing null as the value unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the memory getenv points to may change with the setenv
            // below. A variable that was not set leaves _old without a value, which is distinct
            // from set but empty.
            _old = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(StorageFolderTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    // Declared outside the inner scopes so that HOME stays fixed while XDG_DATA_HOME changes.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Storage::DefaultFolder(), fs::path("/data/xdg/kolbrisk"));
    }
    // The cast gives all three entries the type const char*; a bare nullptr would keep the list's
    // type from being deduced. Unset, empty and relative values must all fall back to HOME.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv xdg("XDG_DATA_HOME", unusable);
        EXPECT_EQ(Storage::DefaultFolder(), fs::path("/home/player/.local/share/kolbrisk"));
    }
}

}  // namespace
}  // namespace kolbrisk::engine
