/*
 * Runs one scene's physics on a Bullet world and keeps it in step with the object transforms.
 * Components register colliders, bodies and forces, but Bullet objects are built late: Sync gives
 * waiting colliders to entries, rebuilds dirty entries and takes over moved transforms.
 * PhysicsStep then applies forces, steps Bullet, writes poses back and turns manifold callbacks
 * into events. Component hooks run last, because they may change the world. Ray and overlap
 * queries call Sync first, so they see changes made since the last step.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/hook_guard.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/obj_mesh.h"
#include "platform/physics/physics_entry.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/resources/resources.h"

namespace {

// Broadphase groups: who may touch whom, following which pairs raise messages.
constexpr int kDynamic = 1, kKinematic = 2, kStatic = 4, kTriggerStatic = 8, kTriggerBody = 16;
constexpr int kMaskDynamic = kDynamic | kKinematic | kStatic | kTriggerStatic | kTriggerBody;
// Bullet pairs two objects only if each one's mask holds the other's group. Kinematic bodies
// therefore raise nothing against each other or against static colliders.
constexpr int kMaskKinematic = kDynamic | kTriggerStatic | kTriggerBody;
constexpr int kMaskStatic = kDynamic | kTriggerBody;
constexpr int kMaskTriggerStatic = kDynamic | kKinematic | kTriggerBody;
constexpr int kMaskTriggerBody = kMaskDynamic;

constexpr float kMinHalfExtent = 0.005f;  // a zero-size collider keeps this much thickness
constexpr float kFriction = 0.6f;
// A body must stay below both speeds for a while before Bullet lets it sleep.
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;

PhysicsEntry* EntryOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

// For a compound, index is the child number, which equals the collider's place in the list; -1 or
// a number out of range gives the first collider. For a single shape it may be a triangle number
// and is ignored.
Collider* ColliderOf(const PhysicsEntry* e, int index) {
  if (!e || e->colliders.empty()) return nullptr;
  if (e->compound && index >= 0 && index < static_cast<int>(e->colliders.size())) return e->colliders[index];
  return e->colliders[0];
}

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Bullet damps by (1 - d)^dt per step; Unity-style drag divides by (1 + drag·dt).
float Damping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float perStep = 1.0f / (1.0f + drag * dt);
  // The power 1/dt cancels Bullet's power of dt. With drag 1 and dt 0.02, perStep is 0.9804, its
  // 50th power 0.3715 and the result 0.6285; Bullet's 0.3715^0.02 is 0.9804 again.
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// A box whose margin never exceeds its own size.
std::unique_ptr<btCollisionShape> MakeBox(btVector3 half) {
  half.setMax(btVector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
  auto box = std::make_unique<btBoxShape>(half);
  // The margin is half the smallest half extent, at most 0.04: a half extent of 0.005 gives
  // 0.0025.
  float m = std::min(0.04f, half.minAxis() == 0 ? half.x() * 0.5f : half[half.minAxis()] * 0.5f);
  box->setMargin(m);
  return box;
}

// Two colliders by instance id. Resolve puts the smaller id in a, so both orders of a pair find
// the same map entry.
struct PairKey {
  std::uint64_t a, b;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

// One touching pair of colliders. Several Bullet manifolds can support the same pair, so the touch
// ends when their count falls to zero, not when one of them goes.
struct PairState {
  int manifolds = 0;  // 0 while suspended by a rebuild
  bool trigger = false;
  Ref<Collider> a, b;
};

// A begun or ended touch, queued until Bullet has finished its step. An ended touch has no point
// or normal.
struct Event {
  Ref<Collider> a, b;
  Vector3 point, normal;  // normal from b towards a
  bool trigger = false;
  bool enter = true;
};

// Member order matters: bvh refers to array and array to mesh, and C++ destroys members in reverse
// order.
struct MeshAsset {
  CollisionMesh mesh;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

// Tells Ended why a manifold went: in Step the touch is over, in Rebuild it may come back, in
// Remove it is dropped without an event.
enum class Mode { None, Step, Rebuild, Remove };

}  // namespace

// The Bullet members are declared so that each outlives those built on it. The entries come after
// world and are freed before it, which is why the destructor takes their bodies out first.
struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& o) : owner(o) { world.setGravity(btVector3(0, -9.81f, 0)); }
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  // Registered colliders without an entry; AssignColliders places them at the next Sync.
  std::vector<Collider*> unassigned;
  std::vector<PhysicsEntry*> dirty;
  std::vector<RigidBody*> forceQueue;
  std::vector<ConstantForce*> constantForces;
  // Raw pointers into entries, so Kill sets nestedDirty and Sync refills the list before WriteBack
  // reads it.
  std::vector<PhysicsEntry*> nestedDynamic;
  bool needCompact = false;
  bool nestedDirty = false;
  // The step length that the bodies' damping was worked out for.
  float dt = 0.02f;

  Mode mode = Mode::None;
  std::vector<btPersistentManifold*> started;
  std::unordered_set<const btPersistentManifold*> startedSet;  // those of `started` still touching
  // The pair each resolved manifold counts towards, so Ended needs neither its contact points nor
  // its colliders.
  std::unordered_map<const btPersistentManifold*, PairKey> manifoldKeys;
  std::map<PairKey, PairState> pairs;
  // Pairs whose last manifold went in a rebuild; Resolve ends those that have none again after the
  // next step.
  std::vector<PairKey> suspended;
  std::vector<Event> events;
  std::map<std::string, std::shared_ptr<MeshAsset>> meshes;

  // ---- registration ----
  PhysicsEntry* NewEntry(PhysicsEntry::Kind kind, SceneObject* obj);
  RigidBody* NearestBody(SceneObject* obj) const;
  void MarkDirty(PhysicsEntry* e);
  void Detach(Collider* c);
  void Kill(PhysicsEntry* e);
  void AssignColliders();
  void Compact();

  // ---- Bullet objects ----
  void Build(PhysicsEntry* e);
  std::unique_ptr<btCollisionShape> MakeShape(Collider& c, Vector3 scale, bool forBody);
  std::shared_ptr<MeshAsset> LoadMesh(const std::string& path);
  void ApplyBody(PhysicsEntry* e);
  void ApplyStatic(PhysicsEntry* e);
  void AddToWorld(PhysicsEntry* e);
  void RemoveFromWorld(PhysicsEntry* e, Mode m);
  void IgnoreOwnBody(PhysicsEntry* e);

  // ---- per step ----
  void Sync();
  void Moved(PhysicsEntry& e, std::uint64_t stamp);
  std::uint64_t ChildStamp(const PhysicsEntry& e) const;
  void UpdateChildren(PhysicsEntry& e);
  void ApplyForces();
  void Pin(PhysicsEntry& e);
  void WriteBack();
  void WritePose(PhysicsEntry& e);
  void SetDt(float newDt);

  // ---- contacts ----
  void Started(btPersistentManifold* m);
  void Ended(btPersistentManifold* m);
  void Resolve();
  void Deliver();
  bool Live(const Collider* c) const;
  void DeliverTrigger(Collider& self, Collider& other, bool enter);
  void DeliverContact(Collider& self, Collider& other, Vector3 point, Vector3 normal);
};

namespace {
// Bullet's callbacks are global function pointers without user data, so they find the working
// world through this.
PhysicsWorld::Impl* g_active = nullptr;

void OnManifoldStarted(btPersistentManifold* const& m) {
  if (g_active) g_active->Started(m);
}
void OnManifoldEnded(btPersistentManifold* const& m) {
  if (g_active) g_active->Ended(m);
}

// Routes Bullet's manifold callbacks to one world while it works.
class ActiveScope {
 public:
  // Keeps the previous world and mode, so a scope opened inside another restores both when it
  // ends.
  ActiveScope(PhysicsWorld::Impl* w, Mode& slot, Mode m) : prev_(g_active), prevMode_(slot), slot_(slot) {
    gContactStartedCallback = OnManifoldStarted;
    gContactEndedCallback = OnManifoldEnded;
    g_active = w;
    slot = m;
  }
  ~ActiveScope() {
    g_active = prev_;
    slot_ = prevMode_;
  }

 private:
  PhysicsWorld::Impl* prev_;
  Mode prevMode_;
  Mode& slot_;
};
}  // namespace

// Takes the bodies out while the world still exists. With g_active cleared, the manifolds that end
// here raise no events.
PhysicsWorld::Impl::~Impl() {
  g_active = (g_active == this) ? nullptr : g_active;
  for (auto& e : entries) {
    if (e->inWorld) world.removeRigidBody(e->body.get());
    e->inWorld = false;
  }
}

// ---------------------------------------------------------------- registration

PhysicsEntry* PhysicsWorld::Impl::NewEntry(PhysicsEntry::Kind kind, SceneObject* obj) {
  auto e = std::make_unique<PhysicsEntry>();
  e->kind = kind;
  e->object = obj;
  // depth counts the ancestors: 0 for a root, 2 for its grandchild. WriteBack depends on it to
  // write parents first.
  for (Transform* p = obj->transform.Parent(); p; p = p->Parent()) ++e->depth;
  e->nested = e->depth > 0;
  entries.push_back(std::move(e));
  return entries.back().get();
}

// Starts at the object itself. A RigidBody not registered in this world is passed over, so its
// colliders can join a body further up.
RigidBody* PhysicsWorld::Impl::NearestBody(SceneObject* obj) const {
  for (Transform* t = &obj->transform; t; t = t->Parent()) {
    RigidBody* rb = t->Owner()->GetComponent<RigidBody>();
    if (rb && rb->entry_ && rb->world_ == &owner) return rb;
  }
  return nullptr;
}

// shapeDirty also means "is in the dirty list", so several changes before a step cost one build.
void PhysicsWorld::Impl::MarkDirty(PhysicsEntry* e) {
  if (e->shapeDirty || e->dead) return;
  e->shapeDirty = true;
  dirty.push_back(e);
}

// Leaves the collider without an entry; the caller decides whether to queue it again. A static or
// trigger entry dies with its one collider, while a body stays and is rebuilt, if need be with an
// empty shape.
void PhysicsWorld::Impl::Detach(Collider* c) {
  PhysicsEntry* e = c->entry_;
  if (!e) return;
  c->entry_ = nullptr;
  e->colliders.erase(std::remove(e->colliders.begin(), e->colliders.end(), c), e->colliders.end());
  if (e->kind != PhysicsEntry::Kind::Body && e->colliders.empty()) Kill(e);
  else MarkDirty(e);
}

// Takes the entry out of Bullet and marks it dead. Compact frees the memory at the next Sync, so
// pointers still in the dirty list stay valid until then.
void PhysicsWorld::Impl::Kill(PhysicsEntry* e) {
  if (e->dead) return;
  if (e->inWorld) RemoveFromWorld(e, Mode::Remove);
  e->dead = true;
  e->rb = nullptr;
  needCompact = true;
  nestedDirty = true;
  // Without this the body would keep a pointer to an entry that Compact frees.
  if (e->owner) {
    auto& t = e->owner->triggers;
    t.erase(std::remove(t.begin(), t.end(), e), t.end());
    e->owner = nullptr;
  }
  // Riding triggers go with their body, and their colliders are queued for a new place. Clearing
  // owner first keeps the inner Kill from erasing in the list this loop runs over.
  for (PhysicsEntry* t : e->triggers) {
    for (Collider* c : t->colliders) {
      c->entry_ = nullptr;
      unassigned.push_back(c);
    }
    t->colliders.clear();
    t->owner = nullptr;
    Kill(t);
  }
  e->triggers.clear();
}

void PhysicsWorld::Impl::AssignColliders() {
  std::vector<Collider*> list;
  list.swap(unassigned);
  for (Collider* c : list) {
    // A collider that already has an entry is skipped, so it cannot end up in two.
    if (c->world_ != &owner || c->entry_) continue;
    RigidBody* rb = NearestBody(c->gameObject);
    PhysicsEntry* e = nullptr;
    // A trigger gets its own entry even below a body, because Bullet's no-response flag covers a
    // whole object and not one child of a compound.
    if (c->IsTrigger()) {
      e = NewEntry(PhysicsEntry::Kind::Trigger, c->gameObject);
      e->colliders.push_back(c);
      if (rb) {
        e->rb = rb;
        e->owner = rb->entry_;
        rb->entry_->triggers.push_back(e);
      }
    } else if (rb) {
      e = rb->entry_;
      e->colliders.push_back(c);
    } else {
      e = NewEntry(PhysicsEntry::Kind::Static, c->gameObject);
      e->colliders.push_back(c);
    }
    c->entry_ = e;
    MarkDirty(e);
  }
}

void PhysicsWorld::Impl::Compact() {
  needCompact = false;
  // The dirty list goes first: its test reads entries that the next line frees.
  std::erase_if(dirty, [](PhysicsEntry* e) { return e->dead; });
  std::erase_if(entries, [](const std::unique_ptr<PhysicsEntry>& e) { return e->dead; });
}

// ---------------------------------------------------------------- Bullet objects

std::shared_ptr<MeshAsset> PhysicsWorld::Impl::LoadMesh(const std::string& path) {
  auto it = meshes.find(path);
  if (it != meshes.end()) return it->second;
  std::shared_ptr<MeshAsset> asset;
  auto file = Resources::Resolve(path, {".obj"});
  if (!file) {
    Log::Error("MeshCollider: mesh '" + path + "' not found; using a unit box");
  } else if (auto text = Resources::ReadFileText(*file)) {
    if (auto mesh = ParseObjMesh(*text, path)) {
      asset = std::make_shared<MeshAsset>();
      asset->mesh = std::move(*mesh);
      // Bullet reads these arrays in place and copies nothing, so the mesh is moved into the asset
      // before its addresses are taken and must not be resized afterwards.
      asset->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(asset->mesh.indices.size() / 3), asset->mesh.indices.data(), 3 * sizeof(int),
          static_cast<int>(asset->mesh.vertices.size()), &asset->mesh.vertices[0].x, sizeof(Vector3));
      asset->bvh = std::make_unique<btBvhTriangleMeshShape>(asset->array.get(), true);
    }
  }
  // A failed load is stored as null, so a missing file is logged once and not at every rebuild.
  meshes[path] = asset;
  return asset;
}

// Builds one collider's shape with the world scale already in it. A collider of another type, or a
// mesh that failed to load, becomes a box of the scale's size.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(Collider& c, Vector3 s, bool forBody) {
  s = AbsScale(s);
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    Vector3 size = AbsScale(box->Size());
    return MakeBox(ToBt(Vector3::Scale(size, s) * 0.5f));
  }
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    float r = std::max(std::fabs(sphere->Radius()) * std::max({s.x, s.y, s.z}), kMinHalfExtent);
    return std::make_unique<btSphereShape>(r);
  }
  if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->Direction(), 0, 2);
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(std::fabs(cap->Radius()) * across, kMinHalfExtent);
    // Bullet measures the height between the cap centres, so both radii come off: height 2 with
    // radius 0.5 gives 1. A height below the diameter gives 0, which is a sphere.
    float h = std::max(std::fabs(cap->Height()) * s[axis] - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
  }
  if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
    const std::string& m = mc->Mesh();
    if (m == "Cube") return MakeBox(ToBt(s * 0.5f));
    if (m == "Sphere") return std::make_unique<btSphereShape>(std::max(0.5f * std::max({s.x, s.y, s.z}), kMinHalfExtent));
    if (m == "Capsule") {
      float r = std::max(0.5f * std::max(s.x, s.z), kMinHalfExtent);
      return std::make_unique<btCapsuleShape>(r, std::max(2.0f * s.y - 2 * r, 0.0f));
    }
    if (m == "Cylinder") {
      // Bullet takes half extents, so at scale 1 this cylinder is 1 wide and 2 tall along y.
      btVector3 half(0.5f * s.x, s.y, 0.5f * s.z);
      half.setMax(btVector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
      return std::make_unique<btCylinderShape>(half);
    }
    // At scale 1 the plane is 10 by 10 and the quad 1 by 1; MakeBox raises their zero half
    // thickness to kMinHalfExtent.
    if (m == "Plane") return MakeBox(btVector3(5 * s.x, 0, 5 * s.z));
    if (m == "Quad") return MakeBox(btVector3(0.5f * s.x, 0.5f * s.y, 0));
    auto asset = LoadMesh(m);
    if (!asset) return MakeBox(ToBt(s * 0.5f));
    // Bullet's triangle mesh shapes cannot serve dynamic bodies, so a body gets the convex hull of
    // the vertices.
    if (forBody || mc->Convex()) {
      auto hull = std::make_unique<btConvexHullShape>(&asset->mesh.vertices[0].x,
                                                     static_cast<int>(asset->mesh.vertices.size()), sizeof(Vector3));
      hull->setLocalScaling(ToBt(s));
      hull->setMargin(0.01f);
      return hull;
    }
    // Differently scaled colliders share one triangle tree. The raw pointer stays valid because
    // meshes keeps the asset.
    return std::make_unique<btScaledBvhTriangleMeshShape>(asset->bvh.get(), ToBt(s));
  }
  return MakeBox(ToBt(s * 0.5f));
}

// Needs a built body with group and mask set. Bullet takes both only here, so changing them means
// removing the body and adding it again.
void PhysicsWorld::Impl::AddToWorld(PhysicsEntry* e) {
  if (e->inWorld) return;
  world.addRigidBody(e->body.get(), e->group, e->mask);
  e->inWorld = true;
}

// Removing a body ends its manifolds and so calls Ended, which uses m to tell a pause in a touch
// from its end.
void PhysicsWorld::Impl::RemoveFromWorld(PhysicsEntry* e, Mode m) {
  if (!e->inWorld) return;
  ActiveScope scope(this, mode, m);
  world.removeRigidBody(e->body.get());
  e->inWorld = false;
}

// Keeps a trigger from reporting the body it rides on or its sibling triggers. Builds come in any
// order, so each side links to what already has a Bullet body, and whichever is built later makes
// the link.
void PhysicsWorld::Impl::IgnoreOwnBody(PhysicsEntry* e) {
  if (e->kind == PhysicsEntry::Kind::Trigger && e->owner) {
    if (e->owner->body) e->body->setIgnoreCollisionCheck(e->owner->body.get(), true);
    for (PhysicsEntry* sib : e->owner->triggers) {
      if (sib != e && sib->body) e->body->setIgnoreCollisionCheck(sib->body.get(), true);
    }
  } else if (e->kind == PhysicsEntry::Kind::Body) {
    for (PhysicsEntry* t : e->triggers) {
      if (t->body) t->body->setIgnoreCollisionCheck(e->body.get(), true);
    }
  }
}

// Makes or remakes the Bullet side of an entry from its colliders and transform. On a rebuild the
// btRigidBody itself is kept and given a new shape, so a dynamic body keeps its velocity.
void PhysicsWorld::Impl::Build(PhysicsEntry* e) {
  e->shapeDirty = false;
  if (e->dead) return;
  bool wasIn = e->inWorld;
  btTransform oldPose = wasIn ? e->body->getWorldTransform() : btTransform::getIdentity();
  if (wasIn) RemoveFromWorld(e, Mode::Rebuild);

  Transform& t = e->object->transform;
  e->scale = t.LossyScale();
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  e->childScales.clear();
  e->offset.setIdentity();
  e->compound = false;
  bool isBody = e->kind == PhysicsEntry::Kind::Body;
  if (e->colliders.empty()) {
    // Bullet needs some shape even for a body without colliders; this one touches nothing.
    shape = std::make_unique<btEmptyShape>();
  } else if (!isBody || (e->colliders.size() == 1 && e->colliders[0]->gameObject == e->object)) {
    Collider* c = e->colliders[0];
    c->childIndex_ = 0;
    shape = MakeShape(*c, e->scale, isBody);
    // A single shape is centred on Bullet's origin, so its centre moves into the offset: centre
    // (0, 1, 0) at scale 2 puts the Bullet pose 2 along the object's own y axis.
    e->offset.setOrigin(ToBt(Vector3::Scale(c->Center(), e->scale)));
  } else {
    // A compound keeps the object's origin as its centre of mass, so offset stays the identity.
    auto comp = std::make_unique<btCompoundShape>(false, static_cast<int>(e->colliders.size()));
    Vector3 bodyPos = t.Position();
    Quaternion inv = Quaternion::Inverse(t.Rotation());
    for (std::size_t i = 0; i < e->colliders.size(); ++i) {
      Collider* c = e->colliders[i];
      // Must equal Bullet's child number, which ColliderOf and ColliderBounds use to match
      // colliders and shapes.
      c->childIndex_ = static_cast<int>(i);
      Vector3 cs = c->transform->LossyScale();
      children.push_back(MakeShape(*c, cs, true));
      e->childScales.push_back(cs);
      // The world-space offset is turned into the body's axes but not divided by its scale, as
      // Bullet works in world units.
      Vector3 lp = inv * (c->transform->TransformPoint(c->Center()) - bodyPos);
      Quaternion lq = inv * c->transform->Rotation();
      comp->addChildShape(Pose(lp, lq), children.back().get());
    }
    shape = std::move(comp);
    e->compound = true;
  }
  e->offsetInv = e->offset.inverse();

  btTransform pose = Pose(t.Position(), t.Rotation()) * e->offset;
  if (!e->body) {
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape.get());
    ci.m_friction = kFriction;
    ci.m_restitution = 0;
    ci.m_startWorldTransform = pose;
    e->body = std::make_unique<btRigidBody>(ci);
    // Entries are held by unique_ptr, so this address stays the same while the entries vector
    // grows.
    e->body->setUserPointer(e);
  } else {
    e->body->setCollisionShape(shape.get());
  }
  // Frees the old shape, which is why the body was given the new one first.
  e->shape = std::move(shape);
  e->children = std::move(children);

  if (isBody) {
    ApplyBody(e);
  } else {
    ApplyStatic(e);
  }
  if (isBody && e->dynamic) {
    e->body->setCenterOfMassTransform(pose);
    // A body new to the world starts with the velocities stored on its RigidBody; after a rebuild
    // Bullet still has the current ones.
    if (!wasIn) {
      e->body->setLinearVelocity(ToBt(e->rb->velocity_));
      e->body->setAngularVelocity(ToBt(e->rb->angularVelocity_));
    }
  } else {
    e->body->setWorldTransform(pose);
    // Bullet derives a kinematic object's velocity from this pose and the current one. Keeping the
    // old pose makes a move before the rebuild count as motion, while a new object starts at rest.
    e->body->setInterpolationWorldTransform(wasIn ? oldPose : pose);
  }
  e->pinPos = pose.getOrigin();
  e->pinRot = pose.getRotation();
  // Taken so that Sync does not mistake the pose just used for another move.
  e->stamp = t.WorldChangeStamp();
  e->childStamp = ChildStamp(*e);
  e->wasActive = true;
  IgnoreOwnBody(e);
  AddToWorld(e);
  // Only bodies wake: an awake static collider would make Bullet test every sleeping box on it.
  if (e->dynamic) e->body->activate(true);
}

// Copies the RigidBody's settings to Bullet. It also runs on an existing body, so each branch has
// to undo what the other may have left behind.
void PhysicsWorld::Impl::ApplyBody(PhysicsEntry* e) {
  RigidBody& rb = *e->rb;
  btRigidBody& b = *e->body;
  // Read before setMassProps, which sets the static flag itself for mass 0; setCollisionFlags then
  // overwrites that.
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (rb.isKinematic_) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
    b.setLinearFactor(btVector3(1, 1, 1));
    b.setAngularFactor(btVector3(1, 1, 1));
    e->dynamic = false;
    e->group = kKinematic;
    e->mask = kMaskKinematic;
  } else {
    // Bullet takes mass 0 as immovable, so the mass is held just above it.
    float mass = std::max(rb.mass_, 1e-7f);
    btVector3 inertia(0, 0, 0);
    // An empty shape cannot compute an inertia, so a tenth of the mass is used on each axis: mass
    // 5 gives 0.5.
    if (e->colliders.empty()) inertia = btVector3(1, 1, 1) * (mass * 0.1f);
    else e->shape->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
    b.setCollisionFlags(flags);
    // Plain setActivationState does not leave DISABLE_DEACTIVATION, so without force a formerly
    // kinematic body could not sleep again.
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
    RigidbodyConstraints c = rb.constraints_;
    auto free = [&](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
    // A factor of 0 cancels motion along or about that world axis.
    b.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                free(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                 free(RigidbodyConstraints::FreezeRotationZ)));
    e->dynamic = true;
    e->group = kDynamic;
    e->mask = kMaskDynamic;
  }
  b.updateInertiaTensor();
  b.setDamping(Damping(rb.drag_, dt), Damping(rb.angularDrag_, dt));
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (rb.useGravity_ && !rb.isKinematic_) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(owner.gravity_));
  } else {
    // Without this flag, addRigidBody would give the body the world's gravity again.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  // The body may have become dynamic or stopped being so, which changes who belongs in
  // nestedDynamic.
  if (e->nested) nestedDirty = true;
}

// Sets up static colliders and triggers, both without mass. A moved static collider and a trigger
// riding on a body are kinematic, the rest static. Triggers still make manifolds but push nothing.
void PhysicsWorld::Impl::ApplyStatic(PhysicsEntry* e) {
  btRigidBody& b = *e->body;
  bool trigger = e->kind == PhysicsEntry::Kind::Trigger;
  bool kinematic = e->moving || (trigger && e->owner);
  b.setMassProps(0, btVector3(0, 0, 0));
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.setCollisionFlags(flags);
  if (kinematic) b.forceActivationState(DISABLE_DEACTIVATION);
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(btVector3(0, 0, 0));
  e->dynamic = false;
  if (trigger) {
    e->group = e->owner ? kTriggerBody : kTriggerStatic;
    e->mask = e->owner ? kMaskTriggerBody : kMaskTriggerStatic;
  } else {
    e->group = kStatic;
    e->mask = kMaskStatic;
  }
}

// ---------------------------------------------------------------- per step

std::uint64_t PhysicsWorld::Impl::ChildStamp(const PhysicsEntry& e) const {
  // Only a compound has child transforms to watch; a single collider is covered by the entry's own
  // stamp.
  if (!e.compound) return 0;
  std::uint64_t s = 0;
  for (Collider* c : e.colliders) s = std::max(s, c->transform->WorldChangeStamp());
  return s;
}

// Refits a compound when colliders may have moved within it. Children whose pose in the body
// compares equal are left alone, so moving the whole object costs only the comparison. A changed
// scale needs new shapes and rebuilds the entry.
void PhysicsWorld::Impl::UpdateChildren(PhysicsEntry& e) {
  e.childStamp = ChildStamp(e);
  auto* comp = static_cast<btCompoundShape*>(e.shape.get());
  Transform& t = e.object->transform;
  Vector3 bodyPos = t.Position();
  Quaternion inv = Quaternion::Inverse(t.Rotation());
  bool changed = false;
  for (std::size_t i = 0; i < e.colliders.size(); ++i) {
    Collider* c = e.colliders[i];
    if (c->transform->LossyScale() != e.childScales[i]) {
      Build(&e);
      return;
    }
    Vector3 lp = inv * (c->transform->TransformPoint(c->Center()) - bodyPos);
    Quaternion lq = inv * c->transform->Rotation();
    const btTransform& old = comp->getChildTransform(static_cast<int>(i));
    if (FromBt(old.getOrigin()) != lp || FromBt(old.getRotation()) != lq) {
      // False puts off the box update, which recalculateLocalAabb does once for all children.
      comp->updateChildTransform(static_cast<int>(i), Pose(lp, lq), false);
      changed = true;
    }
  }
  if (changed) {
    comp->recalculateLocalAabb();
    // Shifted children spread the mass differently, so the inertia is worked out again.
    if (e.dynamic) {
      btVector3 inertia;
      float mass = std::max(e.rb->mass_, 1e-7f);
      comp->calculateLocalInertia(mass, inertia);
      e.body->setMassProps(mass, inertia);
      e.body->updateInertiaTensor();
    }
    world.updateSingleAabb(e.body.get());
    e.body->activate(true);
  }
}

// Takes over a transform changed outside the step. A dynamic body is teleported, and its pins move
// along so that frozen axes hold the new place. A kinematic one gets just the new pose, and Bullet
// reads the difference as velocity.
void PhysicsWorld::Impl::Moved(PhysicsEntry& e, std::uint64_t stamp) {
  Transform& t = e.object->transform;
  if (t.LossyScale() != e.scale) {
    Build(&e);
    return;
  }
  btRigidBody& b = *e.body;
  btTransform pose = Pose(t.Position(), t.Rotation()) * e.offset;
  if (e.dynamic) {
    b.setCenterOfMassTransform(pose);
    b.setInterpolationWorldTransform(pose);
    e.pinPos = pose.getOrigin();
    e.pinRot = pose.getRotation();
    b.activate(true);
  } else if (e.kind == PhysicsEntry::Kind::Body || e.moving || (e.kind == PhysicsEntry::Kind::Trigger && e.owner)) {
    b.setWorldTransform(pose);
  } else {
    // A static collider moved by code or animation from now on moves as a kinematic object, so
    // it pushes what rests on it.
    btTransform old = b.getWorldTransform();
    RemoveFromWorld(&e, Mode::Rebuild);
    e.moving = true;
    ApplyStatic(&e);
    // With the old pose kept here, the very first move already counts as motion.
    b.setInterpolationWorldTransform(old);
    b.setWorldTransform(pose);
    AddToWorld(&e);
  }
  // Refreshes the broadphase box, so a query made before the next step finds the object in its new
  // place.
  world.updateSingleAabb(&b);
  e.stamp = stamp;
  if (e.compound) UpdateChildren(e);
}

// Brings Bullet up to date with components and transforms. The order counts: assigning colliders
// marks entries dirty, so building follows it, and Compact must drop dead entries before the loop
// below reads their objects.
void PhysicsWorld::Impl::Sync() {
  if (!unassigned.empty()) AssignColliders();
  while (!dirty.empty()) {
    std::vector<PhysicsEntry*> list;
    list.swap(dirty);
    for (PhysicsEntry* e : list) Build(e);
  }
  if (needCompact) Compact();
  for (const auto& up : entries) {
    PhysicsEntry& e = *up;
    std::uint64_t s = e.object->transform.WorldChangeStamp();
    if (s != e.stamp) Moved(e, s);
    else if (e.compound && ChildStamp(e) != e.childStamp) UpdateChildren(e);
  }
  if (nestedDirty) {
    nestedDirty = false;
    nestedDynamic.clear();
    for (const auto& up : entries) {
      if (up->nested && up->dynamic && !up->dead) nestedDynamic.push_back(up.get());
    }
    // Shallower entries come first, so a parent's pose is final before its children are written.
    std::stable_sort(nestedDynamic.begin(), nestedDynamic.end(),
                     [](PhysicsEntry* a, PhysicsEntry* b) { return a->depth < b->depth; });
  }
}

// Constant forces go through the RigidBody's ordinary Add calls, and so must come before the queue
// is emptied into Bullet.
void PhysicsWorld::Impl::ApplyForces() {
  for (std::size_t i = 0; i < constantForces.size(); ++i) {
    ConstantForce* cf = constantForces[i];
    RigidBody* rb = cf->gameObject->GetComponent<RigidBody>();
    if (!rb) continue;
    rb->AddForce(cf->force);
    rb->AddRelativeForce(cf->relativeForce);
    rb->AddTorque(cf->torque);
    rb->AddRelativeTorque(cf->relativeTorque);
  }
  for (RigidBody* rb : forceQueue) {
    PhysicsEntry* e = rb->entry_;
    if (e && e->inWorld && e->dynamic) {
      btRigidBody& b = *e->body;
      // Bullet expects a force, so an acceleration is multiplied by the mass: 3 on mass 2 counts
      // as 6.
      b.applyCentralForce(ToBt(rb->force_ + rb->acceleration_ * std::max(rb->mass_, 1e-7f)));
      b.applyTorque(ToBt(rb->torque_));
      // Impulses change velocity at once: impulse 4 on mass 2 plus a velocity change of 1 gives 3.
      // The linear factor is applied by hand, as setLinearVelocity ignores it.
      btVector3 dv = ToBt(rb->impulse_) * b.getInvMass() + ToBt(rb->velocityChange_);
      b.setLinearVelocity(b.getLinearVelocity() + dv * b.getLinearFactor());
      b.applyTorqueImpulse(ToBt(rb->torqueImpulse_));
      // Needs no inertia, so it becomes a change of spin directly: 10 over a step of 0.02 adds
      // 0.2.
      btVector3 dw = ToBt(rb->angularAcceleration_) * dt + ToBt(rb->angularVelocityChange_);
      b.setAngularVelocity(b.getAngularVelocity() + dw * b.getAngularFactor());
      b.activate(true);
    }
    // Cleared even when the body could not take the forces, so they do not pile up while it is
    // kinematic.
    rb->force_ = rb->acceleration_ = rb->impulse_ = rb->velocityChange_ = Vector3::Zero();
    rb->torque_ = rb->angularAcceleration_ = rb->torqueImpulse_ = rb->angularVelocityChange_ = Vector3::Zero();
    rb->forcesQueued_ = false;
  }
  forceQueue.clear();
}

// Takes back drift on frozen axes after a step: the position returns to where the body was last
// placed from outside, and speed on those axes is zeroed.
void PhysicsWorld::Impl::Pin(PhysicsEntry& e) {
  RigidbodyConstraints c = e.rb->constraints_;
  if (c == RigidbodyConstraints::None) return;
  btRigidBody& b = *e.body;
  btTransform xf = b.getWorldTransform();
  btVector3 o = xf.getOrigin();
  btVector3 v = b.getLinearVelocity();
  btVector3 w = b.getAngularVelocity();
  const RigidbodyConstraints pos[3] = {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                       RigidbodyConstraints::FreezePositionZ};
  const RigidbodyConstraints rot[3] = {RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                       RigidbodyConstraints::FreezeRotationZ};
  for (int i = 0; i < 3; ++i) {
    if (HasConstraint(c, pos[i])) {
      o[i] = e.pinPos[i];
      v[i] = 0;
    }
    if (HasConstraint(c, rot[i])) w[i] = 0;
  }
  xf.setOrigin(o);
  // pinRot is a whole orientation, so it is put back as one and not axis by axis.
  if (HasConstraint(c, RigidbodyConstraints::FreezeRotation)) xf.setRotation(e.pinRot);
  b.setWorldTransform(xf);
  b.setInterpolationWorldTransform(xf);
  b.setLinearVelocity(v);
  b.setAngularVelocity(w);
}

// offsetInv turns Bullet's centre pose back into the object's. Taking over the new stamp matters:
// otherwise the next Sync would see this write as an outside move and wake the body.
void PhysicsWorld::Impl::WritePose(PhysicsEntry& e) {
  btTransform xf = e.body->getWorldTransform() * e.offsetInv;
  Transform& t = e.object->transform;
  t.SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
  e.stamp = t.WorldChangeStamp();
  if (e.compound) e.childStamp = ChildStamp(e);
}

void PhysicsWorld::Impl::WriteBack() {
  for (const auto& up : entries) {
    PhysicsEntry& e = *up;
    if (!e.dynamic || !e.inWorld) continue;
    bool active = e.body->isActive();
    // A body asleep after both this step and the previous one keeps its transform untouched.
    if (!active && !e.wasActive) continue;
    e.wasActive = active;
    Pin(e);
    WritePose(e);
  }
  // A parent written after its child moved the child along: write the child again, parents first.
  for (PhysicsEntry* e : nestedDynamic) {
    if (e->inWorld && e->dynamic && !e->dead) WritePose(*e);
  }
}

// Damping depends on the step length, so a new dt needs new values on every body already built.
void PhysicsWorld::Impl::SetDt(float newDt) {
  if (newDt == dt) return;
  dt = newDt;
  for (const auto& up : entries) {
    if (up->kind == PhysicsEntry::Kind::Body && up->body && up->rb) {
      up->body->setDamping(Damping(up->rb->drag_, dt), Damping(up->rb->angularDrag_, dt));
    }
  }
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::Started(btPersistentManifold* m) {
  // Only noted here; Resolve reads the contact points once Bullet has finished the step.
  if (mode == Mode::Step && startedSet.insert(m).second) started.push_back(m);
}

void PhysicsWorld::Impl::Ended(btPersistentManifold* m) {
  auto it = manifoldKeys.find(m);
  // Began and ended within one step, so it never becomes a touch.
  if (it == manifoldKeys.end()) {
    startedSet.erase(m);
    return;
  }
  PairKey key = it->second;
  manifoldKeys.erase(it);
  auto p = pairs.find(key);
  // A count of 0 means the pair is already suspended, and Resolve will decide about it.
  if (p == pairs.end() || p->second.manifolds == 0) return;
  if (--p->second.manifolds > 0) return;
  if (mode == Mode::Rebuild) {
    suspended.push_back(key);  // may touch again once rebuilt; decided after the next step
    return;
  }
  // Only triggers report an end; for solid contacts the pair is just forgotten.
  if (mode == Mode::Step && p->second.trigger) {
    events.push_back({p->second.a, p->second.b, {}, {}, true, false});
  }
  pairs.erase(p);
}

// Turns the manifolds noted in a step into pairs and events. A new pair raises an enter event, a
// suspended pair that has a manifold again carries on silently, and the other suspended pairs end.
void PhysicsWorld::Impl::Resolve() {
  for (btPersistentManifold* m : started) {
    // A manifold may have ended again, have no points, or stand in the list twice if its address
    // was reused within the step.
    if (!startedSet.count(m) || m->getNumContacts() == 0 || manifoldKeys.count(m)) continue;
    PhysicsEntry* e0 = EntryOf(m->getBody0());
    PhysicsEntry* e1 = EntryOf(m->getBody1());
    if (!e0 || !e1 || e0->dead || e1->dead) continue;
    const btManifoldPoint& pt = m->getContactPoint(0);
    Collider* c0 = ColliderOf(e0, pt.m_index0);
    Collider* c1 = ColliderOf(e1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    // The smaller id becomes a: ids 9 and 4 are swapped to the key {4, 9}. The normal is flipped
    // with them, so it still points from b to a.
    bool swap = c1->InstanceId() < c0->InstanceId();
    PairKey key{swap ? c1->InstanceId() : c0->InstanceId(), swap ? c0->InstanceId() : c1->InstanceId()};
    manifoldKeys[m] = key;
    auto [it, inserted] = pairs.try_emplace(key);
    PairState& st = it->second;
    if (!inserted) {
      ++st.manifolds;  // a second manifold of a known pair, or a pair back after a rebuild
      continue;
    }
    st.manifolds = 1;
    st.trigger = e0->kind == PhysicsEntry::Kind::Trigger || e1->kind == PhysicsEntry::Kind::Trigger;
    st.a = swap ? c1 : c0;
    st.b = swap ? c0 : c1;
    Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
    events.push_back({st.a, st.b, point, swap ? -normal : normal, st.trigger, true});
  }
  started.clear();
  startedSet.clear();
  for (const PairKey& key : suspended) {
    auto p = pairs.find(key);
    if (p == pairs.end() || p->second.manifolds > 0) continue;
    if (p->second.trigger) events.push_back({p->second.a, p->second.b, {}, {}, true, false});
    pairs.erase(p);
  }
  suspended.clear();
}

// Hooks of earlier events may destroy, disable or reassign a collider, so this is asked again
// before a delivery. One waiting for an entry does not count.
bool PhysicsWorld::Impl::Live(const Collider* c) const {
  return c && c->world_ == &owner && c->entry_ && !c->entry_->dead && c->gameObject->ActiveInHierarchy();
}

// Tells the collider's own object and, if it is another one, the object of its body.
void PhysicsWorld::Impl::DeliverTrigger(Collider& self, Collider& other, bool enter) {
  SceneObject* targets[2] = {self.gameObject, nullptr};
  if (RigidBody* rb = self.AttachedRigidbody(); rb && rb->gameObject != self.gameObject) targets[1] = rb->gameObject;
  Ref<Collider> otherRef(&other);
  for (SceneObject* obj : targets) {
    if (!obj) continue;
    const auto& comps = obj->Components();
    // Goes by index and reads the size each time, since a hook may add components. The check
    // inside stops the rest once a hook has removed the other collider.
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (!Live(otherRef.Get()) || !obj->ActiveInHierarchy()) return;
      Component* c = comps[i].get();
      if (enter) RunGuarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
      else RunGuarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }
  }
}

// Unlike a trigger event, a contact goes to one object: the body's if there is one, otherwise the
// collider's own.
void PhysicsWorld::Impl::DeliverContact(Collider& self, Collider& other, Vector3 point, Vector3 normal) {
  RigidBody* rb = self.AttachedRigidbody();
  SceneObject* target = rb ? rb->gameObject : self.gameObject;
  if (!target->ActiveInHierarchy()) return;
  Contact ct;
  ct.collider = &other;
  ct.gameObject = other.gameObject;
  ct.tag = other.gameObject->Tag();
  ct.rigidbody = other.AttachedRigidbody();
  ct.point = point;
  ct.normal = normal;
  ct.thisCollider = &self;
  const auto& comps = target->Components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    RunGuarded(*c, "OnContact", [&] { c->OnContact(ct); });
  }
}

void PhysicsWorld::Impl::Deliver() {
  if (events.empty()) return;
  std::vector<Event> list;
  // Swapped out, so the loop has its own list while hooks call into the world.
  list.swap(events);
  for (const Event& ev : list) {
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    if (!Live(a) || !Live(b)) continue;
    if (ev.trigger) {
      DeliverTrigger(*a, *b, ev.enter);
      // The first side's hooks may have destroyed either collider, so both references are read
      // again.
      a = ev.a.Get();
      b = ev.b.Get();
      if (Live(a) && Live(b)) DeliverTrigger(*b, *a, ev.enter);
    } else {
      DeliverContact(*a, *b, ev.point, ev.normal);
      a = ev.a.Get();
      b = ev.b.Get();
      // The sign changes so that each side gets a normal pointing towards itself.
      if (Live(a) && Live(b)) DeliverContact(*b, *a, ev.point, -ev.normal);
    }
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach back into it.
  for (const auto& e : impl_->entries) {
    if (e->dead) continue;
    for (Collider* c : e->colliders) {
      c->entry_ = nullptr;
      c->world_ = nullptr;
    }
    // A trigger entry's rb belongs to another entry, so it is left to that one.
    if (e->kind == PhysicsEntry::Kind::Body && e->rb) {
      e->rb->entry_ = nullptr;
      e->rb->world_ = nullptr;
    }
  }
  // Waiting colliders are in no entry, so the loop above has missed them.
  for (Collider* c : impl_->unassigned) c->world_ = nullptr;
  for (ConstantForce* cf : impl_->constantForces) cf->world_ = nullptr;
}

void PhysicsWorld::PhysicsStep(float dt) {
  Impl& w = *impl_;
  if (dt <= 0) return;
  // Comes before Sync, so bodies built there already get the damping for this dt.
  w.SetDt(dt);
  w.Sync();
  w.ApplyForces();
  {
    ActiveScope scope(&w, w.mode, Mode::Step);
    // Exactly one step of dt: no substeps, no interpolation of Bullet's own.
    w.world.stepSimulation(dt, 0, dt);
  }
  // Poses are written first, so the hooks run by Deliver read transforms from after the step.
  w.WriteBack();
  w.Resolve();
  w.Deliver();
}

void PhysicsWorld::SceneUnloading() {}

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Bullet passes a new world gravity on to awake bodies only. Sleeping ones get it here and are
  // woken to respond.
  for (const auto& e : impl_->entries) {
    if (e->kind == PhysicsEntry::Kind::Body && e->dynamic && e->rb && e->rb->useGravity_ && e->body) {
      e->body->setGravity(ToBt(g));
      e->body->activate(true);
    }
  }
}

int PhysicsWorld::ObjectCount() {
  impl_->Sync();
  return impl_->world.getNumCollisionObjects();
}

namespace {
// Shared filter of both queries. Entries without colliders are left out, as there would be nothing
// to return for them.
bool Queryable(const btBroadphaseProxy* proxy, bool triggers) {
  auto* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!e || e->dead || e->colliders.empty()) return false;
  return triggers || e->kind != PhysicsEntry::Kind::Trigger;
}
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, bool queryTriggers) {
  hit = RaycastHit{};
  Vector3 d = direction.Normalized();
  // Written as a negated comparison so that NaN is refused as well.
  if (d.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  // Bullet needs an end point, so an infinite ray is cut at a million units.
  float len = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  impl_->Sync();
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& a, const btVector3& b, bool t) : ClosestRayResultCallback(a, b), triggers(t) {}
    // Replaces Bullet's test of groups and masks, so the ray can meet every group.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound, Bullet puts the child number in m_triangleIndex. It reports only hits
      // nearer than the last, so the value kept belongs to the final hit.
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool triggers;
    int child = -1;
  };
  btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
  Callback cb(from, to, queryTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  PhysicsEntry* e = EntryOf(cb.m_collisionObject);
  Collider* c = ColliderOf(e, cb.child);
  if (!c) return false;
  hit.collider = c;
  hit.rigidbody = c->AttachedRigidbody();
  hit.transform = c->transform;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
  // The fraction is of the whole ray: 0.25 of 40 units is 10.
  hit.distance = cb.m_closestHitFraction * len;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, bool queryTriggers) {
  std::vector<Collider*> out;
  // Refuses NaN as well as negative values; a radius of 0 is tested as 0.0001.
  if (!(radius >= 0)) return out;
  impl_->Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also reports points that are close but still apart; these have a positive distance.
      if (cp.getDistance() > 0) return 0;
      // The probe may come as either object, so the other side and its child index are chosen
      // together.
      bool probeFirst = w0->getCollisionObject() == probe;
      PhysicsEntry* e = EntryOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
      // Duplicates (one per contact point) go after the sort, so a large query stays n log n.
      if (Collider* c = ColliderOf(e, probeFirst ? i1 : i0)) out->push_back(c);
      return 0;
    }
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool triggers = false;
  };
  Callback cb;
  cb.probe = &probe;
  cb.out = &out;
  cb.triggers = queryTriggers;
  impl_->world.contactTest(&probe, cb);
  // Besides fixing the order, sorting puts duplicates side by side, which unique needs.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Only queues the collider. Its entry is chosen at the next Sync, so it does not matter whether it
// or its body was enabled first.
void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_ == this) return;
  c.world_ = this;
  c.entry_ = nullptr;
  impl_->unassigned.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  if (c.entry_) impl_->Detach(&c);
  auto& u = impl_->unassigned;
  u.erase(std::remove(u.begin(), u.end(), &c), u.end());
  c.world_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c, bool triggerChanged) {
  // A collider still waiting for its entry will be built with the new values anyway.
  if (c.world_ != this || !c.entry_) return;
  if (triggerChanged) {
    impl_->Detach(&c);
    impl_->unassigned.push_back(&c);
  } else {
    impl_->MarkDirty(c.entry_);
  }
}

void PhysicsWorld::AddBody(RigidBody& rb) {
  if (rb.world_ == this) return;
  Impl& w = *impl_;
  rb.world_ = this;
  PhysicsEntry* e = w.NewEntry(PhysicsEntry::Kind::Body, rb.gameObject);
  e->rb = &rb;
  rb.entry_ = e;
  // Colliders below that belonged to an ancestor's body (or were static) now join this one.
  std::vector<SceneObject*> stack{rb.gameObject};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (const auto& comp : o->Components()) {
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->entry_) {
        w.Detach(c);
        w.unassigned.push_back(c);
      }
    }
    const auto& kids = o->transform.Children();
    // The stack reverses the order, so pushing the last child first visits them in hierarchy
    // order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      SceneObject* k = (*it)->Owner();
      RigidBody* krb = k->GetComponent<RigidBody>();
      // A child with a registered body of its own keeps the colliders below it.
      if (krb && krb->entry_) continue;
      stack.push_back(k);
    }
  }
  w.MarkDirty(e);
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  if (rb.world_ != this) return;
  Impl& w = *impl_;
  if (PhysicsEntry* e = rb.entry_) {
    // Saves the current motion, so Build can start the body with it if it is added again.
    if (e->body && e->inWorld && e->dynamic) {
      rb.velocity_ = FromBt(e->body->getLinearVelocity());
      rb.angularVelocity_ = FromBt(e->body->getAngularVelocity());
    }
    // Handed back before Kill; at the next Sync they join a body further up or become static.
    for (Collider* c : e->colliders) {
      c->entry_ = nullptr;
      w.unassigned.push_back(c);
    }
    e->colliders.clear();
    w.Kill(e);
  }
  auto& q = w.forceQueue;
  // The queue holds raw pointers that ApplyForces would still follow.
  q.erase(std::remove(q.begin(), q.end(), &rb), q.end());
  rb.forcesQueued_ = false;
  rb.entry_ = nullptr;
  rb.world_ = nullptr;
}

void PhysicsWorld::BodyChanged(RigidBody& rb, bool kinematicChanged) {
  if (rb.world_ != this || !rb.entry_) return;
  Impl& w = *impl_;
  PhysicsEntry* e = rb.entry_;
  if (!e->body || e->shapeDirty) return;  // built with the new values before the next step
  if (kinematicChanged) {
    // Group and mask depend on the kinematic state, and Bullet takes them only when a body is
    // added. Rebuild mode lets touches continue across the gap.
    w.RemoveFromWorld(e, Mode::Rebuild);
    w.ApplyBody(e);
    e->body->setLinearVelocity(btVector3(0, 0, 0));
    e->body->setAngularVelocity(btVector3(0, 0, 0));
    const btTransform& xf = e->body->getWorldTransform();
    e->body->setInterpolationWorldTransform(xf);
    e->pinPos = xf.getOrigin();
    e->pinRot = xf.getRotation();
    e->wasActive = true;
    w.AddToWorld(e);
    e->body->activate(true);
  } else {
    bool wasDynamic = e->dynamic;
    w.ApplyBody(e);
    // The constraints may be new, so the pins are set to the present pose and the body freezes
    // where it is.
    const btTransform& xf = e->body->getWorldTransform();
    e->pinPos = xf.getOrigin();
    e->pinRot = xf.getRotation();
    if (wasDynamic) e->body->activate(true);
  }
}

// The flag keeps a body in the queue once, however many forces it collects; ApplyForces clears it.
void PhysicsWorld::QueueForces(RigidBody& rb) {
  if (rb.world_ != this || rb.forcesQueued_) return;
  rb.forcesQueued_ = true;
  impl_->forceQueue.push_back(&rb);
}

void PhysicsWorld::AddConstantForce(ConstantForce& cf) {
  if (cf.world_ == this) return;
  cf.world_ = this;
  impl_->constantForces.push_back(&cf);
}

void PhysicsWorld::RemoveConstantForce(ConstantForce& cf) {
  auto& v = impl_->constantForces;
  v.erase(std::remove(v.begin(), v.end(), &cf), v.end());
  cf.world_ = nullptr;
}

Vector3 PhysicsWorld::BodyVelocity(const RigidBody& rb, bool angular) const {
  PhysicsEntry* e = rb.entry_;
  if (e && e->body && e->inWorld && !e->shapeDirty) {
    return FromBt(angular ? e->body->getAngularVelocity() : e->body->getLinearVelocity());
  }
  // Before the first build the stored value answers, and Build starts the body with it.
  return angular ? rb.angularVelocity_ : rb.velocity_;
}

void PhysicsWorld::SetBodyVelocity(RigidBody& rb, Vector3 v, bool angular) {
  (angular ? rb.angularVelocity_ : rb.velocity_) = v;
  PhysicsEntry* e = rb.entry_;
  // Without a dynamic body in the world the stored value is enough, because Build passes it on.
  if (!e || !e->body || !e->inWorld || !e->dynamic) return;
  // Bullet's setters ignore the factors, so frozen axes are zeroed here: (3, 2, 0) with y frozen
  // becomes (3, 0, 0).
  btVector3 bv = ToBt(v) * (angular ? e->body->getAngularFactor() : e->body->getLinearFactor());
  if (angular) e->body->setAngularVelocity(bv);
  else e->body->setLinearVelocity(bv);
  e->body->activate(true);
}

void PhysicsWorld::SleepBody(RigidBody& rb, bool sleep) {
  PhysicsEntry* e = rb.entry_;
  if (!e || !e->body || !e->inWorld || !e->dynamic) return;
  if (sleep) {
    // Cleared first, or the body would go on with its old motion when woken.
    e->body->setLinearVelocity(btVector3(0, 0, 0));
    e->body->setAngularVelocity(btVector3(0, 0, 0));
    e->body->setActivationState(ISLAND_SLEEPING);
  } else {
    e->body->activate(true);
  }
}

// A kinematic body, or one not yet built, counts as awake.
bool PhysicsWorld::BodySleeping(const RigidBody& rb) const {
  PhysicsEntry* e = rb.entry_;
  return e && e->body && e->inWorld && e->dynamic && !e->body->isActive();
}

Vector3 PhysicsWorld::BodyCentre(const RigidBody& rb) const {
  PhysicsEntry* e = rb.entry_;
  // Includes the centre offset of a single collider, which the object's position below leaves out.
  if (e && e->body && e->inWorld && !e->shapeDirty) return FromBt(e->body->getWorldTransform().getOrigin());
  return rb.transform->Position();
}

// Returns false until the collider's shape is built and current, leaving min and max as they were;
// Collider::GetBounds then gives a box of zero size at the centre.
bool PhysicsWorld::ColliderBounds(const Collider& c, Vector3& min, Vector3& max) const {
  PhysicsEntry* e = c.entry_;
  if (!e || !e->body || !e->inWorld || e->shapeDirty) return false;
  btVector3 a, b;
  if (e->compound) {
    auto* comp = static_cast<btCompoundShape*>(e->shape.get());
    if (c.childIndex_ >= comp->getNumChildShapes()) return false;
    // Measures only this collider's child, not the whole compound.
    comp->getChildShape(c.childIndex_)->getAabb(e->body->getWorldTransform() * comp->getChildTransform(c.childIndex_), a, b);
  } else {
    e->body->getCollisionShape()->getAabb(e->body->getWorldTransform(), a, b);
  }
  min = FromBt(a);
  max = FromBt(b);
  return true;
}
