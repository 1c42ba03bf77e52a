/*
 * Reads Wavefront OBJ text into named groups of polygon meshes plus warnings. loadObj reads a
 * file's bytes and hands them to readObj, which runs one ObjParser: parse() checks the size, turns
 * a UTF-16 file into UTF-8 and feeds each line to parseLine. Vertices collect in one file-wide
 * list, and each face goes to the current group, whose own mesh copies in only the vertices its
 * faces use. finish() keeps the groups that got polygons and adds one warning for what was left
 * out.
 */
#include "host/scene/obj_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "host/scene/scene_error.h"
#include "host/scene/shapes.h"

namespace host::scene {
namespace {

// No newline here: lines are split on '\n' first, and '\r' here drops the end of a CRLF line.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The next blank-separated word of `rest`, which moves past it.
std::string_view nextWord(std::string_view &rest) {
  // Leading blanks are skipped, so runs of separators yield no empty words; only the end of the
  // text yields an empty word, which addFace takes as its stop.
  rest = trim(rest);
  size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void appendUtf8(std::string &out, char32_t c) {
  // One to four bytes by range; for example 0xE9 is below 0x800 and becomes 0xC3 0xA9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Editors on Windows save "Unicode" text as UTF-16 with a byte-order mark;
// read as bytes, such a file would hold no statement at all.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string &source) {
  const auto unitAt = [&](size_t at) {
    // Little-endian units store the low byte first, so the high byte is the second of the pair.
    const auto hi = static_cast<unsigned char>(bytes[bigEndian ? at : at + 1]);
    const auto lo = static_cast<unsigned char>(bytes[bigEndian ? at + 1 : at]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  const auto refuse = [&](size_t at, const char *what) {
    throw SceneError(source + ": not valid UTF-16 (" + what + " at byte " + std::to_string(at) +
                     "); save the file as UTF-8 or ASCII");
  };
  if (bytes.size() % 2 != 0) refuse(bytes.size() - 1, "half a character");
  std::string out;
  out.reserve(bytes.size());
  // Starts at 2 to step over the byte-order mark.
  for (size_t at = 2; at < bytes.size(); at += 2) {
    char32_t c = unitAt(at);
    if (c >= 0xDC00 && c <= 0xDFFF) refuse(at, "an unpaired low surrogate");
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate in the last unit pairs with 0, which fails the range test below; 0xD83D
      // then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const char32_t low = at + 2 < bytes.size() ? unitAt(at + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) refuse(at, "an unpaired high surrogate");
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    appendUtf8(out, c);
  }
  return out;
}

// The statements a polygon importer has no use for but that a modeller writes
// with its meshes; passed over without a word.
bool isQuietlyIgnored(std::string_view keyword) {
  static constexpr std::array<std::string_view, 16> kQuiet = {
      "vt",    "vn",       "mtllib",   "s",      "lod",    "shadow_obj", "trace_obj", "mg",
      "bevel", "c_interp", "d_interp", "usemap", "maplib", "ctech",      "stech",     "vp"};
  for (std::string_view quiet : kQuiet) {
    if (keyword == quiet) return true;
  }
  return false;
}

// Geometry the renderer cannot show: what the import leaves out is said once.
enum class LeftOut { Points, Lines, Other };
// How many distinct unsupported keywords the warning names.
constexpr size_t kNamedUnsupported = 8;

class ObjParser {
 public:
  ObjParser(std::string_view text, const std::string &sourceName)
      : text_(text), source_(sourceName) {}

  ObjModel parse() {
    // Checked again here for text handed to readObj directly rather than read by loadObj.
    if (text_.size() > kMaxObjBytes) {
      throw SceneError(source_ + ": the file is larger than " + std::to_string(kMaxObjBytes >> 20) +
                       " MiB");
    }
    if (startsWith(text_, "\xFF\xFE") || startsWith(text_, "\xFE\xFF")) {
      // FE FF leads a big-endian file. text_ is a view, so the decoded text lives in decoded_ for
      // the rest of the parse.
      decoded_ = utf16ToUtf8(text_, text_[0] == '\xFE', source_);
      text_ = decoded_;
    } else if (startsWith(text_, "\xEF\xBB\xBF")) {
      text_.remove_prefix(3);
    }
    size_t start = 0;
    while (start < text_.size()) {
      size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      // Counted before parsing so messages number lines from 1; a final line without a newline is
      // still read, and a trailing newline adds no empty line.
      ++line_;
      parseLine(text_.substr(start, end - start));
      start = end + 1;
    }
    return finish();
  }

 private:
  // pointOf maps a file-wide vertex index to that vertex's place in this group's points, so each
  // group's mesh holds only the vertices its own faces use.
  struct Group {
    std::string name;
    Mesh mesh;
    std::unordered_map<std::uint32_t, std::uint32_t> pointOf;  // file vertex -> group point
  };

  [[noreturn]] void fail(const std::string &what) const {
    throw SceneError(source_ + ":" + std::to_string(line_) + ": " + what);
  }

  void parseLine(std::string_view line) {
    // Comments are cut before the keyword is read, so a line holding only a comment is empty and
    // ignored.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string_view rest = line;
    const std::string_view keyword = nextWord(rest);
    if (keyword == "v") {
      addVertex(rest);
    } else if (keyword == "f") {
      addFace(rest);
    } else if (keyword == "o" || keyword == "g") {
      // The whole rest of the line is the name, so 'g a b' names one group 'a b'; 'o' and 'g' both
      // select a group.
      selectGroup(std::string(trim(rest)));
    } else if (keyword == "usemtl") {
      useMaterial(std::string(trim(rest)));
    } else if (keyword == "p") {
      ++leftOut_[static_cast<size_t>(LeftOut::Points)];
    } else if (keyword == "l") {
      ++leftOut_[static_cast<size_t>(LeftOut::Lines)];
    } else if (!keyword.empty() && !isQuietlyIgnored(keyword)) {
      // Every unsupported statement is counted, but only the first distinct keywords, up to
      // kNamedUnsupported, are kept to be named.
      ++leftOut_[static_cast<size_t>(LeftOut::Other)];
      const bool named =
          std::find(unsupported_.begin(), unsupported_.end(), keyword) != unsupported_.end();
      if (!named && unsupported_.size() < kNamedUnsupported) unsupported_.emplace_back(keyword);
    }
  }

  // Other importers give the polygons after a nameless "usemtl" the default
  // surface; say where, since the file probably meant a material.
  void useMaterial(std::string name) {
    if (name.empty()) {
      warnings_.push_back(source_ + ":" + std::to_string(line_) +
                          ": 'usemtl' without a material name; the polygons that follow get the "
                          "surface '" +
                          kDefaultSurface + "'");
    }
    material_ = std::move(name);
  }

  // Numbers as C's strtod writes and reads them, whatever the locale: a sign
  // (a "+" too), decimal or hexadecimal digits, a point, an exponent.
  // Infinities and NaNs are no coordinates and are refused by name.
  double number(std::string_view word, const char *what) const {
    std::string_view digits = word;
    const bool negative = startsWith(digits, "-");
    // The sign is taken off by hand because from_chars accepts no '+' and, in hex format, no '0x';
    // for example '-0x1p3' reads '1p3' in hex as 8 and returns -8.
    if (negative || startsWith(digits, "+")) digits.remove_prefix(1);
    auto format = std::chars_format::general;
    if (startsWith(digits, "0x") || startsWith(digits, "0X")) {
      digits.remove_prefix(2);
      format = std::chars_format::hex;
    }
    double value = 0.0;
    const char *last = digits.data() + digits.size();
    auto [end, error] = std::from_chars(digits.data(), last, value, format);
    // A second sign left after the first, as in '+-1', is refused.
    const bool signOk = digits.empty() || (digits[0] != '-' && digits[0] != '+');
    // end != last refuses trailing text such as '1.5x'; a value out of range, such as '1e999',
    // arrives as an error.
    if (word.empty() || !signOk || error != std::errc() || end != last) {
      fail(std::string("expected ") + what + ", found '" + std::string(word) + "'");
    }
    // from_chars accepts 'inf' and 'nan', so they pass the test above and are caught here.
    if (!std::isfinite(value)) {
      fail(std::string("expected ") + what + " that is a finite number, found '" +
           std::string(word) + "'");
    }
    return negative ? -value : value;
  }

  void addVertex(std::string_view rest) {
    if (vertices_.size() >= kMaxObjPoints) {
      fail("more than " + std::to_string(kMaxObjPoints) + " vertices");
    }
    Vec3f p{};
    // Exactly three coordinates are read: a missing one is an empty word, which number() refuses,
    // and words after the third are never looked at.
    for (float &c : p) c = static_cast<float>(number(nextWord(rest), "a vertex coordinate"));
    vertices_.push_back(p);  // a fourth (w) coordinate is passed over
  }

  // "f 1 2 3", "f 1/1 2/2 3/3", "f 1//1 ...": the first number of each is
  // the vertex; negative numbers count back from the last vertex.
  std::uint32_t vertexIndex(std::string_view word) const {
    // Only the text before the first '/' is read; texture and normal numbers are never checked.
    const std::string_view first = word.substr(0, word.find('/'));
    long long index = 0;
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), index);
    if (first.empty() || error != std::errc() || end != first.data() + first.size()) {
      fail("expected a vertex number, found '" + std::string(word) + "'");
    }
    const auto count = static_cast<long long>(vertices_.size());
    // With 5 vertices so far: '1' is 0, '5' is 4, '-1' is 4, '-5' is 0, while '0', '6' and '-6'
    // are refused, so a face can name only vertices already read.
    const long long resolved = index < 0 ? count + index : index - 1;
    if (index == 0 || resolved < 0 || resolved >= count) {
      fail("vertex " + std::string(first) + " is out of range (" + std::to_string(count) +
           " vertices so far)");
    }
    return static_cast<std::uint32_t>(resolved);
  }

  void addFace(std::string_view rest) {
    if (polygons_ >= kMaxObjPolygons) {
      fail("more than " + std::to_string(kMaxObjPolygons) + " polygons");
    }
    std::vector<std::uint32_t> corners;
    for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
      // Checked before adding, so a polygon of exactly kMaxPolygonVertices corners is accepted.
      if (corners.size() >= kMaxPolygonVertices) {
        fail("a polygon of more than " + std::to_string(kMaxPolygonVertices) + " vertices");
      }
      corners.push_back(vertexIndex(word));
    }
    if (corners.size() < 3) {
      fail("a polygon needs at least 3 vertices, found " + std::to_string(corners.size()));
    }
    Group &group = current();
    Polygon &polygon = group.mesh.polygons.emplace_back();
    // A polygon takes the material in force when its line is read; none, or a nameless one, gives
    // kDefaultSurface.
    polygon.surface = material_.empty() ? kDefaultSurface : material_;
    for (std::uint32_t corner : corners) polygon.vertices.push_back(pointIn(group, corner));
    ++polygons_;
  }

  std::uint32_t pointIn(Group &group, std::uint32_t vertex) {
    // emplace leaves an existing entry alone, so at->second is the vertex's earlier point; the
    // proposed value, the next free index, is kept only when the entry is new.
    auto [at, added] =
        group.pointOf.emplace(vertex, static_cast<std::uint32_t>(group.mesh.points.size()));
    if (added) group.mesh.points.push_back(vertices_[vertex]);
    return at->second;
  }

  void selectGroup(std::string name) {
    auto found = groupIndex_.find(name);
    // A group named again is continued: later faces join its mesh and points.
    if (found != groupIndex_.end()) {
      current_ = found->second;
      return;
    }
    if (groups_.size() >= kMaxObjGroups) {
      fail("more than " + std::to_string(kMaxObjGroups) + " groups");
    }
    groupIndex_[name] = groups_.size();
    current_ = groups_.size();
    groups_.push_back({std::move(name), {}, {}});
  }

  Group &current() {
    // Faces before any 'o' or 'g' go to a group with an empty name, the same group a bare 'g'
    // selects.
    if (groups_.empty()) selectGroup("");
    return groups_[current_];
  }

  ObjModel finish() {
    ObjModel model;
    for (Group &group : groups_) {
      // Groups that got no polygons, such as one named by a 'g' with no faces after it, are
      // dropped; the rest keep their order of first appearance.
      if (!group.mesh.polygons.empty()) {
        model.groups.push_back({std::move(group.name), std::move(group.mesh)});
      }
    }
    model.warnings = std::move(warnings_);
    // One warning covers all that was left out, worded by whether any polygon remains.
    if (std::string leftOut = leftOutSummary(); !leftOut.empty()) {
      model.warnings.push_back(source_ + ": left out " + leftOut +
                               (polygons_ == 0 ? "; no polygons remain, nothing of it renders"
                                               : "; only its polygons are imported"));
    } else if (polygons_ == 0) {
      model.warnings.push_back(source_ + ": holds no polygons; nothing of it renders");
    }
    return model;
  }

  std::string leftOutSummary() const {
    std::string summary;
    const auto add = [&](LeftOut kind, const char *singular, const char *plural) {
      const size_t count = leftOut_[static_cast<size_t>(kind)];
      if (count == 0) return;
      if (!summary.empty()) summary += ", ";
      summary += std::to_string(count) + " " + (count == 1 ? singular : plural);
    };
    add(LeftOut::Points, "point statement ('p')", "point statements ('p')");
    add(LeftOut::Lines, "line statement ('l')", "line statements ('l')");
    add(LeftOut::Other, "unsupported statement", "unsupported statements");
    // The kept names can only follow the unsupported count: with 2 'p' lines and 3 lines of two
    // unknown keywords the text reads "2 point statements ('p'), 3 unsupported statements ('foo',
    // 'bar')".
    for (size_t i = 0; i < unsupported_.size(); ++i) {
      summary += (i == 0 ? " ('" : ", '") + unsupported_[i] + "'";
    }
    if (!unsupported_.empty()) summary += ")";
    return summary;
  }

  // Views the caller's text or decoded_, which must outlive it.
  std::string_view text_;
  std::string source_;
  size_t line_ = 0;
  std::vector<Vec3f> vertices_;
  std::vector<Group> groups_;
  std::map<std::string, size_t> groupIndex_;
  size_t current_ = 0;
  size_t polygons_ = 0;
  std::string material_;
  std::string decoded_;  // the text of a UTF-16 file, as UTF-8
  std::vector<std::string> warnings_;
  std::array<size_t, 3> leftOut_{};
  std::vector<std::string> unsupported_;  // the first few unsupported keywords
};

}  // namespace

// Group names are unique, since selectGroup continues a group named again, so the first match is
// the only one.
const ObjGroup *ObjModel::find(std::string_view name) const {
  for (const ObjGroup &group : groups) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

ObjModel readObj(std::string_view text, const std::string &sourceName) {
  return ObjParser(text, sourceName).parse();
}

ObjModel loadObj(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot open the file");
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure; the size is checked before the buffer is allocated.
  const std::streamoff size = in.tellg();
  if (size < 0) throw SceneError(path + ": cannot read the file");
  if (static_cast<unsigned long long>(size) > kMaxObjBytes) {
    throw SceneError(path + ": the file is larger than " + std::to_string(kMaxObjBytes >> 20) +
                     " MiB");
  }
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), size)) throw SceneError(path + ": cannot read the file");
  return readObj(text, path);
}

}  // namespace host::scene
