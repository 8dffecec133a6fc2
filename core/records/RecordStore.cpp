/*
 * Parses the game-data document into item tables, indexes the item keys by schema, reads typed
 * fields, and reads and writes the saved values that override them. InitFromText first tries a
 * streaming handler that accepts just the plain shape; text it refuses goes to the general parser,
 * which reports the fault. Both ways end in AddItem, which fills the maps that Clear empties. The
 * typed reads give a default silently for a missing member and report a problem for one of the
 * wrong type. Saved values go through Prefs, colours as comma-separated text and point lists as
 * Base64 blocks.
 */
#include "core/records/RecordStore.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/core/Interrupt.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"

using engine::Log;
using engine::Prefs;

namespace {

// First byte of every encoded point list; DecodePoints refuses a block that starts with another
// value.
constexpr std::uint8_t kPointListType = 5;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Default for string reads that must tell "nothing stored" from any real value; never valid Base64.
const std::string kNothingStored = "\x01";

// Turns each three bytes into four characters and pads the last group with '='. The single byte 5
// gives n = 0x050000, whose top two six-bit groups are 1 and 16, so the text is "BQ==".
std::string Base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 13 bytes need (13 + 2) / 3 * 4 = 20 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty or one-byte input.
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = bytes[i] << 16;
        if (rest == 2) n |= bytes[i + 1] << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        // Two bytes left over give three characters and one '='; one byte gives two characters and
        // two.
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Gives -1 for a character outside the alphabet, '=' included, since the decoder handles padding
// before it asks.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict reverse of Base64Encode: no line breaks or spaces, and whole groups of four only. Empty
// text is valid and gives an empty list, so callers that need content must check for it.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            // Padding counts only in the last two places of the last group; anywhere else '='
            // falls through to Base64Value and is refused.
            if (c == '=' && last && j >= 2) {
                ++pad;
                // Padding still shifts n, so the first byte sits in bits 16 to 23 however short
                // the group is. "BQ==" builds 1, then 80, then 80 << 12 = 0x050000, and yields the
                // one byte 5.
                n <<= 6;
                continue;
            }
            int v = Base64Value(c);
            if (v < 0 || pad > 0) return std::nullopt;  // bad character, or data after padding
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

// Writes the lowest byte first by shifting, so the stored form does not depend on the byte order
// of the machine: 1.0f becomes 00 00 80 3F.
void PutFloat(std::vector<std::uint8_t>& out, float f) {
    auto bits = std::bit_cast<std::uint32_t>(f);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Reads four bytes starting at the given place without a range check; DecodePoints checks the
// length of the whole block beforehand.
float GetFloatAt(const std::vector<std::uint8_t>& bytes, size_t at) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
    return std::bit_cast<float>(bits);
}

}  // namespace

// ---- document ----

bool RecordStore::Init(const std::string& assetName) {
    // Cleared before the asset is looked up, so a failed load leaves an empty store and not the
    // previous document.
    Clear();
    auto* asset = engine::Resources::Load<engine::TextAsset>(assetName);
    if (!asset) {
        Log::Error("RecordStore: the game-data text asset \"" + assetName + "\" is missing");
        return false;
    }
    return InitFromText(asset->text(), assetName);
}

namespace {

// Builds the item tables straight from the library's reader events, for the document as the
// game ships it: an object of items, not too deep. A fault or a quit asked for makes it give
// up, and the general reader redoes the work and reports it as it always has.
class ItemHandler final : public nlohmann::json_sax<RecordFieldTable> {
public:
    using Json = RecordFieldTable;
    using Entry = std::pair<std::string, Json>;

    explicit ItemHandler(int maxDepth) : maxDepth_(maxDepth) {
        pending_.reserve(1024);
        frames_.reserve(static_cast<size_t>(maxDepth) + 1);
        topIndex_.reserve(512);
    }

    // The top-level members in document order, once the whole text was read.
    std::vector<Entry>& Items() { return pending_; }

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    // Copied, not moved: the reader keeps its buffer for the next string instead of growing a new one.
    bool string(string_t& v) override { return Value(Json(v)); }
    bool binary(binary_t&) override { return false; }

