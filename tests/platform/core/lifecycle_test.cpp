// Hook order and timing of components, as the frame loop runs them.
#include <gtest/gtest.h>

#include "probe_components.h"
#include "support/test_world.h"

namespace {
class LifecycleTest : public ::testing::Test {
 protected:
  // The journal is one static list shared by the whole process, so lines left by an earlier test
  // would otherwise spoil the counts here.
  void SetUp() override { Journal::Clear(); }
};

TEST_F(LifecycleTest, SceneLoadBuildsEverythingBeforeTheFirstCreationHook) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Lifecycle"));
  // A's creation hook already sees B, listed after it, with its scene data.
  auto* a = w.scene().Find("A")->GetComponent<Probe>();
  // Probe::OnCreate writes the name and value of `other`. A fresh Probe has value 0, so the 2
  // shows that B's scene data was already applied; with `other` unresolved the string would stay
  // empty.
  EXPECT_EQ(a->seenInCreate, "B:2");
  // Creation and enabling go object by object in hierarchy order; disabled ones are created too.
  std::vector<std::string> expected{"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable", "C.OnCreate", "D.OnCreate"};
  // The comparison is exact, so missing lines matter too. C switches itself off inside OnCreate,
  // before it would be enabled, and so gets neither OnEnable nor OnDisable.
  EXPECT_EQ(Journal::Lines(), expected);
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateAndWaitsForEnabling) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Lifecycle"));
  // Drops the lines written while loading, so the counts below cover frames alone.
  Journal::Clear();
  w.Step();
  EXPECT_EQ(Journal::Count("A.OnStart"), 1);
  // IndexOf gives -1 for a missing line, which would pass as "earlier"; the count above rules that
  // out for OnStart.
  EXPECT_LT(Journal::IndexOf("A.OnStart"), Journal::IndexOf("A.OnUpdate"));
  EXPECT_EQ(Journal::Count("C.OnStart"), 0) << "disabled in its creation hook";
  EXPECT_EQ(Journal::Count("D.OnUpdate"), 0);
  w.Step();
  EXPECT_EQ(Journal::Count("A.OnStart"), 1);
  EXPECT_EQ(Journal::Count("A.OnUpdate"), 2);

  w.scene().Find("C")->GetComponent<Probe>()->SetEnabled(true);
  // OnEnable runs inside SetEnabled itself, before any frame. OnStart waits for the next step.
  EXPECT_EQ(Journal::Count("C.OnEnable"), 1);
  w.Step();
  EXPECT_EQ(Journal::Count("C.OnStart"), 1);
  EXPECT_EQ(Journal::Count("C.OnUpdate"), 1);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Lifecycle"));
  w.Step();
  EXPECT_EQ(Journal::Count("Sleeper.OnCreate"), 0);
  SceneObject* sleeper = w.scene().Find("Sleeper");
  EXPECT_EQ(sleeper, nullptr) << "find by name sees active objects only";
  // Since Find can't return an inactive object, the test goes through the root list and relies on
  // Sleeper being the last root of the scene.
  w.scene().Roots().back()->Owner()->SetActive(true);
  EXPECT_EQ(Journal::Count("Sleeper.OnCreate"), 1);
  EXPECT_EQ(Journal::Count("SleeperChild.OnCreate"), 1);
  // Activation finishes the parent, enabling included, before it creates the child.
  EXPECT_LT(Journal::IndexOf("Sleeper.OnEnable"), Journal::IndexOf("SleeperChild.OnCreate"));
  w.Step();
  EXPECT_EQ(Journal::Count("SleeperChild.OnStart"), 1);

  // Deactivating disables without destroying; activating again enables without re-creating.
  w.scene().Find("Sleeper")->SetActive(false);
  // Only the parent was switched off, yet the child's component gets the hook, because activity is
  // inherited down the tree.
  EXPECT_EQ(Journal::Count("SleeperChild.OnDisable"), 1);
  EXPECT_EQ(Journal::Count("SleeperChild.OnDestroy"), 0);
  w.scene().Roots().back()->Owner()->SetActive(true);
  EXPECT_EQ(Journal::Count("SleeperChild.OnCreate"), 1);
  // Two enables, one for each activation, against a single creation.
  EXPECT_EQ(Journal::Count("SleeperChild.OnEnable"), 2);
}

