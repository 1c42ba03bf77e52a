/*
 * Checks that saving servers read back what they write. Each master, shader and node server
 * offered by the loaded modules is wrapped as a SavingServer whose factory makes a fresh
 * SavingInstance. checkRoundTrip loads the given data into one instance and saves it; it then
 * loads that save into a second instance, saves again and compares the two saves. firstDifference
 * walks both block trees item by item and reports the first place they part, naming the block path
 * and describing both items. Data the server cannot handle on the first pass yields no report;
 * only failures on its own save count.
 */
#include "host/shading/round_trip.h"

#include <algorithm>
#include <sstream>
#include <type_traits>
#include <variant>

#include <lwsdk/handler.h>

#include "block_io.h"
#include "host/identity.h"
#include "host/loaded_modules.h"
#include "host/nodes/module_node.h"
#include "host/shading/master_instance.h"
#include "host/shading/record_layout.h"
#include "host/shading/shader_instance.h"

namespace host::shading {
namespace {

// A master or a shader: the host hands them their data itself.
class HandlerInstance final : public SavingInstance {
 public:
  explicit HandlerInstance(std::unique_ptr<ServerInstance> instance)
      : instance_(std::move(instance)) {}
  std::string load(const std::vector<blocks::Block> &data,
                   std::vector<std::string> *problems) override {
    return instance_->load(data, problems);
  }
  std::string save(std::vector<blocks::Block> &data) override { return instance_->save(data); }

 private:
  std::unique_ptr<ServerInstance> instance_;
};

// A node: its data is what the graph keeps in the node's "Data" block.
class NodeInstance final : public SavingInstance {
 public:
  NodeInstance(nodes::NodeEditor &editor, const std::string &server)
      : node_(nodes::ModuleNode::create(editor, server, server)) {}
  std::string load(const std::vector<blocks::Block> &data,
                   std::vector<std::string> *problems) override {
    // The node reads its data through an LWLoadState that readBlocks supplies over `data`; the
    // label built from the node's type name goes along with it.
    return readBlocks(
        data, "NodeHandler " + node_->typeName(),
        [&](const LWLoadState &state) { return node_->load(state); }, problems);
  }
  std::string save(std::vector<blocks::Block> &data) override {
    return writeBlocks(data, [&](const LWSaveState &state) { return node_->save(state); });
  }

 private:
  std::unique_ptr<nodes::ModuleNode> node_;
};

std::string describe(const blocks::Value &value) {
  std::ostringstream out;
  std::visit(
      [&](const auto &v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          out << '"' << v << '"';
        } else if constexpr (std::is_same_v<T, uint8_t>) {
          out << static_cast<unsigned>(v);
        } else {
          out << v;
        }
      },
      value);
  // The type name is appended so that values printing alike, such as 1 as an int and 1 as a byte,
  // still read differently in the message.
  return out.str() + " (" + blocks::typeName(blocks::typeOf(value)) + ")";
}

std::string describe(const blocks::Item *item) {
  // A null item means one side ran out of items.
  if (!item) return "nothing";
  if (!item->isBlock()) return describe(item->value());
  const blocks::Block &block = item->block();
  return "block " + block.token + " of " + std::to_string(block.items.size()) + " item(s)";
}

std::string pathOf(const std::string &parent, const blocks::Block &block) {
  return parent.empty() ? block.token : parent + "/" + block.token;
}

std::string itemsDifference(const std::string &path, const std::vector<blocks::Item> &first,
                            const std::vector<blocks::Item> &second);

std::string blockDifference(const std::string &parent, const blocks::Block &first,
                            const blocks::Block &second) {
  // A changed id or token ends the comparison at this block without looking inside either one.
  if (first.id != second.id || first.token != second.token) {
    return (parent.empty() ? std::string("top level") : parent) + ": block " + first.token +
           " became " + second.token;
  }
  return itemsDifference(pathOf(parent, first), first.items, second.items);
}

std::string itemsDifference(const std::string &path, const std::vector<blocks::Item> &first,
                            const std::vector<blocks::Item> &second) {
  // Walking to the longer length makes a missing trailing item count as a difference: with 3 items
  // first and 2 second, the report reads "item 3: first saved ..., then nothing".
  const std::size_t count = std::max(first.size(), second.size());
  for (std::size_t i = 0; i < count; ++i) {
    const blocks::Item *a = i < first.size() ? &first[i] : nullptr;
    const blocks::Item *b = i < second.size() ? &second[i] : nullptr;
    if (a && b && *a == *b) continue;
    // Two differing blocks are descended into, so the report names the innermost difference under
    // a path that pathOf builds as parent/token.
    if (a && b && a->isBlock() && b->isBlock())
      return blockDifference(path, a->block(), b->block());
    // Items are counted from 1 in messages.
    const std::string item = "item " + std::to_string(i + 1);
    return (path.empty() ? item : path + " " + item) + ": first saved " + describe(a) + ", then " +
           describe(b);
  }
  return {};
}

}  // namespace

