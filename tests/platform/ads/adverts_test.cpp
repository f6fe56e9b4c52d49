// The adverts service as the game drives it: installed on the engine, callbacks on frame edges.
#include <gtest/gtest.h>

#include <regex>

#include "platform/ads/advert_settings.h"
#include "platform/ads/advertisement.h"
#include "platform/ads/local_advert_service.h"
#include "platform/ads/scripted_advert_service.h"
#include "platform/input/input_service.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_system.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {
// Held as std::string so the tests can join them to literals, as in "ready " + kRewarded. The
// local service announces the rewarded placement before the banner, and the first test fixes that
// order.
const std::string kRewarded = AdvertPlacements::RewardedVideo;
const std::string kBanner = AdvertPlacements::WelcomeBanner;

// Writes down every callback with the frame it arrived in.
struct Recorder : AdvertListener {
  void OnAdsReady(const std::string& p) override { Add("ready " + p); }
  void OnAdsDidError(const std::string& m) override { Add("error " + m); }
  void OnAdsDidStart(const std::string& p) override { Add("start " + p); }
  void OnAdsDidFinish(const std::string& p, ShowResult r) override { Add("finish " + p + " " + ShowResultName(r)); }
  // Reads the frame count at the moment of delivery and grows both lists together, so events[i]
  // arrived in frames[i]. Clearing events alone, as one test does, breaks that pairing for the
  // rest of the test.
  void Add(std::string e) {
    events.push_back(std::move(e));
    frames.push_back(Time::FrameCount());
  }
  std::vector<std::string> events;
  std::vector<std::int64_t> frames;
};

// A gameplay-style listener: a component with the four callbacks.
class AdButton : public Component {
 public:
  // These four are plain methods, not overrides, because AdButton is not an AdvertListener. A test
  // registers it through ComponentAdvertListener<AdButton>, so names and parameters have to stay
  // in line with the listener interface.
  void OnAdsReady(const std::string&) { ++calls; }
  void OnAdsDidError(const std::string&) { ++calls; }
  void OnAdsDidStart(const std::string&) { ++calls; }
  void OnAdsDidFinish(const std::string&, ShowResult) { ++calls; }
  int calls = 0;
};

// Built from the source directory macro, so the fixtures are found without relying on the working
// directory of the test run.
std::filesystem::path Fixtures() { return std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tests/platform/ads/fixtures/data"; }

// GoogleTest builds a new fixture for each test, so no world, scene or recorder carries over. The
// order of the members matters: scene is created from w, so w has to be declared first. The
// recorder is a shared_ptr because AddListener takes listeners in that form.
class AdvertsTest : public ::testing::Test {
 protected:
  TestWorld w;
  Scene& scene = w.NewScene();
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST_F(AdvertsTest, HouseAdvertRunsItsFullTimeWithCallbacksOnFrameEdges) {
  // An advert of 3 seconds that can be skipped after 1. The checks below work from these two
  // numbers.
  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>(3.0f, 1.0f));
  ASSERT_NE(ads, nullptr);
  ads->AddListener(rec);
  EXPECT_FALSE(ads->IsReady(kRewarded));

  ads->Initialize("0000000", false);
  EXPECT_TRUE(rec->events.empty()) << "nothing is delivered inside Initialize";
  EXPECT_TRUE(ads->IsReady(kRewarded));
  // Callbacks wait for the frame edge. IsReady was already true straight after Initialize, but the
  // two "ready" events reach the listener only in this step.
  w.Step();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"ready " + kRewarded, "ready " + kBanner}));
  ads->Initialize("0000000", true);  // the banner path initialises again
  w.Step();
  EXPECT_EQ(rec->events.size(), 2u) << "a second Initialize announces nothing";
  // The first Initialize wins: the second one passed true, yet test mode stays false.
  EXPECT_FALSE(ads->TestMode());

  rec->events.clear();
  Advertisement::Service().Show(kRewarded);
  EXPECT_TRUE(rec->events.empty()) << "nothing is delivered inside Show";
  EXPECT_TRUE(ads->IsShowing());
  EXPECT_EQ(ads->ShowingPlacement(), kRewarded);
  // A running advert makes its own placement unready, so game code that asks IsReady first cannot
  // start a second one on top.
  EXPECT_FALSE(ads->IsReady(kRewarded)) << "one advert at a time";
  w.Step();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"start " + kRewarded}));
  EXPECT_FALSE(ads->CanSkip());
  // Skip reports whether it did anything. Before the wait is over it returns false and the advert
  // goes on, as the IsShowing check after 2.9 seconds confirms.
  EXPECT_FALSE(ads->Skip());

  w.StepSeconds(2.9f);
  EXPECT_TRUE(ads->IsShowing());
  // 3.0 - 2.9 leaves 0.1. The tolerance of 0.02 is a little more than one frame of 1/60 s, so a
  // single frame of rounding does not fail the test.
  EXPECT_NEAR(ads->SecondsLeft(), 0.1f, 0.02f);
  w.StepSeconds(0.1f);
  EXPECT_FALSE(ads->IsShowing());
  // An ASSERT, since the next line indexes events[1] and would read past the end of a shorter
  // list. It asks for at least two events because a new "ready" may follow the finish.
  ASSERT_GE(rec->events.size(), 2u);
  EXPECT_EQ(rec->events[1], "finish " + kRewarded + " Finished");
  EXPECT_TRUE(ads->IsReady(kRewarded)) << "the house advert can run again";
}

