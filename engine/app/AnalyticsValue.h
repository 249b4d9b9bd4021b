#pragma once
#include <map>
#include <string>
#include <variant>

namespace sw {

// One value of an analytics event: a whole number, a number, a text or a yes/no.
class AnalyticsValue {
 public:
  using Storage = std::variant<int, float, std::string, bool>;

  AnalyticsValue(int v) : v_(v) {}
  AnalyticsValue(float v) : v_(v) {}
  AnalyticsValue(double v) : v_(static_cast<float>(v)) {}
  AnalyticsValue(bool v) : v_(v) {}
  AnalyticsValue(const char* v) : v_(std::string(v)) {}
  AnalyticsValue(std::string v) : v_(std::move(v)) {}

  const Storage& value() const { return v_; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T& as() const {
    return std::get<T>(v_);
  }
  bool operator==(const AnalyticsValue&) const = default;

 private:
  Storage v_;
};

// Event data by key; keys are kept sorted so reports come out in one order.
using AnalyticsData = std::map<std::string, AnalyticsValue>;

}  // namespace sw
