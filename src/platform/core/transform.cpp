/*
 * Keeps each object's local pose as the stored truth and derives the world pose from it on demand.
 * A write changes local values, then Changed() takes a new stamp and marks this node and its
 * descendants dirty; a world read goes through UpdateWorld(), which refreshes dirty ancestors
 * first. World setters convert into the parent's space before storing. Links between parent and
 * child are plain pointers kept in step on both sides, with parentless scene objects listed in the
 * scene's roots.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace {
// One counter shared by all transforms, so stamps taken from different nodes can be compared.
std::uint64_t g_stamp = 0;
}

std::uint64_t Transform::CurrentStamp() { return g_stamp; }

void Transform::Changed() {
  worldStamp_ = ++g_stamp;
  MarkWorldDirty(worldStamp_);
}

// A clean node has clean ancestors, so a dirty node's descendants are dirty already: the walk
// stops there and stays cheap for parents that move every frame.
void Transform::MarkWorldDirty(std::uint64_t) {
  worldDirty_ = true;
  for (Transform* c : children_) {
    if (!c->worldDirty_) c->MarkWorldDirty(0);
  }
}

std::uint64_t Transform::WorldChangeStamp() const {
  // A parent's write does not touch its children's own stamps, so the newest one on the way up
  // counts: own stamp 5 under a parent stamped 9 gives 9.
  std::uint64_t s = worldStamp_;
  for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->worldStamp_);
  return s;
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  if (parent_) {
    // The parent must be current before its cached values are used. This also keeps the rule
    // MarkWorldDirty() depends on: a node never becomes clean below a dirty ancestor.
    parent_->UpdateWorld();
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    localToWorld_ = parent_->localToWorld_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The local position goes through the parent's full matrix, scale included: with an unrotated
    // parent at x = 10 and scale 2, local x = 1 lands at world x = 12.
    worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
    localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  }
  worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.Normalized();
  Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Changed();
}
void Transform::SetLocalPose(const Vector3& p, const Quaternion& q, const Vector3& s) {
  localPosition_ = p;
  localRotation_ = q.Normalized();
  localScale_ = s;
  Changed();
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return worldPosition_;
}
Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}
const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}
Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

void Transform::SetPosition(const Vector3& p) {
  // Undoes the parent's full matrix, so under an unrotated parent at x = 10 with scale 2, world x
  // = 12 is stored as local x = 1.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}
void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left to isolate the
  // local part.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).Normalized();
  Changed();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).Normalized();
  Changed();
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetForward(const Vector3& d) {
  // The limit is on the squared length: a direction shorter than about 1e-6 gives no usable
  // heading, and the rotation stays as it was.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, Vector3::Up()));
}
void Transform::SetUp(const Vector3& d) {
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::Up(), d));
}
void Transform::SetRight(const Vector3& d) {
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::Right(), d));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  Quaternion q = Quaternion::Euler(euler);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left of the world rotation instead.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * Rotation());
  }
}
void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
  }
}
void Transform::Translate(const Vector3& delta, Space relativeTo) {
  if (relativeTo == Space::Self) {
    // TransformDirection() only rotates, so the distance is in world units whatever the scale: a
    // delta of length 1 moves an object scaled by 2 one unit.
    SetPosition(Position() + TransformDirection(delta));
  } else {
    SetPosition(Position() + delta);
  }
}
void Transform::LookAt(const Vector3& point, const Vector3& up) {
  Vector3 d = point - Position();
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return WorldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(Rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index];
}

// Walks one name at a time and takes the first child that matches at each level. Empty parts are
// skipped, so "Panel//Button" equals "Panel/Button", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->Name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself, which is how SetParent() also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) list = &parent_->children_;
  else if (owner_->GetScene()) list = &owner_->GetScene()->roots_;
  // A parentless object without a scene, such as a template root, has no sibling list and reports
  // 0.
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = nullptr;
  if (parent_) list = &parent_->children_;
  else if (owner_->GetScene()) list = &owner_->GetScene()->roots_;
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // Clamped after the removal, when the list is one shorter, so the largest index means last:
  // moving A in [A, B, C] to 5 clamps to 2 and gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void Transform::AttachChild(Transform* child, int index) {
  // An index out of range, such as the -1 SetParent() passes, appends. The child must already be
  // off its old parent's list, since only the new link is made here.
  if (index < 0 || index > ChildCount()) index = ChildCount();
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
}

void Transform::DetachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  child->parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Transform.SetParent: cannot parent '" + owner_->Name() + "' under its own descendant");
    return;
  }
  Scene* scene = owner_->GetScene();
  // Read before the links change, because afterwards these calls would no longer describe the old
  // placement.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  if (parent_) parent_->DetachChild(this);
  else if (scene) scene->RemoveRoot(this);
  if (parent) parent->AttachChild(this, -1);
  else if (scene) scene->roots_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
    localRotation_ = (parent ? Quaternion::Inverse(parent->Rotation()) * wr : wr).Normalized();
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // Dividing by the parent's scale restores the world scale: 6 under a parent of 2 becomes 3. A
    // zero parent scale cannot be divided out, so the world value is kept for that axis.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Needed even when the local values stay the same, since the world pose now depends on another
  // parent. The fresh stamp also keeps WorldChangeStamp() from falling when the new ancestors have
  // older stamps.
  Changed();
  // Activity follows the new parent.
  if (scene) scene->UpdateActiveInHierarchy(*owner_, parent ? parent->owner_->ActiveInHierarchy() : true);
}
