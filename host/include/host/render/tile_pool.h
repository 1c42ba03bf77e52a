// Worker threads that render an image tile by tile.
#ifndef HOST_RENDER_TILE_POOL_H
#define HOST_RENDER_TILE_POOL_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host::render {

// Pixels x0 <= x < x1, y0 <= y < y1.
struct Tile {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  friend bool operator==(const Tile &a, const Tile &b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
  }
};

// The image cut into tiles of `size` x `size` pixels (smaller along the
// right and bottom edges), row by row from the top left. Throws
// std::invalid_argument for a size below 1 or a negative image size.
std::vector<Tile> splitIntoTiles(int width, int height, int size);

// Renders one tile; `thread` is the worker's number, 0 to threads() - 1,
// the same worker (and OS thread) for a number for the pool's whole life.
using TileWork = std::function<void(const Tile &tile, int thread)>;
// Tiles done so far and in all; called on the thread that called run().
using TileProgress = std::function<void(std::size_t done, std::size_t total)>;

// A fixed set of worker threads, started once and kept for every frame, so
// that per-thread state a shader keeps (in thread-local slots) lasts across
// frames as it does in the application. Workers take tiles in order from a
// shared counter; which worker renders a tile varies from run to run, so
// work must write only its own tile's pixels and must not depend on the
// worker.
//
// One run at a time: run() is not to be called from two threads at once or
// from inside a TileWork.
class TilePool {
 public:
  // More workers than this is a typing slip, not a machine.
  static constexpr int kMostThreads = 256;

  // `threads` workers; 0 or less: one per processor the system reports.
  // Throws std::invalid_argument above kMostThreads, and
  // std::runtime_error (with the system's reason) when the system will not
  // start a thread; the workers already started are joined first.
  explicit TilePool(int threads);
  TilePool(const TilePool &) = delete;
  TilePool &operator=(const TilePool &) = delete;
  // Stops and joins the workers.
  ~TilePool();

  int threads() const { return int(workers_.size()); }

  // Runs `work` once for every tile and returns when every tile is done.
  // `progress` (may be empty) is called after tiles complete, from this
  // thread, with a growing count that ends at tiles.size(). When `work`
  // throws, the tiles not yet started are skipped and the first exception
  // is rethrown here once the workers are idle; the same holds for an
  // exception from `progress`.
  void run(const std::vector<Tile> &tiles, const TileWork &work, const TileProgress &progress = {});

 private:
  void stopWorkers();
  void workerLoop(int thread);
  void workOn(int thread);
  void waitForWorkers(const TileProgress &progress);

  std::mutex mutex_;
  std::condition_variable wake_;      // workers: a run started, or stop
  std::condition_variable finished_;  // run(): a tile completed, or a worker went idle
  const std::vector<Tile> *tiles_ = nullptr;
  const TileWork *work_ = nullptr;
  std::uint64_t generation_ = 0;  // counts runs; a worker joins each run once
  std::size_t nextTile_ = 0;
  std::size_t completed_ = 0;
  int busyWorkers_ = 0;
  bool failed_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

}  // namespace host::render

#endif
