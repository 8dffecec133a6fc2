#include "core/records/RecordDataExtensions.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

using engine::Log;

namespace {

RecordStore& Store() {
    static RecordStore store;
    return store;
}

bool g_needsInit = true;

// Items being built right now, outermost first. References are built recursively, so a
// document whose references loop would otherwise never finish.
std::vector<std::pair<const char*, const std::string*>>& BuildStack() {
    static std::vector<std::pair<const char*, const std::string*>> stack;
    return stack;
}

struct BuildFrame {
    BuildFrame(const char* type, const std::string& key) { BuildStack().emplace_back(type, &key); }
    ~BuildFrame() { BuildStack().pop_back(); }
};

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
            Log::Error("GameData: reference cycle " + DescribeStack(type, key) + "; the last reference is left unbound");
            record.SetNullDataState();
            return false;
        }
        if (std::string schema = Store().SchemaOf(key); schema != record.SchemaName())
            Log::Warning("GameData: " + key + " is an item of schema \"" + schema + "\", read as " + type);
        BuildFrame frame(type, key);
        record.LoadFromDict(key, table);
        return true;
    }
    record.LoadFromSavedData(key);
    record.SetNullDataState();
    Log::Error("Null Item Of Target Key: (" + std::string(type) + ").(" + key + ")");
    return false;
}

void RecordDataExtensions::ResetRecordStore() {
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
