// The data-file reader builds exactly the document the JSON library builds, for every shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Interrupt.h"
#include "engine/core/JsonReader.h"

namespace {

TEST(JsonReader, BuildsWhatTheLibraryBuildsForEveryShape) {
    std::string objects = "[", arrays = "[";
    // Builds long lists with empty arrays and objects inside, as in
    // [{"id":0,"tags":[],"o":{}},{"id":1,...}]. Only the first entry goes without a leading comma.
    for (int i = 0; i < 1000; ++i) {
        objects += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"tags\":[],\"o\":{}}";
        arrays += (i ? ",[[" : "[[") + std::to_string(i) + "],[]]";
    }
    objects += "]";
    arrays += "]";
    // The other shapes are a very long string, a repeated key, the largest unsigned 64-bit number,
    // escapes with a surrogate pair, and a bare value with spaces around it.
    for (const std::string& text :
         {objects, arrays, "\"" + std::string(100000, 'x') + "\"",
          std::string(R"({"z":1,"a":{"k":[true,false,null]},"m":-0.5e-3,"u":18446744073709551615,"z":2})"),
          std::string(R"("\u00e9\ud83d\ude97 \n")"), std::string("  7  ")}) {
        nlohmann::json doc;
        nlohmann::ordered_json ordered;
        std::string error;
        ASSERT_TRUE(engine::ParseJson(text, "shape", doc, &error)) << error;
        ASSERT_TRUE(engine::ParseJson(text, "shape", ordered, &error)) << error;
        EXPECT_EQ(doc, nlohmann::json::parse(text));
        // Members keep the file's order; a repeated key keeps its last value, as the library does.
        EXPECT_EQ(ordered.dump(), nlohmann::ordered_json::parse(text).dump());
    }
}

TEST(JsonReader, ABrokenOrStoppedReadLeavesTheDocumentAsItWas) {
    nlohmann::json doc = {{"kept", true}};
    std::string error;
    EXPECT_FALSE(engine::ParseJson("[{\"a\":1},{\"a\":", "half.json", doc, &error));
    // The text is 14 characters long, so column 15 is the place just past its end, where a value
    // was due.
    EXPECT_NE(error.find("half.json: line 1, column 15: broken JSON"), std::string::npos) << error;
    EXPECT_FALSE(engine::ParseJson("[1] 2", "two.json", doc, &error));
    // Correct JSON, but 1e400 is beyond the range of a double.
    EXPECT_FALSE(engine::ParseJson("[1e400]", "huge.json", doc, &error));
    EXPECT_NE(error.find("huge.json: "), std::string::npos) << error;
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
    // This text is sound, so only the request can stop the read. The request has to be cleared
    // straight after, or it would still stand for later reads.
    engine::Interrupt::Request();
    EXPECT_FALSE(engine::ParseJson("[1,2,3]", "quit.json", doc, &error));
    engine::Interrupt::Clear();
    EXPECT_EQ(error, "quit.json: reading stopped: the game is quitting");
    // One check at the end covers all four failed reads. The extra parentheses keep the macro from
    // splitting the braces at their comma.
    EXPECT_EQ(doc, (nlohmann::json{{"kept", true}}));
}

}  // namespace