TEST_F(AdvertsTest, SkippingAfterTheWaitReportsSkipped) {
  // Runs 5 seconds with a skip wait of 2, so a skip at the 2 second mark comes well before the
  // natural end.
  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>(5.0f, 2.0f));
  ads->AddListener(rec);
  ads->Initialize("0000000", false);
  ads->Show(kRewarded);
  w.Step();  // the frame that asked for the advert does not count
  w.StepSeconds(1.5f);
  // 1.5 of the 2 seconds have passed, which leaves 0.5 to wait.
  EXPECT_NEAR(ads->SecondsUntilSkippable(), 0.5f, 0.02f);
  EXPECT_FALSE(ads->Skip());
  w.StepSeconds(0.5f);
  EXPECT_TRUE(ads->CanSkip());
  EXPECT_TRUE(ads->Skip());
  EXPECT_FALSE(ads->IsShowing());
  w.Step();
  // The finish and the renewed "ready" arrive on the same edge, finish first. That is why the
  // Skipped event is counted across the list and not read from its back.
  EXPECT_EQ(rec->events.back(), "ready " + kRewarded);
  EXPECT_EQ(std::count(rec->events.begin(), rec->events.end(), "finish " + kRewarded + " Skipped"), 1);
}

TEST_F(AdvertsTest, EscapeSkipsOnceTheSkipControlWorks) {
  auto backend = std::make_unique<ScriptedInputBackend>();
  std::string error;
  // The numbers at the start of each script line are frames. At 60 frames a second the press at 30
  // comes after about half a second, inside the 2 second wait, and the one at 150 after about 2.5
  // seconds. The key is released at 31 so that the later press counts as a new one.
  ASSERT_TRUE(backend->Load("30 key_down escape\n31 key_up escape\n150 key_down escape\n", "test", error)) << error;
  w.engine().AddService(std::make_unique<InputService>(std::move(backend)));
  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>(5.0f, 2.0f));
  ads->AddListener(rec);
  ads->Initialize("0000000", false);
  ads->Show(kRewarded);
  w.Step(60);
  EXPECT_TRUE(ads->IsShowing()) << "too early to skip";
  // Brings the total to 160 frames, past the second press but far short of the 300 frames the
  // advert needs to end by itself. Only the skip can have closed it.
  w.Step(100);
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_EQ(std::count(rec->events.begin(), rec->events.end(), "finish " + kRewarded + " Skipped"), 1);
}

TEST_F(AdvertsTest, ShowingWhatIsNotReadyFailsOnTheNextEdge) {
  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>());
  ads->AddListener(rec);
  // The outcome is settled when Show is called. Initialize on the next line comes before the frame
  // edge, yet this request still ends as Failed.
  ads->Show(kRewarded);  // not initialised yet
  ads->Initialize("", false);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "without a game identifier"));
  ads->Show("noSuchPlacement");
  ads->Banner().Show("noSuchPlacement");
  EXPECT_FALSE(ads->Banner().IsShowing());
  // Both failed requests are queued by now, but nothing is delivered until the step.
  EXPECT_TRUE(rec->events.empty());
  w.Step();
  // Counted, not compared as a whole list, because other events from Initialize may share this
  // edge.
  EXPECT_EQ(std::count(rec->events.begin(), rec->events.end(), "finish " + kRewarded + " Failed"), 1);
  EXPECT_EQ(std::count(rec->events.begin(), rec->events.end(), "finish noSuchPlacement Failed"), 1);

  ads->Banner().SetPosition(BannerPosition::BottomCenter);
  ads->Banner().Show(kBanner);
  EXPECT_TRUE(ads->Banner().IsShowing());
  EXPECT_EQ(ads->Banner().Placement(), kBanner);
  ads->Banner().Hide();
  EXPECT_FALSE(ads->Banner().IsShowing());
}

