#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

// A date and time on the local wall clock, to the second, from year 1 to year 9999. Arithmetic
// is on the calendar: a day is always 86400 seconds, so a daylight-saving jump between two
// readings is not counted. The text form is "YYYY-MM-DD HH:MM:SS" and reads back to the same
// second.
class LocalDateTime {
 public:
  LocalDateTime() = default;  // 1970-01-01 00:00:00

  // Empty when a field is out of range (month 13, 30 February, hour 24...).
  static std::optional<LocalDateTime> fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                                 int second = 0);
  static std::optional<LocalDateTime> parse(std::string_view text);
  static LocalDateTime now();
  // Through the machine's time zone.
  static LocalDateTime fromTimePoint(std::chrono::system_clock::time_point t);
  std::chrono::system_clock::time_point toTimePoint() const;

  std::string toString() const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(secondOfDay() / 3600); }
  int minute() const { return static_cast<int>(secondOfDay() / 60 % 60); }
  int second() const { return static_cast<int>(secondOfDay() % 60); }

  // Clamped to the years 1 to 9999.
  LocalDateTime addSeconds(std::int64_t seconds) const;
  std::int64_t secondsSince(const LocalDateTime& earlier) const { return seconds_ - earlier.seconds_; }
  double daysSince(const LocalDateTime& earlier) const {
    return static_cast<double>(secondsSince(earlier)) / 86400.0;
  }
  // Midnight at the start of this day.
  LocalDateTime startOfDay() const { return fromCount(seconds_ - secondOfDay()); }

  auto operator<=>(const LocalDateTime&) const = default;

 private:
  static LocalDateTime fromCount(std::int64_t seconds);
  std::int64_t secondOfDay() const;

  // Seconds since 1970-01-01 00:00:00 on the local calendar.
  std::int64_t seconds_ = 0;
};

}  // namespace sw
