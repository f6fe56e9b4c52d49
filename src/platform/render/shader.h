#pragma once
// A GLSL program from data/Shaders/<Name>.shader with its render state and declared properties.
//
// File format: header lines, then the two GLSL stages (no #version; the renderer prepends it with
// the common inputs listed in render_backend.h):
//   @queue Opaque|Transparent      draw order (transparent after opaque, sorted back to front)
//   @blend Off|Alpha|Additive      Alpha blends by the output alpha (the main colour's alpha)
//   @cull Back|Front|Off
//   @zwrite On|Off
//   @shadows On|Off                casts into the directional light's shadow map
//   @property _Name Float 0.5      defaults a material reads when it has not set the value
//   @property _Name Color 1 1 1 1
//   @property _Name Vector 0 0 0 0
//   @property _Name Texture white|black
//   @vertex
//   ...GLSL...
//   @fragment
//   ...GLSL...
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector4.h"
#include "platform/render/gpu_resource.h"

enum class RenderQueue { Opaque, Transparent };
enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Front, Off };

struct ShaderProperty {
  enum class Type { Float, Color, Vector, Texture } type = Type::Float;
  std::string name;
  Vector4 value;             // Float in x; Color and Vector in x..w
  std::string textureDefault = "white";
};

class Material;

class Shader : public GpuResource {
 public:
  // The shader of data/Shaders/<name>.shader, loaded once and shared; nullptr with an error if
  // it is missing or malformed.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Makes Shader loadable as a scene-file asset.
  static void RegisterAssetTypes();
  // Parses shader text; nullptr with `error` set when malformed.
  static std::shared_ptr<Shader> Parse(std::string_view name, std::string_view text, std::string& error);

  const std::string& Name() const { return name_; }
  // Whether this shader runs here: parsed, and compiled by the GPU backend when there is one.
  bool IsSupported() const;

  RenderQueue Queue() const { return queue_; }
  BlendMode Blend() const { return blend_; }
  CullMode Cull() const { return cull_; }
  bool ZWrite() const { return zwrite_; }
  bool CastsShadows() const { return shadows_; }
  // The colour property whose alpha scales everything the shader lays down ("@fade _Color"): a
  // blended draw with that alpha at 0 leaves no trace and is not drawn. Empty: none.
  const std::string& FadeProperty() const { return fade_; }
  // Whether a draw of this shader with these values would leave no trace.
  bool FadedOut(const Material& material) const;
  const std::string& VertexSource() const { return vertex_; }
  const std::string& FragmentSource() const { return fragment_; }
  const std::vector<ShaderProperty>& Properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;

  // The GPU backend's compile check (nullptr headless): returns whether the program links.
  using CompileCheck = bool (*)(const Shader&);
  static void SetCompileCheck(CompileCheck check);

 private:
  std::string name_;
  RenderQueue queue_ = RenderQueue::Opaque;
  BlendMode blend_ = BlendMode::Off;
  CullMode cull_ = CullMode::Back;
  bool zwrite_ = true;
  bool shadows_ = true;
  std::string fade_;
  std::string vertex_, fragment_;
  std::vector<ShaderProperty> properties_;
};
