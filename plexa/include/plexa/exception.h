#ifndef PLEXA_EXCEPTION_H
#define PLEXA_EXCEPTION_H

// The exception type of module code.

#include <exception>
#include <string>

namespace plexa {

// The failure that plug-in code raises for its own errors. The adaptors turn
// its text into the host's error result or error message.
class exception : public std::exception {
 public:
  explicit exception(std::string text) : text_(std::move(text)) {}
  const char *what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace plexa

#endif
