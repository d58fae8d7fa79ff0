// Decoding: PCM byte streams, MP3 decoded while it plays, Ogg Vorbis decoded
// whole, and the loop that repeats a stream's end.
#include "platform/audio.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

namespace platform::audio {

util::Result<std::size_t> Stream::Skip(std::size_t n) {
  std::array<std::uint8_t, 4096> scratch;
  std::size_t total = 0;
  while (total < n) {
    auto got = Read(scratch.data(), std::min(n - total, scratch.size()));
    if (!got) {
      if (total > 0) break;
      return got;
    }
    if (*got == 0) break;
    total += *got;
  }
  return total;
}

namespace {

class BytesStream : public Stream {
 public:
  explicit BytesStream(PCM bytes) : bytes_(std::move(bytes)) {}
  util::Result<std::size_t> Read(std::uint8_t* dst, std::size_t n) override {
    std::size_t size = bytes_ ? bytes_->size() : 0;
    std::size_t k = pos_ < size ? std::min(n, size - pos_) : 0;
    if (k) std::memcpy(dst, bytes_->data() + pos_, k);
    pos_ += k;
    return k;
  }
  util::Status Seek(std::int64_t offset) override {
    if (offset < 0) return util::Fail("seek: negative offset");
    pos_ = static_cast<std::size_t>(offset);
    return {};
  }
  util::Result<std::size_t> Skip(std::size_t n) override {
    std::size_t size = bytes_ ? bytes_->size() : 0;
    std::size_t k = pos_ < size ? std::min(n, size - pos_) : 0;
    pos_ += k;
    return k;
  }

 private:
  PCM bytes_;
  std::size_t pos_ = 0;
};

// Compressed bytes in memory, read by the decoders through callbacks.
struct Memory {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;

  std::size_t read(void* dst, std::size_t n) {
    std::size_t k = pos < size ? std::min(n, size - pos) : 0;
    if (k) std::memcpy(dst, data + pos, k);
    pos += k;
    return k;
  }
  std::int64_t seek(std::int64_t off, int whence) {
    std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<std::int64_t>(pos)
                                                                    : static_cast<std::int64_t>(size);
    std::int64_t to = base + off;
    if (to < 0) return -1;
    pos = static_cast<std::size_t>(to);
    return to;
  }
};

std::once_flag mpg123Once;

class MP3Stream : public Stream {
 public:
  MP3Stream(mpg123_handle* mh, std::unique_ptr<Memory> mem) : mh_(mh), mem_(std::move(mem)) {}
  ~MP3Stream() override {
    mpg123_close(mh_);
    mpg123_delete(mh_);
  }
  util::Result<std::size_t> Read(std::uint8_t* dst, std::size_t n) override {
    if (skipped_) TRY(Seek(pos_));  // the decoder is still where Skip left it
    std::size_t total = 0;
    while (total < n) {
      std::size_t done = 0;
      int r = mpg123_read(mh_, dst + total, n - total, &done);
      total += done;
      if (r == MPG123_DONE) break;
      if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
        if (total > 0) break;  // hand out what we have; the error comes back next time
        pos_ += static_cast<std::int64_t>(total);
        return util::Failf("mp3: {}", mpg123_strerror(mh_));
      }
    }
    pos_ += static_cast<std::int64_t>(total);
    return total;
  }
  // Counts instead of decoding: the length comes from a scan of the frame
  // headers (the gapless length, the bytes Read gives in all), made once.
  util::Result<std::size_t> Skip(std::size_t n) override {
    if (length_ < 0) {
      if (mpg123_scan(mh_) != MPG123_OK) return Stream::Skip(n);
      off_t samples = mpg123_length(mh_);
      if (samples < 0) return Stream::Skip(n);
      length_ = static_cast<std::int64_t>(samples) * kBytesPerFrame;
      skipped_ = true;  // the scan may have moved the decoder
    }
    std::size_t k = pos_ < length_ ? static_cast<std::size_t>(std::min<std::int64_t>(
                                         static_cast<std::int64_t>(n), length_ - pos_))
                                   : 0;
    pos_ += static_cast<std::int64_t>(k);
    if (k) skipped_ = true;
    return k;
  }
  // The decoder's filter state after a plain seek depends on how much was
  // decoded before, which can change a sample by a rounding step. Reopening
  // first makes the samples after a seek the same every time (the loop's
  // passes are identical); it costs a scan of frame headers, well under a
  // millisecond.
  util::Status Seek(std::int64_t offset) override {
    mpg123_close(mh_);
    mem_->pos = 0;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open_handle(mh_, mem_.get()) != MPG123_OK ||
        mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK)
      return util::Failf("mp3: reopen: {}", mpg123_strerror(mh_));
    if (mpg123_seek(mh_, static_cast<off_t>(offset / kBytesPerFrame), SEEK_SET) < 0)
      return util::Failf("mp3: seek: {}", mpg123_strerror(mh_));
    pos_ = offset;
    skipped_ = false;
    return {};
  }

