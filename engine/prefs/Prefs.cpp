/*
 * Keeps typed preferences in one process-wide state, guarded by a mutex, that holds the open
 * store, the batch in progress and the notices for the player. Sets and deletes become an Op and
 * pass through one write path, which refuses them once their batch has failed; typed reads share
 * one lookup and turn a missing key, a failed read or another type into the default. When a store
 * file refuses a write, the state switches to a copy in memory and the write is tried again there.
 * Helpers that take the state expect the caller to hold its mutex, which is not recursive. A store
 * must be opened before any write or batch can succeed.
 */
#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One write, kept while a batch runs so the batch can be made again on another store.
struct Op {
    // The kind decides which of the value fields below counts; the others keep their zero or empty
    // defaults. DeleteAll leaves the key empty too.
    enum class Kind { Int, Real, Text, Delete, DeleteAll } kind;
    std::string key;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

bool Apply(PrefsStore& store, const Op& op) {
    switch (op.kind) {
        case Op::Kind::Int: return store.PutInt(op.key, op.integer);
        case Op::Kind::Real: return store.PutReal(op.key, op.real);
        case Op::Kind::Text: return store.PutText(op.key, op.text);
        case Op::Kind::Delete: return store.Delete(op.key);
        case Op::Kind::DeleteAll: return store.DeleteAll();
    }
    // Reached only by a kind outside the enum; it counts as a failed write.
    return false;
}

struct State {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
    // Also serves as the test for a file store: the fallback to memory runs only while this is not
    // empty.
    fs::path path;  // empty for a store in memory
    // Kept here as well as in the store, so the setting outlasts a close and is handed to the next
    // store opened.
    bool failWrites = false;
    // The batch in progress. The epoch changes whenever one ends, so batches that outlive
    // theirs (store closed, outer batch finished) know they have nothing left to do.
    int batchDepth = 0;
    // True when the outermost batch managed to begin its transaction. It implies a store, because
    // closing the store ends the batch first.
    bool batchOpen = false;
    bool batchFailed = false;
    std::uint64_t batchEpoch = 0;
    // Holds only writes that succeeded, in order, since a replay must give the same result.
    std::vector<Op> batchOps;
    std::vector<Prefs::Notice> notices;
    Prefs::OpenProblem openProblem = Prefs::OpenProblem::None;
    std::string openError;
    std::uint64_t changes = 0;
    std::uint64_t readProblems = 0;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed state.
State& S() {
    static State state;
    return state;
}

Prefs::OpenProblem ToProblem(PrefsStore::Problem p) {
    switch (p) {
        case PrefsStore::Problem::None: return Prefs::OpenProblem::None;
        case PrefsStore::Problem::Damaged: return Prefs::OpenProblem::Damaged;
        case PrefsStore::Problem::Denied: return Prefs::OpenProblem::Denied;
        case PrefsStore::Problem::Locked: return Prefs::OpenProblem::Locked;
        case PrefsStore::Problem::ReadOnly: return Prefs::OpenProblem::ReadOnly;
        case PrefsStore::Problem::NotFolder: return Prefs::OpenProblem::NotFolder;
        case PrefsStore::Problem::Full: return Prefs::OpenProblem::Full;
        case PrefsStore::Problem::Other: break;
    }
    return Prefs::OpenProblem::Other;
}

const char* ProblemName(PrefsStore::Problem p) {
    switch (p) {
        case PrefsStore::Problem::None: return "no problem";
        case PrefsStore::Problem::Damaged: return "damaged";
        case PrefsStore::Problem::Denied: return "permission denied";
        case PrefsStore::Problem::Locked: return "locked by another game";
        case PrefsStore::Problem::ReadOnly: return "read-only";
        case PrefsStore::Problem::NotFolder: return "save folder is not a folder";
        case PrefsStore::Problem::Full: return "disk full";
        case PrefsStore::Problem::Other: break;
    }
    return "cannot open";
}

// Resets the bookkeeping only; the caller must already have committed or rolled back the store. If
// an outer and a nested batch both hold epoch 3 when this makes it 4, a later Commit on either
// sees 3 against 4 and returns false without touching a newer batch.
void EndBatch(State& s) {
    s.batchDepth = 0;
    s.batchOpen = false;
    s.batchFailed = false;
    s.batchOps.clear();
    ++s.batchEpoch;
}

// A write the file did not take (full disk, a store turned read-only, a disk error): the rest of
// the run goes on a copy in memory of what the file holds, with the batch in progress made again
// there, so the game plays on; the player is told through a notice. False when no copy can be made.
bool ToMemory(State& s, const std::string& error) {
    // Taken first, because the rollback and the row reads below can fail in turn and overwrite the
    // recorded problem.
    const PrefsStore::Problem problem = s.store->WriteProblem();
    // Leaves only committed rows to copy. The batch's own writes come back through the replay, so
    // they stay in a transaction that can still be rolled back.
    if (s.store->InTransaction()) s.store->Rollback();
    std::vector<std::pair<std::string, PrefsStore::Value>> rows;
    if (!s.store->Rows(rows)) {
        Log::Error("Prefs: reading the store for a copy in memory failed: " + s.store->Error());
        return false;
    }
    PrefsStore::OpenResult memory = PrefsStore::OpenMemory();
    if (!memory.store) {
        Log::Error("Prefs: cannot make a copy of the store in memory: " + memory.error);
        return false;
    }
    PrefsStore& copy = *memory.store;
    copy.Begin();
    for (const auto& [key, value] : rows) {
        // Each stored type maps to the write that recreates it, so keys keep their type in the
        // copy.
        const Op::Kind kind = value.type == PrefsStore::Type::Int     ? Op::Kind::Int
                              : value.type == PrefsStore::Type::Float ? Op::Kind::Real
                                                                      : Op::Kind::Text;
        Apply(copy, {kind, key, value.integer, value.real, value.text});
    }
    copy.Commit();
    bool replayed = true;
    // The copied rows are committed by now, so this second transaction holds just the batch. It
    // stays open on return: if writes A and B succeeded and C was refused, A and B are made again
    // here, and Write then applies C to the copy.
    if (s.batchDepth > 0 && s.batchOpen) {
        replayed = copy.Begin();
        for (const Op& op : s.batchOps) replayed = replayed && Apply(copy, op);
    }
    Log::Error("Prefs: writing to " + s.path.string() + " failed (" + ProblemName(problem) + "): " + error +
               "; the game goes on with a copy in memory and keeps nothing more");
    // Values read before may differ from what the copy holds, so caches must see the count move.
    ++s.changes;
    s.store = std::move(memory.store);
    // An empty path marks the store as one in memory, so a later failure does not start another
    // copy.
    s.path.clear();
    s.notices.push_back({Prefs::Notice::Kind::WriteFailed, ToProblem(problem), {}});
    // The copy is already in place here, so false can also mean that the store was replaced but
    // the batch could not be rebuilt. Callers must go through s.store again rather than keep a
    // reference to the old one.
    if (!replayed) s.batchFailed = true;
    return replayed;
}

// Works with no store open as well. Batch objects still alive are cut off by the epoch change and
// later find nothing to do.
void CloseLocked(State& s) {
    ++s.changes;
    if (s.batchDepth > 0) {
        if (s.batchOpen) {
            Log::Warning("Prefs: store closed with a batch in progress; the batch is rolled back");
            s.store->Rollback();
        }
        EndBatch(s);
    }
    s.store.reset();
    s.path.clear();
}

std::string Describe(std::string_view op, const std::string& key) {
    std::string text = "Prefs: " + std::string(op);
    if (op != "DeleteAll") text += "(\"" + key + "\")";
    return text;
}

// Runs one write, keeping a batch all-or-nothing: once any part fails, the rest fail too.
bool Write(std::string_view name, const Op& op) {
    const std::string& key = op.key;
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.changes;
    if (!s.store) {
        Log::Error(Describe(name, key) + " failed: no store is open");
        return false;
    }
    // If the transaction never began, a write let through here would be committed by itself,
    // outside any batch, and could not be taken back.
    if (s.batchDepth > 0 && (!s.batchOpen || s.batchFailed)) {
        Log::Error(Describe(name, key) + " failed: its batch has already failed");
        return false;
    }
    bool done = Apply(*s.store, op);
    if (!done) {
        const std::string error = s.store->Error();
        // Only a real failure of a file store falls back to memory. A failure set for testing
        // stays a failure, and a store in memory has nothing to fall back to.
        if (!s.path.empty() && !s.failWrites && ToMemory(s, error)) done = Apply(*s.store, op);
        if (!done) {
            if (s.batchDepth > 0) s.batchFailed = true;
            Log::Error(Describe(name, key) + " failed: " + (s.store ? s.store->Error() : error));
            return false;
        }
    }
    // Recorded only after success: had the op been listed before a fallback, the replay would
    // apply it and the retry would apply it again.
    if (s.batchDepth > 0) s.batchOps.push_back(op);
    return true;
}

// An absent key and a failed read both come back empty; only the failure is logged and counted.
std::optional<PrefsStore::Value> Read(const std::string& key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.store) return std::nullopt;
    std::optional<PrefsStore::Value> value;
    if (!s.store->Get(key, value)) {
        ++s.readProblems;
        Log::Error("Prefs: reading \"" + key + "\" failed: " + s.store->Error());
        return std::nullopt;
    }
    return value;
}

// Moves a store we cannot read, with its WAL and shared-memory files, out of the way.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::string stem = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path aside = stem;
    // The time has whole seconds, so a second move within one second would meet the first name.
    // With ".corrupt-1000" taken, the next tries are ".corrupt-1000-2" and ".corrupt-1000-3".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A stale WAL left beside a fresh store would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The side files take the moved store's full name plus their suffix, the naming by which
        // SQLite finds the log of a database. One that cannot be renamed is deleted instead.
        fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec) fs::remove(side, ec);
        if (ec) {
            error = "cannot remove " + side.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace

bool Prefs::Open(const fs::path& file) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The old store is closed before the new file is looked at, so a failed Open leaves no store
    // open.
    CloseLocked(s);
    s.openProblem = OpenProblem::None;
    s.openError.clear();
    if (file.empty()) {
        Log::Error("Prefs: cannot open a store without a file name");
        s.openProblem = OpenProblem::Other;
        s.openError = "no file name";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("Prefs: cannot create folder " + file.parent_path().string() + ": " + ec.message());
        // A separate code for the checks below, so that ec still holds the reason the folder could
        // not be made.
        std::error_code kind;
        const bool blocked = ec == std::errc::not_a_directory || ec == std::errc::file_exists ||
                             (fs::exists(file.parent_path(), kind) && !fs::is_directory(file.parent_path(), kind));
        s.openProblem = blocked                                         ? OpenProblem::NotFolder
                        : ec == std::errc::no_space_on_device           ? OpenProblem::Full
                        : ec == std::errc::read_only_file_system        ? OpenProblem::ReadOnly
                        : ec == std::errc::permission_denied            ? OpenProblem::Denied
                                                                        : OpenProblem::Other;
        s.openError = ec.message();
        return false;
    }
    PrefsStore::OpenResult result = PrefsStore::OpenFile(file);
    if (!result.store && result.problem == PrefsStore::Problem::Damaged) {
        std::string moveError;
        std::optional<fs::path> aside = MoveAside(file, moveError);
        if (!aside) {
            Log::Error("Prefs: store " + file.string() + " is unreadable (" + result.error +
                       ") and could not be moved aside: " + moveError);
            return false;
        }
        Log::Warning("Prefs: store " + file.string() + " was unreadable (" + result.error + "); moved it to " +
                     aside->string() + " and started a fresh store");
        // Queued before the second try, so the player hears of the moved file even if the fresh
        // store cannot be opened.
        s.notices.push_back({Notice::Kind::MovedAside, OpenProblem::Damaged, *aside});
        // Tried once more only; if this fails too, the check below reports it and moves nothing.
        result = PrefsStore::OpenFile(file);
    }
    if (!result.store) {
        Log::Error("Prefs: cannot open store " + file.string() + " (" + ProblemName(result.problem) +
                   "): " + result.error + "; the file is left as it is");
        s.openProblem = ToProblem(result.problem);
        s.openError = result.error;
        return false;
    }
    result.store->SetFailWrites(s.failWrites);
    // An unset variable, or text that does not start with a number, gives 0, which leaves that
    // fault switched off.
    auto hook = [](const char* name) {
        const char* text = std::getenv(name);
        return text ? std::strtol(text, nullptr, 10) : 0L;
    };
    result.store->SetWriteFaults(hook("PREFS_TEST_KILL_AT_WRITE"), hook("PREFS_TEST_FULL_FROM_WRITE"));
    // The state takes the store only after every check has passed.
    s.store = std::move(result.store);
    s.path = file;
    Log::Info("Prefs: opened " + file.string());
    return true;
}

