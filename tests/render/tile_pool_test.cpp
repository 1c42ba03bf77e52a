// Tiles cover the image once, every tile is rendered once whatever the
// thread count, progress reaches the caller in order, failures come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <host/render/tile_pool.h>

#if defined(__linux__)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#endif

namespace host::render {
namespace {

TEST(Tiles, CoverTheImageOnceWithSmallerEdgeTiles) {
  const std::vector<Tile> tiles = splitIntoTiles(70, 33, 32);
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_EQ(tiles.front(), (Tile{0, 0, 32, 32}));
  EXPECT_EQ(tiles[2], (Tile{64, 0, 70, 32}));
  EXPECT_EQ(tiles.back(), (Tile{64, 32, 70, 33}));
  std::vector<int> covered(70 * 33, 0);
  for (const Tile &t : tiles) {
    for (int y = t.y0; y < t.y1; ++y) {
      for (int x = t.x0; x < t.x1; ++x) ++covered[y * 70 + x];
    }
  }
  EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), 70 * 33);
  EXPECT_TRUE(splitIntoTiles(0, 10, 32).empty());
  EXPECT_THROW(splitIntoTiles(10, 10, 0), std::invalid_argument);
}

class TilePoolThreads : public ::testing::TestWithParam<int> {};

TEST_P(TilePoolThreads, RunsEveryTileOnceAndReportsProgressOnTheCaller) {
  TilePool pool(GetParam());
  ASSERT_EQ(pool.threads(), GetParam());
  const std::vector<Tile> tiles = splitIntoTiles(100, 100, 8);
  // Twice, so that a second run on the same workers is covered too.
  for (int run = 0; run < 2; ++run) {
    std::vector<std::atomic<int>> done(tiles.size());
    std::atomic<bool> badThread{false};
    pool.run(
        tiles,
        [&](const Tile &tile, int thread) {
          if (thread < 0 || thread >= pool.threads()) badThread = true;
          ++done[std::size_t((tile.y0 / 8) * 13 + tile.x0 / 8)];
        },
        [&, caller = std::this_thread::get_id(), last = std::size_t(0)](std::size_t n,
                                                                        std::size_t total) mutable {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_GT(n, last);
          EXPECT_EQ(total, tiles.size());
          last = n;
        });
    EXPECT_FALSE(badThread);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(done[i], 1) << "tile " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, TilePoolThreads, ::testing::Values(1, 2, 4));

TEST(TilePool, ProgressEndsAtTheTotal) {
  TilePool pool(3);
  const std::vector<Tile> tiles = splitIntoTiles(64, 64, 4);
  std::size_t last = 0;
  pool.run(
      tiles, [](const Tile &, int) {}, [&](std::size_t n, std::size_t) { last = n; });
  EXPECT_EQ(last, tiles.size());
}

TEST(TilePool, AFailingTileStopsTheRunAndTheErrorReachesTheCaller) {
  TilePool pool(2);
  const std::vector<Tile> tiles = splitIntoTiles(256, 256, 4);
  std::atomic<int> started{0};
  EXPECT_THROW(pool.run(tiles,
                        [&](const Tile &tile, int) {
                          ++started;
                          if (tile.x0 == 8 && tile.y0 == 0)
                            throw std::runtime_error("shader broke");
                          // Slow enough that the failure is seen long before
                          // the other thread could finish every tile.
                          std::this_thread::sleep_for(std::chrono::microseconds(100));
                        }),
               std::runtime_error);
  EXPECT_LT(started, int(tiles.size()));
  // The pool is whole again afterwards.
  std::atomic<int> count{0};
  pool.run(tiles, [&](const Tile &, int) { ++count; });
  EXPECT_EQ(count, int(tiles.size()));
}

TEST(TilePool, AFailingProgressCallbackStopsTheRunToo) {
  TilePool pool(2);
  const std::vector<Tile> tiles = splitIntoTiles(128, 128, 4);
  EXPECT_THROW(pool.run(
                   tiles, [](const Tile &, int) {},
                   [](std::size_t, std::size_t) { throw std::logic_error("stderr closed"); }),
               std::logic_error);
}

TEST(TilePool, RefusesMoreThreadsThanTheMostNamingIt) {
  try {
    TilePool pool(TilePool::kMostThreads + 1);
    FAIL() << "a pool of " << pool.threads() << " threads was started";
  } catch (const std::invalid_argument &error) {
    EXPECT_STREQ(error.what(), "257 render threads: at most 256");
  }
}

// Sanitizer runtimes reserve terabytes of address space, so a limit on it
// cannot be set under them.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Too little address space for every worker's stack: the system refuses a
// thread part way, and the pool must join those it started and say so,
// instead of leaving joinable threads behind (which ends the program).
void startPoolWithLittleAddressSpace() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  const rlim_t used = rlim_t(pages) * 4096;
  const rlimit limit{used + (96u << 20), used + (96u << 20)};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
  try {
    TilePool pool(TilePool::kMostThreads);
    std::fprintf(stderr, "started all %d threads\n", pool.threads());
    std::exit(2);
  } catch (const std::runtime_error &error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::exit(0);
  }
}

TEST(TilePoolDeathTest, AThreadTheSystemRefusesIsAnErrorAfterJoiningTheOthers) {
  EXPECT_EXIT(startPoolWithLittleAddressSpace(), ::testing::ExitedWithCode(0),
              "cannot start render thread [0-9]+ of 256: .* \\(try fewer with --threads\\)");
}
#endif

}  // namespace
}  // namespace host::render
