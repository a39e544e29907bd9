/*
 * Writes the merged file under a temporary name beside the output. The constructor allocates the
 * muxer context, the Add methods declare streams, Open creates the file and writes the header,
 * WriteVideo and Write add packets, and Commit finishes and renames. Video packets pass through a
 * TProgramStreamTail that calls back into Write, so Open must come before any WriteVideo or
 * Commit. Every failure throws EMergeError through Fail.
 */
#include "vidpak/MergeOutput.h"

#include "loopconv/FileUtils.h"
#include "loopconv/TempFiles.h"
#include "vidpak/FileUrl.h"
#include "vidpak/MergeError.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace loopconv {

namespace {

// Players must find the index before the media data to start playing before the download ends.
bool WantsFastStart(const AVOutputFormat* format) {
    // An exact name match, so only these three muxers get the fast start option.
    for (const char* name : {"mp4", "mov", "ipod"})
        if (std::strcmp(format->name, name) == 0)
            return true;
    return false;
}

} // namespace

TMergeOutput::TMergeOutput(std::string fileName, const char* muxer)
    : FFileName(std::move(fileName)) {
    FTempName = NewTempFileBeside(FFileName);
    AVFormatContext* context = nullptr;
    const int rc =
        avformat_alloc_output_context2(&context, nullptr, muxer, FileUrl(FTempName).c_str());
    if (rc < 0)
        Fail(rc);
    FContext.reset(context);
}

TMergeOutput::~TMergeOutput() {
    FContext.reset();
    // FCreated is set only once avio_open succeeded, so no file is deleted that was never created;
    // after Commit the temporary name no longer exists.
    if (FCreated && !FCommitted)
        DeleteTempFile(FTempName);
}

void TMergeOutput::Fail(int code) const {
    ThrowMergeError("Cannot write", FFileName, code);
}

bool TMergeOutput::NeedsGlobalHeader() const {
    // Set for containers that keep codec headers in the stream parameters; an encoder for this
    // output must then be opened with AV_CODEC_FLAG_GLOBAL_HEADER.
    return FContext->oformat->flags & AVFMT_GLOBALHEADER;
}

AVStream* TMergeOutput::AddVideoStream(const AVStream* input) {
    AVStream* stream = avformat_new_stream(FContext.get(), nullptr);
    if (!stream)
        Fail(AVERROR(ENOMEM));
    int rc = avcodec_parameters_copy(stream->codecpar, input->codecpar);
    if (rc < 0)
        Fail(rc);
    // The input's tag may name the codec differently than this muxer does; let it choose.
    stream->codecpar->codec_tag = 0;
    stream->time_base = input->time_base;
    // Frame rates and aspect ratio go along with the codec parameters so the muxer can write them
    // in the header.
    stream->avg_frame_rate = input->avg_frame_rate;
    stream->r_frame_rate = input->r_frame_rate;
    stream->sample_aspect_ratio = input->sample_aspect_ratio;
    for (int i = 0; i < input->nb_side_data; ++i) {
        const AVPacketSideData& side = input->side_data[i];
        // Each side data block is copied into a buffer the output stream owns.
        uint8_t* data = av_stream_new_side_data(stream, side.type, side.size);
        if (!data)
            Fail(AVERROR(ENOMEM));
        std::memcpy(data, side.data, side.size);
    }
    return stream;
}

AVStream* TMergeOutput::AddAudioStream(const AVCodecContext* encoder) {
    AVStream* stream = avformat_new_stream(FContext.get(), nullptr);
    if (!stream)
        Fail(AVERROR(ENOMEM));
    const int rc = avcodec_parameters_from_context(stream->codecpar, encoder);
    if (rc < 0)
        Fail(rc);
    // Packets from this encoder are stamped in its time base, one tick per sample.
    stream->time_base = encoder->time_base;
    return stream;
}

void TMergeOutput::Open() {
    int rc = avio_open(&FContext->pb, FileUrl(FTempName).c_str(), AVIO_FLAG_WRITE);
    if (rc < 0)
        Fail(rc);
    FCreated = true;
    AVDictionary* options = nullptr;
    if (WantsFastStart(FContext->oformat))
        av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(FContext.get(), &options);
    // Freed whether or not the muxer used the option.
    av_dict_free(&options);
    if (rc < 0)
        Fail(rc);
    // Built only here, after the header, when the muxer's kind and packet_size are settled; its
    // callback writes through Write.
    FVideoTail = std::make_unique<TProgramStreamTail>(IsProgramStream(FContext->oformat),
                                                      FContext->packet_size,
                                                      [this](AVPacket* packet) { Write(packet); });
}

void TMergeOutput::Write(AVPacket* packet) {
    const int rc = av_interleaved_write_frame(FContext.get(), packet);
    if (rc < 0)
        Fail(rc);
}

void TMergeOutput::WriteVideo(AVPacket* packet) {
    FVideoTail->Store(packet);
}

void TMergeOutput::Commit() {
    // The held-back last video packet must reach the muxer before the trailer closes the file.
    FVideoTail->Flush();
    int rc = av_write_trailer(FContext.get());
    if (rc < 0)
        Fail(rc);
    // Closing flushes the last buffered bytes, which may still fail on a full disk.
    rc = avio_closep(&FContext->pb);
    if (rc < 0)
        Fail(rc);
    // Copy errors become EMergeError so they count as the merge's own failure, not as a caller's
    // exception passing through.
    try {
        CommitFile(FTempName, FFileName, true);
    } catch (const EConvertError& error) {
        throw EMergeError(error.what());
    }
    // Set last: if any step above throws, the destructor still removes the temporary file.
    FCommitted = true;
}

} // namespace loopconv
