// The host commands a module issues to edit the current scene: the status
// line, surface selection, attaching and removing shaders, adding a master
// and opening its panel.
#ifndef HOST_SHADING_SCENE_COMMANDS_H
#define HOST_SHADING_SCENE_COMMANDS_H

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands.h"
#include "host/scene/handle.h"
#include "host/scene/surface.h"

namespace host::shading {

// Results of the commands besides 0 (ran). Each failure also leaves a line
// in SceneCommands::errors() saying what was wrong.
enum SceneCommandResult {
  kBadArguments = 1,  // missing, surplus or malformed arguments
  kNotFound = 2,      // no such surface, server or master
  kNoSurface = 3,     // a shader command without a selected surface
  kRefused = 4,       // the server could not be made, or has no panel
};

// The commands, as the application spells them (arguments are bare words or
// double-quoted texts without quotes inside, separated by blanks):
//   StatusMsg TEXT             shows the rest of the line as the status line
//   Surf_SetSurf "SURF" "OBJ"  selects surface SURF of object file OBJ; both
//                              quoted; "\" and "/" separate folders alike
//   Surf_AddShader NAME        attaches an instance of "ShaderHandler" NAME to
//                              the selected surface, after its other shaders
//   Surf_RemShader NAME        removes the first shader NAME from the selected
//                              surface; none attached is no error
//   ApplyServer CLASS NAME     adds a master (CLASS must be "MasterHandler")
//                              to the scene, with its instance
//   EditServer CLASS WHICH     opens the panel of the scene's CLASS server
//                              WHICH: an index from 1 among the servers of
//                              that class, or a name (the first so named)
// They act on the current scene (SceneServices) and its instances
// (SceneInstances). One per process; the log is thread-safe.
class SceneCommands {
 public:
  static SceneCommands &instance();
  // Defines the commands in `interpreter`. The host does this once.
  static void define(CommandInterpreter &interpreter);

  // What the commands did, oldest first.
  std::vector<std::string> statusLines() const;
  // "MasterHandler veskTessaline" for each panel opened.
  std::vector<std::string> openedPanels() const;
  // "Surf_SetSurf: no surface "X" in object file "Y"" for each failure.
  std::vector<std::string> errors() const;

  // The surface Surf_SetSurf selected last; null when none was, or when it
  // is not in the current scene any more.
  scene::Surface *selectedSurface() const;

  // Forgets the selection and empties the logs.
  void reset();

 private:
  SceneCommands() = default;

  int statusMsg(std::string_view args);
  int setSurface(std::string_view args);
  int addShader(std::string_view args);
  int removeShader(std::string_view args);
  int applyServer(std::string_view args);
  int editServer(std::string_view args);

  // Logs "command: why" and returns `result`.
  int fail(const char *command, int result, const std::string &why);
  void note(std::vector<std::string> &log, std::string text);

  mutable std::mutex mutex_;
  scene::Handle selected_ = 0;
  std::vector<std::string> status_, panels_, errors_;
};

}  // namespace host::shading

#endif
