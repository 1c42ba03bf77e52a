#ifndef TESSALINE_SURFACEDATA_COMMENT_STORE_H
#define TESSALINE_SURFACEDATA_COMMENT_STORE_H

// The comment values of the scene's items, as a Get Comment node keeps them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <lwsdk/handler.h>
#include <lwsdk/types.h>

#include "plexa/item_info.h"
#include "plexa/nodal_access.h"
#include "plexa/node.h"
#include "plexa/popup.h"
#include "plexa/storeable.h"
#include "plexa/vparm.h"

namespace tessaline {

// What a Get ... Comment node does: at every new time it reads the values
// that the scene's comment lines give each object, and per sample it outputs
// the shaded object's value, or its default. As a choice list it offers the
// names the scene's comments use for its type.
class CommentStore : public plexa::PopUpCallback, public plexa::Storeable {
 public:
  explicit CommentStore(char typeLetter) : typeLetter_(typeLetter) {}
  CommentStore(const CommentStore &) = delete;
  CommentStore &operator=(const CommentStore &) = delete;

  // The names used by the settings of this type on the scene's objects,
  // sorted, each once.
  int count() override;
  const char *name(int index) override;
  ~CommentStore() override = default;

  // Reads a value text and keeps it as the item's value.
  virtual void SetItemValue(LWItemID item, const std::string &text) = 0;
  virtual void CopySettings(const CommentStore &other) { commentName_ = other.commentName_; }
  // Makes the node's "Default" input, its output and the default value.
  virtual void SetupNode(plexa::LWNode &node, const char *serverName) = 0;
  // Render threads: one lookup, or the default through the input.
  virtual void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) const = 0;
  // The default at `time`, then every object's value from the comments.
  virtual void NewTime(LWFrame frame, LWTime time);
  virtual void Assign(const CommentStore &other) { CopySettings(other); }

  // The panel's default while "Default" is not connected, else null: the
  // integer's address, or the animatable default's parameter id (its
  // control is an envelope control); and setting the integer.
  virtual void *defaultValue() = 0;
  virtual void setDefault(const void *value) = 0;

  // "CommentName" and "Default" blocks, inside the node's "Setting" block.
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;

  char typeLetter() const { return typeLetter_; }
  const std::string &commentName() const { return commentName_; }
  void setCommentName(std::string name) { commentName_ = std::move(name); }

 protected:
  virtual void clearItemValues() = 0;
  virtual LWError loadDefault(plexa::LoadState &state) = 0;
  virtual void saveDefault(plexa::SaveState &state) = 0;
  bool defaultConnected() const { return defaultInput_ && defaultInput_->isConnected(); }
  LWTime time() const { return time_; }

  std::unique_ptr<plexa::LWNodeInput> defaultInput_;
  std::unique_ptr<plexa::LWNodeOutput> output_;

 private:
  void walk(LWItemID item, const std::string &pattern, std::string inherited, bool inheriting);

  char typeLetter_;
  std::string commentName_;
  std::vector<std::string> knownNames_;
  LWTime time_ = 0.0;
  plexa::ItemInfo items_;
};

// The values of a store as the host's node calls take them: a number's
// address, or a triple's first element.
template <class Value>
auto *valuePointer(Value &value) {
  if constexpr (std::is_arithmetic_v<Value>) {
    return &value;
  } else {
    return value.data();
  }
}

// A store whose items' values are of type `Value`.
template <class Value>
class ValueCommentStore : public CommentStore {
 public:
  using CommentStore::CommentStore;

  void Evaluate(LWNodalAccess *access, NodeOutputID, NodeValue value) const override {
    const auto found = itemValues_.find(plexa::shadedObject(access));
    Value result = found != itemValues_.end() ? found->second : currentDefault();
    if (found == itemValues_.end()) defaultInput_->evaluate(access, valuePointer(result));
    output_->setValue(value, valuePointer(result));
  }
  void SetItemValue(LWItemID item, const std::string &text) override {
    itemValues_[item] = parse(text);
  }