// The path stays empty after the close, which marks the store as one in memory. The result of the
// last Open is left as it was.
void Prefs::OpenInMemory() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    PrefsStore::OpenResult result = PrefsStore::OpenMemory();
    if (!result.store) {
        Log::Error("Prefs: cannot open a store in memory: " + result.error);
        return;
    }
    result.store->SetFailWrites(s.failWrites);
    s.store = std::move(result.store);
}

void Prefs::Close() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

Prefs::OpenProblem Prefs::LastOpenProblem() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.openProblem;
}

std::string Prefs::LastOpenError() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.openError;
}

bool Prefs::IsOpen() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.store != nullptr;
}

fs::path Prefs::FilePath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto value = Read(key);
    if (!value || value->type != PrefsStore::Type::Int) return defaultValue;
    // The store keeps 64-bit integers, so a row can hold more than an int: 3000000000 is above
    // 2147483647 and gives the default instead of a wrapped number.
    if (value->integer < std::numeric_limits<int>::min() || value->integer > std::numeric_limits<int>::max()) {
        {
            // Read has already released the mutex, so it is taken again for the counter, in a
            // scope that ends before the logging.
            State& s = S();
            std::lock_guard lock(s.mutex);
            ++s.readProblems;
        }
        Log::Warning("Prefs: \"" + key + "\" holds a number too large for an int");
        return defaultValue;
    }
    return static_cast<int>(value->integer);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto value = Read(key);
    // Numbers are not converted between types: after SetInt("volume", 1), GetFloat("volume", 0.5f)
    // returns 0.5.
    if (!value || value->type != PrefsStore::Type::Float) return defaultValue;
    return static_cast<float>(value->real);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto value = Read(key);
    if (!value || value->type != PrefsStore::Type::String) return defaultValue;
    // The text belongs to the local copy, so it can be moved out; returning a member by name would
    // copy it.
    return std::move(value->text);
}