std::string firstDifference(const std::vector<blocks::Block> &first,
                            const std::vector<blocks::Block> &second) {
  // The top-level blocks are turned into items so that the same item walk compares them, starting
  // from an empty path.
  std::vector<blocks::Item> a(first.begin(), first.end());
  std::vector<blocks::Item> b(second.begin(), second.end());
  return itemsDifference("", a, b);
}

std::vector<SavingServer> savingServers(const scene::Surface &surface, nodes::NodeEditor &editor) {
  std::vector<SavingServer> servers;
  const LoadedModules &modules = LoadedModules::instance();
  for (const std::string &name : modules.serverNames(LWMASTER_HCLASS)) {
    servers.push_back({std::string(LWMASTER_HCLASS) + " " + name, [name] {
                         return std::make_unique<HandlerInstance>(MasterInstance::create(name));
                       }});
  }
  // The shader version follows the host's current layout, the same way addShader computes it.
  const int version = shaderVersion(layoutFor(HostIdentity::instance()));
  for (const std::string &name : modules.serverNames(LWSHADER_HCLASS)) {
    // The surface and the editor are captured by reference, so they must outlive the returned
    // servers and every instance those servers make.
    servers.push_back({std::string(LWSHADER_HCLASS) + " " + name, [name, &surface, version] {
                         return std::make_unique<HandlerInstance>(
                             ShaderInstance::create(name, surface, version));
                       }});
  }
  for (const std::string &name : modules.serverNames(LWNODE_HCLASS)) {
    servers.push_back({std::string(LWNODE_HCLASS) + " " + name,
                       [name, &editor] { return std::make_unique<NodeInstance>(editor, name); }});
  }
  return servers;
}

std::string checkRoundTrip(const SavingServer &server, const std::vector<blocks::Block> &data) {
  std::vector<blocks::Block> first;
  {
    std::unique_ptr<SavingInstance> instance = server.make();
    // Data the server refuses, or cannot save once loaded, says nothing about its own round trip,
    // so no report is returned.
    if (!instance->load(data, nullptr).empty()) return {};
    if (!instance->save(first).empty()) return {};
  }
  std::vector<blocks::Block> second;
  std::unique_ptr<SavingInstance> instance = server.make();
  // Unlike the first load, this one collects problems, so any part of its own save that it passes
  // over counts as a failure; only the first such problem is reported.
  std::vector<std::string> problems;
  if (std::string error = instance->load(first, &problems); !error.empty()) {
    return server.name + ": refuses its own save: " + error;
  }
  if (!problems.empty()) {
    return server.name + ": passes over part of its own save: " + problems.front();
  }
  if (std::string error = instance->save(second); !error.empty()) {
    return server.name + ": cannot save what it loaded from its own save: " + error;
  }
  const std::string difference = firstDifference(first, second);
  if (difference.empty()) return {};
  return server.name + ": a second save differs from the first: " + difference;
}

}  // namespace host::shading
