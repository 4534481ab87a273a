// Writes a film through FFmpeg, one RGB24 picture at a time.
#include "media/videoencoding.h"

#include "core/checkedsave.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/macros.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

static_assert(AV_CODEC_ID_H264 == 27 && AV_CODEC_ID_MPEG4 == 12 && AV_CODEC_ID_WMV2 == 18 &&
                  AV_CODEC_ID_MSMPEG4V3 == 16 && AV_CODEC_ID_QTRLE == 55,
              "the codec table holds FFmpeg's codec ids");

namespace {

// FFmpeg's libraries are opened on the first film, not with the program:
// they bring in a hundred other libraries that its start need not wait for.
#define ORVEL_FFMPEG_FUNCTIONS(X) \
    X(avformat, av_guess_format)\
    X(avformat, av_dump_format)\
    X(avformat, av_interleaved_write_frame)\
    X(avformat, av_write_trailer)\
    X(avformat, avformat_alloc_output_context2)\
    X(avformat, avformat_free_context)\
    X(avformat, avformat_new_stream)\
    X(avformat, avformat_write_header)\
    X(avformat, avio_alloc_context)\
    X(avformat, avio_context_free)\
    X(avformat, avio_flush)\
    X(avcodec, av_packet_alloc)\
    X(avcodec, av_packet_free)\
    X(avcodec, av_packet_rescale_ts)\
    X(avcodec, av_packet_unref)\
    X(avcodec, avcodec_alloc_context3)\
    X(avcodec, avcodec_find_encoder)\
    X(avcodec, avcodec_free_context)\
    X(avcodec, avcodec_open2)\
    X(avcodec, avcodec_parameters_from_context)\
    X(avcodec, avcodec_receive_packet)\
    X(avcodec, avcodec_send_frame)\
    X(avutil, av_free)\
    X(avutil, av_freep)\
    X(avutil, av_malloc)\
    X(avutil, av_frame_alloc)\
    X(avutil, av_frame_free)\
    X(avutil, av_frame_get_buffer)\
    X(avutil, av_frame_make_writable)\
    X(avutil, av_image_copy)\
    X(avutil, av_image_fill_arrays)\
    X(avutil, av_log_set_level)\
    X(avutil, av_opt_set)\
    X(swscale, sws_getContext)\
    X(swscale, sws_scale)\
    X(swscale, sws_freeContext)

struct SFfmpeg
{
#define ORVEL_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
    ORVEL_FFMPEG_FUNCTIONS(ORVEL_FFMPEG_MEMBER)
#undef ORVEL_FFMPEG_MEMBER
    bool loaded = false;
};

// Opens the libraries of the major versions the program was built with and
// finds every function, once; loaded stays false when one is missing.
SFfmpeg loadFfmpeg()
{
    SFfmpeg api;
    void* avutil = dlopen("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    void* swscale = dlopen("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    void* avcodec = dlopen("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    void* avformat = dlopen("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    // Without them no encoder is found, and setCodec says so.
    if (!avutil || !swscale || !avcodec || !avformat)
        return api;
    bool found = true;
#define ORVEL_FFMPEG_FIND(lib, name)                                                                                  \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));                                                \
    found = found && api.name;
    ORVEL_FFMPEG_FUNCTIONS(ORVEL_FFMPEG_FIND)
#undef ORVEL_FFMPEG_FIND
    // FFmpeg's own messages only for errors: the stream's description and
    // the encoders' statistics are not for the console.
    if (found)
        api.av_log_set_level(AV_LOG_ERROR);
    api.loaded = found;
    return api;
}

// The functions; called only once ffmpegLoaded() said yes.
const SFfmpeg& ffmpeg()
{
    static const SFfmpeg api = loadFfmpeg();
    return api;
}

bool ffmpegLoaded()
{
    return ffmpeg().loaded;
}

// Frames per second: the whole part of 24 x speed, and 1 below 2 (also for
// speeds that are not numbers).
int framesPerSecond(double speed)
{
    const double rate = 24.0 * speed;
    if (!(rate >= 2.0))
        return 1;
    if (rate >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(rate);
}

} // namespace

VideoEncoding::VideoEncoding()
{
    initStrings();
}

VideoEncoding::VideoEncoding(const char* fileName, int codec, int width, int height, double speed, int bitRate)
{
    initStrings();
    m_nCodecStatus = 3;
    m_nNotReady = 1;
    m_nFrameStatus = 1;
    m_nFrameCounter = 0;
    if (codec < 0 || codec >= nCodecs) {
        std::fprintf(stderr, "Failed to find encoder\n");
        m_nCodecStatus = 1;
        return;
    }
    m_eCodec = Encoder_Codec_Format(codec);
    if (m_eCodec == ECF_WMV2) {
        width -= width % 2;
        height -= height % 2;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_dSpeed = speed;
    m_nBitRate = bitRate;

    // The container is chosen before the encoder opens: containers that keep
    // the codec's set-up data in their header ask the encoder for it.
    if (fileName && ffmpegLoaded()) {
        m_pOutputFormat = ffmpeg().av_guess_format(nullptr, fileName, nullptr);
        if (!m_pOutputFormat)
            m_pOutputFormat = ffmpeg().av_guess_format(m_szExtensions[codec], nullptr, nullptr);
    }

    if (setCodec(m_eCodec) == 1)
        return;

    // A film is one file with a video stream: formats without a default
    // video codec (audio, subtitles) or that write no single file (image
    // sequences, segments) cannot hold it.
    if (!m_pOutputFormat || m_pOutputFormat->video_codec == AV_CODEC_ID_NONE ||
        (m_pOutputFormat->flags & AVFMT_NOFILE)) {
        std::fprintf(stderr, "Could not find a video file format for '%s'\n", fileName ? fileName : "");
        m_nCodecStatus = 3;
        m_nNotReady = 1;
        return;
    }

    if (ffmpeg().avformat_alloc_output_context2(&m_pFormatContext, m_pOutputFormat, nullptr, fileName) < 0 ||
        !m_pFormatContext) {
        std::fprintf(stderr, "Output format context error\n");
        return;
    }
    m_pStream = ffmpeg().avformat_new_stream(m_pFormatContext, nullptr);
    if (!m_pStream) {
        std::fprintf(stderr, "Could not alloc stream\n");
        return;
    }
    if (ffmpeg().avcodec_parameters_from_context(m_pStream->codecpar, m_pCodecContext) < 0) {
        std::fprintf(stderr, "Could not copy the stream parameters\n");
        return;
    }
    m_pStream->time_base = m_pCodecContext->time_base;
    m_pStream->avg_frame_rate = m_pCodecContext->framerate;
    m_pStream->r_frame_rate = m_pCodecContext->framerate;

    ffmpeg().av_dump_format(m_pFormatContext, 0, fileName, 1);

    // The name is a path in the file system, never one of FFmpeg's
    // protocols ("pipe:1.mp4"): the film goes into a checked save of that
    // path, which FFmpeg writes through callbacks, the format already chosen.
    m_pFile = std::make_unique<CCheckedSave>(QFile::decodeName(fileName));
    if (!m_pFile->open(QIODevice::WriteOnly)) {
        noteFileFailure();
        m_pFile.reset();
        return;
    }
    constexpr int bufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(bufferSize));
    m_pOutput = buffer ? ffmpeg().avio_alloc_context(buffer, bufferSize, 1, this, nullptr, &VideoEncoding::writeOutput,
                                                     &VideoEncoding::seekOutput)
                       : nullptr;
    if (!m_pOutput) {
        ffmpeg().av_free(buffer);
        m_pFile.reset();
        return;
    }
    m_pFormatContext->pb = m_pOutput;
    m_pFormatContext->flags |= AVFMT_FLAG_CUSTOM_IO;
    const int header = ffmpeg().avformat_write_header(m_pFormatContext, nullptr);
    if (header < 0) {
        closeOutput(false);
        return;
    }
    m_bOutputOpen = true;

    m_pRgbFrame = ffmpeg().av_frame_alloc();
    if (!m_pRgbFrame) {
        std::printf("Failed to allocate RGB24 video frame\n");
        m_nFrameStatus = 1;
        return;
    }
    m_pEncoderFrame = ffmpeg().av_frame_alloc();
    if (!m_pEncoderFrame) {
        std::printf("Failed to allocate YUV video frame\n");
        m_nFrameStatus = 1;
        return;
    }
    m_pRgbFrame->format = AV_PIX_FMT_RGB24;
    m_pRgbFrame->width = m_pCodecContext->width;
    m_pRgbFrame->height = m_pCodecContext->height;
    m_pEncoderFrame->format = m_pCodecContext->pix_fmt;
    m_pEncoderFrame->width = m_pCodecContext->width;
    m_pEncoderFrame->height = m_pCodecContext->height;
    m_pCurrentFrame = m_eCodec == ECF_QTRLE ? m_pRgbFrame : m_pEncoderFrame;

    if (ffmpeg().av_frame_get_buffer(m_pRgbFrame, 32) < 0) {
        std::printf("Failed to allocate the RGB24 video frame data\n");
        m_nFrameStatus = 2;
        return;
    }
    if (ffmpeg().av_frame_get_buffer(m_pEncoderFrame, 32) < 0) {
        std::printf("Failed to allocate the YUV video frame data\n");
        m_nFrameStatus = 2;
        return;
    }
    if (ffmpeg().av_frame_make_writable(m_pRgbFrame) < 0) {
        std::printf("Failed to make RGB24 frame writable\n");
        m_nFrameStatus = 3;
        return;
    }
    if (ffmpeg().av_frame_make_writable(m_pEncoderFrame) < 0) {
        std::printf("Failed to make YUV frame writable\n");
        m_nFrameStatus = 3;
        return;
    }

    m_pPacket = ffmpeg().av_packet_alloc();
    if (!m_pPacket)
        return;
    m_bFramesReady = true;
    // Only now can frames be taken: a recorder that finds the flag set
    // reports a failed set-up instead of encoding into no file.
    m_nNotReady = 0;
}

VideoEncoding::~VideoEncoding()
{
    close_stream();
    closeOutput(false);
    if (m_pPacket)
        ffmpeg().av_packet_free(&m_pPacket);
}

void VideoEncoding::initStrings()
{
    static const char* const names[nCodecs] = {"h264", "mpeg4", "wmv2", "msmpeg4", "qtrle"};
    static const char* const extensions[nCodecs] = {"mp4", "mp4", "wmv", "wmv", "mov"};
    static const int ids[nCodecs] = {27, 12, 18, 16, 55};
    for (int i = 0; i < nCodecs; ++i) {
        std::snprintf(m_szCodecNames[i], sizeof m_szCodecNames[i], "%s", names[i]);
        std::snprintf(m_szExtensions[i], sizeof m_szExtensions[i], "%s", extensions[i]);
        m_nCodecIds[i] = ids[i];
    }
}

int VideoEncoding::setCodec(Encoder_Codec_Format codec)
{
    m_eCodec = codec;
    m_nNotReady = 1;
    if (!ffmpegLoaded()) {
        std::fprintf(stderr, "Failed to find encoder\n");
        m_nCodecStatus = 1;
        return 1;
    }
    ffmpeg().avcodec_free_context(&m_pCodecContext);

    const AVCodec* encoder = nullptr;
    if (codec >= 0 && codec < nCodecs)
        encoder = ffmpeg().avcodec_find_encoder(AVCodecID(m_nCodecIds[codec]));
    if (!encoder) {
        std::fprintf(stderr, "Failed to find encoder\n");
        m_nCodecStatus = 1;
        return 1;
    }
    m_pCodecContext = ffmpeg().avcodec_alloc_context3(encoder);
    if (!m_pCodecContext) {
        std::printf("Failed to allocate the codec context\n");
        m_nCodecStatus = 2;
        return 1;
    }

    AVCodecContext* c = m_pCodecContext;
    c->width = m_nWidth;
    c->height = m_nHeight;
    c->bit_rate = m_nBitRate;
    const int fps = framesPerSecond(m_dSpeed);
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->max_b_frames = c->has_b_frames != 0 ? 4 : 0;
    if (codec == ECF_QTRLE) {
        c->pix_fmt = AV_PIX_FMT_RGB24;
        c->gop_size = 0;
    } else {
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = 10 * c->keyint_min;
        // What the RGB conversion produces, so that players convert back
        // with the same matrix.
        c->colorspace = AVCOL_SPC_SMPTE170M;
        c->color_range = AVCOL_RANGE_MPEG;
    }
    // As many encoder threads as the encoder finds useful.
    c->thread_count = 0;
    if (m_pOutputFormat && (m_pOutputFormat->flags & AVFMT_GLOBALHEADER))
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (encoder->id == AV_CODEC_ID_H264)
        ffmpeg().av_opt_set(c->priv_data, "tune", "zerolatency", 0);

    // An encoder that does not open ends the set-up here, before any file
    // exists: the recorders then report a failed set-up.
    if (ffmpeg().avcodec_open2(c, encoder, nullptr) < 0) {
        std::printf("Failed to open codec\n");
        m_nCodecStatus = 3;
        ffmpeg().avcodec_free_context(&m_pCodecContext);
        return 1;
    }
    return 0;
}

int VideoEncoding::VErgb2yuv(const AVFrame* rgbFrame, AVFrame* targetFrame)
{
    if (!m_pScalerContext) {
        m_pScalerContext = ffmpeg().sws_getContext(rgbFrame->width, rgbFrame->height, AV_PIX_FMT_RGB24, targetFrame->width,
                                          targetFrame->height, AVPixelFormat(targetFrame->format), SWS_BICUBIC,
                                          nullptr, nullptr, nullptr);
        if (!m_pScalerContext)
            return 1;
    }
    ffmpeg().sws_scale(m_pScalerContext, rgbFrame->data, rgbFrame->linesize, 0, rgbFrame->height, targetFrame->data,
              targetFrame->linesize);
    return 0;
}

bool VideoEncoding::addFrame(const uchar* rgb24)
{
    if (!rgb24 || !m_pFormatContext)
        return false;
    if (!m_bOutputOpen) {
        std::printf("no output file\n");
        return false;
    }
    if (!m_bFramesReady || !m_pCodecContext)
        return false;

    const int w = m_pRgbFrame->width;
    const int h = m_pRgbFrame->height;
    if (m_pCodecContext->pix_fmt == AV_PIX_FMT_YUV420P) {
        // The scaler reads the caller's picture where it lies.
        if (ffmpeg().av_image_fill_arrays(m_pRgbFrame->data, m_pRgbFrame->linesize, rgb24, AV_PIX_FMT_RGB24, w, h, 1) < 0) {
            std::printf("error filling RGB frame \n");
            return false;
        }
        // The encoder may still hold the previous picture.
        if (ffmpeg().av_frame_make_writable(m_pEncoderFrame) < 0)
            return false;
        if (VErgb2yuv(m_pRgbFrame, m_pEncoderFrame) != 0) {
            std::printf("Error converting RGB frame to YUV frame\n");
            return false;
        }
        m_pCurrentFrame = m_pEncoderFrame;
    } else {
        // The encoder keeps a reference to the frames it is given, and the
        // caller reuses its buffer: the picture is copied into a frame of
        // our own.
        uint8_t* source[4] = {};
        int sourceLines[4] = {};
        if (ffmpeg().av_image_fill_arrays(source, sourceLines, rgb24, AV_PIX_FMT_RGB24, w, h, 1) < 0) {
            std::printf("error filling RGB frame \n");
            return false;
        }
        if (ffmpeg().av_frame_make_writable(m_pRgbFrame) < 0)
            return false;
        ffmpeg().av_image_copy(m_pRgbFrame->data, m_pRgbFrame->linesize, const_cast<const uint8_t**>(source), sourceLines,
                      AV_PIX_FMT_RGB24, w, h);
        m_pCurrentFrame = m_pRgbFrame;
    }

    // The recorders show the progress in their dialogs; nothing is printed per frame.
    m_pCurrentFrame->pts = m_nFrameCounter++;
    return sendAndWrite(m_pCurrentFrame);
}

bool VideoEncoding::sendAndWrite(const AVFrame* frame)
{
    const int sent = ffmpeg().avcodec_send_frame(m_pCodecContext, frame);
    if (sent < 0) {
        m_bFailed = true;
        return false;
    }
    // An encoder that holds frames back (B-frames, look-ahead) gives no
    // packet yet: not an error.
    int received = 0;
    while ((received = ffmpeg().avcodec_receive_packet(m_pCodecContext, m_pPacket)) == 0) {
        if (!writePacket())
            return false;
    }
    if (received != AVERROR(EAGAIN) && received != AVERROR_EOF) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool VideoEncoding::writePacket()
{
    m_pPacket->duration = 1;
    ffmpeg().av_packet_rescale_ts(m_pPacket, m_pCodecContext->time_base, m_pStream->time_base);
    m_pPacket->stream_index = m_pStream->index;
    const int written = ffmpeg().av_interleaved_write_frame(m_pFormatContext, m_pPacket);
    ffmpeg().av_packet_unref(m_pPacket);
    if (written < 0) {
        std::fprintf(stderr, "Error while writing video frame\n");
        m_bFailed = true;
        return false;
    }
    return true;
}

int VideoEncoding::writeOutput(void* opaque, uint8_t* data, int size)
{
    auto* self = static_cast<VideoEncoding*>(opaque);
    if (!self->m_pFile || !self->m_pFile->writeAt(self->m_nOutputAt, reinterpret_cast<const char*>(data), size)) {
        self->noteFileFailure();
        return AVERROR(EIO);
    }
    self->m_nOutputAt += size;
    self->m_nOutputEnd = std::max(self->m_nOutputEnd, self->m_nOutputAt);
    return size;
}

int64_t VideoEncoding::seekOutput(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<VideoEncoding*>(opaque);
    if (whence & AVSEEK_SIZE)
        return self->m_nOutputEnd;
    qint64 at = -1;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        at = offset;
        break;
    case SEEK_CUR:
        at = self->m_nOutputAt + offset;
        break;
    case SEEK_END:
        at = self->m_nOutputEnd + offset;
        break;
    default:
        break;
    }
    if (at < 0)
        return AVERROR(EINVAL);
    self->m_nOutputAt = at;
    return at;
}

void VideoEncoding::noteFileFailure()
{
    if (m_sReason.isEmpty() && m_pFile)
        m_sReason = m_pFile->reason();
}

bool VideoEncoding::finish()
{
    if (!m_pFormatContext)
        return false;
    if (!m_bOutputOpen) {
        std::printf("no output file\n");
        return false;
    }
    if (m_nFrameCounter == 0) {
        // Nothing to play: no empty film is left behind.
        close_stream();
        closeOutput(false);
        return false;
    }
    bool ok = !m_bFailed;
    if (m_pCodecContext && m_pPacket && !m_bFailed) {
        const int sent = ffmpeg().avcodec_send_frame(m_pCodecContext, nullptr);
        if (sent < 0 && sent != AVERROR_EOF) {
            std::printf("Error encoding frame\n");
            ok = false;
        }
        while (ok) {
            const int received = ffmpeg().avcodec_receive_packet(m_pCodecContext, m_pPacket);
            if (received == 0) {
                if (!writePacket())
                    ok = false;
                ++m_nFrameCounter;
            } else if (received == AVERROR_EOF) {
                ++m_nFrameCounter;
                break;
            } else {
                std::printf("Error encoding frame\n");
                ok = false;
            }
        }
    }
    if (!closeOutput(true))
        ok = false;
    close_stream();
    return ok;
}

bool VideoEncoding::closeOutput(bool writeTrailer)
{
    bool ok = true;
    if (m_pFormatContext) {
        // A file that is still open always gets its trailer tried: only
        // when that fails is it closed without one.
        if (writeTrailer && m_bOutputOpen && ffmpeg().av_write_trailer(m_pFormatContext) < 0)
            ok = false;
        if (m_pOutput) {
            ffmpeg().avio_flush(m_pOutput);
            if (m_pOutput->error < 0)
                ok = false;
            ffmpeg().av_freep(&m_pOutput->buffer);
            ffmpeg().avio_context_free(&m_pOutput);
            m_pFormatContext->pb = nullptr;
        }
        ffmpeg().avformat_free_context(m_pFormatContext);
        m_pFormatContext = nullptr;
        m_pStream = nullptr;
    }
    // The film takes the old file's place only whole; anything less leaves
    // the old file alone.
    if (m_pFile) {
        if (writeTrailer && ok && m_sReason.isEmpty()) {
            if (!m_pFile->commit()) {
                noteFileFailure();
                ok = false;
            }
        } else {
            m_pFile->cancel();
            ok = ok && !writeTrailer;
        }
        m_pFile.reset();
    }
    m_bOutputOpen = false;
    return ok;
}

void VideoEncoding::close_stream()
{
    // Nothing made yet: FFmpeg is not opened for nothing.
    if (m_pCodecContext || m_pRgbFrame || m_pEncoderFrame || m_pScalerContext) {
        ffmpeg().avcodec_free_context(&m_pCodecContext);
        ffmpeg().av_frame_free(&m_pRgbFrame);
        ffmpeg().av_frame_free(&m_pEncoderFrame);
        ffmpeg().sws_freeContext(m_pScalerContext);
    }
    m_pCurrentFrame = nullptr;
    m_pScalerContext = nullptr;
    m_bFramesReady = false;
}