bool Prefs::SetInt(const std::string& key, int value) { return Write("SetInt", {Op::Kind::Int, key, value, 0, {}}); }

bool Prefs::SetFloat(const std::string& key, float value) {
    // Widening a float to double is exact, so GetFloat narrows it back to the same value.
    return Write("SetFloat", {Op::Kind::Real, key, 0, value, {}});
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    return Write("SetString", {Op::Kind::Text, key, 0, 0, value});
}

// Asks only whether a row exists. A row whose value does not match its type counts as present
// here, while the getters return their default for it.
bool Prefs::HasKey(const std::string& key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.store) return false;
    bool found = false;
    if (!s.store->Has(key, found)) {
        ++s.readProblems;
        Log::Error("Prefs: HasKey(\"" + key + "\") failed: " + s.store->Error());
    }
    return found;
}

std::optional<Prefs::Type> Prefs::TypeOf(const std::string& key) {
    auto value = Read(key);
    if (!value) return std::nullopt;
    switch (value->type) {
        case PrefsStore::Type::Int: return Type::Int;
        case PrefsStore::Type::Float: return Type::Float;
        case PrefsStore::Type::String: return Type::String;
    }
    return std::nullopt;
}

bool Prefs::DeleteKey(const std::string& key) { return Write("DeleteKey", {Op::Kind::Delete, key, 0, 0, {}}); }

