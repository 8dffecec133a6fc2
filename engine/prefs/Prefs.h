#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The player's preferences: a typed key-value store on SQLite, one store open at a time.
// Every set is committed before it returns; Batch groups sets that must land together.
// A key keeps one type: reading it as another type gives the default, and setting it
// with another type replaces it. Failures log and return the default or false.
// Use from the main thread.
class Prefs {
public:
    Prefs() = delete;

    // Creates missing folders. A damaged store (not a database, failed integrity check, another
    // program's database) is moved aside (file + ".corrupt-<unix time>"), logged, and replaced by
    // a fresh one. A store the game may not open, one held by another copy of the game, a
    // read-only folder, a save folder that is a file or a full disk fail instead, leaving the
    // file where it is; LastOpenProblem says which.
    static bool Open(const std::filesystem::path& file);
    enum class OpenProblem { None, Damaged, Denied, Locked, ReadOnly, NotFolder, Full, Other };
    // Why the last Open failed; None after one that succeeded.
    static OpenProblem LastOpenProblem();
    static std::string LastOpenError();
    static void OpenInMemory();

    // What the player must hear of. MovedAside: a damaged store was moved to `aside` and a fresh
    // one made. WriteFailed: a write did not reach the file (`problem` says why); the store then
    // goes on as a copy in memory, so the game plays on but nothing more is kept.
    struct Notice {
        enum class Kind { MovedAside, WriteFailed };
        Kind kind = Kind::MovedAside;
        OpenProblem problem = OpenProblem::None;
        std::filesystem::path aside;
    };
    // The notices since the last call, oldest first.
    static std::vector<Notice> TakeNotices();
    static void Close();
    static bool IsOpen();
    static std::filesystem::path FilePath();  // empty when closed or in memory

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // False, with an error logged, when the write failed or no store is open. A write the file
    // refuses lands in the copy in memory the store then becomes (a WriteFailed notice).
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    enum class Type { Int, Float, String };
    // The type the key holds; empty when it is not there.
    static std::optional<Type> TypeOf(const std::string& key);
    static bool DeleteKey(const std::string& key);  // true also when the key was not there
    static bool DeleteAll();
    static std::vector<std::string> Keys();  // sorted; for debugging tools

    static void Save();  // nothing to do: every set is already committed

    // Groups sets in one transaction: all land or none. A batch nested in another joins it,
    // and a rolled-back or failed part makes the whole batch roll back.
    // Destroying a batch without Commit rolls it back.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // True when the batch's sets are durable (outermost) or still set to land (nested).
        bool Commit();
        void Rollback();

    private:
        std::uint64_t epoch_ = 0;
        bool owner_ = false;
        bool active_ = false;
    };

    // For caches of what was read (records built from saved values): ChangeCount moves on with
    // every write, delete, batch end, open and close, landed or not; ReadProblemCount with every
    // problem a read logged.
    static std::uint64_t ChangeCount();
    static std::uint64_t ReadProblemCount();

    // Makes every following write fail, until turned off; the store stays as it is.
    // (A file store also reads PREFS_TEST_KILL_AT_WRITE=N, killing the process right before its
    // N-th write to the disk, and PREFS_TEST_FULL_FROM_WRITE=N, failing it from then on as a
    // full disk would.)
    static void SetWriteFailureForTesting(bool fail);
};

}  // namespace engine
