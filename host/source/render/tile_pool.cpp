/*
 * Splits an image into tiles and renders them on a fixed set of worker threads. run() publishes
 * the tiles and the work under the mutex and bumps generation_. Each worker wakes for the new
 * generation, claims tile indices one at a time until none are left or one fails, then decrements
 * busyWorkers_. The calling thread waits in waitForWorkers, reporting progress as tiles complete,
 * and rethrows the first error once every worker is idle. A run's state lives in the pool's
 * fields, so runs must not overlap.
 */
#include "host/render/tile_pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

namespace host::render {

std::vector<Tile> splitIntoTiles(int width, int height, int size) {
  if (size < 1) throw std::invalid_argument("tiles must be at least 1 pixel wide");
  if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
  std::vector<Tile> tiles;
  for (int y = 0; y < height; y += size) {
    for (int x = 0; x < width; x += size) {
      // Edge tiles are clipped, and the tile ends are exclusive. With width 100 and size 64 this
      // gives x ranges [0,64) and [64,100). A zero width or height gives no tiles.
      tiles.push_back({x, y, std::min(x + size, width), std::min(y + size, height)});
    }
  }
  return tiles;
}

TilePool::TilePool(int threads) {
  if (threads > kMostThreads) {
    throw std::invalid_argument(std::to_string(threads) + " render threads: at most " +
                                std::to_string(kMostThreads));
  }
  if (threads <= 0) {
    // Zero or a negative count means one thread per hardware thread. hardware_concurrency may
    // report 0, hence the clamp to at least 1.
    threads = std::clamp(int(std::thread::hardware_concurrency()), 1, kMostThreads);
  }
  workers_.reserve(threads);
  try {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(i); });
  } catch (const std::exception &error) {
    // A destructor never runs for a half-built pool, and a joinable thread
    // left behind would end the program.
    const std::size_t started = workers_.size();
    stopWorkers();
    throw std::runtime_error("cannot start render thread " + std::to_string(started + 1) + " of " +
                             std::to_string(threads) + ": " + error.what() +
                             " (try fewer with --threads)");
  }
}

TilePool::~TilePool() {
  stopWorkers();
}

void TilePool::stopWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread &worker : workers_) worker.join();
  workers_.clear();
}

void TilePool::run(const std::vector<Tile> &tiles, const TileWork &work,
                   const TileProgress &progress) {
  if (tiles.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tiles_ = &tiles;
    work_ = &work;
    nextTile_ = 0;
    completed_ = 0;
    failed_ = false;
    error_ = nullptr;
    // Every worker wakes for this generation and decrements this count exactly once, so zero means
    // all workers have left the run.
    busyWorkers_ = threads();
    ++generation_;
  }
  wake_.notify_all();
  waitForWorkers(progress);
}

void TilePool::workerLoop(int thread) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Any change of generation_ marks a new run. Stopping wins over a pending run.
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    lock.unlock();
    workOn(thread);
    lock.lock();
    --busyWorkers_;
    finished_.notify_one();
  }
}

void TilePool::workOn(int thread) {
  for (;;) {
    std::size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // After a failure the workers claim no more tiles, but tiles already being worked on still
      // finish.
      if (failed_ || nextTile_ >= tiles_->size()) return;
      index = nextTile_++;
    }
    try {
      (*work_)((*tiles_)[index], thread);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Only the first exception is kept; later failures just keep failed_ set.
      if (!failed_) error_ = std::current_exception();
      failed_ = true;
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++completed_;
    }
    finished_.notify_one();
  }
}

// Reports progress until every worker has left this run; only then may the
// caller's tiles and work go out of scope.
void TilePool::waitForWorkers(const TileProgress &progress) {
  const std::size_t total = tiles_->size();
  std::exception_ptr progressError;
  std::size_t reported = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    finished_.wait(lock, [&] { return completed_ != reported || busyWorkers_ == 0; });
    // Progress runs without the lock so workers keep claiming tiles. If the callback throws,
    // failed_ stops further tiles and the callback is not called again.
    if (completed_ != reported && progress && !progressError) {
      reported = completed_;
      lock.unlock();
      try {
        progress(reported, total);
      } catch (...) {
        progressError = std::current_exception();
      }
      lock.lock();
      if (progressError) failed_ = true;
      continue;
    }
    // Completions are absorbed here when no report is made, so the wait predicate can become false
    // again.
    reported = completed_;
    if (busyWorkers_ == 0) break;
  }
  // A work error is rethrown in preference to a progress error.
  const std::exception_ptr error = error_ ? error_ : progressError;
  // The pointers are cleared because the caller's tiles and work may be destroyed once run()
  // returns.
  tiles_ = nullptr;
  work_ = nullptr;
  error_ = nullptr;
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

}  // namespace host::render
