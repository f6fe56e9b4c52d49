/*
 * Plays a file in two independent ways: video frames pulled one at a time, and the whole sound
 * track decoded in one call through a second reader. Open sets up the demuxer, decoder and pixel
 * converter, reads the file once to check it is whole, then rewinds. After that NextFrame feeds
 * packets to the decoder until ReceiveFrame yields a converted picture, and Rewind starts over. A
 * non-null `video_` is what marks the object as open, so failures in Open after the decoder is
 * made free it again.
 */
#include "platform/video/video_decoder.h"

#include <algorithm>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
// The demuxers of the formats we ship; probing may pick no other (no playlists, no concat lists).
constexpr const char* kFormats = "matroska,webm,ogg,wav";

// Turns an FFmpeg error code into text for the messages shown to the user.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}
}  // namespace

// One already resolved file, the only one FFmpeg gets to read: through our reader, never by name.
// (Plain stdio, so this backend module needs nothing of the engine to read it.)
struct VideoDecoder::Input {
  std::FILE* file = nullptr;
  std::int64_t size = 0;
  // The one true read position: Read seeks the file to it each time, and Seek changes only this
  // number.
  std::int64_t pos = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;

  // The demuxer goes first because it reads through `io`. The buffer is freed through
  // `io->buffer`, since FFmpeg may have replaced the one we allocated and avio_context_free does
  // not release it. Members still null after a partial Open are skipped or accepted as they are.
  ~Input() {
    avformat_close_input(&fmt);  // leaves our reader to us
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    if (file) std::fclose(file);
  }

  // Checks the file through the handle already open, so the type and size belong to the very file
  // that will be read. The size is taken once and bounds all later reads.
  bool OpenFile(const std::string& path, std::string& error) {
    file = std::fopen(path.c_str(), "rb");
    struct stat st {};
    if (!file || fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
      error = file ? "not a regular file" : std::string("cannot open (") + std::strerror(errno) + ")";
      return false;
    }
    size = static_cast<std::int64_t>(st.st_size);
    return true;
  }

  // Sets up reading through our callbacks. They receive `this` as their context, so an Input must
  // stay at the same address once opened.
  bool Open(const std::string& path, std::string& error) {
    if (!OpenFile(path, error)) return false;
    constexpr int kBufferSize = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    io = buffer ? avio_alloc_context(buffer, kBufferSize, 0, this, &Input::Read, nullptr, &Input::Seek) : nullptr;
    fmt = io ? avformat_alloc_context() : nullptr;
    if (!fmt) {
      // Once `io` exists the destructor frees the buffer through it; only without `io` is it still
      // ours to free here.
      if (!io) av_free(buffer);
      error = "out of memory";
      return false;
    }
    fmt->pb = io;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Demuxers open further files through io_open (playlist entries, concat items): none may.
    fmt->io_open = &Input::RefuseOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    int rc = avformat_open_input(&fmt, "", nullptr, &options);  // frees fmt when it fails
    av_dict_free(&options);
    // These two codes are what FFmpeg gives for a format outside the whitelist or data it does not
    // recognise, so they get a message naming the formats allowed.
    if (rc == AVERROR(EINVAL) || rc == AVERROR_INVALIDDATA) {
      error = "not a video format we play (WebM, Matroska, Ogg or WAV)";
      return false;
    }
    if (rc < 0) {
      error = "cannot open (" + AvError(rc) + ")";
      return false;
    }
    return true;
  }

  // Hands FFmpeg at most what is left of the file: with size 100000 and `pos` 98304, a request for
  // 65536 bytes reads 1696. The end is reported as AVERROR_EOF, because a read callback must not
  // return 0 for it.
  static int Read(void* opaque, std::uint8_t* buf, int size) {
    auto* in = static_cast<Input*>(opaque);
    if (size <= 0 || in->pos >= in->size || fseeko(in->file, static_cast<off_t>(in->pos), SEEK_SET) != 0)
      return AVERROR_EOF;
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size, in->size - in->pos));
    std::size_t got = std::fread(buf, 1, want, in->file);
    if (got == 0) return AVERROR_EOF;
    in->pos += static_cast<std::int64_t>(got);
    return static_cast<int>(got);
  }

  // Moves `pos` without touching the file. AVSEEK_SIZE only asks for the size, and the force flag
  // is masked off before comparing. With size 1000, SEEK_END and -100 give 900. A target before
  // the start or an unknown `whence` is an error; one past the end is accepted, and the next Read
  // reports the end.
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* in = static_cast<Input*>(opaque);
    const std::int64_t size = in->size;
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? in->pos : whence == SEEK_END ? size : -1;
    if (base < 0 || base + offset < 0) return AVERROR(EINVAL);
    in->pos = base + offset;
    return in->pos;
  }

  static int RefuseOpen(AVFormatContext*, AVIOContext** pb, const char*, int, AVDictionary**) {
    *pb = nullptr;
    return AVERROR(EPERM);
  }
};