    // Held until the value arrives. A nested object or array claims its place, and with it this
    // key, as it opens, before its own member names overwrite the field.
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }

    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override {
        // Copied, because the pop below ends the life of the original.
        const Frame frame = frames_.back();
        frames_.pop_back();
        // The outermost object is not folded into a table: its members stay in pending_ for Items.
        // A quit asked for by now still turns the whole parse into a refusal.
        if (frames_.empty()) return !engine::Interrupt::Requested();
        // Sized once: the table's keys are const, so growing it would copy every one.
        Json out(Json::value_t::object);
        auto& table = out.get_ref<Json::object_t&>();
        table.reserve(pending_.size() - frame.first);
        for (size_t i = frame.first; i < pending_.size(); ++i)
            table.emplace_back(std::move(pending_[i].first), std::move(pending_[i].second));
        return Close(frame, std::move(out));
    }

    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override {
        const Frame frame = frames_.back();
        frames_.pop_back();
        Json out(Json::value_t::array);
        auto& elements = out.get_ref<Json::array_t&>();
        elements.reserve(pending_.size() - frame.first);
        // Array elements were stored with empty names, so only the values are taken.
        for (size_t i = frame.first; i < pending_.size(); ++i) elements.push_back(std::move(pending_[i].second));
        return Close(frame, std::move(out));
    }

    // Stops without logging, because the general reader parses the text again and reports the
    // fault itself.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open object or array. Members are found by index and not by pointer, since pending_ may
    // move its storage while it grows.
    struct Frame {
        size_t first;           // where its members start in pending_
        size_t slot;            // its own place in the parent's members
        bool object;
        std::uint64_t keyBits;  // a cheap filter for repeated member names
    };

    bool Open(bool object) {
        if (frames_.empty()) {
            // Only a single object at the top; anything else is the general reader's to report.
            if (!object || started_) return false;
            started_ = true;
            frames_.push_back({0, 0, true, 0});
            return true;
        }
        // With a limit of 3, a fourth nested container is refused while three are open. The quit
        // check sits here so that a long document can be abandoned midway.
        if (static_cast<int>(frames_.size()) >= maxDepth_ || engine::Interrupt::Requested()) return false;
        // An empty value holds the container's place in its parent, which keeps the document order
        // while the members pile up behind it. For a repeated name this is the earlier place.
        const size_t slot = Place(Json());
        frames_.push_back({pending_.size(), slot, object, 0});
        return true;
    }

    // Drops the members, already moved into out, and puts the finished value in the reserved
    // place. For {"a":{"n":1,"m":2}}, "a" takes place 0 and its members 1 and 2; closing shrinks
    // pending_ to one entry and fills entry 0. The place lies before frame.first, so the resize
    // cannot remove it.
    bool Close(const Frame& frame, Json&& out) {
        pending_.resize(frame.first);
        pending_[frame.slot].second = std::move(out);
        return true;
    }

    bool Value(Json&& v) {
        // A bare value at the top of the text has no container to go into; refusing it leaves the
        // report to the general reader.
        if (frames_.empty()) return false;
        Place(std::move(v));
        return true;
    }

    // A repeated member keeps its first place and its last value, as the general reader does.
    size_t Place(Json&& v) {
        Frame& frame = frames_.back();
        if (!frame.object) {
            pending_.emplace_back(std::string(), std::move(v));
            return pending_.size() - 1;
        }
        if (frames_.size() == 1) {
            // The size is the index the new entry gets from the emplace_back below. Such indexes
            // stay good, since closing a nested container never shrinks pending_ below the
            // top-level members placed so far.
            auto [at, added] = topIndex_.try_emplace(key_, pending_.size());
            if (!added) {
                pending_[at->second].second = std::move(v);
                return at->second;
            }
        } else {
            const unsigned last = key_.empty() ? 0u : static_cast<unsigned char>(key_.back());
            // Picks one of 64 bits from the name's length and last character: "hp" gives (2 * 7 +
            // 112) & 63 = 62. A clear bit proves the name is new and saves the scan; a set bit may
            // be a mere collision, so the names are compared.
            const std::uint64_t bit = std::uint64_t{1} << ((key_.size() * 7 + last) & 63);
            if (frame.keyBits & bit)
                for (size_t i = frame.first; i < pending_.size(); ++i)
                    if (pending_[i].first == key_) {
                        pending_[i].second = std::move(v);
                        return i;
                    }
            frame.keyBits |= bit;
        }
        // Moving the name out is harmless, as the reader delivers a new one before the next
        // member's value.
        pending_.emplace_back(std::move(key_), std::move(v));
        return pending_.size() - 1;
    }

