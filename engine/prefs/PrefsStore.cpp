#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// `value` has no declared type on purpose: any affinity would convert text such as "007"
// or "1.50" into numbers. The check is spelled with OR because an IN list makes every
// write build a temporary table.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
    " value"
    ") WITHOUT ROWID";

constexpr std::string_view kTypeNames[] = {"int", "float", "string"};

std::string_view TypeName(PrefsStore::Type type) { return kTypeNames[static_cast<int>(type)]; }

std::optional<PrefsStore::Type> TypeFromName(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (kTypeNames[i] == name) return static_cast<PrefsStore::Type>(i);
    return std::nullopt;
}

using Problem = PrefsStore::Problem;

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// What an SQLite failure means for the player's save, from its code and the system's errno.
Problem ProblemOf(int rc, int sysErrno) {
    int primary = rc & 0xff;
    if (IsDamage(rc)) return Problem::Damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Problem::Locked;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) return Problem::Full;
    if (primary == SQLITE_READONLY || sysErrno == EROFS) return Problem::ReadOnly;
    if (sysErrno == EACCES || sysErrno == EPERM || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        return Problem::Denied;
    return Problem::Other;
}

// Checked before SQLite sees the file: SQLite reports a file it may not open only as
// "unable to open", the same as a missing folder.
Problem AccessProblem(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "the store is not a file";
            return Problem::Other;
        }
        if (::access(file.c_str(), R_OK | W_OK) != 0) {
            int err = errno;
            error = std::string("the game may not open the store: ") + std::strerror(err);
            return err == EROFS ? Problem::ReadOnly : Problem::Denied;
        }
        return Problem::None;
    }
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        int err = errno;
        error = std::string("the game may not write in the save folder: ") + std::strerror(err);
        return err == EROFS ? Problem::ReadOnly : err == ENOTDIR ? Problem::NotFolder : Problem::Denied;
    }
    return Problem::None;
}

// Resets a cached statement however the call using it ends, dropping bound strings.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

constexpr const char* kMismatch = "the stored row does not match its type";

// Reads a row's type (column `first`) and value (the next one); false when they do not match.
bool DecodeRow(sqlite3_stmt* stmt, int first, PrefsStore::Value& value) {
    using Type = PrefsStore::Type;
    auto typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first));
    auto type = TypeFromName(typeText ? typeText : "");
    const int column = first + 1;
    int storage = sqlite3_column_type(stmt, column);
    bool fits = false;
    if (type == Type::Int) {
        fits = storage == SQLITE_INTEGER;
        value.integer = sqlite3_column_int64(stmt, column);
    } else if (type == Type::Float) {
        // SQLite keeps NaN as NULL.
        fits = storage == SQLITE_FLOAT || storage == SQLITE_NULL;
        value.real =
            storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(stmt, column);
    } else if (type == Type::String) {
        fits = storage == SQLITE_TEXT;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        value.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    }
    if (fits) value.type = *type;
    return fits;
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

}  // namespace

PrefsStore::OpenResult PrefsStore::OpenFile(const std::filesystem::path& file) {
    OpenResult result;
    result.problem = AccessProblem(file, result.error);
    if (result.problem != Problem::None) return result;
    // A store made now has nothing to keep as found, so it takes its log mode before the
    // table is made: made in the log, the table costs one sync instead of a journal's ten.
    std::error_code ec;
    const bool fresh = !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
    std::unique_ptr<PrefsStore> store(new PrefsStore);
    int rc = sqlite3_open_v2(file.c_str(), &store->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        result.error = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc);
        result.problem = ProblemOf(rc, store->db_ ? sqlite3_system_errno(store->db_) : 0);
        return result;
    }
    sqlite3_extended_result_codes(store->db_, 1);
    sqlite3_busy_timeout(store->db_, 2000);
    if (sqlite3_db_readonly(store->db_, "main") == 1) {
        result.error = "the file is read-only";
        result.problem = Problem::ReadOnly;
        return result;
    }
    // The game is the store's only user: holding the lock for the whole session spares two
    // lock calls per read and write, and keeps a second copy of the game from writing too.
    // It has to be set before the first read for WAL to keep its index in memory.
    if (!Exec(store->db_, "PRAGMA locking_mode=EXCLUSIVE", rc)) {
        store->Failed(result, rc);
        return result;
    }
    // WAL with NORMAL sync: a commit reaches the OS before the call returns, so a killed
    // process keeps it, without paying an fsync per set.
    auto useLog = [&] {
        if (Exec(store->db_, "PRAGMA journal_mode=WAL", rc) && Exec(store->db_, "PRAGMA synchronous=NORMAL", rc))
            return true;
        store->Failed(result, rc);
        return false;
    };
    if (fresh && !useLog()) return result;
    // Checked before the journal mode changes the header, so a file that is not ours is
    // moved aside exactly as found.
    if (!store->CheckIntegrity(result) || !store->CheckOurs(result) || !store->Prepare(result)) return result;
    if (!fresh && !useLog()) return result;
    if (!store->CheckWritable(result)) return result;
    store->onDisk_ = true;
    store->Reload();
    result.store = std::move(store);
    return result;
}