TEST_F(LifecycleTest, CopyingATemplateRunsCreationAtOnceAndStartBeforeFirstUpdate) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Instances"));
  SceneObject* tmpl = w.scene().Find("Spawner")->GetComponent<Probe>()->other.Get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->IsTemplate());
  // A change to the template before copying shows in the copy.
  tmpl->GetComponent<Probe>()->value = 42;
  // From here the journal holds nothing but what the copying causes.
  Journal::Clear();
  SceneObject* copy = Instantiate(tmpl, Vector3{5, 0, 0}, Quaternion::Identity());
  EXPECT_EQ(copy->Name(), "Box(Clone)");
  EXPECT_EQ(copy->Tag(), "Obstacle");
  EXPECT_EQ(copy->GetComponent<Probe>()->value, 42);
  EXPECT_EQ(copy->transform.Position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(copy->transform.LocalScale(), (Vector3{2, 2, 2}));
  // References inside the copied tree point at the copies.
  EXPECT_EQ(copy->GetComponent<Probe>()->other.Get(), copy->transform.Find("Lid")->Owner());
  EXPECT_EQ(copy->GetComponent<Probe>()->otherTransform.Get(), &copy->transform);
  std::vector<std::string> expected{"Box(Clone).OnCreate", "Box(Clone).OnEnable", "Lid.OnCreate", "Lid.OnEnable"};
  // Checked before any step, so these hooks ran inside Instantiate. OnStart is absent because it
  // belongs to the next frame.
  EXPECT_EQ(Journal::Lines(), expected);
  w.Step();
  EXPECT_LT(Journal::IndexOf("Box(Clone).OnStart"), Journal::IndexOf("Box(Clone).OnUpdate"));
  // The template itself never gets hooks.
  EXPECT_EQ(Journal::Count("Box.OnCreate"), 0);
}

// Makes one object from within the update pass. The `done` flag keeps the second frame from making
// another, which would double the counts for "Late".
class Spawner : public Component {
 public:
  SceneObject* made = nullptr;
  bool done = false;
  void OnUpdate() override {
    if (done) return;
    done = true;
    made = ActiveScene()->CreateObject("Late");
    made->AddComponent<Probe>();
    Journal::Add("spawned");
  }
};

TEST_F(LifecycleTest, ObjectMadeDuringUpdatesStartsAndUpdatesFromTheNextFrame) {
  TestWorld w;
  Scene& s = w.NewScene();
  auto* spawner = s.CreateObject("Spawner")->AddComponent<Spawner>();
  w.Step();
  ASSERT_NE(spawner->made, nullptr);
  EXPECT_EQ(Journal::Count("Late.OnCreate"), 1) << "made at run time: created at once";
  EXPECT_EQ(Journal::Count("Late.OnStart"), 0);
  EXPECT_EQ(Journal::Count("Late.OnUpdate"), 0);
  // Late updates are checked as well: the new object sits out the rest of the frame it was made
  // in, not just the running update pass.
  EXPECT_EQ(Journal::Count("Late.OnLateUpdate"), 0);
  w.Step();
  EXPECT_EQ(Journal::Count("Late.OnStart"), 1);
  EXPECT_EQ(Journal::Count("Late.OnUpdate"), 1);
}

TEST_F(LifecycleTest, LookupsByTypeFindSubclassesAndDisabledComponentsInOrder) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("O");
  auto* first = o->AddComponent<DerivedProbe>();
  first->SetEnabled(false);
  auto* second = o->AddComponent<Probe>();
  // Asking for Probe returns the DerivedProbe: it was added first, and neither its subclass nor
  // its disabled state hides it.
  EXPECT_EQ(o->GetComponent<Probe>(), first);
  EXPECT_EQ(o->GetComponents<Probe>(), (std::vector<Probe*>{first, second}));
  EXPECT_EQ(o->GetComponent<DerivedProbe>(), first);

  SceneObject* child = s.CreateObject("Child", &o->transform);
  auto* inChild = child->AddComponent<DerivedProbe>();
  SceneObject* grandChild = s.CreateObject("GrandChild", &child->transform);
  // GrandChild has no component of its own, so the search climbs one level to Child.
  EXPECT_EQ(grandChild->GetComponentInParent<DerivedProbe>(), inChild);
  // The downward search begins with the object itself, so O's own component wins over Child's.
  EXPECT_EQ(o->GetComponentInChildren<DerivedProbe>(), first);
  EXPECT_EQ(child->GetComponentInChildren<Probe>(), inChild);
  child->SetActive(false);
  // The two are `first` and `second`, both on O. A disabled component still counts, while an
  // inactive object takes its components out of the result.
  EXPECT_EQ(o->GetComponentsInChildren<Probe>().size(), 2u) << "inactive child skipped";
  EXPECT_EQ(o->GetComponentsInChildren<Probe>(true).size(), 3u);
  // The scene-wide search follows the same rule: disabled components count, those on inactive
  // objects don't.
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
  EXPECT_EQ(FindObjectOfType<DerivedProbe>(), first);
}

