/*
 * Draws the widgets through Dear ImGui on OpenGL 3. Frame starts ImGui on its first call, opens
 * one full-screen window and lets the scene's UiSystem call back into the drawing methods, which
 * only record commands in list_; the GL drawing happens at the end of Frame. Those methods take
 * rectangles in UI screen pixels with y up and convert them with sx_, sy_ and screenH_, set anew
 * for each frame. Textures are cached across frames and freed in the destructor, so the GL context
 * must be current there as well as in Frame.
 */
#include "platform/ui/imgui_painter.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "platform/core/core.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_service.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"

namespace {
ImU32 ToImColor(Color c) {
  // Adding 0.5 rounds to nearest: 0.5 gives 128. The clamp matters because IM_COL32 packs by
  // shifting, so a channel above 255 would spill into its neighbour.
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
// Latin letters, general punctuation and currency signs, from the Latin font.
const ImWchar kLatinRanges[] = {0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};

// The game's texts are English, Chinese and Japanese: common simplified hanzi plus the Japanese
// kana and kanji, with CJK and full-width punctuation, from the CJK font.
const ImVector<ImWchar>& CjkRanges() {
  // Built once and kept for the life of the program, because the font atlas holds on to the range
  // pointer until it is built. BuildRanges adds the closing zero that InRanges stops at.
  static const ImVector<ImWchar> ranges = [] {
    ImFontAtlas tables;  // only for its static range tables
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(tables.GetGlyphRangesChineseSimplifiedCommon());
    builder.AddRanges(tables.GetGlyphRangesJapanese());
    static const ImWchar extra[] = {0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};
    builder.AddRanges(extra);
    ImVector<ImWchar> out;
    builder.BuildRanges(&out);
    return out;
  }();
  return ranges;
}

// Ranges are inclusive pairs ended by a zero: 0x3042 lies in none of the Latin pairs but falls
// within 0x3000 to 0x30FF of the CJK ones.
bool InRanges(const ImWchar* ranges, unsigned codepoint) {
  for (; ranges[0]; ranges += 2) {
    if (codepoint >= ranges[0] && codepoint <= ranges[1]) return true;
  }
  return false;
}
}  // namespace

// Answers from the range tables alone, not from which font files were found or what glyphs they
// contain.
bool ImGuiPainter::BakesGlyph(unsigned codepoint) {
  return InRanges(kLatinRanges, codepoint) || InRanges(CjkRanges().Data, codepoint);
}

ImGuiPainter::ImGuiPainter() = default;

ImGuiPainter::~ImGuiPainter() {
  // Without a context Init never ran, so there is nothing to release.
  if (!ctx_) return;
  SetTextMeasure(nullptr);  // the measure reads our font
  ImGui::SetCurrentContext(ctx_);
  for (const auto& [path, tex] : textures_) {
    // A zero entry records a picture that failed to load.
    if (tex) glDeleteTextures(1, &tex);
  }
  for (const auto& [id, live] : live_) {
    if (live.id) glDeleteTextures(1, &live.id);
  }
  // The backend keeps its data in the ImGui context, so it shuts down before the context goes, and
  // only if it started.
  if (ok_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(ctx_);
}

bool ImGuiPainter::Init() {
  // Set before anything can fail, so a failed start is not repeated every frame; later frames stop
  // at the ok_ test.
  initTried_ = true;
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;

  // A wide atlas keeps its height down with thousands of glyphs, as GL limits texture size.
  io.Fonts->TexDesiredWidth = 4096;
  // The CJK font has no Latin letters, so Latin comes from a sans font when the system has one
  // and the CJK glyphs are merged into it.
  const bool latin = std::filesystem::exists(kLatinFontPath);
  if (latin) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    font_ = io.Fonts->AddFontFromFileTTF(kLatinFontPath, kBakeSize, &cfg, kLatinRanges);
  }
  if (std::filesystem::exists(kFontPath)) {
    const ImVector<ImWchar>& ranges = CjkRanges();
    ImFontConfig cfg;
    // Merging needs an earlier font to merge into; without the Latin one, the CJK font stands
    // alone.
    cfg.MergeMode = font_ != nullptr;
    // One sample per pixel keeps thousands of CJK glyphs in a modest atlas.
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    ImFont* cjk = io.Fonts->AddFontFromFileTTF(kFontPath, kBakeSize, &cfg, ranges.Data);
    if (!font_) font_ = cjk;
  } else {
    Log::Warning(std::string("Widget font missing, Chinese and Japanese texts will not show: ") + kFontPath);
  }
  if (!font_) {
    Log::Warning("No widget font found, using ImGui's built-in font");
    font_ = io.Fonts->AddFontDefault();
  }
  ok_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!ok_) {
    Log::Error("Widgets: could not start ImGui's OpenGL 3 renderer; widgets are not drawn");
    return false;
  }
  ImFont* font = font_;
  // The lambda holds a bare font pointer owned by the context's atlas, so the measure must be
  // withdrawn before the context is destroyed. FLT_MAX and 0 turn off the width limit and
  // wrapping.
  SetTextMeasure([font](std::string_view ch, float size) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, ch.data(), ch.data() + ch.size()).x;
  });
  return true;
}