    int maxDepth_;
    bool started_ = false;
    std::string key_;
    // Members of all open containers in one list, used as a stack: an inner container's members
    // lie behind those its parent has so far.
    std::vector<Entry> pending_;
    std::vector<Frame> frames_;
    std::unordered_map<std::string, size_t> topIndex_;
};

}  // namespace

bool RecordStore::InitFromText(std::string_view text, std::string_view sourceName) {
    Clear();
    const engine::JsonLimits limits;
    // Longer text skips the fast way and is left to the general reader.
    if (text.size() <= limits.maxBytes) {
        bool plain = false;
        ItemHandler handler(limits.maxDepth);
        try {
            plain = RecordFieldTable::sax_parse(text.begin(), text.end(), &handler);
        } catch (const std::exception&) {
            // An exception counts as a refusal, like a false from the handler.
            plain = false;
        }
        // Nothing reaches the store before the whole text was accepted, so a refused attempt
        // leaves no half-read items for the general reader to collide with.
        if (plain) {
            auto& items = handler.Items();
            items_.reserve(items.size());
            for (auto& [key, value] : items)
                if (!std::string_view(key).starts_with(kSchemaPrefix)) AddItem(std::move(key), std::move(value));
            return true;
        }
    }
    return InitFromDocument(text, sourceName);
}

// Slower way that builds the whole document first and can say what is wrong with it. On failure
// the store stays as it was on entry, which is empty when InitFromText calls it.
bool RecordStore::InitFromDocument(std::string_view text, std::string_view sourceName) {
    RecordFieldTable doc;
    std::string error;
    if (!engine::ParseJson(text, sourceName, doc, &error)) {
        Log::Error("RecordStore: game data \"" + std::string(sourceName) + "\" is not valid JSON: " + error);
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("RecordStore: game data \"" + std::string(sourceName) + "\" is not a JSON object");
        return false;
    }
    const std::string_view prefix = kSchemaPrefix;
    for (auto& [key, value] : doc.items()) {
        if (std::string_view(key).starts_with(prefix)) continue;
        AddItem(key, std::move(value));
    }
    return true;
}

// Files one item under its key and its schema. Without a schema name it can still be found by key,
// but SchemaOf gives an empty text for it and KeysOf never lists it.
void RecordStore::AddItem(std::string key, RecordFieldTable&& value) {
    if (!value.is_object()) {
        Log::Warning("GameData: item \"" + key + "\" is not an object; skipped");
        return;
    }
    auto schema = value.find(kSchemaMember);
    if (schema == value.end() || !schema->is_string()) {
        Log::Warning("GameData: item \"" + key + "\" names no schema; it is listed under none");
    } else {
        const std::string& name = schema->get_ref<const std::string&>();
        schemaOf_[key] = name;
        keysBySchema_[name].push_back(key);
    }
    // Comes last because it moves the key and the value that the lines above still read.
    items_.emplace(std::move(key), std::move(value));
}

void RecordStore::Clear() {
    items_.clear();
    schemaOf_.clear();
    keysBySchema_.clear();
}

// The pointer leads into the store's own table, so it must not be used after Clear or another
// load.
const RecordFieldTable* RecordStore::FindItem(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
}

std::string RecordStore::SchemaOf(const std::string& key) const {
    auto it = schemaOf_.find(key);
    return it == schemaOf_.end() ? std::string() : it->second;
}

// Keys stand in the order AddItem received them, which is document order. Null means that no item
// names the schema.
const std::vector<std::string>* RecordStore::KeysOf(const std::string& schema) const {
    auto it = keysBySchema_.find(schema);
    return it == keysBySchema_.end() ? nullptr : &it->second;
}

