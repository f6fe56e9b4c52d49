/*
 * Stores a shader with named floats, vectors, matrices and textures, and builds such sets from
 * JSON files. A write replaces the entry in the map for its type and raises the version number; a
 * read looks in that map first and then, for floats, colours and vectors, at the shader's declared
 * value. Load resolves and reads a file and hands the text to Parse, which goes through the same
 * setters as other callers. Load keeps weak references by resource path, so users of one path
 * share an instance while any of them holds it.
 */
#include "platform/render/material.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/json_text.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
Vector4 ToV(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToC(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

// The range is tested as a double before narrowing, so 1e39 is refused instead of overflowing a
// float. On failure out keeps its value.
bool ReadFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max())) return false;
  out = j.get<float>();
  return true;
}

bool ReadVec4(const nlohmann::json& j, Vector4& out) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  // A missing fourth number becomes 1, so [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1); the parts are
  // gathered here first so a bad one leaves out unchanged.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!ReadFloat(j[i], c[i])) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The map under `key`, or nullptr (with a warning when the key holds something else).
const nlohmann::json* Section(const nlohmann::json& j, const char* key, const std::string& where) {
  // Indexing a const JSON object needs an existing key, so absence is ruled out first.
  if (!j.contains(key)) return nullptr;
  if (j[key].is_object()) return &j[key];
  Log::Warning(where + ": '" + key + "' must map names to values; ignored");
  return nullptr;
}

void RegisterAssets() {
  AssetTypes::Register<Material>("Material", [](const std::string& p) { return Material::Load(p); });
}
}  // namespace

Material::Material(std::shared_ptr<::Shader> shader) : shader_(std::move(shader)) {
  if (shader_) name_ = shader_->Name();
}

// Parameters already set stay in place under the new shader.
void Material::SetShader(std::shared_ptr<::Shader> shader) {
  shader_ = std::move(shader);
  ++version_;
}

bool Material::HasProperty(std::string_view name) const {
  if (shader_ && shader_->FindProperty(name)) return true;
  return floats_.count(name) || vectors_.count(name) || matrices_.count(name) || textures_.count(name);
}

void Material::SetFloat(std::string_view name, float value) {
  floats_[std::string(name)] = value;
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  if (auto it = floats_.find(name); it != floats_.end()) return it->second;
  // A shader property keeps its default as four parts; a float is read from x.
  if (shader_)
    if (const ShaderProperty* p = shader_->FindProperty(name)) return p->value.x;
  return 0;
}

void Material::SetColor(std::string_view name, Color value) { SetVector(name, ToV(value)); }

Color Material::GetColor(std::string_view name) const {
  if (auto it = vectors_.find(name); it != vectors_.end()) return ToC(it->second);
  if (shader_)
    if (const ShaderProperty* p = shader_->FindProperty(name)) return ToC(p->value);
  return Color::White();
}

void Material::SetVector(std::string_view name, Vector4 value) {
  vectors_[std::string(name)] = value;
  ++version_;
}

Vector4 Material::GetVector(std::string_view name) const {
  if (auto it = vectors_.find(name); it != vectors_.end()) return it->second;
  if (shader_)
    if (const ShaderProperty* p = shader_->FindProperty(name)) return p->value;
  return {};
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
  matrices_[std::string(name)] = value;
  ++version_;
}

// Matrices have no shader default to fall back on.
Matrix4x4 Material::GetMatrix(std::string_view name) const {
  if (auto it = matrices_.find(name); it != matrices_.end()) return it->second;
  return Matrix4x4::Identity();
}

// A null texture is stored as an entry too: GetTexture then answers as if unset, but HasProperty
// says true.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  textures_[std::string(name)] = std::move(texture);
  ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  return nullptr;
}

std::shared_ptr<Material> Material::Load(std::string_view resourcePath) {
  static std::map<std::string, std::weak_ptr<Material>, std::less<>> cache;
  if (auto it = cache.find(resourcePath); it != cache.end())
    if (auto live = it->second.lock()) return live;
  std::string path(resourcePath);
  auto file = Resources::Resolve(path, {".material.json"});
  if (!file) {
    Log::Error("Material: no material '" + path + "'");
    return nullptr;
  }
  auto text = Resources::ReadFileText(*file);
  if (!text) return nullptr;
  auto m = Parse(*text, path, file->string());
  // Only successes are remembered, so a path that failed is tried again on the next call; an
  // expired entry is overwritten here.
  if (m) cache[path] = m;
  return m;
}

std::shared_ptr<Material> Material::Parse(std::string_view text, const std::string& name, const std::string& file) {
  std::string where = "Material: " + file;
  nlohmann::json j;
  std::string error;
  if (!ParseJsonText(text, j, error)) {
    Log::Error(where + ": " + error);
    return nullptr;
  }
  if (!j.is_object()) {
    Log::Error(where + " is not a JSON object");
    return nullptr;
  }
  std::string shaderName = "Standard";
  if (j.contains("shader")) {
    if (j["shader"].is_string()) shaderName = j["shader"].get<std::string>();
    else Log::Warning(where + ": 'shader' must be a shader name, got " + j["shader"].dump() + "; using Standard");
  }
  auto shader = Shader::Find(shaderName);
  if (!shader) Log::Warning(where + ": shader '" + shaderName + "' missing, using Standard");
  // If Standard is missing as well, the material is built with a null shader.
  if (!shader) shader = Shader::Find("Standard");
  auto m = std::make_shared<Material>(shader);
  m->SetName(name);
  Vector4 v;
  // This runs before the maps below, so a "_Color" under "colors" replaces it, and one under
  // "vectors" replaces both.
  if (j.contains("color")) {
    if (ReadVec4(j["color"], v)) m->SetVector("_Color", v);
    else Log::Warning(where + ": 'color' needs [r, g, b] or [r, g, b, a]");
  }
  if (const auto* floats = Section(j, "floats", where))
    for (auto& [k, val] : floats->items()) {
      float f = 0;
      if (ReadFloat(val, f)) m->SetFloat(k, f);
      else Log::Warning(where + ": float '" + k + "' is not a number a float can hold");
    }
  for (const char* key : {"colors", "vectors"})
    if (const auto* vectors = Section(j, key, where))
      for (auto& [k, val] : vectors->items()) {
        if (ReadVec4(val, v)) m->SetVector(k, v);
        else Log::Warning(where + ": '" + k + "' needs 3 or 4 numbers");
      }
  if (const auto* textures = Section(j, "textures", where))
    for (auto& [k, val] : textures->items()) {
      const AssetType* t = AssetTypes::Find<Texture>();
      // Without a registered Texture type there is no loader, so the entries are passed over
      // without a warning.
      if (!t) continue;
      if (!val.is_string()) {
        Log::Warning(where + ": texture '" + k + "' must be a resource path");
        continue;
      }
      // The cast is unchecked and relies on the loader having been looked up for Texture.
      auto tex = std::static_pointer_cast<Texture>(t->load(val.get<std::string>()));
      if (tex) m->SetTexture(k, tex);
      else Log::Warning(where + ": texture '" + k + "' ('" + val.get<std::string>() + "') did not load");
    }
  return m;
}

void Material::RegisterAssetTypes() { RegisterAssets(); }
