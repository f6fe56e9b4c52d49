/*
 * Turns JSON scene and template documents into detached object trees, and hands a scene its trees
 * only once the whole build has succeeded. The build has two passes: objects, components and
 * fields come first while references are queued, then the queue is resolved, so a reference may
 * point at an object that appears later in the file. Template instances are expanded in place from
 * a shared cache of parsed files and then changed by the instance's own keys. Errors travel as
 * exceptions up to the SceneLoader entry points, which turn them into false and a message. The
 * reverse direction writes an existing object tree out as JSON text.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/json_text.h"
#include "platform/core/scene.h"
#include "platform/core/template_store.h"
#include "platform/log/log.h"
#include "platform/math/format.h"
#include "platform/resources/resources.h"

using nlohmann::json;

namespace {
// Carries a finished message from deep inside the recursive build to the SceneLoader entry points.
// It does not derive from std::exception, so it needs a catch clause of its own there.
struct LoadError {
  std::string message;
};

// Deeper hierarchies are mistakes, and every walk over the hierarchy would pay for them.
constexpr int kMaxObjectDepth = 256;
// What one scene load may build, templates expanded: far beyond any course, and short of running
// out of memory.
constexpr std::size_t kMaxObjectsPerLoad = 200000;

// Parsed template files, shared by every scene (the files do not change while the game runs).
std::map<std::string, json, std::less<>>& TemplateDocs() {
  // The transparent comparator lets find take a string_view without building a string first.
  static std::map<std::string, json, std::less<>> docs;
  return docs;
}

// Sets `file` before anything can fail, so the caller has a name for its messages on success and
// failure alike: "Prefabs/A" with ".template.json" gives "Prefabs/A.template.json".
bool ReadJsonResource(std::string_view path, const char* ext, json& out, std::string& error, std::string& file) {
  file = std::string(path) + ext;
  auto resolved = Resources::Resolve(path, {ext});
  if (!resolved) {
    error = file + ": no such file";
    return false;
  }
  auto text = Resources::ReadFileText(*resolved);
  if (!text) {
    error = file + ": cannot be read";
    return false;
  }
  std::string why;
  if (!ParseJsonText(*text, out, why)) {
    error = file + ": " + why;
    return false;
  }
  return true;
}

// Builds one document and is then discarded: the object count and the roots live in its fields and
// are not reset for a second build, and an exception leaves the scope and file fields as they were
// at the throw. It is also the FieldContext handed to field readers, which is how a reader queues
// a reference or warns with the current location.
class Builder final : public FieldContext {
 public:
  Builder(Scene& scene, std::string file) : scene_(scene), file_(file), rootFile_(std::move(file)) {}

  // Builds the objects of a scene document into trees (one per root), references resolved.
  void BuildSceneDoc(const json& doc, std::vector<ObjectTree>& roots) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      Throw("", "a scene file is {\"objects\": [...]}");
    // Unknown keys are refused so that a misspelling fails the load instead of being dropped;
    // "comment" is the one key accepted and ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment") Throw("", "unknown key '" + it.key() + "'");
    for (const json& o : doc["objects"]) {
      ObjectTree tree;
      BuildObject(o, nullptr, tree, nullptr);
      roots.push_back(std::move(tree));
    }
    // Must come before ResolveAll, which looks up paths from the file's roots through sceneRoots_.
    for (ObjectTree& t : roots) sceneRoots_.push_back(t.Root());
    ResolveAll();
  }

  void BuildTemplateDoc(const json& doc, ObjectTree& tree) {
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
      Throw("", "a template file is {\"root\": {...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "root" && it.key() != "comment") Throw("", "unknown key '" + it.key() + "'");
    templateRootMode_ = true;
    SceneObject* root = BuildObject(doc["root"], nullptr, tree, nullptr);
    // When the root is itself a template instance, BuildObject has not recorded it. Setting it
    // here is early enough because paths are only looked up in ResolveAll.
    scopeOfFileRoot_ = root;
    ResolveAll();
  }

  // Only the address of `target` is kept, so it must stay valid until ResolveAll, and `dst` must
  // not move before then. scope_ and where_ are copied now because both will have changed by the
  // time the queue is resolved.
  void DeferReference(const json& reference, ObjectHandle* dst, const RefTarget& target) override {
    refs_.push_back({reference, dst, &target, scope_, where_});
  }
  Object* MapObject(Object* source) override { return source; }
  void Warn(const std::string& message) override { Log::Warning(file_ + ": " + where_ + ": " + message); }

 private:
  struct PendingRef {
    json reference;
    ObjectHandle* dst;
    const RefTarget* target;
    SceneObject* scope;  // instance root the path is relative to; nullptr: the file's roots
    std::string where;
  };

  [[noreturn]] void Throw(const std::string& where, const std::string& what) {
    throw LoadError{file_ + (where.empty() ? "" : ": " + where) + ": " + what};
  }

  std::string ObjectWhere(const SceneObject& o) { return "object '" + o.Path() + "'"; }

  std::string CheckedName(const json& name, const std::string& where) {
    if (!name.is_string()) Throw(where, "name must be a string");
    std::string n = name.get<std::string>();
    // A slash would split the name when the object is found by path.
    if (n.find('/') != std::string::npos || n.find('\0') != std::string::npos)
      Throw(where, "name " + name.dump() + " holds '/' or a NUL character");
    return n;
  }

  // "Scenes/X.scene.json > Prefabs/A > Prefabs/B": the file loaded and the templates being expanded.
  std::string TemplateChain() const {
    std::string chain = rootFile_;
    for (const std::string& t : instanceStack_) chain += " > " + t;
    return chain;
  }

  // Reads the transform through the same kind of field readers that components use. The locals
  // start from the current pose, so a missing key keeps its value: an override holding only
  // "position" leaves the template's rotation and scale alone. The object is not changed until
  // SetLocalPose at the end, after the keys are read and the scale is corrected.
  void ApplyTransform(const json& t, SceneObject& o, const std::string& where) {
    if (!t.is_object()) Throw(where, "transform must be an object");
    Vector3 p = o.transform.LocalPosition();
    Quaternion q = o.transform.LocalRotation();
    Vector3 s = o.transform.LocalScale();
    FieldList list;
    list.Add("position", &p, FieldOpsFor<Vector3>());
    list.Add("rotation", &q, FieldOpsFor<Quaternion>());
    list.Add("scale", &s, FieldOpsFor<Vector3>());
    for (auto it = t.begin(); it != t.end(); ++it) {
      const FieldInfo* f = list.FindField(it.key());
      if (!f) Throw(where, "transform: unknown key '" + it.key() + "'");
      // Set before the read because Warn, DeferReference and the catch below take the location
      // from where_.
      where_ = where + ": transform: " + it.key();
      try {
        f->ops->read(*f->ops, it.value(), f->ptr, *this);
      } catch (const FieldError& e) {
        Throw(where_, e.message);
      }
    }
    // A zero scale collapses the object (and its physics shape); a negative one turns it inside out.
    if (t.contains("scale")) {
      where_ = where + ": transform: scale";
      // A component of -2 becomes 2 and 0 becomes 1; a NaN fails both comparisons and also becomes
      // 1. The load goes on with a warning instead of failing.
      for (float* c : {&s.x, &s.y, &s.z}) {
        if (*c > 0) continue;
        const float safe = *c < 0 ? -*c : 1.0f;
        Warn("component " + FloatToString(*c) + " is not positive; using " + FloatToString(safe));
        *c = safe;
      }
    }
    o.transform.SetLocalPose(p, q, s);
  }

  // Serves two callers. AddComponent passes skipTypeKeys as true, having dealt with "type" and
  // "enabled" itself. ApplyOverride passes false: "enabled" is then applied here, and "type" is
  // looked up like any other field, since an override names the type in its key. Fields that the
  // JSON leaves out are not touched.
  void ReadFields(Component& c, const json& fields, const std::string& where, bool skipTypeKeys) {
    FieldList list;
    c.Describe(list);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string& key = it.key();
      if (skipTypeKeys && (key == "type" || key == "enabled")) continue;
      if (key == "enabled") {
        if (!it.value().is_boolean()) Throw(where, "enabled must be true or false");
        c.SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = list.FindField(key);
      if (!f) Throw(where, "unknown field '" + key + "'");
      where_ = where + ": field '" + key + "'";
      try {
        f->ops->read(*f->ops, it.value(), f->ptr, *this);
      } catch (const FieldError& e) {
        Throw(where_, e.message);
      }
    }
  }

  void AddComponent(SceneObject& o, const json& cj) {
    std::string where = ObjectWhere(o);
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      Throw(where, "a component is {\"type\": \"Name\", ...fields}");
    std::string type = cj["type"].get<std::string>();
    // Checked here because SceneObject::AddComponent only logs an unknown type and returns
    // nullptr, while a load has to fail on it and the code below uses `c` without a null test.
    const ComponentType* t = ComponentRegistry::Instance().Find(type);
    if (!t || !t->create) Throw(where, "unknown component '" + type + "'");
    Component* c = o.AddComponent(type);
    where += ": component '" + type + "'";
    if (cj.contains("enabled")) {
      if (!cj["enabled"].is_boolean()) Throw(where, "enabled must be true or false");
      c->SetEnabled(cj["enabled"].get<bool>());
    }
    ReadFields(*c, cj, where, true);
  }

  // Creates an object owned by `tree` and links it to its parent. Children are built only after
  // this returns, so a parent stands before its descendants in tree.objects.
  SceneObject* NewObject(std::string name, SceneObject* parent, ObjectTree& tree) {
    int depth = 1;
    for (const Transform* p = parent ? &parent->transform : nullptr; p; p = p->Parent()) ++depth;
    // A root has depth 1, so a child of an object at depth 256 would be at 257 and is refused. A
    // root cannot exceed the limit, which is why `parent` can be used here without a test.
    if (depth > kMaxObjectDepth)
      Throw("under '" + parent->Path() + "'", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // The count covers the whole load, expansions included, because small files can multiply: a
    // template with 100 instances of a second, which has 100 of a third, which has 100 children,
    // passes a million objects. The message therefore shows the chain of templates instead of an
    // object path.
    if (++objectCount_ > kMaxObjectsPerLoad)
      throw LoadError{TemplateChain() + ": more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load"};
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    if (parent) raw->transform.SetParent(&parent->transform, false);
    tree.objects.push_back(std::move(obj));
    return raw;
  }

  // Refuses unknown keys, then applies the shared ones. "overrides" is accepted only on a template
  // instance, so it is an error on a plain object. The name is not applied here because NewObject
  // or BuildInstance has already done it.
  void ApplyCommon(const json& j, SceneObject& o, bool allowTemplateKeys) {
    std::string where = ObjectWhere(o);
    static const std::set<std::string> plainKeys{"name", "tag", "active", "transform", "components", "children", "comment"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (plainKeys.count(k)) continue;
      if (allowTemplateKeys && (k == "template" || k == "overrides")) continue;
      Throw(where, "unknown key '" + k + "'");
    }
    ApplyObjectKeys(j, o, where, false);
  }

  // The keys an object and an override share: name (when asked), tag, active flag, transform.
  void ApplyObjectKeys(const json& j, SceneObject& o, const std::string& where, bool withName) {
    if (withName && j.contains("name")) o.SetName(CheckedName(j["name"], where));
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) Throw(where, "tag must be a string");
      o.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Throw(where, "active must be true or false");
      o.SetActive(j["active"].get<bool>());
    }
    if (j.contains("transform")) ApplyTransform(j["transform"], o, where);
  }

  // Builds an object with its subtree, either directly or as a template instance. `scope` is the
  // object from which reference paths in this JSON start, nullptr meaning the file's roots. The
  // previous scope_ is put back at the end, so building a child does not change how its parent's
  // later references are read.
  SceneObject* BuildObject(const json& j, SceneObject* parent, ObjectTree& tree, SceneObject* scope) {
    auto under = [&] { return "under '" + (parent ? parent->Path() + "/" : std::string()) + "'"; };
    if (!j.is_object()) Throw(under(), "an object must be a JSON object");
    std::string name = j.contains("name") ? CheckedName(j["name"], under()) : std::string("GameObject");
    SceneObject* saveScope = scope_;
    scope_ = scope;
    SceneObject* o = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) Throw(under(), "template must be a resource path");
      o = BuildInstance(j, parent, tree, scope);
    } else {
      o = NewObject(std::move(name), parent, tree);
      if (!parent && templateRootMode_ && !scopeOfFileRoot_) scopeOfFileRoot_ = o;
      ApplyCommon(j, *o, false);
      BuildComponentsAndChildren(j, *o, tree, scope);
    }
    scope_ = saveScope;
    return o;
  }

  // Components are read before any child listed beside them exists. A component can still refer to
  // such a child, because the reference is only queued at this point.
  void BuildComponentsAndChildren(const json& j, SceneObject& o, ObjectTree& tree, SceneObject* scope) {
    if (j.contains("components")) {
      if (!j["components"].is_array()) Throw(ObjectWhere(o), "components must be an array");
      for (const json& c : j["components"]) {
        scope_ = scope;
        AddComponent(o, c);
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Throw(ObjectWhere(o), "children must be an array");
      for (const json& c : j["children"]) BuildObject(c, &o, tree, scope);
    }
  }

  // Expands a template in place, then layers the instance's changes over it in a fixed order:
  // name, common keys, overrides, and last the extra components and children. The order decides
  // what an override can reach: its paths and "Type#2" counts do not see the extras listed in this
  // instance's own "components" and "children".
  SceneObject* BuildInstance(const json& j, SceneObject* parent, ObjectTree& tree, SceneObject* scope) {
    std::string path = j["template"].get<std::string>();
    std::string where = "template instance '" + path + "'";
    // The stack holds only the templates being expanded right now, so two sibling instances of one
    // template are fine, while A inside B inside A is refused.
    if (std::find(instanceStack_.begin(), instanceStack_.end(), path) != instanceStack_.end())
      Throw(where, "a template cannot contain itself");
    // The depth check in NewObject does not catch a long chain of templates whose roots are
    // instances of one another, since no object is created until the last of them. This limit ends
    // that recursion.
    if (instanceStack_.size() >= static_cast<std::size_t>(kMaxObjectDepth))
      Throw(where, "templates nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    const json* doc = nullptr;
    auto cached = TemplateDocs().find(path);
    if (cached == TemplateDocs().end()) {
      json parsed;
      std::string error, file;
      if (!ReadJsonResource(path, ".template.json", parsed, error, file)) Throw(where, error);
      cached = TemplateDocs().emplace(path, std::move(parsed)).first;
    }
    // Nested expansions may add documents to the cache while this pointer is in use. Inserting
    // into a std::map does not move its existing entries, so the pointer stays valid.
    doc = &cached->second;
    if (!doc->is_object() || !doc->contains("root")) Throw(where, "a template file is {\"root\": {...}}");
    instanceStack_.push_back(path);
    std::string saveFile = file_;
    // Errors inside the expansion name the template's file. Restoring file_ afterwards makes
    // errors in the instance's name, overrides and extras name the file that holds the instance.
    file_ = path + ".template.json";
    bool saveRootMode = templateRootMode_;
    templateRootMode_ = false;
    // The template's own references are relative to the instance root: build it with itself as scope.
    SceneObject* root = BuildInstanceRoot((*doc)["root"], parent, tree);
    templateRootMode_ = saveRootMode;
    file_ = saveFile;
    instanceStack_.pop_back();

    // The remaining keys belong to the enclosing file, so their references start from the
    // enclosing scope and not from the instance root.
    scope_ = scope;
    if (j.contains("name")) root->SetName(CheckedName(j["name"], where));
    ApplyCommon(j, *root, true);
    if (j.contains("overrides")) {
      const json& ov = j["overrides"];
      if (!ov.is_object()) Throw(where, "overrides must map paths inside the instance to changes");
      // nlohmann::json iterates keys in sorted order, not in file order, so "A" is handled before
      // "A/B". If the first one renames the object, the second has to use the new name.
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        SceneObject* target = it.key() == "." || it.key().empty() ? root : nullptr;
        if (!target) {
          Transform* t = root->transform.Find(it.key());
          if (!t) Throw(where, "overrides: no object '" + it.key() + "' in the instance");
          target = t->Owner();
        }
        ApplyOverride(it.value(), *target, tree, scope);
      }
    }
    BuildComponentsAndChildren(j, *root, tree, scope);
    return root;
  }

  // Unlike in BuildObject, the new object becomes the scope for its own content. When the root is
  // an instance of another template, no object is made here: the inner BuildInstance creates it
  // and applies this root's keys on top.
  SceneObject* BuildInstanceRoot(const json& rootJson, SceneObject* parent, ObjectTree& tree) {
    if (!rootJson.is_object()) Throw("", "the template root must be an object");
    if (rootJson.contains("template")) {
      // A template whose root is itself an instance of another template.
      return BuildInstance(rootJson, parent, tree, nullptr);
    }
    std::string name = rootJson.contains("name") ? CheckedName(rootJson["name"], "template root") : std::string("GameObject");
    SceneObject* o = NewObject(std::move(name), parent, tree);
    SceneObject* saveScope = scope_;
    scope_ = o;
    ApplyCommon(rootJson, *o, false);
    BuildComponentsAndChildren(rootJson, *o, tree, o);
    scope_ = saveScope;
    return o;
  }

  // Changes an object that already exists in the expanded instance. "components" edits existing
  // components and runs before "addComponents", so an override cannot edit a component that it
  // adds itself. Entries in "children" are added beside the present ones and replace none of them.
  void ApplyOverride(const json& ov, SceneObject& target, ObjectTree& tree, SceneObject* scope) {
    std::string where = "override of '" + target.Path() + "'";
    if (!ov.is_object()) Throw(where, "an override must be an object");
    static const std::set<std::string> keys{"name", "tag", "active", "transform", "components", "addComponents", "children", "comment"};
    for (auto it = ov.begin(); it != ov.end(); ++it)
      if (!keys.count(it.key())) Throw(where, "unknown key '" + it.key() + "'");
    ApplyObjectKeys(ov, target, where, true);
    if (ov.contains("components")) {
      const json& comps = ov["components"];
      if (!comps.is_object()) Throw(where, "components must map a type (\"Type\" or \"Type#2\") to fields");
      for (auto it = comps.begin(); it != comps.end(); ++it) {
        std::string type = it.key();
        int nth = 1;
        if (auto hash = type.find('#'); hash != std::string::npos) {
          // "RigidBody#2" gives nth = 2 and the type "RigidBody"; without '#' nth stays 1. The
          // comparison with `end` refuses trailing text such as "#2x", and it has to come before
          // `type` is shortened because `end` points into that string.
          auto [end, ec] = std::from_chars(type.data() + hash + 1, type.data() + type.size(), nth);
          if (ec != std::errc() || end != type.data() + type.size() || nth < 1)
            Throw(where, "components: '" + it.key() + "' needs a count from 1 after '#'");
          type = type.substr(0, hash);
        }
        Component* found = nullptr;
        int seen = 0;
        for (const auto& c : target.Components()) {
          // `seen` goes up only when the type matches, so nth counts components of that type and
          // not positions in the list.
          if (c->TypeName() == type && ++seen == nth) {
            found = c.get();
            break;
          }
        }
        if (!found) Throw(where, "no component '" + it.key() + "' to override");
        if (!it.value().is_object()) Throw(where, "component '" + it.key() + "': fields must be an object");
        scope_ = scope;
        ReadFields(*found, it.value(), where + ": component '" + it.key() + "'", false);
      }
    }
    if (ov.contains("addComponents")) {
      if (!ov["addComponents"].is_array()) Throw(where, "addComponents must be an array");
      for (const json& c : ov["addComponents"]) {
        scope_ = scope;
        AddComponent(target, c);
      }
    }
    if (ov.contains("children")) {
      if (!ov["children"].is_array()) Throw(where, "children must be an array");
      for (const json& c : ov["children"]) BuildObject(c, &target, tree, scope);
    }
  }

  // Returns nullptr when nothing matches and leaves the error to ResolveAll. Within a scope, "."
  // and "" mean the scope object itself, and "./Panel" is the same as "Panel".
  SceneObject* FindInScope(SceneObject* scope, std::string_view path) {
    if (scope) {
      if (path == "." || path.empty()) return scope;
      if (path.substr(0, 2) == "./") path.remove_prefix(2);
      Transform* t = scope->transform.Find(path);
      return t ? t->Owner() : nullptr;
    }
    // In a template file, a reference without a scope of its own starts from the file's root
    // object.
    if (templateRootMode_ && scopeOfFileRoot_) return FindInScope(scopeOfFileRoot_, path);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // For "Canvas/StartPanel" the root must be named "Canvas", and "StartPanel" is looked up below
    // it. Roots may share a name: with a longer path, a root that lacks the rest is passed over
    // and the next one is tried, while a bare name gives the first match.
    for (SceneObject* r : sceneRoots_) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (Transform* t = r->transform.Find(path.substr(slash + 1))) return t->Owner();
    }
    return nullptr;
  }

  // The second pass, run once the document's objects exist. It writes a handle into the field
  // behind each queued reference; the first one that fails throws and ends the build.
  void ResolveAll() {
    for (PendingRef& r : refs_) {
      const RefTarget& target = *r.target;
      if (r.reference.contains("template")) {
        if (!r.reference["template"].is_string()) Throw(r.where, "template must be a resource path");
        if (target.kind != RefTarget::Kind::SceneObject) Throw(r.where, "only an object field can name a template");
        std::string path = r.reference["template"].get<std::string>();
        LogCapture inner;
        SceneObject* t = scene_.Templates().Get(path);
        if (!t) Throw(r.where, "missing template '" + path + "'" + field_detail::BecauseOf(inner));
        *r.dst = t->Handle();
        continue;
      }
      if (!r.reference["ref"].is_string()) Throw(r.where, "ref must be a path");
      std::string path = r.reference["ref"].get<std::string>();
      SceneObject* o = FindInScope(r.scope, path);
      if (!o) Throw(r.where, "no object at '" + path + "'");
      Object* result = nullptr;
      std::string wanted = r.reference.contains("component") && r.reference["component"].is_string()
                               ? r.reference["component"].get<std::string>()
                               : std::string();
      // The Transform is handled apart because it is a member of the object and not an entry in
      // Components(). An explicit "component" comes before the field's own kind; without one, a
      // component field takes the first component that its isA accepts.
      if (wanted == "Transform" || (wanted.empty() && target.kind == RefTarget::Kind::Transform)) {
        result = &o->transform;
      } else if (!wanted.empty()) {
        for (const auto& c : o->Components())
          if (c->TypeName() == wanted) {
            result = c.get();
            break;
          }
        if (!result) Throw(r.where, "'" + path + "' has no component " + wanted);
      } else if (target.kind == RefTarget::Kind::Component) {
        for (const auto& c : o->Components())
          if (target.isA(c.get())) {
            result = c.get();
            break;
          }
        if (!result) Throw(r.where, "'" + path + "' has no component " + target.typeName);
      } else {
        result = o;
      }
      // An explicit "component" is picked by name alone, so this is the test that it suits the
      // field's type.
      if (!target.isA(result)) Throw(r.where, "'" + path + "' is not a " + std::string(target.typeName));
      *r.dst = result->Handle();
    }
    refs_.clear();
  }

  Scene& scene_;
  std::string file_;      // the file whose objects are being built (a template's, inside an instance)
  std::string rootFile_;  // the file this load started from
  // Location of the value being read, set just before each read.
  std::string where_;
  // Copied into each queued reference; nullptr means the file's roots.
  SceneObject* scope_ = nullptr;
  bool templateRootMode_ = false;
  // Where scopeless paths start while templateRootMode_ is set.
  SceneObject* scopeOfFileRoot_ = nullptr;
  // Filled for scene documents only; the objects are owned by the trees.
  std::vector<SceneObject*> sceneRoots_;
  std::vector<PendingRef> refs_;
  std::vector<std::string> instanceStack_;  // templates being expanded, outermost first
  std::size_t objectCount_ = 0;
};
}  // namespace

bool SceneLoader::BuildScene(Scene& scene, std::string_view name, std::string& error) {
  json doc;
  std::string file;
  if (!ReadJsonResource(std::string("Scenes/") + std::string(name), ".scene.json", doc, error, file)) return false;
  return BuildScene(scene, doc, file, error);
}

// The trees stay in the local `roots` until the build has finished. On failure they are destroyed
// together with it, so the scene holds no objects that would have to be removed.
bool SceneLoader::BuildScene(Scene& scene, const json& doc, std::string_view file, std::string& error) {
  std::vector<ObjectTree> roots;
  try {
    Builder b(scene, std::string(file));
    b.BuildSceneDoc(doc, roots);
  } catch (const LoadError& e) {
    error = e.message;
    return false;
  } catch (const std::exception& e) {
    // Reached by errors not raised through Throw, such as the JSON library's own exceptions. They
    // carry no object path, so only the file name is added.
    error = std::string(file) + ": " + e.what();
    return false;
  }
  for (ObjectTree& t : roots) scene.AdoptTree(std::move(t), nullptr);
  return true;
}

// Shares the document cache with BuildInstance, so whichever needs a template first parses it. A
// failed read is not cached, and the next call tries the file again.
bool SceneLoader::BuildTemplate(Scene& scene, std::string_view path, ObjectTree& out, std::string& error) {
  auto cached = TemplateDocs().find(path);
  if (cached == TemplateDocs().end()) {
    json doc;
    std::string file;
    if (!ReadJsonResource(path, ".template.json", doc, error, file)) return false;
    cached = TemplateDocs().emplace(std::string(path), std::move(doc)).first;
  }
  return BuildTemplate(scene, cached->second, std::string(path) + ".template.json", out, error);
}

bool SceneLoader::BuildTemplate(Scene& scene, const json& doc, std::string_view file, ObjectTree& out,
                                std::string& error) {
  ObjectTree tree;
  try {
    Builder b(scene, std::string(file));
    b.BuildTemplateDoc(doc, tree);
  } catch (const LoadError& e) {
    error = e.message;
    return false;
  } catch (const std::exception& e) {
    error = std::string(file) + ": " + e.what();
    return false;
  }
  // Assigned only on success, so after a failure `out` still holds what the caller passed in.
  out = std::move(tree);
  return true;
}

namespace {
// Walks the object and its descendants recursively. A template instance comes out as the plain
// objects it was expanded to, without a "template" key. The tag "Untagged" and the active and
// enabled states are left out, so a missing key stands for those values.
json DumpObject(const SceneObject& o) {
  json j;
  j["name"] = o.Name();
  if (o.Tag() != "Untagged") j["tag"] = o.Tag();
  if (!o.ActiveSelf()) j["active"] = false;
  const Vector3 p = o.transform.LocalPosition();
  const Quaternion q = o.transform.LocalRotation();
  const Vector3 s = o.transform.LocalScale();
  // nlohmann::json makes an object of a list whose items are all pairs starting with a string, and
  // an array of the inner lists of numbers. The rotation is written as four quaternion components,
  // not as angles.
  j["transform"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}}, {"scale", {s.x, s.y, s.z}}};
  json comps = json::array();
  for (const auto& c : o.Components()) {
    json cj;
    cj["type"] = c->TypeName();
    if (!c->Enabled()) cj["enabled"] = false;
    FieldList list;
    c->Describe(list);
    // Indexing with f.name creates the entry, and the field's writer then fills it in.
    for (const FieldInfo& f : list.fields) f.ops->write(*f.ops, f.ptr, cj[f.name]);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  json kids = json::array();
  for (Transform* c : o.transform.Children()) kids.push_back(DumpObject(*c->Owner()));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}
}  // namespace

std::string SceneLoader::Dump(const SceneObject& root) { return DumpObject(root).dump(2); }
