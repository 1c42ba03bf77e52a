#include "host/explain/report_writer.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace host::explain {
namespace {

std::string number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string numbers(const std::vector<double> &values, const char *separator = " ") {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += separator;
    text += number(values[i]);
  }
  return text;
}

std::string quote(const std::string &text) {
  return '"' + text + '"';
}

// ---- JSON ----

std::string json(const std::string &text) {
  std::string out = "\"";
  for (const char c : text) {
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

std::string jsonOrNull(const std::string &text) {
  return text.empty() ? "null" : json(text);
}

// Writes "[ item, item ]" with one item per line, indented.
template <class T, class Write>
void jsonList(std::ostream &out, const std::vector<T> &items, const std::string &indent,
              Write write) {
  if (items.empty()) {
    out << "[]";
    return;
  }
  out << "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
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
  if (!report.graph.empty()) {
    out << "Global graph " << quote(report.graph) << ": root inputs ";
    for (std::size_t i = 0; i < report.rootInputs.size(); ++i) {
      out << (i ? ", " : "") << report.rootInputs[i];
    }
    out << (report.rootInputs.empty() ? "none connected\n" : "\n");
  }
  for (const ObjectReport &object : report.objects) {
    out << "\nObject " << quote(object.name) << " (" << object.file << ")\n";
    for (const SurfaceReport &surface : object.surfaces) {
      out << "  Surface " << quote(surface.surface) << ": ";
      if (!surface.reached) {
        out << "not reached: " << surface.why << "\n";
      } else {
        out << "reached, sets ";
        for (std::size_t i = 0; i < surface.changes.size(); ++i) {
          const Change &change = surface.changes[i];
          out << (i ? "; " : "") << change.input << " " << numbers(change.before) << " -> "
              << numbers(change.after) << (change.changed ? "" : " (unchanged)");
        }
        out << "\n";
      }
      for (const Verdict &verdict : surface.verdicts) {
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
  out << "  \"format\": \"tessaline-explain 1\",\n";
  out << "  \"scene\": " << json(report.scene) << ",\n";
  out << "  \"frame\": " << report.frame << ",\n";
  out << "  \"master\": {\"present\": " << json(report.master)
      << ", \"enabled\": " << json(report.masterEnabled)
      << ", \"globalShadingEnabled\": " << json(report.shadingEnabled) << "},\n";
  out << "  \"graph\": " << jsonOrNull(report.graph) << ",\n";
  out << "  \"rootInputs\": [";
  for (std::size_t i = 0; i < report.rootInputs.size(); ++i) {
    out << (i ? ", " : "") << json(report.rootInputs[i]);
  }
  out << "],\n  \"objects\": ";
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
            << ", \"reason\": " << json(verdict.reason) << "}";
      });
      out << "}";
    });
    out << ",\n     \"comments\": ";
    jsonList(out, object.comments, "     ", [&](const CommentValue &comment) {
      out << "{\"node\": " << json(comment.node) << ", \"name\": " << json(comment.name)
          << ", \"value\": " << json(comment.value) << ", \"source\": " << json(comment.source)
          << "}";
    });
    out << "}";
  });
  out << ",\n  \"lightGroups\": ";
  jsonList(out, report.lightGroups, "  ", [&](const LightGroupReport &group) {
    out << "{\"node\": " << jsonOrNull(group.node) << ", \"server\": " << json(group.server)
        << ", \"filter\": " << json(group.filter) << ", \"note\": " << jsonOrNull(group.note)
        << ",\n     \"lights\": ";
    jsonList(out, group.lights, "     ", [&](const LightDecision &light) {
      out << "{\"light\": " << json(light.light) << ", \"admitted\": " << json(light.admitted)
          << ", \"reason\": " << json(light.reason) << "}";
    });
    out << "}";
  });
  out << "\n}\n";
}

}  // namespace host::explain