 private:
  mpg123_handle* mh_;
  std::unique_ptr<Memory> mem_;
  std::int64_t pos_ = 0;      // bytes handed out (or skipped) so far
  std::int64_t length_ = -1;  // whole length in bytes, once Skip has scanned
  bool skipped_ = false;      // pos_ is ahead of the decoder
};

ssize_t mp3Read(void* h, void* buf, size_t n) { return static_cast<ssize_t>(static_cast<Memory*>(h)->read(buf, n)); }
off_t mp3Seek(void* h, off_t off, int whence) { return static_cast<off_t>(static_cast<Memory*>(h)->seek(off, whence)); }

// The loop region is always decoded right after a seek to its start, on the
// first pass as on every later one. A decoder that seeks (MP3) may differ
// from a straight decode by a rounding step; this way every pass is the
// same, and the sample after the loop's end is exactly the one at its start.
class LoopStream : public Stream {
 public:
  LoopStream(std::unique_ptr<Stream> src, std::int64_t intro, std::int64_t loop)
      : src_(std::move(src)), intro_(intro), end_(intro + loop) {}

  util::Result<std::size_t> Read(std::uint8_t* dst, std::size_t n) override {
    return walk(n, [&](std::size_t at, std::size_t want) { return src_->Read(dst + at, want); });
  }
  util::Result<std::size_t> Skip(std::size_t n) override {
    return walk(n, [&](std::size_t, std::size_t want) { return src_->Skip(want); });
  }
  util::Status Seek(std::int64_t offset) override {
    if (offset < 0) return util::Fail("seek: negative offset");
    if (offset >= end_) offset = intro_ + (offset - intro_) % (end_ - intro_);
    TRY(src_->Seek(offset));
    pos_ = offset;
    inLoop_ = offset > intro_;
    return {};
  }

 private:
  // Moves n bytes on; pull(at, want) reads or skips up to `want` bytes of
  // the source into place `at` of the caller's n.
  template <typename Pull>
  util::Result<std::size_t> walk(std::size_t n, Pull&& pull) {
    std::size_t total = 0;
    while (total < n) {
      if (pos_ >= end_ || (pos_ == intro_ && !inLoop_)) {
        TRY(src_->Seek(intro_));
        pos_ = intro_;
        inLoop_ = true;
      }
      std::int64_t stop = pos_ < intro_ ? intro_ : end_;
      std::size_t want = std::min<std::size_t>(n - total, static_cast<std::size_t>(stop - pos_));
      TRY_ASSIGN(std::size_t got, pull(total, want));
      if (got == 0) {
        // The source is shorter than its loop points say: loop at its real
        // end, unless there is nothing after the intro to repeat.
        std::int64_t whole = pos_ - pos_ % kBytesPerFrame;
        if (whole <= intro_) break;
        end_ = whole;
        if (pos_ != whole) {  // drop a torn frame's bytes so channels stay in step
          std::size_t torn = static_cast<std::size_t>(pos_ - whole);
          total -= std::min(total, torn);
          pos_ = whole;
        }
        continue;
      }
      pos_ += static_cast<std::int64_t>(got);
      total += got;
    }
    return total;
  }

  std::unique_ptr<Stream> src_;
  std::int64_t intro_, end_;
  std::int64_t pos_ = 0;
  bool inLoop_ = false;
};

std::int64_t wholeFrames(std::int64_t bytes) { return bytes - bytes % kBytesPerFrame; }

}  // namespace

std::unique_ptr<Stream> NewBytesStream(PCM bytes) { return std::make_unique<BytesStream>(std::move(bytes)); }