bool Prefs::DeleteAll() { return Write("DeleteAll", {Op::Kind::DeleteAll, {}, 0, 0, {}}); }

std::vector<Prefs::Notice> Prefs::TakeNotices() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Taken and emptied under one lock, so a notice is handed out once.
    return std::exchange(s.notices, {});
}

std::vector<std::string> Prefs::Keys() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> keys;
    if (s.store && !s.store->Keys(keys)) {
        Log::Error("Prefs: listing keys failed: " + s.store->Error());
        // A listing that broke off halfway is dropped, so callers get the whole list or an empty
        // one.
        keys.clear();
    }
    return keys;
}

void Prefs::Save() {}

std::uint64_t Prefs::ChangeCount() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.changes;
}

std::uint64_t Prefs::ReadProblemCount() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.readProblems;
}

void Prefs::SetWriteFailureForTesting(bool fail) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.failWrites = fail;
    if (s.store) s.store->SetFailWrites(fail);
}

// Only the outermost batch begins a transaction and owns it; a nested one raises the depth and
// shares its fate.
Prefs::Batch::Batch() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.changes;
    if (s.batchDepth == 0) {
        owner_ = true;
        s.batchFailed = false;
        s.batchOpen = s.store && s.store->Begin();
        if (!s.batchOpen)
            Log::Error(s.store ? "Prefs: cannot start a batch: " + s.store->Error()
                               : std::string("Prefs: cannot start a batch: no store is open"));
    }
    // Raised even when the transaction did not begin, so that writes inside this batch are refused
    // until it ends.
    ++s.batchDepth;
    epoch_ = s.batchEpoch;
    active_ = true;
}