TEST_F(LifecycleTest, DestructionWaitsForTheFrameEndThenHandlesReadEmpty) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("Doomed");
  o->AddComponent<Probe>();
  SceneObject* child = s.CreateObject("Kid", &o->transform);
  child->AddComponent<Probe>();
  Ref<SceneObject> ref(o);
  Ref<Probe> childProbe(child->GetComponent<Probe>());
  w.Step();
  Destroy(o);
  Destroy(o);  // harmless twice
  EXPECT_TRUE(ref) << "still resolves until the frame ends";
  EXPECT_TRUE(o->IsBeingDestroyed());
  Journal::Clear();
  // Destroy was called between frames, so this whole frame still runs with both objects before
  // they go at its end.
  w.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(Journal::Count("Doomed.OnUpdate"), 1) << "it still gets its hooks in its last frame";
  // The child is disabled before the parent's OnDestroy runs, so that hook never meets a child
  // that is still enabled.
  EXPECT_LT(Journal::IndexOf("Kid.OnDisable"), Journal::IndexOf("Doomed.OnDestroy"));
  EXPECT_EQ(Journal::Count("Kid.OnDestroy"), 1);
  EXPECT_EQ(s.ObjectCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestructionUsesGameTime) {
  TestWorld w(ProbeFixtures(), 0.1f);
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("Later");
  Ref<SceneObject> ref(o);
  Destroy(o, 0.55f);
  // Five steps of 0.1 s make 0.5 s, short of 0.55; the sixth makes 0.6. The half step of margin
  // keeps float rounding from deciding the result.
  w.Step(5);
  EXPECT_TRUE(ref);
  w.Step(1);
  EXPECT_FALSE(ref);

  SceneObject* c = s.CreateObject("Component holder");
  Ref<Probe> probe(c->AddComponent<Probe>());
  Destroy(probe.Get(), 0.2f);
  w.Step(3);
  EXPECT_FALSE(probe);
  // Destroying a component leaves its object in place, now with an empty component list.
  EXPECT_EQ(c->Components().size(), 0u);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  TestWorld w;
  Scene& s = w.NewScene();
  s.CreateObject("Bad")->AddComponent<Thrower>();
  s.CreateObject("Good")->AddComponent<Probe>();
  w.Step(2);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "boom"));
  EXPECT_TRUE(w.log().Contains("Bad ("));
  // One update for each of the two frames, so the throw from Bad neither ended a frame nor stopped
  // the next one.
  EXPECT_EQ(Journal::Count("Good.OnUpdate"), 2);
}

TEST_F(LifecycleTest, SendMessageAndScheduledCallsReachPublishedMethods) {
  TestWorld w(ProbeFixtures(), 0.1f);
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("Target");
  auto* p = o->AddComponent<Probe>();
  // The result is the number of methods reached. Ping and SetValue can be found by name because
  // Probe::Describe publishes them.
  EXPECT_EQ(o->SendMessage("Ping"), 1);
  EXPECT_EQ(o->SendMessage("SetValue", 5), 1);
  EXPECT_EQ(p->value, 5);
  EXPECT_EQ(o->SendMessage("Nothing"), 0);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Nothing"));

  Journal::Clear();
  p->Invoke("Ping", 0.25f);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  // With steps of 0.1 s, a delay of 0.25 s is still pending at 0.2 and due at 0.3, the third step.
  w.Step(2);
  EXPECT_EQ(Journal::Count("Target.Ping"), 0);
  w.Step(1);
  EXPECT_EQ(Journal::Count("Target.Ping"), 1);
  p->Invoke("Ping", 0.1f);
  p->CancelInvoke("Ping");
  w.Step(3);
  EXPECT_EQ(Journal::Count("Target.Ping"), 1);
  p->Invoke("Missing", 1);
  // The unknown name is reported by Invoke itself; no step has run since the call.
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Probe.Missing couldn't be called"));
  // A scheduled call runs while the component is disabled, but not once it is destroyed.
  p->Invoke("Ping", 0.1f);
  p->SetEnabled(false);
  w.Step(2);
  EXPECT_EQ(Journal::Count("Target.Ping"), 2);
  p->Invoke("Ping", 0.25f);
  Destroy(p);
  // The call would be due in the third frame, but the component is gone at the end of the first.
  w.Step(3);
  EXPECT_EQ(Journal::Count("Target.Ping"), 2);
}
}  // namespace
