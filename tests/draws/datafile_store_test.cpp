#include "draws/datafile_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/failure.h"
#include "support/bare_files.h"
#include "support/games.h"

namespace orvello::testing {
namespace {

const GameDefinition kLotto = lottoGame("LOTTO", 6, 49, 1);

TEST(DatafileStore, ReadsTheValuesInFileOrderUpToTheLimit) {
  struct Case {
    const char* what;
    std::string bytes;
    int limit;
    std::vector<float> values;
    bool more;
  };
  const std::vector<Case> cases = {
      {"empty", "", 10, {}, false},
      {"one draw", valueLines({3, 7, 12, 25, 31, 44, 9, 99}), 333, {3, 7, 12, 25, 31, 44, 9, 99}, false},
      {"as many as the limit", valueLines({1, 2, 3}), 3, {1, 2, 3}, false},
      {"beyond the limit", valueLines({1, 2, 3}), 2, {1, 2}, true},
      {"no line end at the end", "5\r\n6", 10, {5, 6}, false},
      {"fields on one line", "1,2 3\r\n", 10, {1, 2, 3}, false},
      {"kept as typed", " 2.5 \r\n-1 \r\n", 10, {2.5F, -1}, false},
      {"a Ctrl+Z ends it", "1\r\n2\r\n\x1a" "3\r\n", 10, {1, 2}, false},
      {"a byte-order mark first", "\xEF\xBB\xBF" "8\r\n", 10, {8}, false},
      {"LF line ends", "4\n5\n", 10, {4, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BareFiles bare;
    bare.write("LOTTO.DAT", c.bytes);
    DatafileStore store(bare.files, kLotto);
    store.open();
    const StoredValues read = store.readValues(c.limit);
    EXPECT_EQ(read.values, c.values);
    EXPECT_EQ(read.more, c.more);
    EXPECT_TRUE(bare.channelFree());
  }
}

TEST(DatafileStore, AValueThatCannotBeReadThrowsWithEveryFileClosed) {
  for (const std::string& bytes : std::vector<std::string>{"1\r\n1E39\r\n", "1\r\n" + std::string(300, '7') + "\r\n"}) {
    BareFiles bare;
    bare.write("LOTTO.DAT", bytes);
    DatafileStore store(bare.files, kLotto);
    store.open();
    EXPECT_THROW(store.readValues(10), Failure);
    EXPECT_TRUE(bare.channelFree());
  }
}

TEST(DatafileStore, NamesItsFileAndFindsItWhateverItsCase) {
  struct Case {
    GameDefinition game;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{kLotto, "LOTTO.DAT"},
                                         {digitGame(3), "3-DIGI.DAT"},
                                         {lottoGame("Lotto 649", 6, 49), "Lotto .DAT"}}) {
    BareFiles bare;
    DatafileStore store(bare.files, c.game);
    EXPECT_EQ(store.name(), c.name);
    EXPECT_FALSE(store.exists());
    EXPECT_THROW(store.open(), Failure);
  }
  BareFiles bare;
  bare.write("lotto.dat", valueLines({1, 99}));
  DatafileStore store(bare.files, kLotto);
  EXPECT_TRUE(store.exists());
  store.open();
  EXPECT_EQ(store.readValues(10).values, (std::vector<float>{1, 99}));
  store.save(std::vector<float>{2, 99});
  EXPECT_EQ(bare.entries(), std::vector<std::string>{"lotto.dat"});
  EXPECT_EQ(bare.read("lotto.dat"), valueLines({2, 99}));
  store.remove();
  EXPECT_EQ(bare.entries(), std::vector<std::string>{});
  EXPECT_THROW(store.remove(), Failure);
}

TEST(DatafileStore, SavesOneValueALine) {
  struct Case {
    std::vector<float> values;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{3, 7, 99}, " 3 \r\n 7 \r\n 99 \r\n"},
      {{2.5F, -1, 0}, " 2.5 \r\n-1 \r\n 0 \r\n"},
  };
  for (const Case& c : cases) {
    BareFiles bare;
    bare.write("LOTTO.DAT", "old\r\n");
    DatafileStore store(bare.files, kLotto);
    store.save(c.values);
    EXPECT_EQ(bare.read("LOTTO.DAT"), c.bytes);
    store.open();
    EXPECT_EQ(store.readValues(333).values, c.values);
  }
}

// The temporary file, each write, the flush, the rename.
TEST(DatafileStore, AFailedSaveThrowsAndKeepsTheOldFileWhole) {
  const std::string old = valueLines({3, 7, 12, 25, 31, 44, 9, 99});
  for (int point = 0; point < 6; ++point) {
    SCOPED_TRACE(point);
    BareFiles bare;
    bare.write("LOTTO.DAT", old);
    FileFaults& faults = bare.files.faults();
    switch (point) {
      case 0: faults.createTemporary = 1; break;
      case 1: faults.write = 1; break;
      case 2: faults.write = 3; break;
      case 3: faults.flush = 1; break;
      default: faults.rename = 1; break;
    }
    DatafileStore store(bare.files, kLotto);
    EXPECT_THROW(store.save(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 99}), Failure);
    EXPECT_EQ(bare.read("LOTTO.DAT"), old);
    EXPECT_EQ(bare.entries(), std::vector<std::string>{"LOTTO.DAT"});
    EXPECT_TRUE(bare.channelFree());
  }
}

}  // namespace
}  // namespace orvello::testing