TEST_F(AdvertsTest, ListenersComeAndGoAndOutliveScenes) {
  auto* ads = Advertisement::Install(std::make_unique<ScriptedAdvertService>());
  auto second = std::make_shared<Recorder>();
  // Listed first: removes the second recorder and starts the next advert from inside a callback.
  struct Chain : AdvertListener {
    AdvertService* ads;
    std::shared_ptr<AdvertListener> victim;
    void OnAdsDidFinish(const std::string& p, ShowResult) override {
      // Changes the listener list while the service is walking through it. Delivery has to cope
      // with that: the recorder listed after this one still gets its finish, and the removed one
      // does not.
      ads->RemoveListener(victim);
      // The check on the placement stops the chain after one link. Without it the finish of
      // "second" would start "second" again, and so on at every edge.
      if (p == "first") ads->Show("second");
    }
  };
  auto chain = std::make_shared<Chain>();
  chain->ads = ads;
  chain->victim = second;
  ads->AddListener(chain);
  ads->AddListener(rec);
  ads->AddListener(second);
  ads->AddListener(rec);  // once is enough
  // Chain, rec and second make three; the repeated rec was not added.
  EXPECT_EQ(ads->ListenerCount(), 3);

  // The last argument set to false keeps the service from announcing the placement, so the
  // expected list below starts with "start first" and has no "ready".
  ads->SetReady("first", true, false);
  ads->SetReady("second", true, false);
  ads->Show("first");
  w.Step();
  // With no finish delay set, start and finish are both delivered on one edge.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"start first", "finish first Finished"}));
  EXPECT_EQ(second->events, (std::vector<std::string>{"start first"})) << "removed before the finish reached it";
  w.Step();
  EXPECT_EQ(rec->events.size(), 4u) << "the advert started in a callback reports on the next edge";
  // Entry 0 is the start of "first" and entry 2 the start of "second", so they have to lie exactly
  // one frame apart.
  EXPECT_EQ(rec->frames[2], rec->frames[0] + 1);

  // A component's listener dies with its scene; the plain listener stays registered.
  auto* button = scene.CreateObject("RewardedButton")->AddComponent<AdButton>();
  ads->AddListener(std::make_shared<ComponentAdvertListener<AdButton>>(button));
  ads->SetReady(kRewarded, true);
  w.Step();
  // The single call is the "ready" event, since this SetReady leaves announcing switched on.
  EXPECT_EQ(button->calls, 1);
  w.NewScene("Reloaded");
  // Before the load there were three listeners: chain, rec and the button's. Chain and rec belong
  // to no scene and remain.
  EXPECT_EQ(ads->ListenerCount(), 2) << "the button's listener expired with its scene";
  ads->Show(kRewarded);
  w.Step();
  EXPECT_EQ(Advertisement::Service().ListenerCount(), 2) << "the service and its listeners survive the reload";
  EXPECT_EQ(rec->events.back(), "finish " + kRewarded + " Finished");
}

