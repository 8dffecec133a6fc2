/*
 * Loads the game-data document on first need and builds records from its items, keeping finished
 * builds for later fetches. A fetch notes the problem and change counts, asks Built for a kept
 * record, and failing that runs BuildRecord, which is entered again for the record's references.
 * The result goes to Keep only when Clean finds both counts unmoved. The store, the kept builds
 * and the build stack are shared statics without a lock, so calls must come from one thread.
 */
#include "core/records/RecordDataExtensions.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using engine::Log;

namespace {

RecordStore& Store() {
    static RecordStore store;
    return store;
}

bool g_needsInit = true;

// Whole, problem-free builds, kept while the saved values they were read from stay as they
// are: those give the same record wherever and whenever they are made.
struct KeptBuilds {
    std::uint64_t changes = 0;  // the store's change count the kept records were read at
    // The outer key only views the type name given to Keep, so that text must live as long as the
    // map.
    std::unordered_map<std::string_view, std::unordered_map<std::string, std::shared_ptr<const DataRecord>>> built;
};

KeptBuilds& Kept() {
    static KeptBuilds state;
    return state;
}

// Records read before a write no longer match the store.
void ForgetIfChanged(KeptBuilds& s) {
    const std::uint64_t now = engine::Prefs::ChangeCount();
    if (s.changes == now) return;
    s.built.clear();
    s.changes = now;
}

std::uint64_t ReadProblems() { return RecordStore::ProblemCount() + engine::Prefs::ReadProblemCount(); }

// Items being built right now, outermost first. References are built recursively, so a
// document whose references loop would otherwise never finish.
std::vector<std::pair<const char*, const std::string*>>& BuildStack() {
    static std::vector<std::pair<const char*, const std::string*>> stack;
    return stack;
}

// Holds the address of the key, so the string must outlive the frame. The destructor also runs
// when loading throws, which keeps the stack in step with the builds still open.
struct BuildFrame {
    BuildFrame(const char* type, const std::string& key) { BuildStack().emplace_back(type, &key); }
    ~BuildFrame() { BuildStack().pop_back(); }
};

// Compares type and key together: the same key being read as another type is no cycle.
bool IsBeingBuilt(const char* type, const std::string& key) {
    return std::any_of(BuildStack().begin(), BuildStack().end(), [&](const auto& frame) {
        return std::string_view(frame.first) == type && *frame.second == key;
    });
}

std::string DescribeStack(const char* type, const std::string& key) {
    std::string text;
    for (const auto& [t, k] : BuildStack()) text += std::string(t) + " " + *k + " -> ";
    return text + type + " " + key;
}

}  // namespace

RecordDataExtensions::Fetch::Fetch() : problems_(ReadProblems()), changes_(engine::Prefs::ChangeCount()) {}

// The change check can wait while nothing is kept, because Keep makes it before storing. The
// pointer belongs to the kept builds and may dangle after a later fetch, so the caller copies at
// once.
const DataRecord* RecordDataExtensions::Fetch::Built(const char* type, const std::string& key) const {
    KeptBuilds& s = Kept();
    if (s.built.empty()) return nullptr;
    ForgetIfChanged(s);
    auto byType = s.built.find(type);
    if (byType == s.built.end()) return nullptr;
    auto it = byType->second.find(key);
    return it == byType->second.end() ? nullptr : it->second.get();
}

// A problem in a referenced record moves the same counts, so the record that refers to it is not
// kept either.
bool RecordDataExtensions::Fetch::Clean() const {
    return ReadProblems() == problems_ && engine::Prefs::ChangeCount() == changes_;
}

void RecordDataExtensions::Fetch::Keep(const char* type, const std::string& key,
                                       std::shared_ptr<const DataRecord> record) const {
    KeptBuilds& s = Kept();
    ForgetIfChanged(s);
    s.built[type].insert_or_assign(key, std::move(record));
}

void RecordDataExtensions::InitRecordStore() {
    if (!g_needsInit) return;
    g_needsInit = false;  // a failed load is not retried this run
    if (!Store().Init()) Log::Error("Error initializing!");
}

const RecordStore::ItemTable& RecordDataExtensions::GetDataDictionary() {
    InitRecordStore();
    return Store().Items();
}

std::vector<std::string> RecordDataExtensions::GetKeysList(const std::string& schema) {
    InitRecordStore();
    const auto* keys = Store().KeysOf(schema);
    return keys ? *keys : std::vector<std::string>();
}

bool RecordDataExtensions::ExistKey(const std::string& key) {
    InitRecordStore();
    if (Store().FindItem(key)) return true;
    Log::Error("Null Item Of Target Key:" + key);
    return false;
}

bool RecordDataExtensions::BuildRecord(DataRecord& record, const std::string& key) {
    InitRecordStore();
    const char* type = record.RecordTypeName();
    if (const RecordFieldTable* table = Store().FindItem(key)) {
        if (IsBeingBuilt(type, key)) {
            RecordStore::Problem(engine::LogLevel::Error, "GameData: reference cycle " + DescribeStack(type, key) +
                                                              "; the last reference is left unbound");
            record.SetNullDataState();
            return false;
        }
        // A wrong schema does not stop the build, but the counted problem keeps the result out of
        // the kept builds.
        if (std::string schema = Store().SchemaOf(key); schema != record.SchemaName())
            RecordStore::Problem(engine::LogLevel::Warning,
                                 "GameData: " + key + " is an item of schema \"" + schema + "\", read as " + type);
        BuildFrame frame(type, key);
        record.LoadFromDict(key, table);
        return true;
    }
    // Loading saved values sets the key, so the record is made unbound after it, not before.
    record.LoadFromSavedData(key);
    record.SetNullDataState();
    RecordStore::Problem(engine::LogLevel::Error, "Null Item Of Target Key: (" + std::string(type) + ").(" + key + ")");
    return false;
}

void RecordDataExtensions::ResetRecordStore() {
    // Kept records hold values of the old document, and dropping that does not move the change
    // count.
    Kept().built.clear();
    Store().Clear();
    g_needsInit = true;
}

int RecordDataExtensions::ReportEmptyKey() {
    Log::Error("Data Key is null");
    return -1;
}

void RecordDataExtensions::ReportNullEntry(size_t index) {
    Log::Error("Error : list[" + std::to_string(index) + "] is null!");
}
