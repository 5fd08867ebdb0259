// Preferences: values come back with their types, and any damage to the file costs at most the
// damaged keys, never the game's start.
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace kolbrisk::engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Must be declared before the storage, which is built from its path; it is also destroyed
    // after it.
    test::TempFolder folder;
    Storage storage{folder.Path()};
};

TEST_F(PrefsTest, SavedValuesReloadWithTheirTypes) {
    Prefs prefs(storage);
    // The smallest int, written as a difference because 2147483648 doesn't fit an int before the
    // minus sign is applied.
    prefs.SetInt("count", -2147483647 - 1);
    prefs.SetFloat("volume", 0.1f);
    // A whole number has to be saved so that it is still recognised as a float; stored as a bare 1
    // it would reload as an int and GetFloat would give its default.
    prefs.SetFloat("whole", 1.0f);
    prefs.SetString("when", "638000000000000000");
    prefs.SetString("text", "qu\"ote\\ \xc3\xa9 \n");
    ASSERT_TRUE(prefs.Save());

    // A second object on the same storage sees only what Save wrote, not the first one's memory.
    Prefs loaded(storage);
    EXPECT_EQ(loaded.GetInt("count"), -2147483647 - 1);
    EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(loaded.GetFloat("whole"), 1.0f);
    EXPECT_EQ(loaded.GetString("when"), "638000000000000000");
    EXPECT_EQ(loaded.GetString("text"), "qu\"ote\\ \xc3\xa9 \n");
    // A value is read only as the type it was stored with.
    EXPECT_EQ(loaded.GetInt("whole", 7), 7);
    EXPECT_EQ(loaded.GetFloat("count", 0.5f), 0.5f);
    EXPECT_EQ(loaded.GetInt("when", 7), 7);
}

TEST_F(PrefsTest, DamagedFilesGiveDefaults) {
    // The case with a leading NUL is given its length of 4, since otherwise the string would end
    // at once and repeat the empty case.
    const std::string cases[] = {
        "",
        "{",
        "{\"a\":1",
        "{\"a\":1,",
        "[1,2]",
        "null",
        "42",
        "not json",
        "{\"a\" 1}",
        std::string("\0\xff\xfe{", 4),
        "\xef\xbb\xbf{\"a\":}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        folder.Put(Prefs::FILE_NAME, text);
        Prefs prefs(storage);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("a", 7), 7);
        EXPECT_EQ(prefs.GetString("a", "d"), "d");
    }
}

TEST_F(PrefsTest, ValuesOfNoPreferenceTypeFallBackPerKey) {
    // The numbers are valid JSON but fit no stored type: 9999999999 is above the int limit of
    // 2147483647, and 1e300 is beyond the range of a float. They don't turn into clamped or
    // wrapped values, and the good keys beside them survive.
    folder.Put(Prefs::FILE_NAME,
               R"({"good":3,"list":[1],"object":{"a":1},"none":null,"flag":true,)"
               R"("huge":9999999999,"tiny":-9999999999,"toobig":1e300,"name":"x"})");
    Prefs prefs(storage);

    EXPECT_EQ(prefs.GetInt("good"), 3);
    EXPECT_EQ(prefs.GetString("name"), "x");
    for (const char* key : {"list", "object", "none", "flag", "huge", "tiny", "toobig"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(prefs.HasKey(key));
        EXPECT_EQ(prefs.GetInt(key, 7), 7);
        EXPECT_EQ(prefs.GetFloat(key, 0.5f), 0.5f);
    }
}

TEST_F(PrefsTest, DeletedKeysAreGoneFromTheSavedFile) {
    Prefs prefs(storage);
    prefs.SetInt("keep", 1);
    prefs.SetInt("drop", 2);
    prefs.DeleteKey("drop");
    // Deleting a key that was never set is allowed and changes nothing.
    prefs.DeleteKey("never-set");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(folder.Contents(Prefs::FILE_NAME), R"({"keep":1})");

    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    // Reads the file afresh, which shows that the deletion was saved and not just made in memory.
    EXPECT_FALSE(Prefs(storage).HasKey("keep"));
}

TEST(PrefsFolderTest, UnusableFolderGivesDefaultsAndSaveReportsFalse) {
    test::TempFolder folder;
    folder.Put("file", "not a folder");
    // The path runs through a regular file, so the folder can neither exist nor be created.
    Storage storage(folder.Path() / "file" / "data");
    Prefs prefs(storage);

    EXPECT_EQ(prefs.GetInt("times_run", 0), 0);
    prefs.SetInt("times_run", 1);
    EXPECT_FALSE(prefs.Save());
    // The value lives on in memory for the rest of the run.
    EXPECT_EQ(prefs.GetInt("times_run", 0), 1);
}

}  // namespace
}  // namespace kolbrisk::engine
