// The store that tells its owner when changes reached the disk: after a flush that succeeded
// and after a DeleteAll, never after a failed flush, and with the wrapped store's own word on
// whether it can save.

#include "platform/write_through_store.h"

#include <gtest/gtest.h>

#include "platform/memory_store.h"

namespace engine {
namespace {

class FlakyStore final : public MemoryStore {
  public:
    bool Flush() override { return !failing && MemoryStore::Flush(); }
    bool CanSave() const override { return !failing; }
    bool failing = false;
};

TEST(WriteThroughStoreTest, OnlyWhatReachedTheDiskIsWrittenThrough) {
    FlakyStore disk;
    int written = 0;
    WriteThroughStore store(disk, [&written] { ++written; });
    store.SetInt("coins", 7);
    store.SetString("name", "ハム");
    EXPECT_EQ(store.GetInt("coins", 0), 7);
    EXPECT_EQ(store.GetString("name", ""), "ハム");
    EXPECT_TRUE(store.HasKey("coins"));
    EXPECT_EQ(written, 0) << "a change in memory is not written through";

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(written, 1);

    disk.failing = true;
    store.SetInt("coins", 8);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.CanSave()) << "the store's own word";
    EXPECT_EQ(written, 1) << "a failed flush has nothing new to write through";

    disk.failing = false;
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.CanSave());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(written, 3);
}

}  // namespace
}  // namespace engine