util::Result<std::unique_ptr<Stream>> NewMP3Stream(std::span<const std::uint8_t> mp3) {
  std::call_once(mpg123Once, [] { mpg123_init(); });
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return util::Failf("mp3: {}", mpg123_plain_strerror(err));
  auto fail = [&](const char* what) -> util::Result<std::unique_ptr<Stream>> {
    std::string text = fmt::format("mp3: {}: {}", what, mpg123_strerror(mh));
    mpg123_close(mh);
    mpg123_delete(mh);
    return util::Fail(text);
  };
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET, 0);
  mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_FUZZY, 0);  // seeks must land on the exact sample
  mpg123_format_none(mh);
  if (mpg123_format(mh, kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) return fail("format");
  if (mpg123_replace_reader_handle(mh, mp3Read, mp3Seek, nullptr) != MPG123_OK) return fail("reader");
  auto mem = std::make_unique<Memory>(Memory{mp3.data(), mp3.size()});
  if (mpg123_open_handle(mh, mem.get()) != MPG123_OK) return fail("open");
  long rate = 0;
  int channels = 0, encoding = 0;
  // Reads the first frame's header: anything that is not MP3 fails here.
  if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK) return fail("decode");
  if (rate != kSampleRate || channels != 2 || encoding != MPG123_ENC_SIGNED_16)
    return fail("unsupported output format");
  return std::unique_ptr<Stream>(std::make_unique<MP3Stream>(mh, std::move(mem)));
}

namespace {

size_t oggRead(void* dst, size_t size, size_t count, void* h) {
  return static_cast<Memory*>(h)->read(dst, size * count) / (size ? size : 1);
}
int oggSeek(void* h, ogg_int64_t off, int whence) { return static_cast<Memory*>(h)->seek(off, whence) < 0 ? -1 : 0; }
long oggTell(void* h) { return static_cast<long>(static_cast<Memory*>(h)->pos); }

const char* vorbisError(long code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not a Vorbis stream";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK: return "bad link in the stream";
    default: return "cannot decode";
  }
}

}  // namespace

util::Result<DecodedPCM> DecodeOGG(std::span<const std::uint8_t> ogg) {
  Memory mem{ogg.data(), ogg.size()};
  OggVorbis_File vf;
  ov_callbacks cb{oggRead, oggSeek, nullptr, oggTell};
  if (int r = ov_open_callbacks(&mem, &vf, nullptr, 0, cb); r < 0) return util::Failf("ogg: {}", vorbisError(r));
  DecodedPCM out;
  if (vorbis_info* vi = ov_info(&vf, -1)) out.sampleRate = static_cast<int>(vi->rate);
  ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (frames > 0) out.bytes.reserve(static_cast<std::size_t>(frames) * kBytesPerFrame);
  std::array<char, 8192> buf;
  for (;;) {
    int link = 0;
    long n = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0 /*little endian*/, 2, 1, &link);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data; the decoder goes on after it
    if (n < 0) {
      ov_clear(&vf);
      return util::Failf("ogg: {}", vorbisError(n));
    }
    vorbis_info* vi = ov_info(&vf, link);
    int channels = vi ? vi->channels : 2;
    if (channels == 2) {
      out.bytes.insert(out.bytes.end(), buf.data(), buf.data() + n);
      continue;
    }
    // Mono goes to both sides; more channels keep the first two.
    long step = 2L * channels;
    for (long at = 0; at + step <= n; at += step) {
      const char* s = buf.data() + at;
      const char* right = channels == 1 ? s : s + 2;
      out.bytes.insert(out.bytes.end(), {static_cast<std::uint8_t>(s[0]), static_cast<std::uint8_t>(s[1]),
                                         static_cast<std::uint8_t>(right[0]), static_cast<std::uint8_t>(right[1])});
    }
  }
  ov_clear(&vf);
  return out;
}

std::unique_ptr<Stream> NewInfiniteLoop(std::unique_ptr<Stream> src, std::int64_t intro, std::int64_t loop) {
  intro = wholeFrames(std::max<std::int64_t>(intro, 0));
  loop = wholeFrames(loop);
  if (loop <= 0) return src;  // nothing to repeat: plays once
  return std::make_unique<LoopStream>(std::move(src), intro, loop);
}

}  // namespace platform::audio
