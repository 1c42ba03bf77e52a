// The scene the host works on: items and their hierarchy, object files with
// their meshes and surfaces, the scene's masters, channels and parameters.
#ifndef HOST_SCENE_SCENE_H
#define HOST_SCENE_SCENE_H

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <lwsdk/types.h>

#include "host/blocks/encoding.h"
#include "host/scene/channels.h"
#include "host/scene/id_index.h"
#include "host/scene/item.h"
#include "host/scene/object_file.h"
#include "host/scene/parameters.h"
#include "host/scene/server_slot.h"
#include "host/scene/surface.h"

namespace host::scene {

// Bounds a scene file cannot exceed (each is far beyond a real scene): the
// reader refuses more rather than exhausting memory.
inline constexpr size_t kMaxItems = 1u << 16;
inline constexpr size_t kMaxObjectFiles = 1u << 16;
inline constexpr size_t kMaxSurfacesPerObjectFile = 1u << 12;

// One pair of a renumbering: the id an item had and the id it has now.
using IdChange = std::pair<LWItemID, LWItemID>;

// Changed on the main thread only; render threads read it while it does not
// change. Items keep the order they were added in ("scene order"). Objects
// the scene hands out by pointer or reference stay where they are until they
// are removed or the scene is destroyed; the scene itself does not move.
class Scene {
 public:
  Scene();
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;
  ~Scene();

  // Items ---------------------------------------------------------------
  // A new item with the next free id, at the end of the scene order. Throws
  // std::invalid_argument for a `parent` that is no item of this scene, and
  // std::length_error past kMaxItems.
  Item &addItem(ItemType type, std::string name, LWItemID parent = LWITEM_NULL);
  // An object item loading `objectFile`, which must be one of the scene's
  // (std::invalid_argument otherwise); also sets its reference name.
  Item &addObject(std::string name, const std::string &objectFile, LWItemID parent = LWITEM_NULL);
  Item &addNull(std::string name, LWItemID parent = LWITEM_NULL);
  // Makes the object item load `objectFile` (one of the scene's, else
  // std::invalid_argument) and gives it its reference name.
  void setObjectFile(Item &item, const std::string &objectFile);

  // Null for an unknown id (LWITEM_NULL included).
  Item *item(LWItemID id) const;
  const std::vector<std::unique_ptr<Item>> &items() const { return items_; }

  // Walks in scene order; LWITEM_NULL when there is no such item.
  LWItemID firstItem(ItemType type) const;
  LWItemID nextItem(LWItemID id) const;  // same type
  LWItemID firstChild(LWItemID parent) const;
  LWItemID nextChild(LWItemID parent, LWItemID child) const;

  // The object items that load a file (nulls left out), in scene order: the
  // scene's "objects". Kept as files are set (setObjectFile), so that the
  // services that index objects answer at once, as the application's do.
  const std::vector<const Item *> &objectItems() const { return objectItems_; }

  // Makes `child`'s parent `parent` (LWITEM_NULL: top level). Throws
  // std::invalid_argument for unknown ids or when `parent` is `child` or
  // below it.
  void setParent(LWItemID child, LWItemID parent);

  // Removes an item as the application deletes one: its children move to
  // the top level, keeping their own placement; every later item of its
  // type (scene order) gets a new id never used in this scene, as the
  // application's ids follow each item's place among those of its type.
  // Returns the pairs (the removed item's id, LWITEM_NULL) first, then (old,
  // new) in scene order. Throws std::invalid_argument for an unknown id.
  std::vector<IdChange> removeItem(LWItemID id);

  // Hands every item a new id never used in this scene and returns the
  // (old, new) pairs in scene order. Parents follow. The application does
  // this when items are added or removed; handlers hear of it through their
  // change-id callback.
  std::vector<IdChange> renumber();

  // Object files and surfaces ---------------------------------------------
  // Throws std::invalid_argument when a file of that name exists, and
  // std::length_error past kMaxObjectFiles.
  ObjectFile &addObjectFile(std::string fileName);
  ObjectFile *objectFile(std::string_view fileName) const;
  // The surface after `surface` in the order of surfaces(); null after the
  // last (or for a surface of no file of this scene).
  Surface *surfaceAfter(const Surface &surface) const;
  const std::vector<std::unique_ptr<ObjectFile>> &objectFiles() const { return objectFiles_; }

  // A new surface of the object file (which must be the scene's). Throws
  // std::invalid_argument when the file already has a surface of that name,
  // std::length_error past kMaxSurfacesPerObjectFile.
  Surface &addSurface(ObjectFile &file, std::string name);
  // Gives every surface name the file's polygons use a surface, with the
  // default channels where it has none yet.
  void addMissingSurfaces(ObjectFile &file);
  Surface *surface(Handle handle) const;
  // Gives the surface a new name, and the polygons and shapes of its file
  // that named the old one the new one. Throws std::invalid_argument when
  // the file has a surface of that name, or loads polygons from an OBJ
  // file, which the host cannot rewrite.
  void renameSurface(Surface &surface, std::string name);
  // Every surface, file by file in the order the files were added.
  std::vector<Surface *> surfaces() const;

  // The scene's own servers: its masters ("MasterHandler"), in order.
  std::vector<ServerSlot> &masters() { return masters_; }
  const std::vector<ServerSlot> &masters() const { return masters_; }

  Channels &channels() { return channels_; }
  const Channels &channels() const { return channels_; }
  Parameters &parameters() { return parameters_; }
  const Parameters &parameters() const { return parameters_; }

  // The file the scene was loaded from or saved to; empty for a new scene.
  const std::string &path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }
  // The encoding the scene was read in; text for a scene made in memory.
  blocks::Encoding encoding() const { return encoding_; }
  void setEncoding(blocks::Encoding encoding) { encoding_ = encoding; }

  // What loading the scene passed over that the user should hear about, each
  // "FILE[:LINE]: what"; the scene loaded and renders without it.
  const std::vector<std::string> &loadWarnings() const { return loadWarnings_; }
  void addLoadWarning(std::string warning) { loadWarnings_.push_back(std::move(warning)); }

 private:
  size_t positionOf(LWItemID id) const;
  void addChild(LWItemID parent, LWItemID child);
  void removeChild(LWItemID parent, LWItemID child);
  bool isBelow(LWItemID item, LWItemID ancestor) const;
  void reindex();

  std::vector<std::unique_ptr<Item>> items_;
  IdIndex itemIndex_;  // id -> position in items_
  std::vector<const Item *> objectItems_;
  // parent -> its children in scene order, and each child's place there:
  // the application walks a hierarchy without going over the whole scene.
  std::unordered_map<LWItemID, std::vector<LWItemID>> children_;
  IdIndex childIndex_;
  LWItemID nextId_ = 1;
  std::vector<std::unique_ptr<ObjectFile>> objectFiles_;
  struct FileEntry {
    size_t position;   // in objectFiles_
    size_t loads = 0;  // items that load the file, for the next one's reference name
  };
  std::unordered_map<std::string, FileEntry> fileIndex_;  // by file name
  std::unordered_map<Handle, Surface *> surfaceIndex_;
  // Every surface in the order surfaces() gives, kept as surfaces are added:
  // gathering them file by file touches every object file of a large scene
  // again each time the surfaces are walked.
  std::vector<Surface *> surfaceOrder_;
  std::vector<ServerSlot> masters_;
  Channels channels_;
  Parameters parameters_;
  std::string path_;
  blocks::Encoding encoding_ = blocks::Encoding::Text;
  std::vector<std::string> loadWarnings_;
};

}  // namespace host::scene

#endif
