// Who the host says it is: the "System ID" and "Product Info" words a module
// reads to tell which program and which version of it loaded it.
#ifndef HOST_IDENTITY_H
#define HOST_IDENTITY_H

#include <atomic>
#include <cstdint>
#include <string_view>

#include <lwsdk/host.h>

namespace host {

// The host versions whose behaviour the module distinguishes.
inline constexpr int kOldestMajor = 9, kOldestMinor = 2;
inline constexpr int kNewestMajor = 11, kNewestMinor = 15;

// The "Product Info" word for `major`.`minor`. Throws std::invalid_argument
// naming the version when it lies outside 9.2 ... 11.15.
uint32_t productInfoWord(int major, int minor);

// Parses "MAJOR" or "MAJOR.MINOR" ("9.5", "10", "11.0") into the "Product
// Info" word, as given to `--host-version`. Throws std::invalid_argument with
// a message that quotes the text and says what is accepted.
uint32_t parseHostVersion(std::string_view text);

// The identity words. Reads are safe from any thread; a test changes them
// while no render runs.
//
// Defaults (also after reset()): Layout (LWSYS_LAYOUT) with serial number 1,
// so that the word is never null, and version 11.0.
class HostIdentity {
 public:
  // The process-wide identity, which the "System ID" and "Product Info"
  // globals report.
  static HostIdentity &instance();
  static constexpr uint32_t kDefaultSerial = 1;
  static constexpr int kDefaultMajor = 11, kDefaultMinor = 0;

  HostIdentity() { reset(); }

  uint32_t systemId() const { return systemId_; }
  uint32_t productInfo() const { return productInfo_; }
  int majorVersion() const { return static_cast<int>(LWINF_GETMAJOR(productInfo_.load())); }
  int minorVersion() const { return static_cast<int>(LWINF_GETMINOR(productInfo_.load())); }

  // The whole word, serial number included.
  void setSystemId(uint32_t word) { systemId_ = word; }
  // Replaces the program kind (LWSYS_LAYOUT, LWSYS_MODELER, ...: the top four
  // bits) and keeps the serial number.
  void setProgram(uint32_t kind);
  // The whole word; use productInfoWord() or parseHostVersion() to make one.
  void setProductInfo(uint32_t word) { productInfo_ = word; }
  // Throws std::invalid_argument outside 9.2 ... 11.15, leaving the word as it was.
  void setVersion(int major, int minor) { productInfo_ = productInfoWord(major, minor); }

  void reset();

 private:
  std::atomic<uint32_t> systemId_{0};
  std::atomic<uint32_t> productInfo_{0};
};

}  // namespace host

#endif