Prefs::Batch::~Batch() {
    // Commit and Rollback both clear active_, so this acts only on a batch that was never ended.
    if (active_) Rollback();
}

bool Prefs::Batch::Commit() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.changes;
    if (!active_) {
        Log::Error("Prefs: Batch::Commit on a batch that has already ended");
        return false;
    }
    // Cleared before the outcome is known: a failed Commit also ends the batch, and the destructor
    // must not roll back again.
    active_ = false;
    if (epoch_ != s.batchEpoch) {
        Log::Error("Prefs: Batch::Commit after its batch ended (store closed or outer batch finished)");
        return false;
    }
    if (!owner_) {
        --s.batchDepth;
        return s.batchOpen && !s.batchFailed;
    }
    bool committed = false;
    if (s.batchOpen && !s.batchFailed) {
        committed = s.store->Commit();
        // The fallback rebuilds the batch in an open transaction on the copy, so a second Commit
        // there can land all of it.
        if (!committed && !s.path.empty() && !s.failWrites && ToMemory(s, s.store->Error()))
            committed = s.store->Commit();
        if (!committed) Log::Error("Prefs: batch commit failed, nothing from it was saved: " + s.store->Error());
    } else if (s.batchOpen) {
        Log::Warning("Prefs: batch rolled back because a part of it failed or was rolled back");
    }
    // Covers both a failed part and a failed commit. SQLite may have ended the transaction itself
    // after an error, hence the check before rolling back.
    if (!committed && s.batchOpen && s.store->InTransaction()) s.store->Rollback();
    EndBatch(s);
    return committed;
}

void Prefs::Batch::Rollback() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.changes;
    if (!active_) return;
    active_ = false;
    // The transaction this batch belonged to is gone, and any open now belongs to another batch.
    if (epoch_ != s.batchEpoch) return;
    if (!owner_) {
        // The outer batch must not land without this part.
        --s.batchDepth;
        // Blocks the remaining writes of the outer batch as well, and makes its Commit roll back
        // and return false.
        s.batchFailed = true;
        return;
    }
    // batchOpen is tested first because the store may be null when the batch never began.
    if (s.batchOpen && s.store->InTransaction() && !s.store->Rollback())
        Log::Error("Prefs: batch rollback failed: " + s.store->Error());
    EndBatch(s);
}

}  // namespace engine
