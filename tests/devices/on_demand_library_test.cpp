#include "devices/on_demand_library.h"

#include <gtest/gtest.h>

namespace orvello {
namespace {

TEST(OnDemandLibrary, FindsTheFunctionsOfALibraryThatIsThere) {
  OnDemandLibrary maths("libm.so.6", "sums need the maths library");
  const auto cosine = maths.find<double(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.find<double(double)>("no_such_function"), nullptr);
  EXPECT_EQ(maths.missingNote(), "");
}

TEST(OnDemandLibrary, GivesNothingWhenTheLibraryIsMissing) {
  OnDemandLibrary missing("liborvello-no-such-library.so.0", "testing needs the library");
  EXPECT_EQ(missing.find<int()>("anything"), nullptr);
  EXPECT_EQ(missing.find<int()>("anything"), nullptr);
}

// The note names the library and the loader's reason once, and only after
// the library was wanted.
TEST(OnDemandLibrary, SaysWhyAMissingLibraryWasNotLoadedOnceItWasWanted) {
  OnDemandLibrary missing("liborvello-no-such-library.so.0", "testing needs the library");
  EXPECT_EQ(missing.missingNote(), "");
  static_cast<void>(missing.find<int()>("anything"));
  EXPECT_EQ(missing.missingNote(),
            "testing needs the library liborvello-no-such-library.so.0: "
            "cannot open shared object file: No such file or directory");
}

}  // namespace
}  // namespace orvello
