// The store reads the shipped document in one quick pass and hands anything unusual to the
// general JSON reader. A byte-order mark sends a document down the general path, so the
// same text with and without one must give the same items, keys, schemas and log lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/records/RecordStore.h"
#include "engine/core/Log.h"

namespace {

struct StoreReadingOutcome {
    bool ok = false;
    RecordStore store;
    std::vector<std::string> log;
};

void StoreReadingRead(const std::string& text, StoreReadingOutcome& out) {
    engine::Log::Capture capture;
    out.ok = out.store.InitFromText(text, "doc");
    for (const auto& e : capture.Entries()) out.log.push_back(e.message);
}

// Equal in kind as well as value: 5 read as unsigned, -5 as signed, 5.0 as a double.
bool StoreReadingSame(const RecordFieldTable& a, const RecordFieldTable& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !StoreReadingSame(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!StoreReadingSame(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

TEST(RecordStoreReading, TheQuickPassReadsExactlyWhatTheGeneralReaderReads) {
    // The document and its item take two levels of the two hundred allowed.
    const std::string deep = std::string(198, '[') + std::string(198, ']');
    const std::string tooDeep = std::string(199, '[') + std::string(199, ']');
    // Each text starts on a new line, so positions in messages do not move with the mark.
    const std::vector<std::string> readable = {
        R"(
{"$schema:S": {"n": "int"}, "a": {"$schema": "S", "u": 5, "i": -5, "z": -0, "f": 1.5, "e": 1E3,
 "m": -2e-2, "top": 18446744073709551615, "over": 18446744073709551616,
 "low": -9223372036854775809, "zero": 0.0, "t": true, "no": false, "nil": null},
 "b": {"$schema": "T", "list": [1, [2, {"x": [true]}], {}], "empty": [], "o": {}}})",
        R"(
{"a": {"$schema": "S", "s": "q\"b\\s\/n\n\t\r\b\fx", "u": "\u00e9\u0041\ud83d\ude00", "raw": "é"}})",
        "\n{\"a\": {\"$schema\": \"S\", \"x\": 1, \"y\": 2, \"x\": 3, \"y\": {\"x\": 4, \"x\": 5}}}",
        "\n{\"a\": {\"$schema\": \"S\", \"x\": 1}, \"b\": {\"$schema\": \"S\"}, \"a\": {\"$schema\": \"T\"}}",
        "\n{\"a\\/b\": {\"$schema\": \"S\", \"x\": 1}, \"a/b\": {\"$schema\": \"S\", \"x\": 2}}",
        "\n{\"$schema:S\": 1, \"$schema:S\": 2, \"n\": 5, \"l\": [1], \"none\": {\"x\": 1}, \"bad\": {\"$schema\": 7}}",
        "\n \t\r\n{ \"a\" :\n{ \"$schema\" : \"S\" , \"x\" : [ 1 , 2 ] } }\n\n",
        "\n{}",
        "\n{\"a\": {\"x\": " + deep + "}}",
    };
    // Broken or refused: the same message either way.
    const std::vector<std::string> unreadable = {
        "\n{\"a\": {\"x\": " + tooDeep + "}}",
        "\n{\"a\": {\"x\": 1,}}",
        "\n{\"a\": {\"x\": 01}}",
        "\n{\"a\": {\"x\": -}}",
        "\n{\"a\": {\"x\": 1.}}",
        "\n{\"a\": {\"x\": .5}}",
        "\n{\"a\": {\"x\": 1e}}",
        "\n{\"a\": {\"x\": 1e999}}",
        "\n{\"a\": {\"x\": tru}}",
        "\n{\"a\": {\"x\": \"tab\there\"}}",
        "\n{\"a\": {\"x\": \"\\q\"}}",
        "\n{\"a\": {\"x\": \"open}}",
        "\n{\"a\": {}} trailing",
        "\n{\"a\" {}}",
        "\n{a: {}}",
        "\n[{\"a\": {}}]",
        "\n42",
        "\n",
        std::string("\n{\"a\": {\"x\": \"\xff\"}}"),
    };
    std::vector<std::pair<std::string, bool>> documents;
    for (const auto& text : readable) documents.emplace_back(text, true);
    for (const auto& text : unreadable) documents.emplace_back(text, false);
    for (const auto& [text, readableText] : documents) {
        SCOPED_TRACE(text.substr(0, 120));
        StoreReadingOutcome quick, general;
        StoreReadingRead(text, quick);
        StoreReadingRead("\xEF\xBB\xBF" + text, general);
        // A message quoting the text from its start quotes the mark too.
        for (auto& line : general.log)
            if (auto at = line.find("\xEF\xBB\xBF"); at != std::string::npos) line.erase(at, 3);
        EXPECT_EQ(quick.ok, readableText);
        EXPECT_EQ(quick.ok, general.ok);
        EXPECT_EQ(quick.log, general.log);
        ASSERT_EQ(quick.store.Items().size(), general.store.Items().size());
        for (const auto& [key, item] : general.store.Items()) {
            const RecordFieldTable* mine = quick.store.FindItem(key);
            ASSERT_NE(mine, nullptr) << key;
            EXPECT_TRUE(StoreReadingSame(*mine, item)) << key << ": " << mine->dump() << " vs " << item.dump();
            EXPECT_EQ(quick.store.SchemaOf(key), general.store.SchemaOf(key));
        }
        for (const char* schema : {"S", "T"}) {
            const auto* mine = quick.store.KeysOf(schema);
            const auto* theirs = general.store.KeysOf(schema);
            ASSERT_EQ(mine == nullptr, theirs == nullptr) << schema;
            if (mine) EXPECT_EQ(*mine, *theirs) << schema;
        }
    }
}

}  // namespace