VideoDecoder::VideoDecoder() = default;

// Frees the decoder side here; `input_` is destroyed after this body, so the demuxer outlives the
// decoder.
VideoDecoder::~VideoDecoder() {
  sws_freeContext(sws_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&video_);
}

bool VideoDecoder::Open(const std::string& file, std::string& error) {
  file_ = file;
  input_ = std::make_unique<Input>();
  if (!input_->Open(file, error)) return false;
  fmt_ = input_->fmt;
  const AVCodec* codec = nullptr;
  if (avformat_find_stream_info(fmt_, nullptr) < 0 ||
      (videoStream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) < 0) {
    error = "no video stream";
    return false;
  }
  AVStream* st = fmt_->streams[videoStream_];
  video_ = avcodec_alloc_context3(codec);
  if (!video_ || avcodec_parameters_to_context(video_, st->codecpar) < 0 || avcodec_open2(video_, codec, nullptr) < 0) {
    avcodec_free_context(&video_);
    error = "no decoder for the video stream";
    return false;
  }
  // Passing the video stream prefers sound that belongs with it. A negative result means no sound
  // and does not fail the open; HasAudio reads it.
  audioStream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
  width_ = video_->width;
  height_ = video_->height;
  AVRational rate = av_guess_frame_rate(fmt_, st, nullptr);
  // The fallback also keeps the rate above zero, as CheckComplete divides by it.
  frameRate_ = rate.num > 0 ? av_q2d(rate) : 30.0;
  timeBase_ = av_q2d(st->time_base);
  // Frame times count from the stream's first frame (containers may start a few ms late).
  startPts_ = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  // The container counts in AV_TIME_BASE units, so 12500000 becomes 12.5 s. If neither source
  // states a length, `duration_` stays 0 and the cut-short check is skipped.
  if (fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0) duration_ = fmt_->duration / double(AV_TIME_BASE);
  else if (st->duration != AV_NOPTS_VALUE) duration_ = st->duration * timeBase_;
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  // The converter asserts (and aborts) on a pixel format it does not know, so ask first.
  const bool convertible = width_ > 0 && height_ > 0 && video_->pix_fmt != AV_PIX_FMT_NONE &&
                           sws_isSupportedInput(video_->pix_fmt);
  if (convertible) {
    sws_ = sws_getContext(width_, height_, video_->pix_fmt, width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                          nullptr, nullptr);
  }
  if (!sws_) {
    avcodec_free_context(&video_);
    error = "cannot convert its pixels";
    return false;
  }
  if (!frame_ || !packet_ || !CheckComplete(error)) {
    avcodec_free_context(&video_);
    // CheckComplete leaves its own message, so an empty `error` here means an allocation failed.
    if (error.empty()) error = "out of memory";
    return false;
  }
  // CheckComplete has read to the end of the file, so without this the first NextFrame would find
  // no packets.
  Rewind();
  return true;
}

// Walks the packets of all streams without decoding them and keeps the latest end time found.
// Reading must stop at a plain end of file; another code counts as damage.
bool VideoDecoder::CheckComplete(std::string& error) {
  double end = 0;
  int rc = 0;
  while ((rc = av_read_frame(fmt_, packet_)) >= 0) {
    const AVStream* st = fmt_->streams[packet_->stream_index];
    std::int64_t t = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    if (t != AV_NOPTS_VALUE) {
      std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
      // Measures from the stream's own start: at 1/1000 s per tick, start 7, time 5007 and
      // duration 33 give 5.033 s.
      double until = static_cast<double>(t - start + std::max<std::int64_t>(packet_->duration, 0)) * av_q2d(st->time_base);
      end = std::max(end, until);
    }
    av_packet_unref(packet_);
  }
  if (rc != AVERROR_EOF) {
    error = "damaged (" + AvError(rc) + ")";
    return false;
  }
  // A file cut short still states its whole duration at its start.
  const double slack = std::max(0.1, 2.0 / frameRate_);
  // The slack is two frames but at least 0.1 s: at 10 frames per second it is 0.2 s, at 30 it is
  // 0.1 s. A stated 10 s then passes at 30 with an end of 9.95 s and fails with 9.8 s.
  if (duration_ > 0 && end + slack < duration_) {
    error = "cut short: what it holds ends at " + Seconds(end) + " of its " + Seconds(duration_);
    return false;
  }
  return true;
}