TEST_F(AdvertsTest, ScriptedServiceRecordsCallsAndPlaysItsScript) {
  auto* ads = Advertisement::Install(std::make_unique<ScriptedAdvertService>());
  ads->AddListener(rec);
  ads->Initialize("1234567", false);
  ads->Initialize("7654321", true);
  // The second Initialize changes neither the identifier nor the mode, although the call log below
  // holds both calls.
  EXPECT_EQ(ads->GameId(), "1234567");
  EXPECT_FALSE(ads->TestMode());
  EXPECT_FALSE(ads->IsReady(kRewarded));
  ads->SetReady(kRewarded, true);
  ads->SetResult(kRewarded, ShowResult::Skipped);
  ads->SetFinishDelay(2);
  ads->Show(kRewarded);
  ads->Banner().SetPosition(BannerPosition::BottomCenter);
  ads->Banner().Show(kBanner);
  ads->RaiseError("no fill");
  w.Step();
  // Events come out in the order they were raised: the error was raised after Show, so it follows
  // the start.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"ready " + kRewarded, "start " + kRewarded, "error no fill"}));
  w.Step();
  EXPECT_EQ(rec->events.size(), 3u);
  w.Step();
  // A delay of 2 puts the finish two edges after the start: start in the first step, nothing in
  // the second, finish in the third.
  EXPECT_EQ(rec->events.back(), "finish " + kRewarded + " Skipped");
  // The log holds what game code asks of the service. SetReady, SetResult, SetFinishDelay and
  // RaiseError steer the test and leave no entry, while a plain query such as IsReady does.
  EXPECT_EQ(ads->Calls(), (std::vector<std::string>{"Initialize 1234567 live", "Initialize 7654321 test",
                                                    "IsReady " + kRewarded, "Show " + kRewarded,
                                                    "Banner.SetPosition BottomCenter", "Banner.Show " + kBanner}));
  // Matches on the name of the call alone, so both entries count in spite of their different
  // arguments.
  EXPECT_EQ(ads->CountCalls("Initialize"), 2);
}

TEST_F(AdvertsTest, WithoutAServiceNothingIsEverReady) {
  EXPECT_FALSE(Advertisement::IsInstalled());
  // Service() gives a usable object even when nothing is installed, so game code can call it
  // without checking. Its calls do nothing visible but log a warning.
  AdvertService& none = Advertisement::Service();
  none.AddListener(rec);
  none.Initialize("1234567", false);
  EXPECT_FALSE(none.IsReady(kRewarded));
  none.Show(kRewarded);
  none.Banner().Show(kBanner);
  EXPECT_FALSE(none.Banner().IsShowing());
  w.Step(3);
  EXPECT_TRUE(rec->events.empty());
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "no advert service installed"));

  Advertisement::Install(std::make_unique<ScriptedAdvertService>());
  EXPECT_TRUE(Advertisement::IsInstalled());
  // Installing null removes the current service.
  Advertisement::Install(nullptr);
  EXPECT_FALSE(Advertisement::IsInstalled());
}

// The house advert as the player meets it: a panel over the whole game with its countdown, and a
// skip button that works once the wait is over.
TEST_F(AdvertsTest, HouseAdvertPanelCountsDownAndItsButtonSkips) {
  ScriptedInput& in = InstallScriptedInput(w.engine());
  UiService::Install(w.engine());
  // A button of the game that fills the screen beneath the advert.
  SceneObject* game = scene.CreateObject("GameCanvas");
  game->AddComponent<Canvas>();
  game->AddComponent<Image>();
  int gameClicks = 0;
  game->AddComponent<Button>()->onClick.AddListener([&] { ++gameClicks; });

  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>(5.0f, 3.0f));
  ads->AddListener(rec);
  ads->Initialize("0000000", false);
  ads->Show(kRewarded);
  w.Step();
  SceneObject* panel = SceneObject::Find("HouseAdvert");
  ASSERT_NE(panel, nullptr);
  Text* countdown = SceneObject::Find("HouseAdvert/Countdown")->GetComponent<Text>();
  SceneObject* skipObj = SceneObject::Find("HouseAdvert/SkipButton");
  Button* skip = skipObj->GetComponent<Button>();
  Text* caption = SceneObject::Find("HouseAdvert/SkipButton/Text")->GetComponent<Text>();
  EXPECT_EQ(countdown->text, "Reward in 5");
  EXPECT_EQ(caption->text, "Skip in 3");
  EXPECT_FALSE(skip->interactable);

  // The centre is worked out once, in screen coordinates, and used for both clicks, so the only
  // difference between them is the time.
  const Vector2 at = ScreenRectOfObject(*skipObj, UiSystem::ScreenSize()).Center();
  in.Click(at.x, at.y);
  w.Step(2);
  EXPECT_TRUE(ads->IsShowing()) << "too early to skip";
  w.StepSeconds(3);
  EXPECT_EQ(caption->text, "Skip");
  // The countdown rounds up. About 3.03 seconds have run by now, 3 seconds plus the two frames
  // after the first click, which leaves 1.97 of 5 and shows as 2.
  EXPECT_EQ(countdown->text, "Reward in 2");
  in.Click(at.x, at.y);
  w.Step(2);
  EXPECT_FALSE(ads->IsShowing());
  // The panel is switched off, not destroyed, so the pointer found earlier can still be asked
  // here.
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(std::count(rec->events.begin(), rec->events.end(), "finish " + kRewarded + " Skipped"), 1);
  // The game's button lies under both click positions, so a press that passed through the panel
  // would raise this count.
  EXPECT_EQ(gameClicks, 0) << "the advert takes every press";
}

