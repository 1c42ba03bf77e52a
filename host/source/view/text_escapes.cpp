/*
 * Makes arbitrary byte strings fit for markup, and encodes bytes as base64. escapeMarkup reads the
 * bytes once. utf8Length decides which UTF-8 sequences are well formed, and those are copied
 * whole. Any other high byte becomes U+FFFD. Control bytes become control pictures, and the five
 * markup-special characters become entities. base64 uses the standard alphabet with '=' padding.
 */
#include "host/view/text_escapes.h"

namespace host::view {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate
// or a code point past U+10FFFF).
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned lowest = 0;
  // 0xc0 and 0xc1 are left out here because they could only start overlong two-byte forms, so the
  // two-byte case needs no lowest bound.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, lowest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  // Keeps the lead's payload bits: 0x7f >> 2 is 0x1f for two bytes, and 0x0f or 0x07 for three or
  // four. Example: e0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
  unsigned point = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3f);
  }
  if (point < lowest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  return length;
}

// Control characters shown by their pictures (U+2400 ...), so a name that
// holds one still reads, and markup readers (XML, Graphviz) take it.
void appendControlPicture(std::string &out, unsigned char c) {
  // DEL's picture is not at 0x2400 + 0x7f, so it gets its own code point. Every result lies in
  // U+2400..U+2421, which always encodes as three bytes.
  const unsigned point = c == 0x7f ? 0x2421 : 0x2400 + c;
  out += static_cast<char>(0xe0 | point >> 12);
  out += static_cast<char>(0x80 | (point >> 6 & 0x3f));
  out += static_cast<char>(0x80 | (point & 0x3f));
}

constexpr char kReplacement[] = "\xef\xbf\xbd";  // U+FFFD

}  // namespace

std::string escapeMarkup(std::string_view text) {
  std::string out;
  // Output is at least as long as input, because every input byte yields at least one output byte.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = utf8Length(text.substr(at));
      if (length == 0) {
        // One replacement per bad byte. Only this byte is consumed, so the next byte is judged on
        // its own.
        out += kReplacement;
      } else {
        out.append(text, at, length);
        // Minus one because the loop's ++at moves past the last byte of the sequence.
        at += length - 1;
      }
      continue;
    }
    // This includes tab and newline, so the result never holds a raw line break.
    if (byte < 0x20 || byte == 0x7f) {
      appendControlPicture(out, byte);
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Quotes are escaped too, so the result can sit inside an attribute value in either quote
      // style.
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Example: 4 bytes reserve (4+2)/3*4 = 8. One full group gives 4 characters, and the last byte
  // gives 2 digits plus "==".
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                       (unsigned char)bytes[i + 2];
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += kDigits[v >> 6 & 63];
    out += kDigits[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = (unsigned char)bytes[i] << 16;
    if (rest == 2) v |= (unsigned char)bytes[i + 1] << 8;
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    // One leftover byte fills only two digits. Two bytes fill three.
    out += rest == 2 ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace host::view
