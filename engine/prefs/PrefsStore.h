#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite connection holding the prefs table, with its statements prepared once.
// Behind Prefs; it reports failures through Error() and leaves logging to the caller.
// Reads come from a copy of the table read in one query at open: the connection holds the
// file's lock for the whole session, so only this store's own writes change it. Each write
// that lands updates the copy; a failed write or a rollback reads the table again, so the
// copy always answers what the table would.
class PrefsStore {
public:
    enum class Type { Int, Float, String };
    struct Value {
        Type type = Type::Int;
        std::int64_t integer = 0;
        double real = 0;
        std::string text;
    };

    // Why a store could not be opened. Only Damaged (the file is broken or not ours) makes it
    // safe to move the file aside; the others leave an intact file where it is.
    enum class Problem { None, Damaged, Denied, Locked, ReadOnly, NotFolder, Full, Other };
    struct OpenResult {
        std::unique_ptr<PrefsStore> store;  // null when opening failed
        Problem problem = Problem::None;
        std::string error;
    };
    static OpenResult OpenFile(const std::filesystem::path& file);
    static OpenResult OpenMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Each returns false on failure, with the reason in Error().
    bool Get(const std::string& key, std::optional<Value>& out);
    bool Has(const std::string& key, bool& out);
    bool Keys(std::vector<std::string>& out);
    bool PutInt(const std::string& key, std::int64_t value);
    bool PutReal(const std::string& key, double value);
    bool PutText(const std::string& key, std::string_view value);
    bool Delete(const std::string& key);
    bool DeleteAll();

    bool Begin();
    bool Commit();
    bool Rollback();
    bool InTransaction() const;

    // Every row, as the table holds it now (a row that does not match its type is left out).
    bool Rows(std::vector<std::pair<std::string, Value>>& out);

    const std::string& Error() const { return error_; }
    // What the last failed write means for the save (Other when it is nothing the disk said).
    Problem WriteProblem() const { return writeProblem_; }
    void SetFailWrites(bool fail) { failWrites_ = fail; }
    // Test hooks counting the writes that reach the disk (a set outside a batch, a commit):
    // the process is killed right before write number `killAt`, and from write `fullFrom` on
    // every write fails as on a full disk. 0 leaves a hook off.
    void SetWriteFaults(long killAt, long fullFrom) {
        killAt_ = killAt;
        fullFrom_ = fullFrom;
    }

private:
    PrefsStore() = default;
    bool Prepare(OpenResult& result);
    bool CheckIntegrity(OpenResult& result);
    bool CheckOurs(OpenResult& result);
    bool CheckWritable(OpenResult& result);
    // Writes the stored version back unchanged: a write that changes nothing.
    bool RewriteVersion(int& rc);
    // Before closing: see the destructor.
    void SettleLog();
    void Failed(OpenResult& result, int rc);
    bool Put(const std::string& key, Type type, std::int64_t integer, double real,
             std::string_view text);
    bool StepWrite(sqlite3_stmt* stmt);
    bool Step(sqlite3_stmt* stmt);
    bool Fail();
    // Reads the whole table into the copy; on failure reads go to the table from then on.
    void Reload();
    bool WriteFailed();  // Reload, then false

    // A row whose value does not match its type reads as an error, as it does from the table.
    struct Cached {
        Value value;
        bool mismatched = false;
    };
    std::unordered_map<std::string, Cached> cache_;
    bool cached_ = false;

    sqlite3* db_ = nullptr;
    bool onDisk_ = false;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string error_;
    Problem writeProblem_ = Problem::None;
    bool failWrites_ = false;
    long killAt_ = 0;
    long fullFrom_ = 0;
    long diskWrites_ = 0;
};

}  // namespace engine
