// Death-count adverts through the engine: when the advert is offered, watching it, the way back,
// the countdown without a network, the start held back while it is up, and the front-page banner.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/advert_fixture.h"
#include "platform/ads/advert_settings.h"

namespace {

// Kept as a string so that it can be appended to the "IsReady " and "Show " prefixes of the
// recorded calls.
const std::string kRewarded = AdvertPlacements::RewardedVideo;

// An empty target means that no target is stored. The first two cases then pin the fallback at 5:
// five deaths bring the offer, four do not.
TEST(AdvertiseManagerTest, OfferedOnAPhoneWhenTheCountReachesTheTarget) {
  struct Case {
    const char* name;
    bool phone, forcedOff;
    int deaths;
    std::optional<int> target;
    bool offered;
  } cases[] = {
      {"a fresh store at the fifth death", true, false, 5, std::nullopt, true},
      {"one death short", true, false, 4, std::nullopt, false},
      {"past the target", true, false, 7, 5, true},
      {"a desktop", false, false, 9, std::nullopt, false},
      {"adverts forced off", true, true, 9, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that no stored count or target leaks into the next one.
    AdvertWorld world(c.phone);
    world.w.prefs().SetInt("AdvDeathNum", c.deaths);
    if (c.target) world.w.prefs().SetInt("TargetAdvDeathNum", *c.target);
    AdvertLevel a = AdvertLevel::Load(world, {.phone = c.phone, .tune = [&](AdvertiseManager& m) { m.isForcedNoAdv = c.forcedOff; }});
    world.w.Step(2);
    EXPECT_EQ(a.manager->isAdvEnabled, c.offered);
    EXPECT_EQ(a.advert->ActiveSelf(), c.offered);
    EXPECT_FALSE(a.finished->ActiveSelf());
    // The advert takes the place of the start panels, so exactly one of the two is up.
    EXPECT_EQ(a.StartPanelsShown(), !c.offered);
    if (c.offered) {
      // Both X marks of the fixture's text are replaced by the same count.
      EXPECT_EQ(a.deadCount->text, "Died " + std::to_string(c.deaths) + " times, " + std::to_string(c.deaths) + " in all");
      EXPECT_EQ(a.target->text, "Next advert after 5 deaths");
    }
    // The line is logged wherever the count is checked, so also one death short, but not on a
    // desktop or with adverts forced off.
    EXPECT_EQ(world.w.log().Contains("acc death number:" + std::to_string(c.deaths)), c.phone && !c.forcedOff);
    // Deciding stores nothing.
    EXPECT_EQ(world.w.prefs().GetInt("AdvDeathNum", -1), c.deaths);
    // The fallback target is used without being written: the key exists only where the case stored
    // it.
    EXPECT_EQ(world.w.prefs().HasKey("TargetAdvDeathNum"), c.target.has_value());
  }
}

TEST(AdvertiseManagerTest, NotReadyWithANetworkLeavesEverythingAsItWas) {
  AdvertWorld world;
  // Undoes the readiness that the AdvertWorld constructor sets up; the network stays reachable, so
  // no countdown starts either.
  world.ads->SetReady(kRewarded, false, false);
  world.w.prefs().SetInt("AdvDeathNum", 5);
  AdvertLevel a = AdvertLevel::Load(world, {});
  world.w.Step(10);
  // Ten frames but six questions: the manager stops asking after the sixth.
  EXPECT_EQ(world.ads->CountCalls("IsReady " + kRewarded), 6);
  EXPECT_FALSE(a.manager->isAdvEnabled);
  EXPECT_FALSE(a.advert->ActiveSelf());
  EXPECT_TRUE(a.l.startPanel->ActiveSelf()) << "the HUD's start panel stays";
  EXPECT_EQ(world.w.prefs().GetInt("AdvDeathNum", -1), 5);
}

// DiffOfNextAdv 3 and AdvLimit 10: after the first advert at 5 deaths the next comes at 8, then 10,
// 10, ...; the count restarts at 0 each time, and the way back brings the start panels back.
TEST(AdvertiseManagerTest, WatchingGrowsTheTargetAndRestartsTheCount) {
  AdvertWorld world;
  int due = 5;
  // One world serves all rounds, so each level reads the target stored by the round before. It
  // grows 5 + 3 = 8, then 8 + 3 = 11 is capped at 10, and 13 is capped again.
  for (int next : {8, 10, 10}) {
    SCOPED_TRACE("due at " + std::to_string(due));
    world.w.prefs().SetInt("AdvDeathNum", due);
    AdvertLevel a = AdvertLevel::Load(world, {.tune = [](AdvertiseManager& m) {
      m.DiffOfNextAdv = 3;
      m.AdvLimit = 10;
    }});
    world.w.Step(2);
    ASSERT_TRUE(a.advert->ActiveSelf());
    EXPECT_EQ(a.target->text, "Next advert after " + std::to_string(next) + " deaths");
    // The service outlives the scenes and its calls add up over the rounds, so only the difference
    // counts.
    const int shown = world.ads->CountCalls("Show " + kRewarded);
    world.Tap(640, 200);
    world.w.Step();
    EXPECT_EQ(world.ads->CountCalls("Show " + kRewarded), shown + 1);
    EXPECT_EQ(world.w.prefs().GetInt("TargetAdvDeathNum", 0), next);
    // The -1 fallback tells a stored 0 from a missing key.
    EXPECT_EQ(world.w.prefs().GetInt("AdvDeathNum", -1), 0);
    EXPECT_FALSE(a.advert->ActiveSelf());
    EXPECT_TRUE(a.finished->ActiveSelf());
    EXPECT_FALSE(a.StartPanelsShown());

    // The same spot now hits the way back, since the advert panel with the watch button is hidden.
    world.Tap(640, 200);
    EXPECT_FALSE(a.finished->ActiveSelf());
    EXPECT_FALSE(a.manager->isAdvEnabled);
    EXPECT_TRUE(a.StartPanelsShown());
    due = next;
  }
}

TEST(AdvertiseManagerTest, EveryEndOfTheAdvertButAFailureClosesIt) {
  struct Case {
    const char* name;
    std::optional<ShowResult> result;  // nullopt: the service reports an error instead
    bool closes;
  } cases[] = {{"watched", ShowResult::Finished, true},
               {"skipped", ShowResult::Skipped, true},
               {"failed", ShowResult::Failed, false},
               {"an error", std::nullopt, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertWorld world;
    // Six is past the fallback target of 5, and differs from the 0 that closing stores.
    world.w.prefs().SetInt("AdvDeathNum", 6);
    AdvertLevel a = AdvertLevel::Load(world, {});
    world.w.Step(2);
    ASSERT_TRUE(a.advert->ActiveSelf());
    if (c.result) {
      // The outcome is set before the tap, as the tap is what shows the advert.
      world.ads->SetResult(kRewarded, *c.result);
      world.Tap(640, 200);
    } else {
      // Raised without a tap: an error closes the panel even if nobody has pressed the watch
      // button.
      world.ads->RaiseError("no fill");
    }
    world.w.Step();
    EXPECT_EQ(a.finished->ActiveSelf(), c.closes);
    EXPECT_EQ(a.advert->ActiveSelf(), !c.closes);
    // A failed advert keeps the count at 6, so the deaths are not lost.
    EXPECT_EQ(world.w.prefs().GetInt("AdvDeathNum", -1), c.closes ? 0 : 6);
    // The warning belongs to the failed result alone; the reported error closes the panel without
    // it.
    EXPECT_EQ(world.w.log().Contains(LogLevel::Warning, "The ad did not finish due to an error."), !c.closes);
  }
}

TEST(AdvertiseManagerTest, TheRunCannotStartWhileAnAdvertIsUp) {
  AdvertWorld world;
  world.w.prefs().SetInt("AdvDeathNum", 5);
  AdvertLevel a = AdvertLevel::Load(world, {});
  // Clear of the button at (640, 200), and finger 0 is a different one from the finger 7 that Tap
  // uses.
  world.input.TouchBegin(0, 100, 600);  // a finger held on the course from the start
  world.w.StepSeconds(1);
  EXPECT_FALSE(a.l.gm->IsGameStarted);
  EXPECT_FALSE(a.l.startPanel->ActiveSelf()) << "the HUD holds its start panel back";
  // Lifted before the taps, so that no held finger can start the run once the panels are gone.
  world.input.TouchEnd(0);
  world.Tap(640, 200);  // watch
  world.w.Step();
  world.Tap(640, 200);  // back
  world.w.Step(5);
  EXPECT_FALSE(a.l.gm->IsGameStarted) << "the finger that pressed the way back does not start the run";
  // A fresh touch does start the run, so the start was held back and not blocked for good.
  world.input.TouchBegin(0, 100, 600);
  world.w.Step(2);
  EXPECT_TRUE(a.l.gm->IsGameStarted);
}

TEST(AdvertiseManagerTest, ClosingAfterTheRunHasStartedStoresButLeavesThePanels) {
  AdvertWorld world;
  AdvertLevel a = AdvertLevel::Load(world, {});
  // No deaths are stored, so no advert is up and the key can start the run.
  world.input.PressKey("j");
  world.w.StepSeconds(0.6f);
  ASSERT_TRUE(a.l.gm->IsGameStarted);
  // Called directly, since there is no panel to tap in this state.
  a.manager->CloseAdvertise();
  EXPECT_EQ(world.w.prefs().GetInt("TargetAdvDeathNum", 0), 5);
  // Nothing had stored a count before, so the 0 comes from the close itself.
  EXPECT_EQ(world.w.prefs().GetInt("AdvDeathNum", -1), 0);
  EXPECT_FALSE(a.finished->ActiveSelf());
}

TEST(AdvertiseManagerTest, WithoutANetworkACountdownStandsInForTheAdvert) {
  AdvertWorld world(true, NetworkReachability::NotReachable);
  // Both conditions are needed for the countdown: no network and an advert that is not ready.
  world.ads->SetReady(kRewarded, false, false);
  world.w.prefs().SetInt("AdvDeathNum", 5);
  AdvertLevel a = AdvertLevel::Load(world, {});
  world.w.Step(7);  // six frames of asking, then the countdown
  EXPECT_TRUE(a.advert->ActiveSelf());
  EXPECT_TRUE(a.manager->isAdvEnabled);
  EXPECT_EQ(a.clickToPlay->text, "No Internet! (15)");
  world.w.StepSeconds(1);
  EXPECT_EQ(a.clickToPlay->text, "No Internet! (14)");
  // 1 + 14 seconds bring 15 down to 0, and the panel is still up.
  world.w.StepSeconds(14);
  EXPECT_EQ(a.clickToPlay->text, "No Internet! (0)");
  EXPECT_TRUE(a.advert->ActiveSelf());
  world.w.StepSeconds(1);
  // The countdown closes below 0, not at it, so it takes 16 seconds from 15 to the finished panel.
  EXPECT_EQ(a.clickToPlay->text, "No Internet! (-1)");
  EXPECT_FALSE(a.advert->ActiveSelf());
  EXPECT_TRUE(a.finished->ActiveSelf());
  // Sitting out the countdown resets the count just as watching does.
  EXPECT_EQ(world.w.prefs().GetInt("AdvDeathNum", -1), 0);

  // Short of the target nothing stands in: the start panels come back.
  AdvertWorld short_(true, NetworkReachability::NotReachable);
  short_.ads->SetReady(kRewarded, false, false);
  // One below the fallback target of 5.
  short_.w.prefs().SetInt("AdvDeathNum", 4);
  AdvertLevel b = AdvertLevel::Load(short_, {});
  short_.w.Step(7);
  EXPECT_FALSE(b.advert->ActiveSelf());
  EXPECT_TRUE(b.StartPanelsShown());
}

TEST(AdvertiseManagerTest, DeathsInTheFirstThreeCoursesOfChapterOneBringNoAdvertCloser) {
  for (const auto& [scene, counts] : {std::pair{"Normal3", false}, std::pair{"Normal4", true}}) {
    SCOPED_TRACE(scene);
    AdvertWorld world;
    // One short of the target, so a single counted death decides whether the next load offers the
    // advert.
    world.w.prefs().SetInt("AdvDeathNum", 4);
    AdvertLevel first = AdvertLevel::Load(world, {.scene = scene, .chapter = 1});
    world.w.Step(2);
    ASSERT_FALSE(first.advert->ActiveSelf());
    first.l.collision->PlayerDeath();
    // The same scene is loaded again because the offer is decided as a level starts, not at the
    // death.
    AdvertLevel again = AdvertLevel::Load(world, {.scene = scene, .chapter = 1});
    world.w.Step(2);
    // In Normal4 the count goes from 4 to 5 and the advert is up; in Normal3 it stays at 4.
    EXPECT_EQ(again.advert->ActiveSelf(), counts);
  }
}

TEST(AdvertiseManagerTest, TheFrontPageShowsTheBanner) {
  struct Case {
    const char* name;
    bool phone, enableBanner, banner;
  } cases[] = {{"a phone", true, false, true}, {"enableBanner set", true, true, false}, {"a desktop", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertWorld world(c.phone);
    world.ads->SetReady(AdvertPlacements::WelcomeBanner, false, false);
    // Well past the target, so a death-count check on this page would have reason to ask for the
    // rewarded advert.
    world.w.prefs().SetInt("AdvDeathNum", 9);
    Scene& s = world.w.NewScene("new_welcome");
    SceneObject* hub = s.CreateObject("WelcomeManager");
    // Inactive while it is put together, so that the components wake with IsPhone and enableBanner
    // already set.
    hub->SetActive(false);
    hub->AddComponent<DeviceManager>()->IsPhone = c.phone;
    hub->AddComponent<AdvertiseManager>()->enableBanner = c.enableBanner;
    hub->SetActive(true);
    world.w.StepSeconds(1);
    EXPECT_FALSE(world.ads->Banner().IsShowing()) << "not before it is ready";
    world.ads->SetReady(AdvertPlacements::WelcomeBanner, true, false);
    // The banner turns ready only now, so it can show only if the manager keeps asking.
    world.w.StepSeconds(0.6f);
    EXPECT_EQ(world.ads->Banner().IsShowing(), c.banner);
    // The banner case initialises a second time; the others, the desktop included, do so once.
    EXPECT_EQ(world.ads->CountCalls("Initialize"), c.banner ? 2 : 1);
    if (c.banner) {
      const std::string id = AdvertSettings::Load().gameId;
      EXPECT_EQ(world.ads->Calls().front(), "Initialize " + id + " live");
      EXPECT_EQ(world.ads->CountCalls("Initialize " + id + " test"), 1) << "again with the test flag for the banner";
      EXPECT_EQ(world.ads->Banner().Position(), BannerPosition::BottomCenter);
      EXPECT_EQ(world.ads->CountCalls("IsReady " + kRewarded), 0) << "no death-count check on the front page";
      // The service stays installed across scenes, so the banner has to be taken down and does not
      // vanish with its page.
      world.w.NewScene("Normal5");
      world.w.Step();
      EXPECT_FALSE(world.ads->Banner().IsShowing()) << "the levels are played without it";
    }
    // With enableBanner set on a phone, the death-count check runs in place of the banner; a
    // desktop gets neither.
    EXPECT_EQ(world.ads->CountCalls("IsReady " + kRewarded) > 0, c.phone && c.enableBanner);
  }
}

}  // namespace
