/*
 * Builds and checks the host's version word and the system id that modules read as globals. A
 * version, given as numbers or as text such as "11" or "11.2", is accepted only within the
 * supported range; anything else throws invalid_argument naming that range.
 */
#include "host/identity.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace host {
namespace {

std::string versionText(int major, int minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string supportedRange() {
  return versionText(kOldestMajor, kOldestMinor) + " to " + std::to_string(kNewestMajor) + ".x";
}

bool isSupported(int major, int minor) {
  if (major < kOldestMajor || major > kNewestMajor) return false;
  if (minor < 0 || minor > kNewestMinor) return false;
  // A minor below the oldest one is refused only on the oldest major; later majors take any minor
  // up to kNewestMinor.
  return major != kOldestMajor || minor >= kOldestMinor;
}

// A whole run of decimal digits, nothing else; false for "", "+5", "5x".
bool parseNumber(std::string_view text, int &value) {
  // Three digits at most keeps the value inside int; from_chars accepts a leading minus, so the
  // last test rejects it.
  if (text.empty() || text.size() > 3) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && text.front() != '+' &&
         text.front() != '-';
}

}  // namespace

uint32_t productInfoWord(int major, int minor) {
  if (!isSupported(major, minor)) {
    throw std::invalid_argument("host version " + versionText(major, minor) +
                                " is not supported (" + supportedRange() + ")");
  }
  return LWINF_MAKE(major, minor, 0);
}

uint32_t parseHostVersion(std::string_view text) {
  // With no dot the minor is 0; "11." leaves an empty minor and "11.2.3" a minor of "2.3", and
  // parseNumber rejects both.
  std::string_view majorText = text, minorText = "0";
  if (auto dot = text.find('.'); dot != std::string_view::npos) {
    majorText = text.substr(0, dot);
    minorText = text.substr(dot + 1);
  }
  int major = 0, minor = 0;
  if (!parseNumber(majorText, major) || !parseNumber(minorText, minor)) {
    throw std::invalid_argument("host version \"" + std::string(text) +
                                "\" is not of the form MAJOR or MAJOR.MINOR (" + supportedRange() +
                                ")");
  }
  return productInfoWord(major, minor);
}

HostIdentity &HostIdentity::instance() {
  static HostIdentity identity;
  return identity;
}

void HostIdentity::setProgram(uint32_t kind) {
  // Replaces the program type bits and keeps the serial bits already set.
  systemId_ = (kind & LWSYS_TYPEBITS) | (systemId_ & LWSYS_SERIALBITS);
}

void HostIdentity::reset() {
  systemId_ = LWSYS_LAYOUT | kDefaultSerial;
  productInfo_ = productInfoWord(kDefaultMajor, kDefaultMinor);
}

}  // namespace host
