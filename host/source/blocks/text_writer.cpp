/*
 * Writes blocks as indented text through doBegin, doWrite, doEnd and doFinish, the hooks that
 * BlockWriter's public calls run after their depth checks. Each block head starts its own line,
 * indented two spaces per open block, and its values follow on that line after single spaces. A
 * block gets " {" on its head line only when a nested block begins inside it, and only such a
 * block is closed by a "}" line. formatValue decides how each value reads back: u32 and finite
 * doubles are written bare, and every other type carries a prefix or quotes.
 */
#include "host/blocks/text_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/blocks/vocabulary.h"

namespace host::blocks {

namespace {

// std::to_chars without a format gives the shortest text that reads back to the same value. On
// failure the result is empty, because the end pointer is replaced by the buffer start.
template <typename Number>
std::string shortest(Number value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// A bare decimal must not look like an integer, which would read back as u32.
std::string formatDouble(double value) {
  // Non-finite values keep the "f64:" prefix because a bare "inf" or "nan" would begin like an
  // identifier (isIdentStart).
  if (!std::isfinite(value)) return "f64:" + shortest(value);
  std::string text = shortest(value);
  // For example, 3.0 formats as "3" and becomes "3.0", and -0.0 becomes "-0.0". "0.5" and "1e+20"
  // are left as they are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Escapes quote, backslash, newline and tab, and writes other control bytes and DEL as \xHH in
// upper-case hex (byte 0x0D gives "\x0D"). Bytes of 0x80 and above pass through unchanged.
std::string quote(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string formatValue(const Value &value) {
  switch (typeOf(value)) {
    case ValueType::U1:
      // uint8_t is promoted to int by std::to_string, so 7 is written as "u8:7" and not as a
      // character.
      return "u8:" + std::to_string(std::get<uint8_t>(value));
    case ValueType::I2:
      return "i16:" + std::to_string(std::get<int16_t>(value));
    case ValueType::U4:
      // u32 is the one integer type written without a prefix, so 7 is written as "7".
      return std::to_string(std::get<uint32_t>(value));
    case ValueType::FP:
      return "f32:" + shortest(std::get<float>(value));
    case ValueType::DP:
      return formatDouble(std::get<double>(value));
    case ValueType::Str:
      return quote(std::get<std::string>(value));
  }
  // Only a type outside the cases above reaches here, and it yields an empty string.
  return {};
}

void TextWriter::indent(size_t level) {
  out_.append(2 * level, ' ');
}

void TextWriter::closeLine() {
  out_ += '\n';
  ++lines_;
  lineOpen_ = false;
}

void TextWriter::doBegin(LWID id, std::string_view token) {
  // The first nested block turns the parent's head line into "head {". Later children see braced
  // set and leave the line alone.
  if (!open_.empty() && !open_.back().braced) {
    out_ += " {";
    open_.back().braced = true;
  }
  // A nested head or a sibling head never shares a line with the text before it.
  if (lineOpen_) closeLine();
  std::string head(token);
  // Without a usable token the id is written as it is: spelling it as a token
  // could name another block in the reader's table.
  if (!isIdentifier(head) && id != 0) {
    // Prints the id as '$' and eight upper-case hex digits, so id 0x1234ABCD gives "$1234ABCD".
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(id));
    head = hex;
  }
  // fail only records the first error. The head written below is then empty, and writing goes on.
  if (!isIdentifier(head) && id == 0) fail("block has neither a token nor an id to name it by");
  indent(open_.size());
  out_ += head;
  lineOpen_ = true;
  open_.push_back({false});
}

// A value goes on the open head line after a space. After a nested block has closed that line, the
// value starts a new line at the depth of the block's items.
void TextWriter::doWrite(const Value &value) {
  if (lineOpen_) {
    out_ += ' ';
  } else {
    indent(open_.size());
  }
  out_ += formatValue(value);
  lineOpen_ = true;
}

// Trace of begin A, write 1, begin B, write 2, end, end: "A 1 {", then "  B 2", then "}". An
// unbraced block ends with its own line.
void TextWriter::doEnd() {
  bool braced = open_.back().braced;
  open_.pop_back();
  if (lineOpen_) closeLine();
  if (braced) {
    indent(open_.size());
    out_ += "}\n";
    ++lines_;
  }
}

std::string TextWriter::doFinish() {
  // out_ is moved out, so only the first call returns the text.
  return std::move(out_);
}

}  // namespace host::blocks
