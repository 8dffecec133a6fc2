#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Vector3.h"

// One item of the game data: field name -> value, in document order.
using RecordFieldTable = nlohmann::ordered_json;

// Holds the parsed game-data document and knows the stored forms of record fields.
//
// Document: a JSON object. Each member is an item (key -> object of field values) whose
// "$schema" member names its schema; members whose names start with "$schema:" describe
// a schema (field name -> type) and are not items.
class RecordStore {
public:
    using ItemTable = std::unordered_map<std::string, RecordFieldTable>;

    static constexpr const char* kGameDataAsset = "GameData";
    static constexpr const char* kSchemaMember = "$schema";
    static constexpr const char* kSchemaPrefix = "$schema:";

    // Reads the text asset under Resources/. False, with an error logged, when it is
    // missing or not a readable document; the store is then empty.
    bool Init(const std::string& assetName = kGameDataAsset);
    bool InitFromText(std::string_view text, std::string_view sourceName);
    void Clear();

    const ItemTable& Items() const { return items_; }
    const RecordFieldTable* FindItem(const std::string& key) const;
    // Schema named by the item, empty when the item or its schema member is missing.
    std::string SchemaOf(const std::string& key) const;
    // Item keys of a schema in document order; null for a schema the document lacks.
    const std::vector<std::string>* KeysOf(const std::string& schema) const;

    // Typed reads of the fields of one item. Missing or unreadable: 0, false, "", black,
    // "" for a reference; a list keeps the elements it could read. Records read their fields
    // in declared order and items list them in that order too, so each search starts just
    // after the member found last.
    class ItemFields {
    public:
        ItemFields(const RecordFieldTable& table, const std::string& itemKey) : table_(table), key_(itemKey) {}
        int Int(const char* field);
        float Float(const char* field);
        bool Bool(const char* field);
        std::string String(const char* field);
        engine::Color Color(const char* field);
        std::string Reference(const char* field) { return String(field); }
        std::vector<std::string> ReferenceList(const char* field);
        std::vector<engine::Vector3> Points(const char* field);

    private:
        const RecordFieldTable* Member(const char* field);
        void Unreadable(const char* field, const char* wanted) const;

        const RecordFieldTable& table_;
        const std::string& key_;
        size_t next_ = 0;
    };

    // One field read on its own.
    static int ReadInt(const RecordFieldTable& table, const char* field, const std::string& itemKey);
    static float ReadFloat(const RecordFieldTable& table, const char* field, const std::string& itemKey);
    static bool ReadBool(const RecordFieldTable& table, const char* field, const std::string& itemKey);
    static std::string ReadString(const RecordFieldTable& table, const char* field, const std::string& itemKey);
    static engine::Color ReadColor(const RecordFieldTable& table, const char* field, const std::string& itemKey);
    static std::string ReadReference(const RecordFieldTable& table, const char* field, const std::string& itemKey);
    static std::vector<std::string> ReadReferenceList(const RecordFieldTable& table, const char* field,
                                                      const std::string& itemKey);
    static std::vector<engine::Vector3> ReadPoints(const RecordFieldTable& table, const char* field,
                                                   const std::string& itemKey);

    // Saved values, the stored value or the default when none is stored.
    static int GetSaved(const std::string& prefsKey, int defaultValue);
    static float GetSaved(const std::string& prefsKey, float defaultValue);
    // True only for a stored integer 1; the default when no integer is stored.
    static bool GetSaved(const std::string& prefsKey, bool defaultValue);
    static std::string GetSaved(const std::string& prefsKey, const std::string& defaultValue);
    static engine::Color GetSaved(const std::string& prefsKey, const engine::Color& defaultValue);
    static std::vector<engine::Vector3> GetSaved(const std::string& prefsKey,
                                                 const std::vector<engine::Vector3>& defaultValue);
    static std::string GetSaved(const std::string&, const char*) = delete;  // would pick the bool form

    // Writes in the stored forms; false (logged by the preferences) when the write failed.
    static bool Save(const std::string& prefsKey, int value);
    static bool Save(const std::string& prefsKey, float value);
    static bool Save(const std::string& prefsKey, bool value);
    static bool Save(const std::string& prefsKey, const std::string& value);
    static bool Save(const std::string& prefsKey, const engine::Color& value);
    static bool Save(const std::string& prefsKey, const std::vector<engine::Vector3>& points);
    static bool Save(const std::string&, const char*) = delete;  // would pick the bool form

    // Point lists are stored as Base64 of: byte 5, then x, y, z of each point as
    // little-endian 32-bit floats.
    static std::string EncodePoints(const std::vector<engine::Vector3>& points);
    static std::optional<std::vector<engine::Vector3>> DecodePoints(std::string_view base64);
    static std::string EncodeColor(const engine::Color& color);
    static std::optional<engine::Color> DecodeColor(std::string_view text);

    // Logs a problem met while building a record (an unreadable value, a missing item) and
    // counts it: a build that met none is the same wherever it happens, so it may be copied.
    static void Problem(engine::LogLevel level, const std::string& message);
    static std::uint64_t ProblemCount();

    // The general reader alone, which the quick pass must match (tests and the fuzz harness).
    bool InitFromDocumentForTesting(std::string_view text, std::string_view sourceName) {
        Clear();
        return InitFromDocument(text, sourceName);
    }

private:
    bool InitFromDocument(std::string_view text, std::string_view sourceName);
    void AddItem(std::string key, RecordFieldTable&& value);

    ItemTable items_;
    std::unordered_map<std::string, std::string> schemaOf_;
    std::unordered_map<std::string, std::vector<std::string>> keysBySchema_;
};
