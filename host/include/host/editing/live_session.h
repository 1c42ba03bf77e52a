// A live session on the current scene, played as the application plays an
// artist's work between previews: items added, deleted, renamed and
// reparented, objects cloned, surfaces renamed, shaders attached, the master
// added or removed, nodes added, copied, pasted and linked, panels opened on
// nodes that live in the scene's graphs, frames rendered and explained, the
// scene saved and loaded again. Each action reaches the module through the
// callbacks the application sends, in its order (docs/sessions.md).
#ifndef HOST_EDITING_LIVE_SESSION_H
#define HOST_EDITING_LIVE_SESSION_H

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <lwsdk/types.h>

#include "host/editing/node_clipboard.h"
#include "host/editing/script_words.h"
#include "host/nodes/editor.h"
#include "host/panels/xpanel.h"
#include "host/scene/scene.h"
#include "host/shading/record_layout.h"

namespace host::editing {

// Files a session writes, kept until it ends: a session that stops on a
// mistake writes none of them.
class PendingFiles {
 public:
  // Keeps `bytes` for `path`, replacing what an earlier action kept there.
  void put(const std::string &path, std::string bytes);
  const std::string *find(const std::string &path) const;
  const std::vector<std::pair<std::string, std::string>> &all() const { return files_; }
  // "a.png, b.scene".
  std::string names() const;

 private:
  std::vector<std::pair<std::string, std::string>> files_;
};

class LiveSession {
 public:
  struct Settings {
    int width = 320, height = 240;  // of the frames rendered
    int threads = 0;                // render threads; 0: one per processor
    // Where the files the script names with relative paths go; empty: the
    // working folder.
    std::string folder{};
  };
  // Acts on the open panel for the scripted user's verbs (set, click, pick,
  // alert); throws std::logic_error for a mistake.
  using PanelActor = std::function<void(panels::XPanel *panel, const std::string &verb,
                                        const std::string &argument)>;

  // The module is loaded and the scene current, its instances made. What the
  // session does is reported on `out`.
  LiveSession(Settings settings, std::ostream &out, PanelActor actor);
  ~LiveSession();
  LiveSession(const LiveSession &) = delete;
  LiveSession &operator=(const LiveSession &) = delete;

  // The session's own verbs ("frame", "render", ... "reload").
  static const std::vector<std::string> &verbs();
  // Checks an action of those verbs as far as it can be known before
  // anything runs: its words, the folder of a file it writes (relative paths
  // taken from `folder`). Throws std::invalid_argument.
  static void check(const std::string &verb, const std::string &argument,
                    const std::string &folder = {});
  // `path` as the session writes it: below `folder` when relative.
  static std::string resolve(const std::string &path, const std::string &folder);

  // One action: a verb of the session's own, or else the scripted user's,
  // through the actor. Throws std::invalid_argument for a name the scene
  // lacks or an edit the application refuses, nodes::GraphError for a
  // graph's refusal, panels::ServerPanelError for a panel that cannot open;
  // the scene then stays as the failed action found it.
  void perform(const std::string &verb, const std::string &argument);

  const PendingFiles &files() const { return files_; }
  int frame() const { return frame_; }
  // The panel open now; null when none.
  panels::XPanel *panel() const { return panel_; }

 private:
  scene::Scene &scene();
  shading::RecordLayout layout() const;

  scene::Item &requireItem(const std::string &name);
  void checkFreeName(const std::string &name);
  void addItem(Words &words);
  std::string newObjectFile(const std::string &name, const std::string &shape);
  void deleteItem(const std::string &name);
  void renameItem(const std::string &name, const std::string &newName);
  void reparent(Words &words);
  void clone(const std::string &name, const std::optional<std::string> &given);

  scene::Surface &requireSurface(Words &words);
  scene::Surface &requireSurface(const std::string &fileName, const std::string &name);
  void command(const std::string &line);
  void shader(Words &words);
  std::vector<scene::ServerSlot>::iterator findMaster();
  void addMaster();
  void removeMaster();

  nodes::NodeEditor &requireGraph(const GraphRef &graph);
  const nodes::Node &requireNode(nodes::NodeEditor &editor, const std::string &name);
  void node(Words &words);
  void link(Words &words, bool connect);

  void openPanel(Words &words);
  void closePanel();
  void forgetNodePanel(const nodes::Node &node);

  // A file the script names, below the session's folder when relative.
  std::optional<std::string> file(const std::optional<std::string> &given) const;
  void render(const std::optional<std::string> &file);
  void explain(const std::optional<std::string> &file);
  void save(const std::string &path, const std::string &encoding);
  void reload();

  Settings settings_;
  std::ostream &out_;
  PanelActor actor_;
  int frame_ = 0;
  PendingFiles files_;
  NodeClipboard clipboard_;
  panels::XPanel *panel_ = nullptr;
  const nodes::Node *panelNode_ = nullptr;
  bool panelIsMaster_ = false;
  // The host owns a node's panel for the node's life (the module hands the
  // same one back when it opens again).
  std::map<const nodes::Node *, LWXPanelID> nodePanels_;
};

}  // namespace host::editing

#endif