  const std::map<LWItemID, Value> &itemValues() const { return itemValues_; }

 protected:
  virtual Value parse(const std::string &text) const = 0;
  virtual Value currentDefault() const = 0;
  void clearItemValues() override { itemValues_.clear(); }

 private:
  std::map<LWItemID, Value> itemValues_;
};

// A default the user can animate: a parameter of the node's channel group,
// with its value at the frame being rendered.
template <class Value>
class AnimatedCommentStore : public ValueCommentStore<Value> {
 public:
  AnimatedCommentStore(char typeLetter, int parameterType, const char *parameterName)
      : ValueCommentStore<Value>(typeLetter),
        parameterType_(parameterType),
        parameterName_(parameterName) {}

  void NewTime(LWFrame frame, LWTime time) override {
    refreshDefault(time);
    CommentStore::NewTime(frame, time);
  }
  void Assign(const CommentStore &other) override {
    CommentStore::Assign(other);
    const auto &same = static_cast<const AnimatedCommentStore &>(other);
    if (parameter_ && same.parameter_) *parameter_ = *same.parameter_;
    now_ = same.now_;
  }
  // An envelope control: handed the parameter, it edits value and envelope
  // through the host itself and never calls setDefault.
  void *defaultValue() override {
    if (this->defaultConnected() || !parameter_) return nullptr;
    return parameter_->id();
  }
  void setDefault(const void *) override {}

 protected:
  static constexpr int kComponents = std::is_arithmetic_v<Value> ? 1 : 3;

  void makeParameter(plexa::LWNode &node) {
    parameter_ =
        std::make_unique<plexa::VParm>(parameterType_, parameterName_, node.channelGroup());
  }
  Value currentDefault() const override { return now_; }
  LWError loadDefault(plexa::LoadState &state) override {
    const LWError error = parameter_ ? parameter_->Load(state) : nullptr;
    refreshDefault(this->time());
    return error;
  }
  void saveDefault(plexa::SaveState &state) override;

 private:
  void refreshDefault(LWTime time) {
    double values[3] = {0.0, 0.0, 0.0};
    if (parameter_) parameter_->values(time, values);
    std::copy_n(values, kComponents, valuePointer(now_));
  }

  int parameterType_;
  const char *parameterName_;
  std::unique_ptr<plexa::VParm> parameter_;
  Value now_{};
};

class ScalarCommentStore : public AnimatedCommentStore<double> {
 public:
  ScalarCommentStore();
  void SetupNode(plexa::LWNode &node, const char *serverName) override;

 protected:
  double parse(const std::string &text) const override;
};

class IntegerCommentStore : public ValueCommentStore<std::int32_t> {
 public:
  IntegerCommentStore() : ValueCommentStore('i') {}
  void SetupNode(plexa::LWNode &node, const char *serverName) override;
  void Assign(const CommentStore &other) override;
  void *defaultValue() override;
  void setDefault(const void *value) override;

 protected:
  std::int32_t parse(const std::string &text) const override;
  std::int32_t currentDefault() const override { return default_; }
  LWError loadDefault(plexa::LoadState &state) override;
  void saveDefault(plexa::SaveState &state) override;

 private:
  std::int32_t default_ = 0;
};

using Triple = std::array<double, 3>;

class VectorCommentStore : public AnimatedCommentStore<Triple> {
 public:
  VectorCommentStore() : VectorCommentStore('v', LWVP_FLOAT3, "Default Vector", "Vector") {}
  void SetupNode(plexa::LWNode &node, const char *serverName) override;

 protected:
  VectorCommentStore(char typeLetter, int parameterType, const char *parameterName,
                     const char *outputName)
      : AnimatedCommentStore(typeLetter, parameterType, parameterName), outputName_(outputName) {}
  Triple parse(const std::string &text) const override;

 private:
  const char *outputName_;
};

class ColourCommentStore : public VectorCommentStore {
 public:
  ColourCommentStore() : VectorCommentStore('c', LWVP_COLOR, "Default Colour", "Colour") {}
};

}  // namespace tessaline

#endif
