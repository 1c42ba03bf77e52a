/*
 * Adds or removes the veskTessaline shader on each surface of every object that has points, by
 * running the host's surface commands one surface at a time. Each surface is first checked: its
 * name must be able to sit inside a quoted argument, and each command line that carries it must
 * fit the runner's buffer. Surfaces that fail the check, and those the host will not select, are
 * gathered and named in warnings. Hosts before major version 10 ask for confirmation first, and a
 * summary follows when at least one surface changed.
 */
#include "override/scene_editing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plexa/command.h"
#include "plexa/host_words.h"
#include "plexa/item_info.h"
#include "plexa/message.h"
#include "plexa/scene_wrappers.h"

namespace tessaline {

namespace {
constexpr const char *kQuestionTitle = "tessaline: Add/Remove Shader";
constexpr const char *kQuestionLine = "Would you like to continue adding/removing the shader?";
// Shown only before major version 10; cancelling leaves every surface as it was.
const char kWarningText[] =
    "\x03(j:1)*** WARNING ***\n"
    "This function will crash Layout if surfaces have more than one shader applied!\n"
    "This issue has been fixed in LightWave 3D 9.6.1";

// Whether the runner's line, "Name " then the arguments, fits its buffer
// with the terminator.
bool fitsCommand(const char *name, const char *format, const std::string &a,
                 const std::string &b = {}) {
  // With a null buffer and size zero, snprintf only counts the characters the format would
  // produce. A negative count is an encoding error and counts as not fitting. The status format
  // uses only its first argument, so b goes unused there.
  const int length = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  // For Surf_SetSurf with surface Skin and object a.lwo, the arguments are the 6-character quoted
  // name, a space and the 7-character quoted file, 14 characters in all. With the 12-character
  // name and its space that makes 27, which must stay below kCommandBufferSize.
  return length >= 0 && std::strlen(name) + 1 + std::size_t(length) < plexa::kCommandBufferSize;
}

// Both names are checked, and so are both lines that carry them; the shader add and remove lines
// take no name.
bool editable(const std::string &surface, const std::string &object, bool add) {
  if (!isCommandSafe(surface) || !isCommandSafe(object)) return false;
  const char *status = add ? "Applying veskTessaline to %s" : "Removing veskTessaline from %s";
  return fitsCommand("StatusMsg", status, surface) &&
         fitsCommand("Surf_SetSurf", "\"%s\" \"%s\"", surface, object);
}

// False when the host could not select the surface: the shader commands
// would then edit whichever surface was selected before.
bool editSurface(const std::string &surface, const std::string &object, bool add) {
  if (add) {
    plexa::runCommand("StatusMsg", "Applying veskTessaline to %s", surface.c_str());
  } else {
    plexa::runCommand("StatusMsg", "Removing veskTessaline from %s", surface.c_str());
  }
  // A nonzero result from the runner counts as a failed selection, and the shader commands for
  // that surface are then skipped.
  if (plexa::runCommand("Surf_SetSurf", "\"%s\" \"%s\"", surface.c_str(), object.c_str()) != 0) {
    return false;
  }
  // The remove runs on both paths, so an add on a surface that already has the shader ends with
  // one copy of it, not two.
  plexa::runCommand("Surf_RemShader veskTessaline");
  if (add) plexa::runCommand("Surf_AddShader veskTessaline");
  return true;
}

void showSummary(bool add, int count) {
  char line[128];
  std::snprintf(line, sizeof line, "%s tessaline %s%d surfaces.", add ? "Applied" : "Removed",
                add ? "to " : "from ", count);
  plexa::LWMessage().info(line, "Please save all objects to make the changes permanent");
}

void warnSkipped(const char *why, const std::vector<std::string> &skipped) {
  if (skipped.empty()) return;
  std::string names;
  for (const std::string &name : skipped) {
    if (!names.empty()) names += ", ";
    // Control characters print as '?', so a name that holds one cannot break the warning text.
    for (char c : name) names += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  }
  plexa::LWMessage().warning(why, names.c_str());
}
}  // namespace

bool isCommandSafe(const std::string &name) {
  for (char c : name) {
    // Control characters include NUL, which would end the line early.
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  // A parser may read a final backslash as escaping the closing quote.
  return name.empty() || name.back() != '\\';
}

void editSceneShaders(bool add) {
  plexa::LWSurface surfaces;
  plexa::ItemInfo items;
  LWSurfaceFuncs *surf = surfaces.globalPtr();
  LWItemInfo *info = items.globalPtr();
  // Without either global there is nothing to walk, and the question is never asked.
  if (!surf || !info) return;
  LWItemID object = info->first(LWI_OBJECT);

  if (plexa::hostVersion().major < 10 &&
      plexa::LWMessage().okCancel(kQuestionTitle, kWarningText, kQuestionLine) == 0) {
    return;
  }

  int count = 0;
  std::vector<std::string> skipped, unselectable;
  for (; object; object = info->next(object)) {
    plexa::ObjectInfo objects;
    LWObjectInfo *objectInfo = objects.globalPtr();
    // A missing object info global skips every object, not just this one.
    if (!objectInfo || objectInfo->numPoints(object) < 1) continue;
    const char *file = objectInfo->filename(object);
    const std::string fileName = file ? file : "";
    // Copied at once: the host reuses the array at the next call.
    std::vector<LWSurfaceID> found;
    for (LWSurfaceID *s = surf->byObject(fileName.c_str()); s && *s; ++s) found.push_back(*s);
    for (LWSurfaceID surface : found) {
      const char *name = surf->name(surface);
      // A null name becomes empty; it passes isCommandSafe and still has to pass the length check.
      const std::string surfaceName = name ? name : "";
      if (!editable(surfaceName, fileName, add)) {
        skipped.push_back(surfaceName);
        continue;
      }
      if (!editSurface(surfaceName, fileName, add)) {
        unselectable.push_back(surfaceName);
        continue;
      }
      ++count;
    }
  }
  warnSkipped(
      "tessaline: surfaces skipped because their names cannot be passed to a command safely:",
      skipped);
  warnSkipped("tessaline: surfaces skipped because the host could not select them:", unselectable);
  // No summary appears when nothing changed, including when every surface was skipped.
  if (count > 0) showSummary(add, count);
}

}  // namespace tessaline
