#include "text/character_set.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "devices/scoped_environment.h"

namespace orvello {
namespace {

// The user's locale decides, through LC_ALL here; one that cannot be set
// counts as "C". The number formats stay those of "C" in every case.
TEST(CharacterSet, TheUsersLocaleDecides) {
  struct Case {
    const char* locale;
    bool utf8;
    std::optional<std::string> accented;     // é
    std::optional<std::string> doubleLine;   // ═
    std::optional<std::string> fullWidthA;   // Ａ, two columns
  };
  for (const Case& c : {
           Case{"C.UTF-8", true, "\xc3\xa9", "\xe2\x95\x90", "\xef\xbc\xa1"},
           Case{"C", false, std::nullopt, std::nullopt, std::nullopt},
           Case{"xx_NOWHERE.UTF-8", false, std::nullopt, std::nullopt, std::nullopt},
       }) {
    testing::ScopedEnvironment all("LC_ALL", c.locale);
    EXPECT_EQ(useUsersCharacterSet(), c.utf8) << c.locale;
    EXPECT_EQ(characterSetIsUtf8(), c.utf8) << c.locale;
    EXPECT_EQ(inCharacterSet(U'A'), "A") << c.locale;
    EXPECT_EQ(inCharacterSet(U'\u00E9'), c.accented) << c.locale;
    EXPECT_EQ(inCharacterSet(U'\u2550'), c.doubleLine) << c.locale;
    EXPECT_EQ(inCharacterSet(U'\uFF21', 2), c.fullWidthA) << c.locale;
    // As wide as asked, or not at all.
    EXPECT_EQ(inCharacterSet(U'\uFF21', 1), std::nullopt) << c.locale;
    EXPECT_EQ(inCharacterSet(U'\x1b'), std::nullopt) << c.locale;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << c.locale;
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace orvello
