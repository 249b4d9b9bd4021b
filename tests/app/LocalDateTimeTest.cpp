/*
 * Checks a calendar date and time kept to the second: its text form, fields, arithmetic,
 * conversion to and from time points, and the two clock sources that hand it out. Most tests build
 * their values with at() and compare through toString(), so they lean on the round trip proved
 * first. Only the time point test sets a time zone, which is state of the whole process and is put
 * back when that test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/app/FakeClockSource.h"
#include "engine/app/LocalDateTime.h"
#include "engine/app/SystemClockSource.h"

using namespace sw;

namespace {

// Bad text is recorded as a failure and gives a default value, so the test goes on without reading
// an empty optional.
LocalDateTime at(const char* text) {
  auto t = LocalDateTime::parse(text);
  EXPECT_TRUE(t.has_value()) << text;
  return t.value_or(LocalDateTime());
}

TEST(LocalDateTimeTest, TextRoundTripsToTheSecond) {
  // Covers the leap day, both sides of 1970, and the first and last second of the calendar.
  const char* texts[] = {"2024-02-29 23:59:59", "1970-01-01 00:00:00", "1969-12-31 23:59:59",
                         "0001-01-01 00:00:00", "9999-12-31 23:59:59", "2000-03-01 12:05:09"};
  for (const char* text : texts) EXPECT_EQ(at(text).toString(), text);

  auto t = at("2025-07-14 08:30:05");
  EXPECT_EQ(t.year(), 2025);
  EXPECT_EQ(t.month(), 7);
  EXPECT_EQ(t.day(), 14);
  EXPECT_EQ(t.hour(), 8);
  EXPECT_EQ(t.minute(), 30);
  EXPECT_EQ(t.second(), 5);
  EXPECT_EQ(LocalDateTime::fromFields(2025, 7, 14, 8, 30, 5), t);
}

TEST(LocalDateTimeTest, BadTextGivesNothing) {
  // The form is strict: 19 characters, fixed separators, digits only and fields in range. The sign
  // in "+024" and the last entry have the right length, so a length check alone would let them
  // through.
  const char* bad[] = {"",
                       "2024-02-30 00:00:00",  // no such day
                       "2023-02-29 00:00:00",  // not a leap year
                       "2024-13-01 00:00:00",
                       "2024-00-10 00:00:00",
                       "2024-01-01 24:00:00",
                       "2024-01-01 23:60:00",
                       "2024-01-01 23:59:60",
                       "2024-01-01T10:00:00",
                       "2024-1-01 10:00:00",
                       "2024-01-01 10:00:00 ",
                       "2024-01-01 10:00",
                       "+024-01-01 10:00:00",
                       "2024-01-01 1a:00:00",
                       "0000-01-01 00:00:00",
                       "garbage text here!!"};
  for (const char* text : bad) EXPECT_EQ(LocalDateTime::parse(text), std::nullopt) << text;
  // The explicit length carries the null into the view as its nineteenth character; taken as a C
  // string, the text would end at eighteen.
  EXPECT_EQ(LocalDateTime::parse(std::string_view("2024-01-01 10:00:0\0", 19)), std::nullopt);
}

TEST(LocalDateTimeTest, DifferencesAndAdditionFollowTheCalendar) {
  auto a = at("2024-02-28 22:00:00");
  // Two days from February 28 22:00 lead over the 29th to March 1 22:00, and 3601 seconds more
  // make 23:00:01.
  auto b = a.addSeconds(2 * 86400 + 3600 + 1);
  EXPECT_EQ(b.toString(), "2024-03-01 23:00:01");  // through the leap day
  EXPECT_EQ(b.secondsSince(a), 2 * 86400 + 3600 + 1);
  EXPECT_EQ(a.secondsSince(b), -(2 * 86400 + 3600 + 1));
  // 30 hours are 1.25 days.
  EXPECT_DOUBLE_EQ(at("2024-01-02 06:00:00").daysSince(at("2024-01-01 00:00:00")), 1.25);
  EXPECT_EQ(at("2024-12-31 23:59:59").addSeconds(1).toString(), "2025-01-01 00:00:00");
  EXPECT_EQ(at("2025-01-01 00:00:00").addSeconds(-1).toString(), "2024-12-31 23:59:59");
  EXPECT_EQ(at("2024-05-06 17:45:12").startOfDay().toString(), "2024-05-06 00:00:00");
  // One second before 1970 must round down to its own day; division that truncates toward zero
  // would land on 1970-01-01.
  EXPECT_EQ(at("1969-12-31 23:59:59").startOfDay().toString(), "1969-12-31 00:00:00");

  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_EQ(a, at("2024-02-28 22:00:00"));
  EXPECT_NE(a, a.addSeconds(1));

  // Far offsets stop at the ends of the calendar instead of overflowing.
  EXPECT_EQ(a.addSeconds(INT64_MAX).toString(), "9999-12-31 23:59:59");
  EXPECT_EQ(a.addSeconds(INT64_MIN).toString(), "0001-01-01 00:00:00");
}

// Sets the process time zone for one test (a rule string, so no zone database is needed).
class ZoneForTest {
 public:
  // The old value is copied because setenv may invalidate the pointer that getenv gave. tzset
  // makes the C library take up the new rule.
  explicit ZoneForTest(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ZoneForTest() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Empty when TZ was not set at all, so the destructor knows to unset it and not to leave an
  // empty string.
  std::optional<std::string> saved_;
};

TEST(LocalDateTimeTest, TimePointsConvertThroughTheLocalZone) {
  using namespace std::chrono;
  // Winter time is one hour ahead of UTC and summer time two, from the last Sunday of March to the
  // last Sunday of October.
  ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // 2024-03-31 00:30 UTC is 01:30 winter time; clocks jump from 02:00 to 03:00 at 01:00 UTC.
  auto beforeJump = sys_days(2024y / March / 31) + minutes(30);
  auto local = LocalDateTime::fromTimePoint(beforeJump);
  EXPECT_EQ(local.toString(), "2024-03-31 01:30:00");
  EXPECT_EQ(local.toTimePoint(), beforeJump);
  EXPECT_EQ(LocalDateTime::fromTimePoint(beforeJump + milliseconds(999)), local);  // to the second

  // One hour later it is 01:30 UTC, now two hours behind the wall clock, hence 03:30.
  auto afterJump = LocalDateTime::fromTimePoint(beforeJump + hours(1));
  EXPECT_EQ(afterJump.toString(), "2024-03-31 03:30:00");
  EXPECT_EQ(afterJump.toTimePoint(), beforeJump + hours(1));
  // Calendar arithmetic: the skipped hour counts as it reads on the wall.
  EXPECT_EQ(afterJump.secondsSince(local), 2 * 3600);

  // In July 10:00 UTC reads 12:00.
  auto summer = sys_days(2024y / July / 1) + hours(10);
  EXPECT_EQ(LocalDateTime::fromTimePoint(summer).toString(), "2024-07-01 12:00:00");
  EXPECT_EQ(LocalDateTime::fromTimePoint(summer).toTimePoint(), summer);
}

TEST(LocalDateTimeTest, FakeClockStandsStillUntilMoved) {
  FakeClockSource fake(at("2024-06-01 09:00:00"));
  // Read through the base class, as code that is handed a clock would do.
  const ClockSource& clock = fake;
  EXPECT_EQ(clock.now().toString(), "2024-06-01 09:00:00");
  fake.advance(90);
  EXPECT_EQ(clock.now().toString(), "2024-06-01 09:01:30");
  fake.set(at("2024-06-02 00:00:00"));
  EXPECT_EQ(clock.now().toString(), "2024-06-02 00:00:00");

  SystemClockSource real;
  // Taken first, so the reading cannot be earlier; the five seconds leave room for a slow machine.
  auto before = LocalDateTime::now();
  auto reading = real.now();
  EXPECT_GE(reading, before);
  EXPECT_LE(reading.secondsSince(before), 5);
}

}  // namespace
