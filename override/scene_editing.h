#ifndef TESSALINE_OVERRIDE_SCENE_EDITING_H
#define TESSALINE_OVERRIDE_SCENE_EDITING_H

// Adding and removing the global shader on every surface of the scene.

#include <string>

namespace tessaline {

// Attaches (add) or removes the global shader on every surface of every
// object of the scene, through the host's own surface commands. Surfaces
// whose names could change what a command line does are left alone and
// named in one warning.
void editSceneShaders(bool add);

// Whether a surface or object name can travel inside a quoted command
// argument: no double quote, no control character (NUL and line breaks
// among them) and no backslash at the end.
bool isCommandSafe(const std::string &name);

}  // namespace tessaline

#endif
