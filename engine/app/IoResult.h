#pragma once
#include <string>
#include <utility>

namespace sw {

// The outcome of a file operation: success, or a failure with a message fit for the log.
class IoResult {
 public:
  IoResult() = default;
  static IoResult failure(std::string message) {
    IoResult r;
    r.ok_ = false;
    r.error_ = std::move(message);
    return r;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace sw
