#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
Vector4 ToV(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToC(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

bool ReadVec4(const nlohmann::json& j, Vector4& out) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  for (const auto& e : j)
    if (!e.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  return true;
}

void RegisterAssets() {
  AssetTypes::Register<Material>("Material", [](const std::string& p) { return Material::Load(p); });
}
}  // namespace

Material::Material(std::shared_ptr<::Shader> shader) : shader_(std::move(shader)) {
  if (shader_) name_ = shader_->Name();
}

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

Matrix4x4 Material::GetMatrix(std::string_view name) const {
  if (auto it = matrices_.find(name); it != matrices_.end()) return it->second;
  return Matrix4x4::Identity();
}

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
  auto j = nlohmann::json::parse(*text, nullptr, false);
  std::string where = "Material: " + file->string();
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(where + " is not a JSON object");
    return nullptr;
  }
  std::string shaderName = j.value("shader", std::string("Standard"));
  auto shader = Shader::Find(shaderName);
  if (!shader) Log::Warning(where + ": shader '" + shaderName + "' missing, using Standard");
  if (!shader) shader = Shader::Find("Standard");
  auto m = std::make_shared<Material>(shader);
  m->SetName(path);
  Vector4 v;
  if (j.contains("color")) {
    if (ReadVec4(j["color"], v)) m->SetVector("_Color", v);
    else Log::Warning(where + ": 'color' needs [r, g, b] or [r, g, b, a]");
  }
  if (j.contains("floats") && j["floats"].is_object())
    for (auto& [k, val] : j["floats"].items()) {
      if (val.is_number()) m->SetFloat(k, val.get<float>());
      else Log::Warning(where + ": float '" + k + "' is not a number");
    }
  for (const char* key : {"colors", "vectors"})
    if (j.contains(key) && j[key].is_object())
      for (auto& [k, val] : j[key].items()) {
        if (ReadVec4(val, v)) m->SetVector(k, v);
        else Log::Warning(where + ": '" + k + "' needs 3 or 4 numbers");
      }
  if (j.contains("textures") && j["textures"].is_object())
    for (auto& [k, val] : j["textures"].items()) {
      const AssetType* t = AssetTypes::Find<Texture>();
      if (!val.is_string() || !t) continue;
      auto tex = std::static_pointer_cast<Texture>(t->load(val.get<std::string>()));
      if (tex) m->SetTexture(k, tex);
    }
  cache[path] = m;
  return m;
}

void Material::RegisterAssetTypes() { RegisterAssets(); }
