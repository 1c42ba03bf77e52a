// The one error a scene, OBJ or other scene-side file reader reports.
#ifndef HOST_SCENE_SCENE_ERROR_H
#define HOST_SCENE_SCENE_ERROR_H

#include <stdexcept>
#include <string>

namespace host::scene {

// Its message names the file, the line (text) or offset (binary) and what
// was expected, e.g. "demo.scene:12: Position: expected 3 numbers, found the
// string \"up\"", and is meant to be shown to a user as it is.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host::scene

#endif