void ImGuiPainter::Frame(int width, int height) {
  if (!initTried_ && !Init()) return;
  if (!ok_ || width <= 0 || height <= 0) return;
  Engine* e = Engine::Current();
  Scene* scene = e ? e->ActiveScene() : nullptr;
  UiSystem* ui = scene ? scene->FindSystem<UiSystem>() : nullptr;

  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui requires a positive time step, so a zero delta is raised to 0.1 ms.
  io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
  const Vector2 screen = UiSystem::ScreenSize();
  // Maps UI pixels to target pixels: a target 3840 wide for a UI screen of 1920 gives 2.
  sx_ = static_cast<float>(width) / screen.x;
  sy_ = static_cast<float>(height) / screen.y;
  screenH_ = screen.y;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("##widgets", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
  // Non-null only while the widgets draw; outside that window the drawing methods return without
  // effect.
  list_ = ImGui::GetWindowDrawList();
  list_->PushClipRectFullScreen();
  if (ui) ui->Draw(*this);
  list_->PopClipRect();
  list_ = nullptr;
  ImGui::End();
  // Must match the two style pushes above.
  ImGui::PopStyleVar(2);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  // One draw call per command, counted with the renderer's own.
  if (RenderService* render = RenderService::Current(); render && data) {
    for (int i = 0; i < data->CmdListsCount; ++i) render->Backend().drawCalls += data->CmdLists[i]->CmdBuffer.Size;
  }
}

void ImGuiPainter::FillRect(const Rect& r, Color c) {
  if (!list_) return;
  // ImGui's y runs downwards, so the top edge comes from YMax: with screenH_ 1080 and sy_ 1, a
  // rectangle at y 100, height 50, spans 930 to 980.
  list_->AddRectFilled(ImVec2(r.x * sx_, (screenH_ - r.YMax()) * sy_), ImVec2(r.XMax() * sx_, (screenH_ - r.y) * sy_),
                       ToImColor(c));
}

void ImGuiPainter::StrokeRect(const Rect& r, Color c, float thickness) {
  if (!list_) return;
  list_->AddRect(ImVec2(r.x * sx_, (screenH_ - r.YMax()) * sy_), ImVec2(r.XMax() * sx_, (screenH_ - r.y) * sy_),
                 ToImColor(c), 0.0f, 0, thickness);
}

unsigned ImGuiPainter::TextureFor(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  unsigned tex = 0;
  if (std::shared_ptr<Texture2D> img = Texture2D::Load(path)) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->Width(), img->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->Pixels().data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // A failed load is stored as 0 too, so a missing picture is not looked for again on each draw.
  textures_[path] = tex;
  return tex;
}

void ImGuiPainter::Image(const Rect& r, const std::string& path, Color c) {
  if (!list_) return;
  const unsigned tex = TextureFor(path);
  // The tint still fills the area, so a widget with a missing picture stays visible.
  if (!tex) {
    FillRect(r, c);
    return;
  }
  // Pixels are stored bottom row first, so the top edge samples v = 1.
  list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)),
                  ImVec2(r.x * sx_, (screenH_ - r.YMax()) * sy_), ImVec2(r.XMax() * sx_, (screenH_ - r.y) * sy_),
                  ImVec2(0, 1), ImVec2(1, 0), ToImColor(c));
}

void ImGuiPainter::Texture(const Rect& r, const Texture2D& texture, Color c) {
  if (!list_) return;
  // The first use of a texture adds an entry with no GL name yet; the copy made below belongs to
  // this painter.
  LiveTexture& t = live_[texture.GpuId()];
  if (!t.id) {
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Uploads only when the version differs, so changed pixels show up only once Version() changes
  // as well.
  if (t.version != texture.Version()) {
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    glBindTexture(GL_TEXTURE_2D, 0);
    t.version = texture.Version();
  }
  list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id)),
                  ImVec2(r.x * sx_, (screenH_ - r.YMax()) * sy_), ImVec2(r.XMax() * sx_, (screenH_ - r.y) * sy_),
                  ImVec2(0, 1), ImVec2(1, 0), ToImColor(c));
}

void ImGuiPainter::TextLine(Vector2 topLeft, std::string_view utf8, float fontSize, Color c) {
  if (!list_ || utf8.empty()) return;
  // The size follows the vertical scale. Passing both ends of the view means the text needs no
  // terminating zero.
  list_->AddText(font_, fontSize * sy_, ImVec2(topLeft.x * sx_, (screenH_ - topLeft.y) * sy_), ToImColor(c),
                 utf8.data(), utf8.data() + utf8.size());
}
