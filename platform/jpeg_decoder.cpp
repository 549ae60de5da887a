// JPEG decoding and encoding over libjpeg-turbo, with errors returned instead of ending the process.
#include "platform/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace platform {

namespace {

// Progressive files may carry any number of scans, each a full pass over the image.
constexpr int MAX_JPEG_SCANS = 500;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct Progress {
    jpeg_progress_mgr pub;
    j_decompress_ptr cinfo;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings about missing or damaged entropy data mean the rows would be filled with made-up grey:
// those fail the picture. Other warnings (stray bytes between markers) leave a sound image.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) return;
    int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) ErrorExit(cinfo);
    cinfo->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}

void CheckScans(j_common_ptr common)
{
    Progress* p = reinterpret_cast<Progress*>(common->progress);
    if (p->cinfo->input_scan_number > MAX_JPEG_SCANS) {
        common->err->msg_code = JERR_UNKNOWN_MARKER;
        ErrorManager* err = reinterpret_cast<ErrorManager*>(common->err);
        snprintf(err->message, sizeof err->message, "more than %d scans", MAX_JPEG_SCANS);
        longjmp(err->jump, 1);
    }
}

void SetError(char* error, size_t errorSize, const char* text)
{
    if (error && errorSize) snprintf(error, errorSize, "%s", text);
}

// The part between setjmp and the end: no C++ object with a destructor lives in these frames.
int DecodeInto(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t size, int maxSide,
               int64_t maxPixels, JpegTarget* target, char* error, size_t errorSize)
{
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    int channels = cinfo->num_components;
    if (channels != 1 && channels != 3) {
        SetError(error, errorSize, "unsupported channel count");
        return 0;
    }
    int64_t w = cinfo->image_width, h = cinfo->image_height;
    if (w < 1 || h < 1 || w > maxSide || h > maxSide || w * h > maxPixels) {
        SetError(error, errorSize, "picture too large");
        return 0;
    }
    cinfo->out_color_space = JCS_EXT_BGR;
    cinfo->output_components = 3;
    // Working memory beyond a few times the picture itself is a hostile file.
    cinfo->mem->max_memory_to_use = static_cast<long>(w * h * 8 + (16 << 20));
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != w || cinfo->output_height != h || cinfo->output_components != 3) {
        SetError(error, errorSize, "unexpected output format");
        return 0;
    }
    uint8_t* pixels = target->Pixels(static_cast<int>(w), static_cast<int>(h), channels);
    if (!pixels) {
        SetError(error, errorSize, "no memory for the picture");
        return 0;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    // Several rows per call, as many as the decoder makes at once.
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION first = cinfo->output_scanline;
        JDIMENSION want = cinfo->output_height - first;
        if (want > 16) want = 16;
        for (JDIMENSION r = 0; r < want; r++) rows[r] = pixels + rowBytes * (first + r);
        if (jpeg_read_scanlines(cinfo, rows, want) < 1) {
            SetError(error, errorSize, "no scanline");
            return 0;
        }
    }
    jpeg_finish_decompress(cinfo);
    return 1;
}

}  // namespace

int DecodeJpeg(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegTarget* target, char* error,
               size_t errorSize)
{
    SetError(error, errorSize, "");
    if (!data || size == 0 || !target) {
        SetError(error, errorSize, "empty input");
        return 0;
    }
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Progress progress;
    memset(&cinfo, 0, sizeof cinfo);
    memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
    if (setjmp(err.jump)) {
        SetError(error, errorSize, err.message);
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    memset(&progress, 0, sizeof progress);
    progress.pub.progress_monitor = CheckScans;
    progress.cinfo = &cinfo;
    cinfo.progress = &progress.pub;
    int ok = DecodeInto(&cinfo, data, size, maxSide, maxPixels, target, error, errorSize);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

namespace {

struct JpegSink {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// Holds the setjmp; the sink lives in the caller's frame so that it is sound after a jump.
int EncodeInto(const uint8_t* pixels, int width, int height, int channels, int quality, JpegSink* sink)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    memset(&cinfo, 0, sizeof cinfo);
    memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &sink->buffer, &sink->size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = channels;
    cinfo.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + rowBytes * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 1;
}

}  // namespace

int EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality, std::vector<uint8_t>* out)
{
    if (!pixels || !out || width < 1 || height < 1 || (channels != 1 && channels != 3)) return 0;
    JpegSink sink;
    int ok = EncodeInto(pixels, width, height, channels, quality, &sink);
    if (ok) out->assign(sink.buffer, sink.buffer + sink.size);
    free(sink.buffer);
    return ok;
}

}  // namespace platform
