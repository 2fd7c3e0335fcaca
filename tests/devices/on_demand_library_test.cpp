#include "console/devices/on_demand_library.h"

#include <gtest/gtest.h>

namespace orvello {
namespace {

TEST(OnDemandLibrary, FindsTheFunctionsOfALibraryThatIsThere) {
  OnDemandLibrary maths("libm.so.6");
  const auto cosine = maths.find<double(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.find<double(double)>("no_such_function"), nullptr);
}

TEST(OnDemandLibrary, GivesNothingWhenTheLibraryIsMissing) {
  OnDemandLibrary missing("liborvello-no-such-library.so.0");
  EXPECT_EQ(missing.find<int()>("anything"), nullptr);
  EXPECT_EQ(missing.find<int()>("anything"), nullptr);
}

}  // namespace
}  // namespace orvello
