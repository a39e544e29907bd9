/*
 * Wraps each FFmpeg object type the engine allocates in a std::unique_ptr whose deleter calls that
 * type's matching free function, so an object is released once when its holder goes out of scope
 * or is reset, also on an exception. Input and output format contexts get separate deleters
 * because FFmpeg releases them differently. AVErrorText turns a negative FFmpeg result into
 * FFmpeg's message for error reports.
 */
#pragma once

// Owning handles for FFmpeg objects, so no early return leaks or double-frees them.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace loopconv {

struct TAVFrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TAVPacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TAVCodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct TSwsContextDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct TSwrContextDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
// An input context opened with avformat_open_input.
struct TAVInputDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// An output context from avformat_alloc_output_context2; closes its file when one was opened.
struct TAVOutputDeleter {
    void operator()(AVFormatContext* context) const {
        if (!context)
            return;
        // The file is closed only when the muxer writes through a file and pb is still set;
        // avio_closep nulls pb, so an output the caller already closed is not closed twice.
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

struct TAVAudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

using TAVFramePtr = std::unique_ptr<AVFrame, TAVFrameDeleter>;
using TAVPacketPtr = std::unique_ptr<AVPacket, TAVPacketDeleter>;
using TAVCodecContextPtr = std::unique_ptr<AVCodecContext, TAVCodecContextDeleter>;
using TSwsContextPtr = std::unique_ptr<SwsContext, TSwsContextDeleter>;
using TSwrContextPtr = std::unique_ptr<SwrContext, TSwrContextDeleter>;
using TAVInputPtr = std::unique_ptr<AVFormatContext, TAVInputDeleter>;
using TAVOutputPtr = std::unique_ptr<AVFormatContext, TAVOutputDeleter>;
using TAVAudioFifoPtr = std::unique_ptr<AVAudioFifo, TAVAudioFifoDeleter>;

// FFmpeg's own text for an error code.
inline std::string AVErrorText(int code) {
    // Zero-filled so the buffer holds a terminated string before av_strerror writes into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace loopconv