TEST_F(AdvertsTest, TheBannerStripShowsWhereTheBannerIsAndComesBackAfterALoad) {
  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>());
  ads->Initialize("0000000", true);
  ads->Banner().SetPosition(BannerPosition::TopCenter);
  ads->Banner().Show(kBanner);
  w.Step();
  SceneObject* strip = SceneObject::Find("HouseBanner/Strip");
  ASSERT_NE(strip, nullptr);
  // Anchors run from 0 to 1 with y pointing up, so (0.5, 1) is the middle of the top edge.
  EXPECT_EQ(strip->GetComponent<RectTransform>()->anchorMin, (Vector2{0.5f, 1}));
  ads->Banner().Hide();
  w.Step();
  EXPECT_EQ(SceneObject::Find("HouseBanner"), nullptr);
  ads->Banner().Show(kBanner);
  w.NewScene("Next");
  // The new scene starts without the strip. The service still counts the banner as showing and
  // puts the strip up again during a frame, so this step is needed before looking for it.
  w.Step();
  EXPECT_NE(SceneObject::Find("HouseBanner/Strip"), nullptr) << "the banner stays up from scene to scene";
}

TEST_F(AdvertsTest, WithoutANetworkTheHouseAdvertHasNothingToShow) {
  InputServiceConfig offline;
  // The advert service learns about the network through the input service, which is why an offline
  // input setup is enough to leave it without adverts.
  offline.network = NetworkReachability::NotReachable;
  InstallScriptedInput(w.engine(), offline);
  auto* ads = Advertisement::Install(std::make_unique<LocalAdvertService>());
  ads->AddListener(rec);
  ads->Initialize("0000000", false);
  EXPECT_FALSE(ads->IsReady(kRewarded));
  ads->Show(kRewarded);
  ads->Banner().Show(kBanner);
  w.Step();
  // Comparing the whole list also proves that Initialize announced no placement as ready.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"finish " + kRewarded + " Failed"}));
  EXPECT_FALSE(ads->Banner().IsShowing());
  EXPECT_EQ(SceneObject::Find("HouseAdvert"), nullptr);
}

TEST(AdvertSettingsTest, GameIdentifierComesFromTheSettingsResource) {
  {
    // The inner block ends this world before the one with the fixtures is made, so the two never
    // exist at the same time.
    TestWorld w;  // the game's own data
    const AdvertSettings shipped = AdvertSettings::Load();
    EXPECT_TRUE(std::regex_match(shipped.gameId, std::regex("[0-9]{7}"))) << shipped.gameId;
  }
  TestWorld w(Fixtures());
  const AdvertSettings s = AdvertSettings::Load();
  EXPECT_EQ(s.gameId, "1234567");
  EXPECT_FALSE(s.testMode);
  EXPECT_EQ(s.houseAdvertSeconds, 4);
  EXPECT_EQ(s.skippableAfterSeconds, 3) << "absent keys keep their defaults";
  EXPECT_EQ(s.houseAdvert.title, "CUBE");
  // Compared with a default-built HouseAdvertTexts instead of a copied word, so rewording the
  // default does not break the test.
  EXPECT_EQ(s.houseAdvert.skip, HouseAdvertTexts{}.skip) << "a word of the wrong type keeps its default";

  struct Bad {
    const char* path;
    const char* message;
  };
  // Each row pairs a resource path with a piece of the message its load should log. A missing
  // file, broken JSON, wrong types and a path that climbs out of its folder all have to end in
  // default settings, not in a failed load.
  for (const Bad& b : {Bad{"Settings/missing", "not found"}, Bad{"Settings/broken", "not a JSON object"},
                       Bad{"Settings/wrongtypes", "has the wrong type"}, Bad{"../Settings/adverts", ""}}) {
    // Cleared on each pass, so a message from an earlier row cannot satisfy the check for this
    // one.
    w.log().Clear();
    const AdvertSettings d = AdvertSettings::Load(b.path);
    EXPECT_EQ(d.gameId, "") << b.path;
    EXPECT_TRUE(d.testMode) << b.path;
    EXPECT_TRUE(w.log().Contains(b.message)) << b.path << "\n" << w.log().Dump();
  }
}
}  // namespace