PrefsStore::OpenResult PrefsStore::OpenMemory() {
    OpenResult result;
    std::unique_ptr<PrefsStore> store(new PrefsStore);
    int rc = sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        result.error = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc);
        return result;
    }
    sqlite3_extended_result_codes(store->db_, 1);
    if (!store->Prepare(result)) return result;
    store->Reload();
    result.store = std::move(store);
    return result;
}

PrefsStore::~PrefsStore() {
    // A store that did not open is closed as found: closing would copy its log into it.
    if (onDisk_) SettleLog();
    else if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (sqlite3_stmt* stmt : {all_, get_, has_, keys_, put_, delete_, deleteAll_, begin_, commit_, rollback_})
        sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

// A log that was wholly copied into the store starts again at its next write, and that write
// waits for the disk to take the log's new header: that would be the first write of the next
// start, on the way to its first frame. So the session's changes go into the store now (synced:
// a power loss later costs nothing of them), the log starts again with one write that changes
// nothing, and the log stays for the next start to append to.
void PrefsStore::SettleLog() {
    if (InTransaction()) return;  // a batch left open is not committed by closing
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK && RewriteVersion(rc)) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool PrefsStore::RewriteVersion(int& rc) {
    sqlite3_stmt* stmt = nullptr;
    int version = 0;
    rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    std::string probe = "PRAGMA user_version=" + std::to_string(version);
    return Exec(db_, probe.c_str(), rc);
}

void PrefsStore::Failed(OpenResult& result, int rc) {
    result.error = sqlite3_errmsg(db_);
    result.problem = ProblemOf(rc, sqlite3_system_errno(db_));
}

// A store that opens may still refuse every write (a folder where the journal cannot be made,
// a full disk): one write that changes nothing finds out before the player plays.
bool PrefsStore::CheckWritable(OpenResult& result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &stmt, nullptr);
    std::string mode;
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        if (auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) mode = text;
    sqlite3_finalize(stmt);
    if (mode != "wal") {
        result.error = "the save folder does not take the store's log file (journal mode " + mode + ")";
        result.problem = Problem::ReadOnly;
        return false;
    }
    if (!RewriteVersion(rc)) {
        Failed(result, rc);
        return false;
    }
    return true;
}

bool PrefsStore::CheckIntegrity(OpenResult& result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    bool ok = false;
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = text && std::string_view(text) == "ok";
        if (!ok) {
            result.error = std::string("integrity check failed: ") + (text ? text : "no answer");
            result.problem = Problem::Damaged;
        }
    } else {
        Failed(result, rc);
    }
    sqlite3_finalize(stmt);
    return ok;
}

// A database of another program is not written into: the game's table would be added to it.
bool PrefsStore::CheckOurs(OpenResult& result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT name FROM sqlite_master WHERE name <> 'prefs' AND name NOT LIKE 'sqlite\\_%' "
                                "ESCAPE '\\' LIMIT 1",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        result.error = std::string("not the game's store: it holds \"") + (text ? text : "") + "\"";
        result.problem = Problem::Damaged;
    } else if (rc != SQLITE_DONE) {
        Failed(result, rc);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool PrefsStore::Prepare(OpenResult& result) {
    int rc = SQLITE_OK;
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Entry entries[] = {
        {&all_, "SELECT key, type, value FROM prefs"},
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
        {&put_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    if (Exec(db_, kCreateTable, rc)) {
        for (const Entry& e : entries) {
            rc = sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
            if (rc != SQLITE_OK) break;
        }
    }
    if (rc == SQLITE_OK) return true;
    Failed(result, rc);
    // A plain SQL error here means a "prefs" table of another shape: not a store we can read.
    if ((rc & 0xff) == SQLITE_ERROR) result.problem = Problem::Damaged;
    return false;
}

bool PrefsStore::Get(const std::string& key, std::optional<Value>& out) {
    out.reset();
    if (cached_) {
        auto it = cache_.find(key);
        if (it == cache_.end()) return true;
        if (it->second.mismatched) {
            error_ = kMismatch;
            return false;
        }
        out = it->second.value;
        return true;
    }
    StatementUse use{get_};
    BindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return Fail();
    Value value;
    if (!DecodeRow(get_, 0, value)) {
        error_ = kMismatch;
        return false;
    }
    out = std::move(value);
    return true;
}

void PrefsStore::Reload() {
    cache_.clear();
    cached_ = false;
    StatementUse use{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        Cached& entry = cache_[std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)))];
        entry.mismatched = !DecodeRow(all_, 1, entry.value);
    }
    if (rc == SQLITE_DONE) cached_ = true;
    else cache_.clear();
}

