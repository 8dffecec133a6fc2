/*
 * Checks a key-value store of ints, floats and strings through its static interface, on a store in
 * memory and on files in temporary folders. Prefs is state shared by the tests, so both fixtures
 * close it after a test; the in-memory one also opens it, while the file tests open it themselves,
 * often several times, to see what a session left behind. Several file tests prepare or read the
 * file through sqlite3 directly, so that what Prefs reports is compared with something other than
 * itself.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    // The tests count on this store being empty: the one for missing keys expects Keys() to be
    // empty without deleting anything first.
    void SetUp() override { Prefs::OpenInMemory(); }
    void TearDown() override {
        // The switch is static like the store, so left on it would make the writes of the next
        // test fail.
        Prefs::SetWriteFailureForTesting(false);
        Prefs::Close();
    }
};

// A store file in a fresh temporary folder, below a save folder that does not exist yet.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and that
        // string then holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "save" / "prefs.db";
    }
    void TearDown() override {
        // The store lets go of its file before the folder is removed. The error code keeps
        // remove_all from throwing out of TearDown.
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The stores moved aside (a store's log, when it has one, goes beside it).
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        std::error_code ec;
        // With an error code the iterator of a folder that does not exist is simply at its end, so
        // the result is an empty list instead of an exception.
        for (const auto& entry : fs::directory_iterator(file_.parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal")) found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are,
// which the comparison of a moved store with the damaged one needs.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Overwrites bytes from offset at and leaves the rest of the file alone. Opening for both reading
// and writing keeps the old content but fails when there is no file yet; the second open, for
// writing alone, then creates it. Opening for writing alone from the start would empty the store
// that is meant to be damaged in the middle.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Defaults that no test stores, so getting one of them back shows that the read found no value of
// the asked type. -7.5 is exact as a float and can be compared with ==.
constexpr int kNoInt = -7;
constexpr float kNoFloat = -7.5f;
const std::string kNoString = "unset";

// Each case sets one key and then reads it with all three getters; the getter of the last type set
// gives the value, the other two give their defaults. The string "42" therefore reads as kNoInt,
// kNoFloat and "42", with no conversion between types.
TEST_F(PrefsTest, AKeyReadsOnlyAsTheTypeItWasLastSetWith) {
    struct Case {
        const char* name;
        std::function<void()> set;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"int", [] { Prefs::SetInt("k", 42); }, 42, kNoFloat, kNoString},
        {"zero int is not an empty string", [] { Prefs::SetInt("k", 0); }, 0, kNoFloat, kNoString},
        {"float", [] { Prefs::SetFloat("k", 2.5f); }, kNoInt, 2.5f, kNoString},
        {"whole float is not an int", [] { Prefs::SetFloat("k", 3.0f); }, kNoInt, 3.0f, kNoString},
        {"numeric string is not a number", [] { Prefs::SetString("k", "42"); }, kNoInt, kNoFloat, "42"},
        {"int replaced by string", [] { Prefs::SetInt("k", 1), Prefs::SetString("k", "x"); }, kNoInt, kNoFloat, "x"},
        {"string replaced by float", [] { Prefs::SetString("k", "x"), Prefs::SetFloat("k", 1.25f); }, kNoInt, 1.25f,
         kNoString},
        {"float replaced by int", [] { Prefs::SetFloat("k", 1.25f), Prefs::SetInt("k", 9); }, 9, kNoFloat, kNoString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the key "k", so a value or type left by the case before would hide a set
        // that did nothing.
        Prefs::DeleteAll();
        c.set();
        EXPECT_TRUE(Prefs::HasKey("k"));
        EXPECT_EQ(Prefs::GetInt("k", kNoInt), c.asInt);
        EXPECT_EQ(Prefs::GetFloat("k", kNoFloat), c.asFloat);
        EXPECT_EQ(Prefs::GetString("k", kNoString), c.asString);
    }
}

TEST_F(PrefsTest, NumbersRoundTripBitForBit) {
    for (int value : {INT_MIN, INT_MAX, -1, 0}) {
        ASSERT_TRUE(Prefs::SetInt("i", value));
        EXPECT_EQ(Prefs::GetInt("i", kNoInt), value);
    }
    using limits = std::numeric_limits<float>;
    // 0.1f has no exact binary form, and 16777217 is 2^24 + 1, which the float literal already
    // rounds to 16777216. The others are the smallest and largest magnitudes, the negative zero
    // and the infinities.
    for (float value : {0.1f, 16777217.0f, limits::denorm_min(), limits::max(), limits::lowest(), -0.0f,
                        limits::infinity(), -limits::infinity()}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Prefs::SetFloat("f", value));
        // Compared as bits because == takes -0.0f and 0.0f for equal, so a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs::GetFloat("f", kNoFloat)), std::bit_cast<std::uint32_t>(value));
    }
    // A NaN is unequal to itself, so the test asks just whether a NaN comes back, not which one.
    // The key still counts as a float, and reading it as an int gives the default.
    ASSERT_TRUE(Prefs::SetFloat("f", limits::quiet_NaN()));
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("f", kNoFloat)));
    EXPECT_EQ(Prefs::GetInt("f", kNoInt), kNoInt);
}

TEST_F(PrefsTest, MissingKeysGiveTheDefaultAndStayMissing) {
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_EQ(Prefs::GetString("missing", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("missing"));
    // The reads above, with and without a default, must not have created the key they asked for.
    EXPECT_TRUE(Prefs::Keys().empty());
}

TEST_F(PrefsTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmptiesTheStore) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    Prefs::SetFloat("c", 3.0f);
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_TRUE(Prefs::DeleteKey("b"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetString("b", "gone"), "gone");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::DeleteKey("b"));  // already gone is not a failure

    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_TRUE(Prefs::Keys().empty());
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::SetInt("a", 4));
    EXPECT_EQ(Prefs::GetInt("a"), 4);
}

TEST_F(PrefsTest, AwkwardTextRoundTripsAsKeyAndAsValue) {
    // Texts that break if they are pasted into a statement, taken for parameters or turned into
    // numbers: as a number "007" would come back as 7, "1.50" as 1.5 and "1e3" as 1000. The empty
    // string is a valid key and a valid value.
    const std::vector<std::string> texts = {
        "",
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "?1 ?2 :key @v $x",
        "Grüße, 日本語, 🚗",
        "line\nbreak\ttab",
        "007",
        "1.50",
        "1e3",
        " 12 ",
        std::string(10000, 'z'),
    };
    // This row has to outlive the texts that contain SQL; if one of them ran as a statement, the
    // key would be gone or the list of keys would differ at the end.
    ASSERT_TRUE(Prefs::SetInt("canary", 1));
    for (const std::string& text : texts) {
        ASSERT_TRUE(Prefs::SetString(text, text));
    }
    // The reads wait until all texts are stored, so two keys that were folded into one would show
    // up as a wrong value here.
    for (const std::string& text : texts) {
        // The cut keeps the text of 10000 characters from filling the failure message.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(Prefs::HasKey(text));
        EXPECT_EQ(Prefs::GetString(text, kNoString), text);
    }
    EXPECT_EQ(Prefs::GetInt("canary"), 1);
    std::vector<std::string> expected = texts;
    expected.push_back("canary");
    // std::string compares byte by byte, so Keys() has to answer in byte order: the empty key
    // comes first and text beginning with a non-ASCII letter comes after the ASCII keys.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Prefs::Keys(), expected);
}

TEST_F(PrefsTest, BatchLandsWholeOrNotAtAll) {
    // A purchase: the coins go down and the car arrives, or neither happens.
    auto buy = [] { return Prefs::SetInt("coins", 50) && Prefs::SetString("car", "red"); };
    struct Case {
        const char* name;
        std::function<bool()> run;  // returns what the outermost Commit reported
        bool lands;
    };
    const Case cases[] = {
        {"commit", [&] { Prefs::Batch b; buy(); return b.Commit(); }, true},
        {"destroyed without commit", [&] { Prefs::Batch b; buy(); return false; }, false},
        {"explicit rollback", [&] { Prefs::Batch b; buy(); b.Rollback(); return false; }, false},
        {"nested commit joins the outer",
         [&] {
             Prefs::Batch outer;
             {
                 Prefs::Batch inner;
                 Prefs::SetInt("coins", 50);
                 // An inner Commit reports success without settling anything for good; the outcome
                 // still hangs on the outer batch, as the next case shows.
                 EXPECT_TRUE(inner.Commit());
             }
             Prefs::SetString("car", "red");
             return outer.Commit();
         },
         true},
        {"outer rollback undoes a committed inner",
         [&] {
             // The inner batch is declared last and so destroyed first, already committed. The
             // outer one then goes without a Commit and takes the coins and the car with it.
             Prefs::Batch outer;
             Prefs::Batch inner;
             buy();
             inner.Commit();
             return false;
         },
         false},
        {"inner rollback sinks the outer",
         [&] {
             // The inner batch ends at its brace without a Commit, before the car is set. From
             // then on the outer batch cannot land: its Commit returns false, the coins stay at
             // 100 and the car is absent.
             Prefs::Batch outer;
             { Prefs::Batch inner; Prefs::SetInt("coins", 50); }
             Prefs::SetString("car", "red");
             return outer.Commit();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Capture quiet;
        Prefs::DeleteAll();
        Prefs::SetInt("coins", 100);
        EXPECT_EQ(c.run(), c.lands);
        EXPECT_EQ(Prefs::GetInt("coins"), c.lands ? 50 : 100);
        EXPECT_EQ(Prefs::HasKey("car"), c.lands);
        // The store is back to committing sets one by one.
        EXPECT_TRUE(Prefs::SetInt("after", 1));
        // If the case had left a transaction open, the set of "after" would be inside it and this
        // rollback would undo it. The value still being there shows that the set was committed by
        // itself.
        Prefs::Batch probe;
        probe.Rollback();
        EXPECT_EQ(Prefs::GetInt("after"), 1);
    }
}

TEST_F(PrefsTest, FailedWritesReturnFalseLogAndKeepTheOldValues) {
    Prefs::SetInt("coins", 100);
    Prefs::SetString("name", "old");
    Prefs::SetWriteFailureForTesting(true);
    // SetFloat aims at "coins", which holds an int: had the new type got through, GetInt would
    // give its default 0 instead of 100.
    const std::pair<const char*, std::function<bool()>> writes[] = {
        {"SetInt", [] { return Prefs::SetInt("coins", 5); }},
        {"SetFloat changing type", [] { return Prefs::SetFloat("coins", 5.0f); }},
        {"SetString", [] { return Prefs::SetString("name", "new"); }},
        {"SetString new key", [] { return Prefs::SetString("fresh", "x"); }},
        {"DeleteKey", [] { return Prefs::DeleteKey("coins"); }},
        {"DeleteAll", [] { return Prefs::DeleteAll(); }},
    };
    // All three keys are read again after each refused write, so a value changed in memory ahead
    // of the failing write would be noticed, as would a DeleteAll that emptied half the store.
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        engine::Log::Capture cap;
        EXPECT_FALSE(write());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "failed"));
        EXPECT_EQ(Prefs::GetInt("coins"), 100);
        EXPECT_EQ(Prefs::GetString("name"), "old");
        EXPECT_FALSE(Prefs::HasKey("fresh"));
    }
    Prefs::SetWriteFailureForTesting(false);
    EXPECT_TRUE(Prefs::SetInt("coins", 5));
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, FailureInsideBatchLandsNothing) {
    Prefs::SetInt("coins", 100);
    {
        engine::Log::Capture cap;
        Prefs::Batch b;
        // The failure covers this one set. The batch remembers it after the switch is off again,
        // which is why the later set and the Commit are expected to fail as well.
        Prefs::SetWriteFailureForTesting(true);
        EXPECT_FALSE(Prefs::SetInt("coins", 50));
        Prefs::SetWriteFailureForTesting(false);
        // The disk is fine again, but the batch has lost a part and must not land half of it.
        EXPECT_FALSE(Prefs::SetString("car", "red"));
        EXPECT_FALSE(b.Commit());
    }
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_FALSE(Prefs::HasKey("car"));
    {
        // Here the set succeeds and the commit is what fails. The 50 was accepted inside the
        // batch, but the value afterwards must be the 100 from before it.
        engine::Log::Capture cap;
        Prefs::Batch b;
        EXPECT_TRUE(Prefs::SetInt("coins", 50));
        Prefs::SetWriteFailureForTesting(true);
        EXPECT_FALSE(b.Commit());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "batch commit failed"));
        Prefs::SetWriteFailureForTesting(false);
    }
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    // A failed commit must not leave the store inside a batch; a plain set works again at once.
    EXPECT_TRUE(Prefs::SetInt("coins", 7));
}

TEST_F(PrefsTest, WithNoStoreOpenReadsGiveDefaultsAndWritesFail) {
    // Closes the store that the fixture opened. TearDown calls Close once more, so closing with no
    // store open has to be harmless.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    engine::Log::Capture cap;
    EXPECT_EQ(Prefs::GetInt("k", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("k", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(Prefs::Keys().empty());
    EXPECT_FALSE(Prefs::SetInt("k", 1));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no store is open"));
    EXPECT_FALSE(Prefs::SetString("k", "v"));
    EXPECT_FALSE(Prefs::DeleteKey("k"));
    EXPECT_FALSE(Prefs::DeleteAll());
    // A batch can be made without a store; its writes and its Commit then report false like single
    // writes do.
    Prefs::Batch b;
    EXPECT_FALSE(Prefs::SetFloat("k", 1.0f));
    EXPECT_FALSE(b.Commit());
}

TEST_F(PrefsFileTest, ValuesSurviveReopen) {
    // Open has to create the missing save folder as well as the file.
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::FilePath(), file_);
    Prefs::SetInt("coins", 250);
    Prefs::SetFloat("volume", 0.3f);
    Prefs::SetString("car", "Grüße 🚗");
    // A key set and then deleted checks that deletions reach the file too, not just values.
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());

    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("coins"), 250);
    // An exact comparison is right here, because floats are kept bit for bit and 0.3f is the same
    // literal on both sides.
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Prefs::GetString("car"), "Grüße 🚗");
    EXPECT_FALSE(Prefs::HasKey("gone"));
}

TEST_F(PrefsFileTest, ClosingDuringABatchRollsItBackAndLeavesTheStoreWritable) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetInt("coins", 100);
    // This batch outlives the store it began on: it is still in scope through the Close, the
    // second Open and the writes that follow.
    Prefs::Batch b;
    Prefs::SetInt("coins", 50);
    {
        engine::Log::Capture cap;
        Prefs::Close();
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, "batch"));
    }
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    {
        // A new batch is its own, not a part of the stale one.
        Prefs::Batch fresh;
        // The batch ends without a Commit, so the 2 is undone and the coins read 100 again. Had it
        // been taken for a nested part of b, it could not have rolled back by itself.
        Prefs::SetInt("coins", 2);
    }
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_TRUE(Prefs::SetInt("coins", 1));
    engine::Log::Capture cap;
    // The session b belonged to is over, so its Commit reports false and leaves the 1, written
    // since then, as it is.
    EXPECT_FALSE(b.Commit());
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
}

TEST_F(PrefsFileTest, ValuesSetRightBeforeTheProcessIsKilledSurvive) {
    // The fork comes before the parent opens the store, because an SQLite connection must not be
    // carried into a child process. The child does all the writing and the parent reads
    // afterwards.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The 1234 is replaced by 1000 inside the batch below, so finding 1000 later shows that
        // the batch itself survived and not just the first set.
        bool ok = Prefs::Open(file_) && Prefs::SetInt("coins", 1234);
        {
            Prefs::Batch purchase;
            ok = ok && Prefs::SetInt("coins", 1000) && Prefs::SetString("car", "red") && purchase.Commit();
        }
        ok = ok && Prefs::SetFloat("volume", 0.75f);
        // _exit leaves without running the test framework's or the fixture's cleanup in the child.
        // Code 1 means that a write failed, code 2 that the signal did not end the process.
        if (!ok) _exit(1);
        // SIGKILL cannot be handled, so no destructor and no Close runs after the last write.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WTERMSIG has a meaning only when WIFSIGNALED holds, hence the order. The printed status
    // tells a child that gave up from one killed by another signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The store was not closed cleanly: its last commits only live in the WAL.
    EXPECT_TRUE(fs::exists(file_.string() + "-wal"));

    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("coins"), 1000);
    EXPECT_EQ(Prefs::GetString("car"), "red");
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
}

TEST_F(PrefsFileTest, UnreadableStoreIsMovedAsideAndReplaced) {
    auto writeStore = [this] {
        Prefs::Open(file_);
        // 200 values of 100 characters make at least 20000 bytes, so the damage done below, from
        // byte 4096 up to 12288, falls inside the file.
        for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        Prefs::Close();
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"garbage bytes",
         [this] {
             fs::create_directories(file_.parent_path());
             WriteBytes(file_, std::string(4096, '\x5a'));
         }},
        {"a text file", [this] {
             fs::create_directories(file_.parent_path());
             WriteBytes(file_, "coins=100\n");
         }},
        {"damaged table pages", [&] {
             writeStore();
             // The first 4096 bytes stay whole and with them SQLite's header, so the file still
             // looks like a database and the damage only shows further in.
             WriteBytes(file_, std::string(8192, '\xab'), 4096);
         }},
        {"another program's table", [this] {
             fs::create_directories(file_.parent_path());
             sqlite3* db = nullptr;
             sqlite3_open(file_.c_str(), &db);
             // The table has the expected name but other columns: the store's own has key, type
             // and value. Finding a table called prefs is therefore not enough to accept a file.
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"another program's database", [this] {
             fs::create_directories(file_.parent_path());
             sqlite3* db = nullptr;
             sqlite3_open(file_.c_str(), &db);
             // A healthy database with a row of its own and no prefs table. It has to be moved
             // aside whole, not have a table added to it.
             sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ada', 7)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with no folder, so the single moved file counted below comes from this case.
        fs::remove_all(file_.parent_path());
        c.damage();
        // Read before Open, which puts a new store in this place; the moved file is compared with
        // these bytes.
        const std::string damaged = ReadBytes(file_);

        engine::Log::Capture cap;
        // Throws away notices from earlier opens, so the one counted below is from the next Open.
        Prefs::TakeNotices();
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, "moved it to"));
        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the moved file differs from the damaged one";
        auto notices = Prefs::TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, Prefs::Notice::Kind::MovedAside);
        EXPECT_EQ(notices[0].aside, aside[0]);

        EXPECT_TRUE(Prefs::Keys().empty());
        EXPECT_TRUE(Prefs::SetInt("coins", 5));
        Prefs::Close();
        // The second Open meets the new, sound store: it keeps the coins and must not move
        // anything, so the count of moved files stays at one.
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(Prefs::GetInt("coins"), 5);
        EXPECT_EQ(AsideFiles().size(), 1u);
        Prefs::Close();
    }
}

TEST_F(PrefsFileTest, OpenFailsWithoutTouchingWhatIsInTheWay) {
    struct Case {
        const char* name;
        fs::path file;
        std::function<void()> prepare;
        Prefs::OpenProblem problem;
    };
    // The obstacles are a folder at the file's own path, a plain file where the path needs a
    // folder, and an empty path. These are not damaged stores, so nothing may be moved or
    // replaced, and the reason is left in LastOpenProblem.
    const Case cases[] = {
        {"folder where the file should be", file_, [this] { fs::create_directories(file_); },
         Prefs::OpenProblem::Other},
        {"file where a folder should be", dir_ / "blocker" / "prefs.db",
         [this] { WriteBytes(dir_ / "blocker", "not a folder"); }, Prefs::OpenProblem::NotFolder},
        {"no file name", fs::path(), [] {}, Prefs::OpenProblem::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        engine::Log::Capture cap;
        EXPECT_FALSE(Prefs::Open(c.file));
        EXPECT_EQ(Prefs::LastOpenProblem(), c.problem);
        EXPECT_FALSE(Prefs::IsOpen());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "Prefs: "));
        EXPECT_FALSE(cap.Contains(LogLevel::Warning, "moved"));
    }
    // Looked at after the loop, with no cleaning between cases, so the folder and the blocking
    // file must have outlasted all the attempts.
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "not a folder");
}

}  // namespace

namespace {

// A disk that fills during play: the write that it refuses, and every later one, lands in a copy
// in memory holding what the file held, batch and all; the file keeps what it had, and one notice
// says why.
TEST_F(PrefsFileTest, AWriteTheDiskRefusesGoesOnInMemoryAndSaysWhy) {
    struct Case {
        const char* name;
        const char* fullFrom;  // the file's writes: 1 a, 2 b, then the batch's commit or c alone
        bool batch;
    };
    const Case cases[] = {{"a set of its own", "3", false}, {"a batch's commit", "3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        Prefs::TakeNotices();
        ::setenv("PREFS_TEST_FULL_FROM_WRITE", c.fullFrom, 1);
        // The variable is set just around this Open, so the limit belongs to this session and the
        // reopening at the end runs without it.
        ASSERT_TRUE(Prefs::Open(file_));
        ::unsetenv("PREFS_TEST_FULL_FROM_WRITE");
        ASSERT_TRUE(Prefs::SetInt("a", 1));
        ASSERT_TRUE(Prefs::SetString("b", "two"));
        engine::Log::Capture cap;
        if (c.batch) {
            Prefs::Batch batch;
            EXPECT_TRUE(Prefs::SetInt("c", 3));
            // The batch removes a value that is already in the file. In memory the key is gone
            // after the commit, yet the file must still have it.
            EXPECT_TRUE(Prefs::DeleteKey("a"));
            EXPECT_TRUE(batch.Commit());
            EXPECT_FALSE(Prefs::HasKey("a"));
        } else {
            EXPECT_TRUE(Prefs::SetInt("c", 3));
            // The 1 was written to the file before it filled, so reading it here shows that the
            // copy in memory took over the old values.
            EXPECT_EQ(Prefs::GetInt("a"), 1);
        }
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "disk full"));
        EXPECT_EQ(Prefs::GetInt("c"), 3);
        EXPECT_EQ(Prefs::GetString("b"), "two");
        // An empty path is how the caller can tell that the store no longer writes to a file.
        EXPECT_TRUE(Prefs::FilePath().empty()) << "still on the file";
        // One more write after the switch to memory; it succeeds and must not add a second notice.
        EXPECT_TRUE(Prefs::SetInt("d", 4));
        auto notices = Prefs::TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, Prefs::Notice::Kind::WriteFailed);
        EXPECT_EQ(notices[0].problem, Prefs::OpenProblem::Full);

        ASSERT_TRUE(Prefs::Open(file_));
        // Reopening goes back to the file as it was before the refused write: c and d are gone,
        // and a is back even where the batch deleted it.
        EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(Prefs::TakeNotices().empty());
        Prefs::Close();
    }
}

TEST_F(PrefsFileTest, AStoreHeldByAnotherGameIsLockedNotDamaged) {
    ASSERT_TRUE(Prefs::Open(file_));
    ASSERT_TRUE(Prefs::SetInt("coins", 1000));
    Prefs::Close();
    // The other game: its own connection, holding the store for its whole session.
    auto other = engine::PrefsStore::OpenFile(file_);
    ASSERT_NE(other.store, nullptr) << other.error;

    engine::Log::Capture cap;
    EXPECT_FALSE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::LastOpenProblem(), Prefs::OpenProblem::Locked);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "locked by another game"));
    // A store in use must not be taken for a damaged one, or the other game would have its file
    // moved from under it.
    EXPECT_FALSE(cap.Contains(LogLevel::Warning, "moved"));
    EXPECT_TRUE(AsideFiles().empty());

    // Destroying the other store releases the file. The next Open then succeeds and sets the last
    // problem back to None.
    other.store.reset();
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::LastOpenProblem(), Prefs::OpenProblem::None);
    EXPECT_EQ(Prefs::GetInt("coins"), 1000);
}

TEST_F(PrefsFileTest, AStoreTheGameMayNotOpenIsLeftInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root (the game executable test covers it)";
    ASSERT_TRUE(Prefs::Open(file_));
    ASSERT_TRUE(Prefs::SetInt("coins", 1000));
    Prefs::Close();
    // With no permissions at all the file can be neither read nor written. They are given back
    // further down, since the coins can only be checked through a working Open.
    fs::permissions(file_, fs::perms::none);
    EXPECT_FALSE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::LastOpenProblem(), Prefs::OpenProblem::Denied);
    EXPECT_TRUE(AsideFiles().empty());
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("coins"), 1000);
}

// What the store says of each key as "type:value", through Prefs...
std::map<std::string, std::string> PrefsViewOf(const std::vector<std::string>& keys) {
    std::map<std::string, std::string> view;
    char number[32];
    for (const std::string& key : keys) {
        auto type = Prefs::TypeOf(key);
        // A key that is not there gets no entry, just as it has no row in the file, so the two
        // views can be compared as whole maps.
        if (!type) continue;
        if (*type == Prefs::Type::Int) view[key] = "int:" + std::to_string(Prefs::GetInt(key));
        if (*type == Prefs::Type::String) view[key] = "string:" + Prefs::GetString(key);
        if (*type == Prefs::Type::Float) {
            // Nine significant digits are enough to tell any two finite floats apart; 0.3f becomes
            // 0.300000012 here and in the view of the file.
            std::snprintf(number, sizeof number, "%.9g", Prefs::GetFloat(key));
            view[key] = std::string("float:") + number;
        }
    }
    return view;
}

// ...and as the closed file holds it.
std::map<std::string, std::string> PrefsViewOfFile(const fs::path& file) {
    // Reads the table without Prefs. The store must be closed first, because an open one holds the
    // file against other connections.
    std::map<std::string, std::string> view;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    char number[32];
    while (sqlite3_step(rows) == SQLITE_ROW) {
        // Copied into a string at once, because SQLite's pointer is valid only until the next step
        // or conversion of that column.
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        std::string value = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
        if (type == "float") {
            // SQLite hands out a double, so it is narrowed to float before printing to give the
            // same text as PrefsViewOf.
            std::snprintf(number, sizeof number, "%.9g", static_cast<float>(sqlite3_column_double(rows, 2)));
            value = number;
        }
        view[key] = type + ":" + value;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return view;
}

TEST_F(PrefsFileTest, ReadsAnswerWhatTheFileHoldsAfterEveryKindOfChange) {
    const std::vector<std::string> keys = {"coins", "name", "car", "volume", "a"};
    auto failing = [](bool fail) { Prefs::SetWriteFailureForTesting(fail); };
    // The changes are not given expected values. Whatever they do, the reads in the live session,
    // the rows in the closed file and the reads after reopening must agree, so a cached value that
    // strays from the file is caught.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"set and change type",
         [] { Prefs::SetInt("coins", 5), Prefs::SetString("name", "7"), Prefs::SetFloat("volume", 0.3f); }},
        {"delete", [] { Prefs::DeleteKey("name"); }},
        {"delete all, then set", [] { Prefs::DeleteAll(), Prefs::SetInt("a", 1); }},
        {"batch committed",
         [] {
             Prefs::Batch b;
             Prefs::SetInt("coins", 50), Prefs::DeleteKey("name"), Prefs::SetString("car", "red");
             b.Commit();
         }},
        {"batch rolled back",
         [] {
             Prefs::Batch b;
             Prefs::SetInt("coins", 50), Prefs::DeleteAll(), Prefs::SetString("car", "red");
         }},
        {"inner rollback sinks the outer",
         [] {
             Prefs::Batch outer;
             Prefs::SetString("car", "red");
             { Prefs::Batch inner; Prefs::SetInt("coins", 50); }
             outer.Commit();
         }},
        {"failed write inside a batch",
         [&] {
             Prefs::Batch b;
             Prefs::SetInt("coins", 50);
             // The comma operator runs these from left to right, so the switch is on for the car
             // alone and off again before the Commit.
             failing(true), Prefs::SetString("car", "red"), failing(false);
             b.Commit();
         }},
        {"failed commit",
         [&] {
             Prefs::Batch b;
             Prefs::SetInt("coins", 50);
             failing(true), b.Commit(), failing(false);
         }},
        {"failed writes alone", [&] { failing(true), Prefs::SetInt("coins", 1), Prefs::DeleteAll(), failing(false); }},
        {"closed during a batch",
         [this] {
             // The batch is still alive when the store is reopened and "blue" is written, and it
             // is destroyed after that.
             Prefs::Batch b;
             Prefs::SetInt("coins", 50);
             Prefs::Close();
             Prefs::Open(file_);
             Prefs::SetString("car", "blue");
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Prefs::Open(file_));
        // The file is carried from one change to the next, so it is emptied and given the same two
        // values before each.
        Prefs::DeleteAll();
        Prefs::SetInt("coins", 100), Prefs::SetString("name", "old");
        {
            // Ends before the comparisons, so it covers the errors and warnings that the change
            // itself is expected to log.
            engine::Log::Capture quiet;
            change();
        }
        const auto seen = PrefsViewOf(keys);
        Prefs::Close();
        EXPECT_EQ(seen, PrefsViewOfFile(file_));
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(PrefsViewOf(keys), seen) << "after reopening";
        Prefs::Close();
    }

    // Rows another program wrote between sessions are read as they are, a wrong one as an error.
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    // The loop left the store closed with its table in place. The first row replaces the coins;
    // the second claims to be an int but holds the text 'nine'.
    sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('coins', 'int', 9), ('bad', 'int', 'nine')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("coins"), 9);
    // Begun after the good row was read, so the error found below comes from a read of "bad". That
    // key exists, so HasKey is true, but GetInt gives the default.
    engine::Log::Capture cap;
    EXPECT_TRUE(Prefs::HasKey("bad"));
    EXPECT_EQ(Prefs::GetInt("bad", kNoInt), kNoInt);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "does not match its type"));
}

}  // namespace
