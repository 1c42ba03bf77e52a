// The small fixed-size vectors of the scene model.
#ifndef HOST_SCENE_VEC_H
#define HOST_SCENE_VEC_H

#include <array>

namespace host::scene {

// Positions, directions, colours and angle triples in double precision.
using Vec3 = std::array<double, 3>;
// Mesh point positions, kept in single precision as the application keeps them.
using Vec3f = std::array<float, 3>;

}  // namespace host::scene

#endif
