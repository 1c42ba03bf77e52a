/*
 * Prints a column-aligned listing of servers to a stream. Each server gets one row with its
 * 1-based number right-aligned, its class name and name padded to the widest in the list, and its
 * user name quoted or a dash. Below each row comes one indented line per remaining tag. All widths
 * are measured in one pass before any row is written, so every row of a call lines up.
 */
#include "host/server_listing.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace host {
namespace {

struct Widths {
  std::size_t index = 0, className = 0, name = 0;
};

Widths columnWidths(const std::vector<ServerInfo> &servers) {
  Widths widths;
  for (const ServerInfo &server : servers) {
    // The width is that of the number as shown, which is 1-based: indices 0 to 9 give width 2,
    // because index 9 is shown as "10".
    widths.index = std::max(widths.index, std::to_string(server.index + 1).size());
    widths.className = std::max(widths.className, server.className.size());
    widths.name = std::max(widths.name, server.name.size());
  }
  return widths;
}

std::string padded(const std::string &text, std::size_t width) {
  // The min stops the pad count from wrapping when the text is already wider than the width; such
  // text comes back whole, not cut.
  return text + std::string(width - std::min(width, text.size()), ' ');
}

std::string rightAligned(const std::string &text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

std::string quoted(const std::string &text) {
  return '"' + text + '"';
}

std::string tagNumber(uint32_t number) {
  char text[16];
  // Gives five uppercase hex digits, zero-filled, after a literal prefix: 0x1A becomes "0x0001A",
  // and larger numbers run past five digits.
  std::snprintf(text, sizeof text, "0x%05X", static_cast<unsigned>(number));
  return text;
}

void printTags(std::ostream &out, const ServerInfo &server, std::size_t indent) {
  bool userNameSeen = false;
  for (const ServerTag &tag : server.tags) {
    // The first tag 0 is already shown as the user name.
    if (tag.number == SRVTAG_USERNAME && !userNameSeen) {
      userNameSeen = true;
      continue;
    }
    out << std::string(indent, ' ') << tagNumber(tag.number) << "  " << quoted(tag.text) << '\n';
  }
}

}  // namespace

void printServers(std::ostream &out, const std::vector<ServerInfo> &servers) {
  // The empty case falls through: with no servers every width stays zero and the loop writes
  // nothing more.
  if (servers.empty()) out << "(no servers)\n";
  const Widths widths = columnWidths(servers);
  for (const ServerInfo &server : servers) {
    std::optional<std::string> userName = server.userName();
    out << rightAligned(std::to_string(server.index + 1), widths.index) << "  "
        << padded(server.className, widths.className) << "  " << padded(server.name, widths.name)
        << "  " << (userName ? quoted(*userName) : "-") << '\n';
    // With widths.index at 2, each tag line is indented by 6 spaces.
    printTags(out, server, widths.index + 4);  // two past the class column
  }
}

}  // namespace host
