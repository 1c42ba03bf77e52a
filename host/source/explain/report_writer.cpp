/*
 * Writes a Report either as plain text for reading or as JSON. Both walk the same order: scene and
 * master state, the global graph and its root inputs, then each object's surfaces with their
 * reach, changed inputs and selection verdicts, then the object's comment values, and finally the
 * light groups with each light's decision. writeJson uses a fixed key order. Strings pass through
 * json(), which escapes them and replaces malformed bytes, and empty optional strings become null.
 * Both writers use the same number() helper, which writes non-finite values as null.
 */
#include "host/explain/report_writer.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace host::explain {
namespace {

std::string number(double value) {
  // NaN and infinity have no JSON form, so they become "null". The text report shows the same
  // word.
  if (!std::isfinite(value)) return "null";
  char text[32];
  // "%.6g" keeps six significant digits, so 0.1234567 becomes "0.123457".
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The separator is " " for text lines and ", " for JSON arrays. An empty vector gives an empty
// string.
std::string numbers(const std::vector<double> &values, const char *separator = " ") {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += separator;
    text += number(values[i]);
  }
  return text;
}

// No escaping is done, so this is used only in the text report.
std::string quote(const std::string &text) {
  return '"' + text + '"';
}

// ---- JSON ----

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when
// the byte there does not begin one: a stray continuation byte, an
// over-long form, a surrogate, a code past U+10FFFF or a cut sequence.
std::size_t utf8Length(const std::string &text, std::size_t at) {
  // Reading bytes as unsigned char keeps bytes above 0x7F from comparing as negative numbers.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The second byte's range narrows for some lead bytes. E0 needs A0..BF and F0 needs 90..BF,
  // which reject over-long forms. ED needs 80..9F, which rejects surrogates. F4 needs 80..8F,
  // which stays at or below U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only begin over-long forms. Lead bytes 80..C1 and
  // F5..FF reach the final else and return 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text returns 0 before any byte past the end is read.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    // The third and fourth bytes only need to be ordinary continuation bytes, 80..BF.
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// A JSON string. Names come from scenes and may hold any bytes: each byte
// that is not part of well-formed UTF-8 is written as U+FFFD ("\ufffd"),
// so the report stays valid JSON (docs/explain.md).
std::string json(const std::string &text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const std::size_t length = utf8Length(text, i);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (length > 1) {
      // Well-formed multi-byte sequences are copied unchanged, because JSON allows raw UTF-8 in
      // strings.
      out.append(text, i, length);
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string json(bool value) {
  return value ? "true" : "false";
}

std::string json(const std::vector<double> &values) {
  return "[" + numbers(values, ", ") + "]";
}

// For the optional fields (graph, why, node, note), an empty string means absent and is written as
// null rather than "".
std::string jsonOrNull(const std::string &text) {
  return text.empty() ? "null" : json(text);
}

// Writes "[ item, item ]" with one item per line, indented.
template <class T, class Write>
void jsonList(std::ostream &out, const std::vector<T> &items, const std::string &indent,
              Write write) {
  // An empty list is written inline as "[]", with no line breaks.
  if (items.empty()) {
    out << "[]";
    return;
  }
  out << "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each item is indented two spaces past `indent`, and the closing bracket sits at `indent`.
    // Nested lists pass a deeper indent so their lines align under the item that holds them.
    out << indent << "  ";
    write(items[i]);
    out << (i + 1 < items.size() ? ",\n" : "\n");
  }
  out << indent << "]";
}

}  // namespace

void writeText(const Report &report, std::ostream &out) {
  out << "Scene " << report.scene << ", frame " << report.frame << "\n";
  if (!report.master) {
    out << "No veskTessaline master in the scene\n";
  } else {
    out << "Master veskTessaline: " << (report.masterEnabled ? "on" : "off")
        << ", Global Shading Enabled " << (report.shadingEnabled ? "on" : "off") << "\n";
  }
  // This line appears only when a master exists. Without a master, the missing-master line already
  // covers it.
  if (report.master && report.graph.empty()) out << "The scene has no global graph\n";
  if (!report.graph.empty()) {
    out << "Global graph " << quote(report.graph) << ": root inputs ";
    for (std::size_t i = 0; i < report.rootInputs.size(); ++i) {
      out << (i ? ", " : "") << report.rootInputs[i];
    }
    // Root input names are joined by ", ". When there are none, the line ends with "none
    // connected".
    out << (report.rootInputs.empty() ? "none connected\n" : "\n");
  }
  for (const ObjectReport &object : report.objects) {
    out << "\nObject " << quote(object.name) << " (" << object.file << ")\n";
    for (const SurfaceReport &surface : object.surfaces) {
      out << "  Surface " << quote(surface.surface) << ": ";
      // An unreached surface prints its why instead of changes. Its verdicts are still listed
      // below.
      if (!surface.reached) {
        out << "not reached: " << surface.why << "\n";
      } else {
        out << "reached, sets ";
        for (std::size_t i = 0; i < surface.changes.size(); ++i) {
          const Change &change = surface.changes[i];
          // Each change reads like "Color 1 0 0 -> 0 1 0". A change that kept its value adds
          // "(unchanged)".
          out << (i ? "; " : "") << change.input << " " << numbers(change.before) << " -> "
              << numbers(change.after) << (change.changed ? "" : " (unchanged)");
        }
        out << "\n";
      }
      for (const Verdict &verdict : surface.verdicts) {
        // Any server other than veskBoolLogic is labelled as a Filter.
        out << "    " << (verdict.server == "veskBoolLogic" ? "Boolean Logic " : "Filter ")
            << quote(verdict.node) << ": " << (verdict.selected ? "yes" : "no") << " - "
            << verdict.reason << "\n";
      }
    }
    for (const CommentValue &comment : object.comments) {
      out << "  Comment " << quote(comment.node) << " (" << comment.name
          << "): " << numbers(comment.value) << " - " << comment.source << "\n";
    }
  }
  for (const LightGroupReport &group : report.lightGroups) {
    out << "\n"
        << (group.node.empty() ? std::string("Global light group")
                               : "Light group " + quote(group.node) + " (" + group.server + ")")
        << ": " << group.filter << "\n";
    if (!group.note.empty()) out << "  " << group.note << "\n";
    for (const LightDecision &light : group.lights) {
      out << "  " << light.light << ": " << (light.admitted ? "admitted" : "excluded") << " - "
          << light.reason << "\n";
    }
  }
}

void writeJson(const Report &report, std::ostream &out) {
  out << "{\n";
  // Readers can check this fixed string to know which layout follows.
  out << "  \"format\": \"tessaline-explain 1\",\n";
  out << "  \"scene\": " << json(report.scene) << ",\n";
  out << "  \"frame\": " << report.frame << ",\n";
  out << "  \"master\": {\"present\": " << json(report.master)
      << ", \"enabled\": " << json(report.masterEnabled)
      << ", \"globalShadingEnabled\": " << json(report.shadingEnabled) << "},\n";
  out << "  \"graph\": " << jsonOrNull(report.graph) << ",\n";
  // Root inputs are written inline on one line rather than through jsonList.
  out << "  \"rootInputs\": [";
  for (std::size_t i = 0; i < report.rootInputs.size(); ++i) {
    out << (i ? ", " : "") << json(report.rootInputs[i]);
  }
  out << "],\n  \"objects\": ";
  // Lines are indented 2 spaces for objects, 5 for surfaces and comments, and 9 for changes and
  // verdicts. Each continuation line written inside an item uses the same depth.
  jsonList(out, report.objects, "  ", [&](const ObjectReport &object) {
    out << "{\"name\": " << json(object.name) << ", \"file\": " << json(object.file)
        << ",\n     \"surfaces\": ";
    jsonList(out, object.surfaces, "     ", [&](const SurfaceReport &surface) {
      out << "{\"surface\": " << json(surface.surface) << ", \"reached\": " << json(surface.reached)
          << ", \"why\": " << jsonOrNull(surface.why) << ",\n         \"changes\": ";
      jsonList(out, surface.changes, "         ", [&](const Change &change) {
        out << "{\"input\": " << json(change.input) << ", \"before\": " << json(change.before)
            << ", \"after\": " << json(change.after) << ", \"changed\": " << json(change.changed)
            << "}";
      });
      out << ",\n         \"verdicts\": ";
      jsonList(out, surface.verdicts, "         ", [&](const Verdict &verdict) {
        out << "{\"node\": " << json(verdict.node) << ", \"server\": " << json(verdict.server)
            << ", \"selected\": " << json(verdict.selected)
            << ", \"reason\": " << json(verdict.reason)
            << ", \"explained\": " << json(verdict.explained) << ", \"claims\": [";
        // Claims keep the order in which Reasoning recorded them.
        for (std::size_t i = 0; i < verdict.claims.size(); ++i) {
          out << (i ? ", " : "") << json(verdict.claims[i]);
        }
        out << "]}";
      });
      out << "}";
    });
    out << ",\n     \"comments\": ";
    jsonList(out, object.comments, "     ", [&](const CommentValue &comment) {
      out << "{\"node\": " << json(comment.node) << ", \"name\": " << json(comment.name)
          << ", \"value\": " << json(comment.value) << ", \"source\": " << json(comment.source)
          << ", \"explained\": " << json(comment.explained) << "}";
    });
    out << "}";
  });
  out << ",\n  \"lightGroups\": ";
  jsonList(out, report.lightGroups, "  ", [&](const LightGroupReport &group) {
    // The global group's empty node name becomes null.
    out << "{\"node\": " << jsonOrNull(group.node) << ", \"server\": " << json(group.server)
        << ", \"filter\": " << json(group.filter) << ", \"note\": " << jsonOrNull(group.note)
        << ",\n     \"lights\": ";
    jsonList(out, group.lights, "     ", [&](const LightDecision &light) {
      out << "{\"light\": " << json(light.light) << ", \"admitted\": " << json(light.admitted)
          << ", \"reason\": " << json(light.reason) << ", \"explained\": " << json(light.explained)
          << "}";
    });
    out << "}";
  });
  out << "\n}\n";
}

}  // namespace host::explain
