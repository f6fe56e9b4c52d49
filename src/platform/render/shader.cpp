/*
 * Turns shader text into Shader objects and hands them out by name. Find looks in its cache, then
 * validates the name, resolves and reads the file, and gives the text to Parse. Only a successful
 * parse is cached, so a name that failed is tried and logged again on the next call. Parse goes
 * line by line, with directives setting fields and other lines collecting in the current stage,
 * and leaves rules that span several lines to the end. IsSupported also consults one compile check
 * shared by all shaders.
 */
#include "platform/render/shader.h"

#include <map>
#include <sstream>

#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/render/material.h"
#include "platform/resources/resources.h"

namespace {
// While this is null, IsSupported goes by the sources alone.
Shader::CompileCheck g_check = nullptr;

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  // The cast matters because isalnum is undefined for negative char values. Dots are not accepted,
  // so ".." cannot get through.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/')) return false;
  return true;
}

void RegisterAssets() {
  AssetTypes::Register<Shader>("Shader", [](const std::string& path) {
    // Accept "Standard" as well as "Shaders/Standard".
    std::string_view name = path;
    // 8 is the length of "Shaders/". Find adds that folder itself, so leaving it on would look for
    // Shaders/Shaders/Standard.
    if (name.starts_with("Shaders/")) name.remove_prefix(8);
    return Shader::Find(name);
  });
}
}  // namespace

void Shader::SetCompileCheck(CompileCheck check) { g_check = check; }

bool Shader::IsSupported() const {
  // A default-constructed Shader has no sources and stops here, before the check is called.
  if (vertex_.empty() || fragment_.empty()) return false;
  return g_check ? g_check(*this) : true;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<Shader> Shader::Parse(std::string_view name, std::string_view text, std::string& error) {
  auto s = std::make_shared<Shader>();
  s->name_ = std::string(name);
  std::istringstream in{std::string(text)};
  std::string line;
  // Null until the first stage directive, so plain lines above it are dropped. Header directives
  // leave it alone: a @cull line after @vertex does not end the vertex code.
  std::string* stage = nullptr;
  // Code under @common (helpers both stages use) goes ahead of each stage's own.
  std::string common;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only an @ in the first column makes a directive; an indented one is kept as stage text.
    if (line.starts_with("@")) {
      std::istringstream ls(line);
      std::string kw, v;
      ls >> kw >> v;
      auto bad = [&] {
        error = "line " + std::to_string(lineNo) + ": bad '" + line + "'";
        return nullptr;
      };
      if (kw == "@common") stage = &common;
      else if (kw == "@vertex") stage = &s->vertex_;
      else if (kw == "@fragment") stage = &s->fragment_;
      else if (kw == "@queue") {
        if (v == "Opaque") s->queue_ = RenderQueue::Opaque;
        else if (v == "Transparent") s->queue_ = RenderQueue::Transparent;
        else return bad();
      } else if (kw == "@blend") {
        if (v == "Off") s->blend_ = BlendMode::Off;
        else if (v == "Alpha") s->blend_ = BlendMode::Alpha;
        else if (v == "Additive") s->blend_ = BlendMode::Additive;
        else return bad();
      } else if (kw == "@cull") {
        if (v == "Back") s->cull_ = CullMode::Back;
        else if (v == "Front") s->cull_ = CullMode::Front;
        else if (v == "Off") s->cull_ = CullMode::Off;
        else return bad();
      } else if (kw == "@zwrite") {
        if (v != "On" && v != "Off") return bad();
        s->zwrite_ = v == "On";
      } else if (kw == "@fade") {
        if (v.empty()) return bad();
        s->fade_ = v;
      } else if (kw == "@shadows") {
        if (v != "On" && v != "Off") return bad();
        s->shadows_ = v == "On";
      } else if (kw == "@property") {
        ShaderProperty p;
        p.name = v;
        std::string type;
        ls >> type;
        if (type == "Float") {
          p.type = ShaderProperty::Type::Float;
          ls >> p.value.x;
        } else if (type == "Color" || type == "Vector") {
          p.type = type == "Color" ? ShaderProperty::Type::Color : ShaderProperty::Type::Vector;
          ls >> p.value.x >> p.value.y >> p.value.z >> p.value.w;
        } else if (type == "Texture") {
          p.type = ShaderProperty::Type::Texture;
          ls >> p.textureDefault;
        } else {
          return bad();
        }
        // A missing or non-numeric value sets the fail bit: "Color 1 1 1" has no fourth number and
        // is rejected.
        if (ls.fail() || p.name.empty()) return bad();
        s->properties_.push_back(p);
      } else {
        return bad();
      }
      continue;
    }
    if (stage) {
      *stage += line;
      *stage += '\n';
    }
  }
  // Has to run before common is inserted, or a file with only @common would pass as having both
  // stages.
  if (s->vertex_.empty() || s->fragment_.empty()) {
    error = "needs both @vertex and @fragment";
    return nullptr;
  }
  // Checked once the whole text is read, so @fade may stand above the @blend and @property lines
  // it depends on.
  if (!s->fade_.empty()) {
    // Only a blended draw can fade to nothing; an opaque one still hides what is behind it.
    if (s->blend_ == BlendMode::Off) {
      error = "@fade needs a blended shader";
      return nullptr;
    }
    const ShaderProperty* faded = s->FindProperty(s->fade_);
    if (!faded || (faded->type != ShaderProperty::Type::Color && faded->type != ShaderProperty::Type::Vector)) {
      error = "@fade names '" + s->fade_ + "', which is no colour property of the shader";
      return nullptr;
    }
  }
  s->vertex_.insert(0, common);
  s->fragment_.insert(0, common);
  return s;
}

bool Shader::FadedOut(const Material& material) const {
  // w is the alpha. 0 or less counts as faded out, while 0.01 still draws.
  return !fade_.empty() && material.GetVector(fade_).w <= 0;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  // Holds strong references, so a loaded shader stays until the program ends. std::less<> lets
  // find take the string_view without building a string.
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  if (!ValidName(name)) {
    Log::Error("Shader: bad shader name '" + std::string(name) + "'");
    return nullptr;
  }
  auto file = Resources::Resolve("Shaders/" + std::string(name), {".shader"});
  if (!file) {
    Log::Error("Shader: no shader named '" + std::string(name) + "'");
    return nullptr;
  }
  auto text = Resources::ReadFileText(*file);
  if (!text) return nullptr;
  std::string error;
  auto s = Parse(name, *text, error);
  if (!s) {
    Log::Error("Shader: " + file->string() + ": " + error);
    return nullptr;
  }
  cache.emplace(std::string(name), s);
  return s;
}

void Shader::RegisterAssetTypes() { RegisterAssets(); }
