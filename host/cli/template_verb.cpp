// template SERVER [--class CLASS] [--blocks]: what a new instance of a
// module's server saves, in the text form a scene holds it in, ready to paste
// and edit; or, with --blocks, one line per block of its data, for scripts
// that write the documentation of what a server saves.
#include <iostream>
#include <memory>

#include <host/blocks/text_writer.h>
#include <host/blocks/tree.h>
#include <host/blocks/vocabulary.h>
#include <host/host.h>
#include <host/shading/server_instance.h>
#include <host/shading/server_template.h>

#include "verbs.h"

namespace host::cli {
namespace {

struct TemplateOptions {
  std::string server;
  std::string className;
  bool blocks = false;
};

// "PATH<TAB>ID<TAB>TYPE<TAB>VALUES" for `block` and every block inside it, in
// saved order: the path joins the tokens from the data block down with " / ",
// TYPE is "blocks" for a block that holds blocks, "u32" or "f64 ×3" for
// values, empty for a block that holds nothing.
void listBlocks(const blocks::Block &block, const std::string &parent) {
  const std::string path = parent.empty() ? block.token : parent + " / " + block.token;
  std::string type, values;
  size_t count = 0;
  bool nested = false;
  for (const blocks::Item &item : block.items) {
    if (item.isBlock()) {
      nested = true;
      continue;
    }
    if (count++ == 0) type = blocks::typeName(blocks::typeOf(item.value()));
    values += (values.empty() ? "" : " ") + blocks::formatValue(item.value());
  }
  if (nested)
    type = "blocks";
  else if (count > 1)
    type += " \u00d7" + std::to_string(count);
  std::cout << path << '\t' << blocks::idText(block.id) << '\t' << type << '\t' << values << '\n';
  for (const blocks::Item &item : block.items) {
    if (item.isBlock()) listBlocks(item.block(), path);
  }
}

// The blocks of the template's "Data" block (the first one, at any depth).
bool listData(const blocks::Block &block) {
  for (const blocks::Item &item : block.items) {
    if (!item.isBlock()) continue;
    if (item.block().token == "Data") {
      for (const blocks::Item &inner : item.block().items) {
        if (inner.isBlock()) listBlocks(inner.block(), "");
      }
      return true;
    }
    if (listData(item.block())) return true;
  }
  return false;
}

std::string chooseClass(const TemplateOptions &options) {
  if (!options.className.empty()) return options.className;
  const std::vector<std::string> classes = shading::savingClassesOf(options.server);
  if (classes.size() == 1) return classes.front();
  std::string offered;
  for (const std::string &name : classes) offered += (offered.empty() ? "" : ", ") + name;
  if (classes.empty()) {
    throw std::runtime_error(
        "no loaded module offers a MasterHandler, ShaderHandler or "
        "NodeHandler named " +
        options.server);
  }
  throw std::runtime_error(options.server + " is offered as " + offered +
                           " (expected --class with one of them)");
}

int printTemplate(const CommonOptions &common, const TemplateOptions &options) {
  try {
    Host::instance().loadModule(modulePath(common).string());
    const blocks::Block made = shading::serverTemplate(options.server, chooseClass(options));
    if (options.blocks)
      listData(made);
    else
      std::cout << blocks::toText({made});
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addTemplateVerb(CLI::App &app, const CommonOptions &common, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "template", "Print what a new instance of a server saves, as a scene holds it");
  auto options = std::make_shared<TemplateOptions>();
  verb->add_option("SERVER", options->server, "Server name, e.g. veskFilter")->required();
  verb->add_option("--class", options->className,
                   "MasterHandler, ShaderHandler or NodeHandler, for a name offered as several");
  verb->add_flag("--blocks", options->blocks,
                 "One line per saved block: path, id, type and values, tab-separated");
  verb->callback([&common, options, &exitCode] { exitCode = printTemplate(common, *options); });
}

}  // namespace host::cli