// Takes one decoded frame, if there is one, and converts it to RGBA. While packets remain, false
// usually just means the decoder wants more input, so NextFrame decides whether it is the end.
bool VideoDecoder::ReceiveFrame(std::vector<std::uint8_t>& rgba, double& seconds) {
  if (avcodec_receive_frame(video_, frame_) < 0) return false;
  // A stream may change its size or pixel format midway: convert what this frame holds to the
  // size the texture was made for, or drop the frame when it cannot be converted.
  const auto format = static_cast<AVPixelFormat>(frame_->format);
  if (frame_->width <= 0 || frame_->height <= 0 || format == AV_PIX_FMT_NONE || !sws_isSupportedInput(format)) {
    av_frame_unref(frame_);
    return ReceiveFrame(rgba, seconds);
  }
  // Returns the same converter while the input stays the same; otherwise it frees the old one and
  // makes another, so the result must replace `sws_`.
  sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, format, width_, height_, AV_PIX_FMT_RGBA,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) {
    av_frame_unref(frame_);
    return false;
  }
  rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
  // Rows are packed without padding: a width of 640 gives 2560 bytes per row.
  int stride[4] = {width_ * 4, 0, 0, 0};
  sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
  std::int64_t pts = frame_->best_effort_timestamp;
  seconds = pts == AV_NOPTS_VALUE ? 0 : (pts - startPts_) * timeBase_;
  av_frame_unref(frame_);
  return true;
}

// Asks for a frame before reading more, since one packet can yield several. When the file runs
// out, a null packet starts draining; the frames held back then come out one per call, and the
// first empty answer after that is the end.
bool VideoDecoder::NextFrame(std::vector<std::uint8_t>& rgba, double& seconds) {
  if (!video_) return false;
  for (;;) {
    if (ReceiveFrame(rgba, seconds)) return true;
    if (draining_) return false;
    if (av_read_frame(fmt_, packet_) < 0) {
      avcodec_send_packet(video_, nullptr);
      draining_ = true;
      continue;
    }
    // Packets of other streams are read and dropped here, as DecodeAudio has its own reader.
    if (packet_->stream_index == videoStream_) avcodec_send_packet(video_, packet_);
    av_packet_unref(packet_);
  }
}

// Moves the demuxer back and clears the decoder. The flush drops frames left from the old position
// and ends draining; without it a drained decoder would accept no more packets.
void VideoDecoder::Rewind() {
  if (!video_) return;
  av_seek_frame(fmt_, videoStream_, 0, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(video_);
  draining_ = false;
}

// Decodes the whole track into `pcm`, which is emptied first, so nothing from an earlier call
// remains. Memory use grows with the length of the track.
bool VideoDecoder::DecodeAudio(int rate, int channels, std::vector<std::int16_t>& pcm, std::string& error) const {
  pcm.clear();
  // A reader of its own, so the video's read position is untouched.
  Input input;
  if (!input.Open(file_, error)) return false;
  AVFormatContext* fmt = input.fmt;
  if (avformat_find_stream_info(fmt, nullptr) < 0) {
    error = "cannot read its streams";
    return false;
  }
  const AVCodec* codec = nullptr;
  int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  AVCodecContext* dec = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
  SwrContext* swr = nullptr;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  // Each step needs the one before it: the resampler takes its input format from the opened
  // decoder. The chain stops at the first failure, and the cleanup below copes with what was never
  // made.
  bool ok = dec && avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) >= 0 &&
            avcodec_open2(dec, codec, nullptr) >= 0 &&
            swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &dec->ch_layout, dec->sample_fmt,
                                dec->sample_rate, 0, nullptr) >= 0 &&
            swr_init(swr) >= 0;
  if (!ok) error = stream < 0 ? "no sound track" : "cannot decode the sound track";
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Grows `pcm` by the most the resampler might return, then cuts it to what came. With 2
  // channels, room for 1200 frames adds 2400 samples, and 1114 received leave 2228. A null frame
  // asks for the samples the resampler still holds.
  auto convert = [&](const AVFrame* in) {
    int room = swr_get_out_samples(swr, in ? in->nb_samples : 0);
    if (room <= 0) return;
    std::size_t at = pcm.size();
    pcm.resize(at + static_cast<std::size_t>(room) * channels);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(pcm.data() + at)};
    int got = swr_convert(swr, out, room, in ? const_cast<const std::uint8_t**>(in->extended_data) : nullptr,
                          in ? in->nb_samples : 0);
    pcm.resize(at + static_cast<std::size_t>(std::max(got, 0)) * channels);
  };
  auto drain = [&] {
    while (avcodec_receive_frame(dec, frame) >= 0) {
      convert(frame);
      av_frame_unref(frame);
    }
  };
  if (ok) {
    while (av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == stream && avcodec_send_packet(dec, pkt) >= 0) drain();
      av_packet_unref(pkt);
    }
    // Order matters at the end: the decoder gives up its last frames first, then the resampler its
    // remaining tail. Otherwise the end of the sound would be lost.
    avcodec_send_packet(dec, nullptr);
    drain();
    convert(nullptr);
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  swr_free(&swr);
  avcodec_free_context(&dec);
  av_channel_layout_uninit(&outLayout);
  return ok;
}