// ---- typed document reads ----

const RecordFieldTable* RecordStore::ItemFields::Member(const char* field) {
    if (!table_.is_object()) return nullptr;
    const auto& object = table_.get_ref<const RecordFieldTable::object_t&>();
    const auto* members = object.data();
    const size_t count = object.size();
    const std::string_view name(field);
    // Starts behind the last hit and wraps around, so reads in document order match at the first
    // comparison. With four members and the last hit at 1, the next one is found at once, while
    // asking for member 1 again walks 2, 3, 0, 1. A miss visits every member and leaves the start
    // unchanged.
    size_t at = next_ < count ? next_ : 0;
    for (size_t seen = 0; seen < count; ++seen, at = at + 1 == count ? 0 : at + 1) {
        if (members[at].first == name) {
            next_ = at + 1;
            return &members[at].second;
        }
    }
    return nullptr;
}

// Reports through Problem, so the count moves and a record built from this item is not kept for
// later fetches. Members that are absent do not come here.
void RecordStore::ItemFields::Unreadable(const char* field, const char* wanted) const {
    RecordStore::Problem(engine::LogLevel::Warning,
                         "GameData: " + key_ + "." + field + " is not " + wanted + "; using the default");
}

// Accepts whole numbers in either notation, so 3 and 3.0 both give 3. Values such as 2.5,
// 3000000000, "3" or true are reported and give 0.
int RecordStore::ItemFields::Int(const char* field) {
    const auto* v = Member(field);
    if (!v) return 0;
    if (v->is_number_integer()) {
        // Tested as unsigned first, because a value above the signed 64-bit range would not
        // survive being read as signed.
        if (v->is_number_unsigned()) {
            auto u = v->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
        } else {
            auto i = v->get<std::int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
        }
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined.
        if (std::trunc(d) == d && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    Unreadable(field, "a whole number in range");
    return 0;
}

float RecordStore::ItemFields::Float(const char* field) {
    const auto* v = Member(field);
    if (!v) return 0;
    if (auto f = engine::JsonNumberAs<float>(*v)) return *f;
    Unreadable(field, "a number in the range of a float");
    return 0;
}

bool RecordStore::ItemFields::Bool(const char* field) {
    const auto* v = Member(field);
    if (!v) return false;
    // The numbers 0 and 1 are not taken as flags here, unlike in the saved values, where flags are
    // stored as integers.
    if (v->is_boolean()) return v->get<bool>();
    Unreadable(field, "true or false");
    return false;
}

std::string RecordStore::ItemFields::String(const char* field) {
    const auto* v = Member(field);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    Unreadable(field, "a text");
    return {};
}

// Absent channels are filled in silently: {"r": 1} gives red 1, green 0, blue 0 and alpha 1. Only
// a value that is no object at all is reported.
engine::Color RecordStore::ItemFields::Color(const char* field) {
    const auto* v = Member(field);
    if (!v) return engine::Color::black();
    if (!v->is_object()) {
        Unreadable(field, "a colour object");
        return engine::Color::black();
    }
    auto part = [&](const char* name, float fallback) {
        auto it = v->find(name);
        return it != v->end() ? engine::JsonNumberOr(*it, fallback) : fallback;
    };
    return {part("r", 0), part("g", 0), part("b", 0), part("a", 1)};
}

// Entries that are not texts are reported and left out, so later ones move up: ["a", 5, "b"] gives
// "a" and "b". Repeated keys stay.
std::vector<std::string> RecordStore::ItemFields::ReferenceList(const char* field) {
    std::vector<std::string> keys;
    const auto* v = Member(field);
    if (!v) return keys;
    if (!v->is_array()) {
        Unreadable(field, "a list of item keys");
        return keys;
    }
    for (const auto& e : *v) {
        if (e.is_string()) keys.push_back(e.get<std::string>());
        else Unreadable(field, "a list of item keys only");
    }
    return keys;
}

// An entry that is no object is reported and dropped, which shifts the points after it. A missing
// coordinate counts as 0, so {"x": 2} is the point (2, 0, 0).
std::vector<engine::Vector3> RecordStore::ItemFields::Points(const char* field) {
    std::vector<engine::Vector3> points;
    const auto* v = Member(field);
    if (!v) return points;
    if (!v->is_array()) {
        Unreadable(field, "a list of points");
        return points;
    }
    for (const auto& e : *v) {
        if (!e.is_object()) {
            Unreadable(field, "a list of {x, y, z} points only");
            continue;
        }
        auto part = [&](const char* name) {
            auto it = e.find(name);
            return it != e.end() ? engine::JsonNumberOr(*it, 0.0f) : 0.0f;
        };
        points.push_back({part("x"), part("y"), part("z")});
    }
    return points;
}

// These one-off reads each make a new ItemFields, so the search position is lost between calls.
// Code that reads many fields of one item does better with a single ItemFields.
int RecordStore::ReadInt(const RecordFieldTable& table, const char* field, const std::string& itemKey) {
    return ItemFields(table, itemKey).Int(field);
}
float RecordStore::ReadFloat(const RecordFieldTable& table, const char* field, const std::string& itemKey) {
    return ItemFields(table, itemKey).Float(field);
}
bool RecordStore::ReadBool(const RecordFieldTable& table, const char* field, const std::string& itemKey) {
    return ItemFields(table, itemKey).Bool(field);
}
std::string RecordStore::ReadString(const RecordFieldTable& table, const char* field, const std::string& itemKey) {
    return ItemFields(table, itemKey).String(field);
}
engine::Color RecordStore::ReadColor(const RecordFieldTable& table, const char* field, const std::string& itemKey) {
    return ItemFields(table, itemKey).Color(field);
}
std::string RecordStore::ReadReference(const RecordFieldTable& table, const char* field, const std::string& itemKey) {
    return ItemFields(table, itemKey).Reference(field);
}
std::vector<std::string> RecordStore::ReadReferenceList(const RecordFieldTable& table, const char* field,
                                                        const std::string& itemKey) {
    return ItemFields(table, itemKey).ReferenceList(field);
}
std::vector<engine::Vector3> RecordStore::ReadPoints(const RecordFieldTable& table, const char* field,
                                                     const std::string& itemKey) {
    return ItemFields(table, itemKey).Points(field);
}

// ---- saved values ----

int RecordStore::GetSaved(const std::string& prefsKey, int defaultValue) { return Prefs::GetInt(prefsKey, defaultValue); }

float RecordStore::GetSaved(const std::string& prefsKey, float defaultValue) {
    return Prefs::GetFloat(prefsKey, defaultValue);
}

bool RecordStore::GetSaved(const std::string& prefsKey, bool defaultValue) {
    // One read in the usual case; a second one tells a stored INT_MIN from no integer at all.
    int v = Prefs::GetInt(prefsKey, INT_MIN);
    // With nothing stored the reads give INT_MIN and then 0, so the default is returned. A stored
    // INT_MIN comes back from both and counts as false, as does every other number except 1.
    if (v == INT_MIN && Prefs::GetInt(prefsKey, 0) != INT_MIN) return defaultValue;
    return v == 1;
}

std::string RecordStore::GetSaved(const std::string& prefsKey, const std::string& defaultValue) {
    return Prefs::GetString(prefsKey, defaultValue);
}

engine::Color RecordStore::GetSaved(const std::string& prefsKey, const engine::Color& defaultValue) {
    std::string text = Prefs::GetString(prefsKey, kNothingStored);
    // A stored empty text is not the same as nothing stored: it goes on to DecodeColor, fails
    // there and is reported.
    if (text == kNothingStored) return defaultValue;
    if (auto c = DecodeColor(text)) return *c;
    Problem(engine::LogLevel::Error,
            "RecordStore: saved colour \"" + prefsKey + "\" is unreadable; keeping the game-data value");
    return defaultValue;
}

std::vector<engine::Vector3> RecordStore::GetSaved(const std::string& prefsKey,
                                                   const std::vector<engine::Vector3>& defaultValue) {
    std::string text = Prefs::GetString(prefsKey, kNothingStored);
    if (text == kNothingStored) return defaultValue;
    // A saved block without points is valid and replaces the default with an empty list.
    if (auto points = DecodePoints(text)) return std::move(*points);
    Problem(engine::LogLevel::Error,
            "RecordStore: saved point list \"" + prefsKey + "\" is not a valid point block; keeping the game-data value");
    return defaultValue;
}

bool RecordStore::Save(const std::string& prefsKey, int value) { return Prefs::SetInt(prefsKey, value); }
bool RecordStore::Save(const std::string& prefsKey, float value) { return Prefs::SetFloat(prefsKey, value); }
// Kept as 1 or 0 because the flag overload of GetSaved reads an integer and takes 1 alone as true.
bool RecordStore::Save(const std::string& prefsKey, bool value) { return Prefs::SetInt(prefsKey, value ? 1 : 0); }
bool RecordStore::Save(const std::string& prefsKey, const std::string& value) {
    return Prefs::SetString(prefsKey, value);
}
bool RecordStore::Save(const std::string& prefsKey, const engine::Color& value) {
    return Prefs::SetString(prefsKey, EncodeColor(value));
}
bool RecordStore::Save(const std::string& prefsKey, const std::vector<engine::Vector3>& points) {
    return Prefs::SetString(prefsKey, EncodePoints(points));
}

// ---- problems ----

namespace {
// The count only grows, so two equal readings prove that no problem was reported between them; the
// fetch code relies on this.
std::uint64_t& Problems() {
    static std::uint64_t count = 0;
    return count;
}
}  // namespace

// Messages sent straight to Log, such as those from loading the document, do not move the count.
void RecordStore::Problem(engine::LogLevel level, const std::string& message) {
    ++Problems();
    Log::Write(level, message);
}

std::uint64_t RecordStore::ProblemCount() { return Problems(); }

// ---- stored forms ----

std::string RecordStore::EncodePoints(const std::vector<engine::Vector3>& points) {
    std::vector<std::uint8_t> bytes;
    // One type byte, then three floats of four bytes per point: two points make 25 bytes and 36
    // characters of text.
    bytes.reserve(1 + 12 * points.size());
    bytes.push_back(kPointListType);
    for (const auto& p : points) {
        PutFloat(bytes, p.x);
        PutFloat(bytes, p.y);
        PutFloat(bytes, p.z);
    }
    return Base64Encode(bytes);
}

std::optional<std::vector<engine::Vector3>> RecordStore::DecodePoints(std::string_view base64) {
    auto bytes = Base64Decode(base64);
    // The emptiness test must come before the others, which read the first byte and subtract 1
    // from the size. A block of 25 bytes holds two points, one of 20 is refused because 19 is no
    // multiple of 12, and the type byte alone is an empty list.
    if (!bytes || bytes->empty() || (*bytes)[0] != kPointListType || (bytes->size() - 1) % 12 != 0)
        return std::nullopt;
    std::vector<engine::Vector3> points;
    points.reserve((bytes->size() - 1) / 12);
    for (size_t at = 1; at < bytes->size(); at += 12)
        points.push_back({GetFloatAt(*bytes, at), GetFloatAt(*bytes, at + 4), GetFloatAt(*bytes, at + 8)});
    return points;
}

std::string RecordStore::EncodeColor(const engine::Color& color) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        char buf[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, whatever the locale, so a colour of 1, 0.5, 0, 1 is stored as "1,0.5,0,1".
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, color[i]);
        if (i) out += ',';
        out.append(buf, ec == std::errc() ? end : buf);
    }
    return out;
}

// Takes exactly four numbers with single commas and no spaces. "1,0,0" fails where the third comma
// should be.
std::optional<engine::Color> RecordStore::DecodeColor(std::string_view text) {
    engine::Color c;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i) {
            if (p == end || *p != ',') return std::nullopt;
            ++p;
        }
        float v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) return std::nullopt;
        c[i] = v;
        p = next;
    }
    // Text left after the fourth number makes the whole colour invalid, so "1,0,0,1,0" is refused
    // and not cut short.
    if (p != end) return std::nullopt;
    return c;
}
