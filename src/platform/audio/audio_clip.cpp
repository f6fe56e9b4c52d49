#include "platform/audio/audio_clip.h"

#include <map>
#include <SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/audio/audio_service.h"
#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
struct Measure {
  long long samples = 0;
  int rate = 0;
  int channels = 0;
};

// Decodes the first audio stream and counts its sample frames. Codecs with padding (Vorbis) decode
// a little more than the file holds; the stream's own end (the last granule position) trims it.
bool MeasureFile(const std::string& file, Measure& out, std::string& error) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) {
    error = "cannot open";
    return false;
  }
  bool ok = false;
  AVCodecContext* dec = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int stream = -1;
  const AVCodec* codec = nullptr;
  if (avformat_find_stream_info(fmt, nullptr) < 0 ||
      (stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)) < 0) {
    error = "no sound in file";
  } else if (!(dec = avcodec_alloc_context3(codec)) ||
             avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) < 0 ||
             (dec->pkt_timebase = fmt->streams[stream]->time_base, avcodec_open2(dec, codec, nullptr) < 0)) {
    error = "no decoder";
  } else {
    auto drain = [&] {
      while (avcodec_receive_frame(dec, frame) >= 0) {
        out.samples += frame->nb_samples;
        av_frame_unref(frame);
      }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == stream && avcodec_send_packet(dec, pkt) >= 0) drain();
      av_packet_unref(pkt);
    }
    avcodec_send_packet(dec, nullptr);
    drain();
    out.rate = dec->sample_rate;
    out.channels = dec->ch_layout.nb_channels;
    const AVStream* st = fmt->streams[stream];
    if (out.rate > 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0) {
      long long declared = av_rescale_q(st->duration, st->time_base, AVRational{1, out.rate});
      if (declared < out.samples) out.samples = declared;
    }
    ok = out.rate > 0;
    if (!ok) error = "no sample rate";
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return ok;
}
}  // namespace

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto file = Resources::Resolve(path, {".ogg", ".wav"});
  if (!file) {
    Log::Error("AudioClip: no sound file for '" + path + "'");
    return nullptr;
  }
  // One clip per file for the whole run: scenes reload often and every level loads the same
  // effects, so measuring and decoding them again each time would only cost load time.
  static std::map<std::string, std::shared_ptr<AudioClip>> loaded;
  auto it = loaded.find(file->string());
  if (it != loaded.end()) return it->second;
  std::shared_ptr<AudioClip> clip = LoadFile(file->string(), path);
  if (clip) loaded.emplace(file->string(), clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
  Measure m;
  std::string error;
  if (!MeasureFile(file, m, error)) {
    Log::Error("AudioClip: cannot read '" + name + "': " + error);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->file_ = file;
  clip->samples_ = m.samples;
  clip->frequency_ = m.rate;
  clip->channels_ = m.channels;
  clip->length_ = static_cast<float>(static_cast<double>(m.samples) / m.rate);
  clip->Chunk();  // decode for the device now if one is open, not in the middle of play
  return clip;
}

Mix_Chunk* AudioClip::Chunk() {
  AudioService* service = AudioService::Instance();
  if (!service || !service->IsOpen()) return nullptr;
  int generation = AudioService::DeviceGeneration();
  if (chunk_ && chunkDevice_ == generation) return chunk_;
  if (chunkFailed_ && chunkDevice_ == generation) return nullptr;
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = Mix_LoadWAV(file_.c_str());
  chunkDevice_ = generation;
  chunkFailed_ = chunk_ == nullptr;
  if (!chunk_) Log::Error("AudioClip: mixer cannot load '" + name_ + "': " + Mix_GetError());
  return chunk_;
}

void AudioClip::RegisterAssetTypes() {
  AssetTypes::Register<AudioClip>("AudioClip", [](const std::string& path) { return AudioClip::Load(path); });
}
