// Reads a scene file's blocks into a Scene.
#ifndef HOST_SOURCE_SCENE_SCENE_READER_H
#define HOST_SOURCE_SCENE_SCENE_READER_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "block_cursor.h"
#include "host/scene/obj_reader.h"
#include "host/scene/scene.h"
#include "host/scene/scene_file.h"

namespace host::scene {

class SceneReader {
 public:
  SceneReader(blocks::BlockReader &reader, const SceneReadOptions &options);
  // Throws SceneError at the first fault.
  std::unique_ptr<Scene> read();

 private:
  void readVersion();
  ServerSlot readServer(std::string className);
  void readServerBlock(ServerSlot &server, LWID id);
  void readChannelGroup(Handle parent);
  void readEnvelope(Handle group);

  void readObjectFile();
  void readShape(ObjectFile &file, LWID id);
  PlaneShape readPlane(const std::string &place);
  BoxShape readBox(const std::string &place);
  SphereShape readSphere(const std::string &place);
  ExplicitShape readExplicitMesh();
  void readObjShape(ObjectFile &file);
  void addShape(ObjectFile &file, const Shape &shape, const std::string &place, LWID id);
  void addLoadedShape(ObjectFile &file, const Shape &shape, const Mesh &mesh,
                      const std::string &place, LWID id);
  // Counts geometry against the scene's budget before it is built.
  void spend(size_t points, size_t polygons, const std::string &place, LWID id);
  void readWeightMap(ObjectFile &file);
  void readSurfaceSettings(Surface &surface);
  void readNodes(NodeEditorSlot &nodes);

  void readItem(LWID id, LWItemID parent);
  void readParent(LWItemID item, LWItemID nestedIn);
  bool readItemBlock(Item &item, LWID id);
  bool readObjectBlock(Item &item, LWID id);
  bool readLightBlock(Item &item, LWID id);
  bool readCameraBlock(Item &item, LWID id);
  void readImport(LWItemID parent);
  // Gives the items written with a Parent their parents, once every item is
  // read: the parent may come later in the file.
  void resolveParents();
  // The OBJ file at `path` (as written), read once per scene.
  const ObjModel &obj(const std::string &path, const std::string &place, LWID id);

  BlockCursor cursor_;
  const SceneReadOptions &options_;
  std::unique_ptr<Scene> scene_;
  std::map<std::string, ObjModel> objs_;  // by path as written
  size_t points_ = 0;
  size_t polygons_ = 0;
  struct ParentLink {
    LWItemID item;
    std::uint32_t number;  // the parent's place among the scene's items, from 1
    std::string place;
  };
  std::vector<ParentLink> parentLinks_;
};

}  // namespace host::scene

#endif
