/*
 * Opens a sound file, decodes its chosen audio stream from start to end and reports the length,
 * sample rate and channel count through `out`. The setup steps form one if/else chain in which
 * each failure sets its own message, and every path after a successful open falls through to the
 * same cleanup.
 */
#include "platform/video/ffmpeg_sound_measure.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Decodes the first audio stream and counts its sample frames. Codecs with padding (Vorbis) decode
// a little more than the file holds; the stream's own end (the last granule position) trims it.
bool MeasureSoundFile(const std::string& file, SoundMeasure& out, std::string& error) {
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
    // Takes out every frame the decoder has ready. One packet may give none or several, so this
    // runs after each packet and once more at the end.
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
    // A null packet tells the decoder that no input follows, so it releases the frames it still
    // holds back.
    avcodec_send_packet(dec, nullptr);
    drain();
    out.rate = dec->sample_rate;
    out.channels = dec->ch_layout.nb_channels;
    const AVStream* st = fmt->streams[stream];
    if (out.rate > 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0) {
      // Converts the stated length to sample frames: 1500 ticks of 1/1000 s at 44100 Hz give
      // 66150, so a decoded count of 66560 is trimmed to 66150. A shorter decoded count stays as
      // it is.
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
