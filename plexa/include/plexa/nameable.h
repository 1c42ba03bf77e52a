#ifndef PLEXA_NAMEABLE_H
#define PLEXA_NAMEABLE_H

// The interface of anything with a name of its own.

#include <string>

namespace plexa {

// Something that carries a name of its own.
class Nameable {
 public:
  virtual ~Nameable() = default;
  virtual void copyName(const Nameable &other) { name_ = other.name_; }
  // A null text empties the name.
  virtual void setName(const char *name) { name_ = name ? name : ""; }
  virtual void setName(const std::string &name) { name_ = name; }
  virtual const std::string &name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace plexa

#endif
