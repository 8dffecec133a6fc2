// The store reads the shipped document in one quick pass and hands anything unusual to the
// general JSON reader. Either way a text must give the same items, keys, schemas and log
// lines as the general reader alone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/records/RecordStore.h"
#include "core/records/RecordTableCompare.h"
#include "engine/core/Log.h"

namespace {

// Collects what one way of reading produced, so two of them can be compared. Only the text of each
// log message is kept, not its level.
struct StoreReadingOutcome {
    bool ok = false;
    RecordStore store;
    std::vector<std::string> log;
};

// The capture lives only for this call, so the messages of the two readings cannot mix. Both get
// the same document name, "doc", as a name appearing in a message would otherwise make them
// differ.
void StoreReadingRead(const std::string& text, bool generalOnly, StoreReadingOutcome& out) {
    engine::Log::Capture capture;
    out.ok = generalOnly ? out.store.InitFromDocumentForTesting(text, "doc") : out.store.InitFromText(text, "doc");
    for (const auto& e : capture.Entries()) out.log.push_back(e.message);
}

TEST(RecordStoreReading, TheQuickPassReadsExactlyWhatTheGeneralReaderReads) {
    // The document and its item take two levels of the two hundred allowed.
    const std::string deep = std::string(198, '[') + std::string(198, ']');
    // Two levels for the document and its item plus 199 brackets make 201, one over the limit; the
    // 198 above reach exactly 200.
    const std::string tooDeep = std::string(199, '[') + std::string(199, ']');
    // Among these are numbers at the edge of 64 bits: "top" is the largest unsigned value, "over"
    // is one more, and "low" is one below the smallest signed value. Others repeat a key inside an
    // item, repeat whole items, or spell one key in two ways with an escaped slash.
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
        "\xEF\xBB\xBF{\"a\": {\"$schema\": \"S\", \"x\": 1}}",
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
        "\xEF\xBB{}",
    };
    std::vector<std::pair<std::string, bool>> documents;
    for (const auto& text : readable) documents.emplace_back(text, true);
    for (const auto& text : unreadable) documents.emplace_back(text, false);
    for (const auto& [text, readableText] : documents) {
        // Cut short because the deeply nested texts would flood the failure output.
        SCOPED_TRACE(text.substr(0, 120));
        StoreReadingOutcome quick, general;
        StoreReadingRead(text, false, quick);
        StoreReadingRead(text, true, general);
        // The expected result is checked as well as the agreement, since two readers that both
        // refused a good text would still agree with each other.
        EXPECT_EQ(quick.ok, readableText);
        EXPECT_EQ(quick.ok, general.ok);
        EXPECT_EQ(quick.log, general.log);
        // With equal sizes, finding each of the general reader's keys on the quick side is enough
        // to show that neither side has an extra item.
        ASSERT_EQ(quick.store.Items().size(), general.store.Items().size());
        for (const auto& [key, item] : general.store.Items()) {
            const RecordFieldTable* mine = quick.store.FindItem(key);
            ASSERT_NE(mine, nullptr) << key;
            EXPECT_TRUE(SameKindAndValue(*mine, item)) << key << ": " << mine->dump() << " vs " << item.dump();
            EXPECT_EQ(quick.store.SchemaOf(key), general.store.SchemaOf(key));
        }
        for (const char* schema : {"S", "T"}) {
            const auto* mine = quick.store.KeysOf(schema);
            const auto* theirs = general.store.KeysOf(schema);
            // A schema can have no key list at all. Both sides must agree on that before either
            // pointer is followed.
            ASSERT_EQ(mine == nullptr, theirs == nullptr) << schema;
            if (mine) {
                EXPECT_EQ(*mine, *theirs) << schema;
            }
        }
    }
}

}  // namespace
