#pragma once
// A shader plus named parameters. Copying a Material copies its parameters (the copy is
// independent); renderers share one unless they ask for their own copy.
// Main colour "_Color" (alpha is what transparent shaders blend by), main texture "_MainTex".
// Files: data/Materials/<path>.material.json
//   {"shader": "Standard", "color": [r,g,b,a], "floats": {"_Glossiness": 0.3},
//    "colors": {"_EmissionColor": [r,g,b,a]}, "vectors": {...}, "textures": {"_MainTex": "Textures/X"}}
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector4.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

class Material {
 public:
  // A material of the shader (nullptr: drawn with nothing until a shader is set).
  explicit Material(std::shared_ptr<::Shader> shader);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // The material of data/Materials/<path>.material.json (shared by every user); nullptr + error.
  static std::shared_ptr<Material> Load(std::string_view resourcePath);
  // Makes Material loadable as a scene-file asset.
  static void RegisterAssetTypes();
  // A material from the text of a material file, named `name`; `file` names it in messages.
  // nullptr + error when the text is not a JSON object; bad entries are skipped with a warning.
  static std::shared_ptr<Material> Parse(std::string_view text, const std::string& name, const std::string& file);

  // The shader this material draws with.
  const std::shared_ptr<::Shader>& Shader() const { return shader_; }
  void SetShader(std::shared_ptr<::Shader> shader);
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Whether the shader declares the parameter or it has been set on this material.
  bool HasProperty(std::string_view name) const;

  void SetFloat(std::string_view name, float value);
  // The set value, else the shader's default, else 0.
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  // The set value, else the shader's default, else white.
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetMatrix(std::string_view name, const Matrix4x4& value);
  // The set value, else identity.
  Matrix4x4 GetMatrix(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  // The set texture, else nullptr (the shader then samples its declared default).
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;

  // "_Color".
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(Color c) { SetColor("_Color", c); }
  // "_MainTex".
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
  const std::map<std::string, Vector4, std::less<>>& Vectors() const { return vectors_; }
  const std::map<std::string, Matrix4x4, std::less<>>& Matrices() const { return matrices_; }
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Textures() const { return textures_; }
  // Changes on every write, so the renderer can tell materials apart cheaply.
  std::uint64_t Version() const { return version_; }

 private:
  std::shared_ptr<::Shader> shader_;
  std::string name_;
  // Colours live with vectors (a colour is r, g, b, a in x, y, z, w), as in the shader.
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, Matrix4x4, std::less<>> matrices_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::uint64_t version_ = 0;
};
