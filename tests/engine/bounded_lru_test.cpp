// The bounded map's eviction: the count bound, the byte bound, a hit refreshing a value, the
// value put in last staying even alone over the byte bound, and every value handed to the drop
// exactly once, also when the map is destroyed.

#include "platform/bounded_lru.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Named {
    std::string name;
};
struct NameOf {
    std::string operator()(const Named& v) const { return v.name; }
};
using Map = BoundedLru<std::string, Named, NameOf>;

struct Case {
    const char* what;
    size_t maxEntries;
    size_t maxBytes;
    // Space-separated steps: "a4" puts in a counted as 4 bytes, "?a" looks a up.
    const char* steps;
    const char* dropped;  // in the order they went
    const char* kept;
    size_t bytes;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST(BoundedLruTest, DropsTheLeastRecentlyUsedPastEitherBound) {
    const Case cases[] = {
        {"count bound", 2, 100, "a1 b1 c1", "a", "b c", 2},
        {"a hit refreshes", 2, 100, "a1 b1 ?a c1", "b", "a c", 2},
        {"a miss changes nothing", 2, 100, "a1 ?x b1 ?y", "", "a b", 2},
        {"byte bound", 100, 10, "a4 b4 c4", "a", "b c", 8},
        {"byte bound drops as many as it takes", 100, 10, "a3 b3 c3 d9", "a b c", "d", 9},
        {"the newest stays alone over the bytes", 100, 10, "a3 b20", "a", "b", 20},
        {"both bounds, refreshed", 3, 10, "a2 b2 c2 ?a d7", "b c", "a d", 9},
        {"no room is room for one", 0, 100, "a1 b1", "a", "b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> dropped;
        Map map(c.maxEntries, c.maxBytes, [&](Named& v) { dropped.push_back(v.name); });
        for (const std::string& step : Words(c.steps)) {
            if (step[0] == '?') {
                map.Find(step.substr(1));
            } else {
                const Named& in = map.Insert({step.substr(0, 1)}, std::stoul(step.substr(1)));
                EXPECT_EQ(in.name, step.substr(0, 1));
            }
        }
        EXPECT_EQ(dropped, Words(c.dropped));
        EXPECT_EQ(map.Count(), Words(c.kept).size());
        EXPECT_EQ(map.Bytes(), c.bytes);
        for (const std::string& name : Words(c.kept)) {
            const Named* found = map.Find(name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(found->name, name);
        }
        for (const std::string& name : Words(c.dropped))
            EXPECT_EQ(map.Find(name), nullptr) << name;
    }
}

// Dropping the stale goes from the least recently used end and stops at the first value that
// is not: recency is the order, as for the kept copies of pictures, which go by age.
TEST(BoundedLruTest, DropWhileStopsAtTheFirstValueNotStale) {
    std::vector<std::string> dropped;
    Map map(10, 100, [&](Named& v) { dropped.push_back(v.name); });
    for (const char* name : {"a", "b", "c"})
        map.Insert({name}, 1);
    map.Find("a");  // a, c, b from the most recently used
    map.DropWhile([](const Named& v) { return v.name != "c"; });
    EXPECT_EQ(dropped, (std::vector<std::string>{"b"}));
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Bytes(), 2u);
    EXPECT_NE(map.Find("a"), nullptr) << "stale, but behind a value that is not";
}

TEST(BoundedLruTest, EveryValueIsDroppedOnceAndValuesStayPut) {
    std::vector<std::string> dropped;
    {
        Map map(3, 100, [&](Named& v) { dropped.push_back(v.name); });
        const Named* a = &map.Insert({"a"}, 1);
        map.Insert({"b"}, 1);
        map.Insert({"c"}, 1);
        EXPECT_EQ(map.Find("a"), a) << "a hit moves no value";
        map.Insert({"d"}, 1);  // b goes
        EXPECT_EQ(dropped, (std::vector<std::string>{"b"}));
    }
    EXPECT_EQ(dropped, (std::vector<std::string>{"b", "d", "a", "c"}));
}

}  // namespace
}  // namespace engine
