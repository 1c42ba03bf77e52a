#include "host/scene/obj_reader.h"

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
  rest = trim(rest);
  size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

class ObjParser {
 public:
  ObjParser(std::string_view text, const std::string &sourceName)
      : text_(text), source_(sourceName) {}

  ObjModel parse() {
    if (text_.size() > kMaxObjBytes) {
      throw SceneError(source_ + ": the file is larger than " + std::to_string(kMaxObjBytes >> 20) +
                       " MiB");
    }
    size_t start = 0;
    while (start < text_.size()) {
      size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      ++line_;
      parseLine(text_.substr(start, end - start));
      start = end + 1;
    }
    return finish();
  }

 private:
  struct Group {
    std::string name;
    Mesh mesh;
    std::unordered_map<std::uint32_t, std::uint32_t> pointOf;  // file vertex -> group point
  };

  [[noreturn]] void fail(const std::string &what) const {
    throw SceneError(source_ + ":" + std::to_string(line_) + ": " + what);
  }

  void parseLine(std::string_view line) {
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string_view rest = line;
    const std::string_view keyword = nextWord(rest);
    if (keyword == "v") {
      addVertex(rest);
    } else if (keyword == "f") {
      addFace(rest);
    } else if (keyword == "o" || keyword == "g") {
      selectGroup(std::string(trim(rest)));
    } else if (keyword == "usemtl") {
      material_ = std::string(trim(rest));
      if (material_.empty()) fail("expected a material name after 'usemtl'");
    }
  }

  double number(std::string_view word, const char *what) const {
    double value = 0.0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
        !std::isfinite(value)) {
      fail(std::string("expected ") + what + ", found '" + std::string(word) + "'");
    }
    return value;
  }

  void addVertex(std::string_view rest) {
    if (vertices_.size() >= kMaxObjPoints) {
      fail("more than " + std::to_string(kMaxObjPoints) + " vertices");
    }
    Vec3f p{};
    for (float &c : p) c = static_cast<float>(number(nextWord(rest), "a vertex coordinate"));
    vertices_.push_back(p);  // a fourth (w) coordinate is passed over
  }

  // "f 1 2 3", "f 1/1 2/2 3/3", "f 1//1 ...": the first number of each is
  // the vertex; negative numbers count back from the last vertex.
  std::uint32_t vertexIndex(std::string_view word) const {
    const std::string_view first = word.substr(0, word.find('/'));
    long long index = 0;
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), index);
    if (first.empty() || error != std::errc() || end != first.data() + first.size()) {
      fail("expected a vertex number, found '" + std::string(word) + "'");
    }
    const auto count = static_cast<long long>(vertices_.size());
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
    polygon.surface = material_.empty() ? kDefaultSurface : material_;
    for (std::uint32_t corner : corners) polygon.vertices.push_back(pointIn(group, corner));
    ++polygons_;
  }

  std::uint32_t pointIn(Group &group, std::uint32_t vertex) {
    auto [at, added] =
        group.pointOf.emplace(vertex, static_cast<std::uint32_t>(group.mesh.points.size()));
    if (added) group.mesh.points.push_back(vertices_[vertex]);
    return at->second;
  }

  void selectGroup(std::string name) {
    auto found = groupIndex_.find(name);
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
    if (groups_.empty()) selectGroup("");
    return groups_[current_];
  }

  ObjModel finish() {
    ObjModel model;
    for (Group &group : groups_) {
      if (!group.mesh.polygons.empty()) {
        model.groups.push_back({std::move(group.name), std::move(group.mesh)});
      }
    }
    return model;
  }

  std::string_view text_;
  std::string source_;
  size_t line_ = 0;
  std::vector<Vec3f> vertices_;
  std::vector<Group> groups_;
  std::map<std::string, size_t> groupIndex_;
  size_t current_ = 0;
  size_t polygons_ = 0;
  std::string material_;
};

}  // namespace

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