bool PrefsStore::Rows(std::vector<std::pair<std::string, Value>>& out) {
    out.clear();
    if (cached_) {
        for (const auto& [key, entry] : cache_)
            if (!entry.mismatched) out.emplace_back(key, entry.value);
        return true;
    }
    StatementUse use{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        Value value;
        if (DecodeRow(all_, 1, value))
            out.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0))),
                             std::move(value));
    }
    return rc == SQLITE_DONE || Fail();
}

bool PrefsStore::Has(const std::string& key, bool& out) {
    if (cached_) {
        out = cache_.contains(key);
        return true;
    }
    StatementUse use{has_};
    BindText(has_, 1, key);
    int rc = sqlite3_step(has_);
    out = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail();
}

bool PrefsStore::Keys(std::vector<std::string>& out) {
    out.clear();
    StatementUse use{keys_};
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
        out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
    }
    return rc == SQLITE_DONE || Fail();
}

bool PrefsStore::PutInt(const std::string& key, std::int64_t value) { return Put(key, Type::Int, value, 0, {}); }
bool PrefsStore::PutReal(const std::string& key, double value) { return Put(key, Type::Float, 0, value, {}); }
bool PrefsStore::PutText(const std::string& key, std::string_view value) {
    return Put(key, Type::String, 0, 0, value);
}

bool PrefsStore::Put(const std::string& key, Type type, std::int64_t integer, double real, std::string_view text) {
    bool ok;
    {
        StatementUse use{put_};
        BindText(put_, 1, key);
        BindText(put_, 2, TypeName(type));
        if (type == Type::Int)
            sqlite3_bind_int64(put_, 3, integer);
        else if (type == Type::Float)
            sqlite3_bind_double(put_, 3, real);
        else
            BindText(put_, 3, text);
        ok = StepWrite(put_);
    }
    if (!ok) return WriteFailed();
    if (cached_) {
        Cached& entry = cache_[key];
        entry.mismatched = false;
        entry.value.type = type;
        entry.value.integer = integer;
        // What the table gives back: NaN is kept as NULL and read as a quiet NaN.
        entry.value.real = std::isnan(real) ? std::numeric_limits<double>::quiet_NaN() : real;
        entry.value.text.assign(text);
    }
    return true;
}

bool PrefsStore::Delete(const std::string& key) {
    bool ok;
    {
        StatementUse use{delete_};
        BindText(delete_, 1, key);
        ok = StepWrite(delete_);
    }
    if (!ok) return WriteFailed();
    cache_.erase(key);
    return true;
}

bool PrefsStore::DeleteAll() {
    bool ok;
    {
        StatementUse use{deleteAll_};
        ok = StepWrite(deleteAll_);
    }
    if (!ok) return WriteFailed();
    cache_.clear();
    return true;
}

bool PrefsStore::Begin() {
    StatementUse use{begin_};
    return Step(begin_);
}

bool PrefsStore::Commit() {
    bool ok;
    {
        StatementUse use{commit_};
        ok = StepWrite(commit_);
    }
    return ok || WriteFailed();
}

bool PrefsStore::Rollback() {
    bool ok;
    {
        StatementUse use{rollback_};
        ok = Step(rollback_);
    }
    Reload();
    return ok;
}

bool PrefsStore::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool PrefsStore::StepWrite(sqlite3_stmt* stmt) {
    if (failWrites_) {
        error_ = "disk I/O error (write failure set for testing)";
        writeProblem_ = Problem::Other;
        return false;
    }
    if ((killAt_ || fullFrom_) && (stmt == commit_ || sqlite3_get_autocommit(db_))) {
        ++diskWrites_;
        if (diskWrites_ == killAt_) ::raise(SIGKILL);
        if (fullFrom_ && diskWrites_ >= fullFrom_) {
            error_ = "database or disk is full (test hook)";
            writeProblem_ = Problem::Full;
            return false;
        }
    }
    return Step(stmt);
}

bool PrefsStore::Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW || Fail();
}

bool PrefsStore::Fail() {
    error_ = sqlite3_errmsg(db_);
    writeProblem_ = ProblemOf(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
    return false;
}

// A write that did not land may have taken back more than itself (SQLite ends the whole
// transaction on some errors), so the copy is read again from what the table now holds.
bool PrefsStore::WriteFailed() {
    Reload();
    return false;
}

}  // namespace engine
