/*
 * Builds one output file from a TOutputPlan: the constructor allocates the muxer context, opens
 * the video encoder and adds a stream carrying the encoder's parameters, without touching the
 * disk. Open then creates the file and writes the header, and Encode feeds frames to the encoder.
 * Each packet the encoder yields is rescaled to the stream's time base and stored in a
 * TProgramStreamTail, which hands it to Write for interleaved muxing. Finish drains the encoder,
 * flushes the tail, writes the trailer and closes the file; failures throw EEncodeError naming the
 * file and FFmpeg's error text.
 */
#include "vidpak/FFOutput.h"

#include "vidpak/EncodeError.h"
#include "vidpak/FileUrl.h"
#include "vidpak/VideoCodecSetup.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cstring>

namespace loopconv {

namespace {

bool HasMovFlags(const AVOutputFormat* muxer) {
    if (!muxer->priv_class)
        return false;
    // av_opt_find takes a pointer to the class pointer as a stand-in object.
    void* classObject = const_cast<const AVClass**>(&muxer->priv_class);
    // AV_OPT_SEARCH_FAKE_OBJ lets the muxer's option table be searched without a muxer instance;
    // only muxers that declare movflags are given the faststart option.
    return av_opt_find(classObject, "movflags", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

// The mpeg muxer sizes its decoder buffer model from the encoder's CPB properties; without
// them it warns and guesses.
void CopyCodedSideData(const AVCodecContext* encoder, AVStream* stream) {
    for (int i = 0; i < encoder->nb_coded_side_data; ++i) {
        const AVPacketSideData& side = encoder->coded_side_data[i];
        uint8_t* data = av_stream_new_side_data(stream, side.type, side.size);
        if (!data)
            throw EEncodeError("Cannot allocate the video stream's side data");
        std::memcpy(data, side.data, side.size);
    }
}

TAVPacketPtr AllocPacket() {
    TAVPacketPtr packet(av_packet_alloc());
    if (!packet)
        throw EEncodeError("Cannot allocate a video packet");
    return packet;
}

} // namespace

TFFOutput::TFFOutput(const TOutputPlan& plan) : FPlan(plan) {
    AVFormatContext* context = nullptr;
    const int result =
        avformat_alloc_output_context2(&context, plan.Muxer, nullptr, FileUrl(plan.File).c_str());
    // Owned before the result is checked, so a partly built context is freed when Fail throws.
    FContext.reset(context);
    if (result < 0 || !context)
        Fail("Cannot prepare", result);
    // Routed at once so lines the muxer logs, from any thread, reach the scope current now.
    FLogRoutes.push_back(std::make_unique<TFFLogContextRoute>(context));
    FEncoder = OpenVideoEncoder(plan);
    // Encoder threads (slices, libx264's own) log with the codec context, not on our thread.
    FLogRoutes.push_back(std::make_unique<TFFLogContextRoute>(FEncoder.get()));
    FStream = avformat_new_stream(context, nullptr);
    if (!FStream)
        throw EEncodeError("Cannot add the video stream to \"" + plan.File + "\"");
    // Starts from the encoder's time base; avformat_write_header in Open may change the stream's,
    // which is why ReceivePackets rescales every packet instead of assuming both are equal.
    FStream->time_base = FEncoder->time_base;
    FStream->avg_frame_rate = plan.FrameRate;
    const int copied = avcodec_parameters_from_context(FStream->codecpar, FEncoder.get());
    if (copied < 0)
        Fail("Cannot prepare", copied);
    CopyCodedSideData(FEncoder.get(), FStream);
    FPacket = AllocPacket();
    FTail = std::make_unique<TProgramStreamTail>(IsProgramStream(plan.Muxer), context->packet_size,
                                                 [this](AVPacket* packet) { Write(packet); });
}

void TFFOutput::Fail(const std::string& what, int code) const {
    throw EEncodeError(what + " \"" + FPlan.File + "\": " + AVErrorText(code));
}

void TFFOutput::Open() {
    AVFormatContext* context = FContext.get();
    int result = avio_open(&context->pb, FileUrl(FPlan.File).c_str(), AVIO_FLAG_WRITE);
    if (result < 0)
        Fail("Cannot create", result);
    AVDictionary* options = nullptr;
    if (FPlan.FastStart && HasMovFlags(FPlan.Muxer))
        av_dict_set(&options, "movflags", "+faststart", 0);
    if (IsProgramStream(FPlan.Muxer))
        av_dict_set_int(&options, "muxrate", ProgramStreamMuxRate(FEncoder->rc_max_rate), 0);
    result = avformat_write_header(context, &options);
    // Frees whatever options the muxer did not consume.
    av_dict_free(&options);
    if (result < 0)
        Fail("Cannot write", result);
}

void TFFOutput::Encode(AVFrame* frame) {
    const int result = avcodec_send_frame(FEncoder.get(), frame);
    if (result < 0)
        Fail("Cannot encode the video of", result);
    ReceivePackets();
}

void TFFOutput::ReceivePackets() {
    while (true) {
        // EAGAIN means the encoder needs more input and EOF that a drain has ended; both end the
        // loop without error.
        const int result = avcodec_receive_packet(FEncoder.get(), FPacket.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            Fail("Cannot encode the video of", result);
        FPacket->stream_index = FStream->index;
        // Every frame lasts one frame time; the last one too, which containers otherwise
        // cut short.
        if (FPacket->duration <= 0)
            FPacket->duration = 1;
        // For example, with an encoder time base of 1/25 and a stream time base of 1/90000, pts 3
        // becomes 10800.
        av_packet_rescale_ts(FPacket.get(), FEncoder->time_base, FStream->time_base);
        FTail->Store(FPacket.get());
    }
}

void TFFOutput::Write(AVPacket* packet) {
    const int result = av_interleaved_write_frame(FContext.get(), packet);
    if (result < 0)
        Fail("Cannot write", result);
}

void TFFOutput::Finish() {
    // A null frame switches the encoder to draining, so ReceivePackets runs until AVERROR_EOF and
    // collects the delayed packets.
    int result = avcodec_send_frame(FEncoder.get(), nullptr);
    if (result < 0)
        Fail("Cannot encode the video of", result);
    ReceivePackets();
    FTail->Flush();
    result = av_write_trailer(FContext.get());
    if (result < 0)
        Fail("Cannot finish", result);
    // Read before avio_closep, which nulls pb; the null pb also keeps TAVOutputDeleter from
    // closing the file a second time.
    FFileSize = avio_size(FContext->pb);
    result = avio_closep(&FContext->pb);
    if (result < 0)
        Fail("Cannot write", result);
}

} // namespace loopconv
