/*
 * Turns palette indices into 8-bit indexed PNG data and back through libpng. Writing encodes the
 * whole picture in memory before the target path is opened, so a picture that cannot be encoded
 * leaves the disk as it was. Reading decodes from the open file straight into the caller's
 * vectors. The libpng calls sit in two functions that share a job struct with their caller: an
 * error inside libpng jumps back into them, they free libpng's structs and return false, and the
 * caller builds error from the message left in the job.
 */
#include "platform/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/screen_convert.h"

namespace {

// libpng reports errors by longjmp; the message is kept here on the way out.
struct PngFailure {
  char message[200] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  // Copied rather than pointed to, since the jump below abandons the frames the message came from;
  // longer text is cut to 199 characters and a NUL.
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  // libpng requires that an error handler never returns, so control goes to the setjmp of the
  // encode or decode function.
  png_longjmp(png, 1);
}

// Given to libpng so that warnings are dropped; without a handler it prints them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng calls this with each piece of output in order; appending the pieces to job.out yields the
// complete file.
void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Everything that must outlive a longjmp lives outside the functions that call setjmp.
struct EncodeJob {
  const uint8_t* pixels;
  int width;
  int height;
  png_color palette[256];
  std::vector<uint8_t>* out;
  PngFailure failure;
};

bool EncodeWithLibpng(EncodeJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job.failure, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when first passed and non-zero when OnPngError jumps back, so this branch
  // cleans up after a failure in any libpng call below. png and info are not changed after this
  // point, which keeps their values defined after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job.out, AppendToBuffer, FlushNothing);
  png_set_IHDR(png, info, job.width, job.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette, 256);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);  // filters do not help palette indices
  png_write_info(png, info);
  // Rows are packed without padding, so row y starts at y * width. The multiplication is done in
  // size_t, which keeps a large picture from overflowing int.
  for (int y = 0; y < job.height; ++y) png_write_row(png, job.pixels + static_cast<size_t>(y) * job.width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct DecodeJob {
  FILE* file = nullptr;
  std::vector<uint8_t>* pixels = nullptr;
  std::vector<uint8_t>* palette = nullptr;
  std::vector<png_bytep> rows;
  int width = 0;
  int height = 0;
  // Cleared only when the file is a PNG of another colour type or depth; ReadIndexedPng uses it to
  // choose between its two messages, as libpng leaves none in that case.
  bool indexed8 = true;
  PngFailure failure;
};

// Pictures larger than this are not ours; refusing them bounds the allocation.
constexpr int kMaxSide = 8192;

bool DecodeWithLibpng(DecodeJob& job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job.failure, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Must precede png_read_info: a header with a larger side then fails there, before pixels is
  // sized from it. The largest picture takes 8192 * 8192 bytes, 64 MiB.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_init_io(png, job.file);
  png_read_info(png, info);
  // One byte per index is what the buffer below is sized for; other colour types or depths have
  // rows of another length.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
    job.indexed8 = false;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  job.width = static_cast<int>(png_get_image_width(png, info));
  job.height = static_cast<int>(png_get_image_height(png, info));
  job.pixels->assign(static_cast<size_t>(job.width) * job.height, 0);
  job.rows.resize(job.height);
  // The row pointers are taken after pixels has its final size, since growing it later would move
  // the data. All rows are given at once because an interlaced picture is filled in several passes
  // over its whole height.
  for (int y = 0; y < job.height; ++y) job.rows[y] = job.pixels->data() + static_cast<size_t>(y) * job.width;
  png_read_image(png, job.rows.data());
  png_read_end(png, nullptr);
  png_colorp colours = nullptr;
  int count = 0;
  job.palette->clear();
  // A PNG may carry fewer than 256 entries; palette then holds just count * 3 bytes, so an index
  // can lie beyond it.
  if (png_get_PLTE(png, info, &colours, &count)) {
    for (int i = 0; i < count; ++i)
      job.palette->insert(job.palette->end(), {colours[i].red, colours[i].green, colours[i].blue});
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool WriteWholeFile(std::FILE* file, const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Kept at once, because fstat and fclose may change errno before the message is built.
  const int writeError = errno;
  struct stat status = {};
  // Asked while the file is still open, as the descriptor is gone after fclose.
  const bool regular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  // fclose runs whether or not fwrite succeeded. It flushes what is still buffered, so a full disk
  // may show up only here, and its result counts as much as that of fwrite.
  if (std::fclose(file) != 0 || !written) {
    error = path + ": cannot write: " + std::strerror(written ? errno : writeError);
    if (regular) std::remove(path.c_str());  // a picture cut short is no picture; a device stays
    return false;
  }
  return true;
}

bool EncodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourRegisters,
                      std::vector<uint8_t>& png, std::string& error) {
  EncodeJob job{pixels, width, height, {}, &png, {}};
  for (int i = 0; i < 256; ++i) {
    // The registers hold 6-bit values and PNG wants 8-bit ones: 42 becomes 168 | 2 = 170.
    job.palette[i] = {WidenColourComponent(colourRegisters[i * 3]), WidenColourComponent(colourRegisters[i * 3 + 1]),
                      WidenColourComponent(colourRegisters[i * 3 + 2])};
  }
  png.clear();
  if (!EncodeWithLibpng(job)) {
    error = std::string("cannot encode the PNG picture: ") + job.failure.message;
    return false;
  }
  return true;
}

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourRegisters, std::string& error) {
  std::vector<uint8_t> png;
  if (!EncodeIndexedPng(pixels, width, height, colourRegisters, png, error)) {
    error = path + ": " + error;
    return false;
  }
  // Created afresh, so that a link of that name is replaced, never written
  // through; an earlier picture of that name goes first.
  int fd = -1;
  // O_EXCL refuses an existing name, so the first attempt may end in EEXIST, the unlink frees the
  // name and the next attempt creates it. Three attempts allow for the name reappearing in between
  // without looping forever.
  for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Any other open error, or a name that cannot be unlinked (a directory, say), ends the loop
    // with errno still telling the reason.
    if (fd < 0 && (errno != EEXIST || ::unlink(path.c_str()) != 0)) break;
  }
  FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!file) {
    error = path + ": cannot create: " + std::strerror(errno);
    // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed here.
    if (fd >= 0) ::close(fd);
    return false;
  }
  return WriteWholeFile(file, path, png, error);
}

bool ReadIndexedPng(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height,
                    std::string& error) {
  std::vector<uint8_t> palette;
  return ReadIndexedPng(path, pixels, palette, width, height, error);
}

bool ReadIndexedPng(const std::string& path, std::vector<uint8_t>& pixels, std::vector<uint8_t>& palette, int& width,
                    int& height, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  DecodeJob job;
  job.file = file;
  job.pixels = &pixels;
  job.palette = &palette;
  // width and height are set only on success, but pixels and palette may already have been changed
  // when this fails.
  const bool decoded = DecodeWithLibpng(job);
  std::fclose(file);
  if (!decoded) {
    error = job.indexed8 ? path + ": not a readable PNG file: " + job.failure.message
                         : path + ": not an 8-bit indexed PNG picture";
    return false;
  }
  width = job.width;
  height = job.height;
  return true;
}
