#include <gtest/gtest.h>

#include "core/optional_components.h"
#include "platform/core/core.h"

// A stand-in for a type that is built: the check finds a missing or mistyped member. Outside the
// anonymous namespace, so its class name is the name it is registered under, as for every type.
class BuiltLaterStandIn : public Component {
 public:
  bool shown = false;
  int count = 0;
  void Show() {}
  void Describe(Fields& f) override {
    f.Field("shown", shown);
    f.Field("count", count);
    f.Method("Show", &BuiltLaterStandIn::Show);
  }
};

namespace {

using OptionalComponents::MemberKind;
using OptionalComponents::Mismatch;

// Once a listed type is built and registered, the members the game reaches by name must be there.
TEST(OptionalComponentsTest, EveryListedMemberExistsOnItsRegisteredType) {
  for (const OptionalComponents::Member& m : OptionalComponents::kAll) {
    EXPECT_EQ(Mismatch(m), "") << m.type << "." << m.name;
  }
}

TEST(OptionalComponentsTest, AMissingOrMistypedMemberOfARegisteredTypeIsReported) {
  ComponentRegistry::Instance().Register<BuiltLaterStandIn>("BuiltLaterStandIn");
  EXPECT_EQ(Mismatch({"BuiltLaterStandIn", "shown", MemberKind::BoolField}), "");
  EXPECT_EQ(Mismatch({"BuiltLaterStandIn", "Show", MemberKind::Method}), "");
  EXPECT_EQ(Mismatch({"BuiltLaterStandIn", "", MemberKind::Type}), "");
  EXPECT_NE(Mismatch({"BuiltLaterStandIn", "count", MemberKind::BoolField}), "");  // an int
  EXPECT_NE(Mismatch({"BuiltLaterStandIn", "hidden", MemberKind::BoolField}), "");
  EXPECT_NE(Mismatch({"BuiltLaterStandIn", "Hide", MemberKind::Method}), "");
  EXPECT_EQ(Mismatch({"NotBuiltYet", "Anything", MemberKind::Method}), "");
}

}  // namespace
