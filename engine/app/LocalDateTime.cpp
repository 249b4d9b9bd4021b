/*
 * Holds a local date and time as one signed count of seconds since 1970 and derives the calendar
 * fields from it with std::chrono's calendar types. Counts enter through fromCount, which clamps
 * them, while separate fields enter through fromFields, which returns empty for what it refuses.
 * parse checks the shape of a text and hands its numbers to fromFields, and the machine's clock
 * passes through the C library's time zone rules.
 */
#include "engine/app/LocalDateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace sw {

namespace {
using namespace std::chrono;
constexpr std::int64_t kDay = 86400;

// Rounds down where plain division rounds toward zero, so times before 1970 land on the right day:
// second -1 is day -1 (31 December 1969), not day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::int64_t daysFromCivil(int y, int m, int d) {
  return sys_days(year_month_day(year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))))
      .time_since_epoch()
      .count();
}

year_month_day civil(std::int64_t seconds) { return year_month_day(sys_days(days(floorDiv(seconds, kDay)))); }

const std::int64_t kMin = daysFromCivil(1, 1, 1) * kDay;
const std::int64_t kMax = daysFromCivil(9999, 12, 31) * kDay + kDay - 1;

// The caller must have checked that s holds at + n characters; signs and spaces are refused.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}
}  // namespace

LocalDateTime LocalDateTime::fromCount(std::int64_t seconds) {
  LocalDateTime t;
  t.seconds_ = std::clamp(seconds, kMin, kMax);
  return t;
}

// Stays in 0 to 86399 before 1970 too: -1 gives -1 + 86400 = 86399, which is 23:59:59.
std::int64_t LocalDateTime::secondOfDay() const { return seconds_ - floorDiv(seconds_, kDay) * kDay; }

int LocalDateTime::year() const { return static_cast<int>(civil(seconds_).year()); }
int LocalDateTime::month() const { return static_cast<int>(static_cast<unsigned>(civil(seconds_).month())); }
int LocalDateTime::day() const { return static_cast<int>(static_cast<unsigned>(civil(seconds_).day())); }

std::optional<LocalDateTime> LocalDateTime::fromFields(int y, int mo, int d, int h, int mi, int s) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59)
    return std::nullopt;
  year_month_day date(std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                      std::chrono::day(static_cast<unsigned>(d)));
  if (!date.ok()) return std::nullopt;
  LocalDateTime t;
  t.seconds_ = sys_days(date).time_since_epoch().count() * kDay + h * 3600 + mi * 60 + s;
  return t;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS, nothing before or after.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, s;
  if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
      !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s))
    return std::nullopt;
  return fromFields(y, mo, d, h, mi, s);
}

std::string LocalDateTime::toString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year(), month(), day(), hour(), minute(),
                second());
  return buf;
}

LocalDateTime LocalDateTime::addSeconds(std::int64_t seconds) const {
  // Saturate rather than overflow on absurd offsets.
  if (seconds > kMax - seconds_) return fromCount(kMax);
  // seconds_ stays between kMin and kMax, so these subtractions cannot overflow, while the plain
  // sum could.
  if (seconds < kMin - seconds_) return fromCount(kMin);
  return fromCount(seconds_ + seconds);
}

LocalDateTime LocalDateTime::now() { return fromTimePoint(system_clock::now()); }

LocalDateTime LocalDateTime::fromTimePoint(system_clock::time_point t) {
  // Rounded down before the conversion, so half a second before 1970 counts as second -1, not 0.
  std::time_t tt = system_clock::to_time_t(time_point_cast<system_clock::duration>(floor<seconds>(t)));
  std::tm tm{};
  if (!localtime_r(&tt, &tm)) return fromCount(static_cast<std::int64_t>(tt));
  // tm counts years from 1900 and months from 0. A leap second may read as 60, which fromFields
  // would refuse, so it is held at 59.
  auto r = fromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      std::min(tm.tm_sec, 59));
  return r ? *r : fromCount(static_cast<std::int64_t>(tt));
}

// When clocks go back, two moments an hour apart share one local reading, so a trip through
// LocalDateTime may return the other one.
system_clock::time_point LocalDateTime::toTimePoint() const {
  std::tm tm{};
  tm.tm_year = year() - 1900;
  tm.tm_mon = month() - 1;
  tm.tm_mday = day();
  tm.tm_hour = hour();
  tm.tm_min = minute();
  tm.tm_sec = second();
  tm.tm_isdst = -1;  // let the zone rules decide
  std::time_t tt = std::mktime(&tm);
  return system_clock::from_time_t(tt);
}

}  // namespace sw
